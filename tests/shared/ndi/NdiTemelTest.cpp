/*
 * Checks the load and initialisation result of TNdiTemel against TNdiKutuphaneSahte, and checks
 * how TNdiKutuphaneDl loads a runtime from a given path, from an environment variable, or from its
 * standard names. Every failure case expects NdiDurum 255 and only success expects 1. For a
 * success, the test also checks that initialisation is given back exactly once when the TNdiTemel
 * is destroyed.
 */
#include <shared/ndi/NdiIstemci.h>
#include <shared/ndi/NdiTemel.h>
#include <platform/ndi/NdiKutuphaneDl.h>
#include <platform/ndi/NdiKutuphaneSahte.h>

#include "../../support/GeciciOrtam.h"

#include <gtest/gtest.h>

namespace {

// Three switches for the library object, plus the expected state code and the message text.
struct TYukDurum {
    const char* ad;
    bool yuklenebilir, islemci, baslar;
    quint8 durum;
    const char* mesaj; // "" = no message box
};

// A missing runtime fails silently; unsupported CPU and failed initialisation each show one
// message.
const TYukDurum kYukDurumlar[] = {
    {"RuntimeYok", false, true, true, 255, ""},
    {"IslemciDesteksiz", true, false, true, 255, "NDI: CPU not supported. Not initialized!"},
    {"BaslatilamadI", true, true, false, 255, "NDI: Can not initialized!"},
    {"Yuklu", true, true, true, 1, ""},
};

class NdiTemelYukTest : public ::testing::TestWithParam<TYukDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(NdiTemelYukTest, DurumVeMesaj)
{
    const TYukDurum& d = GetParam();
    TNdiKutuphaneSahte k;
    k.Yuklenebilir = d.yuklenebilir;
    k.IslemciVar = d.islemci;
    k.BaslatSonuc = d.baslar;
    QStringList mesajlar;
    {
        // t lives in its own scope so its destructor has run before BitirSayisi is read; messages
        // are collected through the callback instead of being shown.
        TNdiTemel t(k, [&](const QString& m) { mesajlar << m; });
        EXPECT_EQ(t.NdiDurum(), d.durum);
        EXPECT_EQ(t.NdiYuklendi(), d.durum == 1);
        // The version text is empty unless loading succeeded.
        EXPECT_EQ(t.NdiSurum(), d.durum == 1 ? k.SurumMetni : QString());
    }
    // An empty mesaj means no message may appear at all.
    if (*d.mesaj)
        EXPECT_EQ(mesajlar, QStringList{QString::fromUtf8(d.mesaj)});
    else
        EXPECT_TRUE(mesajlar.isEmpty());
    // Only an initialisation this object made is given back.
    EXPECT_EQ(k.BitirSayisi, d.durum == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(, NdiTemelYukTest, ::testing::ValuesIn(kYukDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// hataParca is text expected inside Hata(); an empty fragment is contained in any string, so the
// success case checks emptiness separately.
struct TDlDurum {
    const char* ad;
    const char* yol;
    bool yuklenir;
    const char* hataParca;
};

const TDlDurum kDlDurumlar[] = {
    {"DosyaYok", "/yok/libndi-yok.so", false, "is not installed"},
    {"GirisEksik", NDI_EKSIK_YOL, false, "lacks NDIlib_destroy"},
    {"Loopback", NDI_LOOPBACK_YOL, true, ""},
};

class NdiKutuphaneDlTest : public ::testing::TestWithParam<TDlDurum> {};

TEST_P(NdiKutuphaneDlTest, YuklemeSonucu)
{
    const TDlDurum& d = GetParam();
    TNdiKutuphaneDl k(QString::fromUtf8(d.yol));
    EXPECT_EQ(k.Yukle(), d.yuklenir);
    EXPECT_EQ(k.Yukle(), d.yuklenir); // loaded once, same answer
    EXPECT_TRUE(k.Hata().contains(QString::fromUtf8(d.hataParca))) << k.Hata().toStdString();
    if (d.yuklenir) {
        EXPECT_TRUE(k.Hata().isEmpty());
        // After a successful load, Baslat and Surum must work, and Bitir pairs with that Baslat.
        EXPECT_TRUE(k.Baslat());
        EXPECT_FALSE(k.Surum().isEmpty());
        k.Bitir();
    }
}

INSTANTIATE_TEST_SUITE_P(, NdiKutuphaneDlTest, ::testing::ValuesIn(kDlDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TOrtamDurum {
    const char* ad;
    const char* deger;
    bool yuklenir;
};
const TOrtamDurum kOrtamDurumlar[] = {
    {"Loopback", NDI_LOOPBACK_YOL, true},
    {"YanlisYol", "/yok/libndi-ortam.so", false},
};
class NdiKutuphaneOrtamTest : public ::testing::TestWithParam<TOrtamDurum> {};

TEST_P(NdiKutuphaneOrtamTest, OrtamDegiskeniIleYuklenir)
{
    // The previous value is saved and restored so later tests see the environment unchanged;
    // qgetenv gives empty both for unset and for empty, and both are restored as unset.
    const QByteArray eski = qgetenv("LUMASCRIP_NDI_LIBRARY");
    qputenv("LUMASCRIP_NDI_LIBRARY", GetParam().deger);
    TNdiKutuphaneDl k;
    EXPECT_EQ(k.Yukle(), GetParam().yuklenir);
    EXPECT_EQ(k.Yol(), QString::fromUtf8(GetParam().deger)); // only the named file, never the standard names
    if (eski.isEmpty())
        qunsetenv("LUMASCRIP_NDI_LIBRARY");
    else
        qputenv("LUMASCRIP_NDI_LIBRARY", eski);
}

INSTANTIATE_TEST_SUITE_P(, NdiKutuphaneOrtamTest, ::testing::ValuesIn(kOrtamDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The last standard name is the unversioned one, so versioned names are tried before it.
TEST(NdiKutuphaneDl, StandartAdlarSurumluOnce)
{
    const QStringList adlar = TNdiKutuphaneDl::StandartAdlar();
    ASSERT_FALSE(adlar.isEmpty());
    EXPECT_EQ(adlar.last(), QStringLiteral("libndi.so"));
}

} // namespace
