/*
 * Builds and runs the engine's non-modal settings dialog. FormCreate lays out the pages and wires
 * every control through Bagla and KorumaliBagla with the kOnEk prefix. FormShow loads the controls
 * from a copy of Ayar each time the program shows the dialog, with FYukleniyor set so that
 * live-preview handlers leave the engine alone. Apply copies Ayar again, overwrites that copy with
 * the controls in FormdanAl and pushes it into Ayar and the engine in Uygula. OK also saves and
 * hides, while Cancel restores the engine's pointer and hides. Pointer controls preview live on
 * the engine through CanliIsaretci, and the small sample widgets redraw from the form's state.
 */
#include "AyarForm.h"

#include <engine/command/EngineKomut.h>
#include <engine/decklink/DecklinkManager.h>
#include <engine/forms/LMEngine.h>
#include <engine/picture/BilgiPanel.h>
#include <engine/output/CikisGeometri.h>
#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/forms/ErisimAd.h>
#include <shared/forms/FormYardimci.h>
#include <shared/forms/KorumaliBagla.h>
#include <shared/forms/ListeYardimci.h>
#include <shared/lang/Dil.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

// Prefix for every KorumaliBagla and KorumaliCalistir call made by this form.
const QString kOnEk = QStringLiteral("Settings Exception: ");
const QString kFab = QStringLiteral("FAB Subtitler");
const QString kDosya = QStringLiteral("Text File");
const QString kFabSayfaOrnek = QStringLiteral("livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]");
// Ten ARGB arrow colours. The first is also the reset colour, and kPaletAd must keep the same
// order and length, because the same index reads both arrays.
const quint32 kPalet[] = {0xFF778899, 0xFFFFFFFF, 0xFFFF0000, 0xFFFFD700, 0xFF00C000,
                          0xFF00BFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFFA500, 0xFF000000};
// What a screen reader says for each colour of the palette, which shows no text.
const char* const kPaletAd[] = {"Light Slate Gray", "White", "Red",     "Gold",   "Green",
                                "Deep Sky Blue",    "Blue",  "Magenta", "Orange", "Black"};
constexpr int kOnizlemeOkYukseklik = 24; // preview arrow, drawn at a fifth of the engine's arrow

QString D(const char* anahtar, const QString& metin)
{
    return TDil::Dil(QString::fromLatin1(anahtar), metin);
}

// Takes alpha from the top byte along with the colour.
QColor Renk(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// A label that names its field for assistive technology and gives it the focus on its mnemonic.
QLabel* Etiket(const QString& metin, QWidget* alan)
{
    auto* e = new QLabel(metin);
    e->setBuddy(alan);
    return e;
}

QSlider* Kaydirac(int min, int max)
{
    auto* s = new QSlider(Qt::Vertical);
    s->setRange(min, max);
    s->setSingleStep(5);
    s->setPageStep(5);
    s->setInvertedAppearance(true); // 0 at the top, as the arrow moves
    return s;
}

} // namespace

// The reading page's sample: black, five lines of text, the arrow and the highlight bar.
class TAyarOnizleme final : public QWidget {
public:
    // The size is fixed at 240 x 150. OkY runs from 8 to 120, so the 24-pixel arrow ends at 144 at
    // most, inside the height.
    TAyarOnizleme() { setFixedSize(240, 150); }
    bool Bar = false;
    bool Sagda = false;
    // Top of the arrow in preview pixels, set by FormShow and PointerOkKonumChange.
    double OkY = 8;
    quint32 OkRenk = kOkVarsayilanRenk;
    // Six gradient stops, filled by BarOnizle.
    std::array<TGradyanDurak, 6> Gradyan{};

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        QFont f = font();
        f.setPixelSize(18);
        p.setFont(f);
        p.setPen(Qt::white);
        // Five rows, each a fifth of the height: 30 pixels at the fixed 150.
        const int satirY = height() / 5;
        for (int i = 0; i < 5; ++i)
            p.drawText(QRect(0, i * satirY, width(), satirY), Qt::AlignCenter, QStringLiteral("Hello Lumascrip"));
        // The highlight sample lays the gradient over the whole widget and returns before the
        // arrow is drawn, so the two never appear together.
        if (Bar) {
            // The gradient runs from the bottom at position 0 to the top at position 1, so stop
            // positions count upward.
            QLinearGradient g(0, height(), 0, 0);
            for (const TGradyanDurak& d : Gradyan)
                g.setColorAt(d.Konum, Renk(d.Renk));
            p.fillRect(rect(), g);
            return;
        }
        // Keeps the kOkGenislik : kOkYukseklik ratio at the preview height of 24.
        const double w = kOnizlemeOkYukseklik * kOkGenislik / kOkYukseklik;
        const double x = Sagda ? width() - w : 0;
        QPainterPath ok;
        // On the right the tip points left, toward the text; on the left it points right.
        if (Sagda) {
            ok.moveTo(x + w, OkY);
            ok.lineTo(x, OkY + kOnizlemeOkYukseklik / 2.0);
            ok.lineTo(x + w, OkY + kOnizlemeOkYukseklik);
        } else {
            ok.moveTo(x, OkY);
            ok.lineTo(x + w, OkY + kOnizlemeOkYukseklik / 2.0);
            ok.lineTo(x, OkY + kOnizlemeOkYukseklik);
        }
        ok.closeSubpath();
        p.fillPath(ok, Renk(OkRenk));
    }
};

// "ABC" as the flip and mirror boxes would turn it.
class TAbcOnizleme final : public QWidget {
public:
    TAbcOnizleme() { setFixedSize(60, 30); }
    bool Flip = false;
    bool Mirror = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // The text is scaled about the centre: translate to it, flip the axes as asked, then
        // translate back, so the text stays in place.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(Mirror ? -1 : 1, Flip ? -1 : 1);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("ABC"));
    }
};

// Reuses the single settings dialog that is a direct child of the engine and creates it only the
// first time. Either way, show, raise and activateWindow bring it to the front.
TAyarEkran* AyarEkraniGoster(TLMEngine& engine)
{
    // Only direct children are searched, so a settings dialog nested deeper is not reused.
    auto* form = engine.findChild<TAyarEkran*>(QString(), Qt::FindDirectChildrenOnly);
    if (!form)
        form = new TAyarEkran(engine);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

// Empty entries separate the aspect groups, and PromptCozunurlukChange steps off them when one is
// chosen.
QStringList TAyarEkran::EkranCozunurlukler()
{
    return {QStringLiteral("1920x1080  (16:9)"),
            QStringLiteral("1600x900  (16:9)"),
            QStringLiteral("1366x768  (16:9)"),
            QStringLiteral("1280x720  (16:9)"),
            QStringLiteral("1024x576  (16:9)"),
            QString(),
            QStringLiteral("1920x1200  (16:10)"),
            QStringLiteral("1680x1050  (16:10)"),
            QStringLiteral("1440x900  (16:10)"),
            QStringLiteral("1280x800  (16:10)"),
            QString(),
            QStringLiteral("1600x1200  (4:3)"),
            QStringLiteral("1280x960  (4:3)"),
            QStringLiteral("1024x768  (4:3)"),
            QStringLiteral("800x600  (4:3)"),
            QString(),
            QStringLiteral("720x480  (3:2)")};
}

// The same layout as EkranCozunurlukler with more small sizes; NdiCozunurlukChange keeps its empty
// separators from being chosen.
QStringList TAyarEkran::NdiCozunurlukler()
{
    return {QStringLiteral("1920x1080  (16:9)"),
            QStringLiteral("1600x900  (16:9)"),
            QStringLiteral("1366x768  (16:9)"),
            QStringLiteral("1280x720  (16:9)"),
            QStringLiteral("1024x576  (16:9)"),
            QStringLiteral("960x540  (16:9)"),
            QStringLiteral("854x480  (16:9)"),
            QStringLiteral("640x360  (16:9)"),
            QString(),
            QStringLiteral("1920x1200  (16:10)"),
            QStringLiteral("1680x1050  (16:10)"),
            QStringLiteral("1440x900  (16:10)"),
            QStringLiteral("1280x800  (16:10)"),
            QString(),
            QStringLiteral("1600x1200  (4:3)"),
            QStringLiteral("1280x960  (4:3)"),
            QStringLiteral("1024x768  (4:3)"),
            QStringLiteral("800x600  (4:3)"),
            QStringLiteral("640x480  (4:3)"),
            QString(),
            QStringLiteral("720x576  (5:4)"),
            QStringLiteral("720x480  (3:2)")};
}

int TAyarEkran::ListedeIcerenBul(const QStringList& liste, const QString& metin)
{
    return ListeIndeksBul(liste, metin, true);
}

// Every connection of this form goes through here, which ties each handler to this dialog and to
// the kOnEk prefix through KorumaliBagla.
template <typename TGonderen, typename TSinyal, typename TIsleyici>
void TAyarEkran::Bagla(TGonderen* gonderen, TSinyal sinyal, TIsleyici isleyici)
{
    KorumaliBagla(gonderen, sinyal, this, kOnEk, std::move(isleyici));
}

// The dialog is a child of the engine window, so AyarEkraniGoster finds it with findChild and it
// is destroyed with that window.
TAyarEkran::TAyarEkran(TLMEngine& engine)
    : QDialog(&engine, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FEngine(engine)
{
    FormCreate();
}

void TAyarEkran::FormCreate()
{
    setObjectName(QStringLiteral("AyarEkran"));
    // Non-modal: the engine window stays usable while the dialog is open, and the live pointer
    // previews show on it.
    setModal(false);
    resize(712, 544);
    auto* ana = new QVBoxLayout(this);
    Sayfalar = new QTabWidget;
    // The selected tab is bold; SayfalarChange repaints the bar when the page changes.
    Sayfalar->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    ana->addWidget(Sayfalar);

    // General
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        PromptPerformansYuksek = new QCheckBox;
        PromptBosEkran = new QComboBox;
        PromptBosEkran->addItems({QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Black Mic"),
                                  QStringLiteral("White Mic")});
        PromptFareGizle = new QCheckBox;
        PromptLog = new QCheckBox;
        PromptLoop = new QCheckBox;
        PromptInfoPanel = new QCheckBox;
        f->addRow(D("EngSettings_PromptHighPerformance", QStringLiteral("High Performance")), PromptPerformansYuksek);
        f->addRow(D("Main_BlankScreen", QStringLiteral("Blank Screen")), PromptBosEkran);
        f->addRow(D("EngSettings_PromptHideMouse", QStringLiteral("Auto Hide Mouse")), PromptFareGizle);
        f->addRow(D("Main_Logging", QStringLiteral("Logging")), PromptLog);
        f->addRow(D("Main_Loop", QStringLiteral("Loop")), PromptLoop);
        f->addRow(D("EngSettings_InfoPanel", QStringLiteral("Info Panel")), PromptInfoPanel);
        Sayfalar->addTab(s, D("Main_General", QStringLiteral(" General ")));
    }
    // Reading pointer
    {
        auto* s = new QWidget;
        auto* h = new QHBoxLayout(s);
        auto* sol = new QVBoxLayout;
        h->addLayout(sol);
        auto* tip = new QFormLayout;
        // Index 0 is the arrow and 1 the highlight. PointerTipCmbChange shows the stacked page of
        // the same index, and FormdanAl stores the index as IsaretciTurSira.
        PointerTipCmb = new QComboBox;
        PointerTipCmb->addItems({D("EngSettings_PointerArrow", QStringLiteral("Arrow")),
                                 D("EngSettings_PointerHighlight", QStringLiteral("Highlight"))});
        tip->addRow(D("Main_Type", QStringLiteral("Type")), PointerTipCmb);
        // Its checked state is only read by FormdanAl as IsaretciGoster; no handler reacts when it
        // toggles.
        PointerGoster = new QToolButton;
        PointerGoster->setCheckable(true);
        PointerGoster->setText(D("Main_Show", QStringLiteral("Show")));
        PointerGoster->setToolTip(PointerGoster->text());
        tip->addRow(QString(), PointerGoster);
        sol->addLayout(tip);
        PointerSayfalar = new QStackedWidget;
        sol->addWidget(PointerSayfalar);

        auto* okSayfa = new QWidget;
        auto* okF = new QHBoxLayout(okSayfa);
        auto* konumK = new QVBoxLayout;
        // Runs 0..100 percent, which the preview maps to y 8..120.
        PointerOkKonum = Kaydirac(0, 100);
        konumK->addWidget(Etiket(D("Main_Position", QStringLiteral("Position")), PointerOkKonum));
        konumK->addWidget(PointerOkKonum);
        okF->addLayout(konumK);
        auto* yerK = new QVBoxLayout;
        PointerOkYerSol = new QToolButton;
        PointerOkYerSag = new QToolButton;
        PointerOkYerSol->setArrowType(Qt::RightArrow); // on the left, pointing at the text
        PointerOkYerSag->setArrowType(Qt::LeftArrow);
        PointerOkYerSol->setToolTip(D("EngSettings_PointerArrowOnLeft", QStringLiteral("On Left")));
        PointerOkYerSag->setToolTip(D("EngSettings_PointerArrowOnRight", QStringLiteral("On Right")));
        // The group is exclusive by default, so exactly one side stays checked once the left one
        // is set below.
        auto* yonSec = new QButtonGroup(this);
        for (QToolButton* b : {PointerOkYerSol, PointerOkYerSag}) {
            b->setCheckable(true);
            yonSec->addButton(b);
        }
        // The left side is where the form starts; FormShow then checks the stored side.
        PointerOkYerSol->setChecked(true);
        auto* yerSatir = new QHBoxLayout;
        yerSatir->addWidget(PointerOkYerSol);
        yerSatir->addWidget(PointerOkYerSag);
        yerK->addLayout(yerSatir);
        yerK->addWidget(new QLabel(D("Main_Color", QStringLiteral("Color:"))));
        auto* palet = new QGridLayout;
        // i indexes both kPalet and kPaletAd and places the buttons in two rows of five.
        int i = 0;
        for (quint32 renk : kPalet) {
            auto* b = new QToolButton;
            b->setFixedSize(22, 22);
            b->setAccessibleName(D("Main_Color", QStringLiteral("Color:")) + QLatin1Char(' ') +
                                 QString::fromLatin1(kPaletAd[i]));
            b->setStyleSheet(QStringLiteral("background-color: %1").arg(Renk(renk).name()));
            // Each button captures its own colour, so one handler serves all ten.
            Bagla(b, &QToolButton::clicked, [this, renk] { PointerOkRenkItemClick(renk); });
            palet->addWidget(b, i / 5, i % 5);
            PointerOkRenk.append(b);
            ++i;
        }
        yerK->addLayout(palet);
        yerK->addStretch();
        okF->addLayout(yerK);
        PointerSayfalar->addWidget(okSayfa);

        auto* barSayfa = new QWidget;
        auto* barF = new QHBoxLayout(barSayfa);
        // Position and gap run 20..80 and opacity 5..80 percent; BarOnizle turns each value into
        // the fraction 1 - value / 100.
        PointerBarKonum = Kaydirac(20, 80);
        PointerBarBoyut = Kaydirac(20, 80);
        PointerBarAlfa = Kaydirac(5, 80);
        const std::pair<QSlider*, QString> barlar[] = {
            {PointerBarKonum, D("Main_Position", QStringLiteral("Position"))},
            {PointerBarBoyut, D("Main_Gap", QStringLiteral("Gap"))},
            {PointerBarAlfa, D("Main_Opacity", QStringLiteral("Opacity"))}};
        for (const auto& [kaydirac, baslik] : barlar) {
            auto* k = new QVBoxLayout;
            k->addWidget(Etiket(baslik, kaydirac));
            k->addWidget(kaydirac);
            barF->addLayout(k);
            // All three bar sliders share one handler, which rebuilds the whole gradient from the
            // three values.
            Bagla(kaydirac, &QSlider::valueChanged, &TAyarEkran::PointerBarKonumChange);
        }
        PointerSayfalar->addWidget(barSayfa);

        PointerSifirla = new QPushButton(D("Main_ResetToDefault", QStringLiteral("Reset To Default")));
        sol->addWidget(PointerSifirla);
        PointerOnizleme = new TAyarOnizleme;
        h->addWidget(PointerOnizleme, 0, Qt::AlignTop);
        Sayfalar->addTab(s, D("EngSettings_SettingReading", QStringLiteral(" Reading ")));

        Bagla(PointerTipCmb, &QComboBox::currentIndexChanged, &TAyarEkran::PointerTipCmbChange);
        Bagla(PointerOkKonum, &QSlider::valueChanged, &TAyarEkran::PointerOkKonumChange);
        // Both side buttons share the handler, which reads only the left button's state.
        for (QToolButton* b : {PointerOkYerSol, PointerOkYerSag})
            Bagla(b, &QToolButton::clicked, &TAyarEkran::PointerOkYerSolClick);
        Bagla(PointerSifirla, &QPushButton::clicked, &TAyarEkran::PointerSifirlaClick);
    }
    // Controllers
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        f->addRow(new QLabel(D("EngSettings_ControlRevert", QStringLiteral("Revert Scrolling"))));
        KontrolTersTuslar = new QCheckBox;
        KontrolTersFare = new QCheckBox;
        KontrolTersJOG = new QCheckBox;
        KontrolTersRF = new QCheckBox;
        f->addRow(D("EngSettings_ControlRevertKeys", QStringLiteral("Revert Up-Down Keys")), KontrolTersTuslar);
        f->addRow(D("EngSettings_ControlRevertMouse", QStringLiteral("Revert Mouse Wheel")), KontrolTersFare);
        f->addRow(D("EngSettings_ControlRevertJOG", QStringLiteral("Revert JOG Scroller")), KontrolTersJOG);
        f->addRow(D("EngSettings_ControlRevertSlider", QStringLiteral("Revert RF Slider")), KontrolTersRF);
        f->addRow(new QLabel(D("Main_Speed", QStringLiteral("Speed"))));
        PromptHizFaktor = new QComboBox;
        PromptHizFaktor->addItems({QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("4x"),
                                   QStringLiteral("1/2x"), QStringLiteral("1/4x")});
        PromptHizMakArtir = new QCheckBox;
        f->addRow(D("EngSettings_PromptSpeedFactor", QStringLiteral("Speed Factor")), PromptHizFaktor);
        f->addRow(D("EngSettings_PromptBoostSpeed", QStringLiteral("Boost Max Speed")), PromptHizMakArtir);
        PromptKontrolBasSonGitBaslik =
            new QLabel(D("EngSettings_PromptHoldEnd", QStringLiteral("Hold Prev/Next Duration to Ends")));
        PromptKontrolBasSonGit = new QComboBox;
        PromptKontrolBasSonGit->setObjectName(QStringLiteral("PromptKontrolBasSonGit"));
        PromptKontrolBasSonGitBaslik->setBuddy(PromptKontrolBasSonGit);
        f->addRow(PromptKontrolBasSonGitBaslik, PromptKontrolBasSonGit);
        f->setRowVisible(PromptKontrolBasSonGit, false); // no setting behind it: never shown
        Sayfalar->addTab(s, D("EngSettings_SettingControl", QStringLiteral(" Controllers ")));
    }
    // Output
    {
        auto* s = new QWidget;
        auto* f = new QFormLayout(s);
        PromptEkranSira = new QComboBox;
        PromptCozunurluk = new QComboBox;
        PromptCozunurluk->addItems(EkranCozunurlukler());
        ComboOgeRenkAyarla(*PromptCozunurluk, 1, 0xFFFF0000);
        OutputEkranFlip = new QCheckBox;
        OutputEkranMirror = new QCheckBox;
        OutputEkranGizle = new QCheckBox;
        FEkranOnizleme = new TAbcOnizleme;
        OutputDecklink = new QComboBox;
        OutputDecklinkMod = new QComboBox;
        OutputDecklinkModBilgi = new QLabel;
        OutputCihazFlip = new QCheckBox;
        OutputCihazMirror = new QCheckBox;
        FCihazOnizleme = new TAbcOnizleme;
        f->addRow(D("EngSettings_OutputMainDisplay", QStringLiteral("Main Display")), PromptEkranSira);
        f->addRow(D("EngSettings_OutputMainRes", QStringLiteral("Display Resolution")), PromptCozunurluk);
        f->addRow(D("EngSettings_FlipDisplay", QStringLiteral("Flip Display")), OutputEkranFlip);
        f->addRow(D("EngSettings_MirrorDisplay", QStringLiteral("Mirror Display")), OutputEkranMirror);
        f->addRow(D("EngSettings_HideDisplay", QStringLiteral("Hide Main During Output")), OutputEkranGizle);
        f->addRow(QString(), FEkranOnizleme);
        f->addRow(D("EngSettings_OutputDevice", QStringLiteral("Output Device")), OutputDecklink);
        f->addRow(D("EngSettings_OutputMode", QStringLiteral("Output Mode")), OutputDecklinkMod);
        f->addRow(QString(), OutputDecklinkModBilgi);
        f->addRow(D("EngSettings_FlipDevice", QStringLiteral("Flip Output")), OutputCihazFlip);
        f->addRow(QStringLiteral("Mirror Output"), OutputCihazMirror);
        f->addRow(QString(), FCihazOnizleme);
        Sayfalar->addTab(s, D("EngSettings_SettingOutput", QStringLiteral(" Output ")));
        Bagla(PromptCozunurluk, &QComboBox::currentIndexChanged, &TAyarEkran::PromptCozunurlukChange);
        Bagla(OutputDecklink, &QComboBox::currentIndexChanged, &TAyarEkran::OutputDecklinkChange);
        Bagla(OutputDecklinkMod, &QComboBox::currentIndexChanged, &TAyarEkran::OutputDecklinkModChange);
    }
    // NDI
    {
        auto* s = new QWidget;
        auto* v = new QVBoxLayout(s);
        auto* ust = new QFormLayout;
        NdiAktif = new QCheckBox;
        // The "i" label carries its message in the tooltip alone.
        auto* bilgi = new QLabel(QStringLiteral("i"));
        bilgi->setToolTip(D("Main_MustRestartAppChange",
                            QStringLiteral("You must restart the application for the changes to take effect!")));
        auto* aktifSatir = new QHBoxLayout;
        aktifSatir->addWidget(NdiAktif);
        aktifSatir->addWidget(bilgi);
        aktifSatir->addStretch();
        ust->addRow(Etiket(D("Main_Active", QStringLiteral("Active")), NdiAktif), aktifSatir);
        v->addLayout(ust);
        NdiAyarPanel = new QWidget;
        auto* f = new QFormLayout(NdiAyarPanel);
        NdiYayinAdi = new QLineEdit;
        // Names are limited to 50 characters.
        NdiYayinAdi->setMaxLength(50);
        // This name is shown only until FormShow loads the stored one.
        NdiYayinAdi->setText(QStringLiteral("Lumascrip Studio"));
        auto* presetSatir = new QHBoxLayout;
        const QString presetler[] = {D("Main_Full", QStringLiteral("Full")), D("Main_Half", QStringLiteral("Half")),
                                     D("Main_Low", QStringLiteral("Low"))};
        // Buttons 0..2 pass tags 1..3, which NdiPreset1Click turns into the Full, Half and Low
        // settings.
        for (int i = 0; i < 3; ++i) {
            NdiPreset[i] = new QPushButton(presetler[i]);
            NdiPreset[i]->setFlat(true);
            Bagla(NdiPreset[i], &QPushButton::clicked, [this, i] { NdiPreset1Click(i + 1); });
            presetSatir->addWidget(NdiPreset[i]);
        }
        presetSatir->addStretch();
        NdiCozunurluk = new QComboBox;
        NdiCozunurluk->addItems(NdiCozunurlukler());
        auto* cozBilgi = new QLabel(QStringLiteral("i"));
        cozBilgi->setToolTip(D("EngSettings_IPResPerformanceInfo",
                               QStringLiteral("High settings may reduce performance of computer and network!")));
        auto* cozSatir = new QHBoxLayout;
        cozSatir->addWidget(NdiCozunurluk);
        cozSatir->addWidget(cozBilgi);
        NdiFps = new QComboBox;
        NdiFps->addItems({QStringLiteral("60"), QStringLiteral("59.94"), QStringLiteral("50"), QStringLiteral("30"),
                          QStringLiteral("29.97"), QStringLiteral("25"), QStringLiteral("24"),
                          QStringLiteral("23.98")});
        NdiInterlace = new QCheckBox;
        NdiFlip = new QCheckBox;
        NdiMirror = new QCheckBox;
        FNdiOnizleme = new TAbcOnizleme;
        f->addRow(D("EngSettings_StreamName", QStringLiteral("Stream Name")), NdiYayinAdi);
        f->addRow(D("Main_Preset", QStringLiteral("Preset")), presetSatir);
        f->addRow(Etiket(D("Main_Resolution", QStringLiteral("Resolution")), NdiCozunurluk), cozSatir);
        f->addRow(D("Main_FrameRate", QStringLiteral("Frame Rate")), NdiFps);
        f->addRow(D("Main_Interlaced", QStringLiteral("Interlaced")), NdiInterlace);
        f->addRow(D("EngSettings_FlipStream", QStringLiteral("Flip Stream")), NdiFlip);
        f->addRow(D("EngSettings_MirrorStream", QStringLiteral("Mirror Stream")), NdiMirror);
        f->addRow(QString(), FNdiOnizleme);
        v->addWidget(NdiAyarPanel);
        v->addStretch();
        Sayfalar->addTab(s, D("EngSettings_IPStream", QStringLiteral(" IP Stream ")));
        Bagla(NdiAktif, &QCheckBox::toggled, &TAyarEkran::NdiAktifChange);
        Bagla(NdiCozunurluk, &QComboBox::currentIndexChanged, &TAyarEkran::NdiCozunurlukChange);
        // One handler redraws all three ABC samples from the flip and mirror boxes, whichever box
        // changed.
        for (QCheckBox* c : {OutputEkranFlip, OutputEkranMirror, OutputEkranGizle, OutputCihazFlip, OutputCihazMirror,
                             NdiFlip, NdiMirror})
            Bagla(c, &QCheckBox::toggled, &TAyarEkran::NdiFlipChange);
    }
    // Network
    {
        auto* s = new QWidget;
        auto* v = new QVBoxLayout(s);
        NetAktif = new QCheckBox(D("EngSettings_AllowRemote", QStringLiteral("Allow remote control over network")));
        NetAktif->setToolTip(QStringLiteral("You can always connect from the same computer."));
        auto* bilgi = new QLabel(QStringLiteral("i"));
        bilgi->setToolTip(D("Main_MustRestartAppChange",
                            QStringLiteral("You must restart the application for the changes to take effect!")));
        auto* aktifSatir = new QHBoxLayout;
        aktifSatir->addWidget(NetAktif);
        aktifSatir->addWidget(bilgi);
        aktifSatir->addStretch();
        v->addLayout(aktifSatir);
        auto* ipF = new QFormLayout;
        NetIP = new QLabel;
        ipF->addRow(D("EngSettings_EngineIP", QStringLiteral("Engine IP:")), NetIP);
        v->addLayout(ipF);
        NetGrup = new QWidget;
        auto* g = new QVBoxLayout(NetGrup);
        auto* portF = new QFormLayout;
        NetPort = new QSpinBox;
        // The server binds 16 bits: a larger number would quietly become another port.
        NetPort->setRange(kPortMin, kPortMax);
        // This port is shown until FormShow loads the stored one.
        NetPort->setValue(6710);
        NetPort->setToolTip(QStringLiteral("Default is 6710"));
        portF->addRow(D("EngSettings_EnginePort", QStringLiteral("Engine Port:")), NetPort);
        g->addLayout(portF);
        NetParolaLay = new QWidget;
        NetParolaLay->setObjectName(QStringLiteral("NetParolaLay"));
        auto* parolaSatir = new QHBoxLayout(NetParolaLay);
        parolaSatir->setContentsMargins(0, 0, 0, 0);
        auto* parola = new QLineEdit;
        parola->setEchoMode(QLineEdit::Password);
        parolaSatir->addWidget(Etiket(QStringLiteral("Password:"), parola));
        parolaSatir->addWidget(parola);
        NetParolaLay->hide(); // the engine asks no password: never shown
        g->addWidget(NetParolaLay);
        NetAdresTumu = new QRadioButton(D("EngSettings_AllowAll", QStringLiteral("Allow all connections")));
        NetAdresKisitla =
            new QRadioButton(D("EngSettings_AllowTheseIPOnly", QStringLiteral("Allow these IP addresses only:")));
        // Starts on "all"; FormShow checks the stored choice.
        NetAdresTumu->setChecked(true);
        g->addWidget(NetAdresTumu);
        g->addWidget(NetAdresKisitla);
        NetAdresGrup = new QWidget;
        auto* ag = new QVBoxLayout(NetAdresGrup);
        auto* girSatir = new QHBoxLayout;
        NetAdresGir = new QLineEdit;
        NetAdresGir->setMaxLength(100);
        // While typing, only digits and dots are accepted; NetAdresEkleClick checks the full
        // address.
        NetAdresGir->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), NetAdresGir));
        NetAdresGir->setPlaceholderText(QStringLiteral("Enter a client IP address"));
        // The choice above the field says what the list is for; these say it to a screen reader.
        NetAdresGir->setAccessibleName(D("EngSettings_ClientIP", QStringLiteral("Client IP Address")));
        NetAdresEkle = new QToolButton;
        NetAdresEkle->setText(QStringLiteral("+"));
        NetAdresEkle->setAccessibleName(D("EngSettings_AddIP", QStringLiteral("Add IP Address")));
        NetAdresSil = new QToolButton;
        NetAdresSil->setText(QStringLiteral("-"));
        NetAdresSil->setAccessibleName(D("EngSettings_RemoveIP", QStringLiteral("Remove IP Address")));
        girSatir->addWidget(NetAdresGir);
        girSatir->addWidget(NetAdresEkle);
        girSatir->addWidget(NetAdresSil);
        ag->addLayout(girSatir);
        NetAdresListe = new QListWidget;
        NetAdresListe->setAccessibleName(D("EngSettings_AllowedIPs", QStringLiteral("Allowed IP Addresses")));
        ag->addWidget(NetAdresListe);
        g->addWidget(NetAdresGrup);
        v->addWidget(NetGrup);
        // Filled from the server's client list by NetAktifListeDoldur when the dialog is shown and
        // on every change the server reports.
        NetAktifListe = new QListWidget;
        v->addWidget(Etiket(D("EngSettings_ActiveClients", QStringLiteral("Active Clients:")), NetAktifListe));
        v->addWidget(NetAktifListe);
        Sayfalar->addTab(s, D("Main_Network", QStringLiteral(" Network ")));
        Bagla(NetAktif, &QCheckBox::toggled, &TAyarEkran::NetAktifChange);
        Bagla(NetAdresKisitla, &QRadioButton::toggled, &TAyarEkran::NetAdresKisitlaChange);
        Bagla(NetAdresEkle, &QToolButton::clicked, &TAyarEkran::NetAdresEkleClick);
        Bagla(NetAdresGir, &QLineEdit::returnPressed, &TAyarEkran::NetAdresEkleClick);
        Bagla(NetAdresSil, &QToolButton::clicked, &TAyarEkran::NetAdresSilClick);
    }
    // Captions: hidden, yet loaded and stored.
    {
        auto* s = new QWidget;
        auto* v = new QVBoxLayout(s);
        CCAktif = new QCheckBox(D("Main_Active", QStringLiteral("Active")));
        v->addWidget(CCAktif);
        CCSayfalar = new QTabWidget;
        auto* genel = new QWidget;
        auto* gf = new QFormLayout(genel);
        // Caption lines run 1..10 and the timeout to black 0..3600.
        CCGenel_SatirAdet = new QSpinBox;
        CCGenel_SatirAdet->setRange(1, 10);
        CCGenel_SureSiyah = new QSpinBox;
        CCGenel_SureSiyah->setRange(0, 3600);
        CCGenel_CikisListe = new QListWidget;
        // Item 0 is the FAB output and item 1 the text file. FormShow, FormdanAl and
        // CCGenel_CikisListeChangeCheck all rely on this order.
        for (const QString& ad : {kFab, kDosya}) {
            auto* oge = new QListWidgetItem(ad, CCGenel_CikisListe);
            oge->setFlags(oge->flags() | Qt::ItemIsUserCheckable);
            oge->setCheckState(Qt::Unchecked);
        }
        gf->addRow(QStringLiteral("Lines"), CCGenel_SatirAdet);
        gf->addRow(QStringLiteral("Timeout To Black"), CCGenel_SureSiyah);
        gf->addRow(QStringLiteral("Outputs"), CCGenel_CikisListe);
        CCSayfalar->addTab(genel, QStringLiteral("General"));
        auto* fab = new QWidget;
        auto* ff = new QFormLayout(fab);
        CCFab_IP = new QLineEdit;
        CCFab_Port = new QSpinBox;
        CCFab_Port->setRange(1, 65535);
        CCFab_Port->setValue(8080);
        CCFab_RestUrl = new QLineEdit;
        CCFab_RestSayfa = new QLineEdit;
        // The sample resource is shown as a hint and is also what the Default button writes.
        CCFab_RestSayfa->setPlaceholderText(kFabSayfaOrnek);
        ff->addRow(QStringLiteral("IP"), CCFab_IP);
        ff->addRow(QStringLiteral("Port"), CCFab_Port);
        ff->addRow(QStringLiteral("URL"), CCFab_RestUrl);
        ff->addRow(QStringLiteral("Resource"), CCFab_RestSayfa);
        auto* varsayilan = new QPushButton(QStringLiteral("Default"));
        ff->addRow(QString(), varsayilan);
        CCSayfalar->addTab(fab, kFab);
        auto* dosya = new QWidget;
        auto* df = new QFormLayout(dosya);
        CCDosya_Konum = new QLineEdit;
        df->addRow(QStringLiteral("Location"), CCDosya_Konum);
        CCSayfalar->addTab(dosya, kDosya);
        v->addWidget(CCSayfalar);
        // The index is kept so FormShow can hide this page and never reopen on it.
        FSayfaCc = Sayfalar->addTab(s, D("Main_ClosedCaption", QStringLiteral("Closed Caption")));
        Bagla(varsayilan, &QPushButton::clicked, &TAyarEkran::CCFab_DefClick);
        // IP and port edits rebuild the URL, except while FormShow is loading.
        Bagla(CCFab_IP, &QLineEdit::textChanged, &TAyarEkran::CCFab_IPTyping);
        Bagla(CCFab_Port, &QSpinBox::valueChanged, &TAyarEkran::CCFab_IPTyping);
        Bagla(CCGenel_CikisListe, &QListWidget::itemChanged, &TAyarEkran::CCGenel_CikisListeChangeCheck);
    }

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    KomutTamam = new QPushButton(D("Main_OK", QStringLiteral("OK")));
    KomutVazgec = new QPushButton(D("Main_Cancel", QStringLiteral("Cancel")));
    KomutUygula = new QPushButton(D("Main_Apply", QStringLiteral("Apply")));
    // Enter triggers OK.
    KomutTamam->setDefault(true);
    dugmeler->addWidget(KomutTamam);
    dugmeler->addWidget(KomutVazgec);
    dugmeler->addWidget(KomutUygula);
    ana->addLayout(dugmeler);
    Bagla(KomutTamam, &QPushButton::clicked, &TAyarEkran::KomutTamamClick);
    Bagla(KomutVazgec, &QPushButton::clicked, &TAyarEkran::KomutVazgecClick);
    Bagla(KomutUygula, &QPushButton::clicked, &TAyarEkran::KomutUygulaClick);
    Bagla(Sayfalar, &QTabWidget::currentChanged, &TAyarEkran::SayfalarChange);

    // The server calls back whenever a client comes or goes; an earlier handler keeps running.
    if (TEngineKomut* komut = FEngine.Komut()) {
        auto onceki = std::move(komut->Sunucu().OnIstemcilerDegisti);
        komut->Sunucu().OnIstemcilerDegisti = [this, onceki] {
            if (onceki)
                onceki();
            // The refill runs in its own KorumaliCalistir call with this form's prefix, after the
            // earlier handler has been called.
            KorumaliCalistir(kOnEk, [&] { NetAktifListeDoldur(); });
        };
    }
    DilUygula_EngineAyarlar();
}

void TAyarEkran::DilUygula_EngineAyarlar()
{
    // The controls took their translated texts as they were made; the caption is the one left.
    setWindowTitle(D("Main_Settings", QStringLiteral("Settings")));
    // Fields named by a label that is not beside them, or by their hint alone.
    ErisimAdlariVer(this);
}

void TAyarEkran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show from the program, not one from the window system such as restoring a minimised
    // window, reloads the form.
    if (!e->spontaneous())
        KorumaliCalistir(kOnEk, [&] { FormShow(); });
}

void TAyarEkran::hideEvent(QHideEvent* e)
{
    // Records the page when the program hides the dialog, as OK and Cancel do.
    if (!e->spontaneous())
        FormClose();
    QDialog::hideEvent(e);
}

void TAyarEkran::reject()
{
    // Escape and the close button reach reject, and here they act as Cancel, so the engine's
    // pointer is restored.
    KorumaliCalistir(kOnEk, [&] { KomutVazgecClick(); });
}

TAyarEkran::TDeger TAyarEkran::AyarKopyala()
{
    // Copies the engine part of Ayar together with the logging flag, so edits work on the copy and
    // leave Ayar alone until Uygula.
    return {Ayar, Ayar.LogAktif};
}

void TAyarEkran::FormShow()
{
    const TDeger kopya = AyarKopyala();
    const TAyarEngine& a = kopya.Engine;
    // Set before any control is filled, so live previews and URL rebuilding stay quiet; it is
    // cleared just before the FAB default check.
    FYukleniyor = true;
    // The captions page is hidden every time, while its settings still load and save below.
    for (int i = 0; i < Sayfalar->count(); ++i)
        Sayfalar->setTabVisible(i, i != FSayfaCc);
    CCSayfalar->setCurrentIndex(0);
    // Reopens on the last page, but never on the hidden captions page, and clamps the index into
    // 0..count-1.
    Sayfalar->setCurrentIndex(std::clamp(FSonSayfa == FSayfaCc ? 0 : FSonSayfa, 0, Sayfalar->count() - 1));
    SayfalarChange();

    PromptEkranSira->clear();
    PromptEkranSira->addItem(QStringLiteral("(Default)"));
    // Entry 0 is the default screen and monitor n is entry n. A stored index beyond the screens
    // now attached is clamped to the last entry.
    const int ekranSayisi = static_cast<int>(QGuiApplication::screens().size());
    for (int i = 1; i <= ekranSayisi; ++i)
        PromptEkranSira->addItem(QStringLiteral("Monitor %1").arg(i));
    PromptEkranSira->setCurrentIndex(std::clamp(a.PromptEkranSira, 0, PromptEkranSira->count() - 1));

    PromptPerformansYuksek->setChecked(a.PromptPerformansYuksek);
    PromptLog->setChecked(kopya.LogAktif);
    PromptLoop->setChecked(a.PromptDongu);
    PromptInfoPanel->setChecked(a.PromptInfoPanel);
    PromptFareGizle->setChecked(a.PromptFareGizle);
    MetinSec(*PromptBosEkran, a.PromptBosEkran);
    MetinSec(*PromptCozunurluk, a.YayinCozunurluk);
    KontrolTersTuslar->setChecked(a.KontrolTersTuslar);
    KontrolTersFare->setChecked(a.KontrolTersFare);
    KontrolTersJOG->setChecked(a.KontrolTersJOG);
    KontrolTersRF->setChecked(a.KontrolTersRF);
    MetinSec(*PromptHizFaktor, a.HizCarpanMetinGetir());
    PromptHizMakArtir->setChecked(a.PromptHizMakArtir);

    // The index is clamped to 0..1. The handler is called directly, because setCurrentIndex sends
    // no signal when the index does not change.
    PointerTipCmb->setCurrentIndex(std::clamp(a.IsaretciTurSira, 0, 1));
    PointerTipCmbChange();
    PointerOkKonum->setValue(a.IsaretciOkKonum);
    PointerBarKonum->setValue(a.IsaretciBarKonum);
    PointerBarBoyut->setValue(a.IsaretciBarBoyut);
    PointerBarAlfa->setValue(a.IsaretciBarAlfa);
    FOkRenk = a.IsaretciOkRenk;
    PointerOnizleme->OkRenk = FOkRenk;
    PointerGoster->setChecked(a.IsaretciGoster);
    (a.IsaretciSagda ? PointerOkYerSag : PointerOkYerSol)->setChecked(true);
    // Called directly, because setChecked does not emit clicked and the sample's side would not
    // follow otherwise.
    PointerOkYerSolClick();
    // Maps position 0..100 to y 8..120: the default 15 gives 15 / 100 * 112 + 8 = 24.8.
    PointerOnizleme->OkY = double(PointerOkKonum->value()) / PointerOkKonum->maximum() * 112 + 8;
    // false keeps the engine out of it while loading.
    BarOnizle(false);

    OutputEkranFlip->setChecked(a.YayinEkranFlip);
    OutputEkranMirror->setChecked(a.YayinEkranMirror);
    OutputEkranGizle->setChecked(a.YayinCikistaEkranGizle);
    OutputCihazFlip->setChecked(a.YayinCihazFlip);
    OutputCihazMirror->setChecked(a.YayinCihazMirror);
    OutputDecklink->clear();
    // Entry 0 stands for no device, so device i appears at entry i + 1.
    OutputDecklink->addItem(QString());
    if (DecklinkVar())
        for (const auto& cihaz : Dl()->Devices)
            OutputDecklink->addItem(cihaz->Baslik);
    // Starts at no device, then moves to the active one if there is one.
    OutputDecklink->setCurrentIndex(0);
    if (DecklinkVar() && Dl()->ActiveDevice()) {
        OutputDecklink->setCurrentIndex(Dl()->ActiveDeviceIndex() + 1);
        const qint32 mod = Dl()->ActiveDevice()->ActiveModeIndex();
        if (mod >= 0 && mod + 1 < OutputDecklinkMod->count())
            OutputDecklinkMod->setCurrentIndex(mod + 1);
    }
    // Called directly as well, because the device index may not have changed and then no signal
    // would rebuild the mode list.
    OutputDecklinkChange();
    // OutputDecklinkChange has rebuilt the mode list for the chosen device, so the active mode is
    // selected again by index, mode i at entry i + 1.
    if (DecklinkVar() && Dl()->ActiveDevice()) {
        const qint32 mod = Dl()->ActiveDevice()->ActiveModeIndex();
        if (mod >= 0 && mod + 1 < OutputDecklinkMod->count())
            OutputDecklinkMod->setCurrentIndex(mod + 1);
    }
    OutputDecklinkModChange();

    NdiAktif->setChecked(a.NdiAktif);
    NdiYayinAdi->setText(a.NdiYayinAdi);
    MetinSec(*NdiCozunurluk, a.NdiCozunurluk);
    // When MetinSec leaves nothing selected, the first entry is taken.
    if (NdiCozunurluk->currentIndex() < 0)
        NdiCozunurluk->setCurrentIndex(0);
    MetinSec(*NdiFps, a.NdiFps);
    if (NdiFps->currentIndex() < 0)
        NdiFps->setCurrentIndex(0);
    NdiInterlace->setChecked(a.NdiInterlace);
    NdiFlip->setChecked(a.NdiFlip);
    NdiMirror->setChecked(a.NdiMirror);
    // Called directly so the enabled panel and the samples match the loaded boxes even when no
    // toggled signal fired.
    NdiAktifChange();
    NdiFlipChange();

    NetIP->setText(YerelIpGetir());
    NetPort->setValue(a.NetPort);
    NetAktif->setChecked(a.NetAktif);
    (a.NetAdresKisitla ? NetAdresKisitla : NetAdresTumu)->setChecked(true);
    NetAdresListe->clear();
    // Stored addresses go through NetAdresListeDuzenle, the same routine the add button applies to
    // each new address.
    NetAdresListe->addItems(TAyarEngine::NetAdresListeDuzenle(a.NetAdresListe));
    NetAktifChange();
    NetAdresKisitlaChange();
    // The active-client list is filled here when the dialog is shown, then kept current by the
    // server callback set in FormCreate.
    NetAktifListeDoldur();

    CCAktif->setChecked(a.CC.Aktif);
    CCGenel_SatirAdet->setValue(a.CC.Genel_SatirAdet);
    CCGenel_SureSiyah->setValue(a.CC.Genel_SureSiyah);
    CCGenel_CikisListe->item(0)->setCheckState(a.CC.FabAktif ? Qt::Checked : Qt::Unchecked);
    CCGenel_CikisListe->item(1)->setCheckState(a.CC.DosyaAktif ? Qt::Checked : Qt::Unchecked);
    CCFab_IP->setText(a.CC.Fab_IP);
    CCFab_Port->setValue(a.CC.Fab_Port);
    CCFab_RestUrl->setText(a.CC.Fab_RestUrl);
    CCFab_RestSayfa->setText(a.CC.Fab_RestSayfa);
    CCDosya_Konum->setText(a.CC.Dosya_Konum);
    // Cleared before the FAB default, so CCFab_DefClick's port change and its CCFab_IPTyping call
    // really rebuild the URL from the loaded IP, with port 8080.
    FYukleniyor = false;
    if (CCFab_RestSayfa->text().isEmpty())
        CCFab_DefClick();
    // Called directly, because an item whose check state did not change sends no itemChanged.
    CCGenel_CikisListeChangeCheck();

    // Centres the dialog over the engine window each time it is shown.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void TAyarEkran::FormClose()
{
    // FormShow reads this to reopen on the same page.
    FSonSayfa = Sayfalar->currentIndex();
}

void TAyarEkran::KomutUygulaClick()
{
    // Copied now rather than at showing: what the studio changed meanwhile that this form does not show (the
    // pointer margin) stays as it is.
    TDeger yeni = AyarKopyala();
    FormdanAl(yeni);
    Uygula(yeni);
}

void TAyarEkran::FormdanAl(TDeger& deger) const
{
    TAyarEngine& a = deger.Engine;
    a.PromptPerformansYuksek = PromptPerformansYuksek->isChecked();
    a.YayinCozunurluk = SeciliMetinGetir(*PromptCozunurluk);
    a.YayinCozunurlukUygula();
    deger.LogAktif = PromptLog->isChecked();
    a.PromptDongu = PromptLoop->isChecked();
    a.PromptInfoPanel = PromptInfoPanel->isChecked();
    a.HizCarpanUygula(SeciliMetinGetir(*PromptHizFaktor));
    a.PromptHizMakArtir = PromptHizMakArtir->isChecked();
    a.PromptFareGizle = PromptFareGizle->isChecked();
    a.PromptBosEkran = SeciliMetinGetir(*PromptBosEkran);
    // No selection (-1) is stored as 0, the default screen.
    a.PromptEkranSira = std::max(0, PromptEkranSira->currentIndex());
    a.KontrolTersTuslar = KontrolTersTuslar->isChecked();
    a.KontrolTersFare = KontrolTersFare->isChecked();
    a.KontrolTersJOG = KontrolTersJOG->isChecked();
    a.KontrolTersRF = KontrolTersRF->isChecked();
    a.CikisKart = SeciliMetinGetir(*OutputDecklink);
    a.CikisMod = SeciliMetinGetir(*OutputDecklinkMod);
    a.YayinCihazFlip = OutputCihazFlip->isChecked();
    a.YayinCihazMirror = OutputCihazMirror->isChecked();
    a.YayinEkranFlip = OutputEkranFlip->isChecked();
    a.YayinEkranMirror = OutputEkranMirror->isChecked();
    a.YayinCikistaEkranGizle = OutputEkranGizle->isChecked();
    a.IsaretciTurSira = PointerTipCmb->currentIndex();
    a.IsaretciOkKonum = PointerOkKonum->value();
    a.IsaretciOkRenk = FOkRenk;
    a.IsaretciBarKonum = PointerBarKonum->value();
    a.IsaretciBarBoyut = PointerBarBoyut->value();
    a.IsaretciBarAlfa = PointerBarAlfa->value();
    a.IsaretciGoster = PointerGoster->isChecked();
    // Only the right button is read; the exclusive group makes the left one its opposite.
    a.IsaretciSagda = PointerOkYerSag->isChecked();
    a.NdiAktif = NdiAktif->isChecked();
    a.NdiYayinAdi = NdiYayinAdi->text();
    a.NdiCozunurluk = SeciliMetinGetir(*NdiCozunurluk);
    a.NdiFps = SeciliMetinGetir(*NdiFps);
    a.NdiInterlace = NdiInterlace->isChecked();
    a.NdiFlip = NdiFlip->isChecked();
    a.NdiMirror = NdiMirror->isChecked();
    a.NetPort = NetPort->value();
    a.NetAktif = NetAktif->isChecked();
    a.NetAdresKisitla = NetAdresKisitla->isChecked();
    QStringList adresler;
    for (int i = 0; i < NetAdresListe->count(); ++i)
        adresler.append(NetAdresListe->item(i)->text());
    a.NetAdresListe = adresler;
    a.CC.Aktif = CCAktif->isChecked();
    a.CC.Genel_SatirAdet = CCGenel_SatirAdet->value();
    a.CC.Genel_SureSiyah = CCGenel_SureSiyah->value();
    // Items 0 and 1 are FAB and the text file, in the order FormCreate made them.
    a.CC.FabAktif = CCGenel_CikisListe->item(0)->checkState() == Qt::Checked;
    a.CC.DosyaAktif = CCGenel_CikisListe->item(1)->checkState() == Qt::Checked;
    a.CC.Fab_IP = CCFab_IP->text();
    a.CC.Fab_Port = CCFab_Port->value();
    a.CC.Fab_RestUrl = CCFab_RestUrl->text();
    a.CC.Fab_RestSayfa = CCFab_RestSayfa->text();
    a.CC.Dosya_Konum = CCDosya_Konum->text();
}

void TAyarEkran::Uygula(const TDeger& deger)
{
    // Only the TAyarEngine part of Ayar is overwritten; the rest of the global settings stay as
    // they are.
    static_cast<TAyarEngine&>(Ayar) = deger.Engine;
    Ayar.LogAktif = deger.LogAktif;
    Ayar.GunlukAyarla();
    const TAyarEngine& a = Ayar;
    FEngine.ProsesOncelikAyarla();
    if (TBilgiPanel* panel = FEngine.BilgiPanel())
        panel->SetGorunur(a.PromptInfoPanel);
    FEngine.BosEkranYukle();
    FEngine.YayinCikisHazirla();
    // The card is stopped in every case before the chosen device is made active. Entry 0 (no
    // device) becomes index -1, which leaves no active device.
    if (DecklinkVar()) {
        TDecklinkManager& dl = *Dl();
        dl.OutputStop();
        dl.SetActiveDeviceIndex(OutputDecklink->currentIndex() - 1);
        if (OutputDecklinkMod->currentIndex() > 0 && dl.ActiveDevice()) {
            // Output starts only when a mode entry other than 0 is chosen, entry m being mode m -
            // 1; with entry 0 the card stays stopped.
            dl.ActiveDevice()->OutputStart(OutputDecklinkMod->currentIndex() - 1);
            FEngine.DecklinkVer();
        }
    }
    FEngine.SetCerceveGorunur(!a.YayinCikistaEkranGizle);
    // The stream, the network admission and the captions take the rest at their next start or connection.
}

void TAyarEkran::KomutTamamClick()
{
    // Applies before saving, so the new values are in use even when the save fails.
    KomutUygulaClick();
    try {
        Ayar.AyarlariKaydet();
    } catch (const THata& h) {
        Mesaj(h.Mesaj());
        return; // stays open so the operator sees the settings were not saved
    }
    hide();
}

void TAyarEkran::KomutVazgecClick()
{
    FEngine.IsaretciAyarla();
    hide();
}

void TAyarEkran::SayfalarChange()
{
    // The active page's caption is bold through the tab bar's style; a repaint picks up the change.
    Sayfalar->tabBar()->update();
}

void TAyarEkran::PointerTipCmbChange()
{
    // No selection (-1) falls back to the arrow page.
    PointerSayfalar->setCurrentIndex(std::max(0, PointerTipCmb->currentIndex()));
    PointerOnizleme->Bar = PointerTipCmb->currentIndex() == 1;
    PointerOnizleme->update();
}

void TAyarEkran::CanliIsaretci()
{
    // The previewed values go to the engine as they are, never into the record: only Apply stores them, and Cancel's
    // IsaretciAyarla puts the stored ones back on the picture.
    FEngine.IsaretciOnizle({PointerOkKonum->value(), FOkRenk, PointerBarKonum->value(), PointerBarBoyut->value(),
                            PointerBarAlfa->value()});
}

void TAyarEkran::PointerOkKonumChange()
{
    PointerOnizleme->OkY = double(PointerOkKonum->value()) / PointerOkKonum->maximum() * 112 + 8;
    PointerOnizleme->update();
    // While loading or while hidden, only the sample moves, not the engine.
    if (!FYukleniyor && isVisible())
        CanliIsaretci();
}

void TAyarEkran::PointerOkRenkItemClick(quint32 renk)
{
    FOkRenk = renk;
    PointerOnizleme->OkRenk = renk;
    PointerOnizleme->update();
    if (!FYukleniyor && isVisible())
        CanliIsaretci();
}

void TAyarEkran::PointerOkYerSolClick()
{
    // Reads the left button after the group has moved the check, so a click on either button gives
    // the right side.
    PointerOnizleme->Sagda = !PointerOkYerSol->isChecked();
    PointerOnizleme->update();
}

void TAyarEkran::PointerBarKonumChange()
{
    // While loading or while hidden, only the sample and the tooltips change.
    BarOnizle(!FYukleniyor && isVisible());
}

void TAyarEkran::BarOnizle(bool engineDahil)
{
    for (QSlider* s : {PointerBarKonum, PointerBarBoyut, PointerBarAlfa})
        s->setToolTip(QStringLiteral("%") + QString::number(s->value()));
    // Slider values become fractions of 1: position 50 gives 0.5, gap 80 gives 0.2 and opacity 42
    // gives 0.58.
    PointerOnizleme->Gradyan =
        IsaretciGradyanHesapla(1 - PointerBarKonum->value() / 100.0, 1 - PointerBarBoyut->value() / 100.0, 0x00000000,
                               1 - PointerBarAlfa->value() / 100.0);
    PointerOnizleme->update();
    if (engineDahil)
        CanliIsaretci();
}

void TAyarEkran::PointerSifirlaClick()
{
    // Resets to arrow position 15 with the first palette colour, bar at 50 and gap 80. Each
    // setValue fires its handler only when the value changes, so an open dialog previews the reset
    // on the engine.
    PointerOkKonum->setValue(15);
    PointerOkRenkItemClick(kPalet[0]);
    PointerBarKonum->setValue(50);
    PointerBarBoyut->setValue(80);
    PointerBarAlfa->setValue(static_cast<int>(std::nearbyint((5 + 80) / 2.0))); // 42.5 held as a whole percent
}

void TAyarEkran::NdiAktifChange()
{
    // Disabled rather than hidden, so the values stay readable while the stream is off.
    NdiAyarPanel->setEnabled(NdiAktif->isChecked());
}

void TAyarEkran::NdiFlipChange()
{
    FEkranOnizleme->Flip = OutputEkranFlip->isChecked();
    FEkranOnizleme->Mirror = OutputEkranMirror->isChecked();
    FCihazOnizleme->Flip = OutputCihazFlip->isChecked();
    FCihazOnizleme->Mirror = OutputCihazMirror->isChecked();
    FNdiOnizleme->Flip = NdiFlip->isChecked();
    FNdiOnizleme->Mirror = NdiMirror->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(FEkranOnizleme), static_cast<QWidget*>(FCihazOnizleme),
                       static_cast<QWidget*>(FNdiOnizleme)})
        w->update();
}

void TAyarEkran::NdiPreset1Click(int tag)
{
    // Tags outside 1..3 change nothing.
    QString cozunurluk, hiz;
    bool interlace = false;
    switch (tag) {
    case 1:
        cozunurluk = QStringLiteral("1920x1080");
        hiz = QStringLiteral("60");
        break;
    case 2:
        cozunurluk = QStringLiteral("1280x720");
        hiz = QStringLiteral("60");
        break;
    case 3:
        cozunurluk = QStringLiteral("960x540");
        hiz = QStringLiteral("50");
        interlace = true;
        break;
    default:
        return;
    }
    QStringList girdiler;
    for (int i = 0; i < NdiCozunurluk->count(); ++i)
        girdiler.append(NdiCozunurluk->itemText(i));
    // Presets name bare sizes such as "1280x720", while the list holds entries such as "1280x720
    // (16:9)".
    NdiCozunurluk->setCurrentIndex(ListedeIcerenBul(girdiler, cozunurluk));
    MetinSec(*NdiFps, hiz);
    // Only the third preset turns interlacing on.
    NdiInterlace->setChecked(interlace);
}

void TAyarEkran::NetAktifChange()
{
    NetGrup->setEnabled(NetAktif->isChecked());
}

void TAyarEkran::NetAdresKisitlaChange()
{
    NetAdresGrup->setEnabled(NetAdresKisitla->isChecked());
}

void TAyarEkran::NetAdresEkleClick()
{
    // Trimmed first, so a field holding only spaces adds nothing.
    const QString metin = Kirp(NetAdresGir->text());
    if (metin.isEmpty())
        return;
    // The limit is checked before the address is validated.
    if (NetAdresListe->count() >= kAdresSinir) {
        Mesaj(QStringLiteral("Only 50 items can be added!"));
        return;
    }
    // Only text that passes IPv4AdresMi goes through NetAdresListeDuzenle. An empty result from
    // either step is reported as invalid, with the focus back in the field.
    const QStringList duzgun = IPv4AdresMi(metin) ? TAyarEngine::NetAdresListeDuzenle({metin}) : QStringList();
    if (duzgun.isEmpty()) {
        NetAdresGir->setFocus();
        Mesaj(QStringLiteral("Invalid IP address!"));
        return;
    }
    // An address already in the list is selected instead of added, so adding the same address
    // twice does not repeat it.
    const auto bulunan = NetAdresListe->findItems(duzgun.first(), Qt::MatchExactly);
    if (!bulunan.isEmpty())
        NetAdresListe->setCurrentItem(bulunan.first());
    else
        NetAdresListe->addItem(duzgun.first());
    // The field is cleared only after success, so a rejected entry stays in place to be corrected.
    NetAdresGir->clear();
}

void TAyarEkran::NetAdresSilClick()
{
    const int sira = NetAdresListe->currentRow();
    if (sira < 0)
        return;
    // takeItem hands ownership back, so the item is deleted here.
    delete NetAdresListe->takeItem(sira);
    // Selection moves to the row that took the removed one's place, or to the new last row when
    // the last row was removed.
    if (NetAdresListe->count() > 0)
        NetAdresListe->setCurrentRow(std::min(sira, NetAdresListe->count() - 1));
}

void TAyarEkran::NetAktifListeDoldur()
{
    // The server runs on the main thread, so its list is read here without a lock.
    NetAktifListe->clear();
    // Without a command module the list stays empty.
    if (TEngineKomut* komut = FEngine.Komut())
        NetAktifListe->addItems(komut->Sunucu().Istemciler());
}

TDecklinkManager* TAyarEkran::Dl() const
{
    return FEngine.Decklink();
}

bool TAyarEkran::DecklinkVar() const
{
    // Needs both a manager and driver support; every card step of the form checks this first.
    return Dl() && Dl()->DecklinkDestegi();
}

void TAyarEkran::OutputDecklinkChange()
{
    // Keeps the chosen mode's title so the same mode is selected again by name on the new device,
    // if that device lists it.
    const QString mod = OutputDecklinkMod->currentIndex() > 0 ? OutputDecklinkMod->currentText() : QString();
    // Signals are blocked while the list is rebuilt, and OutputDecklinkModChange is called once at
    // the end instead.
    const QSignalBlocker engel(OutputDecklinkMod);
    OutputDecklinkMod->clear();
    OutputDecklinkMod->addItem(QString());
    const int cihaz = OutputDecklink->currentIndex() - 1;
    // Combo entry n is device n - 1, checked against the manager's list before it is indexed.
    if (cihaz >= 0 && DecklinkVar() && cihaz < static_cast<int>(Dl()->Devices.size()))
        for (const TDecklinkDisplayMode& m : Dl()->Devices[cihaz]->Modes)
            OutputDecklinkMod->addItem(m.Title);
    OutputDecklinkMod->setCurrentIndex(0);
    if (!mod.isEmpty())
        MetinSec(*OutputDecklinkMod, mod);
    if (OutputDecklinkMod->currentIndex() < 0)
        OutputDecklinkMod->setCurrentIndex(0);
    OutputDecklinkModChange();
}

void TAyarEkran::OutputDecklinkModChange()
{
    const int cihaz = OutputDecklink->currentIndex() - 1;
    // Both combos count from 1, with entry 0 meaning none.
    const int mod = OutputDecklinkMod->currentIndex() - 1;
    if (cihaz < 0 || mod < 0 || !DecklinkVar() || cihaz >= static_cast<int>(Dl()->Devices.size()) ||
        mod >= Dl()->Devices[cihaz]->ModeCount()) {
        OutputDecklinkModBilgi->clear();
        return;
    }
    const TDecklinkDisplayMode& m = Dl()->Devices[cihaz]->Modes[mod];
    // The rate is shown as FrameTimeScale / 1000, rounded: a scale of 60000 gives 60.
    OutputDecklinkModBilgi->setText(QStringLiteral("%1x%2 %3fps")
                                        .arg(m.Width)
                                        .arg(m.Height)
                                        .arg(qint64(std::nearbyint(m.FrameTimeScale / 1000.0))));
}

void TAyarEkran::PromptCozunurlukChange()
{
    // Empty entries are group separators, and choosing one falls back to entry 0.
    if (PromptCozunurluk->currentIndex() > 0 && PromptCozunurluk->currentText().isEmpty())
        PromptCozunurluk->setCurrentIndex(0);
}

void TAyarEkran::NdiCozunurlukChange()
{
    // An empty separator would store a 10 x 10 stream.
    if (NdiCozunurluk->currentIndex() > 0 && NdiCozunurluk->currentText().isEmpty())
        NdiCozunurluk->setCurrentIndex(0);
}

void TAyarEkran::CCFab_DefClick()
{
    // The port change reaches CCFab_IPTyping through its signal only when the value changes; the
    // direct call covers a port that is already 8080.
    CCFab_Port->setValue(8080);
    CCFab_IPTyping();
    CCFab_RestSayfa->setText(kFabSayfaOrnek);
}

void TAyarEkran::CCFab_IPTyping()
{
    // Skipped while loading, so the stored URL is shown as saved instead of being rebuilt.
    if (FYukleniyor)
        return;
    CCFab_RestUrl->setText(QStringLiteral("http://") + Kirp(CCFab_IP->text()) + QLatin1Char(':') +
                           QString::number(CCFab_Port->value()));
}

void TAyarEkran::CCGenel_CikisListeChangeCheck()
{
    // Sub-page 1 follows the FAB tick and sub-page 2 the text-file tick, while page 0 (General)
    // always shows.
    CCSayfalar->setTabVisible(1, CCGenel_CikisListe->item(0)->checkState() == Qt::Checked);
    CCSayfalar->setTabVisible(2, CCGenel_CikisListe->item(1)->checkState() == Qt::Checked);
}

void TAyarEkran::Mesaj(const QString& metin)
{
    // A warning box owned by this dialog and titled with its caption.
    FEngine.Diyalog().Mesaj(this, TDiyalogTur::Uyari, windowTitle(), metin, {});
}
