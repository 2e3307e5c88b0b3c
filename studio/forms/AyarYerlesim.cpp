/*
 * Builds the layout dialog: two groups of panel check boxes, three preset buttons and OK/Cancel.
 * The boxes' toggled signals run the rules that tie them together: Rundown is on exactly when one
 * of its MOS/FTP tab boxes is, and Teleprompter enables its four sub-boxes. FormCreate loads the
 * nine Yer_ values from the settings record after the signals are connected, so loading passes
 * through the same rules. OK writes the values back, calls OnUygula and accepts. Every handler
 * runs inside KorumaliCalistir with one shared prefix.
 */
#include "AyarYerlesim.h"

#include <shared/core/Koruma.h>
#include <shared/forms/ErisimAd.h>
#include <shared/settings/Ayar.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHataOnEk = QStringLiteral("Layout Exception: ");
constexpr int kGirinti = 20; // the boxes that depend on another sit under it, indented

// Creates a check box owned by ust and named ad; the caller still has to place it in a layout.
QCheckBox* Kutu(const char* ad, const QString& metin, QWidget* ust)
{
    auto* kutu = new QCheckBox(metin, ust);
    kutu->setObjectName(QLatin1String(ad));
    return kutu;
}

// A preset drawn as a coloured text with a hand cursor; still a button, so the keyboard reaches it.
QPushButton* Secim(const char* ad, const QString& metin, int tag, QWidget* ust)
{
    auto* secim = new QPushButton(metin, ust);
    secim->setObjectName(QLatin1String(ad));
    // The preset number rides on the button and is read back when it is clicked, so one handler
    // serves all three.
    secim->setProperty("Tag", tag);
    secim->setFlat(true);
    // Keeps Enter on OK, the dialog's default button, even while a preset has focus.
    secim->setAutoDefault(false);
    secim->setCursor(Qt::PointingHandCursor);
    secim->setStyleSheet(QStringLiteral("QPushButton { color: aquamarine; border: none; padding: 2px 8px; }"
                                        "QPushButton:focus { text-decoration: underline; }"));
    return secim;
}

// Adds a row to ust that starts with kGirinti of space and holds an inner column with no margins.
// The inner column is returned so dependent boxes line up under their parent box.
QVBoxLayout* GirintiliSutun(QVBoxLayout* ust)
{
    auto* satir = new QHBoxLayout;
    satir->addSpacing(kGirinti);
    auto* sutun = new QVBoxLayout;
    sutun->setContentsMargins(0, 0, 0, 0);
    satir->addLayout(sutun);
    ust->addLayout(satir);
    return sutun;
}

} // namespace

TAyarYerlesim::TAyarYerlesim(TAyar& ayar, QWidget* sahip) : QDialog(sahip), FAyar(ayar)
{
    setObjectName(QStringLiteral("AyarYerlesim"));
    setWindowTitle(QStringLiteral("Layout"));
    setFixedSize(456, 320);

    auto* haberGrup = new QGroupBox(QStringLiteral("News Panels"), this);
    haberGrup->setObjectName(QStringLiteral("GrupNews"));
    auto* haberSutun = new QVBoxLayout(haberGrup);
    YerStory = Kutu("YerStory", QStringLiteral("Story List"), haberGrup);
    haberSutun->addWidget(YerStory);
    PanelSolNews = new QWidget(haberGrup);
    PanelSolNews->setObjectName(QStringLiteral("PanelSolNews"));
    auto* newsSutun = new QVBoxLayout(PanelSolNews);
    newsSutun->setContentsMargins(0, 0, 0, 0);
    YerRundown = Kutu("YerRundown", QStringLiteral("Rundown List"), PanelSolNews);
    newsSutun->addWidget(YerRundown);
    // MOS and FTP sit indented under Rundown, the box they depend on.
    QVBoxLayout* akisSutun = GirintiliSutun(newsSutun);
    YerRunMos = Kutu("YerRunMos", QStringLiteral("MOS"), PanelSolNews);
    YerRunFtp = Kutu("YerRunFtp", QStringLiteral("FTP"), PanelSolNews);
    akisSutun->addWidget(YerRunMos);
    akisSutun->addWidget(YerRunFtp);
    haberSutun->addWidget(PanelSolNews);
    haberSutun->addStretch(1);

    auto* promptGrup = new QGroupBox(QStringLiteral("Prompt Panels"), this);
    promptGrup->setObjectName(QStringLiteral("GrupPrompt"));
    auto* promptSutun = new QVBoxLayout(promptGrup);
    YerPrompter = Kutu("YerPrompter", QStringLiteral("Teleprompter"), promptGrup);
    promptSutun->addWidget(YerPrompter);
    // The four boxes under Teleprompter are the ones YerPrompterChange enables and disables.
    QVBoxLayout* sayfaSutun = GirintiliSutun(promptSutun);
    YerKumanda = Kutu("YerKumanda", QStringLiteral("Controllers"), promptGrup);
    YerEngine = Kutu("YerEngine", QStringLiteral("Engine"), promptGrup);
    YerMesaj = Kutu("YerMesaj", QStringLiteral("Message"), promptGrup);
    YerCC = Kutu("YerCC", QStringLiteral("Closed Caption"), promptGrup);
    for (QCheckBox* kutu : {YerKumanda, YerEngine, YerMesaj, YerCC})
        sayfaSutun->addWidget(kutu);
    promptSutun->addStretch(1);

    auto* gruplar = new QHBoxLayout;
    gruplar->addWidget(haberGrup, 1);
    gruplar->addWidget(promptGrup, 1);

    // The tags 1, 0 and -1 are the values SecTamClick expects.
    SecTam = Secim("SecTam", QStringLiteral("Full"), 1, this);
    SecOrta = Secim("SecOrta", QStringLiteral("Moderate"), 0, this);
    SecAz = Secim("SecAz", QStringLiteral("Simple"), -1, this);
    auto* secimler = new QHBoxLayout;
    secimler->addWidget(SecTam);
    secimler->addWidget(SecOrta);
    secimler->addWidget(SecAz);
    secimler->addStretch(1);

    KomutTamam = new QPushButton(QStringLiteral("OK"), this);
    KomutTamam->setObjectName(QStringLiteral("KomutTamam"));
    KomutTamam->setDefault(true);
    KomutVazgec = new QPushButton(QStringLiteral("Cancel"), this);
    KomutVazgec->setObjectName(QStringLiteral("KomutVazgec"));
    KomutVazgec->setAutoDefault(false);
    auto* komutlar = new QHBoxLayout;
    komutlar->addStretch(1);
    komutlar->addWidget(KomutTamam);
    komutlar->addWidget(KomutVazgec);

    auto* ana = new QVBoxLayout(this);
    ana->addLayout(gruplar, 1);
    ana->addLayout(secimler);
    ana->addLayout(komutlar);

    // The member pointer is captured by value, so it stays valid in the slot. The inner lambda's
    // by-reference capture only lives for that one call.
    auto bagla = [this](QCheckBox* kutu, void (TAyarYerlesim::*olay)()) {
        connect(kutu, &QCheckBox::toggled, this,
                [this, olay] { KorumaliCalistir(kHataOnEk, [&] { (this->*olay)(); }); });
    };
    bagla(YerRundown, &TAyarYerlesim::YerRundownChange);
    bagla(YerRunMos, &TAyarYerlesim::YerRunMosChange);
    // Both tab boxes share one handler because the rule depends only on whether either one is
    // ticked.
    bagla(YerRunFtp, &TAyarYerlesim::YerRunMosChange);
    bagla(YerPrompter, &TAyarYerlesim::YerPrompterChange);
    for (QPushButton* secim : {SecTam, SecOrta, SecAz}) {
        connect(secim, &QPushButton::clicked, this,
                [this, secim] { KorumaliCalistir(kHataOnEk, [&] { SecTamClick(secim->property("Tag").toInt()); }); });
    }
    connect(KomutTamam, &QPushButton::clicked, this,
            [this] { KorumaliCalistir(kHataOnEk, [&] { KomutTamamClick(); }); });
    // Cancel closes the dialog without touching FAyar.
    connect(KomutVazgec, &QPushButton::clicked, this, &QDialog::reject);

    ErisimAdlariVer(this);
    // Runs after the connections, so each setChecked below fires the rules.
    FormCreate();
}

void TAyarYerlesim::FormCreate()
{
    PanelSolNews->show();
    // The change rules run as each box is set, so a stored choice that breaks them comes out mended.
    YerStory->setChecked(FAyar.Yer_Story);
    YerRundown->setChecked(FAyar.Yer_Rundown);
    YerRunMos->setChecked(FAyar.Yer_RunMos);
    YerRunFtp->setChecked(FAyar.Yer_RunFtp);
    YerPrompter->setChecked(FAyar.Yer_Prompter);
    YerKumanda->setChecked(FAyar.Yer_Kumanda);
    YerEngine->setChecked(FAyar.Yer_Engine);
    YerMesaj->setChecked(FAyar.Yer_Mesaj);
    YerCC->setChecked(FAyar.Yer_CC);
    // YerCC stays hidden, but its value is still loaded, set by the presets and written on OK.
    YerCC->hide();
    // Called directly because toggled fires only on a change. If Teleprompter stays off from the
    // start, the four boxes would otherwise stay enabled.
    YerPrompterChange();
}

void TAyarYerlesim::SecTamClick(int tag)
{
    // a is true for full (1) and moderate (0); b only for full. Any other tag, including -1,
    // unticks every box.
    const bool a = tag == 0 || tag == 1;
    const bool b = tag == 1;
    YerStory->setChecked(a);
    // Rundown is set before its tabs. For full, YerRundownChange has already ticked MOS, so the
    // next call changes nothing.
    YerRundown->setChecked(b);
    YerRunMos->setChecked(b);
    YerRunFtp->setChecked(b);
    YerPrompter->setChecked(a);
    YerKumanda->setChecked(a);
    YerEngine->setChecked(a);
    YerMesaj->setChecked(b);
    YerCC->setChecked(b);
}

void TAyarYerlesim::YerRundownChange()
{
    // Turning Rundown on with no tab ticked picks MOS. This keeps the rule that Rundown on means
    // at least one tab.
    if (!YerRundown->isChecked()) {
        YerRunMos->setChecked(false);
        YerRunFtp->setChecked(false);
    } else if (!YerRunMos->isChecked() && !YerRunFtp->isChecked()) {
        YerRunMos->setChecked(true);
    }
}

void TAyarYerlesim::YerRunMosChange()
{
    // There is no endless recursion: the change fires YerRundownChange, which finds a tab already
    // ticked or clears boxes that are already off, so no further signal is sent.
    YerRundown->setChecked(YerRunMos->isChecked() || YerRunFtp->isChecked());
}

void TAyarYerlesim::YerPrompterChange()
{
    const bool acik = YerPrompter->isChecked();
    // The boxes are only disabled, not unticked, so their values are kept and still saved.
    for (QCheckBox* kutu : {YerKumanda, YerEngine, YerMesaj, YerCC})
        kutu->setEnabled(acik);
}

void TAyarYerlesim::KomutTamamClick()
{
    // All nine values are written, disabled or hidden ones included.
    FAyar.Yer_Story = YerStory->isChecked();
    FAyar.Yer_Rundown = YerRundown->isChecked();
    FAyar.Yer_RunMos = YerRunMos->isChecked();
    FAyar.Yer_RunFtp = YerRunFtp->isChecked();
    FAyar.Yer_Prompter = YerPrompter->isChecked();
    FAyar.Yer_Kumanda = YerKumanda->isChecked();
    FAyar.Yer_Engine = YerEngine->isChecked();
    FAyar.Yer_Mesaj = YerMesaj->isChecked();
    FAyar.Yer_CC = YerCC->isChecked();
    // Applied before accept, so OnUygula sees the new values while the dialog still exists; with
    // WA_DeleteOnClose it goes once closed.
    DoUygula();
    accept();
}

void TAyarYerlesim::DoUygula()
{
    // An empty OnUygula is allowed and skipped.
    if (OnUygula)
        OnUygula();
}

TAyarYerlesim* AyarYerlesimAc(QWidget* sahip, TAyar& ayar, std::function<void()> uygula)
{
    auto* dialog = new TAyarYerlesim(ayar, sahip);
    dialog->OnUygula = std::move(uygula);
    // The returned pointer must not be kept past closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the owner's window when there is one, otherwise to the whole application.
    dialog->setWindowModality(sahip ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open(); // centred over its owner; no nested event loop
    return dialog;
}
