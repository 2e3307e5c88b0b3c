#pragma once

#include <shared/imports/SurumDenetim.h>

#include <QDialog>
#include <QString>

#include <functional>

class IAcici;
class QLabel;
class QPushButton;
class QTimer;
class QVariantAnimation;

inline constexpr char kUrunSayfa[] = "https://www.lumascrip.com/studio/";

// The product logo: a flat two-sided square with rounded corners that turns about its vertical axis.
class TLogoGorunum final : public QWidget {
public:
    static constexpr int kBaslamaMs = 5000;
    static constexpr int kTurMs = 17000;

    explicit TLogoGorunum(QWidget* ust = nullptr);
    static QImage LogoResim(int kenar); // the texture
    double Aci() const { return FAci; }
    QVariantAnimation* Donus() const { return FDonus; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage FResim;
    QVariantAnimation* FDonus = nullptr;
    double FAci = 0;
};

// The about form: product title and version, the version check with its messages and the maker's page.
class THakkindaEkran final : public QDialog {
public:
    // What the form needs from the program around it.
    struct TBaglam {
        std::function<void(const QString& metin, std::function<void()> bitti)> Mesaj; // bitti once it is closed
        std::function<void(const QString& metin, std::function<void(bool evet)> cevap)> EvetHayirSor;
        IAcici* Acici = nullptr; // null: the desktop opens pages
        TSurumDenetimAyar SurumAyar;
    };

    explicit THakkindaEkran(TBaglam baglam, QWidget* sahip = nullptr);
    ~THakkindaEkran() override;

    void FormCreate();
    void FormShow();
    void KapatBtnClick();
    void SonSurumDenetleClick();
    void ResimFirmaClick();
    // Caption, close button and version-check button in the active language; nothing without one.
    void DilUygula_StudioHakkinda();

    TSurumDenetim& Denetim() { return *FDenetim; }

    QLabel* ProgBaslik = nullptr;
    QLabel* ProgSurum = nullptr;
    QLabel* AltHaklar = nullptr;
    QPushButton* ResimFirma = nullptr;
    TLogoGorunum* ResimLogo = nullptr;
    QPushButton* SonSurumDenetle = nullptr;
    QPushButton* KapatBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Imlec(bool mesgul);
    void DenetimBitti();

    TBaglam FBaglam;
    TSurumDenetim* FDenetim = nullptr;
    bool FImlec = false;
};

// Opens the about form modal to its owner and frees it when it closes; returns at once.
THakkindaEkran* HakkindaEkranAc(QWidget* sahip, THakkindaEkran::TBaglam baglam);
