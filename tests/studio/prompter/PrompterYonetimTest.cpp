// The engine area driven through its context: what the controls send, the link's connect and disconnect, on a
// small window of its own against the scripted engine on loopback.
#include "PrompterPencere.h"

#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <studio/prompter/PrompterRenk.h>
#include <tests/support/Bekle.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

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
} // namespace
