/*
 * Checks YerlesimUygula, which shows, hides and sizes the main window's regions from nine on/off
 * settings. TPencere builds a window of the main window's shape. A horizontal splitter holds the
 * left column, the centre and the right column. The left column holds a vertical splitter with the
 * story list and a tabbed rundown pane, and the right column holds control, prompter and bottom
 * tab areas. Uygula turns a nine-character string into settings, applies them and lets the layouts
 * settle. The parameterized test reads visibility back into a string shaped like its table, and
 * other tests check geometry, the current tab, and that a width set by the operator survives; the
 * region hooks record their names so their order can be checked.
 */
#include <shared/settings/Ayar.h>
#include <studio/forms/Yerlesim.h>

#include <tests/support/Bekle.h>

#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Without a parent the widget gets one later, when a splitter, layout or tab widget takes it.
QWidget* Panel(const char* ad, QWidget* ust = nullptr)
{
    auto* w = new QWidget(ust);
    w->setObjectName(QLatin1String(ad));
    return w;
}

// A window of the main window's shape, with its regions at their designed sizes.
struct TPencere {
    QWidget Pencere;
    TYerlesimBolgeler B;
    QWidget* PanelSagEngine = nullptr;
    QStringList Adimlar; // the hooks, in the order they ran

    TPencere()
    {
        // 1324 by 864 is the total the splitter sizes below are computed from.
        Pencere.resize(1324, 864);
        auto* ana = new QVBoxLayout(&Pencere);
        ana->setContentsMargins(0, 0, 0, 0);
        B.AnaBolucu = new QSplitter(Qt::Horizontal, &Pencere);
        // The 8-pixel handle is counted in the splitter sizes below and in the width check after
        // all regions are switched off.
        B.AnaBolucu->setHandleWidth(8);
        ana->addWidget(B.AnaBolucu);

        B.PanelSol = Panel("PanelSol");
        B.PanelSol->resize(281, 864);
        auto* solKutu = new QVBoxLayout(B.PanelSol);
        solKutu->setContentsMargins(0, 0, 0, 0);
        B.SolBolucu = new QSplitter(Qt::Vertical, B.PanelSol);
        B.SolBolucu->setHandleWidth(8);
        solKutu->addWidget(B.SolBolucu);
        B.PanelStory = Panel("PanelStory");
        B.PanelAkis = Panel("PanelAkis");
        B.SolBolucu->addWidget(B.PanelStory);
        B.SolBolucu->addWidget(B.PanelAkis);
        auto* akisKutu = new QVBoxLayout(B.PanelAkis);
        B.AkisSayfalar = new QTabWidget(B.PanelAkis);
        B.AkisSayfalar->setObjectName(QStringLiteral("AkisSayfalar"));
        akisKutu->addWidget(B.AkisSayfalar);
        B.AkisSayfaMos = Panel("AkisSayfaMos");
        B.AkisSayfaInews = Panel("AkisSayfaInews");
        B.AkisSayfalar->addTab(B.AkisSayfaMos, QStringLiteral("MOS"));
        B.AkisSayfalar->addTab(B.AkisSayfaInews, QStringLiteral("FTP"));

        B.PanelOrta = Panel("PanelOrta");
        B.PanelSag = Panel("PanelSag");
        auto* sagKutu = new QHBoxLayout(B.PanelSag);
        sagKutu->setContentsMargins(0, 0, 0, 0);
        auto* kumanda = Panel("PanelKumanda", B.PanelSag);
        kumanda->setFixedWidth(90);
        auto* kumandaKutu = new QVBoxLayout(kumanda);
        kumandaKutu->addStretch(1);
        B.PromptGitLay = Panel("PromptGitLay", kumanda);
        auto* gitKutu = new QVBoxLayout(B.PromptGitLay);
        B.PromptGitOnceki = Panel("PromptGitOnceki", B.PromptGitLay);
        B.PromptGitSonraki = Panel("PromptGitSonraki", B.PromptGitLay);
        // Hidden at the start, so the tests can see that YerlesimUygula shows both navigation
        // buttons.
        B.PromptGitOnceki->hide();
        B.PromptGitSonraki->hide();
        gitKutu->addWidget(B.PromptGitOnceki);
        gitKutu->addWidget(B.PromptGitSonraki);
        kumandaKutu->addWidget(B.PromptGitLay);
        sagKutu->addWidget(kumanda);
        PanelSagEngine = Panel("PanelSagEngine", B.PanelSag);
        sagKutu->addWidget(PanelSagEngine, 1);
        auto* motorKutu = new QVBoxLayout(PanelSagEngine);
        motorKutu->setContentsMargins(0, 0, 0, 0);
        B.PanelKontrol = Panel("PanelKontrol", PanelSagEngine);
        B.PanelPrompter = Panel("PanelPrompter", PanelSagEngine);
        B.PanelSagAlt = Panel("PanelSagAlt", PanelSagEngine);
        B.PanelSagAlt->setFixedHeight(173);
        motorKutu->addWidget(B.PanelKontrol);
        motorKutu->addWidget(B.PanelPrompter, 1);
        motorKutu->addWidget(B.PanelSagAlt);
        auto* altKutu = new QVBoxLayout(B.PanelSagAlt);
        B.SagSayfalar = new QTabWidget(B.PanelSagAlt);
        altKutu->addWidget(B.SagSayfalar);
        B.SayfaEngine = Panel("SayfaEngine");
        B.SayfaMesaj = Panel("SayfaMesaj");
        B.SayfaKumandalar = Panel("SayfaKumandalar");
        B.SayfaCC = Panel("SayfaCC");
        B.SagSayfalar->addTab(B.SayfaEngine, QStringLiteral("Engine"));
        B.SagSayfalar->addTab(B.SayfaMesaj, QStringLiteral("Message"));
        B.SagSayfalar->addTab(B.SayfaKumandalar, QStringLiteral("Controllers"));
        B.SagSayfalar->addTab(B.SayfaCC, QStringLiteral("Closed Caption"));

        B.AnaBolucu->addWidget(B.PanelSol);
        B.AnaBolucu->addWidget(B.PanelOrta);
        B.AnaBolucu->addWidget(B.PanelSag);
        // The centre takes what the side columns leave.
        B.AnaBolucu->setStretchFactor(0, 0);
        B.AnaBolucu->setStretchFactor(1, 1);
        B.AnaBolucu->setStretchFactor(2, 0);
        // The centre gets what remains after 281 on the left, 512 on the right and two 8-pixel
        // handles: 1324 - 281 - 512 - 16 = 515.
        B.AnaBolucu->setSizes({281, 1324 - 281 - 512 - 16, 512});
        // The story list gets 864 - 330 - 8 = 526 above the 330-pixel rundown pane, with one
        // handle between them.
        B.SolBolucu->setSizes({864 - 330 - 8, 330});

        // Each hook appends its name, so the test can check that all of them ran and in what
        // order.
        B.AkisSayfalarChange = [this] { Adimlar << QStringLiteral("AkisSayfalarChange"); };
        B.FormResize = [this] { Adimlar << QStringLiteral("FormResize"); };
        B.KontrolButonlariDuzenle = [this] { Adimlar << QStringLiteral("KontrolButonlariDuzenle"); };
        B.PanelOrtaUstResize = [this] { Adimlar << QStringLiteral("PanelOrtaUstResize"); };

        // Shown, because isVisible on a child reports false while its top-level window is hidden.
        Pencere.show();
    }

    // The test window names no handle, so the names BolucuAkis, BolucuSol and BolucuSag must come
    // from YerlesimUygula; findChild returns null otherwise.
    QSplitterHandle* Tutamac(const char* ad) const { return Pencere.findChild<QSplitterHandle*>(QLatin1String(ad)); }

    void Uygula(const std::string& yer)
    {
        TAyar a;
        // The pointers follow the order of characters in the case strings: Story, Rundown, RunMos,
        // RunFtp, Prompter, Kumanda, Engine, Mesaj, CC.
        bool* alanlar[] = {&a.Yer_Story,   &a.Yer_Rundown, &a.Yer_RunMos, &a.Yer_RunFtp, &a.Yer_Prompter,
                           &a.Yer_Kumanda, &a.Yer_Engine,  &a.Yer_Mesaj,  &a.Yer_CC};
        for (size_t i = 0; i < 9; ++i)
            *alanlar[i] = yer.at(i) == '1';
        YerlesimUygula(a, B);
        // Let the layouts settle before geometry is read.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
};

bool SekmeGorunur(QTabWidget* sekmeler, QWidget* sayfa)
{
    return sekmeler->isTabVisible(sekmeler->indexOf(sayfa));
}

// What is visible after applying: left column, story list, rundown pane, the two left splitters, the
// two rundown tabs, prompter area, bottom tab area, the four right pages; and the right splitter's state.
struct TUygulaDurum {
    const char* ad;
    const char* yer; // Story Rundown RunMos RunFtp Prompter Kumanda Engine Mesaj CC
    const char* gorunur;
    bool sagBolucuEtkin;
};
// In "Orta", Story, Prompter, Kumanda and Engine are on. The left column and the story list show,
// while the rundown pane, its handle and both rundown tabs are hidden. Prompter and bottom area
// show, and of the right pages only Engine and Controllers do. With "Az", all settings off,
// nothing shows and the right handle is disabled.
const TUygulaDurum kUygulaDurumlar[] = {
    {"Tam", "111111111", "11111 11 11 1110", true},
    {"Orta", "100011100", "11001 00 11 1010", true},
    {"Az", "000000000", "00000 00 00 0000", false},
    {"YalnizRundownFtp", "010111111", "10101 01 11 1110", true},
    {"RundownKapaliSekmelerGizli", "101111111", "11001 00 11 1110", true},
    {"PrompterYokSayfalarGizli", "111101111", "11111 11 00 0010", false},
    {"YalnizCCAltAlaniTutar", "100010001", "11001 00 11 0000", true},
    {"CCPrompterYokken", "100000001", "11001 00 00 0000", false},
};

class YerlesimUygulaTest : public ::testing::TestWithParam<TUygulaDurum> {};

TEST_P(YerlesimUygulaTest, BolgelerGorunur)
{
    // A fresh window for each case, so earlier settings cannot carry over.
    TPencere p;
    p.Uygula(GetParam().yer);
    const TYerlesimBolgeler& b = p.B;
    QSplitterHandle* akis = p.Tutamac("BolucuAkis");
    QSplitterHandle* sol = p.Tutamac("BolucuSol");
    ASSERT_NE(akis, nullptr);
    ASSERT_NE(sol, nullptr);
    std::string gorunur;
    // Builds the string in the table's order, so a failing case prints both strings side by side.
    auto ekle = [&](bool g) { gorunur += g ? '1' : '0'; };
    ekle(b.PanelSol->isVisible());
    ekle(b.PanelStory->isVisible());
    ekle(b.PanelAkis->isVisible());
    ekle(akis->isVisible());
    ekle(sol->isVisible());
    gorunur += ' ';
    ekle(SekmeGorunur(b.AkisSayfalar, b.AkisSayfaMos));
    ekle(SekmeGorunur(b.AkisSayfalar, b.AkisSayfaInews));
    gorunur += ' ';
    ekle(b.PanelPrompter->isVisible());
    ekle(b.PanelSagAlt->isVisible());
    gorunur += ' ';
    ekle(SekmeGorunur(b.SagSayfalar, b.SayfaEngine));
    ekle(SekmeGorunur(b.SagSayfalar, b.SayfaMesaj));
    ekle(SekmeGorunur(b.SagSayfalar, b.SayfaKumandalar));
    ekle(SekmeGorunur(b.SagSayfalar, b.SayfaCC));
    EXPECT_EQ(gorunur, GetParam().gorunur);

    QSplitterHandle* sag = p.Tutamac("BolucuSag");
    ASSERT_NE(sag, nullptr);
    EXPECT_EQ(sag->isEnabled(), GetParam().sagBolucuEtkin);
    // Both navigation buttons come back visible in every case, though the window hid them.
    EXPECT_TRUE(b.PromptGitOnceki->isVisible());
    EXPECT_TRUE(b.PromptGitSonraki->isVisible());
    // All four hooks run once each, in this order, whatever the settings.
    EXPECT_EQ(p.Adimlar,
              (QStringList{QStringLiteral("AkisSayfalarChange"), QStringLiteral("FormResize"),
                           QStringLiteral("KontrolButonlariDuzenle"), QStringLiteral("PanelOrtaUstResize")}));
    // Where a tab is visible, the active tab is a visible one.
    for (QTabWidget* sekmeler : {b.SagSayfalar, b.AkisSayfalar}) {
        bool herhangi = false;
        for (int i = 0; i < sekmeler->count(); ++i)
            herhangi = herhangi || sekmeler->isTabVisible(i);
        // Skipped when every tab is hidden, since then no current tab can be visible.
        if (herhangi) {
            EXPECT_TRUE(sekmeler->isTabVisible(sekmeler->currentIndex())) << sekmeler->objectName().toStdString();
        }
    }
}
INSTANTIATE_TEST_SUITE_P(, YerlesimUygulaTest, ::testing::ValuesIn(kUygulaDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(YerlesimTest, OrtadaHikayeListesiSolSutunuDoldurur)
{
    TPencere p;
    // The message page is made current first; the settings below hide it, so the current tab has
    // to move.
    p.B.SagSayfalar->setCurrentWidget(p.B.SayfaMesaj);
    p.Uygula("100011100");
    // With the rundown pane hidden, the story list takes the left splitter's whole height.
    EXPECT_EQ(p.B.PanelStory->height(), p.B.SolBolucu->height());
    EXPECT_EQ(p.B.SagSayfalar->currentWidget(), p.B.SayfaEngine) << "the hidden message page gave way";
    EXPECT_EQ(p.B.PanelSol->x(), 0);
    EXPECT_GT(p.B.PanelSol->width(), 0);
}

TEST(YerlesimTest, AzSagSutunuDaraltirTamGeriAcar)
{
    TPencere p;
    // With all settings off, the right column collapses to kSagGenislikKapali and carries a Tag
    // property of 1.
    p.Uygula("000000000");
    EXPECT_FALSE(p.B.PanelSol->isVisible());
    EXPECT_EQ(p.B.PanelSag->width(), kSagGenislikKapali);
    EXPECT_EQ(p.B.PanelSag->property("Tag").toInt(), 1);
    // The control buttons fill the engine column.
    EXPECT_EQ(p.B.PanelKontrol->height(), p.PanelSagEngine->height());
    EXPECT_EQ(p.B.PanelOrta->x(), 0);
    // With the left column hidden, the centre, one 8-pixel handle and the collapsed right column
    // together span the window.
    EXPECT_EQ(p.B.PanelOrta->width() + 8 + kSagGenislikKapali, p.Pencere.width());

    // Switching everything on again restores the open width, and Tag goes back to 0.
    p.Uygula("111111111");
    EXPECT_EQ(p.B.PanelSag->width(), kSagGenislikAcik);
    EXPECT_EQ(p.B.PanelSag->property("Tag").toInt(), 0);
    // With the prompter shown, the control panel returns to kKontrolYukseklik at the top of the
    // engine column.
    EXPECT_EQ(p.B.PanelKontrol->height(), kKontrolYukseklik);
    EXPECT_EQ(p.B.PanelKontrol->y(), 0);
    EXPECT_GT(p.B.PanelPrompter->height(), 0);
    EXPECT_EQ(p.B.PanelSag->x() + p.B.PanelSag->width(), p.Pencere.width());
}

TEST(YerlesimTest, OperatorunVerdigiGenislikKalir)
{
    TPencere p;
    p.Uygula("111111111");
    QList<int> boylar = p.B.AnaBolucu->sizes();
    // Width moves between centre and right column so the total stays fixed: from 512, fark is
    // -112, and the centre grows by 112 while the right column shrinks to 400.
    const int fark = 400 - boylar[2];
    boylar[2] = 400;
    boylar[1] -= fark;
    p.B.AnaBolucu->setSizes(boylar);
    QCoreApplication::processEvents();
    ASSERT_EQ(p.B.PanelSag->width(), 400);
    // The right column is still shown under these settings, so the 400 pixels set above must stay.
    p.Uygula("100011100");
    EXPECT_EQ(p.B.PanelSag->width(), 400) << "only a collapsed column is widened again";
}

} // namespace
