#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include <optional>

class IEylemHedef;

// Every way of steering the engine ends here: motion, page, story, display and blank-screen actions,
// the key table and the mouse on the picture. No state of its own; main thread only.
class TEylem {
public:
    // Virtual-key codes of the key table.
    enum TSanalTus : quint16 {
        vkPause = 19,
        vkEscape = 27,
        vkSpace = 32,
        vkPrior = 33,
        vkNext = 34,
        vkEnd = 35,
        vkHome = 36,
        vkLeft = 37,
        vkUp = 38,
        vkRight = 39,
        vkDown = 40,
        vkInsert = 45,
        vk0 = 48,
        vk7 = 55,
        vkF1 = 112,
        vkF5 = 116,
        vkF11 = 122,
        vkF12 = 123,
    };

    // One key press: a key code, or 0 with a character.
    struct TTus {
        quint16 SanalTus = 0;
        QChar Karakter;
        bool Ctrl = false;
        bool Shift = false;
        bool Alt = false;
    };

    static constexpr double kHizMaks = 16;     // stored as 15 by the speed setter
    static constexpr double kTasiBolen = 36;   // a nudge is a 36th of the frame
    static constexpr double kSayfaOran = 0.85; // a page is 85 % of the frame

    explicit TEylem(IEylemHedef& hedef) : FHedef(hedef) {}

    void HareketBaslaDur();
    void HareketBasla();
    void HareketDur();
    void HareketYukari(bool ters);
    void HareketAsagi(bool ters);
    void HareketYukariMaks(bool ters);
    void HareketAsagiMaks(bool ters);
    void HareketYukariHemen(bool ters);
    void HareketAsagiHemen(bool ters);
    void HareketTers();
    void SayfaYukariTasi(bool ters);
    void SayfaAsagiTasi(bool ters);
    void SayfaOnceki();
    void SayfaSonraki();
    void HaberOnceki();
    void HaberSonraki();
    void BelgeBas();
    void BelgeSon();
    void GorunumSpot();
    void GorunumIsaretci();
    void EkranAyarAc();
    void EkranMonitorTasi();
    void EkranBosGir();
    void EkranBosCik();
    void EkranBosGirCik();

    // The key table; a key it does not bind does nothing.
    void TusBasildi(const TTus& tus);
    // A Qt key event as the key table sees it; nothing when the key has no place in it. taramaKodu is the X key
    // code: with Shift held the digit row gives symbols, so Ctrl+Shift+digit is found by its position.
    static std::optional<TTus> QtTusCevir(int qtTus, Qt::KeyboardModifiers degistirici, const QString& metin,
                                          quint32 taramaKodu = 0);
    // The TUS command: a key code and the studio's modifier payload ("CTRL", "SHIFT" or empty).
    void KomutTus(quint16 sanalTus, const QString& degistirici);

    // Mouse on the picture layer.
    void FareBasildi(Qt::MouseButton dugme);
    void FareTekerlek(int delta, bool sagBasili); // the event counts as handled

private:
    void HizEkle(double fark);

    IEylemHedef& FHedef;
};
