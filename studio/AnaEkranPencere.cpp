// The window procedure: what reaches the main window from outside its own controls.
#include "AnaEkran.h"

#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/text/GenelYardimci.h>
#include <studio/prompter/PrompterYonetim.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

// Handles the window's three local message kinds. A notification goes to ProMesajIsle, a
// handed-over path opens in the editor, and a second start brings the window forward.
void TAnaEkran::PencereMesajIsle(const TYerelMesaj& mesaj)
{
    switch (mesaj.Tur) {
    case TYerelMesaj::TTur::Bildirim:
        ProMesajIsle(mesaj.WParam, mesaj.LParam);
        return;
    case TYerelMesaj::TTur::Ac:
        Gunluk(QStringLiteral("Studio: file handed over: ") + mesaj.Yol);
        EditorDosyaAc_Harici(mesaj.Yol);
        return;
    case TYerelMesaj::TTur::Goster:
        Gunluk(QStringLiteral("Studio: brought forward by a second start"));
        OneGetir();
        return;
    }
}

// Only "command server listening" acts, and only while a prompt waits for it.
void TAnaEkran::ProMesajIsle(quint32 wParam, quint32 lParam)
{
    // Every notification is logged with both values before it is checked.
    Gunluk(QStringLiteral("Studio Notice: %1 %2").arg(wParam).arg(lParam));
    if (wParam == kBildirimSunucuDinliyor)
        FPrompter->SunucuDinliyor();
}

// Only the first dropped file is used, and its name is trimmed. The extension passed on includes
// its dot, so "a.txt" gives ".txt", and a file without a suffix gives just ".".
void TAnaEkran::DosyaBirakIsle(const QStringList& dosyalar)
{
    if (dosyalar.isEmpty())
        return;
    const QString dosya = Kirp(dosyalar.first());
    if (dosya.isEmpty())
        return;
    const QString uzanti = QLatin1Char('.') + QFileInfo(dosya).suffix();
    if (!TProYardimci::DosyaUzantiKontrol(uzanti))
        return;
    EditorDosyaAc_Harici(dosya);
}

// Only F1 is handled. It opens the settings at the page kAyarSayfaSon and returns true so the key
// counts as used; every other key returns false.
bool TAnaEkran::TusIsle(int tus)
{
    if (tus != kTusF1)
        return false;
    AyarEkranAc(kAyarSayfaSon);
    return true;
}

void TAnaEkran::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag carrying URLs is accepted here; the drop keeps only local files.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TAnaEkran::dropEvent(QDropEvent* e)
{
    QStringList dosyalar;
    for (const QUrl& adres : e->mimeData()->urls()) {
        if (adres.isLocalFile())
            dosyalar.append(adres.toLocalFile());
    }
    // The drop is accepted even when no URL was a local file. An empty list then stops in
    // DosyaBirakIsle.
    e->acceptProposedAction();
    KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] { DosyaBirakIsle(dosyalar); });
}

bool TAnaEkran::eventFilter(QObject* nesne, QEvent* olay)
{
    // The application's hint: the hint of the control the mouse enters, in this window.
    if ((olay->type() == QEvent::Enter || olay->type() == QEvent::Leave) && nesne->isWidgetType()) {
        auto* w = static_cast<QWidget*>(nesne);
        if (w != this && w->window() == this && !w->toolTip().isEmpty()) {
            const QString ipucu = olay->type() == QEvent::Enter ? w->toolTip() : QString();
            KorumaliCalistir(QStringLiteral("Studio Exception: "), [&] { Application_OnHint(ipucu); });
        }
    }
    if (nesne == DurumSurumDenetle && olay->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(olay)->button() == Qt::LeftButton) {
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { SurumDenetleClick(); });
        // A left-button release on the version label is consumed, so it goes no further.
        return true;
    }
    // A resize of the control panel lays out the transport buttons again but is not consumed.
    if (nesne == PanelKontrol && olay->type() == QEvent::Resize)
        KorumaliCalistir(QStringLiteral("Studio Exception: "), [this] { KontrolButonlariDuzenle(); });
    return QMainWindow::eventFilter(nesne, olay);
}
