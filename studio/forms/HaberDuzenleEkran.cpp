/*
 * Builds the story edit dialog and moves one story's values in and out of it. The constructor
 * places two length-limited line edits and a checkbox in a form above a right-aligned OK/Cancel
 * row. DegerYaz fills the fields and DegerGetir reads them back as a THaberDuzenleDeger.
 * HaberDuzenleEkranAc uses both for a non-blocking edit: it creates, fills and opens the dialog,
 * passes the read-back values to the caller's callback only when the dialog is accepted, and lets
 * the dialog delete itself once it closes.
 */
#include "HaberDuzenleEkran.h"

#include <shared/core/Koruma.h>
#include <shared/forms/ErisimAd.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

THaberDuzenleEkran::THaberDuzenleEkran(QWidget* sahip) : QDialog(sahip)
{
    setObjectName(QStringLiteral("HaberDuzenleEkran"));
    setWindowTitle(QStringLiteral("Edit Story"));
    resize(502, 227);

    HaberBaslik = new QLineEdit(this);
    HaberBaslik->setObjectName(QStringLiteral("HaberBaslik"));
    // setMaxLength also truncates text given through setText, so a title longer than
    // kBaslikEnFazla (100) passed to DegerYaz comes back shortened from DegerGetir.
    HaberBaslik->setMaxLength(kBaslikEnFazla);
    HaberSayfa = new QLineEdit(this);
    HaberSayfa->setObjectName(QStringLiteral("HaberSayfa"));
    HaberSayfa->setMaxLength(kSayfaEnFazla);
    HaberGizli = new QCheckBox(QStringLiteral("Disabled"), this);
    HaberGizli->setObjectName(QStringLiteral("HaberGizli"));

    auto* baslikEtiket = new QLabel(QStringLiteral("&Header"), this);
    baslikEtiket->setObjectName(QStringLiteral("HaberBaslikEtiket"));
    // The buddy makes the label's & shortcut move focus to the field it names.
    baslikEtiket->setBuddy(HaberBaslik);
    auto* sayfaEtiket = new QLabel(QStringLiteral("&Page"), this);
    sayfaEtiket->setObjectName(QStringLiteral("HaberSayfaEtiket"));
    sayfaEtiket->setBuddy(HaberSayfa);

    auto* alanlar = new QFormLayout;
    alanlar->addRow(baslikEtiket, HaberBaslik);
    alanlar->addRow(sayfaEtiket, HaberSayfa);
    alanlar->addRow(QString(), HaberGizli);

    KomutTamam = new QPushButton(QStringLiteral("OK"), this);
    KomutTamam->setObjectName(QStringLiteral("KomutTamam"));
    // OK is the default button, so Enter accepts. Cancel is kept from becoming auto-default when
    // focused, so Enter never rejects through it.
    KomutTamam->setDefault(true);
    KomutVazgec = new QPushButton(QStringLiteral("Cancel"), this);
    KomutVazgec->setObjectName(QStringLiteral("KomutVazgec"));
    KomutVazgec->setAutoDefault(false);
    auto* komutlar = new QHBoxLayout;
    komutlar->addStretch(1);
    komutlar->addWidget(KomutTamam);
    komutlar->addWidget(KomutVazgec);

    auto* ana = new QVBoxLayout(this);
    ana->addLayout(alanlar);
    ana->addStretch(1);
    ana->addLayout(komutlar);

    connect(KomutTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(KomutVazgec, &QPushButton::clicked, this, &QDialog::reject);
    ErisimAdlariVer(this);
}

void THaberDuzenleEkran::DegerYaz(const THaberDuzenleDeger& haber)
{
    HaberBaslik->setText(haber.Baslik);
    HaberSayfa->setText(haber.Sayfa);
    HaberGizli->setChecked(haber.Gizli);
}

THaberDuzenleDeger THaberDuzenleEkran::DegerGetir() const
{
    return {HaberBaslik->text(), HaberSayfa->text(), HaberGizli->isChecked()};
}

THaberDuzenleEkran* HaberDuzenleEkranAc(QWidget* sahip, const THaberDuzenleDeger& haber,
                                        std::function<void(const THaberDuzenleDeger&)> tamam)
{
    auto* dialog = new THaberDuzenleEkran(sahip);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal blocks only the owner's window; without an owner the whole application is
    // blocked instead.
    dialog->setWindowModality(sahip ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->DegerYaz(haber);
    // The dialog is also the connection's context object, so the handler is disconnected together
    // with it and never runs against a freed dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, tamam = std::move(tamam)](int sonuc) {
        KorumaliCalistir(QStringLiteral("Story Edit Exception: "), [&] {
            if (sonuc == QDialog::Accepted && tamam)
                tamam(dialog->DegerGetir());
        });
    });
    // open() returns at once, so the story is not yet changed when this function returns; the
    // result arrives later through finished.
    dialog->open();
    return dialog;
}
