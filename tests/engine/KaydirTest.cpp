/*
 * Drives the engine form's scrolling run against the controllable clock Sayac and checks the
 * results. The checks cover distance against speed and multiplier, clamping of position and speed,
 * ending or wrapping at the script's ends, painting each display frame once, and closing while a
 * run is active. Each test builds the form through the EngineTest fixture and starts a run with
 * Baslat. It then advances the clock and waits in the event loop with DonguyleBekle, because the
 * position and the active state change on the run's thread and only show up later.
 */
#include "EngineTestOrtam.h"

#include <shared/settings/Ayar.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

// The frame height the limits are measured from: the position may go from -100 minus the script
// height up to this plus 100.
constexpr double kCerceveYuk = 1080;

class KaydirTest : public EngineTest {
protected:
    // Starts a run and waits until the thread has taken its start time (it hides the pointer then).
    void Baslat(double hiz)
    {
        // Turning pointer hiding on makes FareGizli the sign that the thread has really started,
        // which Baslat then waits for.
        Ayar.PromptFareGizle = true;
        Form->SetPrompterHiz(hiz);
        ASSERT_TRUE(Form->PrompterAktif());
        ASSERT_TRUE(DonguyleBekle([this] { return Form->FareGizli(); }));
    }
    void DurdurVeBekle()
    {
        // Stopping is only a request; the run counts as active until the thread reports it has
        // ended, which is what the wait below watches for.
        Form->PrompterDurdur();
        ASSERT_TRUE(DonguyleBekle([this] { return !Form->PrompterAktif(); }));
        EXPECT_FALSE(Form->FareGizli());
    }
};

// The table implies 30 px per second for each unit of speed. Speed 5 for 2 s moves 300 px, and
// multiplier 2 makes that 600. Speed 15 with PromptHizMakArtir set moves 900 px in 1 s, twice the
// 450 px of plain speed 15. Negative speed moves the other way.
struct THareketDurum {
    const char* ad;
    double hiz;
    double carpan;
    bool makArtir;
    qint64 sureMs;
    double piksel;
};

void PrintTo(const THareketDurum& d, std::ostream* os)
{
    *os << d.ad;
}
const THareketDurum kHareketDurumlar[] = {
    {"Hiz5IkiSaniye", 5, 1, false, 2000, 300},
    {"Hiz5Carpan2", 5, 2, false, 2000, 600},
    {"Hiz15ArtirliBirSaniye", 15, 1, true, 1000, 900},
    {"GeriHiz5", -5, 1, false, 2000, -300},
};
class HareketTest : public KaydirTest, public ::testing::WithParamInterface<THareketDurum> {};

TEST_P(HareketTest, GecenSureyleKaydirir)
{
    const THareketDurum& d = GetParam();
    FormOlustur();
    Ayar.PromptHizCarpan = d.carpan;
    Ayar.PromptHizMakArtir = d.makArtir;
    Form->SetPrompterKonum(0);
    Baslat(d.hiz);
    // Forward scrolling lowers Y, so a positive speed ends at the negated pixel count.
    Sayac.IlerleMs(d.sureMs);
    ASSERT_TRUE(DonguyleBekle([&] { return Form->PrompterKonum() != 0; }));
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), -d.piksel);
    DurdurVeBekle();
    // The position must not move between the last step and the stop.
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), -d.piksel);
    // Once the run has ended, its scroll channel must be gone.
    EXPECT_FALSE(Form->KaydirKanalVar());
}
INSTANTIATE_TEST_SUITE_P(, HareketTest, ::testing::ValuesIn(kHareketDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

// A run is painted at the display's refresh: a step that comes a frame's time after the last paint is painted at
// once, one that comes sooner is put off, and a step that paints leaves the put-off repaint nothing to do, so no
// frame is painted twice.
TEST_F(KaydirTest, AdimlaBoyananKareIkinciKezBoyanmaz)
{
    // The paint record is read only when the form is created, so the variable is set just around
    // FormOlustur.
    qputenv("LUMASCRIP_PAINT_RECORD", "1");
    FormOlustur();
    qunsetenv("LUMASCRIP_PAINT_RECORD");
    Form->show();
    Form->SetPrompterKonum(0);
    Baslat(15);
    std::vector<TLMEngine::TBoyama> kayit;
    // Appends whatever BoyamalariAl hands over, so repeated calls build up the whole record.
    const auto al = [&] {
        for (const TLMEngine::TBoyama& b : Form->BoyamalariAl())
            kayit.push_back(b);
    };
    const auto boyandi = [&](double y) {
        return DonguyleBekle([&] {
            al();
            return !kayit.empty() && kayit.back().Y == y;
        });
    };
    // Advances the clock by ms, waits until the thread has moved the position, and returns the new
    // position.
    const auto adim = [&](qint64 ms) {
        const double once = Form->PrompterKonum();
        Sayac.IlerleMs(ms);
        EXPECT_TRUE(DonguyleBekle([&] { return Form->PrompterKonum() != once; }));
        return Form->PrompterKonum();
    };
    // 100 ms is well over a frame after the last paint, so this step must be painted at its own
    // position.
    ASSERT_TRUE(boyandi(adim(100)));
    // A 1 ms step comes too soon after that paint, so its repaint is put off.
    const double ertelenen = adim(1);
    // The next 100 ms step paints at once, before the put-off repaint falls due.
    const double son = adim(100);
    ASSERT_TRUE(boyandi(son));
    // Qt runs timers in the order they fall due: this one is due after the repaint the short step put off.
    bool gecti = false;
    QTimer::singleShot(100, Qt::PreciseTimer, [&] { gecti = true; });
    ASSERT_TRUE(DonguyleBekle([&] { return gecti; }));
    al();
    // The put-off repaint finds nothing new to draw, so the last position appears exactly once and
    // the put-off one at most once.
    EXPECT_EQ(std::count_if(kayit.begin(), kayit.end(), [&](const TLMEngine::TBoyama& b) { return b.Y == son; }), 1);
    EXPECT_LE(std::count_if(kayit.begin(), kayit.end(), [&](const TLMEngine::TBoyama& b) { return b.Y == ertelenen; }),
              1);
    DurdurVeBekle();
}

TEST_F(KaydirTest, KonumSinirlari)
{
    // Script height 5000: the limits are 1080 + 100 = 1180 at the top and -100 - 5000 = -5100 at
    // the bottom.
    FormOlustur(5000);
    Form->SetPrompterKonum(1e9);
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), kCerceveYuk + 100);
    Form->SetPrompterKonum(-1e9);
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), -100 - 5000);
    // The ratio is the share of the script scrolled past: -5100 gives 100, -2500 gives 50, and any
    // positive Y such as 300 gives 0.
    EXPECT_DOUBLE_EQ(Form->PrompterKonumOran(), 100);
    Form->SetPrompterKonum(-2500);
    EXPECT_DOUBLE_EQ(Form->PrompterKonumOran(), 50);
    Form->SetPrompterKonum(300);
    EXPECT_DOUBLE_EQ(Form->PrompterKonumOran(), 0);
    // The end puts the script's bottom on the frame's bottom: 1080 - 5000 = -3920.
    Form->SayfaSonaGit();
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), kCerceveYuk - 5000);
    Form->SayfaBasaGit();
    EXPECT_DOUBLE_EQ(Form->PrompterKonum(), 0);
}

TEST_F(KaydirTest, HizSiniri)
{
    FormOlustur();
    // Speed is clamped to the range -15 to 15.
    Form->SetPrompterHiz(20);
    EXPECT_EQ(Form->PrompterHiz(), 15);
    Form->SetPrompterHiz(-20);
    EXPECT_EQ(Form->PrompterHiz(), -15);
    // Stopping a run resets the speed to 0.
    DurdurVeBekle();
    EXPECT_EQ(Form->PrompterHiz(), 0);
}

TEST_F(KaydirTest, SonHizlaSurer)
{
    FormOlustur();
    // With no earlier speed, a start runs at speed 1; after a run at 7 has stopped, a start picks
    // up 7 again.
    Form->PrompterBaslat();
    EXPECT_EQ(Form->PrompterHiz(), 1);
    DurdurVeBekle();
    // Setting a speed while stopped starts a run, which is why it is stopped again before the next
    // start.
    Form->SetPrompterHiz(7);
    DurdurVeBekle();
    Form->PrompterBaslat();
    EXPECT_EQ(Form->PrompterHiz(), 7);
    DurdurVeBekle();
}

TEST_F(KaydirTest, BitmekteykenBaslatmaYokSayilir)
{
    FormOlustur();
    Baslat(3);
    // After a stop request the channel is gone at once, but the form stays active while the run
    // ends, and a start in that window does nothing.
    Form->PrompterDurdur();
    EXPECT_FALSE(Form->KaydirKanalVar());
    EXPECT_TRUE(Form->PrompterAktif()); // ending until the thread has said so
    Form->PrompterBaslat();
    EXPECT_FALSE(Form->KaydirKanalVar());
    ASSERT_TRUE(DonguyleBekle([this] { return !Form->PrompterAktif(); }));
    EXPECT_EQ(Form->PrompterHiz(), 0);
}

struct TSonDurum {
    const char* ad;
    double hiz;
    bool dongu;
    double baslangic;
    double sonKonum;
    bool surer;
};

void PrintTo(const TSonDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// A 1000 px script: forwards it ends once Y drops below -1090, backwards once Y passes 1080 + 90.
const TSonDurum kSonDurumlar[] = {
    {"IleriDonguYok", 1, false, -1085, 0, false},
    {"IleriDongu", 1, true, -1085, kCerceveYuk + 100, true},
    {"GeriDonguYok", -1, false, kCerceveYuk + 85, 0, false},
    {"GeriDongu", -1, true, kCerceveYuk + 85, -1000 - 100, true},
};
class SonTest : public KaydirTest, public ::testing::WithParamInterface<TSonDurum> {};

// Each case begins 5 px before its end, and one second at speed 1 moves 30 px, so the end is
// passed by 25 px. Without looping, the run stops and the position goes back to 0. With looping,
// forward jumps to the top limit (1180) and backward to the bottom one (-1100).
TEST_P(SonTest, BitisVeDongu)
{
    const TSonDurum& d = GetParam();
    FormOlustur(1000);
    Ayar.PromptDongu = d.dongu;
    Form->SetPrompterKonum(d.baslangic);
    Baslat(d.hiz);
    Sayac.IlerleMs(1000); // 30 px past the end
    ASSERT_TRUE(DonguyleBekle([&] { return Form->PrompterKonum() == d.sonKonum; })) << Form->PrompterKonum();
    if (d.surer) {
        EXPECT_TRUE(Form->PrompterAktif());
        EXPECT_EQ(Form->PrompterHiz(), d.hiz);
        // The wrap does not meet its own end test again: the run keeps going from there.
        Sayac.IlerleMs(1000);
        // After the wrap the run goes on at the same speed: 1180 - 30 = 1150 forward, -1100 + 30 =
        // -1070 backward.
        ASSERT_TRUE(DonguyleBekle([&] { return Form->PrompterKonum() == d.sonKonum - 30 * d.hiz; }))
            << Form->PrompterKonum();
        DurdurVeBekle();
    } else {
        ASSERT_TRUE(DonguyleBekle([this] { return !Form->PrompterAktif(); }));
        EXPECT_EQ(Form->PrompterHiz(), 0);
        EXPECT_DOUBLE_EQ(Form->PrompterKonum(), 0);
        EXPECT_FALSE(Form->FareGizli());
    }
}
INSTANTIATE_TEST_SUITE_P(, SonTest, ::testing::ValuesIn(kSonDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(KaydirTest, GercekSayaclaIlerler)
{
    // Uses the wall clock instead of the stepped one, so the run moves on its own until it is more
    // than 100 px in.
    FormSayac = &GercekSayac;
    FormOlustur();
    Ayar.PromptPerformansYuksek = false;
    Form->SetPrompterKonum(0);
    Form->SetPrompterHiz(15);
    ASSERT_TRUE(DonguyleBekle([this] { return Form->PrompterKonum() < -100; }));
    DurdurVeBekle();
    const double durdugu = Form->PrompterKonum();
    // Idles the event loop for 50 ms with a condition that never holds, so the run would have time
    // to move if it had not stopped.
    DonguyleBekle([] { return false; }, 50);
    EXPECT_EQ(Form->PrompterKonum(), durdugu); // stopped means still
}

TEST_F(KaydirTest, KapanisKaydirmayiBekler)
{
    FormOlustur();
    Baslat(10);
    // Closing without the question waits for the run to end, so no channel or active run is left
    // when it returns.
    Form->SorusuzKapat();
    EXPECT_FALSE(Form->KaydirKanalVar());
    EXPECT_FALSE(Form->PrompterAktif());
    EXPECT_TRUE(Gunluk.contains(QStringLiteral("Engine Closed")));
    // A closing form ignores a new speed instead of starting a run.
    Form->SetPrompterHiz(5); // closing: no new run
    EXPECT_FALSE(Form->KaydirKanalVar());
}

} // namespace
