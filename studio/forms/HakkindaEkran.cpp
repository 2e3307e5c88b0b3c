/*
 * Builds the about form and its turning logo, and routes the version check's prompts through the
 * host program. TLogoGorunum paints a generated square picture turned about its vertical axis,
 * using an angle that a looping animation drives after a start delay. THakkindaEkran stacks a
 * coloured title band, a middle row holding the logo and the two command buttons, and a bottom
 * band with the rights line and a flat button showing a painted word mark. The constructor wires
 * its TSurumDenetim hooks for busy state, messages, yes/no questions and page opening to the
 * TBaglam callbacks. Once a message or question is answered, the form enables the check button
 * again and closes.
 */
#include "HakkindaEkran.h"

#include <shared/core/Koruma.h>
#include <shared/forms/ErisimAd.h>
#include <shared/forms/FormYardimci.h>
#include <shared/lang/Dil.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QString kHataOnEk = QStringLiteral("About Exception: ");
const QColor kArka(0xF0, 0xF8, 0xFF); // alice blue
const QColor kBant(0xB0, 0xC4, 0xDE); // light steel blue
const QColor kKoyu(0x1F, 0x3A, 0x5F);
const QColor kVurgu(0xF5, 0xA6, 0x23);
// Pixel heights of the top and bottom bands. kLogoAlan is the logo column's fixed width and
// kLogoKenar is the side of the generated logo picture.
constexpr int kUstBant = 113;
constexpr int kAltBant = 48;
constexpr int kLogoAlan = 265;
constexpr int kLogoKenar = 180;

// Without autoFillBackground a plain QWidget does not paint its Window palette colour, so the
// colour set here would not show.
void ZeminVer(QWidget* w, const QColor& renk)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, renk);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* Etiket(const char* ad, int punto, QWidget* ust)
{
    auto* etiket = new QLabel(ust);
    etiket->setObjectName(QLatin1String(ad));
    QFont f = etiket->font();
    // punto is applied as a pixel size, not a point size, so label text is measured in the same
    // units as the form's fixed 640x480 pixel size.
    f.setPixelSize(punto);
    etiket->setFont(f);
    etiket->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette p = etiket->palette();
    p.setColor(QPalette::WindowText, kKoyu);
    etiket->setPalette(p);
    return etiket;
}

// The maker's word mark, drawn rather than shipped.
QPixmap FirmaResim()
{
    // 184x48 is the same as the bottom button's fixed size and icon size, so the mark is drawn
    // unscaled.
    QImage resim(184, 48, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kKoyu);
    p.drawRoundedRect(QRectF(4, 6, 36, 36), 8, 8);
    p.setBrush(kVurgu);
    p.drawRect(QRectF(10, 22, 24, 4));
    QFont f;
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kKoyu);
    p.drawText(QRectF(46, 0, 138, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LUMASCRIP"));
    return QPixmap::fromImage(resim);
}

} // namespace

// The picture is generated once per view; paintEvent only transforms it.
TLogoGorunum::TLogoGorunum(QWidget* ust) : QWidget(ust), FResim(LogoResim(kLogoKenar))
{
    setObjectName(QStringLiteral("ResimLogo"));
    setFixedWidth(kLogoAlan);
    ZeminVer(this, kArka);
    FDonus = new QVariantAnimation(this);
    FDonus->setStartValue(0.0);
    FDonus->setEndValue(360.0);
    FDonus->setDuration(kTurMs);
    // A loop count of -1 repeats without end. One turn from 0 to 360 degrees takes kTurMs (17 s),
    // and each step stores the angle and schedules a repaint.
    FDonus->setLoopCount(-1);
    connect(FDonus, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        FAci = v.toDouble();
        update();
    });
    // Owned by the view, so a form closed within the first seconds leaves nothing behind.
    auto* baslat = new QTimer(this);
    baslat->setObjectName(QStringLiteral("LogoBaslat"));
    baslat->setSingleShot(true);
    baslat->setInterval(kBaslamaMs);
    // FDonus is the connection's context, so the start is dropped if the animation is already
    // gone. After kBaslamaMs (5 s) the logo starts turning.
    connect(baslat, &QTimer::timeout, FDonus, [this] { FDonus->start(); });
    baslat->start();
}

QImage TLogoGorunum::LogoResim(int kenar)
{
    QImage resim(kenar, kenar, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF alan(0, 0, kenar, kenar);
    QLinearGradient gecis(alan.topLeft(), alan.bottomRight());
    gecis.setColorAt(0, QColor(0x2E, 0x5C, 0x8A));
    gecis.setColorAt(1, kKoyu);
    p.setPen(Qt::NoPen);
    p.setBrush(gecis);
    // Corner radius is 18% of the side: 32.4 px for kenar 180.
    p.drawRoundedRect(alan, kenar * 0.18, kenar * 0.18);
    // Script lines under a reading pointer.
    p.setBrush(QColor(255, 255, 255, 210));
    for (int i = 0; i < 4; ++i) {
        // With kenar 180 the four bars start at y 46.8, 72, 97.2 and 122.4 and are 10.8 px high,
        // all from x 54. Rows 0 and 2 are 100.8 px wide and rows 1 and 3 are 82.8 px wide.
        const double y = kenar * (0.26 + i * 0.14);
        const double w = kenar * (i % 2 ? 0.46 : 0.56);
        p.drawRoundedRect(QRectF(kenar * 0.30, y, w, kenar * 0.06), kenar * 0.03, kenar * 0.03);
    }
    QPainterPath ok;
    // The pointer is a right-pointing triangle. For kenar 180 its tip is at (41.4, 84.6) and its
    // base runs at x 18 from y 68.4 to 100.8.
    const double orta = kenar * 0.47;
    ok.moveTo(kenar * 0.10, orta - kenar * 0.09);
    ok.lineTo(kenar * 0.23, orta);
    ok.lineTo(kenar * 0.10, orta + kenar * 0.09);
    ok.closeSubpath();
    p.setBrush(kVurgu);
    p.drawPath(ok);
    return resim;
}

void TLogoGorunum::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rotating about the Y axis gives the perspective of a card turning; its back shows the picture mirrored.
    QTransform t;
    // The order matters: the origin moves to the widget centre, the transform turns there, then it
    // shifts back by half the picture, so the picture turns about its own middle in the middle of
    // the widget.
    t.translate(width() / 2.0, height() / 2.0);
    t.rotate(FAci, Qt::YAxis);
    t.translate(-FResim.width() / 2.0, -FResim.height() / 2.0);
    p.setTransform(t);
    p.drawImage(0, 0, FResim);
}

THakkindaEkran::THakkindaEkran(TBaglam baglam, QWidget* sahip) : QDialog(sahip), FBaglam(std::move(baglam))
{
    setObjectName(QStringLiteral("HakkindaEkran"));
    // With CustomizeWindowHint, only the listed title, system menu and close hints remain, so no
    // minimize or maximize button is offered on the fixed-size form.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(640, 480);
    ZeminVer(this, kArka);

    auto* ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("UstBant"));
    ust->setFixedHeight(kUstBant);
    ZeminVer(ust, kBant);
    ProgBaslik = Etiket("ProgBaslik", 40, ust);
    ProgSurum = Etiket("ProgSurum", 17, ust);
    auto* ustSutun = new QVBoxLayout(ust);
    ustSutun->setContentsMargins(24, 8, 16, 8);
    ustSutun->addWidget(ProgBaslik);
    ustSutun->addWidget(ProgSurum);

    ResimLogo = new TLogoGorunum(this);
    SonSurumDenetle = new QPushButton(QStringLiteral("Check New Version..."), this);
    SonSurumDenetle->setObjectName(QStringLiteral("SonSurumDenetle"));
    SonSurumDenetle->setAutoDefault(false);
    KapatBtn = new QPushButton(QStringLiteral("Close"), this);
    KapatBtn->setObjectName(QStringLiteral("KapatBtn"));
    KapatBtn->setDefault(true);
    auto* komutlar = new QVBoxLayout;
    komutlar->addStretch(1);
    komutlar->addWidget(SonSurumDenetle);
    komutlar->addWidget(KapatBtn);
    komutlar->addStretch(1);
    auto* orta = new QHBoxLayout;
    orta->setContentsMargins(0, 0, 32, 0);
    orta->addWidget(ResimLogo);
    orta->addStretch(1);
    orta->addLayout(komutlar);

    auto* alt = new QWidget(this);
    alt->setObjectName(QStringLiteral("AltBant"));
    alt->setFixedHeight(kAltBant);
    ZeminVer(alt, kBant);
    AltHaklar = Etiket("AltHaklar", 12, alt);
    ResimFirma = new QPushButton(alt);
    ResimFirma->setObjectName(QStringLiteral("ResimFirma"));
    ResimFirma->setFlat(true);
    ResimFirma->setAutoDefault(false);
    ResimFirma->setFixedSize(184, 48);
    ResimFirma->setIcon(FirmaResim());
    ResimFirma->setIconSize(QSize(184, 48));
    ResimFirma->setCursor(Qt::PointingHandCursor);
    // The tooltip shows the same page address that ResimFirmaClick opens.
    ResimFirma->setToolTip(QString::fromLatin1(kUrunSayfa));
    ResimFirma->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    auto* altSatir = new QHBoxLayout(alt);
    altSatir->setContentsMargins(16, 0, 0, 0);
    altSatir->addWidget(AltHaklar, 1);
    altSatir->addWidget(ResimFirma);

    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(0);
    ana->addWidget(ust);
    ana->addLayout(orta, 1);
    ana->addWidget(alt);

    // The check object is parented to the form and is deleted with it. Its hooks below capture
    // this directly for that reason.
    FDenetim = new TSurumDenetim(FBaglam.SurumAyar, this);
    FDenetim->OnImlec = [this](bool mesgul) { Imlec(mesgul); };
    FDenetim->OnMesaj = [this](const QString& metin) {
        // With no host message callback, nothing would ever report the message as closed, so the
        // check is finished at once: the button is enabled again and the form closes.
        if (!FBaglam.Mesaj) {
            DenetimBitti();
            return;
        }
        // The host may call back after the form has closed and, under WA_DeleteOnClose, been
        // deleted. The QPointer lets the callback finish the check only if the form still exists.
        FBaglam.Mesaj(metin, [self = QPointer<THakkindaEkran>(this)] {
            if (self)
                self->DenetimBitti();
        });
    };
    FDenetim->OnSoru = [this](const QString& metin, std::function<void(bool)> cevap) {
        if (!FBaglam.EvetHayirSor) {
            DenetimBitti();
            return;
        }
        FBaglam.EvetHayirSor(metin, [self = QPointer<THakkindaEkran>(this), cevap = std::move(cevap)](bool evet) {
            // The answer always reaches the check first, even when the form is gone; only then is
            // the form closed.
            cevap(evet);
            if (self)
                self->DenetimBitti();
        });
    };
    FDenetim->OnAdresAc = [this](const QString& adres) {
        // With an IAcici given, pages open through it; otherwise the desktop opens them, as
        // TBaglam's null case says.
        if (FBaglam.Acici)
            TProYardimci::AdreseGit(*FBaglam.Acici, adres, QStringLiteral("open"), QString());
        else
            TProYardimci::AdreseGit(adres, QStringLiteral("open"), QString());
    };

    // The inner [&] lambdas capture the outer lambda's this by reference. They run synchronously
    // inside KorumaliCalistir, so the reference does not outlive the click.
    connect(KapatBtn, &QPushButton::clicked, this, [this] { KorumaliCalistir(kHataOnEk, [&] { KapatBtnClick(); }); });
    connect(SonSurumDenetle, &QPushButton::clicked, this,
            [this] { KorumaliCalistir(kHataOnEk, [&] { SonSurumDenetleClick(); }); });
    connect(ResimFirma, &QPushButton::clicked, this,
            [this] { KorumaliCalistir(kHataOnEk, [&] { ResimFirmaClick(); }); });

    // FormCreate comes last because it sets texts on the labels and buttons built above.
    FormCreate();
}

THakkindaEkran::~THakkindaEkran()
{
    // A check still asking ends with the form; its hour-glass must not outlive it.
    Imlec(false);
}

void THakkindaEkran::FormCreate()
{
    DilUygula_StudioHakkinda();
    ProgBaslik->setText(QStringLiteral("Lumascrip Studio"));
    // The line is the translated or default word "Version", then the kAyarSurum constant read as
    // UTF-16.
    ProgSurum->setText(TDil::Dil(QStringLiteral("Main_Version"), QStringLiteral("Version")) + QStringLiteral(": ") +
                       QString::fromUtf16(kAyarSurum));
    AltHaklar->setText(QStringLiteral("Copyright \u00A9 Lumascrip. ") +
                       TDil::Dil(QStringLiteral("StdAbout_AboutAllRights"), QStringLiteral("All rights reserved.")));
    ErisimAdlariVer(this);
}

void THakkindaEkran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows the program asks for apply the language again. Spontaneous shows from the window
    // system, such as restoring a minimized window, are skipped.
    if (!e->spontaneous())
        KorumaliCalistir(kHataOnEk, [&] { FormShow(); });
}

void THakkindaEkran::FormShow()
{
    // This repeats the language step FormCreate ran, so a language loaded after construction but
    // before showing is still applied.
    DilUygula_StudioHakkinda();
}

void THakkindaEkran::DilUygula_StudioHakkinda()
{
    // Without a loaded language every lookup returns the text the control holds.
    setWindowTitle(TDil::Dil(QStringLiteral("Main_About"), windowTitle()));
    // Because each fallback is the control's current text, repeated calls with no language loaded
    // leave every caption as it was.
    KapatBtn->setText(TDil::Dil(QStringLiteral("Main_Close"), KapatBtn->text()));
    SonSurumDenetle->setText(TDil::Dil(QStringLiteral("StdAbout_AboutCheckNewVer"), SonSurumDenetle->text()));
    ErisimAdlariVer(this);
}

void THakkindaEkran::KapatBtnClick()
{
    close();
}

void THakkindaEkran::SonSurumDenetleClick()
{
    // The form answers while the server is asked; one check at a time.
    if (FDenetim->SonSurumDenetle(false))
        SonSurumDenetle->setEnabled(false);
}

void THakkindaEkran::DenetimBitti()
{
    SonSurumDenetle->setEnabled(true);
    // Finishing a check also closes the form. With WA_DeleteOnClose from HakkindaEkranAc, closing
    // frees it too.
    close();
}

void THakkindaEkran::ResimFirmaClick()
{
    if (FBaglam.Acici)
        TProYardimci::AdreseGit(*FBaglam.Acici, QString::fromLatin1(kUrunSayfa), QStringLiteral("open"), QString());
    else
        TProYardimci::AdreseGit(QString::fromLatin1(kUrunSayfa), QStringLiteral("open"), QString());
}

void THakkindaEkran::Imlec(bool mesgul)
{
    // The form tracks its own cursor state, so the destructor's Imlec(false) changes the cursor
    // only if this form had set the hour-glass.
    if (mesgul == FImlec)
        return;
    FImlec = mesgul;
    ImlecAyarla(mesgul ? kImlecKumSaati : kImlecVarsayilan);
}

THakkindaEkran* HakkindaEkranAc(QWidget* sahip, THakkindaEkran::TBaglam baglam)
{
    // The form deletes itself when closed, so the returned pointer is valid only until then.
    auto* form = new THakkindaEkran(std::move(baglam), sahip);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowModality(sahip ? Qt::WindowModal : Qt::ApplicationModal);
    form->open();
    return form;
}
