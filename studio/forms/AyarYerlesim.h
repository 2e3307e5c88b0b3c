#pragma once

#include <QDialog>

#include <functional>

struct TAyar;
class QCheckBox;
class QPushButton;

// The layout dialog: the operator ticks the panels of the main window; OK writes the nine Yer_ settings
// and has the main window apply them. Its texts are not translated.
class TAyarYerlesim final : public QDialog {
public:
    // Reads the nine settings from ayar now and writes them back there on OK.
    TAyarYerlesim(TAyar& ayar, QWidget* sahip = nullptr);

    void FormCreate();
    void SecTamClick(int tag); // the three presets: 1 full, 0 moderate, -1 simple
    void YerRundownChange();
    void YerRunMosChange(); // either tab box
    void YerPrompterChange();
    void KomutTamamClick();

    std::function<void()> OnUygula; // after OK has written the settings: the main window's YerlesimUygula

    QWidget* PanelSolNews = nullptr;
    QCheckBox* YerStory = nullptr;
    QCheckBox* YerRundown = nullptr;
    QCheckBox* YerRunMos = nullptr;
    QCheckBox* YerRunFtp = nullptr;
    QCheckBox* YerPrompter = nullptr;
    QCheckBox* YerKumanda = nullptr;
    QCheckBox* YerEngine = nullptr;
    QCheckBox* YerMesaj = nullptr;
    QCheckBox* YerCC = nullptr;
    QPushButton* SecTam = nullptr;
    QPushButton* SecOrta = nullptr;
    QPushButton* SecAz = nullptr;
    QPushButton* KomutTamam = nullptr;
    QPushButton* KomutVazgec = nullptr;

private:
    void DoUygula();

    TAyar& FAyar;
};

// Opens the layout dialog modal to its owner and frees it when it closes; returns at once. uygula runs
// after OK has written the settings. The dialog is returned for those who drive it (tests).
TAyarYerlesim* AyarYerlesimAc(QWidget* sahip, TAyar& ayar, std::function<void()> uygula);
