/*
 * Shows a one-line progress strip with a Cancel button for FTP work run on the worker FIsci.
 * Baslat shows the strip and a busy cursor, then runs the job. An exception the job throws becomes
 * a message. The end is handed back through Devri to FIsci.Sahip(), where the strip hides and
 * bitti gets the cancel flag and that message. Durdur closes the FTP link and joins the worker;
 * the destructor calls it.
 */
#include "FtpIlerleme.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/forms/FormYardimci.h>
#include <studio/inews/INewsFtpYonetim.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace studio {

TFtpIlerleme::TFtpIlerleme(QWidget* ebeveyn)
    : QWidget(ebeveyn), FFtp(std::make_unique<TInewsFtpYonetim>(nullptr)),
      FIsci(QByteArrayLiteral("inews-ayar"), [this] { FFtp->IptalIste(); })
{
    setObjectName(QStringLiteral("FtpIlerleme"));
    Durum = new QLabel(this);
    Durum->setObjectName(QStringLiteral("FtpIlerlemeDurum"));
    // Folder names come from the server.
    Durum->setTextFormat(Qt::PlainText);
    IptalBtn = new QPushButton(QStringLiteral("Cancel"), this);
    IptalBtn->setObjectName(QStringLiteral("FtpIlerlemeIptal"));
    IptalBtn->setAccessibleName(IptalBtn->text());
    IptalBtn->setAutoDefault(false);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Durum, 1);
    l->addWidget(IptalBtn);
    connect(IptalBtn, &QPushButton::clicked, this, [this] { Iptal(); });
    FFtp->OnDurum = [this](TInewsFtpYonetim*, const QString& metin) {
        // Status lines are shown only while a run is live and not cancelled, so "Cancelling..." is
        // not overwritten by late reports.
        if (FCalisiyor && !FIptal)
            Durum->setText(metin);
    };
    hide();
}

TFtpIlerleme::~TFtpIlerleme()
{
    Durdur();
}

bool TFtpIlerleme::Baslat(std::function<void()> is, TBitti bitti)
{
    // Returns false while a run is going on, and bitti is not called.
    if (FCalisiyor)
        return false;
    // The run before has handed its end over and only returns: joined here, so its stop cannot reach this one.
    FIsci.Durdur();
    FIptal = false;
    // Clears the cancel request left over from the previous run.
    FFtp->IptalKaldir();
    FCalisiyor = true;
    Durum->setText(QStringLiteral("Connecting..."));
    IptalBtn->setEnabled(true);
    show();
    ImlecAyarla(kImlecKumSaati);
    // bitti is copied, not moved, because the failure branch below still needs it.
    const bool basladi = FIsci.Baslat([this, is = std::move(is), bitti] {
        QString hata;
        try {
            is();
        } catch (const std::exception& e) {
            const auto* h = dynamic_cast<const THata*>(&e);
            // THata supplies its own message; any other std::exception gives its what() text.
            // Other exception types are not caught here.
            hata = h ? h->Mesaj() : QString::fromLocal8Bit(e.what());
        }
        FIsci.Devri().Calistir(FIsci.Sahip(), [this, bitti, hata] {
            FCalisiyor = false;
            hide();
            ImlecAyarla(kImlecVarsayilan);
            // Read at the end, so a Cancel clicked while the job was finishing still reports as
            // cancelled.
            const bool iptal = FIptal;
            KorumaliCalistir(QStringLiteral("FTP Exception: "), [&] { bitti(iptal, hata); });
        });
    });
    // If the run cannot start, the state is undone and bitti is called right away with iptal
    // false.
    if (!basladi) {
        FCalisiyor = false;
        hide();
        ImlecAyarla(kImlecVarsayilan);
        bitti(false, QStringLiteral("The FTP work could not start."));
    }
    return basladi;
}

void TFtpIlerleme::Iptal()
{
    if (!FCalisiyor)
        return;
    FIptal = true;
    FFtp->IptalIste();
    Durum->setText(QStringLiteral("Cancelling..."));
    // Disabled so a run is cancelled only once.
    IptalBtn->setEnabled(false);
}

void TFtpIlerleme::Durdur()
{
    // Kept so the cursor is restored only if Baslat had set it.
    const bool calisiyordu = FCalisiyor;
    FFtp->Kapat();
    FIsci.Durdur();
    FCalisiyor = false;
    if (calisiyordu)
        ImlecAyarla(kImlecVarsayilan);
}

} // namespace studio
