/*
 * Builds and runs the settings dialog: seven tabbed pages of controls, each with an object name,
 * filled from the global Ayar by AyarlariGoster and read back into it by AyarlariAl. The
 * constructor builds the pages, connects the signals in Bagla, each through KorumaliCalistir, and
 * fills the controls in FormCreate; the first show translates the dialog and sets accessible
 * names. Apply checks the engine ports, takes the values, picks the language and calls the
 * window's Uygula step; OK does the same, then saves and closes. The FTP page lists server folders
 * on a TFtpIlerleme worker or through the TAyarAkisSec picker, which adds back through
 * INewsRundownListeEkle; the MOS page starts and stops the server and polls its state every half
 * second.
 */
#include "AyarEkran.h"

#include "AyarAkisSec.h"
#include "FtpIlerleme.h"

#include <platform/dialogs/IAcici.h>
#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/forms/ErisimAd.h>
#include <shared/forms/FormYardimci.h>
#include <shared/forms/ListeYardimci.h>
#include <shared/hotkeys/GlobalTuslar.h>
#include <shared/lang/Dil.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <shared/settings/IniDosya.h>
#include <shared/sys/WinYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <studio/RenkSecici.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/inews/INewsDosya.h>
#include <studio/inews/INewsFtpYonetim.h>
#include <studio/mos/MosYonetim.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace studio {

namespace {

// Errors caught by KorumaliCalistir from this dialog's handlers carry this prefix.
const QString kHataOnEk = QStringLiteral("Settings Exception: ");
// Default maximum length of a line edit; the comment bracket edits pass 5 instead.
constexpr int kMetinSinir = 100;
// Colours of the MOS state label as ARGB values, read through QColor::fromRgba in
// MosDurumGuncelle.
constexpr quint32 kMosBasladiRenk = 0xFF32CD32;
constexpr quint32 kMosDurduRenk = 0xFFFF6347;

// Gives the widget an object name and returns it, so a control is made and named in one
// expression; Bagla and ErisimAdlari look some controls up again by these names with findChild, so
// a changed name silently breaks that lookup.
template <typename T> T* Adla(T* w, const char* ad)
{
    w->setObjectName(QLatin1String(ad));
    return w;
}

QLabel* Etiket(const char* ad, const QString& metin, QWidget* ust)
{
    return Adla(new QLabel(metin, ust), ad);
}

// The length limit keeps typed text at most sinir characters; setText from the settings is cut to
// it too.
QLineEdit* Yazi(const char* ad, QWidget* ust, int sinir = kMetinSinir)
{
    auto* e = Adla(new QLineEdit(ust), ad);
    e->setMaxLength(sinir);
    return e;
}

QSpinBox* Sayi(const char* ad, int enAz, int enCok, int adim, QWidget* ust, const QString& ipucu = {})
{
    auto* s = Adla(new QSpinBox(ust), ad);
    s->setRange(enAz, enCok);
    s->setSingleStep(adim);
    s->setToolTip(ipucu);
    return s;
}

// A stored value the box cannot show (the settings allow more than the box) is shown clamped and, while the
// operator leaves the box alone, written back as it was read.
void SayiGoster(QSpinBox& kutu, int deger)
{
    // Example: a stored 400 in a 10..250 box shows 250, so "okunan" holds 400 and "gosterilen"
    // holds 250.
    kutu.setValue(deger);
    kutu.setProperty("okunan", deger);
    kutu.setProperty("gosterilen", kutu.value());
}

int SayiAl(const QSpinBox& kutu)
{
    // Continuing the example: the box still shows 250, so 400 is returned; if the operator picked
    // 245, 245 is returned. Going back to 250 by hand also returns 400, because only the shown
    // value is compared.
    const QVariant okunan = kutu.property("okunan");
    if (okunan.isValid() && kutu.value() == kutu.property("gosterilen").toInt())
        return okunan.toInt();
    return kutu.value();
}

QCheckBox* Kutu(const char* ad, const QString& metin, QWidget* ust)
{
    return Adla(new QCheckBox(metin, ust), ad);
}

QComboBox* Liste(const char* ad, const QStringList& ogeler, QWidget* ust)
{
    auto* c = Adla(new QComboBox(ust), ad);
    c->addItems(ogeler);
    // At most 20 items show in the drop-down before it scrolls.
    c->setMaxVisibleItems(20);
    return c;
}

// A label that toggles the text-less check box beside it, as the box's own caption would.
class TKutuEtiket final : public QObject {
public:
    // The filter is a child of the label, so it is deleted with the label and never outlives it.
    TKutuEtiket(QLabel* etiket, QCheckBox* kutu) : QObject(etiket), FKutu(kutu)
    {
        etiket->installEventFilter(this);
        etiket->setBuddy(kutu); // the box is read by it
    }

protected:
    bool eventFilter(QObject*, QEvent* olay) override
    {
        // QCheckBox::click toggles the box and emits its signals, so handlers on toggled run just
        // as for a click on the box; returning false leaves the release to the label too.
        if (olay->type() == QEvent::MouseButtonRelease && FKutu->isEnabled())
            FKutu->click();
        return false;
    }

private:
    QCheckBox* FKutu;
};

// A check box whose caption is a label of its own (the label is what the language files translate).
QCheckBox* EtiketliKutu(QFormLayout* form, const char* etiketAd, const char* kutuAd, const QString& metin, QWidget* ust)
{
    QLabel* etiket = Etiket(etiketAd, metin, ust);
    // The box has no text of its own; the label made above stands in for its caption in the form
    // row.
    auto* kutu = Kutu(kutuAd, QString(), ust);
    new TKutuEtiket(etiket, kutu);
    form->addRow(etiket, kutu);
    return kutu;
}

QFormLayout* Form(QWidget* w)
{
    auto* f = new QFormLayout(w);
    // Labels sit right-aligned next to fields that keep their hinted width.
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return f;
}

// A form row whose label is the buddy of its field (the first of a row of several), so the label's mnemonic and
// assistive technology find the field by it.
QLabel* Satir(QFormLayout* form, const char* etiketAd, const QString& metin, QWidget* alan, QWidget* ust)
{
    QLabel* etiket = Etiket(etiketAd, metin, ust);
    etiket->setBuddy(alan);
    form->addRow(etiket, alan);
    return etiket;
}
// For a row of several controls: the row holds the layout, while the label's buddy is the one
// field given.
QLabel* Satir(QFormLayout* form, const char* etiketAd, const QString& metin, QLayout* satir, QWidget* alan,
              QWidget* ust)
{
    QLabel* etiket = Etiket(etiketAd, metin, ust);
    etiket->setBuddy(alan);
    form->addRow(etiket, satir);
    return etiket;
}

QStringList TusAdlari()
{
    // "(None)" followed by F1 to F12, 13 items; each hotkey box gets the same list.
    QStringList l{QStringLiteral("(None)")};
    for (int i = 1; i <= 12; ++i)
        l << QStringLiteral("F%1").arg(i);
    return l;
}

// The selected item read as a whole number, 0 when nothing is selected or it is no number.
int SeciliSayi(const QComboBox& kutu)
{
    // Example: a selected " 25 " gives 25 after Kirp; no selection, or text that is no number,
    // gives 0.
    bool tamam = false;
    const int n = Kirp(SeciliMetinGetir(kutu)).toInt(&tamam);
    return tamam ? n : 0;
}

void KisayolGoster(QComboBox& kutu, quint8 tus)
{
    // A key that TusAdGetir names with an empty string, or whose name is not in the list, leaves
    // the box with nothing selected.
    const QString ad = TGlobalTuslar::TusAdGetir(tus);
    if (ad.isEmpty() || MetinSec(kutu, ad) < 0)
        kutu.setCurrentIndex(-1);
}

quint8 KisayolAl(const QComboBox& kutu)
{
    // The selected text is turned back into a key code by TusKodGetir, so the list's texts must be
    // names it knows.
    return TGlobalTuslar::TusKodGetir(SeciliMetinGetir(kutu));
}

// Selects the item equal to metin, nothing when there is none.
void Sec(QComboBox& kutu, const QString& metin)
{
    if (MetinSec(kutu, metin) < 0)
        kutu.setCurrentIndex(-1);
}

} // namespace

// ---- Preview sample ----

TOnizleOrnek::TOnizleOrnek(QWidget* ust) : QWidget(ust)
{
    setObjectName(QStringLiteral("OnizleOrnek"));
    setFixedSize(240, 140);
}

void TOnizleOrnek::Ayarla(bool flip, bool mirror)
{
    FFlip = flip;
    FMirror = mirror;
    update();
}

void TOnizleOrnek::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Flipped about the middle, as the glass shows it.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(OlcekX(), OlcekY());
    p.translate(-width() / 2.0, -height() / 2.0);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(18);
    p.setFont(f);
    // Five copies of the sample line, one per line, drawn centred.
    const QString satirlar = QStringList(5, QStringLiteral("Hello Lumascrip")).join(QLatin1Char('\n'));
    p.drawText(rect(), Qt::AlignCenter, satirlar);
}

// ---- The dialog ----

TAyarEkran::TAyarEkran(TAyarEkranBaglam baglam, IDiyalog& diyalog, IAcici* acici)
    : QDialog(baglam.Sahip), FBaglam(std::move(baglam)), FDiyalog(diyalog), FAcici(acici)
{
    // Both are required: the owner is the dialog's parent and Uygula is called on every Apply and
    // OK.
    if (!FBaglam.Sahip || !FBaglam.Uygula)
        throw THata(QStringLiteral("The settings dialog needs its window and its apply step."));
    setObjectName(QStringLiteral("AyarEkran"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(660, 576);

    // The tab order sets the page indices that sfEngine and the remembered AyarSayfaSira refer to.
    Sayfalar = Adla(new QTabWidget(this), "Sayfalar");
    Sayfalar->addTab(GenelSayfa(), QStringLiteral("General"));
    Sayfalar->addTab(EditorSayfa(), QStringLiteral("Editor"));
    Sayfalar->addTab(OnizleSayfa(), QStringLiteral("Preview"));
    Sayfalar->addTab(EngineSayfa(), QStringLiteral("Engine"));
    Sayfalar->addTab(MosSayfa(), QStringLiteral("MOS"));
    Sayfalar->addTab(FtpSayfa(), QStringLiteral("FTP"));
    Sayfalar->addTab(KisayolSayfa(), QStringLiteral("Hotkeys"));

    KomutTamam = Adla(new QPushButton(QStringLiteral("OK"), this), "KomutTamam");
    // OK is the default button, so Enter in a field presses it.
    KomutTamam->setDefault(true);
    KomutVazgec = Adla(new QPushButton(QStringLiteral("Cancel"), this), "KomutVazgec");
    KomutUygula = Adla(new QPushButton(QStringLiteral("Apply"), this), "KomutUygula");
    for (QPushButton* d : {KomutTamam, KomutVazgec, KomutUygula})
        d->setMinimumWidth(96);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(KomutTamam);
    dugmeler->addWidget(KomutVazgec);
    dugmeler->addWidget(KomutUygula);
    auto* govde = new QVBoxLayout(this);
    govde->addWidget(Sayfalar, 1);
    govde->addLayout(dugmeler);

    // Bagla must run after every page exists, since it connects controls and finds some by name;
    // FormCreate fills them after that.
    Bagla();
    FormCreate();
}

TAyarEkran::~TAyarEkran()
{
    // The timer stops first so no MosDurumGuncelle runs while the dialog is being taken down.
    MosDurumSaat.stop();
    // A search under way ends before the controls its end would fill go.
    if (FFtpIs)
        FFtpIs->Durdur();
}

QWidget* TAyarEkran::GenelSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Genel");
    QFormLayout* f = Form(sayfa);
    // Left empty here; FormCreate fills it from the language files.
    GenelDil = Liste("GenelDil", {}, sayfa);
    GenelDil->setMinimumWidth(220);
    Satir(f, "GenelDilBaslik", QStringLiteral("Language"), GenelDil, sayfa);
    GenelLog = EtiketliKutu(f, "GenelLogBaslik", "GenelLog", QStringLiteral("Logging"), sayfa);
    // The two folder links are labels made focusable and styled as links; eventFilter opens the
    // folder on a click or on Space.
    const auto baglanti = [&](const char* ad, const QString& metin) {
        QLabel* l = Etiket(ad, metin, sayfa);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: #7fffd4; text-decoration: underline;"));
        l->setFocusPolicy(Qt::StrongFocus);
        f->addRow(QString(), l);
        return l;
    };
    GenelDizinGosterAyar = baglanti("GenelDizinGosterAyar", QStringLiteral("Show settings folder"));
    GenelDizinGosterLog = baglanti("GenelDizinGosterLog", QStringLiteral("Show log folder"));
    GenelDizinGosterAyar->installEventFilter(this);
    GenelDizinGosterLog->installEventFilter(this);
    return sayfa;
}

QWidget* TAyarEkran::EditorSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Editor");
    auto* dis = new QVBoxLayout(sayfa);
    EditorSayfalar = Adla(new QTabWidget(sayfa), "EditorSayfalar");
    dis->addWidget(EditorSayfalar);

    auto* stil = Adla(new QWidget, "EditorSayfaStil");
    QFormLayout* f = Form(stil);
    // The picker is not editable, so its text is always one of the listed families; its keys go
    // through eventFilter.
    EditorDefaultFont = Adla(new QFontComboBox(stil), "EditorDefaultFont");
    EditorDefaultFont->setMaxVisibleItems(20);
    EditorDefaultFont->setEditable(false);
    EditorDefaultFont->installEventFilter(this);
    EditorDefaultFontBold = Adla(new QToolButton(stil), "EditorDefaultFontBold");
    EditorDefaultFontBold->setText(QStringLiteral("B"));
    EditorDefaultFontBold->setToolTip(QStringLiteral("Default Bold Style"));
    EditorDefaultFontBold->setCheckable(true);
    QFont kalin = EditorDefaultFontBold->font();
    kalin.setBold(true);
    EditorDefaultFontBold->setFont(kalin);
    auto* fontSatir = new QHBoxLayout;
    fontSatir->addWidget(EditorDefaultFont);
    fontSatir->addWidget(EditorDefaultFontBold);
    Satir(f, "EditorDefaultFontBaslik", QStringLiteral("Default Font Name"), fontSatir, EditorDefaultFont, stil);
    // 10 to 250 in steps of 5; a stored value outside this range goes through SayiGoster and
    // SayiAl.
    EditorDefaultFontSize = Sayi("EditorDefaultFontSize", 10, 250, 5, stil);
    Satir(f, "EditorDefaultFontSizeBaslik", QStringLiteral("Default Font Size"), EditorDefaultFontSize, stil);

    // The alignment value lives in EditorHizala's tooltip; each button's tooltip is the value it
    // stands for, and the group allows only one checked button.
    EditorHizala = Adla(new QWidget(stil), "EditorHizala");
    auto* hizalaSatir = new QHBoxLayout(EditorHizala);
    hizalaSatir->setContentsMargins(0, 0, 0, 0);
    EditorHizalaGrup = new QButtonGroup(EditorHizala);
    EditorHizalaGrup->setExclusive(true);
    const struct {
        const char* ad;
        const char* ipucu;
        const char* yazi;
    } hizalar[] = {{"EditorHizalaSol", "Left", "L"},
                   {"EditorHizalaOrta", "Center", "C"},
                   {"EditorHizalaSag", "Right", "R"},
                   {"EditorHizalaGenis", "Justify", "J"}};
    for (const auto& h : hizalar) {
        auto* d = Adla(new QToolButton(EditorHizala), h.ad);
        d->setText(QLatin1String(h.yazi));
        d->setToolTip(QLatin1String(h.ipucu));
        d->setCheckable(true);
        d->setAutoRaise(true);
        EditorHizalaGrup->addButton(d);
        hizalaSatir->addWidget(d);
    }
    hizalaSatir->addStretch(1);
    // The row holds the buttons' layout; the label's buddy is the first button.
    Satir(f, "EditorDefaultHizalaBaslik", QStringLiteral("Default Alignment"), EditorHizala->layout(),
          EditorHizalaGrup->buttons().first(), stil);

    // The word-break row is built by hand so the (i) hint can sit next to the box.
    QLabel* kelimeEtiket = Etiket("EditorKelimeBolBaslik", QStringLiteral("Word Break"), stil);
    EditorKelimeBol = Kutu("EditorKelimeBol", QString(), stil);
    new TKutuEtiket(kelimeEtiket, EditorKelimeBol);
    auto* bilgi = Etiket("EditorKelimeBolBilgi", QStringLiteral("(i)"), stil);
    bilgi->setToolTip(QStringLiteral("Uncheck this option when using scripts like Arabic and Hindi!"));
    auto* kelimeSatir = new QHBoxLayout;
    kelimeSatir->addWidget(EditorKelimeBol);
    kelimeSatir->addWidget(bilgi);
    kelimeSatir->addStretch(1);
    f->addRow(kelimeEtiket, kelimeSatir);
    // The list offers the settings default too, so a fresh setup shows its gap.
    EditorParaBosluk = Liste("EditorParaBosluk", {"0", "0.1", "0.2", "0.5", "0.8", "1.0", "1.2", "1.5"}, stil);
    Satir(f, "EditorParaBoslukBaslik", QStringLiteral("Paragraph Gap"), EditorParaBosluk, stil);
    EditorSayfalar->addTab(stil, QStringLiteral("Text Style"));

    auto* betik = Adla(new QWidget, "EditorSayfaScript");
    QFormLayout* g = Form(betik);
    // Index 0, "(Default)", stands for a scale of 100 in both AyarlariGoster and AyarlariAl.
    EditorBaslikOran = Liste("EditorBaslikOran",
                             {"(Default)", "40%", "50%", "60%", "70%", "80%", "90%", "100%", "110%", "120%"}, betik);
    Satir(g, "EditorBaslikOranBaslik", QStringLiteral("Header Scale"), EditorBaslikOran, betik);
    // The two pickers are given different colour sets, TRenkSecici::SayfaRenkleri and
    // TRenkSecici::YaziRenkleri.
    EditorBaslikRenk = Adla(new TRenkSecici(TRenkSecici::SayfaRenkleri(), betik), "EditorBaslikRenk");
    EditorBaslikRenk2 = Adla(new TRenkSecici(TRenkSecici::YaziRenkleri(), betik), "EditorBaslikRenk2");
    EditorBaslikRenkOto = Kutu("EditorBaslikRenkOto", QStringLiteral("Auto"), betik);
    auto* renkSatir = new QHBoxLayout;
    renkSatir->addWidget(EditorBaslikRenk);
    renkSatir->addWidget(EditorBaslikRenk2);
    renkSatir->addWidget(EditorBaslikRenkOto);
    renkSatir->addStretch(1);
    Satir(g, "EditorBaslikRenkBaslik", QStringLiteral("Header Color"), renkSatir, EditorBaslikRenk, betik);
    EditorDefaultMarjin = Sayi("EditorDefaultMarjin", 10, 250, 5, betik);
    Satir(g, "EditorDefaultMarjinBaslik", QStringLiteral("Margin"), EditorDefaultMarjin, betik);
    EditorRtlOpsiyon =
        EtiketliKutu(g, "EditorRtlOpsiyonBaslik", "EditorRtlOpsiyon", QStringLiteral("Right-to-Left Option"), betik);
    EditorSonBelgeYukle = EtiketliKutu(g, "EditorSonBelgeYukleBaslik", "EditorSonBelgeYukle",
                                       QStringLiteral("Auto Load Last Script"), betik);
    EditorTakipSurekli = EtiketliKutu(g, "EditorTakipSurekliBaslik", "EditorTakipSurekli",
                                      QStringLiteral("Continuous Scroll Tracking"), betik);
    EditorSayfalar->addTab(betik, QStringLiteral("Script Behavior"));
    return sayfa;
}

QWidget* TAyarEkran::OnizleSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Onizle");
    auto* dis = new QHBoxLayout(sayfa);
    auto* sol = new QWidget(sayfa);
    QFormLayout* f = Form(sol);
    OnizleFps = Liste("OnizleFps", {"15", "25", "30", "50", "60"}, sol);
    Satir(f, "OnizleFpsBaslik", QStringLiteral("FPS"), OnizleFps, sol);
    QStringList olcekler;
    // 100 to 250 in steps of 25: 100, 125, 150, 175, 200, 225, 250.
    for (int i = 100; i <= 250; i += 25)
        olcekler << QString::number(i);
    OnizleOlcek = Liste("OnizleOlcek", olcekler, sol);
    auto* olcekSatir = new QHBoxLayout;
    olcekSatir->addWidget(OnizleOlcek);
    olcekSatir->addWidget(Etiket("OnizleOlcekYuzde", QStringLiteral("%"), sol));
    Satir(f, "OnizleOlcekBaslik", QStringLiteral("DPI Scale"), olcekSatir, OnizleOlcek, sol);
    OnizleFlip = EtiketliKutu(f, "OnizleFlipBaslik", "OnizleFlip", QStringLiteral("Flip (Vertical)"), sol);
    OnizleMirror = EtiketliKutu(f, "OnizleMirrorBaslik", "OnizleMirror", QStringLiteral("Mirror (Horizontal)"), sol);
    dis->addWidget(sol);
    OnizleOrnek = new TOnizleOrnek(sayfa);
    dis->addWidget(OnizleOrnek, 0, Qt::AlignTop);
    return sayfa;
}

QWidget* TAyarEkran::EngineSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Engine");
    auto* dis = new QVBoxLayout(sayfa);
    // A tinted band painted behind the chosen engine block; EngineSecimDegisti moves and sizes it.
    EngineSecimZemin = Adla(new QWidget(sayfa), "EngineSecimZemin");
    EngineSecimZemin->setAttribute(Qt::WA_StyledBackground);
    EngineSecimZemin->setStyleSheet(QStringLiteral("background-color: rgba(127, 255, 212, 40);"));

    EngineLokalSec = Adla(new QRadioButton(QStringLiteral("Local Engine"), sayfa), "EngineLokalSec");
    auto* lokal = new QWidget(sayfa);
    QFormLayout* f = Form(lokal);
    f->setContentsMargins(24, 0, 0, 0);
    // The box allows 0, and KomutUygulaClick refuses it at Apply.
    EngineLokalPort = Sayi("EngineLokalPort", 0, 65535, 1, lokal, QStringLiteral("Default is 6710"));
    Satir(f, "EngineLokalPortBaslik", QStringLiteral("Port"), EngineLokalPort, lokal);

    EngineUzakSec = Adla(new QRadioButton(QStringLiteral("Remote Engine"), sayfa), "EngineUzakSec");
    auto* uzak = new QWidget(sayfa);
    QFormLayout* g = Form(uzak);
    g->setContentsMargins(24, 0, 0, 0);
    EngineUzakAdres = Yazi("EngineUzakAdres", uzak);
    EngineUzakAdres->setMinimumWidth(220);
    Satir(g, "EngineUzakAdresBaslik", QStringLiteral("Address"), EngineUzakAdres, uzak);
    EngineUzakPort = Sayi("EngineUzakPort", 0, 65535, 1, uzak, QStringLiteral("Default is 6710"));
    Satir(g, "EngineUzakPortBaslik", QStringLiteral("Port"), EngineUzakPort, uzak);
    auto* kumandaSatir = new QHBoxLayout;
    EngineUzakKumanda = Kutu("EngineUzakKumanda", QString(), uzak);
    QLabel* kumandaEtiket = Etiket("EngineUzakKumandaBaslik",
                                   QStringLiteral("Activate control of local controllers and send commands to the "
                                                  "remote engine. (Restart required)"),
                                   uzak);
    kumandaEtiket->setWordWrap(true);
    new TKutuEtiket(kumandaEtiket, EngineUzakKumanda);
    kumandaSatir->addWidget(EngineUzakKumanda, 0, Qt::AlignTop);
    kumandaSatir->addWidget(kumandaEtiket, 1);
    g->addRow(kumandaSatir);

    dis->addWidget(EngineLokalSec);
    dis->addWidget(lokal);
    dis->addSpacing(12);
    dis->addWidget(EngineUzakSec);
    dis->addWidget(uzak);
    dis->addStretch(1);
    // lower() keeps the band behind the radio buttons and fields that share its parent.
    EngineSecimZemin->lower();
    return sayfa;
}

QWidget* TAyarEkran::MosSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Mos");
    auto* dis = new QVBoxLayout(sayfa);
    MosSayfalar = Adla(new QTabWidget(sayfa), "MosSayfalar");
    dis->addWidget(MosSayfalar);

    auto* baglanti = Adla(new QWidget, "MosSayfaBaglanti");
    auto* bDis = new QVBoxLayout(baglanti);
    auto* durumSatir = new QHBoxLayout;
    MosBaslat = Adla(new QPushButton(QStringLiteral("Start MOS"), baglanti), "MosBaslat");
    MosDurdur = Adla(new QPushButton(QStringLiteral("Stop MOS"), baglanti), "MosDurdur");
    // autoDefault is off so Enter in a field goes to OK, not to Start or Stop.
    for (QPushButton* d : {MosBaslat, MosDurdur})
        d->setAutoDefault(false);
    MosDurum = Etiket("MosDurum", QString(), baglanti);
    durumSatir->addWidget(MosBaslat);
    durumSatir->addWidget(MosDurdur);
    durumSatir->addWidget(MosDurum, 1);
    bDis->addLayout(durumSatir);
    auto* formAlan = new QWidget(baglanti);
    QFormLayout* f = Form(formAlan);
    MosMosID = Yazi("MosMosID", formAlan);
    MosMosID->setToolTip(QStringLiteral("Alias of this machine."));
    MosMosID->setMinimumWidth(260);
    Satir(f, "MosMosIDBaslik", QStringLiteral("Teleprompter MOS ID"), MosMosID, formAlan);
    // Ports 32 to 65535 here, unlike the engine ports; MosBaslatClick reads them from the box
    // text.
    MosPortLower = Sayi("MosPortLower", 32, 65535, 1, formAlan, QStringLiteral("Default is 10540"));
    MosPortUpper = Sayi("MosPortUpper", 32, 65535, 1, formAlan, QStringLiteral("Default is 10541"));
    auto* portSatir = new QHBoxLayout;
    portSatir->addWidget(MosPortLower);
    portSatir->addWidget(MosPortUpper);
    Satir(f, "MosPortBaslik", QStringLiteral("Ports (Lower/Upper)"), portSatir, MosPortLower, formAlan);
    MosNcsAdres = Yazi("MosNcsAdres", formAlan);
    MosNcsAdres->setMinimumWidth(260);
    Satir(f, "MosNcsAdresBaslik", QStringLiteral("Remote NCS Address"), MosNcsAdres, formAlan);
    MosNcsID = Yazi("MosNcsID", formAlan);
    MosNcsID->setMinimumWidth(260);
    Satir(f, "MosNcsIDBaslik", QStringLiteral("Remote NCS ID"), MosNcsID, formAlan);
    MosLog = Kutu("MosLog", QStringLiteral("Logging"), formAlan);
    f->addRow(QString(), MosLog);
    bDis->addWidget(formAlan);
    bDis->addStretch(1);
    MosSayfalar->addTab(baglanti, QStringLiteral("Connection"));

    auto* tercih = Adla(new QWidget, "MosSayfaTercihler");
    auto* t = new QVBoxLayout(tercih);
    MosAkislariTut = Kutu("MosAkislariTut", QStringLiteral("Keep rundowns"), tercih);
    MosBaslikNodaSayfaGoster = Kutu("MosBaslikNodaSayfaGoster", QStringLiteral("Show page number in story id"), tercih);
    MosBasliktaSayfaGoster = Kutu("MosBasliktaSayfaGoster", QStringLiteral("Show page number in header"), tercih);
    MosEkMetinler = Kutu("MosEkMetinler", QStringLiteral("Show additional texts"), tercih);
    MosHaberciGoster = Kutu("MosHaberciGoster", QStringLiteral("Show presenter names"), tercih);
    MosOtoGuncelOtoSec =
        Kutu("MosOtoGuncelOtoSec", QStringLiteral("Auto select Auto-Update when rundown load"), tercih);
    for (QCheckBox* k : {MosAkislariTut, MosBaslikNodaSayfaGoster, MosBasliktaSayfaGoster, MosEkMetinler,
                         MosHaberciGoster, MosOtoGuncelOtoSec})
        t->addWidget(k);

    auto* ayiraclar = new QHBoxLayout;
    auto* parSutun = new QVBoxLayout;
    MosParGizle = Kutu("MosParGizle", QStringLiteral("Remove between brackets:"), tercih);
    parSutun->addWidget(MosParGizle);
    MosParGizlePanel = Adla(new QWidget(tercih), "MosParGizlePanel");
    auto* parPanel = new QHBoxLayout(MosParGizlePanel);
    parPanel->setContentsMargins(0, 0, 0, 0);
    // Two columns per row with both headers hidden; rows are added by "+" and removed by "-".
    MosParGizleGrid = Adla(new QTableWidget(0, 2, MosParGizlePanel), "MosParGizleGrid");
    MosParGizleGrid->horizontalHeader()->hide();
    MosParGizleGrid->verticalHeader()->hide();
    MosParGizleGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    MosParGizleGrid->setFixedSize(160, 110);
    parPanel->addWidget(MosParGizleGrid);
    auto* parDugmeler = new QVBoxLayout;
    auto* ekle = Adla(new QToolButton(MosParGizlePanel), "MosParGizleEkle");
    ekle->setText(QStringLiteral("+"));
    ekle->setToolTip(QStringLiteral("Add a bracket pair"));
    auto* sil = Adla(new QToolButton(MosParGizlePanel), "MosParGizleSil");
    sil->setText(QStringLiteral("-"));
    sil->setToolTip(QStringLiteral("Delete the bracket pair"));
    parDugmeler->addWidget(ekle);
    parDugmeler->addWidget(sil);
    parDugmeler->addStretch(1);
    parPanel->addLayout(parDugmeler);
    parSutun->addWidget(MosParGizlePanel);
    ayiraclar->addLayout(parSutun);

    auto* yorumSutun = new QVBoxLayout;
    MosYorumAyiraclar = Kutu("MosYorumAyiraclar", QStringLiteral("Comment brackets:"), tercih);
    yorumSutun->addWidget(MosYorumAyiraclar);
    MosYorumPanel = Adla(new QWidget(tercih), "MosYorumPanel");
    auto* yorumIzgara = new QGridLayout(MosYorumPanel);
    yorumIzgara->setContentsMargins(0, 0, 0, 0);
    // At most 5 characters per comment bracket.
    MosYorumAyiracA = Yazi("MosYorumAyiracA", MosYorumPanel, 5);
    MosYorumAyiracB = Yazi("MosYorumAyiracB", MosYorumPanel, 5);
    MosYorumAyiracRenkA = Adla(new TRenkSecici(TRenkSecici::YaziRenkleri(), MosYorumPanel), "MosYorumAyiracRenkA");
    MosYorumAyiracRenkB = Adla(new TRenkSecici(TRenkSecici::YaziRenkleri(), MosYorumPanel), "MosYorumAyiracRenkB");
    for (QLineEdit* e : {MosYorumAyiracA, MosYorumAyiracB})
        e->setFixedWidth(60);
    yorumIzgara->addWidget(MosYorumAyiracA, 0, 0);
    yorumIzgara->addWidget(MosYorumAyiracRenkA, 0, 1);
    yorumIzgara->addWidget(MosYorumAyiracB, 1, 0);
    yorumIzgara->addWidget(MosYorumAyiracRenkB, 1, 1);
    yorumSutun->addWidget(MosYorumPanel);
    yorumSutun->addStretch(1);
    ayiraclar->addLayout(yorumSutun);
    t->addLayout(ayiraclar);

    MosAkislariBastaYukle =
        Kutu("MosAkislariBastaYukle", QStringLiteral("Auto-load active rundowns on startup"), tercih);
    t->addWidget(MosAkislariBastaYukle);
    t->addStretch(1);
    MosSayfalar->addTab(tercih, QStringLiteral("Preferences"));
    return sayfa;
}

QWidget* TAyarEkran::FtpSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Ftp");
    auto* izgara = new QGridLayout(sayfa);
    int satir = 0;
    // Puts the label in column 0 and the field across columns 1 to 3 of the next grid row; arkadas
    // names the label's buddy when the field is a container.
    const auto ekle = [&](const char* etiketAd, const QString& metin, QWidget* alan, QWidget* arkadas = nullptr) {
        QLabel* e = Etiket(etiketAd, metin, sayfa);
        e->setBuddy(arkadas ? arkadas : alan);
        izgara->addWidget(e, satir, 0, Qt::AlignRight);
        izgara->addWidget(alan, satir, 1, 1, 3);
        ++satir;
        return e;
    };
    INewsAdres = Yazi("INewsAdres", sayfa);
    ekle("INewsAdresBaslik", QStringLiteral("Address"), INewsAdres);
    INewsPort = Sayi("INewsPort", 0, 65535, 1, sayfa);
    auto* portSatir = new QWidget(sayfa);
    auto* p = new QHBoxLayout(portSatir);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(INewsPort);
    INewsFtpSecure = Kutu("INewsFtpSecure", QStringLiteral("Secure"), portSatir);
    INewsFtpPassive = Kutu("INewsFtpPassive", QStringLiteral("Passive"), portSatir);
    INewsFtpBinary = Kutu("INewsFtpBinary", QStringLiteral("Binary"), portSatir);
    p->addWidget(INewsFtpSecure);
    p->addWidget(INewsFtpPassive);
    p->addWidget(INewsFtpBinary);
    p->addStretch(1);
    // The row widget holds the port box and three check boxes; the label's buddy is the port box.
    ekle("INewsPortBaslik", QStringLiteral("Port"), portSatir, INewsPort);
    INewsKullanici = Yazi("INewsKullanici", sayfa);
    ekle("INewsKullaniciBaslik", QStringLiteral("Username"), INewsKullanici);
    INewsParola = Yazi("INewsParola", sayfa);
    INewsParola->setEchoMode(QLineEdit::Password);
    ekle("INewsParolaBaslik", QStringLiteral("Password"), INewsParola);
    INewsDizin = Yazi("INewsDizin", sayfa);
    ekle("InewsDizinBaslik", QStringLiteral("Initial Dir"), INewsDizin);

    auto* liste = new QWidget(sayfa);
    auto* l = new QHBoxLayout(liste);
    l->setContentsMargins(0, 0, 0, 0);
    // One rundown path per line; no wrapping, so each path stays on one line.
    INewsRundownListe = Adla(new QPlainTextEdit(liste), "INewsRundownListe");
    INewsRundownListe->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(INewsRundownListe, 1);
    auto* ld = new QVBoxLayout;
    const auto dugme = [&](const char* ad, const QString& metin, const QString& ipucu) {
        auto* d = Adla(new QToolButton(liste), ad);
        d->setText(metin);
        d->setToolTip(ipucu);
        d->setMinimumWidth(28);
        ld->addWidget(d);
        return d;
    };
    dugme("INewsDizinBul", QStringLiteral("+"), QStringLiteral("Add rundowns from the server"));
    dugme("INewsDizinSil", QStringLiteral("-"), QStringLiteral("Remove the rundown"));
    dugme("INewsDizinYukari", QString(QChar(0x25B2)), QStringLiteral("Move the rundown up"));
    dugme("INewsDizinAsagi", QString(QChar(0x25BC)), QStringLiteral("Move the rundown down"));
    ld->addStretch(1);
    l->addLayout(ld);
    // The label's buddy is the memo inside the container, and the label is aligned to the top of
    // the taller row.
    QLabel* listeEtiket = ekle("INewsRundownListeBaslik", QStringLiteral("Rundown List:"), liste, INewsRundownListe);
    izgara->setAlignment(listeEtiket, Qt::AlignRight | Qt::AlignTop);
    auto* bul = Adla(new QPushButton(QStringLiteral("Find All Rundowns"), sayfa), "INewsTumRundownBul");
    bul->setToolTip(QStringLiteral("Find all rundowns below the initial folder"));
    bul->setAutoDefault(false);
    izgara->addWidget(bul, satir++, 1, 1, 3, Qt::AlignLeft);
    // The worker that runs Find All; the destructor stops it.
    FFtpIs = new TFtpIlerleme(sayfa);
    izgara->addWidget(FFtpIs, satir++, 1, 1, 3);

    auto* alt = new QWidget(sayfa);
    auto* a = new QGridLayout(alt);
    a->setContentsMargins(0, 0, 0, 0);
    INewsEnabled = Kutu("INewsEnabled", QStringLiteral("Enabled"), alt);
    INewsLogging = Kutu("INewsLogging", QStringLiteral("Logging"), alt);
    a->addWidget(INewsEnabled, 0, 0);
    a->addWidget(INewsLogging, 1, 0);
    QLabel* gizleEtiket = Etiket("INewsCCGizleBaslik", QStringLiteral("CC Hide"), alt);
    // Both CC boxes have separate caption labels; INewsCCKural enables and disables the second
    // label too.
    INewsCCGizle = Kutu("INewsCCGizle", QString(), alt);
    new TKutuEtiket(gizleEtiket, INewsCCGizle);
    INewsCCRenkliBaslik = Etiket("INewsCCRenkliBaslik", QStringLiteral("CC Alternate Color"), alt);
    INewsCCRenkli = Kutu("INewsCCRenkli", QString(), alt);
    new TKutuEtiket(INewsCCRenkliBaslik, INewsCCRenkli);
    a->addWidget(INewsCCGizle, 0, 1);
    a->addWidget(gizleEtiket, 0, 2);
    a->addWidget(INewsCCRenkli, 1, 1);
    a->addWidget(INewsCCRenkliBaslik, 1, 2);
    a->setColumnStretch(3, 1);
    izgara->addWidget(alt, satir++, 1, 1, 3);
    izgara->setColumnStretch(1, 1);
    return sayfa;
}

QWidget* TAyarEkran::KisayolSayfa()
{
    auto* sayfa = Adla(new QWidget, "Sayfa_Kisayol");
    auto* dis = new QVBoxLayout(sayfa);
    auto* ana = Adla(new QGroupBox(QStringLiteral("Global Hotkeys"), sayfa), "KisayolAnaBaslik");
    auto* anaSutun = new QVBoxLayout(ana);
    auto* aktifSatir = new QHBoxLayout;
    KisayolAktif = Kutu("KisayolAktif", QString(), ana);
    QLabel* aktifEtiket = Etiket("KisayolAktifBaslik", QStringLiteral("Enable Global Hotkeys"), ana);
    new TKutuEtiket(aktifEtiket, KisayolAktif);
    aktifEtiket->setBuddy(KisayolAktif);
    aktifSatir->addWidget(KisayolAktif);
    aktifSatir->addWidget(aktifEtiket, 1);
    anaSutun->addLayout(aktifSatir);
    KisayolAnaPanel = Adla(new QWidget(ana), "KisayolAnaPanel");
    auto* izgara = new QGridLayout(KisayolAnaPanel);
    // Adds one hotkey row to grid g at row i; ctrlAlt puts the "Ctrl+Alt+" prefix label in column
    // 1.
    const auto satir = [&](QWidget* ust, QGridLayout* g, int i, const char* etiketAd, const char* ad,
                           const QString& metin, bool ctrlAlt = true) {
        QLabel* etiket = Etiket(etiketAd, metin, ust);
        g->addWidget(etiket, i, 0, Qt::AlignRight);
        // The editor's jump key is the plain key, only the global ones take Ctrl+Alt.
        if (ctrlAlt)
            g->addWidget(new QLabel(QStringLiteral("Ctrl+Alt+"), ust), i, 1);
        QComboBox* c = Liste(ad, TusAdlari(), ust);
        etiket->setBuddy(c);
        g->addWidget(c, i, 2);
        return c;
    };
    Kisayol_BaslatDurdur = satir(KisayolAnaPanel, izgara, 0, "Kisayol_BaslatDurdurBaslik", "Kisayol_BaslatDurdur",
                                 QStringLiteral("Play / Stop"));
    Kisayol_HizYukari =
        satir(KisayolAnaPanel, izgara, 1, "Kisayol_HizYukariBaslik", "Kisayol_HizYukari", QStringLiteral("Speed Up"));
    Kisayol_HizAsagi =
        satir(KisayolAnaPanel, izgara, 2, "Kisayol_HizAsagiBaslik", "Kisayol_HizAsagi", QStringLiteral("Speed Down"));
    Kisayol_BosEkran =
        satir(KisayolAnaPanel, izgara, 3, "Kisayol_BosEkranBaslik", "Kisayol_BosEkran", QStringLiteral("Blank Screen"));
    Kisayol_FtpGuncelle = satir(KisayolAnaPanel, izgara, 4, "Kisayol_FtpGuncelleBaslik", "Kisayol_FtpGuncelle",
                                QStringLiteral("FTP Update"));
    izgara->setColumnStretch(3, 1);
    anaSutun->addWidget(KisayolAnaPanel);
    dis->addWidget(ana);

    auto* editor = Adla(new QGroupBox(QStringLiteral("Editor Hotkeys"), sayfa), "KisayolEditorBaslik");
    auto* editorIzgara = new QGridLayout(editor);
    Kisayol_ImleceGit = satir(editor, editorIzgara, 0, "Kisayol_ImleceGitBaslik", "Kisayol_ImleceGit",
                              QStringLiteral("Jump to Cursor"), false);
    editorIzgara->setColumnStretch(3, 1);
    dis->addWidget(editor);
    auto* sifirla = Adla(new QPushButton(QStringLiteral("Reset to default"), sayfa), "KisayolSifirla");
    sifirla->setAutoDefault(false);
    dis->addWidget(sifirla, 0, Qt::AlignLeft);
    dis->addStretch(1);
    return sayfa;
}

void TAyarEkran::Bagla()
{
    // Each connected body runs through KorumaliCalistir with this dialog's prefix.
    const auto bagla = [this](auto* gonderen, auto sinyal, std::function<void()> govde) {
        connect(gonderen, sinyal, this, [govde = std::move(govde)] { KorumaliCalistir(kHataOnEk, govde); });
    };
    bagla(KomutUygula, &QPushButton::clicked, [this] { KomutUygulaClick(KomutUygula); });
    bagla(KomutTamam, &QPushButton::clicked, [this] { KomutTamamClick(); });
    bagla(KomutVazgec, &QPushButton::clicked, [this] { reject(); });
    for (QAbstractButton* d : EditorHizalaGrup->buttons()) {
        // Every button in the group was created as a QToolButton in EditorSayfa.
        auto* t = static_cast<QToolButton*>(d);
        bagla(t, &QToolButton::clicked, [this, t] { HizalaClick(t); });
    }
    // "Auto" turns both header colour pickers off; unchecking turns them back on.
    bagla(EditorBaslikRenkOto, &QCheckBox::toggled, [this] {
        EditorBaslikRenk->setEnabled(!EditorBaslikRenkOto->isChecked());
        EditorBaslikRenk2->setEnabled(!EditorBaslikRenkOto->isChecked());
    });
    bagla(OnizleFlip, &QCheckBox::toggled, [this] { OnizleOrnekCiz(); });
    bagla(OnizleMirror, &QCheckBox::toggled, [this] { OnizleOrnekCiz(); });
    bagla(EngineLokalSec, &QRadioButton::toggled, [this] { EngineSecimDegisti(); });
    bagla(MosBaslat, &QPushButton::clicked, [this] { MosBaslatClick(); });
    bagla(MosDurdur, &QPushButton::clicked, [this] { MosDurdurClick(); });
    // The timer runs every 500 ms from FormCreate on and keeps the MOS state label current.
    bagla(&MosDurumSaat, &QTimer::timeout, [this] { MosDurumGuncelle(); });
    // These buttons were given no member; they are found by the names set on them in MosSayfa,
    // FtpSayfa and KisayolSayfa.
    bagla(findChild<QToolButton*>(QStringLiteral("MosParGizleEkle")), &QToolButton::clicked,
          [this] { MosParGizleEkleClick(); });
    bagla(findChild<QToolButton*>(QStringLiteral("MosParGizleSil")), &QToolButton::clicked,
          [this] { MosParGizleSilClick(); });
    bagla(MosParGizle, &QCheckBox::toggled, [this] { MosParGizlePanel->setEnabled(MosParGizle->isChecked()); });
    bagla(MosYorumAyiraclar, &QCheckBox::toggled,
          [this] { MosYorumPanel->setEnabled(MosYorumAyiraclar->isChecked()); });
    bagla(INewsCCGizle, &QCheckBox::toggled, [this] { INewsCCKural(); });
    bagla(findChild<QToolButton*>(QStringLiteral("INewsDizinBul")), &QToolButton::clicked,
          [this] { INewsDizinBulClick(); });
    bagla(findChild<QToolButton*>(QStringLiteral("INewsDizinSil")), &QToolButton::clicked,
          [this] { INewsDizinSilClick(); });
    bagla(findChild<QToolButton*>(QStringLiteral("INewsDizinYukari")), &QToolButton::clicked,
          [this] { INewsDizinTasi(-1); });
    bagla(findChild<QToolButton*>(QStringLiteral("INewsDizinAsagi")), &QToolButton::clicked,
          [this] { INewsDizinTasi(1); });
    bagla(findChild<QPushButton*>(QStringLiteral("INewsTumRundownBul")), &QPushButton::clicked,
          [this] { INewsTumRundownBulClick(); });
    bagla(KisayolAktif, &QCheckBox::toggled, [this] { KisayolAnaPanel->setEnabled(KisayolAktif->isChecked()); });
    bagla(findChild<QPushButton*>(QStringLiteral("KisayolSifirla")), &QPushButton::clicked,
          [this] { KisayolSifirlaClick(); });
}

bool TAyarEkran::eventFilter(QObject* nesne, QEvent* olay)
{
    // A click (on release) or Space on a folder link opens that folder; returning true stops the
    // label from handling the event further.
    if ((nesne == GenelDizinGosterAyar || nesne == GenelDizinGosterLog) &&
        (olay->type() == QEvent::MouseButtonRelease ||
         (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(olay)->key() == Qt::Key_Space))) {
        // The folder is read at the moment of the click.
        const QString dizin = nesne == GenelDizinGosterAyar ? Ayar.DizinCalisma : Ayar.DizinLog;
        KorumaliCalistir(kHataOnEk, [&] { DizinGoster(dizin); });
        return true;
    }
    // The font picker's moving keys; the key goes on to the picker afterwards.
    if (nesne == EditorDefaultFont && olay->type() == QEvent::KeyPress) {
        // Example with 8 families: Up at index 0 gives -1 (no selection), PageDown at 5 gives 7,
        // Home gives 0, End gives 7; with an empty list Home and End both give -1.
        const int n = EditorDefaultFont->count();
        const int i = EditorDefaultFont->currentIndex();
        int yeni = i;
        switch (static_cast<QKeyEvent*>(olay)->key()) {
        case Qt::Key_Up:
            yeni = std::max(i - 1, -1);
            break;
        case Qt::Key_Down:
            yeni = std::min(i + 1, n - 1);
            break;
        case Qt::Key_PageUp:
            yeni = std::max(i - 10, -1);
            break;
        case Qt::Key_PageDown:
            yeni = std::min(i + 10, n - 1);
            break;
        case Qt::Key_Home:
            yeni = n > 0 ? 0 : -1;
            break;
        case Qt::Key_End:
            yeni = n - 1;
            break;
        default:
            return false;
        }
        // The handled key is consumed here by returning true.
        EditorDefaultFont->setCurrentIndex(yeni);
        return true;
    }
    return QDialog::eventFilter(nesne, olay);
}

void TAyarEkran::FormCreate()
{
    // HizalaIsaretle runs before AyarlariGoster so a button is marked even before a value is read.
    EditorSayfalar->setCurrentIndex(0);
    MosSayfalar->setCurrentIndex(0);
    HizalaIsaretle();
    MosDurumSaat.setInterval(500);
    MosDurumSaat.start();
    AyarlariGoster();
    MosDurumGuncelle();

    QStringList dosyalar;
    // The language list is every ".lang" file in the program's Lang folder.
    DosyalariListele(Ayar.DizinProgram + QStringLiteral("Lang/*.lang"), dosyalar, faArsiv);
    QStringList adlar;
    Diller.clear();
    for (const QString& dosya : dosyalar) {
        // The code is the file name without its 5-character ".lang", for example "en.lang" gives
        // "en".
        const QString kod = dosya.left(dosya.size() - 5);
        QString ad;
        try {
            ad = TIniDosya::OkumakIcinAc(Ayar.DizinProgram + QStringLiteral("Lang/") + dosya)
                     .OkuMetin(QStringLiteral("Language"), QStringLiteral("Name"));
        } catch (const std::exception& e) {
            // A file that cannot be read is logged and still listed, shown by its code.
            KorumaHataYaz(kHataOnEk + QString::fromUtf8(e.what()));
        }
        Diller.append(kod);
        // Diller and the list items stay parallel: index i of GenelDil is the language with code
        // Diller[i].
        adlar.append(Kirp(ad).isEmpty() ? kod : ad);
    }
    GenelDil->setUpdatesEnabled(false);
    GenelDil->clear();
    GenelDil->addItems(adlar);
    // An active language with no file gives index -1, nothing selected, and Apply then leaves
    // AktifDil as it is.
    GenelDil->setCurrentIndex(int(Diller.indexOf(Ayar.AktifDil)));
    GenelDil->setUpdatesEnabled(true);
}

void TAyarEkran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Translation and accessible names are applied once, on the first show.
    if (!FIlkGosterim)
        return;
    FIlkGosterim = false;
    KorumaliCalistir(kHataOnEk, [this] { FormShow(); });
}

void TAyarEkran::FormShow()
{
    // Translation runs before the accessible names, so hints read by ErisimAdlari are the
    // translated ones.
    TDil::DilUygula_StudioAyarlar(*this);
    ErisimAdlari();
    INewsCCKural();
    // INewsCCKural and MosDurumGuncelle run again after translation; MosDurumGuncelle sets the
    // state text through TDil::Dil.
    MosDurumGuncelle();
}

void TAyarEkran::ErisimAdlari()
{
    // Fields that no label of their own names.
    const struct {
        QWidget* alan;
        const char* ad;
    } adsizlar[] = {{EditorBaslikRenk2, "Header Text Color"},
                    {MosPortLower, "Lower port"},
                    {MosPortUpper, "Upper port"},
                    {MosParGizleGrid, "Bracket pairs to remove"},
                    {MosYorumAyiracA, "Opening comment bracket"},
                    {MosYorumAyiracB, "Closing comment bracket"},
                    {MosYorumAyiracRenkA, "Opening comment bracket color"},
                    {MosYorumAyiracRenkB, "Closing comment bracket color"}};
    // Each of these fields is named by its fixed English text, which the label-less fields would
    // otherwise lack.
    for (const auto& a : adsizlar)
        a.alan->setAccessibleName(QLatin1String(a.ad));
    // A button that shows a mark ("B", "+", an arrow) is read by its hint, which says what it does.
    for (const char* ad : {"EditorDefaultFontBold", "EditorHizalaSol", "EditorHizalaOrta", "EditorHizalaSag",
                           "EditorHizalaGenis", "MosParGizleEkle", "MosParGizleSil", "INewsDizinBul", "INewsDizinSil",
                           "INewsDizinYukari", "INewsDizinAsagi"}) {
        // A missing name is skipped, because findChild returns null when no child has it.
        if (auto* d = findChild<QToolButton*>(QLatin1String(ad)))
            d->setAccessibleName(d->toolTip());
    }
    ErisimAdlariVer(this);
}

void TAyarEkran::done(int sonuc)
{
    // The open page is kept in AyarDurum whatever the result, and AyarEkranAc opens there next
    // time when no page is asked for.
    AyarDurum.AyarSayfaSira = Sayfalar->currentIndex();
    QDialog::done(sonuc);
}

// ---- Settings <-> controls ----

void TAyarEkran::AyarlariGoster()
{
    GenelLog->setChecked(Ayar.LogAktif);

    // A family this machine lacks is shown unselected and kept as stored.
    EditorDefaultFont->setCurrentIndex(EditorDefaultFont->findText(Ayar.Editor_DefaultFont, Qt::MatchFixedString));
    EditorDefaultFontBold->setChecked(Ayar.Editor_DefaultFontBold);
    SayiGoster(*EditorDefaultFontSize, Ayar.Editor_DefaultFontSize);
    // The stored alignment string goes into the tooltip unchanged; HizalaIsaretle marks its
    // button.
    EditorHizala->setToolTip(Ayar.Editor_DefaultFontAlign);
    HizalaIsaretle();
    EditorKelimeBol->setChecked(Ayar.Editor_KelimeBol);
    Sec(*EditorParaBosluk, Ayar.Editor_ParaBosluk);
    // Both 0 and 100 show "(Default)"; any other value selects "<n>%" if listed, for example 70
    // selects "70%", and an unlisted one such as 75 selects nothing.
    if (Ayar.Editor_BaslikOran == 0 || Ayar.Editor_BaslikOran == 100)
        EditorBaslikOran->setCurrentIndex(0);
    else
        Sec(*EditorBaslikOran, QString::number(Ayar.Editor_BaslikOran) + QLatin1Char('%'));
    EditorBaslikRenk->RenkGoster(Ayar.Editor_BaslikRenk);
    EditorBaslikRenk2->RenkGoster(Ayar.Editor_BaslikRenk2);
    EditorBaslikRenkOto->setChecked(Ayar.Editor_BaslikRenkOto);
    // The pickers are enabled here directly, because setChecked emits toggled only when the state
    // changes, so the toggled handler may not run.
    EditorBaslikRenk->setEnabled(!Ayar.Editor_BaslikRenkOto);
    EditorBaslikRenk2->setEnabled(!Ayar.Editor_BaslikRenkOto);
    SayiGoster(*EditorDefaultMarjin, Ayar.Editor_DefaultMarjin);
    EditorRtlOpsiyon->setChecked(Ayar.Editor_RtlOpsiyon);
    EditorSonBelgeYukle->setChecked(Ayar.SonBelgeKaydet);
    EditorTakipSurekli->setChecked(Ayar.Editor_TakipSurekli);

    Sec(*OnizleFps, QString::number(Ayar.Onizle_Fps));
    Sec(*OnizleOlcek, QString::number(Ayar.Onizle_Olcek));
    OnizleFlip->setChecked(Ayar.Onizle_Flip);
    OnizleMirror->setChecked(Ayar.Onizle_Mirror);
    // The sample is redrawn here because setChecked fires toggled only on a change.
    OnizleOrnekCiz();

    EngineLokalSec->setChecked(Ayar.Engine_Lokal);
    EngineUzakSec->setChecked(!Ayar.Engine_Lokal);
    EngineLokalPort->setValue(Ayar.Engine_LokalPort);
    EngineUzakAdres->setText(Ayar.Engine_UzakAdres);
    EngineUzakPort->setValue(Ayar.Engine_UzakPort);
    EngineUzakKumanda->setChecked(Ayar.Engine_UzakKumanda);
    // EngineSecimDegisti runs here to set the bold text and the band for the value just read.
    EngineSecimDegisti();

    MosMosID->setText(Ayar.Mos_MosID);
    MosPortLower->setValue(Ayar.Mos_PortLower);
    MosPortUpper->setValue(Ayar.Mos_PortUpper);
    MosNcsAdres->setText(Ayar.Mos_NcsAdres);
    MosNcsID->setText(Ayar.Mos_NcsID);
    MosLog->setChecked(Ayar.Mos_Logging);
    MosAkislariTut->setChecked(Ayar.Mos_AkislariTut);
    MosBaslikNodaSayfaGoster->setChecked(Ayar.Mos_BaslikNodaSayfaGoster);
    MosBasliktaSayfaGoster->setChecked(Ayar.Mos_BasliktaSayfaGoster);
    MosEkMetinler->setChecked(Ayar.Mos_EkMetinler);
    MosHaberciGoster->setChecked(Ayar.Mos_HaberciGoster);
    MosOtoGuncelOtoSec->setChecked(Ayar.Mos_OtoGuncelOtoSec);
    // The row count comes from Mos_ParGizleMetinAdet, a negative count giving no rows.
    MosParGizleGrid->setRowCount(std::max(Ayar.Mos_ParGizleMetinAdet, 0));
    for (int i = 0; i < MosParGizleGrid->rowCount(); ++i) {
        const TAyar::TParGizleCift cift =
            i < Ayar.Mos_ParGizleMetinDizi.size() ? Ayar.Mos_ParGizleMetinDizi[i] : TAyar::TParGizleCift{};
        // An all-empty pair leaves its row without items, and AyarlariAl later drops rows that
        // GridSatirDolu does not find filled.
        if (cift[0].isEmpty() && cift[1].isEmpty())
            continue;
        for (int s = 0; s < 2; ++s)
            MosParGizleGrid->setItem(i, s, new QTableWidgetItem(cift[s]));
    }
    MosParGizle->setChecked(Ayar.Mos_ParGizle);
    // Enabled directly for the same reason as the header pickers: toggled may not fire.
    MosParGizlePanel->setEnabled(Ayar.Mos_ParGizle);
    MosYorumAyiraclar->setChecked(Ayar.Mos_YorumAyiraclar);
    MosYorumPanel->setEnabled(Ayar.Mos_YorumAyiraclar);
    MosYorumAyiracA->setText(Ayar.Mos_YorumAyiracA);
    MosYorumAyiracB->setText(Ayar.Mos_YorumAyiracB);
    MosYorumAyiracRenkA->RenkGoster(Ayar.Mos_YorumAyiracRenkA);
    MosYorumAyiracRenkB->RenkGoster(Ayar.Mos_YorumAyiracRenkB);
    MosAkislariBastaYukle->setChecked(Ayar.Mos_AkislariBastaYukle);

    INewsAdres->setText(Ayar.INews.Adres);
    INewsPort->setValue(Ayar.INews.Port);
    INewsFtpSecure->setChecked(Ayar.INews.FtpSecure);
    INewsFtpPassive->setChecked(Ayar.INews.FtpPassive);
    INewsFtpBinary->setChecked(Ayar.INews.FtpBinary);
    INewsKullanici->setText(Ayar.INews.Kullanici);
    INewsParola->setText(Ayar.INews.Parola);
    INewsDizin->setText(Ayar.INews.AnaDizin);
    // The stored list is split by INewsKuyruklar and shown one rundown per line.
    INewsRundownListe->setPlainText(INewsKuyruklar(Ayar.INews.RundownListe).join(QLatin1Char('\n')));
    INewsEnabled->setChecked(Ayar.INews_Enabled);
    INewsLogging->setChecked(Ayar.INews_Logging);
    INewsCCGizle->setChecked(Ayar.INews_CCGizle);
    INewsCCRenkli->setChecked(Ayar.INews_CCRenkli);

    KisayolAktif->setChecked(Ayar.Kisayol_Aktif);
    // The global hotkey panel follows the enable box here too, as toggled may not fire.
    KisayolAnaPanel->setEnabled(Ayar.Kisayol_Aktif);
    KisayolGoster(*Kisayol_BaslatDurdur, Ayar.Kisayol_BaslatDurdur);
    KisayolGoster(*Kisayol_HizYukari, Ayar.Kisayol_HizYukari);
    KisayolGoster(*Kisayol_HizAsagi, Ayar.Kisayol_HizAsagi);
    KisayolGoster(*Kisayol_BosEkran, Ayar.Kisayol_BosEkran);
    KisayolGoster(*Kisayol_FtpGuncelle, Ayar.Kisayol_FtpGuncelle);
    KisayolGoster(*Kisayol_ImleceGit, Ayar.Kisayol_ImleceGit);
}

void TAyarEkran::AyarlariAl()
{
    Ayar.LogAktif = GenelLog->isChecked();
    // GunlukAyarla runs right after LogAktif changes, so it sees the new value.
    Ayar.GunlukAyarla();

    // With no family selected the stored family is kept, matching AyarlariGoster's handling of a
    // missing font.
    if (EditorDefaultFont->currentIndex() >= 0)
        Ayar.Editor_DefaultFont = EditorDefaultFont->currentText();
    Ayar.Editor_DefaultFontBold = EditorDefaultFontBold->isChecked();
    Ayar.Editor_DefaultFontSize = SayiAl(*EditorDefaultFontSize);
    // The alignment comes back from the tooltip that HizalaClick sets.
    Ayar.Editor_DefaultFontAlign = EditorHizala->toolTip();
    Ayar.Editor_KelimeBol = EditorKelimeBol->isChecked();
    Ayar.Editor_ParaBosluk = SeciliMetinGetir(*EditorParaBosluk);
    // "(Default)" or no selection stores 100; otherwise the "%" is removed and the number stored,
    // for example "80%" gives 80, and text that is no number gives 100.
    if (EditorBaslikOran->currentIndex() <= 0) {
        Ayar.Editor_BaslikOran = 100;
    } else {
        QString oran = SeciliMetinGetir(*EditorBaslikOran);
        oran.remove(QLatin1Char('%'));
        bool tamam = false;
        const int n = oran.toInt(&tamam);
        Ayar.Editor_BaslikOran = tamam ? n : 100;
    }
    // A picker that returns no colour leaves the stored colour unchanged.
    if (auto r = EditorBaslikRenk->Renk())
        Ayar.Editor_BaslikRenk = *r;
    if (auto r = EditorBaslikRenk2->Renk())
        Ayar.Editor_BaslikRenk2 = *r;
    Ayar.Editor_BaslikRenkOto = EditorBaslikRenkOto->isChecked();
    Ayar.Editor_DefaultMarjin = SayiAl(*EditorDefaultMarjin);
    Ayar.Editor_RtlOpsiyon = EditorRtlOpsiyon->isChecked();
    Ayar.SonBelgeKaydet = EditorSonBelgeYukle->isChecked();
    Ayar.Editor_TakipSurekli = EditorTakipSurekli->isChecked();

    // An empty selection reads as 0 and is clamped, so FPS becomes 15 and the scale 100.
    Ayar.Onizle_Fps = std::clamp(SeciliSayi(*OnizleFps), 15, 60);
    Ayar.Onizle_Olcek = std::clamp(SeciliSayi(*OnizleOlcek), 100, 250);
    Ayar.Onizle_Flip = OnizleFlip->isChecked();
    Ayar.Onizle_Mirror = OnizleMirror->isChecked();

    Ayar.Engine_Lokal = EngineLokalSec->isChecked();
    Ayar.Engine_LokalPort = EngineLokalPort->value();
    Ayar.Engine_UzakAdres = EngineUzakAdres->text();
    Ayar.Engine_UzakPort = EngineUzakPort->value();
    Ayar.Engine_UzakKumanda = EngineUzakKumanda->isChecked();

    Ayar.Mos_MosID = MosMosID->text();
    Ayar.Mos_PortLower = MosPortLower->value();
    Ayar.Mos_PortUpper = MosPortUpper->value();
    Ayar.Mos_NcsAdres = MosNcsAdres->text();
    Ayar.Mos_NcsID = MosNcsID->text();
    Ayar.Mos_Logging = MosLog->isChecked();
    Ayar.Mos_AkislariTut = MosAkislariTut->isChecked();
    Ayar.Mos_BaslikNodaSayfaGoster = MosBaslikNodaSayfaGoster->isChecked();
    Ayar.Mos_BasliktaSayfaGoster = MosBasliktaSayfaGoster->isChecked();
    Ayar.Mos_EkMetinler = MosEkMetinler->isChecked();
    Ayar.Mos_HaberciGoster = MosHaberciGoster->isChecked();
    Ayar.Mos_OtoGuncelOtoSec = MosOtoGuncelOtoSec->isChecked();
    Ayar.Mos_ParGizleMetinDizi.clear();
    // Only rows that GridSatirDolu finds filled are stored; a missing cell item is an empty string
    // in the pair.
    for (int i = 0; i < MosParGizleGrid->rowCount(); ++i) {
        if (!GridSatirDolu(*MosParGizleGrid, i, {}))
            continue;
        TAyar::TParGizleCift cift;
        for (int s = 0; s < 2; ++s) {
            const QTableWidgetItem* oge = MosParGizleGrid->item(i, s);
            cift[s] = oge ? oge->text() : QString();
        }
        Ayar.Mos_ParGizleMetinDizi.append(cift);
    }
    // The count is rebuilt from the pairs kept, so emptied rows drop out.
    Ayar.Mos_ParGizleMetinAdet = qint32(Ayar.Mos_ParGizleMetinDizi.size());
    // Hiding stays on only if at least one pair remains.
    Ayar.Mos_ParGizle = MosParGizle->isChecked() && Ayar.Mos_ParGizleMetinAdet > 0;
    Ayar.Mos_YorumAyiraclar = MosYorumAyiraclar->isChecked();
    Ayar.Mos_YorumAyiracA = MosYorumAyiracA->text();
    Ayar.Mos_YorumAyiracB = MosYorumAyiracB->text();
    if (auto r = MosYorumAyiracRenkA->Renk())
        Ayar.Mos_YorumAyiracRenkA = *r;
    if (auto r = MosYorumAyiracRenkB->Renk())
        Ayar.Mos_YorumAyiracRenkB = *r;
    Ayar.Mos_AkislariBastaYukle = MosAkislariBastaYukle->isChecked();

    Ayar.INews.Adres = INewsAdres->text();
    Ayar.INews.Port = INewsPort->value();
    Ayar.INews.FtpSecure = INewsFtpSecure->isChecked();
    Ayar.INews.FtpPassive = INewsFtpPassive->isChecked();
    Ayar.INews.FtpBinary = INewsFtpBinary->isChecked();
    Ayar.INews.Kullanici = INewsKullanici->text();
    Ayar.INews.Parola = INewsParola->text();
    Ayar.INews.AnaDizin = INewsDizin->text();
    // Trimmed lines, empty ones dropped from the memo too.
    const QStringList satirlar = RundownSatirlari();
    // The memo is rewritten only when the cleaned text differs, since setPlainText resets its
    // cursor and undo history.
    if (satirlar.join(QLatin1Char('\n')) != INewsRundownListe->toPlainText())
        INewsRundownListe->setPlainText(satirlar.join(QLatin1Char('\n')));
    // The stored list is built from the cleaned lines by INewsKuyrukMetin.
    Ayar.INews.RundownListe = INewsKuyrukMetin(satirlar);
    Ayar.INews_Enabled = INewsEnabled->isChecked();
    Ayar.INews_Logging = INewsLogging->isChecked();
    Ayar.INews_CCGizle = INewsCCGizle->isChecked();
    Ayar.INews_CCRenkli = INewsCCRenkli->isChecked();

    Ayar.Kisayol_Aktif = KisayolAktif->isChecked();
    Ayar.Kisayol_BaslatDurdur = KisayolAl(*Kisayol_BaslatDurdur);
    Ayar.Kisayol_HizYukari = KisayolAl(*Kisayol_HizYukari);
    Ayar.Kisayol_HizAsagi = KisayolAl(*Kisayol_HizAsagi);
    Ayar.Kisayol_BosEkran = KisayolAl(*Kisayol_BosEkran);
    Ayar.Kisayol_FtpGuncelle = KisayolAl(*Kisayol_FtpGuncelle);
    Ayar.Kisayol_ImleceGit = KisayolAl(*Kisayol_ImleceGit);

    // The ids and the newsroom addresses take effect at once; the ports only when the servers start again.
    if (TMosYonetim* mos = FBaglam.Mos) {
        mos->VeriMosID = Ayar.Mos_MosID;
        mos->VeriNcsID = Ayar.Mos_NcsID;
        mos->Yenile();
    }
}

QStringList TAyarEkran::RundownSatirlari() const
{
    // The memo's lines as INewsKuyruklar splits them; used by AyarlariAl.
    return INewsKuyruklar(INewsRundownListe->toPlainText());
}

// ---- Apply and OK ----

bool TAyarEkran::KomutUygulaClick(QObject* sender)
{
    // Port 0 would connect nowhere: refused before anything is taken.
    for (QSpinBox* port : {EngineLokalPort, EngineUzakPort}) {
        if (port->value() < 1) {
            // The Engine page is shown and the wrong port focused and selected, so the operator
            // sees which box is refused.
            Sayfalar->setCurrentIndex(sfEngine);
            port->setFocus();
            port->selectAll();
            Mesaj(QStringLiteral("The port must be a number from 1 to 65535."));
            return false;
        }
    }
    // The values are taken first; the language is chosen next and only then is the window's step
    // called.
    AyarlariAl();
    bool dilSecili = false;
    // An index outside Diller, including -1, leaves AktifDil unchanged and passes false to the
    // apply step.
    if (GenelDil->currentIndex() >= 0 && GenelDil->currentIndex() < Diller.size()) {
        Ayar.AktifDil = Diller[GenelDil->currentIndex()];
        dilSecili = true;
    }
    FBaglam.Uygula(TAyarUygulama{this, dilSecili});
    // Only Apply translates the dialog again and renews the accessible names; OK closes the dialog
    // right after.
    if (sender == KomutUygula) {
        TDil::DilUygula_StudioAyarlar(*this);
        ErisimAdlari();
    }
    return true;
}

void TAyarEkran::KomutTamamClick()
{
    // A refused port stops OK too, and nothing is saved.
    if (!KomutUygulaClick(KomutTamam))
        return;
    // Only OK writes the settings through AyarlariKaydet; Apply puts them in effect without
    // saving.
    Ayar.AyarlariKaydet();
    accept();
}

// ---- Page handlers ----

void TAyarEkran::HizalaClick(QToolButton* dugme)
{
    // The clicked button's tooltip becomes the value, and the marker follows it.
    EditorHizala->setToolTip(dugme->toolTip());
    HizalaIsaretle();
}

// The marker sits on the button of the value; any other value (the empty default too) marks the left one.
void TAyarEkran::HizalaIsaretle()
{
    const QString deger = EditorHizala->toolTip();
    // The first button, the left one, is the fallback; a later button whose tooltip equals the
    // value replaces it.
    QAbstractButton* secili = EditorHizalaGrup->buttons().value(0);
    for (QAbstractButton* d : EditorHizalaGrup->buttons()) {
        if (d->toolTip() == deger)
            secili = d;
    }
    if (secili)
        secili->setChecked(true);
}

void TAyarEkran::EngineSecimDegisti()
{
    const bool lokal = EngineLokalSec->isChecked();
    for (QRadioButton* r : {EngineLokalSec, EngineUzakSec}) {
        QFont f = r->font();
        // Only the checked engine radio is bold.
        f.setBold(r->isChecked());
        r->setFont(f);
    }
    QRadioButton* secili = lokal ? EngineLokalSec : EngineUzakSec;
    // The band starts 16 pixels above and left of the chosen radio button and is taller for the
    // remote block.
    EngineSecimZemin->setGeometry(secili->x() - 16, secili->y() - 16, 560, lokal ? 93 : 165);
    EngineSecimZemin->lower();
}

void TAyarEkran::OnizleOrnekCiz()
{
    OnizleOrnek->Ayarla(OnizleFlip->isChecked(), OnizleMirror->isChecked());
}

void TAyarEkran::MosBaslatClick()
{
    TMosYonetim* mos = FBaglam.Mos;
    // With no MOS manager, or a server already running, the click does nothing.
    if (!mos || mos->SunucuAktif())
        return;
    // The port is read from the box's text; empty text, text that is no number, or a value outside
    // 1..65535 gives 0, for example "10540" gives 10540.
    const auto port = [](const QSpinBox* kutu) {
        bool tamam = false;
        const int n = Kirp(kutu->text()).toInt(&tamam);
        return quint16(tamam && n > 0 && n <= 65535 ? n : 0);
    };
    mos->PortL = port(MosPortLower);
    mos->PortU = port(MosPortUpper);
    mos->SunucuAktifAyarla(true);
    MosDurumGuncelle();
}

void TAyarEkran::MosDurdurClick()
{
    if (TMosYonetim* mos = FBaglam.Mos)
        mos->SunucuAktifAyarla(false);
    MosDurumGuncelle();
}

void TAyarEkran::MosDurumGuncelle()
{
    const TMosYonetim* mos = FBaglam.Mos;
    // The label shows the running state from the manager, and stopped when there is none.
    const bool calisiyor = mos && mos->SunucuAktif();
    MosDurum->setText(calisiyor ? TDil::Dil(QStringLiteral("StdSettings_MosStarted"), QStringLiteral("MOS Started"))
                                : TDil::Dil(QStringLiteral("StdSettings_MosStopped"), QStringLiteral("MOS Stopped")));
    const QColor renk = QColor::fromRgba(calisiyor ? kMosBasladiRenk : kMosDurduRenk);
    MosDurum->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(renk.name()));
}

void TAyarEkran::MosParGizleEkleClick()
{
    // No row is added past kParGizleSatirSinir; the operator is told the limit.
    if (MosParGizleGrid->rowCount() >= kParGizleSatirSinir) {
        Mesaj(QStringLiteral("Max ") + QString::number(kParGizleSatirSinir) + QStringLiteral(" items only!"));
        return;
    }
    MosParGizleGrid->insertRow(MosParGizleGrid->rowCount());
    // The new last row's first cell becomes current so typing starts there.
    MosParGizleGrid->setCurrentCell(MosParGizleGrid->rowCount() - 1, 0);
}

void TAyarEkran::MosParGizleSilClick()
{
    // Which row GridSatirSil removes is decided by that helper.
    GridSatirSil(*MosParGizleGrid);
}

void TAyarEkran::INewsCCKural()
{
    const bool gizle = INewsCCGizle->isChecked();
    // Hiding CC unticks the alternate colour and disables it and its caption; unhiding only
    // enables them again.
    if (gizle && INewsCCRenkli->isChecked())
        INewsCCRenkli->setChecked(false);
    INewsCCRenkli->setEnabled(!gizle);
    INewsCCRenkliBaslik->setEnabled(!gizle);
}

void TAyarEkran::INewsDizinBulClick()
{
    // The picker starts from the initial folder, so an empty one is refused and focused.
    if (Kirp(INewsDizin->text()).isEmpty()) {
        INewsDizin->setFocus();
        Mesaj(QStringLiteral("Please fill required field!"));
        return;
    }
    // The picker opens window-modal and deletes itself on close; its Add calls
    // INewsRundownListeEkle.
    FSecici = AyarAkisSecAc(*this, FDiyalog);
}

void TAyarEkran::INewsRundownListeEkle(const QString& Akis)
{
    const QStringList satirlar = INewsRundownListe->toPlainText().split(QLatin1Char('\n'));
    // Each existing line is compared with the new path by AsciiEsit; a match stops the add and
    // tells the operator.
    for (const QString& s : satirlar) {
        if (AsciiEsit(s, Akis)) {
            Mesaj(QStringLiteral("'%1' rundown already exists!").arg(Akis));
            return;
        }
    }
    QString metin = INewsRundownListe->toPlainText();
    // A line break is added only when the memo has text and does not end with one, so no empty
    // line appears between entries.
    if (!metin.isEmpty() && !metin.endsWith(QLatin1Char('\n')))
        metin += QLatin1Char('\n');
    INewsRundownListe->setPlainText(metin + Akis);
    INewsRundownListe->moveCursor(QTextCursor::End);
}

void TAyarEkran::INewsDizinSilClick()
{
    QTextDocument* belge = INewsRundownListe->document();
    if (INewsRundownListe->toPlainText().isEmpty())
        return;
    const int satir = std::max(INewsRundownListe->textCursor().blockNumber(), 0);
    QTextCursor c(belge->findBlockByNumber(satir));
    c.select(QTextCursor::BlockUnderCursor);
    // The first line has no line break before it: take the one after it instead.
    if (satir == 0) {
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        // A single line has no next block, so the selection grows to the line's end instead, which
        // empties the memo.
        if (c.position() == c.anchor())
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
}

void TAyarEkran::INewsDizinTasi(int yon)
{
    // The lines are swapped as text and the memo rebuilt; a move past the first or last line does
    // nothing.
    QStringList satirlar = INewsRundownListe->toPlainText().split(QLatin1Char('\n'));
    const QTextCursor imlec = INewsRundownListe->textCursor();
    const int satir = imlec.blockNumber();
    const int sutun = imlec.positionInBlock();
    const int hedef = satir + yon;
    if (satir < 0 || hedef < 0 || hedef >= satirlar.size())
        return;
    satirlar.swapItemsAt(satir, hedef);
    INewsRundownListe->setPlainText(satirlar.join(QLatin1Char('\n')));
    QTextCursor c(INewsRundownListe->document()->findBlockByNumber(hedef));
    // The column is kept but clamped to the target line's length (the block length minus its
    // separator), for example moving "ccc" with the cursor at column 3 onto a line of 2 characters
    // puts it at column 2.
    c.setPosition(c.block().position() + std::min(sutun, c.block().length() - 1));
    INewsRundownListe->setTextCursor(c);
}

void TAyarEkran::INewsAyarBaglantiHazirla(TInewsFtpYonetim& ftp) const
{
    // The connection is set up from the FTP page's controls, not from Ayar, so edits not yet
    // applied are already used.
    ftp.BaglantiHazirla(INewsAdres->text(), INewsPort->value(), INewsKullanici->text(), INewsParola->text(),
                        INewsFtpSecure->isChecked(), INewsFtpPassive->isChecked(), INewsFtpBinary->isChecked());
}

void TAyarEkran::INewsTumRundownBulClick()
{
    // A second click while a search runs is ignored.
    if (FFtpIs->Calisiyor())
        return;
    TInewsFtpYonetim& ftp = FFtpIs->Ftp();
    INewsAyarBaglantiHazirla(ftp);
    const QString kok = Kirp(INewsDizin->text());
    // The results are shared so the worker can fill them and the end step can read them after this
    // method returns.
    auto bagli = std::make_shared<bool>(false);
    auto bulunan = std::make_shared<QStringList>();
    // Connecting and listing run on the worker; the list reaches the dialog at the end, or nothing on Cancel.
    FFtpIs->Baslat(
        [&ftp, kok, bagli, bulunan] {
            *bagli = ftp.Baglan();
            if (!*bagli)
                return;
            // On any error the connection is closed with SetAktif(false) and the error passed on
            // to the worker.
            try {
                ftp.FtpDizinleriListele(kok, true, *bulunan);
            } catch (...) {
                ftp.SetAktif(false);
                throw;
            }
            // After a complete search the connection is closed as well.
            ftp.SetAktif(false);
        },
        [this, &ftp, bagli, bulunan](bool iptal, const QString& hata) {
            if (iptal)
                return;
            // When connected, the worker's error is shown; when not, the manager's last error,
            // which Baglan left.
            INewsRundownlarBulundu(*bagli, *bagli ? hata : ftp.SonHata(), *bulunan);
        });
}

void TAyarEkran::INewsRundownlarBulundu(bool bagli, const QString& hata, QStringList bulunan)
{
    // Any error is shown and ends the step; nothing is offered for replacing.
    if (!hata.isEmpty()) {
        FDiyalog.Mesaj(this, TDiyalogTur::Hata, windowTitle(), hata, {});
        return;
    }
    if (!bagli)
        return;
    // Duplicates are removed before the count, so the count is of unique paths.
    bulunan.removeDuplicates();
    if (bulunan.isEmpty()) {
        Mesaj(QStringLiteral("No rundowns found!"));
        return;
    }
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::TamamIptal;
    soru.Baslik = windowTitle();
    // Example: 1 path gives "1 rundown found", 3 give "3 rundowns found", followed by the paths
    // one per line.
    soru.Metin = QString::number(bulunan.size()) + QStringLiteral(" rundown") +
                 (bulunan.size() > 1 ? QStringLiteral("s") : QString()) +
                 QStringLiteral(" found. Replace the Rundown List?\n\n") + bulunan.join(QLatin1Char('\n'));
    // The answer may come after the dialog has closed; the QPointer makes the callback do nothing
    // then.
    QPointer<TAyarEkran> ekran(this);
    FDiyalog.Sor(this, soru, [ekran, bulunan](TDiyalogCevap cevap) {
        if (ekran && cevap == TDiyalogCevap::Tamam)
            ekran->INewsRundownListe->setPlainText(bulunan.join(QLatin1Char('\n')));
    });
}

void TAyarEkran::KisayolSifirlaClick()
{
    // The defaults are F5 to F9 for the global keys and F12 for the editor's jump key.
    Sec(*Kisayol_BaslatDurdur, QStringLiteral("F5"));
    Sec(*Kisayol_HizYukari, QStringLiteral("F6"));
    Sec(*Kisayol_HizAsagi, QStringLiteral("F7"));
    Sec(*Kisayol_BosEkran, QStringLiteral("F8"));
    Sec(*Kisayol_FtpGuncelle, QStringLiteral("F9"));
    Sec(*Kisayol_ImleceGit, QStringLiteral("F12"));
}

void TAyarEkran::DizinGoster(const QString& dizin)
{
    // An empty path does nothing.
    if (dizin.isEmpty())
        return;
    // The folder is created first, so the open call has a folder to show.
    QDir().mkpath(dizin);
    // With an opener it is used; without one, the other DosyaCalistir overload opens the folder.
    if (FAcici)
        DosyaCalistir(*FAcici, dizin);
    else
        DosyaCalistir(dizin);
}

void TAyarEkran::Mesaj(const QString& metin, std::function<void()> bitti)
{
    // A plain message owned by this dialog; bitti runs when it is dismissed.
    FDiyalog.Mesaj(this, TDiyalogTur::Duz, windowTitle(), metin, std::move(bitti));
}

TAyarEkran* AyarEkranAc(TAyarEkranBaglam baglam, IDiyalog& diyalog, IAcici* acici, int sayfa,
                        std::function<void(bool tamam)> kapandi)
{
    auto* form = new TAyarEkran(std::move(baglam), diyalog, acici);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(Qt::WindowModal);
    // A page index outside the tab range, such as -1, opens the page kept in AyarDurum instead.
    const int sira = sayfa >= 0 && sayfa < form->Sayfalar->count() ? sayfa : AyarDurum.AyarSayfaSira;
    form->Sayfalar->setCurrentIndex(sira);
    // kapandi receives true only when the dialog ended accepted, that is by OK.
    QObject::connect(form, &QDialog::finished, form, [kapandi = std::move(kapandi)](int sonuc) {
        if (kapandi)
            KorumaliCalistir(kHataOnEk, [&] { kapandi(sonuc == QDialog::Accepted); });
    });
    // open() returns at once, and the dialog deletes itself on close.
    form->open();
    return form;
}

} // namespace studio
