/*
 * Shows an OK/Cancel warning box that is modal only to its window and does not block the caller,
 * then reports the user's choice to a callback once the box closes.
 */
#include "MesajKutusu.h"

#include <shared/core/Koruma.h>

#include <QMessageBox>
#include <QPointer>

void TQtMesajKutusu::TamamIptalSor(QWidget* sahip, const QString& baslik, const QString& metin,
                                   std::function<void(bool tamam)> sonuc)
{
    auto* kutu = new QMessageBox(QMessageBox::Warning, baslik, metin, QMessageBox::Ok | QMessageBox::Cancel, sahip);
    // The box deletes itself when it closes, so it needs no other owner.
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->setWindowModality(Qt::WindowModal);
    QObject::connect(kutu, &QMessageBox::finished, kutu, [sonuc = std::move(sonuc), kutu](int) {
        // Any ending other than a click on OK, Escape included, reports false.
        const bool tamam = kutu->clickedButton() == kutu->button(QMessageBox::Ok);
        KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] { sonuc(tamam); });
    });
    kutu->open();
}
