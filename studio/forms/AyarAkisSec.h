#pragma once

#include <QDialog>
#include <QString>

class IDiyalog;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TInewsFtpYonetim;

namespace studio {

class TAyarEkran;
class TFtpIlerleme;

// "Select Rundowns": the iNews folder tree below the settings dialog's initial folder, each folder's sub-folders
// fetched the first time it is opened; "Add" hands a folder of the lowest level to the settings dialog's list.
class TAyarAkisSec final : public QDialog {
public:
    TAyarAkisSec(TAyarEkran& ayar, IDiyalog& diyalog);
    ~TAyarAkisSec() override;

    // One line of a detailed FTP listing: the entry's name and whether it is a folder; false when the line is
    // no entry (a total line, a format not known).
    static bool ListeGirdiCoz(const QString& satir, QString& ad, bool& dizin);
    // The server path of an item: the texts from the root down to it, joined without separator.
    static QString OgeYol(const QTreeWidgetItem* oge);

    void AgacKokOgeDblClick(QTreeWidgetItem* oge);
    void EkleBtnClick();

    QTreeWidget* Agac = nullptr;
    QTreeWidgetItem* AgacKokOge = nullptr;
    QPushButton* EkleBtn = nullptr;
    QPushButton* KapatBtn = nullptr;
    // The picker's FTP worker, which owns its manager (inews); its progress line and Cancel sit above the buttons.
    TFtpIlerleme* Ilerleme = nullptr;
    TInewsFtpYonetim* inews = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct TListeSonuc {
        bool Bagli = false;
        QString BaglantiHatasi; // what the connection said when it failed
        QString AcmaHatasi;     // the folder did not open
        QStringList Liste;
    };
    void FormShow();
    void ListeGeldi(QTreeWidgetItem* oge, const TListeSonuc& sonuc, bool iptal, const QString& hata);

    TAyarEkran& FAyar;
    IDiyalog& FDiyalog;
    bool FIlkGosterim = true;
    bool FBagli = false; // the connection as the last listing left it; the manager is not asked while one runs
};

// Opens the picker modal to the settings dialog and frees it when it closes; returns at once.
TAyarAkisSec* AyarAkisSecAc(TAyarEkran& ayar, IDiyalog& diyalog);

} // namespace studio
