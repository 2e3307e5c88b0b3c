/*
 * Tests the Contour jog/shuttle path in layers, each against a fake engine form. First, raw client
 * input events become one of three events, tagged with the device kind. Next, the action layer
 * turns each event into speed changes or commands on the fake. An end-to-end run writes five-byte
 * reports into a FIFO and follows them through the input control, the jog object and the action
 * layer to the fake's speed. Last, the regcontour command-line switch registers the client under a
 * temporary registry root. The fake clamps speed to ±15 and ties its run state to speed, so the
 * expected speeds in every table already include that clamp.
 */
#include <engine/actions/Eylem.h>
#include <tests/support/Bekle.h>
#include <engine/actions/IEylemHedef.h>
#include <engine/contour/ContourParametre.h>
#include <engine/contour/JogContour.h>
#include <engine/contour/JogContourEylem.h>
#include <platform/contour/JogContourYardimci.h>
#include <platform/contour/ShuttleInputControl.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef LUMASCRIP_KAYIT_YARDIMCI
#error "the build gives the registration helper's path"
#endif

namespace {

// The engine form as the action set sees it: speed and run state as the form keeps them, the rest recorded.
class TEylemHedefSahte final : public IEylemHedef {
public:
    // Current scroll speed; the action layer reads it back to make relative changes, such as a jog
    // step added to it.
    double Hiz = 0;
    // Run state, kept consistent with the speed by the setter below.
    bool Aktif = false;
    double Konum = 0;
    // Names of the command methods called, in call order, so a test can check which commands an
    // input caused.
    QStringList Cagri;

    double PrompterHiz() const override { return Hiz; }
    void SetPrompterHiz(double hiz) override
    {
        // Clamping here is what the tables rely on: a jog step from 15 stays 15, and the
        // full-speed button lands exactly on 15 or -15.
        Hiz = std::clamp(hiz, -15.0, 15.0);
        if (Hiz != 0)
            Aktif = true;
        else
            Aktif = false; // the run ends by itself at speed 0
    }
    double PrompterKonum() const override { return Konum; }
    void SetPrompterKonum(double konum) override { Konum = konum; }
    bool PrompterAktif() const override { return Aktif; }
    // Starting from speed 0 sets speed 1, which is why the start button case expects speed 1.
    void PrompterBaslat() override
    {
        Cagri << QStringLiteral("Baslat");
        Aktif = true;
        if (Hiz == 0)
            Hiz = 1;
    }
    // Stopping zeroes the speed and clears the run state, matching the state the setter produces
    // at speed 0.
    void PrompterDurdur() override
    {
        Cagri << QStringLiteral("Durdur");
        Hiz = 0;
        Aktif = false;
    }
    void SayfaBasaGit() override { Cagri << QStringLiteral("BasaGit"); }
    void SayfaSonaGit() override { Cagri << QStringLiteral("SonaGit"); }
    double CerceveYukseklik() const override { return 1080; }
    double KonumOncekiBaslik(double) override { return -1; }
    double KonumSonrakiBaslik(double) override { return -1; }
    void Yenile() override {}
    void AyarDugmesiGoster() override {}
    void EkranAyarAc() override {}
    int MonitorSayisi() const override { return 1; }
    int AktifMonitor() const override { return 0; }
    void MonitoreTasi(int) override {}
    bool GetTamEkran() const override { return true; }
    void SetTamEkran(bool) override {}
    void PencereSurukle() override {}
    void FareVarsayilanYap() override {}
    void IsaretciAyarla() override {}
    bool BosEkranGorunur() const override { return false; }
    void EkranBosGir() override {}
    void EkranBosCik() override {}
    void SpotGosterGizle() override { Cagri << QStringLiteral("Spot"); }
    void BilgiPanelGosterGizle() override {}
};

// Builds a client whose source list is always empty, so no device is opened and events are fed
// straight into the callback.
std::unique_ptr<TShuttleInputControl> AygitsizIstemci()
{
    return std::make_unique<TShuttleInputControl>([] { return std::vector<TContourKaynak>{}; });
}

// ---- The client's events as the device's three events ----

enum TOlayTur { Yok, Fark, Jog, Buton };

// One raw callback input (event code, state, kind) and the event it must raise, with the value and
// device kind that event carries.
struct TOlayDurum {
    const char* ad;
    qint32 olay;
    qint16 durum, tur;
    TOlayTur beklenen;
    int deger;
    TJogContourCihaz cihaz;
};

// Codes 0 and 1 give jog differences -1 and +1; codes 5 to 19 give shuttle positions code minus 12
// (5→-7, 12→0, 19→7); codes 4, 20, 60 and -3 pass through as button values. The kind gives the
// device (1 Express, 2 Pro, 3 Pro2), and a kind of 0x0101 maps the same as 1. A state of 0 or 2
// raises nothing.
const TOlayDurum kOlaylar[] = {
    {"JogGeri", 0, 1, 3, Fark, -1, TJogContourCihaz::ContourPro2},
    {"JogIleri", 1, 1, 1, Fark, 1, TJogContourCihaz::ContourExpress},
    {"ShuttleEnGeri", 5, 1, 2, Jog, -7, TJogContourCihaz::ContourPro},
    {"ShuttleMerkez", 12, 1, 3, Jog, 0, TJogContourCihaz::ContourPro2},
    {"ShuttleEnIleri", 19, 1, 3, Jog, 7, TJogContourCihaz::ContourPro2},
    {"Olay4Buton", 4, 1, 3, Buton, 4, TJogContourCihaz::ContourPro2},
    {"Olay20Buton", 20, 1, 3, Buton, 20, TJogContourCihaz::ContourPro2},
    {"Tus1", 60, 1, 3, Buton, 60, TJogContourCihaz::ContourPro2},
    {"Eksi", -3, 1, 3, Buton, -3, TJogContourCihaz::ContourPro2},
    {"TurDusukBayt", 1, 1, 0x0101, Fark, 1, TJogContourCihaz::ContourExpress},
    {"Durum0Susar", 60, 0, 3, Yok, 0, TJogContourCihaz::ContourYok},
    {"Durum2Susar", 1, 2, 3, Yok, 0, TJogContourCihaz::ContourYok},
};

class JogContourOlayTest : public ::testing::TestWithParam<TOlayDurum> {};

TEST_P(JogContourOlayTest, Olay)
{
    const TOlayDurum& d = GetParam();
    TJogContour jog(AygitsizIstemci());
    TOlayTur gelen = Yok;
    int deger = 0;
    int sayi = 0;
    TJogContourCihaz cihaz = TJogContourCihaz::ContourYok;
    // Makes one handler per event type; each records the type, value and device, counts the call
    // and checks the sender is this jog object.
    auto kaydet = [&](TOlayTur t) {
        return [&, t](TJogContour* s, int v, TJogContourCihaz c) {
            EXPECT_EQ(s, &jog);
            gelen = t;
            deger = v;
            cihaz = c;
            ++sayi;
        };
    };
    jog.OnJogFark = kaydet(Fark);
    jog.OnJog = kaydet(Jog);
    jog.OnJogButon = kaydet(Buton);
    jog.Shuttle_OnInputEventCallback(&jog.Shuttle(), d.olay, d.durum, d.tur, 1);
    EXPECT_EQ(gelen, d.beklenen);
    // Exactly one event for a live state, none for a silenced one, so no input raises two events.
    EXPECT_EQ(sayi, d.beklenen == Yok ? 0 : 1);
    if (d.beklenen != Yok) {
        EXPECT_EQ(deger, d.deger);
        EXPECT_EQ(cihaz, d.cihaz);
    }
}

INSTANTIATE_TEST_SUITE_P(, JogContourOlayTest, ::testing::ValuesIn(kOlaylar),
                         [](const auto& i) { return std::string(i.param.ad); });

// With no handlers assigned, an incoming event must be dropped without failing, and the control,
// which has no device sources, still reports itself connected.
TEST(JogContourTest, AtanmamisOlayGuvenli)
{
    TJogContour jog(AygitsizIstemci());
    EXPECT_NO_FATAL_FAILURE(jog.Shuttle_OnInputEventCallback(&jog.Shuttle(), 1, 1, 3, 1));
    EXPECT_TRUE(jog.Shuttle().Bagli());
}

// ---- The engine's reaction ----

enum TGiris { GirisFark, GirisJog, GirisButon };

// One reaction case: which handler gets the value, the reverse flag, the speed before, the speed
// expected after, and the commands that must be recorded.
struct TEylemDurum {
    const char* ad;
    TGiris giris;
    int deger;
    bool ters;
    double ilkHiz;
    double hiz;
    QStringList cagri;
};

// Shuttle sets speed to twice the position (3→6, -7→-14, reversed 3→-6, centre stops). A jog step
// adds to the current speed (5+1=6, reversed 5-1=4). Button 60 goes to full speed (±15), 61 to 3,
// 62 to 1 and 63 to -15. Button 66 starts or stops depending on the run state. Button 72 negates
// the speed (5→-5) and gives 1 from 0 without the start command. Unknown codes, including 4, leave
// speed 3 untouched.
const TEylemDurum kEylemler[] = {
    {"ShuttleIleri", GirisJog, 3, false, 0, 6, {}},
    {"ShuttleGeri", GirisJog, -7, false, 0, -14, {}},
    {"ShuttleTers", GirisJog, 3, true, 0, -6, {}},
    {"ShuttleMerkezDurdurur", GirisJog, 0, false, 8, 0, {}},
    {"JogIleri", GirisFark, 1, false, 5, 6, {}},
    {"JogTers", GirisFark, 1, true, 5, 4, {}},
    {"JogSinir", GirisFark, 1, false, 15, 15, {}},
    {"Tus60EnHizli", GirisButon, 60, false, 2, 15, {}},
    {"Tus60Ters", GirisButon, 60, true, 2, -15, {}},
    {"Tus61", GirisButon, 61, false, 2, 3, {}},
    {"Tus62", GirisButon, 62, false, 2, 1, {}},
    {"Tus63", GirisButon, 63, false, 2, -15, {}},
    {"Tus65BelgeBas", GirisButon, 65, false, 0, 0, {QStringLiteral("BasaGit")}},
    {"Tus66Baslat", GirisButon, 66, false, 0, 1, {QStringLiteral("Baslat")}},
    {"Tus66Durdur", GirisButon, 66, false, 4, 0, {QStringLiteral("Durdur")}},
    {"Tus67BelgeSon", GirisButon, 67, false, 0, 0, {QStringLiteral("SonaGit")}},
    {"Tus70Spot", GirisButon, 70, false, 0, 0, {QStringLiteral("Spot")}},
    {"Tus72Ters", GirisButon, 72, false, 0, 1, {}},
    {"Tus72TersHiz", GirisButon, 72, false, 5, -5, {}},
    {"BilinmeyenTus", GirisButon, 75, false, 3, 3, {}},
    {"Olay4HicBirSey", GirisButon, 4, false, 3, 3, {}},
};

class JogContourEylemTest : public ::testing::TestWithParam<TEylemDurum> {};

TEST_P(JogContourEylemTest, Etki)
{
    const TEylemDurum& d = GetParam();
    TEylemHedefSahte hedef;
    hedef.Hiz = d.ilkHiz;
    // Matches the fake's rule that a non-zero speed means running.
    hedef.Aktif = d.ilkHiz != 0;
    TEylem eylem(hedef);
    TJogContourEylem jog(eylem, hedef);
    switch (d.giris) {
    case GirisFark:
        jog.JogContour_OnJogFark(d.deger, d.ters);
        break;
    case GirisJog:
        jog.JogContour_OnJog(d.deger, d.ters);
        break;
    case GirisButon:
        jog.JogContour_OnJogButon(d.deger, d.ters);
        break;
    }
    // Exact comparison is fine because every expected speed is a whole number.
    EXPECT_EQ(hedef.Hiz, d.hiz);
    for (const QString& c : d.cagri)
        EXPECT_TRUE(hedef.Cagri.contains(c)) << c.toStdString() << " in " << hedef.Cagri.join(' ').toStdString();
    // An empty expectation means no command may be recorded at all, so speed-only inputs must not
    // call start or stop.
    if (d.cagri.isEmpty()) {
        EXPECT_TRUE(hedef.Cagri.isEmpty()) << hedef.Cagri.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, JogContourEylemTest, ::testing::ValuesIn(kEylemler),
                         [](const auto& i) { return std::string(i.param.ad); });

// Recorded reports through a pipe, all the way to the speed the engine scrolls at.
TEST(JogContourUctanUcaTest, HizShuttleIzler)
{
    TGeciciOrtam ortam;
    const QString fifo = ortam.Yol(QStringLiteral("hidraw"));
    // A FIFO in the temporary directory stands in for the hidraw node the control reads from.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TContourKaynak kaynak{fifo, TContourBicim::Hidraw, 0x0030, {}, {}};
    // The source list always returns just this one FIFO source, so the control opens it as its
    // device.
    TJogContour jog(std::make_unique<TShuttleInputControl>([kaynak] { return std::vector<TContourKaynak>{kaynak}; }));
    TEylemHedefSahte hedef;
    TEylem eylem(hedef);
    TJogContourEylem tepki(eylem, hedef);
    // Without this binding, jog events would reach no action and the fake's speed would never
    // change.
    tepki.Bagla(jog);

    // A non-blocking write-only open of a FIFO fails until a reader has it open, so this retries
    // inside the event loop until the control has opened its end.
    int yazici = -1;
    ASSERT_TRUE(DonguyleBekle([&] {
        if (yazici < 0)
            yazici = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return yazici >= 0;
    }));
    // Report layout as written here: signed shuttle byte, jog counter byte, a zero byte, then the
    // 16-bit button mask low byte first.
    auto yaz = [&](int shuttle, int sayac, quint16 tuslar) {
        const char r[5] = {char(qint8(shuttle)), char(quint8(sayac)), 0, char(tuslar & 0xFF), char(tuslar >> 8)};
        ASSERT_EQ(::write(yazici, r, sizeof r), ssize_t(sizeof r));
    };
    // Shuttle centred and counter 9; the next report keeps the counter at 9, so only the shuttle
    // moves and 4 doubles to speed 8.
    yaz(0, 9, 0);
    yaz(4, 9, 0);
    EXPECT_TRUE(DonguyleBekle([&] { return hedef.Hiz == 8; }));
    yaz(-2, 9, 0);
    EXPECT_TRUE(DonguyleBekle([&] { return hedef.Hiz == -4; }));
    // Back to centre: speed 0 also ends the run through the fake's setter.
    yaz(0, 9, 0);
    EXPECT_TRUE(DonguyleBekle([&] { return hedef.Hiz == 0 && !hedef.Aktif; }));
    yaz(0, 12, 0); // three jog steps forward
    // Counter 9→12 is three steps from speed 0, giving 3.
    EXPECT_TRUE(DonguyleBekle([&] { return hedef.Hiz == 3; }));
    yaz(0, 12, 0x0001); // button 1: full speed forward
    // Bit 0 of the mask arrives as button 60, which sets full speed.
    EXPECT_TRUE(DonguyleBekle([&] { return hedef.Hiz == 15; }));
    ::close(yazici);
}

// ---- The regcontour switch ----

struct TParametreDurum {
    // Command-line arguments and whether the switch is expected to be recognised and acted on.
    const char* ad;
    QStringList argumanlar;
    bool islenir;
};

// The switch matches case-insensitively with a leading "/", "-" or nothing, must be the whole
// word, and is still found after unrelated arguments.
const TParametreDurum kParametreler[] = {
    {"BuyukHarfEgik", {QStringLiteral("/REGCONTOUR")}, true},
    {"KucukHarfEksi", {QStringLiteral("-regcontour")}, true},
    {"Yalin", {QStringLiteral("regcontour")}, true},
    {"KarisikHarf", {QStringLiteral("-RegContour")}, true},
    {"IkiEksiTanimaz", {QStringLiteral("--regcontour")}, false},
    {"BilinmeyendenSonra", {QStringLiteral("dosya.txt"), QStringLiteral("-"), QStringLiteral("/regcontour")}, true},
    {"Bos", {}, false},
    {"Baska", {QStringLiteral("/regcontourx")}, false},
};

class ParametreTest : public ::testing::TestWithParam<TParametreDurum> {
protected:
    TGeciciOrtam Ortam;
};

TEST_P(ParametreTest, Anahtar)
{
    // A directory tree serves as the registry root: the install-path value points at the install
    // directory, which holds the client library file.
    const QString kok = Ortam.Yol(QStringLiteral("reg/"));
    const QString kurulum = Ortam.Yol(QStringLiteral("kurulum/"));
    DosyaYaz(kok + QStringLiteral("SOFTWARE/Contour Design/Install Path"), kurulum.toUtf8());
    DosyaYaz(kurulum + kContourKutuphane2, "x");
    // The old rules directory is saved so it can be restored after the case; the registry root
    // variable is simply unset afterwards.
    const QByteArray eskiKural = qgetenv("LUMASCRIP_UDEV_RULES_DIR");
    qputenv("LUMASCRIP_UDEV_RULES_DIR", Ortam.Yol(QStringLiteral("rules")).toUtf8());
    qputenv("LUMASCRIP_REGISTRY_ROOT", kok.toUtf8());

    QStringList mesajlar;
    // The helper path comes from the build, so registration runs through the real helper against
    // the temporary root.
    const bool islendi = ParametreleriIsle(GetParam().argumanlar, {kok, QStringLiteral(LUMASCRIP_KAYIT_YARDIMCI)},
                                           [&](const QString& m) { mesajlar << m; });
    EXPECT_EQ(islendi, GetParam().islenir);
    if (GetParam().islenir) {
        EXPECT_EQ(mesajlar, QStringList{QStringLiteral("Contour Device Support installed successfully.")});
        // Registration is then visible to a check that is given no helper path.
        EXPECT_TRUE(ContourIstemciKayitli({kok, QString()}));
    } else {
        EXPECT_TRUE(mesajlar.isEmpty());
        EXPECT_FALSE(ContourIstemciKayitli({kok, QString()}));
    }
    qunsetenv("LUMASCRIP_REGISTRY_ROOT");
    // An empty saved value is treated as unset and removed rather than set to empty.
    if (eskiKural.isEmpty())
        qunsetenv("LUMASCRIP_UDEV_RULES_DIR");
    else
        qputenv("LUMASCRIP_UDEV_RULES_DIR", eskiKural);
}

INSTANTIATE_TEST_SUITE_P(, ParametreTest, ::testing::ValuesIn(kParametreler),
                         [](const auto& i) { return std::string(i.param.ad); });

// No install path is written and no helper is given, so the switch is still handled but reports
// only the failure message.
TEST(ParametreBasarisizTest, KayitYapilamazsaHataMetni)
{
    TGeciciOrtam ortam;
    QStringList mesajlar;
    EXPECT_TRUE(ParametreleriIsle({QStringLiteral("regcontour")}, {ortam.Yol(QStringLiteral("reg/")), QString()},
                                  [&](const QString& m) { mesajlar << m; }));
    EXPECT_EQ(mesajlar, QStringList{QStringLiteral("Installation is unsuccessful!")});
}

} // namespace
