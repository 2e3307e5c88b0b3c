/*
 * Drives the settings form through its widgets with QTest and checks what reaches the shared Ayar
 * settings, the engine, the settings file and a connected command peer. AyarFormTest runs the
 * engine on fakes, with its command server on a free port and one peer connected, so DURUM replies
 * show the live state. AyarFormDecklinkTest puts one simulated card under the engine.
 * AyarFormBelgeTest uses the real scrolling document with a multi-page script sent over the peer.
 * The last group checks that every control has an accessible name.
 */
#include <engine/forms/AyarForm.h>

#include <engine/Bildirim.h>
#include <engine/command/EngineKomut.h>
#include <engine/decklink/DecklinkManager.h>
#include <engine/forms/LMEngine.h>
#include <engine/output/CikisGeometri.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <platform/decklink/DecklinkSim.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Returns the item texts in row order, so whole lists can be compared at once.
QStringList Ogeler(const QListWidget* liste)
{
    QStringList s;
    for (int i = 0; i < liste->count(); ++i)
        s.append(liste->item(i)->text());
    return s;
}

// A file that cannot be opened reads as an empty array.
QByteArray DosyaIcerik(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The engine form on fakes with its command server on a free port, a peer connected, and its settings form.
class AyarFormTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Motor = &FormOlustur(20000);
        ASSERT_TRUE(Motor->Komut()->Baslat(0));
        Baglan(Peer);
    }
    void Baglan(QTcpSocket& peer)
    {
        // This spins the event loop until the socket connects, and fails the test on timeout.
        peer.connectToHost(QHostAddress::LocalHost, Motor->Komut()->Sunucu().Port());
        ASSERT_TRUE(DonguyleBekle([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    }
    TAyarEkran& Ac()
    {
        // AyarEkraniGoster hands back the same form object on each call (see
        // AyniFormTekrarAcilir).
        TAyarEkran* f = AyarEkraniGoster(*Motor);
        EXPECT_TRUE(f->isVisible());
        return *f;
    }
    QByteArray Durum()
    {
        // DURUM is sent and replies are gathered until the closing "</lumascrip>" line comes. On
        // timeout the partial text is returned, and the caller's contains check then fails.
        Peer.write("DURUM\r\n");
        QByteArray alinan;
        DonguyleBekle([&] {
            alinan += Peer.readAll();
            return alinan.contains("</lumascrip>\r\n");
        });
        return alinan;
    }
    void Gir(TAyarEkran& f, const QString& adres)
    {
        // The field is cleared, typed into and then Add is clicked, as an operator would do it.
        f.NetAdresGir->clear();
        QTest::keyClicks(f.NetAdresGir, adres);
        QTest::mouseClick(f.NetAdresEkle, Qt::LeftButton);
    }

    // The texts of the message boxes shown so far.
    QStringList Mesajlar() const
    {
        // Only message boxes are kept; other dialog kinds recorded by the fake are skipped.
        QStringList metinler;
        for (const TDiyalogSahte::TKayit& k : Diyalog.Sorulan)
            if (k.Tur == TDiyalogSahte::TTur::Mesaj)
                metinler.append(k.Metin);
        return metinler;
    }

    TLMEngine* Motor = nullptr;
    QTcpSocket Peer;
};

// Apply pushes the resolution to the engine and Ayar but leaves the settings file as it was. OK
// then writes the file and hides the form.
TEST_F(AyarFormTest, UygulaCalisaniDegistirirTamamKaydeder)
{
    TAyarEkran& f = Ac();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Settings"));
    // The frame height before any change is 1080, so the later reply of 720 proves that Apply took
    // effect.
    EXPECT_TRUE(Durum().contains(" YayinCerceveYuk=\"1080\" "));
    const QByteArray once = DosyaIcerik(Ayar.AyarDosyaEngine);

    // A separator is never a choice.
    f.PromptCozunurluk->setCurrentIndex(5);
    EXPECT_EQ(f.PromptCozunurluk->currentIndex(), 0);
    f.PromptCozunurluk->setCurrentIndex(f.PromptCozunurluk->findText(QStringLiteral("1280x720  (16:9)")));
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_TRUE(Durum().contains(" YayinCerceveYuk=\"720\" "));
    EXPECT_EQ(Ayar.YayinCerceveGenislik, 1280);
    EXPECT_EQ(DosyaIcerik(Ayar.AyarDosyaEngine), once); // Apply saves nothing
    EXPECT_TRUE(f.isVisible());

    QTest::mouseClick(f.KomutTamam, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(DosyaIcerik(Ayar.AyarDosyaEngine).contains("DisplayRes=1280x720  (16:9)"));
}

// Apply hands back what the form shows and keeps what the studio set meanwhile that the form does not show.
TEST_F(AyarFormTest, UygulaGostermediginiKorur)
{
    // Logging is switched off and reapplied at both ends, so this test neither depends on nor
    // leaks the logging state.
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
    TAyarEkran& f = Ac();
    // The peer changes the margin after the form opened. The form has no control for it, so Apply
    // must leave 40 in place.
    Peer.write("GORUNUM MARJIN 40\r\n");
    ASSERT_TRUE(DonguyleBekle([] { return Ayar.IsaretciMarjin == 40; }));
    f.PromptLog->setChecked(true);
    f.PromptHizFaktor->setCurrentIndex(f.PromptHizFaktor->findText(QStringLiteral("1/2x")));
    EXPECT_FALSE(Ayar.LogAktif); // the controls only, until Apply
    EXPECT_EQ(double(Ayar.PromptHizCarpan), 1.0);
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_TRUE(Ayar.LogAktif);
    EXPECT_EQ(double(Ayar.PromptHizCarpan), 0.5);
    EXPECT_EQ(Ayar.IsaretciMarjin, 40);
    Ayar.LogAktif = false;
    Ayar.GunlukAyarla();
}

// One parameter: whether Apply is clicked before Cancel.
struct TIsaretciDurum {
    const char* ad;
    bool uygula; // Apply before Cancel
};
const TIsaretciDurum kIsaretciDurumlar[] = {{"Vazgec", false}, {"UygulaSonraVazgec", true}};
class AyarFormIsaretciTest : public AyarFormTest, public ::testing::WithParamInterface<TIsaretciDurum> {};

// A slider change moves the arrow on air at once, but Ayar stays put. Cancel brings back the place
// held when the form opened, unless Apply already made the new place current.
TEST_P(AyarFormIsaretciTest, KaydiracCanliVazgecGeriAlir)
{
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciOkKonum = 20;
    // Type 0 is the arrow, and IsaretciAyarla makes the engine take Ayar's pointer settings before
    // the first OkY is read.
    Motor->IsaretciAyarla();
    ASSERT_TRUE(Motor->Isaretci().OkGorunur);
    const double ilkY = Motor->Isaretci().OkY;

    TAyarEkran& f = Ac();
    EXPECT_EQ(f.PointerOkKonum->value(), 20);
    f.PointerOkKonum->setValue(80); // as a drag ends
    const double suruklenen = Motor->Isaretci().OkY;
    EXPECT_GT(suruklenen, ilkY);
    EXPECT_EQ(Ayar.IsaretciOkKonum, 20); // only a preview so far
    f.PointerOkRenk[2]->click();
    EXPECT_EQ(Motor->Isaretci().OkY, suruklenen); // a colour pick keeps the dragged place

    if (GetParam().uygula)
        QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    QTest::mouseClick(f.KomutVazgec, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Motor->Isaretci().OkY, GetParam().uygula ? suruklenen : ilkY);
    EXPECT_EQ(Ayar.IsaretciOkKonum, GetParam().uygula ? 80 : 20);
}

INSTANTIATE_TEST_SUITE_P(, AyarFormIsaretciTest, ::testing::ValuesIn(kIsaretciDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(AyarFormTest, AdresListesi)
{
    TAyarEkran& f = Ac();
    f.Sayfalar->setCurrentIndex(5);
    f.NetAktif->setChecked(true);
    f.NetAdresKisitla->setChecked(true);
    ASSERT_TRUE(f.NetAdresGir->isEnabled());
    Gir(f, QStringLiteral("10.0.0.1"));
    Gir(f, QStringLiteral("010.0.0.2"));
    EXPECT_EQ(Ogeler(f.NetAdresListe), (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}));
    EXPECT_TRUE(f.NetAdresGir->text().isEmpty());

    // The same address again selects it.
    Gir(f, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(f.NetAdresListe->count(), 2);
    EXPECT_EQ(f.NetAdresListe->currentRow(), 0);

    Gir(f, QStringLiteral("300.1.1.1"));
    EXPECT_EQ(Mesajlar(), QStringList{QStringLiteral("Invalid IP address!")});
    // A warning owned by the settings form, so only the form waits for it.
    const TDiyalogSahte::TKayit kutu{.Tur = TDiyalogSahte::TTur::Mesaj,
                                     .Sahip = &f,
                                     .Simge = TDiyalogTur::Uyari,
                                     .Baslik = QStringLiteral("Settings"),
                                     .Metin = QStringLiteral("Invalid IP address!")};
    // The warning must be exactly one message box owned by the form, with a warning icon and the
    // title "Settings".
    EXPECT_EQ(Diyalog.Sorulan, QList<TDiyalogSahte::TKayit>{kutu});
    EXPECT_EQ(f.NetAdresGir->text(), QStringLiteral("300.1.1.1"));
    EXPECT_EQ(f.NetAdresListe->count(), 2);
    Gir(f, QStringLiteral("a1.2.3.4")); // letters never reach the entry
    EXPECT_EQ(f.NetAdresListe->item(2)->text(), QStringLiteral("1.2.3.4"));

    // Addresses .4 to .50 add 47 entries to the three already there, which makes 50.
    for (int i = 4; i <= 50; ++i)
        Gir(f, QStringLiteral("192.168.1.%1").arg(i));
    ASSERT_EQ(f.NetAdresListe->count(), 50);
    Diyalog.Sorulan.clear();
    Gir(f, QStringLiteral("192.168.2.1"));
    EXPECT_EQ(Mesajlar(), QStringList{QStringLiteral("Only 50 items can be added!")});
    EXPECT_EQ(f.NetAdresListe->count(), 50);

    // Removing row 1 leaves the current row at 1, which now holds the entry that moved up.
    // Removing the last row selects the new last row.
    f.NetAdresListe->setCurrentRow(1);
    QTest::mouseClick(f.NetAdresSil, Qt::LeftButton);
    EXPECT_EQ(f.NetAdresListe->count(), 49);
    EXPECT_EQ(f.NetAdresListe->currentItem()->text(), QStringLiteral("1.2.3.4"));
    f.NetAdresListe->setCurrentRow(48);
    QTest::mouseClick(f.NetAdresSil, Qt::LeftButton);
    EXPECT_EQ(f.NetAdresListe->currentRow(), 47); // the last one left

    // Apply copies the list in its shown order, together with the restriction flag.
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_EQ(Ayar.NetAdresListe, Ogeler(f.NetAdresListe));
    EXPECT_TRUE(Ayar.NetAdresKisitla);
}

TEST_F(AyarFormTest, PortKutusuAraligi)
{
    // An out-of-range stored port is clamped to the spin box maximum of 65535 when the form opens;
    // the minimum is 1000.
    Ayar.NetPort = 99999;
    TAyarEkran& f = Ac();
    EXPECT_EQ(f.NetPort->minimum(), 1000);
    EXPECT_EQ(f.NetPort->value(), 65535);
    f.NetPort->setValue(7000);
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_EQ(Ayar.NetPort, 7000);
}

// Clients are listed by address, and the list follows connects and disconnects while the form is
// open.
TEST_F(AyarFormTest, BagliIstemcilerListelenir)
{
    TAyarEkran& f = Ac();
    EXPECT_EQ(Ogeler(f.NetAktifListe), QStringList{QStringLiteral("127.0.0.1")});
    auto ikinci = std::make_unique<QTcpSocket>();
    Baglan(*ikinci);
    ASSERT_TRUE(DonguyleBekle([&] { return f.NetAktifListe->count() == 2; }));
    ikinci->disconnectFromHost();
    ASSERT_TRUE(DonguyleBekle([&] { return f.NetAktifListe->count() == 1; }));
}

// Preset 2 fills the resolution, rate and interlace controls. Apply stores them, while the running
// stream's width stays at 1920.
TEST_F(AyarFormTest, DusukOnAyarYalnizcaSaklanir)
{
    TAyarEkran& f = Ac();
    QTest::mouseClick(f.NdiPreset[2], Qt::LeftButton);
    EXPECT_EQ(f.NdiCozunurluk->currentText(), QStringLiteral("960x540  (16:9)"));
    EXPECT_EQ(f.NdiFps->currentText(), QStringLiteral("50"));
    EXPECT_TRUE(f.NdiInterlace->isChecked());
    EXPECT_EQ(Ayar.NdiCozunurluk, QStringLiteral("1920x1080  (16:9)")); // nothing before Apply
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_EQ(Ayar.NdiCozunurluk, QStringLiteral("960x540  (16:9)"));
    EXPECT_EQ(Ayar.NdiFps, QStringLiteral("50"));
    EXPECT_TRUE(Ayar.NdiInterlace);
    EXPECT_EQ(Ayar.Ndi_EkranGen, 1920); // the stream keeps its size until the next start
}

// The combo for the main display has one entry more than there are screens. The CC tab is hidden,
// and a reopened form keeps its page and controls.
TEST_F(AyarFormTest, AyniFormTekrarAcilir)
{
    TAyarEkran& ilk = Ac();
    const int ekran = static_cast<int>(QGuiApplication::screens().size());
    EXPECT_EQ(ilk.PromptEkranSira->count(), ekran + 1);
    EXPECT_FALSE(ilk.Sayfalar->isTabVisible(ilk.SayfaCc()));
    ilk.Sayfalar->setCurrentIndex(3);
    QTest::mouseClick(ilk.KomutVazgec, Qt::LeftButton);
    TAyarEkran& ikinci = Ac();
    EXPECT_EQ(&ikinci, &ilk);
    EXPECT_EQ(ikinci.PromptEkranSira->count(), ekran + 1);
    EXPECT_EQ(ikinci.Sayfalar->currentIndex(), 3); // the page it closed on
    EXPECT_EQ(ikinci.OutputDecklink->count(), 1);  // no DeckLink interface: only the empty entry
    // Made for the code that reaches them, never shown.
    for (QWidget* w : std::initializer_list<QWidget*>{ikinci.PromptKontrolBasSonGit,
                                                      ikinci.PromptKontrolBasSonGitBaslik, ikinci.NetParolaLay}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
    // Switching to the page that holds a hidden widget does not make it visible, while the port
    // box on page 5 shows.
    ikinci.Sayfalar->setCurrentIndex(2);
    EXPECT_FALSE(ikinci.PromptKontrolBasSonGit->isVisible());
    ikinci.Sayfalar->setCurrentIndex(5);
    EXPECT_FALSE(ikinci.NetParolaLay->isVisible());
    EXPECT_TRUE(ikinci.NetPort->isVisible());
}

TEST_F(AyarFormTest, DugmeVeTusAcar)
{
    // The menu button opens the form; after hiding it, a key command from the peer opens it again.
    Motor->MenuBtnClick();
    auto* f = Motor->findChild<TAyarEkran*>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    f->hide();
    Peer.write("TUS 112\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return f->isVisible(); }));
}

// The engine over the card simulator: one card with two modes.
class AyarFormDecklinkTest : public EngineTest {
protected:
    // The engine is built straight from a TBaglam with the simulator as its DeckLink driver. The
    // document factory records the fake it creates in Belge, and log lines are gathered in Gunluk.
    void SetUp() override
    {
        EngineTest::SetUp();
        Sim = TDecklinkSim::MetindenOku(
            QStringLiteral("[device]\nname = Card 1\nmodel = Card\nmode = 1080p60\nmode = 720p50\n"),
            std::make_shared<TDlSimElleSaat>());
        ASSERT_NE(Sim, nullptr);
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &Diyalog;
        baglam.Sayac = &Sayac;
        baglam.DecklinkSurucu = Sim.get();
        baglam.KayanBelgeFabrika = [this](const TKayanBelgeOrtam& ortam) {
            auto belge = std::make_unique<TKayanBelgeSahte>(ortam.Blok, 20000);
            Belge = belge.get();
            return belge;
        };
        baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
        Form = std::make_unique<TLMEngine>(std::move(baglam));
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        Sim.reset(); // after the form, which holds the driver
    }
    std::unique_ptr<TDecklinkSim> Sim;
};

// The device combo has an empty entry plus "Card 1". Each mode combo has an empty entry plus the
// card's two modes, and index 1 is 1080p60.
TEST_F(AyarFormDecklinkTest, CihazVeModSecimi)
{
    TAyarEkran& f = *AyarEkraniGoster(*Form);
    TDecklinkManager& dl = *Form->Decklink();
    ASSERT_EQ(f.OutputDecklink->count(), 2);
    EXPECT_EQ(f.OutputDecklink->itemText(1), QStringLiteral("Card 1"));

    f.OutputDecklink->setCurrentIndex(1);
    ASSERT_EQ(f.OutputDecklinkMod->count(), 3);
    f.OutputDecklinkMod->setCurrentIndex(1);
    EXPECT_EQ(f.OutputDecklinkModBilgi->text(), QStringLiteral("1920x1080 60fps"));
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    ASSERT_NE(dl.ActiveDevice(), nullptr);
    EXPECT_TRUE(dl.OnAir());
    EXPECT_EQ(Ayar.CikisKart, QStringLiteral("Card 1"));
    EXPECT_EQ(Ayar.CikisMod, f.OutputDecklinkMod->itemText(1));

    // A device without a mode: stopped, yet still the active one.
    f.OutputDecklinkMod->setCurrentIndex(0);
    EXPECT_TRUE(f.OutputDecklinkModBilgi->text().isEmpty());
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_NE(dl.ActiveDevice(), nullptr);
    EXPECT_FALSE(dl.OnAir());
    EXPECT_TRUE(Ayar.CikisMod.isEmpty());

    // The empty device entry leaves only the empty mode entry, and Apply then releases the device.
    f.OutputDecklink->setCurrentIndex(0);
    EXPECT_EQ(f.OutputDecklinkMod->count(), 1);
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    EXPECT_EQ(dl.ActiveDevice(), nullptr);
}

// The engine's own screen drops the frame while the card keeps playing it.
TEST_F(AyarFormDecklinkTest, EkranGizleCikisSurerken)
{
    // The background colour and a green arrow make it possible to tell by one pixel whether the
    // frame is drawn on the engine's screen.
    Form->SetZeminRenk(0xFF3060C0);
    Form->show();
    Form->resize(960, 540);
    ASSERT_TRUE(DonguyleBekle([&] { return Form->GrafikKatman()->size() == QSize(960, 540); }));
    // The arrow marks the frame on the screen: the window around it has the background colour too.
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = 0;
    Ayar.IsaretciOkRenk = 0xFF20E040;
    Form->IsaretciAyarla();
    TAyarEkran& f = *AyarEkraniGoster(*Form);
    f.OutputDecklink->setCurrentIndex(1);
    f.OutputDecklinkMod->setCurrentIndex(1);
    QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
    ASSERT_TRUE(Form->Decklink()->OnAir());
    ASSERT_TRUE(Form->CerceveGorunur());

    const QPoint nokta(720, 180);
    // s is the ratio of the scaled frame to the frame. The arrow's centre, in frame coordinates,
    // is scaled by s and moved by the scaled frame's top-left to find its screen pixel.
    const QRectF olcek = Form->OlcekCerceve();
    const double s = olcek.width() / Form->CerceveBoyut().width();
    const QPoint ok =
        (olcek.topLeft() + QPointF(Form->Isaretci().OkX + kOkGenislik / 2, Form->Isaretci().OkY + kOkYukseklik / 2) * s)
            .toPoint();
    for (const bool gizle : {true, false}) {
        SCOPED_TRACE(gizle);
        f.OutputEkranGizle->setChecked(gizle);
        QTest::mouseClick(f.KomutUygula, Qt::LeftButton);
        EXPECT_EQ(Ayar.YayinCikistaEkranGizle, gizle);
        EXPECT_EQ(Form->CerceveGorunur(), !gizle);
        const QImage ekran = Form->GrafikKatman()->grab().toImage();
        // When the frame is hidden the arrow's pixel shows the background; otherwise it shows the
        // arrow colour.
        EXPECT_EQ(ekran.pixel(ok) & 0xFFFFFFu, gizle ? 0x3060C0u : 0x20E040u);
        EXPECT_TRUE(Form->Decklink()->OnAir());
        // The counter moves 100 ms so that YayinGoruntuAl takes a new output picture, not the last
        // one.
        Sayac.IlerleMs(100);
        Form->YayinGoruntuAl();
        EXPECT_EQ(Form->YayinGoruntu().pixel(nokta) & 0xFFFFFFu, 0x3060C0u); // the outputs keep the frame
    }
}

// The engine on its own scrolling document, with a script of several pages that a peer loaded as the studio does.
class AyarFormBelgeTest : public EngineTest {
protected:
    // kSayfa is the number of pages the script must fill.
    static constexpr int kSayfa = 3;
    static constexpr int kResimBeklemeMs = 6 * kUzunBeklemeMs; // page pictures on a loaded machine

    // No driver or document factory is given, so the engine makes its real TKayanBelgeYonetim,
    // which the dynamic_cast checks. YayinCikisHazirla then applies the 960x540 frame.
    void SetUp() override
    {
        EngineTest::SetUp();
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &Diyalog;
        baglam.Sayac = &Sayac;
        baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
        Form = std::make_unique<TLMEngine>(std::move(baglam));
        GercekBelge = dynamic_cast<TKayanBelgeYonetim*>(&Form->KayanBelgeYonetim());
        ASSERT_NE(GercekBelge, nullptr);
        // A small frame keeps the page pictures cheap on a busy machine.
        Ayar.YayinCerceveGenislik = 960;
        Ayar.YayinCerceveYukseklik = 540;
        Form->YayinCikisHazirla();
        ASSERT_TRUE(Form->Komut()->Baslat(0));
        Peer.connectToHost(QHostAddress::LocalHost, Form->Komut()->Sunucu().Port());
        ASSERT_TRUE(DonguyleBekle([&] { return Peer.state() == QAbstractSocket::ConnectedState; }));
    }
    // A heading opens every 30 paragraphs, with a zero-padded id: i = 30 gives "STORY0000030" and
    // "Story 2". The HTML goes over the peer as base64, followed by an apply command. The wait
    // ends when the document height changes.
    void Yukle(int paragraf)
    {
        QString html;
        for (int i = 0; i < paragraf; ++i) {
            if (i % 30 == 0)
                html +=
                    QStringLiteral("<h1 id=\"STORY%1\">Story %2</h1>").arg(i, 7, 10, QLatin1Char('0')).arg(i / 30 + 1);
            html += QStringLiteral("<p>Paragraph %1. ").arg(i) +
                    QStringLiteral("The presenter reads the evening news while the camera follows. ").repeated(4) +
                    QStringLiteral("</p>");
        }
        Peer.write("ICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\n");
        const double eski = GercekBelge->BelgeYukseklik();
        ASSERT_TRUE(DonguyleBekle([&] { return GercekBelge->BelgeYukseklik() != eski; }, kResimBeklemeMs));
    }
    // Grows the script until it fills kSayfa pages, then lets the pictures made ahead settle.
    void SayfaliYukle()
    {
        // Paragraph counts go 400, 800, ... and stop once kSayfa pages are reached or after six
        // tries (12800 at most).
        int paragraf = 400;
        for (int deneme = 0; deneme < 6 && GercekBelge->ToplamSayfalar() < kSayfa; ++deneme) {
            Yukle(paragraf);
            paragraf *= 2;
        }
        ASSERT_GE(GercekBelge->ToplamSayfalar(), kSayfa);
        ASSERT_TRUE(GercekBelge->CizimBekle(kResimBeklemeMs));
    }
    // The identity of every page picture (0 for none): a picture made again has another.
    std::vector<qint64> Resimler() const
    {
        std::vector<qint64> k;
        for (const QImage& r : GercekBelge->Resimler())
            k.push_back(r.isNull() ? 0 : r.cacheKey());
        return k;
    }

    TKayanBelgeYonetim* GercekBelge = nullptr;
    QTcpSocket Peer;
};

void Surukle(QSlider* s, int hedef)
{
    // As the operator's drag: one value change per step of the bar.
    s->setSliderDown(true);
    while (s->sliderPosition() != hedef)
        s->setSliderPosition(s->sliderPosition() + (hedef > s->sliderPosition() ? 1 : -1) * s->singleStep());
    s->setSliderDown(false);
}

// The two gradients are equal only if all six stops match in both position and colour.
bool GradyanEsit(const std::array<TGradyanDurak, 6>& a, const std::array<TGradyanDurak, 6>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Konum != b[i].Konum || a[i].Renk != b[i].Renk)
            return false;
    return true;
}

// One live-preview case: the pointer type, the control change, and a check that the engine's
// picture shows the new value.
struct TCanliDurum {
    const char* ad;
    qint32 tur; // 0 arrow, 1 highlight bar
    void (*degistir)(TAyarEkran& f);
    bool (*gosterir)(TLMEngine& engine); // the engine's picture shows the new value
};
// OkKonum expects OkY at 80% of the frame height less the arrow height. OkRenk reads a pixel 30 to
// the right of the arrow's left edge at its middle, expecting the red of colour 2. BarKonum
// expects the gradient built from position 60, gap 80 and opacity 20, each as 1 − value/100 except
// the 0.
const TCanliDurum kCanliDurumlar[] = {
    {"OkKonum", 0, [](TAyarEkran& f) { Surukle(f.PointerOkKonum, 80); },
     [](TLMEngine& e) { return e.Isaretci().OkY == 80 / 100.0 * (e.CerceveBoyut().height() - kOkYukseklik); }},
    {"OkRenk", 0, [](TAyarEkran& f) { f.PointerOkRenk[2]->click(); },
     [](TLMEngine& e) {
         e.YayinGoruntuAl();
         const QPoint ic(int(e.Isaretci().OkX) + 30, int(e.Isaretci().OkY + kOkYukseklik / 2));
         return (e.YayinGoruntu().pixel(ic) & 0xFFFFFFu) == 0xFF0000u;
     }},
    {"BarKonum", 1, [](TAyarEkran& f) { Surukle(f.PointerBarKonum, 60); },
     [](TLMEngine& e) {
         return GradyanEsit(e.BarGradyan(), IsaretciGradyanHesapla(1 - 60 / 100.0, 1 - 80 / 100.0, 0, 1 - 20 / 100.0));
     }},
};
class AyarFormCanliTest : public AyarFormBelgeTest, public ::testing::WithParamInterface<TCanliDurum> {};

// The live preview moves the pointer on air: the pictures of the script stay as they are, none is made again.
TEST_P(AyarFormCanliTest, IsaretciOnizlemesiSayfalaraDokunmaz)
{
    const TCanliDurum& d = GetParam();
    Ayar.IsaretciGoster = true;
    Ayar.IsaretciTurSira = d.tur;
    Ayar.IsaretciOkKonum = 20;
    Ayar.IsaretciOkRenk = kOkVarsayilanRenk;
    Ayar.IsaretciBarKonum = 40;
    Ayar.IsaretciBarBoyut = 80;
    Ayar.IsaretciBarAlfa = 20;
    SayfaliYukle();
    TAyarEkran& f = *AyarEkraniGoster(*Form);
    ASSERT_TRUE(GercekBelge->CizimBekle(kResimBeklemeMs));
    const std::vector<qint64> once = Resimler();
    // At least one page must have a picture, or an unchanged vector would prove nothing.
    ASSERT_GE(std::count_if(once.begin(), once.end(), [](qint64 k) { return k != 0; }), 1);
    const int anaCizim = GercekBelge->AnaIpliktekiCizimler();
    const double yukseklik = GercekBelge->BelgeYukseklik();
    Sayac.IlerleMs(100); // a fresh output picture for the check
    // This makes sure the check can tell the old value from the new one.
    ASSERT_FALSE(d.gosterir(*Form));

    d.degistir(f);
    Sayac.IlerleMs(100);
    EXPECT_TRUE(d.gosterir(*Form));
    ASSERT_TRUE(GercekBelge->CizimBekle(kResimBeklemeMs));
    EXPECT_EQ(Resimler(), once);
    EXPECT_EQ(GercekBelge->AnaIpliktekiCizimler(), anaCizim);
    EXPECT_EQ(GercekBelge->BelgeYukseklik(), yukseklik);
    EXPECT_EQ(Ayar.IsaretciOkKonum, 20); // a preview until Apply
    EXPECT_EQ(Ayar.IsaretciOkRenk, kOkVarsayilanRenk);
    EXPECT_EQ(Ayar.IsaretciBarKonum, 40);
}

INSTANTIATE_TEST_SUITE_P(, AyarFormCanliTest, ::testing::ValuesIn(kCanliDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(AyarFormListe, IcerenBul)
{
    // The NDI list has 22 entries and the screen list 17, each with three empty separator entries.
    // ListedeIcerenBul gives the index of the first entry that contains the text, or -1 on a miss,
    // and it tells upper from lower case.
    const QStringList liste = TAyarEkran::NdiCozunurlukler();
    EXPECT_EQ(liste.size(), 22);
    EXPECT_EQ(TAyarEkran::EkranCozunurlukler().size(), 17);
    EXPECT_EQ(TAyarEkran::EkranCozunurlukler().count(QString()), 3);
    EXPECT_EQ(liste.count(QString()), 3);
    EXPECT_EQ(TAyarEkran::ListedeIcerenBul(liste, QStringLiteral("960x540")), 5);
    EXPECT_EQ(TAyarEkran::ListedeIcerenBul(liste, QStringLiteral("1280X720")), -1);
}

} // namespace

namespace {

// What a screen reader says a field is: its name, or for a combo box (whose name on Linux is its value) the text of
// the label it is the buddy of.
QString NeOldugu(QWidget* w)
{
    // A widget with no accessibility interface yields an empty name.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {};
    if (!qobject_cast<QComboBox*>(w))
        return a->text(QAccessible::Name);
    // For a combo box, the name is taken from the first widget that labels it, or is empty if none
    // does.
    const auto etiketler = a->relations(QAccessible::Label);
    return etiketler.isEmpty() ? QString() : etiketler.first().first->text(QAccessible::Name);
}

// Each entry is the member's name for failure messages, a getter for that member, and the name it
// must have.
struct TAlanAd {
    const char* alan;
    QWidget* (*bul)(TAyarEkran&);
    const char* ad;
};
// The member is turned into a string for messages and wrapped in a getter lambda. This also works
// for array elements such as PointerOkRenk[0].
#define LM_ALAN(uye) #uye, [](TAyarEkran & f) -> QWidget* { return f.uye; }
const TAlanAd kAlanAdlari[] = {
    {LM_ALAN(PromptPerformansYuksek), "High Performance"},
    {LM_ALAN(PromptBosEkran), "Blank Screen"},
    {LM_ALAN(PromptFareGizle), "Auto Hide Mouse"},
    {LM_ALAN(PromptLog), "Logging"},
    {LM_ALAN(PromptLoop), "Loop"},
    {LM_ALAN(PromptInfoPanel), "Info Panel"},
    {LM_ALAN(PointerTipCmb), "Type"},
    {LM_ALAN(PointerGoster), "Show"},
    {LM_ALAN(PointerOkKonum), "Position"},
    {LM_ALAN(PointerOkYerSol), "On Left"},
    {LM_ALAN(PointerOkYerSag), "On Right"},
    {LM_ALAN(PointerOkRenk[0]), "Color: Light Slate Gray"},
    {LM_ALAN(PointerOkRenk[2]), "Color: Red"},
    {LM_ALAN(PointerOkRenk[9]), "Color: Black"},
    {LM_ALAN(PointerBarKonum), "Position"},
    {LM_ALAN(PointerBarBoyut), "Gap"},
    {LM_ALAN(PointerBarAlfa), "Opacity"},
    {LM_ALAN(PointerSifirla), "Reset To Default"},
    {LM_ALAN(KontrolTersTuslar), "Revert Up-Down Keys"},
    {LM_ALAN(KontrolTersFare), "Revert Mouse Wheel"},
    {LM_ALAN(KontrolTersJOG), "Revert JOG Scroller"},
    {LM_ALAN(KontrolTersRF), "Revert RF Slider"},
    {LM_ALAN(PromptHizFaktor), "Speed Factor"},
    {LM_ALAN(PromptHizMakArtir), "Boost Max Speed"},
    {LM_ALAN(PromptEkranSira), "Main Display"},
    {LM_ALAN(PromptCozunurluk), "Display Resolution"},
    {LM_ALAN(OutputEkranFlip), "Flip Display"},
    {LM_ALAN(OutputEkranMirror), "Mirror Display"},
    {LM_ALAN(OutputEkranGizle), "Hide Main During Output"},
    {LM_ALAN(OutputDecklink), "Output Device"},
    {LM_ALAN(OutputDecklinkMod), "Output Mode"},
    {LM_ALAN(OutputCihazFlip), "Flip Output"},
    {LM_ALAN(OutputCihazMirror), "Mirror Output"},
    {LM_ALAN(NdiAktif), "Active"},
    {LM_ALAN(NdiYayinAdi), "Stream Name"},
    {LM_ALAN(NdiPreset[0]), "Full"},
    {LM_ALAN(NdiCozunurluk), "Resolution"},
    {LM_ALAN(NdiFps), "Frame Rate"},
    {LM_ALAN(NdiInterlace), "Interlaced"},
    {LM_ALAN(NdiFlip), "Flip Stream"},
    {LM_ALAN(NdiMirror), "Mirror Stream"},
    {LM_ALAN(NetAktif), "Allow remote control over network"},
    {LM_ALAN(NetPort), "Engine Port:"},
    {LM_ALAN(NetAdresTumu), "Allow all connections"},
    {LM_ALAN(NetAdresKisitla), "Allow these IP addresses only:"},
    {LM_ALAN(NetAdresGir), "Client IP Address"},
    {LM_ALAN(NetAdresEkle), "Add IP Address"},
    {LM_ALAN(NetAdresSil), "Remove IP Address"},
    {LM_ALAN(NetAdresListe), "Allowed IP Addresses"},
    {LM_ALAN(NetAktifListe), "Active Clients:"},
    {LM_ALAN(CCAktif), "Active"},
    {LM_ALAN(CCGenel_SatirAdet), "Lines"},
    {LM_ALAN(CCGenel_SureSiyah), "Timeout To Black"},
    {LM_ALAN(CCGenel_CikisListe), "Outputs"},
    {LM_ALAN(CCFab_IP), "IP"},
    {LM_ALAN(CCFab_Port), "Port"},
    {LM_ALAN(CCFab_RestUrl), "URL"},
    {LM_ALAN(CCFab_RestSayfa), "Resource"},
    {LM_ALAN(CCDosya_Konum), "Location"},
    {LM_ALAN(KomutTamam), "OK"},
    {LM_ALAN(KomutVazgec), "Cancel"},
    {LM_ALAN(KomutUygula), "Apply"},
};
#undef LM_ALAN

TEST_F(AyarFormTest, HerAlanNeOldugunuSoyler)
{
    TAyarEkran& f = Ac();
    // Every listed control must exist and be read with exactly its expected name.
    for (const TAlanAd& d : kAlanAdlari) {
        QWidget* w = d.bul(f);
        ASSERT_NE(w, nullptr) << d.alan;
        EXPECT_EQ(NeOldugu(w).toStdString(), d.ad) << d.alan;
    }
    // Nothing an operator can change or press is left without a name, on any page, shown or hidden.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        // Buttons, combos, spin boxes, sliders, item views and line edits count as controls,
        // except a line edit inside a combo, which is the combo's own editor.
        const bool alan = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                          qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                          (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
                          qobject_cast<QAbstractItemView*>(w);
        // The parts of a tab bar, a spin box or a list are read with it.
        if (!alan || qobject_cast<QScrollBar*>(w) || qobject_cast<QTabBar*>(w->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        EXPECT_FALSE(NeOldugu(w).trimmed().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " on "
            << (w->parentWidget() ? w->parentWidget()->metaObject()->className() : "");
    }
}

} // namespace
