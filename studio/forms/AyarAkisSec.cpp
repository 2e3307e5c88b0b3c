#include "AyarAkisSec.h"

#include "AyarEkran.h"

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

namespace studio {

namespace {

const QString kHataOnEk = QStringLiteral("Rundown Select Exception: ");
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
    inews = std::make_unique<TInewsFtpYonetim>(&FDiyalog);

    Agac = new QTreeWidget(this);
    Agac->setObjectName(QStringLiteral("Agac"));
    Agac->setHeaderHidden(true);
    // Opening is ours: the first double-click fetches, later ones fold and unfold.
    Agac->setExpandsOnDoubleClick(false);
    AgacKokOge = new QTreeWidgetItem(Agac);
    TagYaz(AgacKokOge, 0);
    EkleBtn = new QPushButton(QStringLiteral("Add"), this);
    EkleBtn->setObjectName(QStringLiteral("EkleBtn"));
    KapatBtn = new QPushButton(QStringLiteral("Close"), this);
    KapatBtn->setObjectName(QStringLiteral("KapatBtn"));
    for (QPushButton* d : {EkleBtn, KapatBtn}) {
        d->setFixedSize(121, 41);
        d->setAutoDefault(false);
    }

    auto* govde = new QVBoxLayout(this);
    govde->setContentsMargins(16, 16, 16, 16);
    govde->addWidget(Agac, 1);
    auto* alt = new QHBoxLayout;
    alt->addWidget(EkleBtn);
    alt->addStretch(1);
    alt->addWidget(KapatBtn);
    govde->addLayout(alt);

    connect(Agac, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* oge) { KorumaliCalistir(kHataOnEk, [&] { AgacKokOgeDblClick(oge); }); });
    connect(EkleBtn, &QPushButton::clicked, this, [this] { KorumaliCalistir(kHataOnEk, [&] { EkleBtnClick(); }); });
    connect(KapatBtn, &QPushButton::clicked, this, &QDialog::close);
}

TAyarAkisSec::~TAyarAkisSec() = default;

void TAyarAkisSec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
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
    AgacKokOgeDblClick(AgacKokOge);
}

bool TAyarAkisSec::Baglan()
{
    ImlecAyarla(kImlecKumSaati);
    inews->Baglan();
    ImlecAyarla(kImlecVarsayilan);
    return inews->Aktif();
}

void TAyarAkisSec::AgacKokOgeDblClick(QTreeWidgetItem* oge)
{
    if (!oge)
        return;
    bool yuklendi = false;
    if (Tag(oge) == 0 && Baglan()) {
        TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 1"));
        try {
            inews->FtpListele(OgeYol(oge));
        } catch (const THata& h) {
            // The folder stays unloaded, so a later double-click tries again.
            FDiyalog.Mesaj(this, TDiyalogTur::Hata, windowTitle(), h.Mesaj(), {});
            return;
        }
        TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 2"));
        const QStringList liste = inews->FtpListe();
        if (!liste.isEmpty()) {
            Agac->setUpdatesEnabled(false);
            for (const QString& satir : liste) {
                QString ad;
                bool dizin = false;
                if (!ListeGirdiCoz(satir, ad, dizin) || !dizin)
                    continue;
                auto* alt = new QTreeWidgetItem(oge);
                alt->setText(0, ad);
                TagYaz(alt, 0);
            }
            Agac->setUpdatesEnabled(true);
            TagYaz(oge, 1);
            oge->setExpanded(true);
            yuklendi = true;
        }
    }
    if (!yuklendi)
        oge->setExpanded(!oge->isExpanded());
}

void TAyarAkisSec::EkleBtnClick()
{
    QTreeWidgetItem* oge = Agac->currentItem();
    if (!inews->Aktif() || !oge)
        return;
    if (oge->childCount() > 0) {
        FDiyalog.Mesaj(this, TDiyalogTur::Duz, windowTitle(),
                       QStringLiteral("Please select from the lowest rundown level!"), {});
        return;
    }
    FAyar.INewsRundownListeEkle(OgeYol(oge));
}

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
    return !ad.isEmpty() && ad != QLatin1String(".") && ad != QLatin1String("..");
}

TAyarAkisSec* AyarAkisSecAc(TAyarEkran& ayar, IDiyalog& diyalog)
{
    auto* secici = new TAyarAkisSec(ayar, diyalog);
    secici->setAttribute(Qt::WA_DeleteOnClose);
    secici->setWindowModality(Qt::WindowModal);
    secici->open();
    return secici;
}

} // namespace studio
