// The engine area following the engine through its context: the frames it sends back read into the controls, the
// device grid, the editor following, the link's receive caps; on a small window of its own against the scripted
// engine on loopback.
#include "PrompterPencere.h"

#include <shared/document/EditorIcerik.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/prompter/PrompterRenk.h>
#include <tests/support/Bekle.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

// Sends one status frame in three pieces and checks that none of it applies until the last piece;
// after that, story, position, monitor and device grid all follow the report.
TEST_F(PrompterAlanTest, ParcaliDurumHikayeyiVeKonumuIsaretler)
{
    QWidget* pencere = &P->Pencere;
    // The position percentage shows only while linked.
    EXPECT_FALSE(B().HizBarKayanBelgeOran->isVisibleTo(pencere));
    Baglan();
    A().DurumSaat()->stop();
    ASSERT_TRUE(B().HizBarKayan->isVisibleTo(pencere));
    EXPECT_TRUE(B().HizBarKayanBelgeOran->isVisibleTo(pencere));
    EXPECT_TRUE(B().CihazListe->isEnabled());
    Olaylar.clear();
    // A report for the second story at position 200 of 400, which the bar shows as 50%, with one
    // controller whose model holds an escaped ampersand.
    const QByteArray cerceve = TSahteEngine::Cerceve(
        QStringLiteral("DURUM"), QStringLiteral("BILGI"),
        TSahteEngine::Rapor(QStringLiteral("storytwo002"), 100, 400, 200,
                            QStringLiteral("<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"Pedal &amp; Jog\" "
                                           "Seri=\"1\" Durum=\"2\" />\r")));
    // Three writes, each read by the studio before the next: the frame is whole only after the third.
    qint64 okunan = 0;
    // The callback runs after each write and waits for the client's received-byte count to grow,
    // which is what keeps each piece read before the next; the story stays empty while the frame
    // is partial.
    ASSERT_TRUE(Engine.Gonder(cerceve, 3, [&] {
        okunan = A().Istemci()->AlinanBayt();
        ASSERT_TRUE(DonguyleBekle([&] { return A().Istemci()->AlinanBayt() > okunan; }));
        EXPECT_EQ(EngineDurum.PrompterAktifHaber, QString());
    }));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.PrompterAktifHaber == QStringLiteral("storytwo002"); }));
    // The story list follows the story in view and marks it.
    EXPECT_EQ(Olaylar, QStringList({QStringLiteral("takip"), QStringLiteral("ciz")}));
    EXPECT_EQ(B().HizBarKayanBelgeOran->text(), QStringLiteral("50%"));
    const int h = B().HizBar->height();
    // The mark sits at half the bar's height and is a quarter of it tall, never under 10 pixels:
    // on a 200-pixel bar that is y 100 and height 50, at x 1 and 51 wide.
    EXPECT_EQ(B().HizBarKayan->geometry(),
              QRect(1, int(std::nearbyint(h * 0.5)), 51, std::max(10, int(std::nearbyint(h * 0.25)))));
    EXPECT_EQ(Etiket("EngineMonitorNo")->text(), QStringLiteral("2"));
    ASSERT_EQ(B().CihazListe->rowCount(), 1);
    // The entity is decoded, column 2 shows the Durum attribute, and column 4 stays empty with no
    // Pil attribute.
    EXPECT_EQ(B().CihazListe->item(0, 1)->text(), QStringLiteral("Pedal & Jog"));
    EXPECT_EQ(B().CihazListe->item(0, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(B().CihazListe->item(0, 4)->text(), QString());
    EXPECT_TRUE(B().CihazListe->isEnabled());
}

TEST_F(PrompterAlanTest, CihazSiralariVeNdiMetinleri)
{
    Baglan();
    // The elements come USB first, then handheld, then two plain controllers, so the grid's own
    // order can be seen.
    const QString ek = QStringLiteral(
        "<NDI Aktif=\"1\" Kanal=\"LUMA (Engine)\" Fps=\"50\" YayinAdi=\"Prompter\" YayinAdres=\"10.0.0.2\" />"
        "<KUMANDAUSB Tip=\"USB\" TurAd=\"u\" Model=\"Pad\" Seri=\"9\"/>\r"
        "<KUMANDAELCIK Tip=\"RF\" TurAd=\"h\" Model=\"Hand\" Seri=\"3\" Pil=\"100\" Mesafe=\"2\" Durum=\"1\"/>\r"
        "<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"J1\" Seri=\"1\" Durum=\"0\" />\r"
        "<KUMANDA Tip=\"Pen\" TurAd=\"x\" Model=\"P1\" Seri=\"2\" Durum=\"-1\" />\r");
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), TSahteEngine::Rapor(QString(), 0, 0, 0, ek));
    QTableWidget* liste = B().CihazListe;
    ASSERT_TRUE(DonguyleBekle([&] { return liste->rowCount() == 4; }));
    QStringList modeller;
    for (int i = 0; i < 4; ++i)
        modeller << liste->item(i, 1)->text();
    // Plain controllers come first in report order, then the handheld, then USB, whatever order
    // the report uses.
    EXPECT_EQ(modeller,
              QStringList({QStringLiteral("J1"), QStringLiteral("P1"), QStringLiteral("Hand"), QStringLiteral("Pad")}));
    // For the handheld, column 3 shows Mesafe and column 4 shows Pil.
    EXPECT_EQ(liste->item(2, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(liste->item(2, 4)->text(), QStringLiteral("100"));
    EXPECT_EQ(liste->item(0, 4)->text(), QString());
    QLabel* kanal = Etiket("OnizleBilgiKanal");
    EXPECT_EQ(kanal->text(), QStringLiteral("LUMA (Engine)"));
    // The tip joins the stream name and address with a spaced dash.
    EXPECT_EQ(kanal->toolTip(), QStringLiteral("Prompter - 10.0.0.2"));
    EXPECT_EQ(Etiket("OnizleBilgiFps")->text(), QStringLiteral("50"));
    // With NDI reported the panel's opacity property is 0.66; without it, 0.17.
    EXPECT_DOUBLE_EQ(B().OnizleBilgiPanel->property("saydamlik").toDouble(), 0.66);
    EXPECT_EQ(AyarDurum.NdiYayinAdres, QStringLiteral("10.0.0.2"));

    // Without an NDI element: empty texts, the frame-rate text visible, the dim panel.
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), TSahteEngine::Rapor(QString(), 0, 0, 0));
    ASSERT_TRUE(DonguyleBekle([&] { return liste->rowCount() == 0; }));
    // With an empty name and address, only the separator is left.
    EXPECT_EQ(kanal->toolTip(), QStringLiteral(" - "));
    EXPECT_FALSE(Etiket("OnizleBilgiFps")->isHidden());
    EXPECT_DOUBLE_EQ(B().OnizleBilgiPanel->property("saydamlik").toDouble(), 0.17);
}

TEST_F(PrompterAlanTest, HizCercevesiCubuguOynatirGeriGonderir)
{
    Baglan();
    A().DurumSaat()->stop();
    QSlider* bar = B().HizBar;
    // Clicking the handle focuses the bar without moving it, so Down steps from 0 and three
    // presses give -3.
    TutamacTikla(bar);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    for (int i = 0; i < 3; ++i)
        Tus(Qt::Key_Down);
    ASSERT_EQ(bar->value(), -3);
    // The mark is taken after this stop line, so -3 and the earlier lines are not counted.
    Sinir();
    const int bas = Engine.Satirlar().size();
    // 16 lies beyond -15..15 and abc is not a number; neither moves the bar, and -3 equals the
    // current value, so only 4 moves the bar and is sent back.
    for (const char* hiz : {"16", "abc", "-3", "4"})
        Engine.CerceveGonder(QStringLiteral("HIZ"), QString(),
                             QStringLiteral("<DURUM Hiz=\"%1\" />").arg(QLatin1String(hiz)));
    ASSERT_TRUE(DonguyleBekle([&] { return bar->value() == 4; }));
    Sinir();
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("PROMPTER HIZ 4"), QStringLiteral("PROMPTER DURDUR ")}));
}

TEST_F(PrompterAlanTest, ParolaSorusuBirKezGizliGirisle)
{
    Baglan();
    // The scripted dialog answers the next text question with this password.
    Diyalog().Metinler.append(QStringLiteral("s3cret"));
    // A -1 asks for the password: the status timer stops while waiting, the question uses hidden
    // input, and the reply goes out as NET PAROLA.
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("-1"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("NET PAROLA s3cret")); }));
    EXPECT_FALSE(A().DurumSaat()->isActive());
    EXPECT_TRUE(A().ParolaSoruldu());
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Baslik, QStringLiteral("Password"));
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Enter teleprompter password:"));
    EXPECT_TRUE(Diyalog().Sorulan[0].Gizli);
    // 1 accepts and restarts the timer; a later -1 stops it again but asks no second question.
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("1"));
    ASSERT_TRUE(DonguyleBekle([&] { return A().DurumSaat()->isActive(); }));
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("-1"));
    ASSERT_TRUE(DonguyleBekle([&] { return !A().DurumSaat()->isActive(); }));
    EXPECT_EQ(Diyalog().Sorulan.size(), 1);
}

// Only the answer to get text goes to the window, decoded, and only after the operator said yes.
TEST_F(PrompterAlanTest, EngineMetniYalnizIstenincePencereyeGelir)
{
    Baglan();
    const QString yeni = QStringLiteral("<h1 id=\"fromengine1\">From the engine</h1><p>Air text \u00e7\u011f.</p>");
    QString b64 = QString::fromLatin1(yeni.toUtf8().toBase64());
    // The decoder has to skip line breaks inside the Base64 text.
    b64.insert(20, QStringLiteral("\r\n")); // the engine cuts its Base64 into lines
    // Not asked for: ignored.
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    Sinir();
    EXPECT_TRUE(Betikler.isEmpty());
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Studio: a script from the engine that was not asked for is ignored")));

    Diyalog().Cevaplar << TDiyalogCevap::Evet;
    Tikla(Dugme("EngineIcerikGetir"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("ICERIK GETIR ")); }));
    EXPECT_TRUE(A().IcerikBekleniyor());
    // Once requested, the reply is decoded from Base64 and UTF-8 back to the exact markup, handed
    // to the window once, and the waiting flag clears.
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    ASSERT_TRUE(DonguyleBekle([&] { return !Betikler.isEmpty(); }));
    EXPECT_EQ(Betikler, QStringList({yeni}));
    EXPECT_FALSE(A().IcerikBekleniyor());
    EXPECT_EQ(Diyalog().Sorulan.size(), 1);
}

TEST_F(PrompterAlanTest, EditorEngineninYeriniIzler)
{
    // Sixty extra paragraphs make the script tall enough to scroll.
    QString uzun;
    for (int i = 0; i < 60; ++i)
        uzun += QStringLiteral("<p>Line %1 of a long script that the engine scrolls.</p>").arg(i);
    EditorIcerik::EditorHtmlAyarla(*P->Adaptor, kPrompterBetik + uzun);
    Baglan();
    A().DurumSaat()->stop();
    EditorIcerik::DikeyKaydirmaAyarla(*P->Adaptor, 0);
    // A follow step before any height is known does nothing.
    QToolButton* takip = B().MenuEditorEngineTakip;
    // Following starts its timer and colours the button, but with no engine report yet the scroll
    // stays at 0.
    Tikla(takip);
    ASSERT_TRUE(takip->isChecked());
    EXPECT_TRUE(A().EditorEngineTakipSaat()->isActive());
    EXPECT_EQ(YaziRenk(takip), kRenkAktif);
    EXPECT_EQ(EditorIcerik::DikeyKaydirmaGetir(*P->Adaptor), 0);

    QTextEdit* editor = B().Editor;
    const double belge = editor->document()->size().height();
    const double yuk = editor->viewport()->height();
    const int blok = 5000;
    const int konum = 2500;
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"),
                         TSahteEngine::Rapor(QStringLiteral("storytwo002"), 1080, blok, konum));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.YayinKayanKonum == konum; }));
    // A 10 ms interval makes the follow steps come quickly.
    A().EditorEngineTakipSaat()->setInterval(10);
    // Scales the engine's position into the document: with a document 3000 tall and a 280-pixel
    // viewport, 2500 / 5280 times 3000 rounds to 1420.
    const double hedef = std::nearbyint(konum / (blok + yuk) * belge);
    const double enCok = editor->document()->size().height(); // the scroll bar may stop short of the target
    ASSERT_TRUE(DonguyleBekle([&] {
        const double y = EditorIcerik::DikeyKaydirmaGetir(*P->Adaptor);
        // Accepted within 2 pixels of the target, or once the scroll has reached the end of its
        // range.
        return std::abs(y - std::min(hedef, enCok)) < 2 || (y > 0 && y >= enCok - yuk - 2);
    })) << EditorIcerik::DikeyKaydirmaGetir(*P->Adaptor)
        << " for " << hedef;
    // Released, it stops.
    Tikla(takip);
    EXPECT_FALSE(A().EditorEngineTakipSaat()->isActive());
    EXPECT_EQ(YaziRenk(takip), kRenkPasifAcik);
}

// The monitor number is the engine's: nothing before its first report.
TEST_F(PrompterAlanTest, MonitorNumarasiIlkRapordanOnceBos)
{
    QLabel* no = Etiket("EngineMonitorNo");
    EXPECT_EQ(no->text(), QString());
    Baglan();
    A().DurumSaat()->stop();
    EXPECT_EQ(no->text(), QString());
    TDurumRapor r;
    // Monitor 0 is shown as "1", so the label counts from one.
    r.Monitor = 0;
    Engine.DurumGonder(r);
    ASSERT_TRUE(DonguyleBekle([&] { return no->text() == QStringLiteral("1"); }));
}

// The engine's names are shown as text: an <img> as the stream name opens no file, in the info panel or its tip.
TEST_F(PrompterAlanTest, YayinAdiDuzMetin)
{
    Baglan();
    A().DurumSaat()->stop();
    // A real image file that the engine's markup will name, watched for any open.
    const QString resim = Ortam.Yol(QStringLiteral("tuzak.png"));
    QImage(8, 8, QImage::Format_RGB32).save(resim);
    const int izle = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(izle, 0);
    const auto kapat = qScopeGuard([&] { ::close(izle); });
    // The watch starts after the save, so the file's own creation is not counted.
    ASSERT_GE(inotify_add_watch(izle, QFile::encodeName(resim).constData(), IN_OPEN), 0);

    // An img tag naming that file, used as both channel and stream name.
    const QString ad = QStringLiteral("<img src=\"%1\">").arg(resim);
    TDurumRapor r;
    r.Ndi = TDurumRapor::TNdi{true, ad, 50, ad, QStringLiteral("10.0.0.2")};
    Engine.DurumGonder(r);
    QLabel* kanal = Etiket("OnizleBilgiKanal");
    // The label's text equals the raw markup, so it is held as plain text.
    ASSERT_TRUE(DonguyleBekle([&] { return kanal->text() == ad; }));
    Tikla(B().OnizleCerceve); // shows the info panel
    ASSERT_TRUE(kanal->isVisible());
    // Painting the label and showing its tip are the two moments an image reference could be
    // opened.
    const QImage goruntu = kanal->grab().toImage();
    EXPECT_FALSE(goruntu.isNull());
    QHelpEvent ipucu(QEvent::ToolTip, kanal->rect().center(), kanal->mapToGlobal(kanal->rect().center()));
    QApplication::sendEvent(kanal, &ipucu);
    ASSERT_TRUE(DonguyleBekle([&] { return QToolTip::isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), kanal->toolTip());
    QTextDocument ipucuBelge;
    // Parsed as HTML, the tip gives back the markup as literal text, so it was escaped before use.
    ipucuBelge.setHtml(kanal->toolTip());
    EXPECT_EQ(ipucuBelge.toPlainText(), ad + QStringLiteral(" - 10.0.0.2"));
    QToolTip::hideText();

    char olaylar[4096];
    // On the non-blocking watch, read returns -1 when nothing is pending and a positive count if
    // any open was recorded.
    EXPECT_LE(::read(izle, olaylar, sizeof olaylar), 0) << "a file named by the engine was opened";
}

// A device-limit case: test name, controller elements sent, whether the link drops, and the grid
// rows then shown.
struct TCihazDurum {
    const char* ad;
    int kumanda;    // controller elements in the report
    bool dusurulur; // the link is dropped
    int satir;      // device rows then shown
};
// 1000 controllers fill 256 rows plus one summary row; 60000 make a report large enough to drop
// the link.
const TCihazDurum kCihazlar[] = {{"Az", 3, false, 3},
                                 {"SinirKadar", 256, false, 256},
                                 {"FazlasiBirSatir", 1000, false, 257},
                                 {"CokBuyukRapor", 60000, true, 0}};
class PrompterCihazTest : public PrompterAlanTest, public ::testing::WithParamInterface<TCihazDurum> {};

// The device grid keeps 256 rows and counts the rest in one more; a report beyond a few MiB drops the link.
TEST_P(PrompterCihazTest, DurumRaporuSinirlari)
{
    const TCihazDurum& d = GetParam();
    Baglan();
    A().DurumSaat()->stop();
    TDurumRapor r;
    // Each controller carries a long model name to swell the report; only column 1's text is
    // checked.
    for (int i = 0; i < d.kumanda; ++i)
        r.Cihazlar.append({TDurumRapor::TCihazTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("x"),
                           QStringLiteral("Controller number %1 of a long list").arg(i), QString::number(i), 0, 0, 2});
    ASSERT_TRUE(Engine.DurumGonder(r));
    QTableWidget* liste = B().CihazListe;
    // A dropped link clears the grid, unchecks the connect button and logs the size limit.
    if (d.dusurulur) {
        ASSERT_TRUE(DonguyleBekle([&] { return !A().Istemci()->Bagli(); }));
        EXPECT_EQ(liste->rowCount(), 0);
        EXPECT_FALSE(B().EngineBaglan->isChecked());
        EXPECT_TRUE(DonguyleBekle(
            [&] { return !GunlukSatirlari().filter(QStringLiteral("status report of more than")).isEmpty(); }));
        return;
    }
    ASSERT_TRUE(DonguyleBekle([&] { return liste->rowCount() == d.satir; }));
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("Controller number 0 of a long list"));
    if (d.satir > 256) {
        // Row 256, the 257th, counts the rest: 1000 controllers give "+744 more".
        EXPECT_EQ(liste->item(256, 1)->text(), QStringLiteral("+%1 more").arg(d.kumanda - 256));
    }
    EXPECT_TRUE(A().Istemci()->Bagli());
}
INSTANTIATE_TEST_SUITE_P(, PrompterCihazTest, ::testing::ValuesIn(kCihazlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// An engine that streams bytes without a frame is dropped at the receive cap while the window keeps answering, and
// the next link reads frames as the first would have: each read looks at the new bytes only, never again at the
// whole pool. A raw engine on its own thread streams the junk as fast as the studio takes it, then serves one
// status report on the second link.
TEST_F(PrompterAlanTest, CercevesizAkisBaglantiyiDusururPencereCevapVerir)
{
    // Shared with the engine thread: the port it listens on, the stop flag and the junk bytes it
    // has sent.
    std::atomic<quint16> port{0};
    std::atomic<bool> dur{false};
    std::atomic<qint64> gonderilen{0};
    std::thread es([&] {
        QTcpServer dinleyici;
        // Port 0 lets the system pick a free port; if listening fails the port stays 0 and the
        // wait below fails.
        if (!dinleyici.listen(QHostAddress::LocalHost, 0))
            return;
        port = dinleyici.serverPort();
        // At least 64 KiB of text that never forms a frame, sent again and again.
        QByteArray cop;
        while (cop.size() < 64 * 1024)
            cop += "<b>no frame > here</b> <lumas\r\n";
        // Serves at most two links, waiting in 100 ms steps so the stop flag is noticed.
        for (int baglanti = 0; baglanti < 2 && !dur; ++baglanti) {
            while (!dur && !dinleyici.hasPendingConnections())
                dinleyici.waitForNewConnection(100);
            std::unique_ptr<QTcpSocket> s(dinleyici.nextPendingConnection());
            if (!s)
                return;
            // On the second link the report is written first; after it the loop only discards
            // polls.
            if (baglanti == 1) {
                TDurumRapor r;
                r.Cihazlar.append({TDurumRapor::TCihazTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("x"),
                                   QStringLiteral("After the junk"), QStringLiteral("1"), 0, 0, 2});
                s->write(TSahteEngine::Cerceve(QStringLiteral("DURUM"), QStringLiteral("BILGI"), r.Yaz()));
            }
            while (!dur && s->state() == QAbstractSocket::ConnectedState) {
                // Refills whenever less than one block is pending, so the studio never runs short
                // of junk.
                if (baglanti == 0 && s->bytesToWrite() < cop.size()) {
                    s->write(cop);
                    gonderilen += cop.size();
                }
                s->waitForBytesWritten(100);
                s->waitForReadyRead(0);
                // The studio's polls are read and dropped so its writes never back up.
                s->readAll(); // the status polls
            }
        }
    });
    // Stops and joins the thread however the test ends, including early returns from failed
    // ASSERTs.
    const auto bitir = qScopeGuard([&] {
        dur = true;
        es.join();
    });
    ASSERT_TRUE(DonguyleBekle([&] { return port.load() != 0; }));

    // Points the area at the raw engine instead of the scripted one.
    Ayar.Engine_UzakPort = port.load();
    TIstemciYonetim* istemci = A().Istemci();
    Tikla(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return istemci->Bagli(); }));
    A().DurumSaat()->stop();
    // At every turn the window is asked something through its event loop, and answers before the next.
    const auto durum = [&] {
        return QStringLiteral("%1 of %2 bytes received").arg(istemci->AlinanBayt()).arg(istemci->HavuzSinirBayt);
    };
    // Bounded at six long waits, so a link that never drops fails rather than hangs.
    QDeadlineTimer son(6 * kUzunBeklemeMs);
    while (istemci->Bagli() && !son.hasExpired()) {
        bool cevap = false;
        // A zero-delay timer on the window fires only when its event loop turns; if reading the
        // junk held that loop, this wait would fail.
        QTimer::singleShot(0, &P->Pencere, [&] { cevap = true; });
        ASSERT_TRUE(DonguyleBekle([&] { return cevap; })) << "the window did not answer: " << durum().toStdString();
    }
    ASSERT_FALSE(istemci->Bagli()) << "still linked: " << durum().toStdString();
    // More was sent than the cap allows, so the drop came from the cap.
    EXPECT_GT(gonderilen.load(), istemci->HavuzSinirBayt);
    EXPECT_FALSE(B().EngineBaglan->isChecked());
    EXPECT_TRUE(DonguyleBekle([&] {
        return !GunlukSatirlari()
                    .filter(QStringLiteral("bytes received without a complete frame; link dropped"))
                    .isEmpty();
    }));

    // The second link's one report must give exactly one row, read as it would be on a first link.
    Tikla(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return B().CihazListe->rowCount() == 1; }));
    EXPECT_EQ(B().CihazListe->item(0, 1)->text(), QStringLiteral("After the junk"));
    EXPECT_TRUE(istemci->Bagli());
}
} // namespace
