/*
 * Tests the mapping between virtual key codes, Qt key codes and X keysyms. Most cases are checked
 * in both directions. The number pad's keys share Qt codes with the main keys, so the reverse
 * mapping takes a flag telling it the key came from the pad. A final sweep over all 256 virtual
 * codes checks that the Qt and keysym mappings cover the same keys and that each round trip
 * returns its starting code.
 */
#include <shared/hotkeys/TusEslem.h>

#include <Qt>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

// The number pad's virtual keys: digits 96..105, operators 106..111.
bool SayiTakimi(int sanalTus)
{
    return sanalTus >= 96 && sanalTus <= 111;
}

struct TTusDurum {
    const char* ad;
    int sanalTus;
    int qtTus;
};

// Pad rows such as TakimRakam map 103 to Qt::Key_7, and with the pad flag set Qt::Key_7 maps back
// to 103 rather than '7'.
const TTusDurum kIkiYonlu[] = {
    {"F1", 112, Qt::Key_F1},
    {"F24", 135, Qt::Key_F24},
    {"Harf", 'K', Qt::Key_K},
    {"Rakam", '7', Qt::Key_7},
    {"TakimRakam", 103, Qt::Key_7},
    {"SayfaYukari", 33, Qt::Key_PageUp},
    {"Eksi", 189, Qt::Key_Minus},
    {"TakimEksi", 109, Qt::Key_Minus},
    {"TakimCarpi", 106, Qt::Key_Asterisk},
    {"Kesme", 222, Qt::Key_Apostrophe},
    {"Giris", 13, Qt::Key_Return},
    {"Bosluk", 32, Qt::Key_Space},
    {"Duraklat", 19, Qt::Key_Pause},
};

class TusEslemTest : public ::testing::TestWithParam<TTusDurum> {};

TEST_P(TusEslemTest, IkiYonde)
{
    const TTusDurum& d = GetParam();
    EXPECT_EQ(SanalTusQtTus(d.sanalTus), d.qtTus);
    // The flag comes from the virtual code itself, so only pad keys are looked up with it set.
    EXPECT_EQ(QtTusSanalTus(d.qtTus, SayiTakimi(d.sanalTus)), d.sanalTus);
}

INSTANTIATE_TEST_SUITE_P(, TusEslemTest, ::testing::ValuesIn(kIkiYonlu),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TQtDurum {
    const char* ad;
    int qtTus;
    bool tusTakimi;
    int sanalTus;
};

// The rows giving 0 are Qt keys with no virtual code of their own: keys reached only through
// Shift, modifiers on their own, and unknown keys.
const TQtDurum kQttan[] = {
    {"TakimSayfaYukari", Qt::Key_PageUp, true, 33}, // Num Lock off: the pad's navigation keys
    {"TakimYukari", Qt::Key_Up, true, 38},
    {"TakimGiris", Qt::Key_Enter, true, 13},
    {"GeriSekme", Qt::Key_Backtab, false, 9},
    {"YildizTakimsiz", Qt::Key_Asterisk, false, 0}, // Shift+8: no key of its own
    {"ArtiTakimsiz", Qt::Key_Plus, false, 0},
    {"Shift", Qt::Key_Shift, false, 0},
    {"Bilinmeyen", Qt::Key_unknown, false, 0},
};

class QtTusSanalTusTest : public ::testing::TestWithParam<TQtDurum> {};

TEST_P(QtTusSanalTusTest, Kod)
{
    EXPECT_EQ(QtTusSanalTus(GetParam().qtTus, GetParam().tusTakimi), GetParam().sanalTus);
}

INSTANTIATE_TEST_SUITE_P(, QtTusSanalTusTest, ::testing::ValuesIn(kQttan),
                         [](const auto& i) { return std::string(i.param.ad); });

// Every key the hot keys can grab is one the window's key events name, and back to the same code.
TEST(TusEslemTumTest, SembolVeQtAyniTuslar)
{
    for (int v = 0; v < 256; ++v) {
        const int q = SanalTusQtTus(v);
        // For each code, a keysym exists exactly when a Qt key exists.
        EXPECT_EQ(SanalTusSembol(v) != 0, q != 0) << v;
        if (q != 0) {
            EXPECT_EQ(QtTusSanalTus(q, SayiTakimi(v)), v) << v;
        }
    }
    EXPECT_EQ(SanalTusQtTus(16), 0); // Shift
    EXPECT_EQ(SanalTusQtTus(1), 0);  // left mouse button
    EXPECT_EQ(SanalTusSembol(112), quint32(XK_F1));
}

} // namespace
