/*
 * Checks that TCerceveYazici::Yaz produces the exact wire bytes for each frame. It also checks
 * that TCerceveKesici, fed all of those bytes, cuts the same frames back out in order with
 * command, parameter and payload intact.
 */
#include <shared/link/CerceveKesici.h>
#include <shared/link/CerceveYazici.h>

#include <gtest/gtest.h>

namespace {

TEST(CerceveYaziciTest, BaytlarVeKesiciyleGeriOkuma)
{
    const struct {
        const char *komut, *param, *veri, *bayt;
    } durumlar[] = {
        {"NET", "PAROLA", "1", "<lumascrip komut=\"NET\" param=\"PAROLA\">1</lumascrip>\r\n"},
        {"DURUM", "", "<DURUM a=\"1\" />", "<lumascrip komut=\"DURUM\" param=\"\"><DURUM a=\"1\" /></lumascrip>\r\n"},
        {"ICERIK", "YAZI", "\xc3\xa7\r\nx", "<lumascrip komut=\"ICERIK\" param=\"YAZI\">\xc3\xa7\r\nx</lumascrip>\r\n"},
    };
    TCerceveKesici kesici;
    for (const auto& d : durumlar) {
        const QByteArray bayt =
            TCerceveYazici::Yaz(QString::fromUtf8(d.komut), QString::fromUtf8(d.param), QString::fromUtf8(d.veri));
        EXPECT_EQ(bayt, QByteArray(d.bayt));
        kesici.Ekle(bayt);
    }
    // All three frames are added before any is cut, so the cutter must find each boundary inside
    // one joined buffer, including the payload that itself holds CR LF.
    for (const auto& d : durumlar) {
        TIstemciCerceve c;
        ASSERT_TRUE(kesici.Kes(c)) << d.bayt;
        EXPECT_EQ(c.Komut, QString::fromUtf8(d.komut));
        EXPECT_EQ(c.Param, QString::fromUtf8(d.param));
        EXPECT_EQ(c.Mesaj, QString::fromUtf8(d.veri));
    }
}

} // namespace
