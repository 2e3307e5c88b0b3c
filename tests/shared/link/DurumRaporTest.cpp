// The status report as the engine writes it and the studio reads it: one description, both directions.
#include <shared/link/DurumRapor.h>

#include <gtest/gtest.h>

#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using TTur = TDurumRapor::TCihazTur;

TDurumRapor Bos()
{
    TDurumRapor r;
    r.YayinCerceveYuk = 1080;
    return r;
}

TDurumRapor Tum()
{
    TDurumRapor r;
    r.PrompterHiz = 2.5; // halves to the even neighbour
    r.PrompterKonumOran = 33.5;
    r.PrompterAktifHaber = QStringLiteral("a\"b</lumascrip>&");
    r.YayinCerceveYuk = 1080;
    r.YayinKayanYuk = 12345.6;
    r.YayinKayanKonum = -99.5;
    r.Monitor = 1;
    r.CC = QStringLiteral("QUJD");
    r.Ndi = TDurumRapor::TNdi{true, QStringLiteral("Kanal 1"), 29.97, QStringLiteral("HOST (Kanal 1)"),
                              QStringLiteral("10.0.0.5:5961")};
    r.Cihazlar = {{TTur::Kumanda, QStringLiteral("Jog"), QStringLiteral("JOG"), QStringLiteral("J1"),
                   QStringLiteral("S&1"), 0, 0, 2},
                  {TTur::Elcik, QStringLiteral("RF"), QStringLiteral("RFE"), QStringLiteral("E1"), QStringLiteral("7"),
                   80, -1, 1},
                  {TTur::Usb, QStringLiteral("USB"), QStringLiteral("PEN"), QStringLiteral("P"), QStringLiteral("9")}};
    return r;
}

// The same report as the reader gives it back: numbers as the writer rounded them.
TDurumRapor Yuvarlanmis(TDurumRapor r)
{
    const auto y = [](double d) { return double(std::nearbyint(d)); };
    r.PrompterHiz = y(r.PrompterHiz);
    r.PrompterKonumOran = y(r.PrompterKonumOran);
    r.YayinCerceveYuk = y(r.YayinCerceveYuk);
    r.YayinKayanYuk = y(r.YayinKayanYuk);
    r.YayinKayanKonum = y(r.YayinKayanKonum);
    if (r.Ndi)
        r.Ndi->YayinFPS = y(r.Ndi->YayinFPS);
    return r;
}

struct TRaporDurum {
    const char* ad;
    TDurumRapor rapor;
    QString baytlar; // what goes on the wire
};

const TRaporDurum kRaporlar[] = {
    {"Bos", Bos(),
     QStringLiteral("<LUMASCRIP>\r<DURUM PrompterHiz=\"0\" PrompterKonumOran=\"0\" PrompterAktifHaber=\"\" "
                    "YayinCerceveYuk=\"1080\" YayinKayanYuk=\"0\" YayinKayanKonum=\"0\" Monitor=\"0\" CC=\"\" "
                    "/></LUMASCRIP>")},
    {"TumOgeler", Tum(),
     QStringLiteral(
         "<LUMASCRIP>\r"
         "<DURUM PrompterHiz=\"2\" PrompterKonumOran=\"34\" PrompterAktifHaber=\"a&quot;b&lt;/lumascrip&gt;&amp;\" "
         "YayinCerceveYuk=\"1080\" YayinKayanYuk=\"12346\" YayinKayanKonum=\"-100\" Monitor=\"1\" CC=\"QUJD\" />"
         "<NDI Aktif=\"1\" Kanal=\"Kanal 1\" Fps=\"30\" YayinAdi=\"HOST (Kanal 1)\" YayinAdres=\"10.0.0.5:5961\" />"
         "<KUMANDA Tip=\"Jog\" TurAd=\"JOG\" Model=\"J1\" Seri=\"S&amp;1\" Durum=\"2\" />\r"
         "<KUMANDAELCIK Tip=\"RF\" TurAd=\"RFE\" Model=\"E1\" Seri=\"7\" Pil=\"80\" Mesafe=\"-1\" Durum=\"1\"/>\r"
         "<KUMANDAUSB Tip=\"USB\" TurAd=\"PEN\" Model=\"P\" Seri=\"9\"/>\r"
         "</LUMASCRIP>")},
};

class DurumRaporTest : public ::testing::TestWithParam<TRaporDurum> {};

// Written: exactly the engine's bytes; read back: the same report, numbers rounded.
TEST_P(DurumRaporTest, GidisDonus)
{
    const TRaporDurum& d = GetParam();
    EXPECT_EQ(d.rapor.Yaz(), d.baytlar);
    EXPECT_EQ(TDurumRapor::Oku(d.baytlar), Yuvarlanmis(d.rapor));
    EXPECT_EQ(TDurumRapor::Oku(d.rapor.Yaz()).Yaz(), d.baytlar);
}
INSTANTIATE_TEST_SUITE_P(, DurumRaporTest, ::testing::ValuesIn(kRaporlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// The reader's tolerance: what is missing reads empty or 0, blanks are trimmed, devices are kept in kind order and
// only up to the limit; the rest are counted.
TEST(DurumRaporOku, EksikVeFazla)
{
    const TDurumRapor bos = TDurumRapor::Oku(QStringLiteral("<LUMASCRIP></LUMASCRIP>"));
    EXPECT_EQ(bos, TDurumRapor{});
    const TDurumRapor r = TDurumRapor::Oku(
        QStringLiteral(
            "<DURUM PrompterHiz=\" 7 \" Monitor=\"x\" />"
            "<KUMANDAUSB Tip=\"U\"/><KUMANDA Tip=\"K1\" /><KUMANDAELCIK Tip=\"E\" Pil=\"5\"/><KUMANDA Tip=\"K2\" />"),
        3);
    EXPECT_EQ(r.PrompterHiz, 7);
    EXPECT_EQ(r.Monitor, 0);
    EXPECT_FALSE(r.Ndi.has_value());
    ASSERT_EQ(r.Cihazlar.size(), 3);
    EXPECT_EQ(r.Cihazlar[0].Tip, QStringLiteral("K1"));
    EXPECT_EQ(r.Cihazlar[1].Tip, QStringLiteral("K2"));
    EXPECT_EQ(r.Cihazlar[2].Tur, TTur::Elcik);
    EXPECT_EQ(r.Cihazlar[2].Pil, 5);
    EXPECT_EQ(r.CihazFazla, 1);
}

// Attribute texts come back with the entities undone (once) and the blanks trimmed.
TEST(DurumRaporOku, OznitelikKacislariCozulurBosluklarKirpilir)
{
    const TDurumRapor r = TDurumRapor::Oku(
        QStringLiteral("<KUMANDA Tip=\" Jog \" Model=\"A &amp; B &lt;1&gt; &quot;x&quot; &amp;amp;\" />"));
    ASSERT_EQ(r.Cihazlar.size(), 1);
    EXPECT_EQ(r.Cihazlar[0].Tip, QStringLiteral("Jog"));
    EXPECT_EQ(r.Cihazlar[0].Model, QStringLiteral("A & B <1> \"x\" &amp;"));
    EXPECT_EQ(r.Cihazlar[0].Seri, QString());
    EXPECT_EQ(r.Cihazlar[0].Pil, 0);
}

// The HIZ frame's speed: a whole number or nothing, never a lenient 0.
TEST(DurumRaporOku, HizCercevesi)
{
    const struct {
        const char* mesaj;
        std::optional<qint32> hiz;
    } durumlar[] = {
        {"<DURUM Hiz=\"5\" />", 5},
        {"<DURUM Hiz=\" -15 \" />", -15},
        {"<DURUM Hiz=\"x\" />", std::nullopt},
        {"<DURUM Hiz=\"\" />", std::nullopt},
        {"<DURUM Hizli=\"3\" />", std::nullopt},
        {"Hiz=\"3\"", std::nullopt},
        {"<DURUM PrompterHiz=\"4\" Hiz=\"2\" />", 2},
        {"<DURUM Hiz=\"7\"", std::nullopt},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(TDurumRapor::HizOku(QString::fromUtf8(d.mesaj)), d.hiz) << d.mesaj;
}

} // namespace
