// Driving and following the engine from the main window, offscreen, against the scripted engine on loopback.
#include <platform/capture/PencereYakalayiciSahte.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/RenkSecici.h>
#include <studio/StudioGorunum.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/prompter/CihazListeCizici.h>
#include <studio/prompter/PrompterYonetim.h>
#include <studio/stories/HaberListe.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/support/SahteEngine.h>
#include <tests/studio/mos/MosEs.h>
#include <studio/mos/MosYonetim.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QDeadlineTimer>
#include <QToolTip>
#include <QFile>
#include <QHelpEvent>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/inotify.h>
#include <unistd.h>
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

// A report as the engine writes it; ek (elements in any order) goes before its end.
QString Rapor(const QString& aktif, int cerceve, int blok, int konum, const QString& ek = {})
{
    TDurumRapor r;
    r.PrompterHiz = 3;
    r.PrompterKonumOran = 40;
    r.PrompterAktifHaber = aktif;
    r.YayinCerceveYuk = cerceve;
    r.YayinKayanYuk = blok;
    r.YayinKayanKonum = konum;
    r.Monitor = 1;
    QString metin = r.Yaz();
    metin.insert(metin.lastIndexOf(QStringLiteral("</LUMASCRIP>")), ek);
    return metin;
}

class PrompterTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        ASSERT_TRUE(Engine.Dinle());
        Baglam.Yakalayici = &Yakalayici;
    }

    // A remote engine at the fake's port; no preview.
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
        return e;
    }

    // The connect returns at once; the link is made from the event loop.
    void Baglan(TAnaEkran& e)
    {
        e.EngineBaglan->click();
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
        Dugme(e, "PromptDurdur")->click();
        ASSERT_TRUE(DonguyleBekle([&] { return adet() > once; }));
    }

    TSahteEngine Engine;
    TPencereYakalayiciSahte Yakalayici;
};

TEST(PrompterHiz, YarimlarCiftKomsuya)
{
    const std::pair<double, const char*> kDurumlar[] = {{2.4, "2"},   {2.5, "2"}, {3.5, "4"},  {-0.4, "0"},
                                                        {-2.5, "-2"}, {15, "15"}, {-15, "-15"}};
    for (const auto& [deger, metin] : kDurumlar)
        EXPECT_EQ(TPrompterYonetim::HizMetin(deger), QLatin1String(metin)) << deger;
}

// One device cell drawn on black; light sky blue is what the bars and the battery are made of.
struct TCizimSonuc {
    QImage Resim;
    quint32 Renk;
};
TCizimSonuc HucreCiz(int sutun, const QString& deger, const QString& pil, quint32 onceki = 0xFF123456)
{
    TCizimSonuc s{QImage(24, 24, QImage::Format_RGB32), onceki};
    s.Resim.fill(Qt::black);
    QPainter p(&s.Resim);
    TCihazListeCizici::HucreCiz(p, QRect(0, 0, 24, 24), sutun, deger, pil, s.Renk);
    return s;
}
int Mavi(const QImage& r, int x, int y) // the blue channel: 250 drawn fully, about 50 drawn dim, 0 not drawn
{
    return qBlue(r.pixel(x, y));
}

TEST(CihazListeCizici, HucreCizimleri)
{
    using C = TCihazListeCizici;
    // Distance 2: the first two bars (x 2..5 and 7..10) bright, the third (12..15) dim; base line 12, bars stand on 20.
    const QImage mesafe = HucreCiz(C::Mesafe, QStringLiteral("2"), QStringLiteral("50")).Resim;
    EXPECT_GT(Mavi(mesafe, 3, 18), 200);
    EXPECT_GT(Mavi(mesafe, 8, 18), 200);
    EXPECT_LT(Mavi(mesafe, 13, 18), 100);
    EXPECT_GT(Mavi(mesafe, 13, 18), 0);
    // Distance -1: all three dim; no hand-set (empty battery cell): nothing at all.
    EXPECT_LT(Mavi(HucreCiz(C::Mesafe, QStringLiteral("-1"), QStringLiteral("50")).Resim, 3, 18), 100);
    EXPECT_EQ(Mavi(HucreCiz(C::Mesafe, QStringLiteral("3"), QString()).Resim, 3, 18), 0);
    // Battery 100: full charge and a bright tip; 101 and -1 count as empty.
    const QImage dolu = HucreCiz(C::Pil, QStringLiteral("100"), QStringLiteral("100")).Resim;
    EXPECT_GT(Mavi(dolu, 6, 11), 200);
    EXPECT_GT(Mavi(dolu, 7, 8), 200);
    for (const char* bos : {"101", "-1"}) {
        const QImage r = HucreCiz(C::Pil, QLatin1String(bos), QLatin1String(bos)).Resim;
        EXPECT_LT(Mavi(r, 6, 18), 100) << bos;
        EXPECT_LT(Mavi(r, 7, 8), 100) << bos;
    }
    // The status lamp: 2 aquamarine, an unknown status keeps the previous colour.
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("2"), QString()).Renk, 0xFF7FFFD4u);
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("-1"), QString()).Renk, 0xFF808080u);
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("5"), QString(), 0xFFFFD700).Renk, 0xFFFFD700u);
}

// The whole session of the operator, line by line, as the engine receives it.
TEST_F(PrompterTest, OturumunSatirlari)
{
    TAnaEkran& e = Ac();
    e.MenuBelgeMarjin->setChecked(true);
    e.OnizleEngineIsaretci->setChecked(false);
    e.MenuBelgeRtl->setChecked(false);
    Baglan(e);
    EXPECT_TRUE(e.Prompter().DurumSaat()->isActive());
    EXPECT_EQ(YaziRenk(e.EngineBaglan), kRenkAktif);
    EXPECT_EQ(e.EngineBaglan->property("isaret").toInt(), 1);
    EXPECT_EQ(e.DurumBaglantiAdres->text(), QStringLiteral("127.0.0.1"));

    const QString html = e.EditorHtml();
    const QString stil = e.EditorStilOlustur(true);
    const QString zemin = QString::number(e.MenuSayfaRenkZemin->Renk().value_or(0xFF000000));
    const QString marjin = QString::number(Ayar.Editor_DefaultMarjin);
    Dugme(e, "PromptGuncelle")->click();
    Dugme(e, "PromptVer")->click();
    Dugme(e, "PromptBaslat")->click();
    for (int i = 0; i < 16; ++i)
        Dugme(e, "HizYukari")->click();
    Dugme(e, "PromptGitSonraki")->click();
    e.MenuBelgeRtl->setChecked(true);
    e.OnizleEngineIsaretci->click();
    e.OnizleBosEkran->click();
    e.OnizleBosEkran->click();
    e.OnizleKlavye->setChecked(true);
    QTest::keyClick(e.OnizleKlavye, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(e.OnizleKlavye, Qt::Key_A);
    QTest::keyClick(e.OnizleKlavye, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    e.SpotYazi->setEditText(QStringLiteral("hi"));
    Dugme(e, "SpotYaziGonder")->click();
    e.SpotSayacYazi->setText(QStringLiteral("1:30"));
    Dugme(e, "SpotSayacVer")->click();
    Diyalog.Cevaplar.append(TDiyalogCevap::Evet);
    Dugme(e, "EngineIcerikGetir")->click();

    QStringList beklenen;
    const QStringList guncelle = {
        QStringLiteral("ICERIK YAZI ") + QString::fromLatin1(html.toUtf8().toBase64()),
        QStringLiteral("ICERIK STIL ") + QString::fromLatin1(stil.toUtf8().toBase64()),
        QStringLiteral("ICERIK UYGULA "),
        QStringLiteral("GORUNUM ZEMINRENK ") + zemin,
        QStringLiteral("GORUNUM MARJIN ") + marjin,
        QStringLiteral("GORUNUM ISARETCI 0"),
    };
    beklenen << guncelle << guncelle << QStringLiteral("PROMPTER SIFIRLA ");
    beklenen << QStringLiteral("PROMPTER HIZ 0") << QStringLiteral("PROMPTER BASLAT ");
    for (int i = 1; i <= 15; ++i)
        beklenen << QStringLiteral("PROMPTER HIZ %1").arg(i);
    beklenen << QStringLiteral("PROMPTER HIZ 15");
    beklenen << QStringLiteral("PROMPTER DURDUR ") << QStringLiteral("GIT SONRAKI ");
    beklenen << QStringLiteral("GORUNUM MARJIN ") + marjin << QStringLiteral("GORUNUM ISARETCI 2");
    beklenen << QStringLiteral("YAYIN EKRANBOS 1") << QStringLiteral("YAYIN EKRANBOS 0");
    beklenen << QStringLiteral("TUS 34 SHIFT") << QStringLiteral("TUS 32 CTRL");
    beklenen << QStringLiteral("SPOT YAZI hi") << QStringLiteral("SPOT SAYAC 1:30");
    beklenen << QStringLiteral("ICERIK GETIR ");
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().size() >= beklenen.size(); }));
    EXPECT_EQ(Satirlar(), beklenen);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(Satirlar()[0].mid(12).toLatin1())), html);
    EXPECT_TRUE(html.contains(QStringLiteral("storytwo002")));
    // Every line is command, blank, parameter, blank, payload, CR LF.
    EXPECT_TRUE(Engine.Alinan().endsWith("ICERIK GETIR \r\n"));
    EXPECT_EQ(e.HizBar->property("basparmakRenk").toUInt(), 0xFFFF7F50u);
}

// The right mouse button switches live update: on sends the full update at once and lights the button.
TEST_F(PrompterTest, SagTikCanliGuncellemeyiAcarKapatir)
{
    TAnaEkran& e = Ac();
    e.show();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    QToolButton* guncelle = Dugme(e, "PromptGuncelle");
    const auto sagTik = [&] {
        QMouseEvent bas(QEvent::MouseButtonPress, QPointF(5, 5), guncelle->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                        Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(guncelle, &bas);
    };
    sagTik();
    EXPECT_TRUE(e.Prompter().OtoGuncel());
    EXPECT_EQ(YaziRenk(guncelle), kRenkAktif);
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().size() >= 6; }));
    EXPECT_TRUE(Satirlar().first().startsWith(QStringLiteral("ICERIK YAZI ")));
    EXPECT_EQ(Satirlar().at(5).left(17), QStringLiteral("GORUNUM ISARETCI "));
    sagTik();
    EXPECT_FALSE(e.Prompter().OtoGuncel());
    EXPECT_EQ(YaziRenk(guncelle), kRenkPasifAcik);
    Sinir(e);
    EXPECT_EQ(Satirlar().size(), 7);
}

TEST_F(PrompterTest, SatirSonlariBoslukOlurKomutEklenemez)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    EXPECT_TRUE(e.Prompter().IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("YAZI"),
                                                QStringLiteral("a\r\nPROMPTER BASLAT \r\nb\nc")));
    ASSERT_TRUE(DonguyleBekle([&] { return !Satirlar().isEmpty(); }));
    Sinir(e);
    EXPECT_EQ(Satirlar(),
              QStringList({QStringLiteral("SPOT YAZI a  PROMPTER BASLAT   b c"), QStringLiteral("PROMPTER DURDUR ")}));
}

TEST_F(PrompterTest, BaglantiYokkenHicbirSeyGitmezImlecYineEklenir)
{
    TAnaEkran& e = Ac();
    for (const char* ad : {"PromptBaslat", "PromptDurdur", "PromptGitBas", "PromptGitSon", "HizYukari",
                           "EngineMonitorUygula", "EngineIcerikGetir", "SpotSaatVer", "SpotTarihVer", "SpotAl"})
        Dugme(e, ad)->click();
    e.OnizleBosEkran->click();
    e.OnizleEngineIsaretci->click();
    Dugme(e, "PrompterHabereGit")->click();
    EXPECT_TRUE(e.EditorHtml().contains(QStringLiteral("promptercursor")));
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty());
    EXPECT_EQ(Engine.BaglantiSayisi(), 0);
}

TEST_F(PrompterTest, ParcaliDurumHikayeyiVeKonumuIsaretler)
{
    TAnaEkran& e = Ac();
    e.show();
    EXPECT_FALSE(e.HizBarKayanBelgeOran->isVisibleTo(&e));
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    ASSERT_TRUE(e.HizBarKayan->isVisibleTo(&e));
    EXPECT_TRUE(e.HizBarKayanBelgeOran->isVisibleTo(&e));
    const QByteArray cerceve =
        TSahteEngine::Cerceve(QStringLiteral("DURUM"), QStringLiteral("BILGI"),
                              Rapor(QStringLiteral("storytwo002"), 100, 400, 200,
                                    QStringLiteral("<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"Pedal &amp; Jog\" "
                                                   "Seri=\"1\" Durum=\"2\" />\r")));
    // Three writes, each read by the studio before the next: the frame is whole only after the third.
    qint64 okunan = 0;
    ASSERT_TRUE(Engine.Gonder(cerceve, 3, [&] {
        okunan = e.Prompter().Istemci()->AlinanBayt();
        ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->AlinanBayt() > okunan; }));
        EXPECT_EQ(EngineDurum.PrompterAktifHaber, QString());
    }));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.PrompterAktifHaber == QStringLiteral("storytwo002"); }));
    THaberListe::TCizim cizim;
    ASSERT_TRUE(e.HaberListeYonetim().Cizim(1, cizim));
    EXPECT_TRUE(cizim.EngineHaberi);
    ASSERT_TRUE(e.HaberListeYonetim().Cizim(0, cizim));
    EXPECT_FALSE(cizim.EngineHaberi);
    EXPECT_EQ(e.HizBarKayanBelgeOran->text(), QStringLiteral("50%"));
    const int h = e.HizBar->height();
    EXPECT_EQ(e.HizBarKayan->geometry(),
              QRect(1, int(std::nearbyint(h * 0.5)), 51, std::max(10, int(std::nearbyint(h * 0.25)))));
    EXPECT_EQ(e.findChild<QLabel*>(QStringLiteral("EngineMonitorNo"))->text(), QStringLiteral("2"));
    ASSERT_EQ(e.CihazListe->rowCount(), 1);
    EXPECT_EQ(e.CihazListe->item(0, 1)->text(), QStringLiteral("Pedal & Jog"));
    EXPECT_EQ(e.CihazListe->item(0, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(e.CihazListe->item(0, 4)->text(), QString());
    EXPECT_TRUE(e.CihazListe->isEnabled());
}

TEST_F(PrompterTest, CihazSiralariVeNdiMetinleri)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    const QString ek = QStringLiteral(
        "<NDI Aktif=\"1\" Kanal=\"LUMA (Engine)\" Fps=\"50\" YayinAdi=\"Prompter\" YayinAdres=\"10.0.0.2\" />"
        "<KUMANDAUSB Tip=\"USB\" TurAd=\"u\" Model=\"Pad\" Seri=\"9\"/>\r"
        "<KUMANDAELCIK Tip=\"RF\" TurAd=\"h\" Model=\"Hand\" Seri=\"3\" Pil=\"100\" Mesafe=\"2\" Durum=\"1\"/>\r"
        "<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"J1\" Seri=\"1\" Durum=\"0\" />\r"
        "<KUMANDA Tip=\"Pen\" TurAd=\"x\" Model=\"P1\" Seri=\"2\" Durum=\"-1\" />\r");
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), Rapor(QString(), 0, 0, 0, ek));
    ASSERT_TRUE(DonguyleBekle([&] { return e.CihazListe->rowCount() == 4; }));
    QStringList modeller;
    for (int i = 0; i < 4; ++i)
        modeller << e.CihazListe->item(i, 1)->text();
    EXPECT_EQ(modeller,
              QStringList({QStringLiteral("J1"), QStringLiteral("P1"), QStringLiteral("Hand"), QStringLiteral("Pad")}));
    EXPECT_EQ(e.CihazListe->item(2, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(e.CihazListe->item(2, 4)->text(), QStringLiteral("100"));
    EXPECT_EQ(e.CihazListe->item(0, 4)->text(), QString());
    auto* kanal = e.findChild<QLabel*>(QStringLiteral("OnizleBilgiKanal"));
    EXPECT_EQ(kanal->text(), QStringLiteral("LUMA (Engine)"));
    EXPECT_EQ(kanal->toolTip(), QStringLiteral("Prompter - 10.0.0.2"));
    EXPECT_EQ(e.findChild<QLabel*>(QStringLiteral("OnizleBilgiFps"))->text(), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(e.OnizleBilgiPanel->property("saydamlik").toDouble(), 0.66);
    EXPECT_EQ(AyarDurum.NdiYayinAdres, QStringLiteral("10.0.0.2"));

    // Without an NDI element: empty texts, the frame-rate text visible, the dim panel.
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), Rapor(QString(), 0, 0, 0));
    ASSERT_TRUE(DonguyleBekle([&] { return e.CihazListe->rowCount() == 0; }));
    EXPECT_EQ(kanal->toolTip(), QStringLiteral(" - "));
    EXPECT_FALSE(e.findChild<QLabel*>(QStringLiteral("OnizleBilgiFps"))->isHidden());
    EXPECT_DOUBLE_EQ(e.OnizleBilgiPanel->property("saydamlik").toDouble(), 0.17);
}

TEST_F(PrompterTest, OlenEngineKopukGorunurSonrakiGuncellemeBaglanir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    const quint16 port = Engine.Port();
    Engine.Oldur();
    ASSERT_TRUE(DonguyleBekle([&] { return !e.EngineBaglan->isChecked(); }));
    EXPECT_EQ(e.EngineBaglan->property("isaret").toInt(), 0);
    EXPECT_FALSE(e.Prompter().DurumSaat()->isActive());
    EXPECT_EQ(YaziRenk(e.EngineBaglan), kRenkPasif);
    EXPECT_EQ(e.DurumBaglantiAdres->text(), QStringLiteral("(Not Connected)"));
    EXPECT_FALSE(e.HizBarKayan->isVisibleTo(&e));

    ASSERT_TRUE(Engine.Dinle(port));
    const int once = Engine.Satirlar().size();
    Dugme(e, "PromptGuncelle")->click();
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
    EXPECT_TRUE(e.Prompter().DurumSaat()->isActive());
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar(once).size() >= 6; }));
    EXPECT_TRUE(Satirlar(once).first().startsWith(QStringLiteral("ICERIK YAZI ")));
    EXPECT_EQ(Engine.BaglantiSayisi(), 2);
    EXPECT_TRUE(Diyalog.Sorulan.isEmpty());
}

TEST_F(PrompterTest, KesmeSorusuHayirBaglantiyiTutar)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    Diyalog.Cevaplar.append(TDiyalogCevap::Hayir);
    e.EngineBaglan->click();
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Disconnect from the engine?"));
    EXPECT_TRUE(e.Prompter().Istemci()->Bagli());
    EXPECT_TRUE(e.EngineBaglan->isChecked());
    EXPECT_TRUE(e.Prompter().DurumSaat()->isActive());
    Diyalog.Cevaplar.append(TDiyalogCevap::Evet);
    e.EngineBaglan->click();
    EXPECT_FALSE(e.Prompter().Istemci()->Bagli());
    EXPECT_FALSE(e.EngineBaglan->isChecked());
    EXPECT_FALSE(e.Prompter().DurumSaat()->isActive());
    EXPECT_EQ(e.DurumBaglantiAdres->text(), QStringLiteral("(Not Connected)"));
}

TEST_F(PrompterTest, UlasilamayanEngineMesajiKendiliginderTekrarlanmaz)
{
    const quint16 port = Engine.Port();
    Engine.Oldur();
    TAnaEkran& e =
        Ac("[Engine]\r\nLocal=0\r\nRemoteAddress=127.0.0.1\r\nRemotePort=" + QByteArray::number(port) + "\r\n");
    // Edit pauses (the story list's rebuild) try again without the message once it has been shown; one asked for
    // while an attempt is under way joins it.
    e.PromptGuncelleClick(&e);
    e.PromptGuncelleClick(&e);
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); }));
    e.PromptGuncelleClick(&e);
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); }));
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Can not connected!"));
    EXPECT_FALSE(e.EngineBaglan->isChecked());
    // The operator's own click always tells.
    Dugme(e, "PromptGuncelle")->click();
    ASSERT_TRUE(DonguyleBekle([&] { return Diyalog.Sorulan.size() == 2; }));
}

// A prompt while the local engine is still starting goes out at the engine's "listening" notice, and at every
// later one (a restarted engine) until a prompt action has delivered its reset itself.
TEST_F(PrompterTest, BekleyenIstemHerSunucuBildirimindeGider)
{
    const quint16 port = Engine.Port();
    Engine.Oldur();
    TAnaEkran& e = Ac("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(port) + "\r\n");
    int acilis = 0;
    e.Prompter().EngineBaslaticiAyarla([&] { ++acilis; }, [] { return true; });
    Dugme(e, "PromptVer")->click();
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().BaglantiSuruyor(); }));
    EXPECT_GE(acilis, 1);
    EXPECT_TRUE(e.Prompter().SunucuBaslatGonderilecek);
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Can not connected!"));
    EXPECT_TRUE(e.OnizleKomutAktif->isChecked()); // a local engine is always previewed

    // Two restarts in a row: each gets the update and the reset.
    for (int baslangic = 1; baslangic <= 2; ++baslangic) {
        ASSERT_TRUE(Engine.Dinle(port));
        e.ProMesajIsle(10, 0);
        e.ProMesajIsle(20, 0);
        ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")) == baslangic; }))
            << baslangic;
        EXPECT_TRUE(e.Prompter().SunucuBaslatGonderilecek);
        const QStringList s = Satirlar();
        EXPECT_EQ(s.count(QStringLiteral("ICERIK UYGULA ")), baslangic);
        EXPECT_EQ(s.lastIndexOf(QStringLiteral("PROMPTER SIFIRLA ")), 7 * baslangic - 1);
        EXPECT_EQ(Engine.BaglantiSayisi(), baslangic);
        Engine.Oldur();
        ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().Istemci()->Bagli(); }));
    }
    // Notices 10 and 11 do nothing.
    ASSERT_TRUE(Engine.Dinle(port));
    e.ProMesajIsle(10, 0);
    e.ProMesajIsle(11, 0);
    EXPECT_FALSE(e.Prompter().BaglantiSuruyor());

    // The prompt's own reset ends it: a later notice changes nothing.
    Dugme(e, "PromptVer")->click();
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")) == 3; }));
    EXPECT_FALSE(e.Prompter().SunucuBaslatGonderilecek);
    e.ProMesajIsle(20, 0);
    Sinir(e);
    EXPECT_EQ(Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")), 3);
}

TEST_F(PrompterTest, HizCercevesiCubuguOynatirGeriGonderir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    e.HizBar->setValue(-3);
    Sinir(e);
    const int bas = Engine.Satirlar().size();
    for (const char* hiz : {"16", "abc", "-3", "4"})
        Engine.CerceveGonder(QStringLiteral("HIZ"), QString(),
                             QStringLiteral("<DURUM Hiz=\"%1\" />").arg(QLatin1String(hiz)));
    ASSERT_TRUE(DonguyleBekle([&] { return e.HizBar->value() == 4; }));
    Sinir(e);
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("PROMPTER HIZ 4"), QStringLiteral("PROMPTER DURDUR ")}));
}

TEST_F(PrompterTest, TekerlekVeUclar)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    e.HizBar->setValue(14);
    Sinir(e);
    const int bas = Engine.Satirlar().size();
    e.Prompter().HizTekerlek(120);
    e.Prompter().HizTekerlek(120);
    e.HizBar->setValue(-15);
    Dugme(e, "HizAsagi")->click();
    e.Prompter().HizTekerlek(-120);
    Sinir(e);
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("PROMPTER HIZ 15"), QStringLiteral("PROMPTER HIZ 15"),
                                          QStringLiteral("PROMPTER HIZ -15"), QStringLiteral("PROMPTER HIZ -15"),
                                          QStringLiteral("PROMPTER HIZ -15"), QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_EQ(e.HizBar->property("basparmakRenk").toUInt(), 0xFF00BFFFu);
    // Home goes to the fast end at the top.
    QTest::keyClick(e.HizBar, Qt::Key_Home);
    EXPECT_EQ(e.HizBar->value(), 15);
    QTest::keyClick(e.HizBar, Qt::Key_End);
    EXPECT_EQ(e.HizBar->value(), -15);
}

TEST_F(PrompterTest, ParolaSorusuBirKezGizliGirisle)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    Diyalog.Metinler.append(QStringLiteral("s3cret"));
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("-1"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("NET PAROLA s3cret")); }));
    EXPECT_FALSE(e.Prompter().DurumSaat()->isActive());
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Baslik, QStringLiteral("Password"));
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Enter teleprompter password:"));
    EXPECT_TRUE(Diyalog.Sorulan[0].Gizli);
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("1"));
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().DurumSaat()->isActive(); }));
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("-1"));
    ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().DurumSaat()->isActive(); }));
    EXPECT_EQ(Diyalog.Sorulan.size(), 1);
}

TEST_F(PrompterTest, EngineMetniYalnizIstenincePencereyeGelir)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    const QString yeni = QStringLiteral("<h1 id=\"fromengine1\">From the engine</h1><p>Air text \u00e7\u011f.</p>");
    QString b64 = QString::fromLatin1(yeni.toUtf8().toBase64());
    b64.insert(20, QStringLiteral("\r\n")); // the engine cuts its Base64 into lines
    // Not asked for: ignored.
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    Sinir(e);
    EXPECT_FALSE(e.EditorHtml().contains(QStringLiteral("fromengine1")));

    e.Editor->document()->setModified(true);
    Diyalog.Cevaplar << TDiyalogCevap::Evet << TDiyalogCevap::Hayir; // get text; then do not save the changes
    Dugme(e, "EngineIcerikGetir")->click();
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("ICERIK GETIR ")); }));
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    ASSERT_TRUE(DonguyleBekle([&] { return e.EditorHtml().contains(QStringLiteral("fromengine1")); }));
    EXPECT_TRUE(e.EditorHtml().contains(QStringLiteral("Air text \u00e7\u011f.")));
    EXPECT_EQ(Diyalog.Sorulan.size(), 2);
    EXPECT_TRUE(e.EditorDegisti());
    EXPECT_TRUE(e.EditorDosya().isEmpty());
    ASSERT_TRUE(DonguyleBekle([&] { return e.HaberListe->rowCount() == 1; }));
}

TEST_F(PrompterTest, EditorEngineninYeriniIzler)
{
    TAnaEkran& e = Ac();
    QString uzun;
    for (int i = 0; i < 60; ++i)
        uzun += QStringLiteral("<p>Line %1 of a long script that the engine scrolls.</p>").arg(i);
    e.EditorHtmlAyarla(kBetik + uzun);
    e.resize(1200, 800);
    e.show();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    EditorIcerik::DikeyKaydirmaAyarla(e.EditorAdaptor(), 0);
    // A follow step before any height is known does nothing.
    e.MenuEditorEngineTakip->click();
    ASSERT_TRUE(e.MenuEditorEngineTakip->isChecked());
    EXPECT_TRUE(e.Prompter().EditorEngineTakipSaat()->isActive());
    EXPECT_EQ(YaziRenk(e.MenuEditorEngineTakip), kRenkAktif);
    EXPECT_EQ(EditorIcerik::DikeyKaydirmaGetir(e.EditorAdaptor()), 0);

    const double belge = e.Editor->document()->size().height();
    const double editor = e.Editor->viewport()->height();
    const int blok = 5000;
    const int konum = 2500;
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"),
                         Rapor(QStringLiteral("storytwo002"), 1080, blok, konum));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.YayinKayanKonum == konum; }));
    e.Prompter().EditorEngineTakipSaat()->setInterval(10);
    const double hedef = std::nearbyint(konum / (blok + editor) * belge);
    const double enCok = e.Editor->document()->size().height(); // the scroll bar may stop short of the target
    ASSERT_TRUE(DonguyleBekle([&] {
        const double y = EditorIcerik::DikeyKaydirmaGetir(e.EditorAdaptor());
        return std::abs(y - std::min(hedef, enCok)) < 2 || (y > 0 && y >= enCok - editor - 2);
    })) << EditorIcerik::DikeyKaydirmaGetir(e.EditorAdaptor())
        << " for " << hedef;
    // A click into the editor stops following.
    QTest::mouseClick(e.Editor->viewport(), Qt::LeftButton);
    EXPECT_FALSE(e.MenuEditorEngineTakip->isChecked());
    EXPECT_FALSE(e.Prompter().EditorEngineTakipSaat()->isActive());
}

TEST_F(PrompterTest, OnizlemeYakalarCevirirAynalar)
{
    TAnaEkran& e = Ac();
    e.resize(1400, 900);
    e.show();
    QImage resim(320, 180, QImage::Format_RGB32);
    resim.fill(Qt::black);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            resim.setPixel(x, y, qRgb(255, 255, 255)); // the top-left quarter is white
    Yakalayici.Pencereler.insert(7, {QStringLiteral("FMTLMEngine"), QStringLiteral("Lumascrip Engine"), resim});
    e.OnizleKomutAktif->click();
    ASSERT_TRUE(e.OnizleKomutAktif->isChecked());
    EXPECT_TRUE(e.Prompter().EkranYakalaSaat()->isActive());
    ASSERT_GT(e.Prompter().Yakalamalar(), 0);
    const auto beyaz = [&](double fx, double fy) {
        const QImage& o = e.Prompter().OnizleResim();
        return qGray(o.pixel(int(fx * (o.width() - 1)), int(fy * (o.height() - 1)))) > 200;
    };
    EXPECT_TRUE(beyaz(0.1, 0.1));
    EXPECT_FALSE(beyaz(0.1, 0.9));
    e.OnizleFlip->click();
    EXPECT_TRUE(Ayar.Onizle_Flip);
    EXPECT_FALSE(beyaz(0.1, 0.1));
    EXPECT_TRUE(beyaz(0.1, 0.9));
    Ayar.Onizle_Mirror = true;
    e.Prompter().EkranYakalaSaatTimer();
    EXPECT_TRUE(beyaz(0.9, 0.9));
    e.OnizleKomutAktif->click();
    EXPECT_FALSE(e.Prompter().EkranYakalaSaat()->isActive());
    EXPECT_FALSE(e.Onizle->isVisibleTo(&e));
}

TEST_F(PrompterTest, MesajGecmisiKurallari)
{
    TAnaEkran& e = Ac();
    Baglan(e);
    e.Prompter().DurumSaat()->stop();
    const auto gonder = [&](const QString& metin) {
        e.SpotYazi->setEditText(metin);
        Dugme(e, "SpotYaziGonder")->click();
    };
    gonder(QStringLiteral("  Breaking news  "));
    ASSERT_GE(e.SpotYazi->count(), 2);
    EXPECT_EQ(e.SpotYazi->itemText(0), QString());
    EXPECT_EQ(e.SpotYazi->itemText(1), QStringLiteral("Breaking news"));
    gonder(QStringLiteral("other"));
    gonder(QStringLiteral("BREAKING news"));
    EXPECT_EQ(e.SpotYazi->itemText(1), QStringLiteral("BREAKING news"));
    EXPECT_EQ(e.SpotYazi->itemText(2), QStringLiteral("other"));
    EXPECT_EQ(e.SpotYazi->findText(QStringLiteral("Breaking news"), Qt::MatchExactly | Qt::MatchCaseSensitive), -1);
    EXPECT_EQ(YaziRenk(Dugme(e, "SpotYaziGonder")), kRenkAktif);
    EXPECT_EQ(YaziRenk(Dugme(e, "SpotSaatVer")), 0xFFFFFFFFu);
    const int adet = e.SpotYazi->count();
    gonder(QStringLiteral("   "));
    EXPECT_EQ(e.SpotYazi->count(), adet);
    EXPECT_EQ(YaziRenk(Dugme(e, "SpotYaziGonder")), 0xFFFFFFFFu);
    for (int i = 0; i < 25; ++i)
        gonder(QStringLiteral("m%1").arg(i));
    EXPECT_EQ(e.SpotYazi->count(), 20);
    EXPECT_EQ(e.SpotYazi->itemText(1), QStringLiteral("m24"));
    EXPECT_EQ(e.SpotYazi->itemText(19), QStringLiteral("m6"));
    // Typing past 50 characters keeps the first 50.
    e.SpotYazi->setEditText(QString());
    QTest::keyClicks(e.SpotYazi->lineEdit(), QString(51, QLatin1Char('x')));
    EXPECT_EQ(e.SpotYazi->currentText().size(), 50);
    // An empty countdown sends nothing and keeps the marks; Enter in the countdown box sends it.
    e.SpotSayacYazi->clear();
    Dugme(e, "SpotSayacVer")->click();
    EXPECT_EQ(YaziRenk(Dugme(e, "SpotSayacVer")), 0xFFFFFFFFu);
    e.SpotSayacYazi->setText(QStringLiteral("0:05"));
    QTest::keyClick(e.SpotSayacYazi, Qt::Key_Return);
    Sinir(e);
    const QStringList s = Satirlar();
    EXPECT_EQ(s.first(), QStringLiteral("SPOT YAZI Breaking news"));
    EXPECT_EQ(s.count(QStringLiteral("SPOT AL ")), 1);
    EXPECT_EQ(s.count(QStringLiteral("SPOT SAYAC 0:05")), 1);
    EXPECT_EQ(s.filter(QStringLiteral("SPOT SAYAC")).size(), 1);
    EXPECT_EQ(YaziRenk(Dugme(e, "SpotSayacVer")), kRenkAktif);

    // The ten newest survive a restart, newest first.
    EkranKapat();
    Ekran.reset();
    TAnaEkran& ikinci = EkranOlustur();
    ASSERT_EQ(ikinci.SpotYazi->count(), 11);
    EXPECT_EQ(ikinci.SpotYazi->itemText(1), QStringLiteral("m24"));
    EXPECT_EQ(ikinci.SpotYazi->itemText(10), QStringLiteral("m15"));
    EXPECT_EQ(ikinci.SpotSayacYazi->text(), QStringLiteral("0:05"));
}

// The operator's way: the window shown and active, a mouse click on the control, keys to whatever has the focus.
class PrompterElTest : public PrompterTest {
protected:
    TAnaEkran& Goster(const QByteArray& engine = {})
    {
        TAnaEkran& e = Ac(engine);
        e.resize(1400, 900);
        e.show();
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        return e;
    }
    static void Tikla(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void Tus(Qt::Key tus, Qt::KeyboardModifiers mod = {})
    {
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClick(odak, tus, mod);
    }
    static void Yaz(const QString& metin)
    {
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClicks(odak, metin);
    }
    void BaglanTikla(TAnaEkran& e)
    {
        Tikla(e.EngineBaglan);
        ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
        ASSERT_TRUE(Engine.BaglantiBekle());
        e.Prompter().DurumSaat()->stop();
    }
};

// A click on the keyboard button gives it the keys: they go to the engine, not into the script, and a click
// elsewhere releases it.
TEST_F(PrompterElTest, KlavyeDugmesiTiklanincaTuslarEngineyeGider)
{
    TAnaEkran& e = Goster();
    BaglanTikla(e);
    const QString once = e.Editor->toPlainText();
    e.Editor->setFocus();
    Tikla(e.OnizleKlavye);
    ASSERT_TRUE(e.OnizleKlavye->isChecked());
    Tus(Qt::Key_Space);
    Tus(Qt::Key_Space);
    Tus(Qt::Key_PageDown);
    Sinir(e);
    EXPECT_EQ(Satirlar(), QStringList({QStringLiteral("TUS 32 "), QStringLiteral("TUS 32 "), QStringLiteral("TUS 34 "),
                                       QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_EQ(e.Editor->toPlainText(), once);
    EXPECT_TRUE(e.OnizleKlavye->isChecked()); // Space did not press the button
    Tikla(e.Editor->viewport());
    EXPECT_FALSE(e.OnizleKlavye->isChecked());
    EXPECT_FALSE(e.OnizleCerceve->property("klavyeCerceve").toBool());
}

struct TEnterDurum {
    const char* ad;
    Qt::Key tus;
    const char* yazi;
    const char* satir;
};
const TEnterDurum kEnterler[] = {{"Return", Qt::Key_Return, "On air", "SPOT YAZI On air"},
                                 {"Enter", Qt::Key_Enter, "On air", "SPOT YAZI On air"},
                                 {"Bosluklar", Qt::Key_Return, "   ", "SPOT AL "}};
class PrompterEnterTest : public PrompterElTest, public ::testing::WithParamInterface<TEnterDurum> {};

// Enter and keypad Enter in the message box send what was typed; blanks only take the spot off.
TEST_P(PrompterEnterTest, MesajKutusundaEnterGonderir)
{
    TAnaEkran& e = Goster();
    BaglanTikla(e);
    Tikla(e.SpotYazi->lineEdit());
    Yaz(QLatin1String(GetParam().yazi));
    Tus(GetParam().tus);
    Sinir(e);
    EXPECT_EQ(Satirlar(), QStringList({QLatin1String(GetParam().satir), QStringLiteral("PROMPTER DURDUR ")}));
}
INSTANTIATE_TEST_SUITE_P(, PrompterEnterTest, ::testing::ValuesIn(kEnterler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A longer message in the history does not complete what the operator types; the drop-down still lists it.
TEST_F(PrompterElTest, GecmisYazilaniTamamlamaz)
{
    TAnaEkran& e = Goster();
    BaglanTikla(e);
    Tikla(e.SpotYazi->lineEdit());
    Yaz(QStringLiteral("Stand by 30 seconds"));
    Tus(Qt::Key_Return);
    Tikla(e.SpotYazi->lineEdit());
    Tus(Qt::Key_A, Qt::ControlModifier);
    Yaz(QStringLiteral("Stand by"));
    EXPECT_EQ(e.SpotYazi->currentText(), QStringLiteral("Stand by"));
    Tikla(Dugme(e, "SpotYaziGonder"));
    Sinir(e);
    EXPECT_EQ(Satirlar(), QStringList({QStringLiteral("SPOT YAZI Stand by 30 seconds"),
                                       QStringLiteral("SPOT YAZI Stand by"), QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_NE(e.SpotYazi->findText(QStringLiteral("Stand by 30 seconds")), -1);
}

// The preview started by the prompt of a local engine goes on after the settings are applied.
TEST_F(PrompterElTest, AyarUygulaOnizlemeyiDurdurmaz)
{
    TAnaEkran& e = Goster("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(Engine.Port()) + "\r\n");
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

// The monitor number is the engine's: nothing before its first report.
TEST_F(PrompterElTest, MonitorNumarasiIlkRapordanOnceBos)
{
    TAnaEkran& e = Goster();
    auto* no = e.findChild<QLabel*>(QStringLiteral("EngineMonitorNo"));
    EXPECT_EQ(no->text(), QString());
    BaglanTikla(e);
    EXPECT_EQ(no->text(), QString());
    TDurumRapor r;
    r.Monitor = 0;
    Engine.DurumGonder(r);
    ASSERT_TRUE(DonguyleBekle([&] { return no->text() == QStringLiteral("1"); }));
}

// Connect, pointer and blank screen follow their pressed state however it changes (the accessibility Toggle
// action toggles without a click).
TEST_F(PrompterElTest, DugmelerSecimleCalisir)
{
    TAnaEkran& e = Goster();
    e.EngineBaglan->toggle();
    ASSERT_TRUE(DonguyleBekle([&] { return e.Prompter().Istemci()->Bagli(); }));
    ASSERT_TRUE(Engine.BaglantiBekle());
    e.Prompter().DurumSaat()->stop();
    e.MenuBelgeMarjin->setChecked(false);
    e.OnizleEngineIsaretci->setChecked(false);
    e.OnizleBosEkran->setChecked(false);
    Sinir(e);
    const int bas = Engine.Satirlar().size();
    e.OnizleEngineIsaretci->toggle();
    e.OnizleBosEkran->toggle();
    e.OnizleBosEkran->toggle();
    Sinir(e);
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("GORUNUM MARJIN 0"), QStringLiteral("GORUNUM ISARETCI 1"),
                                          QStringLiteral("YAYIN EKRANBOS 1"), QStringLiteral("YAYIN EKRANBOS 0"),
                                          QStringLiteral("PROMPTER DURDUR ")}));
    Diyalog.Cevaplar.append(TDiyalogCevap::Evet);
    e.EngineBaglan->toggle();
    ASSERT_EQ(Diyalog.Sorulan.size(), 1);
    EXPECT_EQ(Diyalog.Sorulan[0].Metin, QStringLiteral("Disconnect from the engine?"));
    EXPECT_FALSE(e.Prompter().Istemci()->Bagli());
    EXPECT_FALSE(e.EngineBaglan->isChecked());
}

// While the studio waits for a local engine to start and connects to it, its MOS device keeps answering: a raw
// peer on its own thread sends heartbeats one after the other, and the engine "starts" only once three of them
// have been answered during the wait.
TEST_F(PrompterElTest, EngineBeklenirkenMosYanitVerir)
{
    TAnaEkran& e = Goster("[Engine]\r\nLocal=1\r\nLocalPort=" + QByteArray::number(Engine.Port()) + "\r\n");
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

// The engine's names are shown as text: an <img> as the stream name opens no file, in the info panel or its tip.
TEST_F(PrompterElTest, YayinAdiDuzMetin)
{
    TAnaEkran& e = Goster();
    BaglanTikla(e);
    const QString resim = Ortam.Yol(QStringLiteral("tuzak.png"));
    QImage(8, 8, QImage::Format_RGB32).save(resim);
    const int izle = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(izle, 0);
    const auto kapat = qScopeGuard([&] { ::close(izle); });
    ASSERT_GE(inotify_add_watch(izle, QFile::encodeName(resim).constData(), IN_OPEN), 0);

    const QString ad = QStringLiteral("<img src=\"%1\">").arg(resim);
    TDurumRapor r;
    r.Ndi = TDurumRapor::TNdi{true, ad, 50, ad, QStringLiteral("10.0.0.2")};
    Engine.DurumGonder(r);
    auto* kanal = e.findChild<QLabel*>(QStringLiteral("OnizleBilgiKanal"));
    ASSERT_TRUE(DonguyleBekle([&] { return kanal->text() == ad; }));
    Tikla(e.OnizleCerceve); // shows the info panel
    ASSERT_TRUE(kanal->isVisible());
    const QImage goruntu = kanal->grab().toImage();
    EXPECT_FALSE(goruntu.isNull());
    QHelpEvent ipucu(QEvent::ToolTip, kanal->rect().center(), kanal->mapToGlobal(kanal->rect().center()));
    QApplication::sendEvent(kanal, &ipucu);
    ASSERT_TRUE(DonguyleBekle([&] { return QToolTip::isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), kanal->toolTip());
    QTextDocument ipucuBelge;
    ipucuBelge.setHtml(kanal->toolTip());
    EXPECT_EQ(ipucuBelge.toPlainText(), ad + QStringLiteral(" - 10.0.0.2"));
    QToolTip::hideText();

    char olaylar[4096];
    EXPECT_LE(::read(izle, olaylar, sizeof olaylar), 0) << "a file named by the engine was opened";
}

struct TCihazDurum {
    const char* ad;
    int kumanda;    // controller elements in the report
    bool dusurulur; // the link is dropped
    int satir;      // device rows then shown
};
const TCihazDurum kCihazlar[] = {{"Az", 3, false, 3},
                                 {"SinirKadar", 256, false, 256},
                                 {"FazlasiBirSatir", 1000, false, 257},
                                 {"CokBuyukRapor", 60000, true, 0}};
class PrompterCihazTest : public PrompterElTest, public ::testing::WithParamInterface<TCihazDurum> {};

// The device grid keeps 256 rows and counts the rest in one more; a report beyond a few MiB drops the link.
TEST_P(PrompterCihazTest, DurumRaporuSinirlari)
{
    const TCihazDurum& d = GetParam();
    TAnaEkran& e = Goster();
    BaglanTikla(e);
    TDurumRapor r;
    for (int i = 0; i < d.kumanda; ++i)
        r.Cihazlar.append({TDurumRapor::TCihazTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("x"),
                           QStringLiteral("Controller number %1 of a long list").arg(i), QString::number(i), 0, 0, 2});
    ASSERT_TRUE(Engine.DurumGonder(r));
    if (d.dusurulur) {
        ASSERT_TRUE(DonguyleBekle([&] { return !e.Prompter().Istemci()->Bagli(); }));
        EXPECT_EQ(e.CihazListe->rowCount(), 0);
        EXPECT_FALSE(e.EngineBaglan->isChecked());
        EXPECT_TRUE(DonguyleBekle([&] {
            return !(Gunluk + StudioGunlukSatirlari(Ortam))
                        .filter(QStringLiteral("status report of more than"))
                        .isEmpty();
        }));
        return;
    }
    ASSERT_TRUE(DonguyleBekle([&] { return e.CihazListe->rowCount() == d.satir; }));
    EXPECT_EQ(e.CihazListe->item(0, 1)->text(), QStringLiteral("Controller number 0 of a long list"));
    if (d.satir > 256) {
        EXPECT_EQ(e.CihazListe->item(256, 1)->text(), QStringLiteral("+%1 more").arg(d.kumanda - 256));
    }
    EXPECT_TRUE(e.Prompter().Istemci()->Bagli());
}
INSTANTIATE_TEST_SUITE_P(, PrompterCihazTest, ::testing::ValuesIn(kCihazlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// An engine that streams bytes without a frame is dropped at the receive cap while the window keeps answering, and
// the next link reads frames as the first would have: each read looks at the new bytes only, never again at the
// whole pool. A raw engine on its own thread streams the junk as fast as the studio takes it, then serves one
// status report on the second link.
TEST_F(PrompterElTest, CercevesizAkisBaglantiyiDusururPencereCevapVerir)
{
    std::atomic<quint16> port{0};
    std::atomic<bool> dur{false};
    std::atomic<qint64> gonderilen{0};
    std::thread es([&] {
        QTcpServer dinleyici;
        if (!dinleyici.listen(QHostAddress::LocalHost, 0))
            return;
        port = dinleyici.serverPort();
        QByteArray cop;
        while (cop.size() < 64 * 1024)
            cop += "<b>no frame > here</b> <lumas\r\n";
        for (int baglanti = 0; baglanti < 2 && !dur; ++baglanti) {
            while (!dur && !dinleyici.hasPendingConnections())
                dinleyici.waitForNewConnection(100);
            std::unique_ptr<QTcpSocket> s(dinleyici.nextPendingConnection());
            if (!s)
                return;
            if (baglanti == 1) {
                TDurumRapor r;
                r.Cihazlar.append({TDurumRapor::TCihazTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("x"),
                                   QStringLiteral("After the junk"), QStringLiteral("1"), 0, 0, 2});
                s->write(TSahteEngine::Cerceve(QStringLiteral("DURUM"), QStringLiteral("BILGI"), r.Yaz()));
            }
            while (!dur && s->state() == QAbstractSocket::ConnectedState) {
                if (baglanti == 0 && s->bytesToWrite() < cop.size()) {
                    s->write(cop);
                    gonderilen += cop.size();
                }
                s->waitForBytesWritten(100);
                s->waitForReadyRead(0);
                s->readAll(); // the status polls
            }
        }
    });
    const auto bitir = qScopeGuard([&] {
        dur = true;
        es.join();
    });
    ASSERT_TRUE(DonguyleBekle([&] { return port.load() != 0; }));

    TAnaEkran& e = Goster(
        "[Engine]\r\nLocal=0\r\nRemoteAddress=127.0.0.1\r\nRemotePort=" + QByteArray::number(port.load()) + "\r\n");
    TIstemciYonetim* istemci = e.Prompter().Istemci();
    Tikla(e.EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return istemci->Bagli(); }));
    e.Prompter().DurumSaat()->stop();
    // At every turn the window is asked something through its event loop, and answers before the next.
    const auto durum = [&] {
        return QStringLiteral("%1 of %2 bytes received").arg(istemci->AlinanBayt()).arg(istemci->HavuzSinirBayt);
    };
    QDeadlineTimer son(6 * kUzunBeklemeMs);
    while (istemci->Bagli() && !son.hasExpired()) {
        bool cevap = false;
        QTimer::singleShot(0, &e, [&] { cevap = true; });
        ASSERT_TRUE(DonguyleBekle([&] { return cevap; })) << "the window did not answer: " << durum().toStdString();
    }
    ASSERT_FALSE(istemci->Bagli()) << "still linked: " << durum().toStdString();
    EXPECT_GT(gonderilen.load(), istemci->HavuzSinirBayt);
    EXPECT_FALSE(e.EngineBaglan->isChecked());
    EXPECT_TRUE(DonguyleBekle([&] {
        return !(Gunluk + StudioGunlukSatirlari(Ortam))
                    .filter(QStringLiteral("bytes received without a complete frame; link dropped"))
                    .isEmpty();
    }));

    Tikla(e.EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return e.CihazListe->rowCount() == 1; }));
    EXPECT_EQ(e.CihazListe->item(0, 1)->text(), QStringLiteral("After the junk"));
    EXPECT_TRUE(istemci->Bagli());
}

} // namespace
