// The engine area inside the main window: what the window hands it and the window's own steps around it, offscreen,
// against the scripted engine on loopback. The area's own behaviour is tested on its context (PrompterYonetimTest).
#include <platform/capture/PencereYakalayiciSahte.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/mos/MosYonetim.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/stories/HaberListe.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/mos/MosEs.h>
#include <tests/support/SahteEngine.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString kBetik = QStringLiteral("<h1 id=\"storyone001\">One</h1><p>First story text.</p>"
                                      "<h1 id=\"storytwo002\">Two</h1><p>Second story text.</p>");

class PrompterTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        ASSERT_TRUE(Engine.Dinle());
        Baglam.Yakalayici = &Yakalayici;
    }

    // A remote engine at the fake's port; no preview. The window is shown and active: the operator's way is a mouse
    // click on the control and keys to whatever has the focus.
    TAnaEkran& Ac(const QByteArray& engine = {})
    {
        StudioAyarYaz(engine.isEmpty() ? QByteArray("[Engine]\r\nLocal=0\r\nRemoteAddress=127.0.0.1\r\nRemotePort=") +
                                             QByteArray::number(Engine.Port()) + "\r\n"
                                       : engine);
        DosyaYaz(VeriYolu(QStringLiteral("LM User Settings.ini")), "[Preview]\r\nEnabled=0\r\n");
        TAnaEkran& e = EkranOlustur();
        e.EditorHtmlAyarla(kBetik);
        e.HaberListeGuncelle(-1);
        e.Editor->document()->setModified(false);
        e.resize(1400, 900);
        e.show();
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        return e;
    }

    static void Tikla(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Clicks into the box, selects what it holds and types over it.
    static void UstuneYaz(QWidget* kutu, const QString& metin)
    {
        Tikla(kutu);
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClick(odak, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(odak, metin);
    }

    // The connect returns at once; the link is made from the event loop.
    void Baglan(TAnaEkran& e)
    {
        Tikla(e.EngineBaglan);
        ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
        ASSERT_TRUE(Engine.BaglantiBekle());
    }

    QToolButton* Dugme(TAnaEkran& e, const char* ad) { return e.findChild<QToolButton*>(QLatin1String(ad)); }

    // The lines received since the mark, without the status poll.
    QStringList Satirlar(int bas = 0)
    {
        QStringList s = Engine.Satirlar().mid(bas);
        s.removeIf([](const QString& x) { return x == QStringLiteral("DURUM BILGI "); });
        return s;
    }

    // Waits for a line that ends what the test sent, so lines that should not come would have come before it.
    void Sinir(TAnaEkran& e)
    {
        const auto adet = [&] { return Satirlar().count(QStringLiteral("PROMPTER DURDUR ")); };
        const qsizetype once = adet();
        Tikla(Dugme(e, "PromptDurdur"));
        ASSERT_TRUE(DonguyleBekle([&] { return adet() > once; }));
    }

    TSahteEngine Engine;
    TPencereYakalayiciSahte Yakalayici;
};

// The update's lines are the window's: its document, the style sheet it builds for the engine, its page colour.
TEST_F(PrompterTest, GuncellemePencereninBelgesiniGonderir)
{
    TAnaEkran& e = Ac();
    e.MenuBelgeMarjin->setChecked(true);
    e.OnizleEngineIsaretci->setChecked(false);
    e.MenuSayfaRenkZemin->SetSecili(1); // a white page, not the engine's own black
    ASSERT_EQ(e.MenuSayfaRenkZemin->Renk(), 0xFFFFFFFFu);
    Baglan(e);
    const QString html = e.EditorHtml();
    const QString stil = e.EditorStilOlustur(true);
    const QString zemin = QString::number(e.MenuSayfaRenkZemin->Renk().value_or(0xFF000000));
    const QString marjin = QString::number(Ayar.Editor_DefaultMarjin);
    Tikla(Dugme(e, "PromptGuncelle"));
    const QStringList beklenen = {
        QStringLiteral("ICERIK YAZI ") + QString::fromLatin1(html.toUtf8().toBase64()),
        QStringLiteral("ICERIK STIL ") + QString::fromLatin1(stil.toUtf8().toBase64()),
        QStringLiteral("ICERIK UYGULA "),
        QStringLiteral("GORUNUM ZEMINRENK ") + zemin,
        QStringLiteral("GORUNUM MARJIN ") + marjin,
        QStringLiteral("GORUNUM ISARETCI 0"),
    };
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().size() >= beklenen.size(); }));
    EXPECT_EQ(Satirlar(), beklenen);
    EXPECT_TRUE(html.contains(QStringLiteral("storytwo002")));
}

// The engine's story in view is marked in the window's story list.
TEST_F(PrompterTest, DurumRaporuHikayeListesindeIsaretlenir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"),
                         TSahteEngine::Rapor(QStringLiteral("storytwo002"), 100, 400, 200));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.PrompterAktifHaber == QStringLiteral("storytwo002"); }));
    THaberListe::TCizim cizim;
    ASSERT_TRUE(e.HaberListeYonetim().Cizim(1, cizim));
    EXPECT_TRUE(cizim.EngineHaberi);
    ASSERT_TRUE(e.HaberListeYonetim().Cizim(0, cizim));
    EXPECT_FALSE(cizim.EngineHaberi);
}

// Of the engine's notices only "command server listening" acts: it sends the prompt that waits for it.
TEST_F(PrompterTest, YalnizSunucuDinliyorBildirimiIstemiGonderir)
{
    const quint16 port = Engine.Port();
    Engine.Oldur();
    TAnaEkran& e = Ac("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(port) + "\r\n");
    e.Prompter().EngineBaslaticiAyarla([] {}, [] { return true; });
    Tikla(Dugme(e, "PromptVer"));
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); }));
    ASSERT_TRUE(e.Prompter().SunucuBaslatGonderilecek);
    ASSERT_TRUE(Engine.Dinle(port));
    e.ProMesajIsle(10, 0);
    e.ProMesajIsle(11, 0);
    EXPECT_FALSE(e.Prompter().BaglantiSuruyor());
    EXPECT_EQ(Engine.BaglantiSayisi(), 0);
    e.ProMesajIsle(20, 0);
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("PROMPTER SIFIRLA ")); }));
    EXPECT_EQ(Satirlar().count(QStringLiteral("ICERIK UYGULA ")), 1);
}

// The engine's script asked for replaces the window's, after its unsaved-changes question, as a new unnamed script.
TEST_F(PrompterTest, EngineMetniSorudanSonraPencereyeGelir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    const QString yeni = QStringLiteral("<h1 id=\"fromengine1\">From the engine</h1><p>Air text \u00e7\u011f.</p>");
    const QString b64 = QString::fromLatin1(yeni.toUtf8().toBase64());
    e.Editor->document()->setModified(true);
    Diyalog.Cevaplar << TDiyalogCevap::Evet << TDiyalogCevap::Hayir; // get text; then do not save the changes
    Tikla(Dugme(e, "EngineIcerikGetir"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("ICERIK GETIR ")); }));
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    ASSERT_TRUE(DonguyleBekle([&] { return e.EditorHtml().contains(QStringLiteral("fromengine1")); }));
    EXPECT_TRUE(e.EditorHtml().contains(QStringLiteral("Air text \u00e7\u011f.")));
    EXPECT_EQ(Diyalog.Sorulan.size(), 2);
    EXPECT_TRUE(e.EditorDegisti());
    EXPECT_TRUE(e.EditorDosya().isEmpty());
    ASSERT_TRUE(DonguyleBekle([&] { return e.HaberListe->rowCount() == 1; }));
}

// Following is released by a click into the editor, which the story list sees.
TEST_F(PrompterTest, EditoreTiklamakTakibiBirakir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    Tikla(e.MenuEditorEngineTakip);
    ASSERT_TRUE(e.MenuEditorEngineTakip->isChecked());
    ASSERT_TRUE(e.Prompter().EditorEngineTakipSaat()->isActive());
    QTest::mouseClick(e.Editor->viewport(), Qt::LeftButton);
    EXPECT_FALSE(e.MenuEditorEngineTakip->isChecked());
    EXPECT_FALSE(e.Prompter().EditorEngineTakipSaat()->isActive());
}

// The flip button is the window's: pressed, the setting turns and the preview shows the picture upside down.
TEST_F(PrompterTest, FlipDugmesiOnizlemeyiCevirir)
{
    TAnaEkran& e = Ac();
    QImage resim(320, 180, QImage::Format_RGB32);
    resim.fill(Qt::black);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            resim.setPixel(x, y, qRgb(255, 255, 255)); // the top-left quarter is white
    Yakalayici.Pencereler.insert(7, {QStringLiteral("FMTLMEngine"), QStringLiteral("Lumascrip Engine"), resim});
    Tikla(e.OnizleKomutAktif);
    ASSERT_GT(e.Prompter().Yakalamalar(), 0);
    const auto beyaz = [&](double fx, double fy) {
        const QImage& o = e.Prompter().OnizleResim();
        return qGray(o.pixel(int(fx * (o.width() - 1)), int(fy * (o.height() - 1)))) > 200;
    };
    EXPECT_TRUE(beyaz(0.1, 0.1));
    Tikla(e.OnizleFlip);
    EXPECT_TRUE(Ayar.Onizle_Flip);
    EXPECT_FALSE(beyaz(0.1, 0.1));
    EXPECT_TRUE(beyaz(0.1, 0.9));
}

// The ten newest messages and the countdown survive a restart, newest first.
TEST_F(PrompterTest, MesajGecmisiYenidenBaslatmadaKalir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    for (int i = 0; i < 25; ++i) {
        UstuneYaz(e.SpotYazi->lineEdit(), QStringLiteral("m%1").arg(i));
        Tikla(Dugme(e, "SpotYaziGonder"));
    }
    UstuneYaz(e.SpotSayacYazi, QStringLiteral("0:05"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Sinir(e);
    EXPECT_EQ(Satirlar().count(QStringLiteral("SPOT SAYAC 0:05")), 1);

    EkranKapat();
    Ekran.reset();
    TAnaEkran& ikinci = EkranOlustur();
    ASSERT_EQ(ikinci.SpotYazi->count(), 11);
    EXPECT_EQ(ikinci.SpotYazi->itemText(1), QStringLiteral("m24"));
    EXPECT_EQ(ikinci.SpotYazi->itemText(10), QStringLiteral("m15"));
    EXPECT_EQ(ikinci.SpotSayacYazi->text(), QStringLiteral("0:05"));
}

// The preview started by the prompt of a local engine goes on after the settings are applied.
TEST_F(PrompterTest, AyarUygulaOnizlemeyiDurdurmaz)
{
    TAnaEkran& e = Ac("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(Engine.Port()) + "\r\n");
    e.Prompter().EngineBaslaticiAyarla([] {}, [] { return true; });
    QImage resim(320, 180, QImage::Format_RGB32);
    resim.fill(Qt::white);
    Yakalayici.Pencereler.insert(7, {QStringLiteral("FMTLMEngine"), QStringLiteral("Lumascrip Engine"), resim});
    ASSERT_FALSE(e.OnizleKomutAktif->isChecked());
    Tikla(Dugme(e, "PromptVer"));
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
    ASSERT_TRUE(e.OnizleKomutAktif->isChecked());
    e.AyarEkranAc(TAnaEkran::kAyarSayfaSon);
    auto* uygula = e.AcikDiyalog() ? e.AcikDiyalog()->findChild<QPushButton*>(QStringLiteral("KomutUygula")) : nullptr;
    ASSERT_NE(uygula, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(e.AcikDiyalog()));
    Tikla(uygula);
    EXPECT_TRUE(e.OnizleKomutAktif->isChecked());
    EXPECT_TRUE(e.Prompter().EkranYakalaSaat()->isActive());
    const int yakalama = e.Prompter().Yakalamalar();
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Yakalamalar() > yakalama + 2; }));
    e.AcikDiyalog()->reject();
}

// While the studio waits for a local engine to start and connects to it, its MOS device keeps answering: a raw
// peer on its own thread sends heartbeats one after the other, and the engine "starts" only once three of them
// have been answered during the wait.
TEST_F(PrompterTest, EngineBeklenirkenMosYanitVerir)
{
    TAnaEkran& e = Ac("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(Engine.Port()) + "\r\n");
    TMosYonetim* mos = e.MosYonetim();
    ASSERT_NE(mos, nullptr);
    mos->SunucuAktifAyarla(false);
    mos->PortL = 0;
    mos->PortU = 0;
    ASSERT_TRUE(mos->SunucuAktifAyarla(true));
    const quint16 port = mos->DinlenenPortU();

    std::atomic<int> yanitlar{0};
    std::atomic<bool> bekleniyor{false};
    std::atomic<bool> dur{false};
    std::atomic<bool> bagli{false};
    std::thread es([&] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(kUzunBeklemeMs))
            return;
        bagli = true;
        const QByteArray son = Utf16Be(QStringLiteral("</mos>"));
        QByteArray ham;
        const auto mesajlar = [&] { return ham.count(son); };
        // The device greets with a heartbeat of its own.
        while (!dur && mesajlar() < 1 && s.state() == QAbstractSocket::ConnectedState)
            if (s.waitForReadyRead(100))
                ham += s.readAll();
        for (int no = 2; !dur && s.state() == QAbstractSocket::ConnectedState; ++no) {
            s.write(Utf16Be(NcsMesaj(QStringLiteral("<heartbeat><time>t</time></heartbeat>"), QString::number(no))));
            s.waitForBytesWritten(1000);
            while (!dur && mesajlar() < no && s.state() == QAbstractSocket::ConnectedState)
                if (s.waitForReadyRead(100))
                    ham += s.readAll();
            if (mesajlar() >= no && bekleniyor)
                ++yanitlar;
        }
    });
    const auto bitir = qScopeGuard([&] {
        dur = true;
        es.join();
    });
    ASSERT_TRUE(DonguyleBekle([&] { return bagli.load(); }));

    bool acildi = false;
    e.Prompter().EngineBaslaticiAyarla([&] { bekleniyor = true; }, [&] { return acildi = acildi || yanitlar >= 3; });
    Tikla(Dugme(e, "PromptVer"));
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); }));
    EXPECT_TRUE(acildi) << yanitlar << " heartbeats answered while the engine was awaited";
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("PROMPTER SIFIRLA ")); }));
    EXPECT_FALSE(e.Prompter().SunucuBaslatGonderilecek);
}

} // namespace
