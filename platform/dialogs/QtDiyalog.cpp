/*
 * Builds Qt message boxes, text prompts and file dialogs, shows each one without blocking the
 * caller, and reports the answer through a callback when the dialog's finished signal fires. The
 * helpers in the anonymous namespace map the suite's dialog kinds, buttons and answers to
 * QMessageBox values and back. Each dialog is allocated on the heap and frees itself once closed.
 * Its finished connection uses the dialog as context, so the callback goes away with it. Every
 * answer callback runs through Cagir, which turns an exception into a message for the OnGunluk
 * copy taken when the dialog opened.
 */
#include "QtDiyalog.h"

#include <shared/core/Hata.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QPushButton>

#include <exception>

namespace {

// Duz, and any value outside the enum, gives a box with no icon.
QMessageBox::Icon Simge(TDiyalogTur tur)
{
    switch (tur) {
    case TDiyalogTur::Bilgi:
        return QMessageBox::Information;
    case TDiyalogTur::Uyari:
        return QMessageBox::Warning;
    case TDiyalogTur::Hata:
        return QMessageBox::Critical;
    case TDiyalogTur::Soru:
        return QMessageBox::Question;
    case TDiyalogTur::Duz:
        break;
    }
    return QMessageBox::NoIcon;
}

// Hayir, and any value outside the enum, maps to No. In this file it is used only to pick the
// default button in Sor.
QMessageBox::StandardButton Dugme(TDiyalogCevap cevap)
{
    switch (cevap) {
    case TDiyalogCevap::Tamam:
        return QMessageBox::Ok;
    case TDiyalogCevap::Iptal:
        return QMessageBox::Cancel;
    case TDiyalogCevap::Evet:
        return QMessageBox::Yes;
    case TDiyalogCevap::Hayir:
        break;
    }
    return QMessageBox::No;
}

// EvetHayir falls through to Yes and No, and so does any value outside the enum.
QMessageBox::StandardButtons Dugmeler(TDiyalogDugme dugmeler)
{
    switch (dugmeler) {
    case TDiyalogDugme::TamamIptal:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TDiyalogDugme::EvetHayirIptal:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TDiyalogDugme::EvetHayir:
        break;
    }
    return QMessageBox::Yes | QMessageBox::No;
}

// The button pressed; closing the box without one gives kapatinca.
TDiyalogCevap Cevap(QMessageBox::StandardButton dugme, TDiyalogCevap kapatinca)
{
    // Any button other than these four, NoButton for example, yields kapatinca.
    switch (dugme) {
    case QMessageBox::Ok:
        return TDiyalogCevap::Tamam;
    case QMessageBox::Yes:
        return TDiyalogCevap::Evet;
    case QMessageBox::No:
        return TDiyalogCevap::Hayir;
    case QMessageBox::Cancel:
        return TDiyalogCevap::Iptal;
    default:
        break;
    }
    return kapatinca;
}

// Window-modal to its owner; without one it blocks no window, as the engine's notices on air need.
void Ac(QDialog* diyalog, QWidget* sahip)
{
    // WA_DeleteOnClose lets Qt free the dialog after it closes, so no caller keeps or deletes it.
    diyalog->setAttribute(Qt::WA_DeleteOnClose);
    diyalog->setWindowModality(sahip ? Qt::WindowModal : Qt::NonModal);
    // show() returns at once and, unlike exec(), starts no nested event loop. The answer arrives
    // later through finished.
    diyalog->show();
}

QMessageBox* Kutu(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
                  QMessageBox::StandardButtons dugmeler)
{
    // sahip is also the box's Qt parent, so an open box goes away with its owner.
    auto* kutu = new QMessageBox(Simge(tur), baslik, metin, dugmeler, sahip);
    // Texts carry file names and newsroom titles; none of them is markup.
    kutu->setTextFormat(Qt::PlainText);
    // The box takes the width of its text alone, so a short text leaves the window manager too little of the title
    // bar for the title ("Lu… dio"): room for the title in a bold face and for the bar's buttons.
    if (auto* izgara = qobject_cast<QGridLayout*>(kutu->layout())) {
        // The spacer is added only when the box's layout is a QGridLayout; otherwise the box keeps
        // its natural width.
        QFont kalin = kutu->font();
        kalin.setBold(true);
        const int bar = kutu->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, kutu);
        // For example, a 120-pixel bold title and a 20-pixel title bar ask for at least 200
        // pixels.
        const int genislik = QFontMetrics(kalin).horizontalAdvance(baslik) + 4 * bar;
        // The spacer sits in a new row spanning every column, so it widens the box without moving
        // its icon, text or buttons.
        izgara->addItem(new QSpacerItem(genislik, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), izgara->rowCount(), 0,
                        1, izgara->columnCount());
    }
    return kutu;
}

// Runs an answer callback so that nothing it throws crosses the event loop.
void Cagir(const std::function<void(const QString&)>& gunluk, const std::function<void()>& govde)
{
    QString hata;
    // THata is tried first so that its own Mesaj is used. Whichever catch runs, the exception
    // stops here, and its text reaches gunluk only when one is set.
    try {
        govde();
        return;
    } catch (const THata& h) {
        hata = h.Mesaj();
    } catch (const std::exception& e) {
        hata = QString::fromLocal8Bit(e.what());
    } catch (...) {
        hata = QStringLiteral("unknown error");
    }
    if (gunluk)
        gunluk(hata);
}

} // namespace

void TQtDiyalog::Mesaj(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
                       std::function<void()> bitti)
{
    QMessageBox* kutu = Kutu(sahip, tur, baslik, metin, QMessageBox::Ok);
    // OnGunluk is copied into the lambda now, so changing it later does not reach boxes already
    // open. A null bitti closes silently.
    QObject::connect(kutu, &QDialog::finished, kutu, [gunluk = OnGunluk, bitti = std::move(bitti)](int) {
        if (bitti)
            Cagir(gunluk, bitti);
    });
    Ac(kutu, sahip);
}

void TQtDiyalog::Sor(QWidget* sahip, const TDiyalogSoru& soru, std::function<void(TDiyalogCevap)> sonuc)
{
    QMessageBox* kutu = Kutu(sahip, soru.Tur, soru.Baslik, soru.Metin, Dugmeler(soru.Dugmeler));
    // The default button is set only when the question names one and the box has it. For example,
    // Iptal on an EvetHayir box leaves Qt's own default.
    if (soru.Varsayilan) {
        if (QAbstractButton* d = kutu->button(Dugme(*soru.Varsayilan)))
            kutu->setDefaultButton(qobject_cast<QPushButton*>(d));
    }
    // A close without a button counts as Hayir when the box has no Cancel button, and as Iptal
    // otherwise.
    const TDiyalogCevap kapatinca =
        soru.Dugmeler == TDiyalogDugme::EvetHayir ? TDiyalogCevap::Hayir : TDiyalogCevap::Iptal;
    // kutu is captured as a raw pointer and read only inside its own finished signal.
    auto bitti = [gunluk = OnGunluk, kutu, kapatinca, sonuc = std::move(sonuc)](int) {
        const TDiyalogCevap cevap = Cevap(kutu->standardButton(kutu->clickedButton()), kapatinca);
        Cagir(gunluk, [&] { sonuc(cevap); });
    };
    QObject::connect(kutu, &QDialog::finished, kutu, std::move(bitti));
    Ac(kutu, sahip);
}

void TQtDiyalog::MetinSor(QWidget* sahip, const QString& baslik, const QString& etiket, const QString& metin,
                          bool gizli, std::function<void(std::optional<QString>)> sonuc)
{
    auto* diyalog = new QInputDialog(sahip);
    diyalog->setWindowTitle(baslik);
    diyalog->setLabelText(etiket);
    diyalog->setTextEchoMode(gizli ? QLineEdit::Password : QLineEdit::Normal);
    diyalog->setTextValue(metin);
    // Only an accepted dialog yields text. Cancel or close gives nullopt, which the callee can
    // tell apart from an accepted empty string.
    auto bitti = [gunluk = OnGunluk, diyalog, sonuc = std::move(sonuc)](int sonucKod) {
        std::optional<QString> girilen;
        if (sonucKod == QDialog::Accepted)
            girilen = diyalog->textValue();
        Cagir(gunluk, [&] { sonuc(girilen); });
    };
    QObject::connect(diyalog, &QDialog::finished, diyalog, std::move(bitti));
    Ac(diyalog, sahip);
}

void TQtDiyalog::DosyaAcSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                            const QString& uzanti, std::function<void(const QString& dosya)> sonuc)
{
    DosyaSor(sahip, false, baslik, yol, filtreler, uzanti, std::move(sonuc));
}

void TQtDiyalog::DosyaKaydetSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                                const QString& uzanti, std::function<void(const QString& dosya)> sonuc)
{
    DosyaSor(sahip, true, baslik, yol, filtreler, uzanti, std::move(sonuc));
}

void TQtDiyalog::DosyaSor(QWidget* sahip, bool kaydet, const QString& baslik, const QString& yol,
                          const QStringList& filtreler, const QString& uzanti,
                          std::function<void(const QString&)> sonuc)
{
    auto* diyalog = new QFileDialog(sahip, baslik, yol);
    // Qt's own dialog on every desktop: the default suffix and the filters work the same everywhere.
    diyalog->setOption(QFileDialog::DontUseNativeDialog);
    // Save mode accepts a name that does not exist yet; open mode insists on an existing file.
    diyalog->setAcceptMode(kaydet ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    diyalog->setFileMode(kaydet ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With no filters, the dialog keeps its default filter.
    if (!filtreler.isEmpty())
        diyalog->setNameFilters(filtreler);
    // An empty uzanti sets no suffix. Otherwise Qt appends it to a typed name that has none.
    diyalog->setDefaultSuffix(uzanti);
    auto bitti = [gunluk = OnGunluk, diyalog, sonuc = std::move(sonuc)](int sonucKod) {
        QString dosya;
        // Cancel, or an accept with nothing selected, passes an empty string. Only the first
        // selected file is passed.
        if (sonucKod == QDialog::Accepted && !diyalog->selectedFiles().isEmpty())
            dosya = diyalog->selectedFiles().constFirst();
        Cagir(gunluk, [&] { sonuc(dosya); });
    };
    QObject::connect(diyalog, &QDialog::finished, diyalog, std::move(bitti));
    Ac(diyalog, sahip);
}
