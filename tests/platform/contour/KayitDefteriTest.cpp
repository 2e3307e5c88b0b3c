/*
 * Checks TKayitDefteri, which reads a registry held as folders and files under a root. Keys are
 * folders, named values are files, and @ holds a key's default value. Key and value names match
 * regardless of case, and a trailing newline is dropped from a value. A missing key, a missing
 * value, a path with .., an empty key name or an oversized value all give nothing.
 */
#include <platform/registry/KayitDefteri.h>
#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

namespace {

class KayitDefteriTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        DosyaYaz(Ortam.Yol(QStringLiteral("reg/SOFTWARE/Contour Design/Install Path")), "/opt/lumascrip/\n");
        DosyaYaz(Ortam.Yol(QStringLiteral("reg/SOFTWARE/Classes/CLSID/{ABC}/InprocServer32/@")), "/x/lib.so");
    }
    // The member is built before SetUp writes the files, yet they are found, so lookups read the
    // tree when called.
    TKayitDefteri Kayit{Ortam.Yol(QStringLiteral("reg"))};
};

TEST_F(KayitDefteriTest, AnahtarHarfBuyuklugundenBagimsizAcilir)
{
    // Backslashes, slashes and stray leading or trailing separators all name the same key.
    for (const char* a : {"SOFTWARE\\Contour Design", "software/contour design", "\\Software\\CONTOUR DESIGN\\"}) {
        const QString dizin = Kayit.AnahtarAc(QLatin1String(a));
        ASSERT_FALSE(dizin.isEmpty()) << a;
        EXPECT_EQ(Kayit.DegerOku(dizin, QStringLiteral("install path")).value_or(QString()),
                  QStringLiteral("/opt/lumascrip/"));
    }
}

TEST_F(KayitDefteriTest, VarsayilanDeger)
{
    // The folder is named {ABC}, so the braces' contents also match regardless of case.
    const QString dizin = Kayit.AnahtarAc(QStringLiteral("SOFTWARE\\Classes\\CLSID\\{abc}\\InprocServer32"));
    EXPECT_EQ(Kayit.DegerOku(dizin, QString()).value_or(QString()), QStringLiteral("/x/lib.so"));
}

TEST_F(KayitDefteriTest, EksikAnahtarVeDeger)
{
    EXPECT_TRUE(Kayit.AnahtarAc(QStringLiteral("SOFTWARE\\WOW6432Node\\Contour Design")).isEmpty());
    // .. is refused even though it would lead back to an existing key.
    EXPECT_TRUE(Kayit.AnahtarAc(QStringLiteral("SOFTWARE\\..\\SOFTWARE")).isEmpty());
    EXPECT_TRUE(Kayit.AnahtarAc(QString()).isEmpty());
    const QString dizin = Kayit.AnahtarAc(QStringLiteral("SOFTWARE\\Contour Design"));
    EXPECT_FALSE(Kayit.DegerOku(dizin, QStringLiteral("Version")).has_value());
    EXPECT_FALSE(Kayit.DegerOku(dizin, QString()).has_value());
    EXPECT_TRUE(TKayitDefteri(Ortam.Yol(QStringLiteral("yok"))).AnahtarAc(QStringLiteral("SOFTWARE")).isEmpty());
}

TEST_F(KayitDefteriTest, BuyukDegerOkunmaz)
{
    // One byte over the limit.
    DosyaYaz(Ortam.Yol(QStringLiteral("reg/SOFTWARE/Buyuk/@")), QByteArray(TKayitDefteri::kDegerSinirBayt + 1, 'x'));
    EXPECT_FALSE(Kayit.DegerOku(Kayit.AnahtarAc(QStringLiteral("SOFTWARE\\Buyuk")), QString()).has_value());
}

} // namespace
