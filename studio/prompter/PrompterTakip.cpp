// Following the engine: the frames it sends back, the status poll, the position mark, the device grid and the
// editor following the reading place.
#include "PrompterYonetim.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Koruma.h>
#include <shared/link/KomutSozluk.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/lang/Dil.h>
#include <shared/link/DurumRapor.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/prompter/PrompterRenk.h>

#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTextEdit>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Prefix for an error caught while sending the password answer.
const QString kKoruma = QStringLiteral("Studio Exception: ");
constexpr quint32 kRenkBagli = 0xFF00BFFF; // deep sky blue
// Width of the scroll marker in pixels, and its least height, so a tall document still shows a
// visible mark.
constexpr int kKayanGenislik = 51;
constexpr int kKayanEnAz = 10;

// A tip Qt would take for rich text is handed over as escaped rich text, so it shows as typed.
QString DuzIpucu(const QString& metin)
{
    // Text such as "<b>x</b>" thus shows with its tags, instead of as bold.
    return Qt::mightBeRichText(metin) ? Qt::convertFromPlainText(metin, Qt::WhiteSpaceNormal) : metin;
}

void Saydamlik(QWidget* w, double deger)
{
    // The opacity lands on the widget's opacity effect if it has one; it is stored in the
    // "saydamlik" property in either case.
    if (!w)
        return;
    if (auto* efekt = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
        efekt->setOpacity(deger);
    w->setProperty("saydamlik", deger);
}

} // namespace

// ---- Frames ----

void TPrompterYonetim::IstemciYonetim_OnMesajGeldi(const QString& komut, const QString& param, const QString& mesaj)
{
    // The link client delivers on the main thread, one frame at a time in arrival order.
    if (komut == Komut::Net && param == Param::Parola)
        ParolaIsle(mesaj);
    else if (komut == Komut::Hiz)
        HizIsle(mesaj);
    else if (komut == Komut::Icerik && param == Param::Yazi)
        IcerikYaziIsle(mesaj);
    else if (komut == Komut::Durum)
        DurumIsle(mesaj);
}

void TPrompterYonetim::DurumIsle(const QString& metin)
{
    // The report is read with the row limit kCihazSatirSinir; devices beyond that come as the
    // CihazFazla count, shown below in one extra line.
    const TDurumRapor rapor = TDurumRapor::Oku(metin, kCihazSatirSinir);
    EngineDurum.PrompterHiz = qint32(rapor.PrompterHiz);
    EngineDurum.PrompterKonumYuzde = qint32(rapor.PrompterKonumOran);
    const QString& aktif = rapor.PrompterAktifHaber;
    // Closed captions arrive as Base64-encoded UTF-8, and an empty text stays empty. The box is
    // rewritten only when the text differs, so an unchanged report leaves it alone.
    QString cc = rapor.CC;
    if (!cc.isEmpty())
        cc = QString::fromUtf8(QByteArray::fromBase64(cc.toLatin1()));
    if (FCCMetinKutu->toPlainText() != cc)
        FCCMetinKutu->setPlainText(cc);
    // The news list is followed and redrawn only when the active story changes, not on every poll.
    if (aktif != EngineDurum.PrompterAktifHaber) {
        EngineDurum.PrompterAktifHaber = aktif;
        if (FBaglam.HaberListeTakipEt)
            FBaglam.HaberListeTakipEt();
        if (FBaglam.HaberListeCiz)
            FBaglam.HaberListeCiz();
    }
    EngineDurum.YayinCerceveYuk = qint32(rapor.YayinCerceveYuk);
    EngineDurum.YayinKayanYuk = qint32(rapor.YayinKayanYuk);
    EngineDurum.YayinKayanKonum = qint32(rapor.YayinKayanKonum);
    EngineDurum.Monitor = rapor.Monitor;
    // The report counts monitors from 0 and the label from 1, so monitor 0 reads "1"; the widening
    // cast keeps the +1 from overflowing.
    FMonitorNo->setText(QString::number(qint64(EngineDurum.Monitor) + 1));
    // Runs after the heights and position above are stored, since it reads them.
    HizBarResize();

    // Without an NDI element every text reads empty.
    const TDurumRapor::TNdi ndi = rapor.Ndi.value_or(TDurumRapor::TNdi{});
    AyarDurum.NdiKanal = ndi.YayinAdi;
    AyarDurum.NdiYayinAdi = ndi.BilgiYayinAdi;
    AyarDurum.NdiYayinAdres = ndi.BilgiYayinAdres;
    // The engine's texts are names, never markup: Qt would load files that an <img> names.
    FBilgiKanal->setTextFormat(Qt::PlainText);
    FBilgiKanal->setText(AyarDurum.NdiKanal);
    FBilgiKanal->setToolTip(DuzIpucu(AyarDurum.NdiYayinAdi + QStringLiteral(" - ") + AyarDurum.NdiYayinAdres));
    // The rate is shown rounded, and only if the report had an NDI element; a rounded 0 hides the
    // label.
    const QString fps = rapor.Ndi ? QString::number(YuvarlaCift(ndi.YayinFPS)) : QString();
    FBilgiFps->setText(fps);
    FBilgiFps->setVisible(fps != QLatin1String("0"));
    // The info panel is faded to 0.66 while the NDI output is live, and to 0.17 otherwise.
    Saydamlik(FBaglam.OnizleBilgiPanel, ndi.YayinAktif ? 0.66 : 0.17);

    // Devices: the controllers, then the hand-sets, then the USB devices; what is beyond the rows is one line.
    QTableWidget* grid = FBaglam.CihazListe;
    // One row per device, plus one summary row when some were left out: 3 devices and CihazFazla 2
    // give 4 rows, the last reading "+2 more".
    const int satirlar = int(rapor.Cihazlar.size()) + (rapor.CihazFazla > 0 ? 1 : 0);
    // Updates are off while rows and cells change, so the grid repaints once at the end.
    grid->setUpdatesEnabled(false);
    grid->setRowCount(satirlar);
    // Items are reused and a text is set only when it differs, so an unchanged cell is not
    // touched.
    const auto hucreYaz = [grid](int satir, int sutun, const QString& metin) {
        QTableWidgetItem* oge = grid->item(satir, sutun);
        if (!oge) {
            oge = new QTableWidgetItem;
            grid->setItem(satir, sutun, oge);
        }
        if (oge->text() != metin)
            oge->setText(metin);
    };
    for (int satir = 0; satir < int(rapor.Cihazlar.size()); ++satir) {
        const TDurumRapor::TCihaz& c = rapor.Cihazlar[satir];
        const bool elcik = c.Tur == TDurumRapor::TCihazTur::Elcik;
        // The five texts follow the delegate's columns: type, model, status, distance and battery.
        // USB devices get no status text. Only hand-sets carry distance and battery, and the empty
        // battery text of other rows is what makes the delegate skip those two cells.
        const QString hucreler[] = {
            c.Tip, c.Model, c.Tur == TDurumRapor::TCihazTur::Usb ? QString() : QString::number(c.Durum),
            elcik ? QString::number(c.Mesafe) : QString(), elcik ? QString::number(c.Pil) : QString()};
        for (int sutun = 0; sutun < 5; ++sutun)
            hucreYaz(satir, sutun, hucreler[sutun]);
    }
    if (rapor.CihazFazla > 0) {
        const int satir = satirlar - 1;
        hucreYaz(satir, 0, QString());
        hucreYaz(satir, 1, QStringLiteral("+%1 more").arg(rapor.CihazFazla));
        for (int sutun = 2; sutun < 5; ++sutun)
            hucreYaz(satir, sutun, QString());
    }
    grid->setUpdatesEnabled(true);
}

void TPrompterYonetim::HizIsle(const QString& mesaj)
{
    // A text that does not read as a speed is ignored.
    const std::optional<qint32> hiz = TDurumRapor::HizOku(mesaj);
    if (!hiz)
        return;
    const qint32 deger = *hiz;
    QSlider* bar = FBaglam.HizBar;
    // A speed outside the slider's range is ignored rather than clamped, and an equal one changes
    // nothing.
    if (deger < bar->minimum() || deger > bar->maximum() || deger == bar->value())
        return;
    bar->setValue(deger); // the change sends the speed back
}

void TPrompterYonetim::ParolaIsle(const QString& mesaj)
{
    // The answer "1" starts the status poll; any other answer stops it.
    if (mesaj == QLatin1String("1"))
        FDurumSaat->start();
    else
        FDurumSaat->stop();
    // Only "-1" opens the password dialog, and only while FParolaSoruldu is false, so repeated
    // "-1" frames do not stack dialogs.
    if (mesaj != QLatin1String("-1") || FParolaSoruldu)
        return;
    FParolaSoruldu = true;
    // The dialog answers later. Through the QPointer, the callback does nothing once the manager
    // is gone, and a cancelled dialog, with no value, sends nothing.
    QPointer<TPrompterYonetim> kendi(this);
    FBaglam.Diyalog->MetinSor(
        FBaglam.Pencere, QStringLiteral("Password"), QStringLiteral("Enter teleprompter password:"), QString(), true,
        [kendi](std::optional<QString> parola) {
            if (!kendi || !parola)
                return;
            // The send runs inside KorumaliCalistir, with kKoruma as its prefix.
            KorumaliCalistir(kKoruma, [&] { kendi->IstemciKomutGonder(Komut::Net, Param::Parola, *parola); });
        });
}

// Only the answer to get text replaces the script, and only after the unsaved-changes question.
void TPrompterYonetim::IcerikYaziIsle(const QString& mesaj)
{
    // FIcerikIstendi is one-shot: it is cleared before the script is handed over, so a second text
    // frame for the same request is ignored.
    if (!FIcerikIstendi) {
        Gunluk(QStringLiteral("Studio: a script from the engine that was not asked for is ignored"));
        return;
    }
    FIcerikIstendi = false;
    // Line breaks in the Base64 are skipped.
    if (FBaglam.BetikAl)
        FBaglam.BetikAl(QString::fromUtf8(QByteArray::fromBase64(mesaj.toLatin1())));
}

// ---- The link's events ----

void TPrompterYonetim::IstemciYonetim_OnBaglandi()
{
    // The scroll marker and its percentage show only while connected, when reports can move them.
    FBaglam.HizBarKayan->show();
    FBaglam.HizBarKayanBelgeOran->show();
    FBaglam.CihazListe->setEnabled(true);
    if (FBaglam.HaberListeCiz)
        FBaglam.HaberListeCiz();
}

// Also when the engine went away: the link shows as down and the next action connects again.
void TPrompterYonetim::IstemciYonetim_OnBaglantiKesildi()
{
    FBaglam.HizBarKayan->hide();
    FBaglam.HizBarKayanBelgeOran->hide();
    FBaglam.OnizleBilgiPanel->hide();
    FBaglam.CihazListe->setEnabled(false);
    if (FBaglam.HaberListeCiz)
        FBaglam.HaberListeCiz();
    // Stopping the poll and clearing FIcerikIstendi mean a text frame arriving after a reconnect
    // is not taken as the answer to an old request.
    FDurumSaat->stop();
    FIcerikIstendi = false;
    QToolButton* baglan = FBaglam.EngineBaglan;
    baglan->setProperty("isaret", 0);
    Isaretle(baglan, false);
    YaziRenkAyarla(baglan, kRenkPasif);
    DurumBaglantiYaz(false);
}

void TPrompterYonetim::DurumBaglantiYaz(bool bagli)
{
    QLabel* adres = FBaglam.DurumBaglantiAdres;
    QLabel* simge = FDurumBaglanti;
    TIstemciYonetim* istemci = Istemci();
    const quint32 renk = bagli ? kRenkBagli : kRenkPasif;
    QString yazi;
    // The address shows only when connected and a client exists; otherwise the label shows the
    // translated "Not Connected" text in parentheses.
    if (bagli && istemci)
        yazi = istemci->Adres();
    else
        yazi = QLatin1Char('(') + TDil::Dil(QStringLiteral("Main_NotConnected"), QStringLiteral("Not Connected")) +
               QLatin1Char(')');
    adres->setText(yazi);
    YaziRenkAyarla(adres, renk);
    if (simge)
        simge->setProperty("yaziRenk", renk);
    // The panel is resized to fit the changed text.
    if (FBaglam.DurumSunucuPanel)
        FBaglam.DurumSunucuPanel->adjustSize();
}

void TPrompterYonetim::DurumSaatTimer()
{
    // The poll asks for status only while a client exists.
    if (Istemci())
        IstemciKomutGonder(Komut::Durum, Param::Bilgi, QString());
}

void TPrompterYonetim::HizBarResize()
{
    // Both heights must be positive, which also keeps the divisions below from dividing by zero;
    // until a report carries them, the marker stays where it was.
    if (EngineDurum.YayinKayanYuk <= 0 || EngineDurum.YayinCerceveYuk <= 0)
        return;
    const double h = FBaglam.HizBar->height();
    const double blok = EngineDurum.YayinKayanYuk;
    // The marker maps the engine's scroll block onto the slider's height. With a 300-pixel bar,
    // block 6000, position 1500 and frame 1000, it sits at 75, is 50 high, and the label reads
    // 25%.
    const int ust = int(YuvarlaCift(h * EngineDurum.YayinKayanKonum / blok));
    const int yuk = std::max(kKayanEnAz, int(YuvarlaCift(h * EngineDurum.YayinCerceveYuk / blok)));
    FBaglam.HizBarKayan->setGeometry(1, ust, kKayanGenislik, yuk);
    // The percentage is clamped to 0..100 whatever the position.
    const qint64 yuzde = std::clamp<qint64>(YuvarlaCift(EngineDurum.YayinKayanKonum * 100.0 / blok), 0, 100);
    FBaglam.HizBarKayanBelgeOran->setText(QString::number(yuzde) + QLatin1Char('%'));
}

// ---- Editor following ----

void TPrompterYonetim::MenuEditorEngineTakipClick()
{
    QToolButton* takip = FBaglam.MenuEditorEngineTakip;
    QGraphicsEffect* efekt = takip->graphicsEffect();
    if (takip->isChecked()) {
        YaziRenkAyarla(takip, kRenkAktif);
        if (efekt)
            efekt->setEnabled(true);
        // Continuous following steps every 500 ms, otherwise every 2000 ms, and one step runs at
        // once on switching on.
        FEditorEngineTakipSaat->setInterval(Ayar.Editor_TakipSurekli ? 500 : 2000);
        FEditorEngineTakipSaat->start();
        EditorEngineTakipEt();
    } else {
        YaziRenkAyarla(takip, kRenkPasifAcik);
        if (efekt)
            efekt->setEnabled(false);
        FEditorEngineTakipSaat->stop();
    }
}

void TPrompterYonetim::EditorEngineTakipSaatTimer()
{
    // A tick that comes after the button was switched off does nothing.
    if (FBaglam.MenuEditorEngineTakip->isChecked())
        EditorEngineTakipEt();
}

void TPrompterYonetim::EditorEngineTakipEt()
{
    // The engine's position maps onto the editor document, divided by block height plus one
    // viewport height. Block 6000, viewport 400, position 3100 and a 3200-pixel document give 3100
    // / 6400 * 3200 = 1550.
    const double belgeYuk = FBaglam.Editor->document()->size().height();
    const double editorYuk = FBaglam.Editor->viewport()->height();
    const double bolen = EngineDurum.YayinKayanYuk + editorYuk;
    // Nothing to follow before a report with a height, or in an empty editor.
    if (EngineDurum.YayinKayanYuk <= 0 || belgeYuk <= 0 || bolen <= 0)
        return;
    const int hedef = int(YuvarlaCift(EngineDurum.YayinKayanKonum / bolen * belgeYuk));
    // The interval is set again on each step, so a changed setting takes hold without toggling the
    // button.
    FEditorEngineTakipSaat->setInterval(Ayar.Editor_TakipSurekli ? 500 : 2000);
    EditorIcerik::DikeyKaydirmaAnimasyon(*FBaglam.EditorAdaptor, hedef, Ayar.Editor_TakipSurekli ? 0.5 : 0.2);
}
