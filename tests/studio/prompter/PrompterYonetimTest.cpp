// The engine area through its context, on a small window of its own, against the scripted engine on loopback.
#include "PrompterPencere.h"

#include <shared/document/EditorIcerik.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/prompter/CihazListeCizici.h>
#include <studio/prompter/PrompterRenk.h>
#include <tests/support/Bekle.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QGraphicsEffect>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QSlider>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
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

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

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

// A toggle switched the way assistive technology does it, without a click.
void ErisimleDegistir(QWidget* w)
{
    QAccessibleInterface* erisim = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(erisim, nullptr);
    ASSERT_NE(erisim->actionInterface(), nullptr);
    erisim->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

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
TEST_F(PrompterAlanTest, OturumunSatirlari)
{
    Tikla(B().MenuBelgeMarjin);
    ASSERT_TRUE(B().MenuBelgeMarjin->isChecked());
    Tikla(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return A().Bagli(); }));
    ASSERT_TRUE(Engine.BaglantiBekle());
    EXPECT_TRUE(A().DurumSaat()->isActive());
    EXPECT_EQ(YaziRenk(B().EngineBaglan), kRenkAktif);
    EXPECT_EQ(B().EngineBaglan->property("isaret").toInt(), 1);
    EXPECT_EQ(B().DurumBaglantiAdres->text(), QStringLiteral("127.0.0.1"));

    const QString html = EditorHtml();
    const QString marjin = QString::number(Ayar.Editor_DefaultMarjin);
    Tikla(Dugme("PromptGuncelle"));
    Tikla(Dugme("PromptVer"));
    Tikla(Dugme("PromptBaslat"));
    for (int i = 0; i < 16; ++i)
        Tikla(Dugme("HizYukari"));
    Tikla(Dugme("PromptGitSonraki"));
    Tikla(B().MenuBelgeRtl);
    Tikla(B().OnizleEngineIsaretci);
    Tikla(B().OnizleBosEkran);
    Tikla(B().OnizleBosEkran);
    Tikla(B().OnizleKlavye);
    ASSERT_TRUE(B().OnizleKlavye->isChecked());
    Tus(Qt::Key_PageDown, Qt::ShiftModifier);
    Tus(Qt::Key_A);
    Tus(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    UstuneYaz(B().SpotYazi->lineEdit(), QStringLiteral("hi"));
    Tikla(Dugme("SpotYaziGonder"));
    UstuneYaz(B().SpotSayacYazi, QStringLiteral("1:30"));
    Tikla(Dugme("SpotSayacVer"));
    Diyalog().Cevaplar.append(TDiyalogCevap::Evet);
    Tikla(Dugme("EngineIcerikGetir"));

    QStringList beklenen;
    const QStringList guncelle = {
        QStringLiteral("ICERIK YAZI ") + QString::fromLatin1(html.toUtf8().toBase64()),
        QStringLiteral("ICERIK STIL ") + QString::fromLatin1(EngineStil.toUtf8().toBase64()),
        QStringLiteral("ICERIK UYGULA "),
        QStringLiteral("GORUNUM ZEMINRENK ") + QString::number(Zemin),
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
    // Every update has the editor take its style sheet first.
    EXPECT_EQ(Olaylar.count(QStringLiteral("stil")), 2);
    // Every line is command, blank, parameter, blank, payload, CR LF.
    EXPECT_TRUE(Engine.Alinan().endsWith("ICERIK GETIR \r\n"));
    EXPECT_EQ(B().HizBar->property("basparmakRenk").toUInt(), 0xFFFF7F50u);
}

// The right mouse button switches live update: on sends the full update at once and lights the button.
TEST_F(PrompterAlanTest, SagTikCanliGuncellemeyiAcarKapatir)
{
    Baglan();
    A().DurumSaat()->stop();
    QToolButton* guncelle = Dugme("PromptGuncelle");
    SagTikla(guncelle);
    EXPECT_TRUE(A().OtoGuncel());
    EXPECT_TRUE(B().GuncelleEfekt->isEnabled());
    EXPECT_EQ(YaziRenk(guncelle), kRenkAktif);
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().size() >= 6; }));
    EXPECT_TRUE(Satirlar().first().startsWith(QStringLiteral("ICERIK YAZI ")));
    EXPECT_EQ(Satirlar().at(5).left(17), QStringLiteral("GORUNUM ISARETCI "));
    SagTikla(guncelle);
    EXPECT_FALSE(A().OtoGuncel());
    EXPECT_FALSE(B().GuncelleEfekt->isEnabled());
    EXPECT_EQ(YaziRenk(guncelle), kRenkPasifAcik);
    Sinir();
    EXPECT_EQ(Satirlar().size(), 7);
}

TEST_F(PrompterAlanTest, SatirSonlariBoslukOlurKomutEklenemez)
{
    Baglan();
    EXPECT_TRUE(A().IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("YAZI"),
                                       QStringLiteral("a\r\nPROMPTER BASLAT \r\nb\nc")));
    ASSERT_TRUE(DonguyleBekle([&] { return !Satirlar().isEmpty(); }));
    Sinir();
    EXPECT_EQ(Satirlar(),
              QStringList({QStringLiteral("SPOT YAZI a  PROMPTER BASLAT   b c"), QStringLiteral("PROMPTER DURDUR ")}));
}

TEST_F(PrompterAlanTest, BaglantiYokkenHicbirSeyGitmezImlecYineEklenir)
{
    for (const char* ad : {"PromptBaslat", "PromptDurdur", "PromptGitBas", "PromptGitSon", "HizYukari",
                           "EngineMonitorUygula", "EngineIcerikGetir", "SpotSaatVer", "SpotTarihVer", "SpotAl"})
        Tikla(Dugme(ad));
    Tikla(B().OnizleBosEkran);
    Tikla(B().OnizleEngineIsaretci);
    Tikla(Dugme("PrompterHabereGit"));
    EXPECT_TRUE(EditorHtml().contains(QStringLiteral("promptercursor")));
    EXPECT_TRUE(Diyalog().Sorulan.isEmpty());
    EXPECT_EQ(Engine.BaglantiSayisi(), 0);
}

TEST_F(PrompterAlanTest, ParcaliDurumHikayeyiVeKonumuIsaretler)
{
    QWidget* pencere = &P->Pencere;
    EXPECT_FALSE(B().HizBarKayanBelgeOran->isVisibleTo(pencere));
    Baglan();
    A().DurumSaat()->stop();
    ASSERT_TRUE(B().HizBarKayan->isVisibleTo(pencere));
    EXPECT_TRUE(B().HizBarKayanBelgeOran->isVisibleTo(pencere));
    EXPECT_TRUE(B().CihazListe->isEnabled());
    Olaylar.clear();
    const QByteArray cerceve =
        TSahteEngine::Cerceve(QStringLiteral("DURUM"), QStringLiteral("BILGI"),
                              Rapor(QStringLiteral("storytwo002"), 100, 400, 200,
                                    QStringLiteral("<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"Pedal &amp; Jog\" "
                                                   "Seri=\"1\" Durum=\"2\" />\r")));
    // Three writes, each read by the studio before the next: the frame is whole only after the third.
    qint64 okunan = 0;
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
    EXPECT_EQ(B().HizBarKayan->geometry(),
              QRect(1, int(std::nearbyint(h * 0.5)), 51, std::max(10, int(std::nearbyint(h * 0.25)))));
    EXPECT_EQ(Etiket("EngineMonitorNo")->text(), QStringLiteral("2"));
    ASSERT_EQ(B().CihazListe->rowCount(), 1);
    EXPECT_EQ(B().CihazListe->item(0, 1)->text(), QStringLiteral("Pedal & Jog"));
    EXPECT_EQ(B().CihazListe->item(0, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(B().CihazListe->item(0, 4)->text(), QString());
    EXPECT_TRUE(B().CihazListe->isEnabled());
}

TEST_F(PrompterAlanTest, CihazSiralariVeNdiMetinleri)
{
    Baglan();
    const QString ek = QStringLiteral(
        "<NDI Aktif=\"1\" Kanal=\"LUMA (Engine)\" Fps=\"50\" YayinAdi=\"Prompter\" YayinAdres=\"10.0.0.2\" />"
        "<KUMANDAUSB Tip=\"USB\" TurAd=\"u\" Model=\"Pad\" Seri=\"9\"/>\r"
        "<KUMANDAELCIK Tip=\"RF\" TurAd=\"h\" Model=\"Hand\" Seri=\"3\" Pil=\"100\" Mesafe=\"2\" Durum=\"1\"/>\r"
        "<KUMANDA Tip=\"Jog\" TurAd=\"x\" Model=\"J1\" Seri=\"1\" Durum=\"0\" />\r"
        "<KUMANDA Tip=\"Pen\" TurAd=\"x\" Model=\"P1\" Seri=\"2\" Durum=\"-1\" />\r");
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), Rapor(QString(), 0, 0, 0, ek));
    QTableWidget* liste = B().CihazListe;
    ASSERT_TRUE(DonguyleBekle([&] { return liste->rowCount() == 4; }));
    QStringList modeller;
    for (int i = 0; i < 4; ++i)
        modeller << liste->item(i, 1)->text();
    EXPECT_EQ(modeller,
              QStringList({QStringLiteral("J1"), QStringLiteral("P1"), QStringLiteral("Hand"), QStringLiteral("Pad")}));
    EXPECT_EQ(liste->item(2, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(liste->item(2, 4)->text(), QStringLiteral("100"));
    EXPECT_EQ(liste->item(0, 4)->text(), QString());
    QLabel* kanal = Etiket("OnizleBilgiKanal");
    EXPECT_EQ(kanal->text(), QStringLiteral("LUMA (Engine)"));
    EXPECT_EQ(kanal->toolTip(), QStringLiteral("Prompter - 10.0.0.2"));
    EXPECT_EQ(Etiket("OnizleBilgiFps")->text(), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(B().OnizleBilgiPanel->property("saydamlik").toDouble(), 0.66);
    EXPECT_EQ(AyarDurum.NdiYayinAdres, QStringLiteral("10.0.0.2"));

    // Without an NDI element: empty texts, the frame-rate text visible, the dim panel.
    Engine.CerceveGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), Rapor(QString(), 0, 0, 0));
    ASSERT_TRUE(DonguyleBekle([&] { return liste->rowCount() == 0; }));
    EXPECT_EQ(kanal->toolTip(), QStringLiteral(" - "));
    EXPECT_FALSE(Etiket("OnizleBilgiFps")->isHidden());
    EXPECT_DOUBLE_EQ(B().OnizleBilgiPanel->property("saydamlik").toDouble(), 0.17);
}

TEST_F(PrompterAlanTest, OlenEngineKopukGorunurSonrakiGuncellemeBaglanir)
{
    Baglan();
    const quint16 port = Engine.Port();
    Engine.Oldur();
    QToolButton* baglan = B().EngineBaglan;
    ASSERT_TRUE(DonguyleBekle([&] { return !baglan->isChecked(); }));
    EXPECT_EQ(baglan->property("isaret").toInt(), 0);
    EXPECT_FALSE(A().DurumSaat()->isActive());
    EXPECT_EQ(YaziRenk(baglan), kRenkPasif);
    EXPECT_EQ(B().DurumBaglantiAdres->text(), QStringLiteral("(Not Connected)"));
    EXPECT_FALSE(B().HizBarKayan->isVisibleTo(&P->Pencere));
    EXPECT_FALSE(B().CihazListe->isEnabled());

    ASSERT_TRUE(Engine.Dinle(port));
    const int once = Engine.Satirlar().size();
    Tikla(Dugme("PromptGuncelle"));
    ASSERT_TRUE(DonguyleBekle([&] { return A().Istemci()->Bagli(); }));
    EXPECT_TRUE(A().DurumSaat()->isActive());
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar(once).size() >= 6; }));
    EXPECT_TRUE(Satirlar(once).first().startsWith(QStringLiteral("ICERIK YAZI ")));
    EXPECT_EQ(Engine.BaglantiSayisi(), 2);
    EXPECT_TRUE(Diyalog().Sorulan.isEmpty());
}

TEST_F(PrompterAlanTest, KesmeSorusuHayirBaglantiyiTutar)
{
    Baglan();
    QToolButton* baglan = B().EngineBaglan;
    Diyalog().Cevaplar.append(TDiyalogCevap::Hayir);
    Tikla(baglan);
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Disconnect from the engine?"));
    EXPECT_TRUE(A().Istemci()->Bagli());
    EXPECT_TRUE(baglan->isChecked());
    EXPECT_TRUE(A().DurumSaat()->isActive());
    Diyalog().Cevaplar.append(TDiyalogCevap::Evet);
    Tikla(baglan);
    EXPECT_FALSE(A().Istemci()->Bagli());
    EXPECT_FALSE(baglan->isChecked());
    EXPECT_FALSE(A().DurumSaat()->isActive());
    EXPECT_EQ(B().DurumBaglantiAdres->text(), QStringLiteral("(Not Connected)"));
}

TEST_F(PrompterAlanTest, UlasilamayanEngineMesajiKendiliginderTekrarlanmaz)
{
    Engine.Oldur();
    // Edit pauses (the story list's rebuild) try again without the message once it has been shown; one asked for
    // while an attempt is under way joins it.
    A().PromptGuncelleClick(&P->Pencere);
    A().PromptGuncelleClick(&P->Pencere);
    ASSERT_TRUE(DonguyleBekle([&] { return !A().BaglantiSuruyor(); }));
    A().PromptGuncelleClick(&P->Pencere);
    ASSERT_TRUE(DonguyleBekle([&] { return !A().BaglantiSuruyor(); }));
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Can not connected!"));
    EXPECT_FALSE(B().EngineBaglan->isChecked());
    // The operator's own click always tells.
    Tikla(Dugme("PromptGuncelle"));
    ASSERT_TRUE(DonguyleBekle([&] { return Diyalog().Sorulan.size() == 2; }));
}

// A prompt while the local engine is still starting goes out at the engine's "listening" notice, and at every
// later one (a restarted engine) until a prompt action has delivered its reset itself.
TEST_F(PrompterAlanTest, BekleyenIstemHerSunucuBildirimindeGider)
{
    const quint16 port = Engine.Port();
    Engine.Oldur();
    Ayar.Engine_Lokal = true;
    Ayar.Engine_LokalPort = port;
    int acilis = 0;
    A().EngineBaslaticiAyarla([&] { ++acilis; }, [] { return true; });
    Tikla(Dugme("PromptVer"));
    ASSERT_TRUE(DonguyleBekle([&] { return !A().BaglantiSuruyor(); }));
    EXPECT_GE(acilis, 1);
    EXPECT_TRUE(A().SunucuBaslatGonderilecek);
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Can not connected!"));
    EXPECT_TRUE(B().OnizleKomutAktif->isChecked()); // a local engine is always previewed

    // Two restarts in a row: each gets the update and the reset.
    for (int baslangic = 1; baslangic <= 2; ++baslangic) {
        ASSERT_TRUE(Engine.Dinle(port));
        A().SunucuDinliyor();
        ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")) == baslangic; }))
            << baslangic;
        EXPECT_TRUE(A().SunucuBaslatGonderilecek);
        const QStringList s = Satirlar();
        EXPECT_EQ(s.count(QStringLiteral("ICERIK UYGULA ")), baslangic);
        EXPECT_EQ(s.lastIndexOf(QStringLiteral("PROMPTER SIFIRLA ")), 7 * baslangic - 1);
        EXPECT_EQ(Engine.BaglantiSayisi(), baslangic);
        Engine.Oldur();
        ASSERT_TRUE(DonguyleBekle([&] { return !A().Istemci()->Bagli(); }));
    }

    // The prompt's own reset ends it: a later notice changes nothing.
    ASSERT_TRUE(Engine.Dinle(port));
    Tikla(Dugme("PromptVer"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")) == 3; }));
    EXPECT_FALSE(A().SunucuBaslatGonderilecek);
    A().SunucuDinliyor();
    Sinir();
    EXPECT_EQ(Satirlar().count(QStringLiteral("PROMPTER SIFIRLA ")), 3);
}

TEST_F(PrompterAlanTest, HizCercevesiCubuguOynatirGeriGonderir)
{
    Baglan();
    A().DurumSaat()->stop();
    QSlider* bar = B().HizBar;
    TutamacTikla(bar);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    for (int i = 0; i < 3; ++i)
        Tus(Qt::Key_Down);
    ASSERT_EQ(bar->value(), -3);
    Sinir();
    const int bas = Engine.Satirlar().size();
    for (const char* hiz : {"16", "abc", "-3", "4"})
        Engine.CerceveGonder(QStringLiteral("HIZ"), QString(),
                             QStringLiteral("<DURUM Hiz=\"%1\" />").arg(QLatin1String(hiz)));
    ASSERT_TRUE(DonguyleBekle([&] { return bar->value() == 4; }));
    Sinir();
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("PROMPTER HIZ 4"), QStringLiteral("PROMPTER DURDUR ")}));
}

TEST_F(PrompterAlanTest, TekerlekVeUclar)
{
    Baglan();
    A().DurumSaat()->stop();
    QSlider* bar = B().HizBar;
    TutamacTikla(bar);
    for (int i = 0; i < 14; ++i)
        Tus(Qt::Key_Up);
    ASSERT_EQ(bar->value(), 14);
    Sinir();
    const int bas = Engine.Satirlar().size();
    // The wheel's handler: the test platform has no wheel of its own to turn.
    A().HizTekerlek(120);
    A().HizTekerlek(120);
    Tus(Qt::Key_End); // the slow end at the bottom
    Tikla(Dugme("HizAsagi"));
    A().HizTekerlek(-120);
    Sinir();
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("PROMPTER HIZ 15"), QStringLiteral("PROMPTER HIZ 15"),
                                          QStringLiteral("PROMPTER HIZ -15"), QStringLiteral("PROMPTER HIZ -15"),
                                          QStringLiteral("PROMPTER HIZ -15"), QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_EQ(bar->property("basparmakRenk").toUInt(), 0xFF00BFFFu);
    // Home goes to the fast end at the top.
    Tus(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 15);
    Tus(Qt::Key_End);
    EXPECT_EQ(bar->value(), -15);
}

TEST_F(PrompterAlanTest, ParolaSorusuBirKezGizliGirisle)
{
    Baglan();
    Diyalog().Metinler.append(QStringLiteral("s3cret"));
    Engine.CerceveGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), QStringLiteral("-1"));
    ASSERT_TRUE(DonguyleBekle([&] { return Satirlar().contains(QStringLiteral("NET PAROLA s3cret")); }));
    EXPECT_FALSE(A().DurumSaat()->isActive());
    EXPECT_TRUE(A().ParolaSoruldu());
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Baslik, QStringLiteral("Password"));
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Enter teleprompter password:"));
    EXPECT_TRUE(Diyalog().Sorulan[0].Gizli);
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
    Engine.CerceveGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), b64);
    ASSERT_TRUE(DonguyleBekle([&] { return !Betikler.isEmpty(); }));
    EXPECT_EQ(Betikler, QStringList({yeni}));
    EXPECT_FALSE(A().IcerikBekleniyor());
    EXPECT_EQ(Diyalog().Sorulan.size(), 1);
}

TEST_F(PrompterAlanTest, EditorEngineninYeriniIzler)
{
    QString uzun;
    for (int i = 0; i < 60; ++i)
        uzun += QStringLiteral("<p>Line %1 of a long script that the engine scrolls.</p>").arg(i);
    EditorIcerik::EditorHtmlAyarla(*P->Adaptor, kPrompterBetik + uzun);
    Baglan();
    A().DurumSaat()->stop();
    EditorIcerik::DikeyKaydirmaAyarla(*P->Adaptor, 0);
    // A follow step before any height is known does nothing.
    QToolButton* takip = B().MenuEditorEngineTakip;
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
                         Rapor(QStringLiteral("storytwo002"), 1080, blok, konum));
    ASSERT_TRUE(DonguyleBekle([&] { return EngineDurum.YayinKayanKonum == konum; }));
    A().EditorEngineTakipSaat()->setInterval(10);
    const double hedef = std::nearbyint(konum / (blok + yuk) * belge);
    const double enCok = editor->document()->size().height(); // the scroll bar may stop short of the target
    ASSERT_TRUE(DonguyleBekle([&] {
        const double y = EditorIcerik::DikeyKaydirmaGetir(*P->Adaptor);
        return std::abs(y - std::min(hedef, enCok)) < 2 || (y > 0 && y >= enCok - yuk - 2);
    })) << EditorIcerik::DikeyKaydirmaGetir(*P->Adaptor)
        << " for " << hedef;
    // Released, it stops.
    Tikla(takip);
    EXPECT_FALSE(A().EditorEngineTakipSaat()->isActive());
    EXPECT_EQ(YaziRenk(takip), kRenkPasifAcik);
}

TEST_F(PrompterAlanTest, OnizlemeYakalarCevirirAynalar)
{
    QImage resim(320, 180, QImage::Format_RGB32);
    resim.fill(Qt::black);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            resim.setPixel(x, y, qRgb(255, 255, 255)); // the top-left quarter is white
    Yakalayici.Pencereler.insert(7, {QStringLiteral("FMTLMEngine"), QStringLiteral("Lumascrip Engine"), resim});
    Tikla(B().OnizleKomutAktif);
    ASSERT_TRUE(B().OnizleKomutAktif->isChecked());
    EXPECT_TRUE(A().EkranYakalaSaat()->isActive());
    EXPECT_TRUE(B().Onizle->isVisibleTo(&P->Pencere));
    ASSERT_GT(A().Yakalamalar(), 0);
    const auto beyaz = [&](double fx, double fy) {
        const QImage& o = A().OnizleResim();
        return qGray(o.pixel(int(fx * (o.width() - 1)), int(fy * (o.height() - 1)))) > 200;
    };
    EXPECT_TRUE(beyaz(0.1, 0.1));
    EXPECT_FALSE(beyaz(0.1, 0.9));
    // Flip as the settings apply it (the window wires the flip button itself).
    Ayar.Onizle_Flip = true;
    A().OnizleFlipAyarla();
    EXPECT_TRUE(B().OnizleFlip->isChecked());
    EXPECT_FALSE(beyaz(0.1, 0.1));
    EXPECT_TRUE(beyaz(0.1, 0.9));
    Ayar.Onizle_Mirror = true;
    A().EkranYakalaSaatTimer();
    EXPECT_TRUE(beyaz(0.9, 0.9));
    Tikla(B().OnizleKomutAktif);
    EXPECT_FALSE(A().EkranYakalaSaat()->isActive());
    EXPECT_FALSE(B().Onizle->isVisibleTo(&P->Pencere));
}

TEST_F(PrompterAlanTest, MesajGecmisiKurallari)
{
    Baglan();
    A().DurumSaat()->stop();
    QComboBox* kutu = B().SpotYazi;
    const auto gonder = [&](const QString& metin) {
        UstuneYaz(kutu->lineEdit(), metin);
        Tikla(Dugme("SpotYaziGonder"));
    };
    gonder(QStringLiteral("  Breaking news  "));
    ASSERT_GE(kutu->count(), 2);
    EXPECT_EQ(kutu->itemText(0), QString());
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("Breaking news"));
    gonder(QStringLiteral("other"));
    gonder(QStringLiteral("BREAKING news"));
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("BREAKING news"));
    EXPECT_EQ(kutu->itemText(2), QStringLiteral("other"));
    EXPECT_EQ(kutu->findText(QStringLiteral("Breaking news"), Qt::MatchExactly | Qt::MatchCaseSensitive), -1);
    EXPECT_EQ(YaziRenk(Dugme("SpotYaziGonder")), kRenkAktif);
    EXPECT_EQ(YaziRenk(Dugme("SpotSaatVer")), 0xFFFFFFFFu);
    const int adet = kutu->count();
    gonder(QStringLiteral("   "));
    EXPECT_EQ(kutu->count(), adet);
    EXPECT_EQ(YaziRenk(Dugme("SpotYaziGonder")), 0xFFFFFFFFu);
    for (int i = 0; i < 25; ++i)
        gonder(QStringLiteral("m%1").arg(i));
    EXPECT_EQ(kutu->count(), 20);
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("m24"));
    EXPECT_EQ(kutu->itemText(19), QStringLiteral("m6"));
    // Typing past 50 characters keeps the first 50.
    UstuneYaz(kutu->lineEdit(), QString());
    Yaz(QString(51, QLatin1Char('x')));
    EXPECT_EQ(kutu->currentText().size(), 50);
    // An empty countdown sends nothing and keeps the marks; Enter in the countdown box sends it.
    UstuneYaz(B().SpotSayacYazi, QString());
    Tikla(Dugme("SpotSayacVer"));
    EXPECT_EQ(YaziRenk(Dugme("SpotSayacVer")), 0xFFFFFFFFu);
    UstuneYaz(B().SpotSayacYazi, QStringLiteral("0:05"));
    Tus(Qt::Key_Return);
    Sinir();
    const QStringList s = Satirlar();
    EXPECT_EQ(s.first(), QStringLiteral("SPOT YAZI Breaking news"));
    EXPECT_EQ(s.count(QStringLiteral("SPOT AL ")), 1);
    EXPECT_EQ(s.count(QStringLiteral("SPOT SAYAC 0:05")), 1);
    EXPECT_EQ(s.filter(QStringLiteral("SPOT SAYAC")).size(), 1);
    EXPECT_EQ(YaziRenk(Dugme("SpotSayacVer")), kRenkAktif);
}

// A click on the keyboard button gives it the keys: they go to the engine, not into the script, and a click
// elsewhere releases it.
TEST_F(PrompterAlanTest, KlavyeDugmesiTiklanincaTuslarEngineyeGider)
{
    Baglan();
    A().DurumSaat()->stop();
    QTextEdit* editor = B().Editor;
    const QString once = editor->toPlainText();
    Tikla(editor->viewport());
    ASSERT_EQ(QApplication::focusWidget(), editor);
    Tikla(B().OnizleKlavye);
    ASSERT_TRUE(B().OnizleKlavye->isChecked());
    EXPECT_TRUE(B().OnizleCerceve->property("klavyeCerceve").toBool());
    Tus(Qt::Key_Space);
    Tus(Qt::Key_Space);
    Tus(Qt::Key_PageDown);
    Sinir();
    EXPECT_EQ(Satirlar(), QStringList({QStringLiteral("TUS 32 "), QStringLiteral("TUS 32 "), QStringLiteral("TUS 34 "),
                                       QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_EQ(editor->toPlainText(), once);
    EXPECT_TRUE(B().OnizleKlavye->isChecked()); // Space did not press the button
    Tikla(editor->viewport());
    EXPECT_FALSE(B().OnizleKlavye->isChecked());
    EXPECT_FALSE(B().OnizleCerceve->property("klavyeCerceve").toBool());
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
class PrompterEnterTest : public PrompterAlanTest, public ::testing::WithParamInterface<TEnterDurum> {};

// Enter and keypad Enter in the message box send what was typed; blanks only take the spot off.
TEST_P(PrompterEnterTest, MesajKutusundaEnterGonderir)
{
    Baglan();
    A().DurumSaat()->stop();
    Tikla(B().SpotYazi->lineEdit());
    Yaz(QLatin1String(GetParam().yazi));
    Tus(GetParam().tus);
    Sinir();
    EXPECT_EQ(Satirlar(), QStringList({QLatin1String(GetParam().satir), QStringLiteral("PROMPTER DURDUR ")}));
}
INSTANTIATE_TEST_SUITE_P(, PrompterEnterTest, ::testing::ValuesIn(kEnterler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A longer message in the history does not complete what the operator types; the drop-down still lists it.
TEST_F(PrompterAlanTest, GecmisYazilaniTamamlamaz)
{
    Baglan();
    A().DurumSaat()->stop();
    QComboBox* kutu = B().SpotYazi;
    Tikla(kutu->lineEdit());
    Yaz(QStringLiteral("Stand by 30 seconds"));
    Tus(Qt::Key_Return);
    UstuneYaz(kutu->lineEdit(), QStringLiteral("Stand by"));
    EXPECT_EQ(kutu->currentText(), QStringLiteral("Stand by"));
    Tikla(Dugme("SpotYaziGonder"));
    Sinir();
    EXPECT_EQ(Satirlar(), QStringList({QStringLiteral("SPOT YAZI Stand by 30 seconds"),
                                       QStringLiteral("SPOT YAZI Stand by"), QStringLiteral("PROMPTER DURDUR ")}));
    EXPECT_NE(kutu->findText(QStringLiteral("Stand by 30 seconds")), -1);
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
    r.Monitor = 0;
    Engine.DurumGonder(r);
    ASSERT_TRUE(DonguyleBekle([&] { return no->text() == QStringLiteral("1"); }));
}

// Connect, pointer and blank screen follow their pressed state however it changes: here as a screen reader's
// Toggle action switches them, without a click.
TEST_F(PrompterAlanTest, DugmelerSecimleCalisir)
{
    ErisimleDegistir(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return A().Bagli(); }));
    ASSERT_TRUE(Engine.BaglantiBekle());
    A().DurumSaat()->stop();
    ASSERT_FALSE(B().MenuBelgeMarjin->isChecked());
    ASSERT_FALSE(B().OnizleEngineIsaretci->isChecked());
    ASSERT_FALSE(B().OnizleBosEkran->isChecked());
    Sinir();
    const int bas = Engine.Satirlar().size();
    ErisimleDegistir(B().OnizleEngineIsaretci);
    ErisimleDegistir(B().OnizleBosEkran);
    ErisimleDegistir(B().OnizleBosEkran);
    Sinir();
    EXPECT_EQ(Satirlar(bas), QStringList({QStringLiteral("GORUNUM MARJIN 0"), QStringLiteral("GORUNUM ISARETCI 1"),
                                          QStringLiteral("YAYIN EKRANBOS 1"), QStringLiteral("YAYIN EKRANBOS 0"),
                                          QStringLiteral("PROMPTER DURDUR ")}));
    Diyalog().Cevaplar.append(TDiyalogCevap::Evet);
    ErisimleDegistir(B().EngineBaglan);
    ASSERT_EQ(Diyalog().Sorulan.size(), 1);
    EXPECT_EQ(Diyalog().Sorulan[0].Metin, QStringLiteral("Disconnect from the engine?"));
    EXPECT_FALSE(A().Istemci()->Bagli());
    EXPECT_FALSE(B().EngineBaglan->isChecked());
}

// The engine's names are shown as text: an <img> as the stream name opens no file, in the info panel or its tip.
TEST_F(PrompterAlanTest, YayinAdiDuzMetin)
{
    Baglan();
    A().DurumSaat()->stop();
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
    QLabel* kanal = Etiket("OnizleBilgiKanal");
    ASSERT_TRUE(DonguyleBekle([&] { return kanal->text() == ad; }));
    Tikla(B().OnizleCerceve); // shows the info panel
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
class PrompterCihazTest : public PrompterAlanTest, public ::testing::WithParamInterface<TCihazDurum> {};

// The device grid keeps 256 rows and counts the rest in one more; a report beyond a few MiB drops the link.
TEST_P(PrompterCihazTest, DurumRaporuSinirlari)
{
    const TCihazDurum& d = GetParam();
    Baglan();
    A().DurumSaat()->stop();
    TDurumRapor r;
    for (int i = 0; i < d.kumanda; ++i)
        r.Cihazlar.append({TDurumRapor::TCihazTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("x"),
                           QStringLiteral("Controller number %1 of a long list").arg(i), QString::number(i), 0, 0, 2});
    ASSERT_TRUE(Engine.DurumGonder(r));
    QTableWidget* liste = B().CihazListe;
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

    Ayar.Engine_UzakPort = port.load();
    TIstemciYonetim* istemci = A().Istemci();
    Tikla(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return istemci->Bagli(); }));
    A().DurumSaat()->stop();
    // At every turn the window is asked something through its event loop, and answers before the next.
    const auto durum = [&] {
        return QStringLiteral("%1 of %2 bytes received").arg(istemci->AlinanBayt()).arg(istemci->HavuzSinirBayt);
    };
    QDeadlineTimer son(6 * kUzunBeklemeMs);
    while (istemci->Bagli() && !son.hasExpired()) {
        bool cevap = false;
        QTimer::singleShot(0, &P->Pencere, [&] { cevap = true; });
        ASSERT_TRUE(DonguyleBekle([&] { return cevap; })) << "the window did not answer: " << durum().toStdString();
    }
    ASSERT_FALSE(istemci->Bagli()) << "still linked: " << durum().toStdString();
    EXPECT_GT(gonderilen.load(), istemci->HavuzSinirBayt);
    EXPECT_FALSE(B().EngineBaglan->isChecked());
    EXPECT_TRUE(DonguyleBekle([&] {
        return !GunlukSatirlari()
                    .filter(QStringLiteral("bytes received without a complete frame; link dropped"))
                    .isEmpty();
    }));

    Tikla(B().EngineBaglan);
    ASSERT_TRUE(DonguyleBekle([&] { return B().CihazListe->rowCount() == 1; }));
    EXPECT_EQ(B().CihazListe->item(0, 1)->text(), QStringLiteral("After the junk"));
    EXPECT_TRUE(istemci->Bagli());
}

} // namespace
