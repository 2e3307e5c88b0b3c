#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// What the story edit dialog changes of one story; the story list copies it from and back into its record.
struct THaberDuzenleDeger {
    QString Baslik;
    QString Sayfa;
    bool Gizli = false;
};

// The story edit dialog: one story's title, page label and hidden flag. Its texts are not translated.
class THaberDuzenleEkran final : public QDialog {
public:
    static constexpr int kBaslikEnFazla = 100; // the story list cuts titles at this length too
    static constexpr int kSayfaEnFazla = 10;

    explicit THaberDuzenleEkran(QWidget* sahip = nullptr);

    void DegerYaz(const THaberDuzenleDeger& haber);
    THaberDuzenleDeger DegerGetir() const; // the texts as typed, not trimmed

    QLineEdit* HaberBaslik = nullptr;
    QLineEdit* HaberSayfa = nullptr;
    QCheckBox* HaberGizli = nullptr;
    QPushButton* KomutTamam = nullptr;
    QPushButton* KomutVazgec = nullptr;
};

// Opens the dialog for haber, modal to its owner, and frees it when it closes; returns at once. tamam runs
// only when it was closed with OK, with the new values; Cancel or Escape leave the story untouched.
// The dialog is returned for those who drive it (tests).
THaberDuzenleEkran* HaberDuzenleEkranAc(QWidget* sahip, const THaberDuzenleDeger& haber,
                                        std::function<void(const THaberDuzenleDeger&)> tamam);
