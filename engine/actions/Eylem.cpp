/*
 * Turns key presses, key commands and mouse input on the picture into calls on the engine target.
 * It also implements each motion, paging, story, display and blank-screen action as a short
 * sequence of those calls. QtTusCevir reduces a Qt key event to a TTus, which holds either a
 * virtual-key code or 0 with a character. TusBasildi maps the characters a, b, c and space to
 * codes, then dispatches by modifier: Ctrl first, then Shift, then plain keys. KomutTus sends
 * remote key commands through the same table. The reversal settings are read from Ayar on every
 * call, so a change applies from the next key.
 */
#include "Eylem.h"

#include <engine/actions/IEylemHedef.h>
#include <shared/hotkeys/TusEslem.h>
#include <shared/settings/Ayar.h>

#include <algorithm>
#include <iterator>

namespace {

// The keys the table reads by their code; every other key reaches it as a character, or not at all.
constexpr TEylem::TSanalTus kKodluTuslar[] = {
    TEylem::vkPause, TEylem::vkEscape, TEylem::vkSpace, TEylem::vkPrior, TEylem::vkNext, TEylem::vkEnd,
    TEylem::vkHome,  TEylem::vkLeft,   TEylem::vkUp,    TEylem::vkRight, TEylem::vkDown, TEylem::vkInsert,
    TEylem::vkF1,    TEylem::vkF5,     TEylem::vkF11,   TEylem::vkF12,
};

// Only the sign of a wheel delta is kept, so one notch changes the speed by one unit whatever its
// size: 120 gives 1, -240 gives -1, 0 gives 0.
double Isaret(int deger)
{
    return deger > 0 ? 1 : (deger < 0 ? -1 : 0);
}

} // namespace

void TEylem::HizEkle(double fark)
{
    // The change is relative to the current speed. The target's setter clamps the sum and starts
    // scrolling when the result is not 0.
    FHedef.SetPrompterHiz(FHedef.PrompterHiz() + fark);
}

void TEylem::HareketBaslaDur()
{
    // Any non-zero speed, in either direction, counts as moving, so this stops it. Only a speed of
    // exactly 0 starts the prompter.
    if (FHedef.PrompterHiz() != 0)
        FHedef.PrompterDurdur();
    else
        FHedef.PrompterBaslat();
}

void TEylem::HareketBasla()
{
    // This only starts from standstill. While moving, the current speed and direction are left as
    // they are.
    if (FHedef.PrompterHiz() == 0)
        FHedef.PrompterBaslat();
}

void TEylem::HareketDur()
{
    // The prompter is stopped before the settings button is shown.
    FHedef.PrompterDurdur();
    FHedef.AyarDugmesiGoster();
}

void TEylem::HareketYukari(bool ters)
{
    // With reversal on, "up" subtracts 1 instead of adding it; HareketAsagi mirrors this.
    HizEkle(ters ? -1 : 1);
}

void TEylem::HareketAsagi(bool ters)
{
    HizEkle(ters ? 1 : -1);
}

void TEylem::HareketYukariMaks(bool ters)
{
    // kHizMaks is 16, past the setter's clamp, so the speed lands on the largest value the setter
    // allows in that direction.
    FHedef.SetPrompterHiz(ters ? -kHizMaks : kHizMaks);
}

void TEylem::HareketAsagiMaks(bool ters)
{
    FHedef.SetPrompterHiz(ters ? kHizMaks : -kHizMaks);
}

void TEylem::HareketYukariHemen(bool ters)
{
    // The speed is set to exactly ±1 rather than changed by 1, so a fast run drops straight to the
    // slowest speed.
    FHedef.SetPrompterHiz(ters ? -1 : 1);
}

void TEylem::HareketAsagiHemen(bool ters)
{
    FHedef.SetPrompterHiz(ters ? 1 : -1);
}

void TEylem::HareketTers()
{
    // This reverses the direction at the same speed, for example 4 becomes -4. From standstill,
    // negating gives 0, so it starts at 1 instead.
    const double hiz = -FHedef.PrompterHiz();
    FHedef.SetPrompterHiz(hiz == 0 ? 1 : hiz);
}

void TEylem::SayfaYukariTasi(bool ters)
{
    // The speed is zeroed before the move and the prompter is stopped after it, so the picture
    // stays where the nudge put it. With a 1080 px frame the step is 1080 / 36 = 30 px.
    FHedef.SetPrompterHiz(0);
    const double adim = FHedef.CerceveYukseklik() / kTasiBolen;
    FHedef.SetPrompterKonum(FHedef.PrompterKonum() + (ters ? adim : -adim));
    FHedef.PrompterDurdur();
    FHedef.Yenile();
}

void TEylem::SayfaAsagiTasi(bool ters)
{
    FHedef.SetPrompterHiz(0);
    const double adim = FHedef.CerceveYukseklik() / kTasiBolen;
    FHedef.SetPrompterKonum(FHedef.PrompterKonum() + (ters ? -adim : adim));
    FHedef.PrompterDurdur();
    FHedef.Yenile();
}

void TEylem::SayfaOnceki()
{
    FHedef.PrompterDurdur();
    // The position moves by 85 % of the frame height, for example 850 px for a 1000 px frame. The
    // prompter is stopped first so the jump is not carried on by motion.
    FHedef.SetPrompterKonum(FHedef.PrompterKonum() + kSayfaOran * FHedef.CerceveYukseklik());
}

void TEylem::SayfaSonraki()
{
    FHedef.PrompterDurdur();
    FHedef.SetPrompterKonum(FHedef.PrompterKonum() - kSayfaOran * FHedef.CerceveYukseklik());
}

// No nested event pass after the jump: a repaint request shows it, and no other command runs inside this one.
void TEylem::HaberOnceki()
{
    FHedef.SetPrompterHiz(0);
    // The prompter position is the negative of the document position. It is negated for the
    // heading lookup and the result is negated back. Any result above -1 counts as found,
    // including 0. Otherwise -1 means there is no heading, and the jump goes to the document start
    // (or the end in HaberSonraki).
    const double p = FHedef.KonumOncekiBaslik(-FHedef.PrompterKonum());
    if (p > -1)
        FHedef.SetPrompterKonum(-p);
    else
        BelgeBas();
    FHedef.Yenile();
}

void TEylem::HaberSonraki()
{
    FHedef.SetPrompterHiz(0);
    const double p = FHedef.KonumSonrakiBaslik(-FHedef.PrompterKonum());
    if (p > -1)
        FHedef.SetPrompterKonum(-p);
    else
        BelgeSon();
    FHedef.Yenile();
}

void TEylem::BelgeBas()
{
    FHedef.SayfaBasaGit();
}

void TEylem::BelgeSon()
{
    FHedef.SayfaSonaGit();
}

void TEylem::GorunumSpot()
{
    FHedef.SpotGosterGizle();
}

void TEylem::GorunumIsaretci()
{
    Ayar.IsaretciGoster = !Ayar.IsaretciGoster;
    FHedef.IsaretciAyarla();
}

void TEylem::EkranAyarAc()
{
    FHedef.EkranAyarAc();
}

void TEylem::EkranMonitorTasi()
{
    const int adet = FHedef.MonitorSayisi();
    if (adet <= 0)
        return;
    // This cycles to the next display and wraps around: with 3 displays and display 2 active, it
    // moves to display 0. A count of 0 returns earlier, so the modulo never divides by zero.
    FHedef.MonitoreTasi((FHedef.AktifMonitor() + 1) % adet);
    // After the move the window is made full screen on the new display.
    FHedef.SetTamEkran(true);
}

void TEylem::EkranBosGir()
{
    FHedef.EkranBosGir();
}

void TEylem::EkranBosCik()
{
    // Leaving does nothing unless the blank screen is currently visible.
    if (FHedef.BosEkranGorunur())
        FHedef.EkranBosCik();
}

void TEylem::EkranBosGirCik()
{
    // This toggles by the blank screen's visibility, not by any state kept here.
    if (FHedef.BosEkranGorunur())
        EkranBosCik();
    else
        EkranBosGir();
}

void TEylem::TusBasildi(const TTus& giris)
{
    TTus tus = giris;
    // A press without a code is only acted on as a, b, c (either case) or space, mapped to Space,
    // Down and Up. Any other character leaves here unbound.
    if (tus.SanalTus == 0) {
        switch (tus.Karakter.unicode()) {
        case u'a':
        case u'A':
        case u' ':
            tus.SanalTus = vkSpace;
            break;
        case u'b':
        case u'B':
            tus.SanalTus = vkDown;
            break;
        case u'c':
        case u'C':
            tus.SanalTus = vkUp;
            break;
        default:
            return;
        }
    }
    // The reversal setting is read once per press, so every branch below uses the same value.
    const bool ters = Ayar.KontrolTersTuslar;
    const quint16 k = tus.SanalTus;

    // Ctrl+0..7 sets the speed directly to twice the digit, negated with Shift: Ctrl+3 gives 6,
    // Ctrl+Shift+3 gives -6. Ctrl+8 and Ctrl+9 (codes 56, 57) miss this range and match nothing
    // below.
    if (tus.Ctrl && k >= vk0 && k <= vk7) {
        const double hiz = 2.0 * (k - vk0);
        FHedef.SetPrompterHiz(tus.Shift ? -hiz : hiz);
        return;
    }
    // Every Ctrl combination returns here, bound or not, so Ctrl never falls through to the plain
    // keys.
    if (tus.Ctrl) {
        switch (k) {
        case vkSpace:
            HareketTers();
            break;
        case vkPrior:
            SayfaOnceki();
            break;
        case vkNext:
            SayfaSonraki();
            break;
        case vkUp:
            HareketYukariHemen(ters);
            break;
        case vkDown:
            HareketAsagiHemen(ters);
            break;
        default:
            break;
        }
        return;
    }
    // Ctrl was handled above, so this branch is Shift without Ctrl. Only Up and Down are bound, to
    // the maximum speed; other Shift keys do nothing.
    if (tus.Shift) {
        switch (k) {
        case vkUp:
            HareketYukariMaks(ters);
            break;
        case vkDown:
            HareketAsagiMaks(ters);
            break;
        default:
            break;
        }
        return;
    }
    switch (k) {
    case vkPause:
        EkranBosGirCik();
        break;
    case vkEscape:
        HareketDur();
        break;
    case vkSpace:
        HareketBaslaDur();
        break;
    case vkPrior:
        // Page Up and Page Down change the speed by one like the arrows. Paging by a frame is
        // bound to Ctrl+Page Up/Down instead.
        HareketYukari(ters);
        break;
    case vkNext:
        HareketAsagi(ters);
        break;
    case vkEnd:
        BelgeSon();
        break;
    case vkHome:
        BelgeBas();
        break;
    case vkLeft:
        HaberOnceki();
        break;
    case vkUp:
        HareketYukari(ters);
        break;
    case vkRight:
        HaberSonraki();
        break;
    case vkDown:
        HareketAsagi(ters);
        break;
    case vkInsert:
        GorunumSpot();
        break;
    case vkF1:
        EkranAyarAc();
        break;
    case vkF5:
        HareketBasla();
        break;
    case vkF11:
        EkranMonitorTasi();
        break;
    case vkF12:
        // F12 toggles the info panel only with Alt held; plain F12 does nothing.
        if (tus.Alt)
            FHedef.BilgiPanelGosterGizle();
        break;
    default:
        break;
    }
}

std::optional<TEylem::TTus> TEylem::QtTusCevir(int qtTus, Qt::KeyboardModifiers degistirici, const QString& metin,
                                               quint32 taramaKodu)
{
    TTus tus;
    tus.Ctrl = degistirici.testFlag(Qt::ControlModifier);
    tus.Shift = degistirici.testFlag(Qt::ShiftModifier);
    tus.Alt = degistirici.testFlag(Qt::AltModifier);
    // X key codes of the digit row: 10 ("1") .. 18 ("9"), 19 ("0").
    if (tus.Ctrl && taramaKodu >= 10 && taramaKodu <= 19) {
        // Scan code 10 becomes vk0+1 and so on up to 18 becoming vk0+9, while 19 becomes vk0. For
        // example, 12 ("3") gives code 51. This works even when Shift has turned the digit into a
        // symbol.
        tus.SanalTus = static_cast<quint16>(vk0 + (taramaKodu == 19 ? 0 : taramaKodu - 9));
        return tus;
    }
    // Only keys whose code is in kKodluTuslar come back as codes. Anything else is tried below as
    // a letter, a digit or text.
    const int sanalTus = QtTusSanalTus(qtTus, degistirici.testFlag(Qt::KeypadModifier));
    if (std::find(std::begin(kKodluTuslar), std::end(kKodluTuslar), sanalTus) != std::end(kKodluTuslar)) {
        tus.SanalTus = static_cast<quint16>(sanalTus);
        return tus;
    }
    switch (qtTus) {
    // The letters a, b and c arrive as characters, whatever the modifiers make of their text.
    case Qt::Key_A:
        // Shift picks the case, but TusBasildi treats both cases the same.
        tus.Karakter = tus.Shift ? u'A' : u'a';
        break;
    case Qt::Key_B:
        tus.Karakter = tus.Shift ? u'B' : u'b';
        break;
    case Qt::Key_C:
        tus.Karakter = tus.Shift ? u'C' : u'c';
        break;
    default:
        // A digit is a key code only with Ctrl held; typed on its own it is a character the table ignores.
        if (qtTus >= Qt::Key_0 && qtTus <= Qt::Key_9 && tus.Ctrl) {
            tus.SanalTus = static_cast<quint16>(vk0 + (qtTus - Qt::Key_0));
            break;
        }
        // A single printable character goes on as a character. Empty text, longer text and control
        // characters give nothing, so the caller sees the key as unhandled.
        if (metin.size() == 1 && metin.at(0).isPrint()) {
            tus.Karakter = metin.at(0);
            break;
        }
        return std::nullopt;
    }
    return tus;
}

void TEylem::KomutTus(quint16 sanalTus, const QString& degistirici)
{
    TTus tus;
    tus.SanalTus = sanalTus;
    // The payload must match exactly. "CTRL" sets only Ctrl, "SHIFT" only Shift, and anything else
    // (lower case included) means no modifier, so one command cannot carry both. A code of 0 is
    // ignored because no character comes with a command.
    tus.Ctrl = degistirici == QLatin1String("CTRL");
    tus.Shift = degistirici == QLatin1String("SHIFT");
    if (tus.SanalTus != 0)
        TusBasildi(tus);
}

void TEylem::FareBasildi(Qt::MouseButton dugme)
{
    switch (dugme) {
    case Qt::LeftButton:
        // The choice depends on whether a scrolling run is active, not on the speed. A click stops
        // a run and shows the settings button, or else starts the prompter. Either way a window
        // drag then begins while the button is held.
        if (FHedef.PrompterAktif()) {
            FHedef.PrompterDurdur();
            FHedef.AyarDugmesiGoster();
        } else {
            FHedef.PrompterBaslat();
        }
        FHedef.PencereSurukle();
        break;
    case Qt::MiddleButton:
        // The middle button restores the default pointer.
        FHedef.FareVarsayilanYap();
        break;
    default:
        break;
    }
}

void TEylem::FareTekerlek(int delta, bool sagBasili)
{
    // With the right button held, the wheel jumps between headings instead. Rolling toward the
    // user (delta ≤ 0, including 0) goes to the next heading.
    if (sagBasili) {
        if (delta <= 0)
            HaberSonraki();
        else
            HaberOnceki();
        return;
    }
    // The step is ±1 per event, flipped when the mouse reversal setting is on.
    const double adim = Isaret(delta);
    HizEkle(Ayar.KontrolTersFare ? -adim : adim);
}
