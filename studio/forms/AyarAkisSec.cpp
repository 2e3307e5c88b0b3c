/*
 * Builds a modal picker that shows the server's folder tree below the settings dialog's initial
 * folder and lets the operator add a lowest-level folder to that dialog's rundown list. On first
 * show, FormShow copies the connection fields into the worker's FTP manager and opens the root
 * item. Each double-click on an unfetched item runs connect-and-list on the TFtpIlerleme worker;
 * ListeGeldi then takes the result on the dialog's side, adds the folder entries as children and
 * tags the item as fetched. FBagli keeps the connection state the last listing left, and Add needs
 * it.
 */
#include "AyarAkisSec.h"

#include "AyarEkran.h"
#include "FtpIlerleme.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/forms/FormYardimci.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>
#include <studio/inews/INewsFtpYonetim.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace studio {

namespace {

const QString kHataOnEk = QStringLiteral("Rundown Select Exception: ");
// Tag 0 means the item's children were never fetched (or the fetch failed), so a double-click
// starts a fetch.
constexpr int kYuklendi = Qt::UserRole; // the item's tag: 1 once its children were fetched

void TagYaz(QTreeWidgetItem* oge, int tag)
{
    oge->setData(0, kYuklendi, tag);
}

int Tag(const QTreeWidgetItem* oge)
{
    return oge->data(0, kYuklendi).toInt();
}

} // namespace

TAyarAkisSec::TAyarAkisSec(TAyarEkran& ayar, IDiyalog& diyalog) : QDialog(&ayar), FAyar(ayar), FDiyalog(diyalog)
{
    setObjectName(QStringLiteral("AyarAkisSec"));
    setWindowTitle(QStringLiteral("Select Rundowns"));
    setFixedSize(368, 560);
    // The manager belongs to the worker; inews only points into it, so it lives exactly as long as
    // Ilerleme.
    Ilerleme = new TFtpIlerleme(this);
    inews = &Ilerleme->Ftp();

    Agac = new QTreeWidget(this);
    Agac->setObjectName(QStringLiteral("Agac"));
    Agac->setHeaderHidden(true);
    Agac->setAccessibleName(QStringLiteral("Folders and rundowns on the server")); // no label names it
    // Opening is ours: the first double-click fetches, later ones fold and unfold.
    Agac->setExpandsOnDoubleClick(false);
    // The root's text, the initial folder, is set in FormShow, because the settings dialog's
    // fields may change before the picker is shown.
    AgacKokOge = new QTreeWidgetItem(Agac);
    TagYaz(AgacKokOge, 0);
    EkleBtn = new QPushButton(QStringLiteral("Add"), this);
    EkleBtn->setObjectName(QStringLiteral("EkleBtn"));
    KapatBtn = new QPushButton(QStringLiteral("Close"), this);
    KapatBtn->setObjectName(QStringLiteral("KapatBtn"));
    // autoDefault is off so Enter in the tree presses neither button.
    for (QPushButton* d : {EkleBtn, KapatBtn}) {
        d->setFixedSize(121, 41);
        d->setAutoDefault(false);
    }

    auto* govde = new QVBoxLayout(this);
    govde->setContentsMargins(16, 16, 16, 16);
    govde->addWidget(Agac, 1);
    govde->addWidget(Ilerleme);
    auto* alt = new QHBoxLayout;
    alt->addWidget(EkleBtn);
    alt->addStretch(1);
    alt->addWidget(KapatBtn);
    govde->addLayout(alt);

    // Each handler runs through KorumaliCalistir with this dialog's prefix, like the other
    // handlers in this file.
    connect(Agac, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* oge) { KorumaliCalistir(kHataOnEk, [&] { AgacKokOgeDblClick(oge); }); });
    connect(EkleBtn, &QPushButton::clicked, this, [this] { KorumaliCalistir(kHataOnEk, [&] { EkleBtnClick(); }); });
    connect(KapatBtn, &QPushButton::clicked, this, &QDialog::close);
}

TAyarAkisSec::~TAyarAkisSec()
{
    // A listing under way is cut and joined before the tree its end would fill goes.
    Ilerleme->Durdur();
}

void TAyarAkisSec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show connects and lists; later shows keep the tree as it is.
    if (!FIlkGosterim)
        return;
    FIlkGosterim = false;
    KorumaliCalistir(kHataOnEk, [this] { FormShow(); });
}

void TAyarAkisSec::FormShow()
{
    FAyar.INewsAyarBaglantiHazirla(*inews);
    AgacKokOge->setText(0, FAyar.INewsDizin->text());
    TagYaz(AgacKokOge, 0);
    // Opening the root at once starts the first listing without a double-click.
    AgacKokOgeDblClick(AgacKokOge);
}

void TAyarAkisSec::AgacKokOgeDblClick(QTreeWidgetItem* oge)
{
    if (!oge)
        return;
    // A fetched item, or any item while a listing runs, only folds or unfolds, so a second
    // double-click never starts a second listing on the same manager.
    if (Tag(oge) != 0 || Ilerleme->Calisiyor()) {
        oge->setExpanded(!oge->isExpanded());
        return;
    }
    // Connecting and listing run on the worker; the tree takes the listing when it has come.
    TInewsFtpYonetim& ftp = *inews;
    const QString yol = OgeYol(oge);
    // The result is shared between the worker body and the end step, so it outlives this call
    // until the end step has read it.
    auto sonuc = std::make_shared<TListeSonuc>();
    Ilerleme->Baslat(
        [&ftp, yol, sonuc] {
            sonuc->Bagli = ftp.Baglan();
            if (!sonuc->Bagli) {
                sonuc->BaglantiHatasi = ftp.SonHata();
                return;
            }
            TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 1"));
            ftp.FtpListele(yol);
            TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 2"));
            sonuc->AcmaHatasi = ftp.SonHata();
            sonuc->Liste = ftp.FtpListe();
        },
        [this, oge, sonuc](bool iptal, const QString& hata) { ListeGeldi(oge, *sonuc, iptal, hata); });
}

void TAyarAkisSec::ListeGeldi(QTreeWidgetItem* oge, const TListeSonuc& sonuc, bool iptal, const QString& hata)
{
    // FBagli is read only here, after the worker has finished, as the header's rule for it
    // requires.
    FBagli = inews->Aktif();
    if (iptal)
        return; // the folder stays unloaded
    if (!hata.isEmpty()) {
        // The folder stays unloaded, so a later double-click tries again.
        FDiyalog.Mesaj(this, TDiyalogTur::Hata, windowTitle(), hata, {});
        return;
    }
    const QString acilmadi = sonuc.Bagli ? sonuc.AcmaHatasi : sonuc.BaglantiHatasi;
    if (!acilmadi.isEmpty())
        FDiyalog.Mesaj(this, TDiyalogTur::Hata, windowTitle(), acilmadi, {});
    // Not connected, or an empty listing: the tag stays 0, so the next double-click on this item
    // fetches again.
    if (!sonuc.Bagli || sonuc.Liste.isEmpty()) {
        oge->setExpanded(!oge->isExpanded());
        return;
    }
    // Painting is paused while the children go in and resumed after, so the tree redraws once.
    Agac->setUpdatesEnabled(false);
    for (const QString& satir : sonuc.Liste) {
        QString ad;
        bool dizin = false;
        // Only lines that parse and name a folder become children; files and unknown lines are
        // skipped.
        if (!ListeGirdiCoz(satir, ad, dizin) || !dizin)
            continue;
        auto* alt = new QTreeWidgetItem(oge);
        alt->setText(0, ad);
        TagYaz(alt, 0);
    }
    Agac->setUpdatesEnabled(true);
    // The tag is set only after a successful fill, so a later double-click folds instead of
    // fetching twice.
    TagYaz(oge, 1);
    oge->setExpanded(true);
}

void TAyarAkisSec::EkleBtnClick()
{
    QTreeWidgetItem* oge = Agac->currentItem();
    if (!FBagli || !oge)
        return;
    // An item with children is a middle level and is refused; an item never opened has no children
    // yet and is accepted.
    if (oge->childCount() > 0) {
        FDiyalog.Mesaj(this, TDiyalogTur::Duz, windowTitle(),
                       QStringLiteral("Please select from the lowest rundown level!"), {});
        return;
    }
    FAyar.INewsRundownListeEkle(OgeYol(oge));
}

// The texts are joined with no separator, for example a root "NEWS." with a child "SHOW" gives
// "NEWS.SHOW", so any separator must already be part of the texts.
QString TAyarAkisSec::OgeYol(const QTreeWidgetItem* oge)
{
    QString yol;
    for (; oge; oge = oge->parent())
        yol.prepend(oge->text(0));
    return yol;
}

bool TAyarAkisSec::ListeGirdiCoz(const QString& satir, QString& ad, bool& dizin)
{
    // Unix style, the group column optional, with a month-day-time/year or an ISO date and time.
    static const QRegularExpression unix(
        QStringLiteral("^([-dlbcps])\\S*\\s+\\d+\\s+\\S+\\s+(?:\\S+\\s+)?\\d+\\s+"
                       "(?:[A-Za-z]{3}\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{2}|\\d{4})|"
                       "\\d{4}-\\d{2}-\\d{2}\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)\\s(.+)$"));
    // DOS style: date, time, <DIR> or a size, name.
    static const QRegularExpression dos(
        QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(?:[AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    // Example: "drwxr-xr-x 2 user group 4096 Jan 5 10:30 SHOWS" matches the first pattern with
    // type "d" and name "SHOWS"; "01-05-24 10:30AM <DIR> SHOWS" matches the second one.
    const QString s = satir.trimmed();
    if (const QRegularExpressionMatch m = unix.match(s); m.hasMatch()) {
        dizin = m.captured(1) == QLatin1String("d");
        ad = m.captured(2).trimmed();
    } else if (const QRegularExpressionMatch d = dos.match(s); d.hasMatch()) {
        dizin = d.captured(1) == QLatin1String("<DIR>");
        ad = d.captured(2).trimmed();
    } else {
        return false;
    }
    // A link shows its target after " -> "; the folder's own name is before it.
    if (const qsizetype ok = ad.indexOf(QLatin1String(" -> ")); ok > 0)
        ad = ad.left(ok);
    // A line naming "." or "..", or a name that came out empty, counts as no entry.
    return !ad.isEmpty() && ad != QLatin1String(".") && ad != QLatin1String("..");
}

TAyarAkisSec* AyarAkisSecAc(TAyarEkran& ayar, IDiyalog& diyalog)
{
    // WA_DeleteOnClose frees the picker on close and open() returns at once, so the pointer
    // returned goes invalid once the picker closes.
    auto* secici = new TAyarAkisSec(ayar, diyalog);
    secici->setAttribute(Qt::WA_DeleteOnClose);
    secici->setWindowModality(Qt::WindowModal);
    secici->open();
    return secici;
}

} // namespace studio
