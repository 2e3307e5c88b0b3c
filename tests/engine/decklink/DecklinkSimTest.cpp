/*
 * Checks the DeckLink card simulator from end to end. It parses configuration text into cards and
 * modes, and rejects each kind of malformed line with an error that names the line. File loading
 * has a size limit and fails on a missing file, and the process driver follows an environment
 * variable. A simulated output plays scheduled frames against a clock that the test moves by hand.
 * Each playback test builds a simulator, takes a device from its iterator, enables a mode on its
 * output and schedules frames, then reads the card's record and counters to see what was shown,
 * late, dropped, rejected or flushed.
 */
#include <platform/decklink/DecklinkSim.h>
#include <platform/decklink/DecklinkSurucu.h>
#include <shared/core/Hata.h>
#include <tests/support/GeciciOrtam.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every simulator needs a clock, so a fresh manual clock is made when the caller passes none.
// Parsing tests can ignore time this way, while playback tests pass their own clock and keep it to
// move time.
std::unique_ptr<TDecklinkSim> Oku(const QString& metin, std::shared_ptr<TDlSimElleSaat> saat = nullptr)
{
    if (!saat)
        saat = std::make_shared<TDlSimElleSaat>();
    return TDecklinkSim::MetindenOku(metin, saat);
}

TEST(DecklinkSimYapilandirma, CihazlarVeModlar)
{
    // The text covers a comment line, CRLF endings, a negative id and a known mode written in
    // upper case. It also has a full custom mode with an eighth flags field and a mode named "-".
    // A second header spelled [Device] shows that section names ignore case.
    auto sim = Oku(QStringLiteral("# two cards\r\n"
                                  "api = 11.7\r\n"
                                  "[device]\r\n"
                                  "name = Card 1\r\n"
                                  "model = Card\r\n"
                                  "id = -5\r\n"
                                  "io = capture playback\r\n"
                                  "mode = 1080P59.94\r\n"
                                  "mode = HD odd, 1920, 1080, 1001, 60000, psf, Hx, 7\r\n"
                                  "mode = -, 640, 480, 1, 30, none, vga\r\n"
                                  "[Device]\r\n"
                                  "model = -\r\n"
                                  "attributes = no\r\n"
                                  "output = off\r\n"
                                  "enable = fails\r\n"));
    EXPECT_TRUE(sim->ApiBilgiVar());
    // "api = 11.7" is packed with the major number from bit 24 up and the minor number in bits 16
    // to 23.
    EXPECT_EQ(sim->ApiSurum(), (11LL << 24) | (7LL << 16));
    ASSERT_EQ(sim->KartSayisi(), 2);
    const auto k = sim->Kart(0);
    EXPECT_EQ(k->Ad, QStringLiteral("Card 1"));
    EXPECT_TRUE(k->KimlikVar);
    EXPECT_EQ(k->Kimlik, -5);
    EXPECT_TRUE(k->Oynatma && k->Yakalama);
    ASSERT_EQ(k->Modlar.size(), 3u);
    // A known mode name is stored in lower case, and its duration and scale are filled in by the
    // simulator: 1001 over 60000.
    EXPECT_EQ(k->Modlar[0].Ad, QStringLiteral("1080p59.94"));
    EXPECT_EQ(k->Modlar[0].KareSure, 1001);
    EXPECT_EQ(k->Modlar[0].ZamanOlcek, 60000);
    EXPECT_EQ(k->Modlar[0].AlanSirasi, DlKodlar::AlanProgresif);
    EXPECT_EQ(k->Modlar[1].AlanSirasi, DlKodlar::AlanPsf);
    // The two-letter code is padded with spaces to four characters, and the eighth field 7 becomes
    // the flags.
    EXPECT_EQ(k->Modlar[1].ModKod, DlKod("Hx  "));
    EXPECT_EQ(k->Modlar[1].Bayraklar, 7u);
    // A name of "-" leaves the mode without a name.
    EXPECT_FALSE(k->Modlar[2].AdVar);
    const auto k2 = sim->Kart(1);
    // Here "model = -", "attributes = no" and "output = off" clear those parts. "enable = fails"
    // makes enabling fail, and having no id line leaves KimlikVar false.
    EXPECT_FALSE(k2->ModelVar);
    EXPECT_FALSE(k2->KimlikVar);
    EXPECT_FALSE(k2->OzellikArayuz);
    EXPECT_FALSE(k2->CikisArayuz);
    EXPECT_TRUE(k2->EtkinlestirmeBasarisiz);
    EXPECT_TRUE(k2->Oynatma); // playback unless io says otherwise
}

TEST(DecklinkSimYapilandirma, ApiBilgisiYok)
{
    // With "api = none" the iterator still works, but it hands out no API information object.
    auto sim = Oku(QStringLiteral("api = none\n"));
    EXPECT_FALSE(sim->ApiBilgiVar());
    auto it = sim->IteratorOlustur();
    ASSERT_TRUE(it);
    EXPECT_EQ(it->ApiBilgi(), nullptr);
}

// One malformed configuration: the case name, the text, and the line number the error must name.
struct THataliSatir {
    const char* ad;
    QString metin;
    int satir;
};

class DecklinkSimHata : public ::testing::TestWithParam<THataliSatir> {};

TEST_P(DecklinkSimHata, SatiriAdlandirir)
{
    // Each bad text must throw THata with "line N:" in its message. A text that parses fails the
    // test.
    try {
        Oku(GetParam().metin);
        FAIL() << "accepted";
    } catch (const THata& h) {
        EXPECT_TRUE(h.Mesaj().contains(QStringLiteral("line %1:").arg(GetParam().satir))) << h.what();
    }
}

const THataliSatir kHataliSatirlar[] = {
    {"BilinmeyenAnahtar", QStringLiteral("[device]\ncolour = red\n"), 2},
    {"CihazdanOnce", QStringLiteral("\nname = x\n"), 2},
    {"EsittirYok", QStringLiteral("[device]\nmode 1080p60\n"), 2},
    {"BilinmeyenMod", QStringLiteral("[device]\nmode = 1080p61\n"), 2},
    {"ModAlanSayisi", QStringLiteral("[device]\nmode = a, 1, 2, 3\n"), 2},
    {"ModSayiDegil", QStringLiteral("[device]\nmode = a, wide, 2, 3, 4, prog, abcd\n"), 2},
    {"ModSifirOlcek", QStringLiteral("[device]\nmode = a, 1, 2, 3, 0, prog, abcd\n"), 2},
    {"ModAlan", QStringLiteral("[device]\nmode = a, 1, 2, 3, 4, sideways, abcd\n"), 2},
    {"ModKodUzun", QStringLiteral("[device]\nmode = a, 1, 2, 3, 4, prog, abcde\n"), 2},
    {"Surum", QStringLiteral("api = twelve\n"), 1},
    {"SurumBuyuk", QStringLiteral("api = 300.1\n"), 1},
    {"Evet", QStringLiteral("[device]\noutput = maybe\n"), 2},
    {"Io", QStringLiteral("[device]\nio = playback sideways\n"), 2},
    {"SatirUzun", QStringLiteral("[device]\nname = ") + QString(2000, QLatin1Char('x')) + QStringLiteral("\n"), 2},
    {"CokCihaz", QStringLiteral("[device]\n").repeated(17), 17},
    {"CokMod", QStringLiteral("[device]\n") + QStringLiteral("mode = 1080p60\n").repeated(65), 66},
    {"KayitAdsiz", QStringLiteral("[device]\nrecord =\n"), 2},
    {"KaybolmaEksi", QStringLiteral("[device]\nvanish = -1\n"), 2},
};
// The name generator makes each case's test name its ad field.
INSTANTIATE_TEST_SUITE_P(, DecklinkSimHata, ::testing::ValuesIn(kHataliSatirlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(GeciciOrtamTest, DecklinkSimDosyaSiniri)
{
    // The file is all "#", which would parse as comment lines, so size alone causes this
    // rejection.
    const QString buyuk = DosyaYaz(Ortam.Yol("buyuk.cfg"), QByteArray(TDecklinkSim::kDosyaSiniri + 1, '#'));
    EXPECT_THROW(TDecklinkSim::DosyadanOku(buyuk, std::make_shared<TDlSimElleSaat>()), THata);
    // A missing file throws just like an oversized one.
    EXPECT_THROW(TDecklinkSim::DosyadanOku(Ortam.Yol("yok.cfg"), std::make_shared<TDlSimElleSaat>()), THata);
    const QString iyi = DosyaYaz(Ortam.Yol("iyi.cfg"), "[device]\nmode = PAL\n");
    EXPECT_EQ(TDecklinkSim::DosyadanOku(iyi, std::make_shared<TDlSimElleSaat>())->KartSayisi(), 1);
}

// The process driver follows LUMASCRIP_DECKLINK_SIM: unset means no driver, an unusable file says why.
TEST_F(GeciciOrtamTest, DecklinkSurucuOrtamDegiskeni)
{
    // The old value is saved for the end; isNull tells "unset" apart from "set but empty".
    const QByteArray eski = qgetenv("LUMASCRIP_DECKLINK_SIM");
    QString durum;
    qunsetenv("LUMASCRIP_DECKLINK_SIM");
    // Without the variable there is no driver, yet durum still gives a reason.
    EXPECT_EQ(DecklinkSurucuOlustur(durum), nullptr);
    EXPECT_FALSE(durum.isEmpty());

    qputenv("LUMASCRIP_DECKLINK_SIM", DosyaYaz(Ortam.Yol("bozuk.cfg"), "[device]\nmode = x, 1\n").toUtf8());
    EXPECT_EQ(DecklinkSurucuOlustur(durum), nullptr);
    EXPECT_TRUE(durum.contains(QStringLiteral("line 2"))) << durum.toStdString();

    qputenv("LUMASCRIP_DECKLINK_SIM", DosyaYaz(Ortam.Yol("iyi.cfg"), "[device]\n[device]\n").toUtf8());
    auto surucu = DecklinkSurucuOlustur(durum);
    ASSERT_NE(surucu, nullptr);
    auto it = surucu->IteratorOlustur();
    // Two headers give exactly two devices, after which Next returns null.
    EXPECT_NE(it->Next(), nullptr);
    EXPECT_NE(it->Next(), nullptr);
    EXPECT_EQ(it->Next(), nullptr);
    if (eski.isNull())
        qunsetenv("LUMASCRIP_DECKLINK_SIM");
    else
        qputenv("LUMASCRIP_DECKLINK_SIM", eski);
}

// The card consumes frames on its clock and tells on-time, late and thrown-away frames apart.
TEST(DecklinkSimOynatma, KareDurumlari)
{
    auto saat = std::make_shared<TDlSimElleSaat>();
    // Duration 1 over scale 60 makes one frame last 1e9/60 ns. The trailing space makes the code
    // "m60 ", which EnableVideoOutput must match exactly.
    auto sim = Oku(QStringLiteral("[device]\nmode = m60, 64, 32, 1, 60, prog, m60 \n"), saat);
    auto kart = sim->Kart(0);
    auto cihaz = sim->IteratorOlustur()->Next();
    IDlCikis* c = cihaz->Cikis();
    ASSERT_NE(c, nullptr);
    // A stride of 256 bytes is 64 pixels times 4 bytes of BGRA.
    auto kare = c->CreateVideoFrame(64, 32, 256, DlKodlar::PikselBgra, 0);
    ASSERT_NE(kare, nullptr);

    EXPECT_FALSE(c->ScheduleVideoFrame(*kare, 1, 1, 60)) << "not enabled";
    // Enabling with a code that no mode has fails.
    EXPECT_FALSE(c->EnableVideoOutput(DlKod("nope"), 0));
    ASSERT_TRUE(c->EnableVideoOutput(DlKod("m60 "), 0));
    qint64 t = 0;
    double hiz = 0;
    // Stream time is not available until scheduled playback starts.
    EXPECT_FALSE(c->GetScheduledStreamTime(60, t, hiz));
    // A frame queued before playback is logged with stream time -1 (kayit[0]).
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 1, 1, 60)); // before playback: queued, on time
    ASSERT_TRUE(c->StartScheduledPlayback(0, 60, 1.0));
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 2, 1, 60));
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 3, 1, 60));
    quint32 adet = 0;
    EXPECT_TRUE(c->GetBufferedVideoFrameCount(adet));
    EXPECT_EQ(adet, 3u);

    // 1e9·5/2/60 = 41666666 ns, which is 2.49999996 frames, so stream time reads 2. Frame 1's slot
    // [1,2) is over and frame 1 counts as shown, while frames 2 and 3 stay queued.
    saat->Ilerlet(1000000000LL * 5 / 2 / 60); // 2.5 frames
    EXPECT_TRUE(c->GetScheduledStreamTime(60, t, hiz));
    EXPECT_EQ(t, 2);
    EXPECT_TRUE(c->GetBufferedVideoFrameCount(adet));
    EXPECT_EQ(adet, 2u) << "frame 1 has been shown";
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 2, 1, 60)); // its slot is half over: late
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 1, 1, 60)); // its slot is over: thrown away
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 4, 1, 60));

    // Six schedules give six records. Index 3 is the late frame 2, index 4 the dropped frame 1,
    // and index 5 frame 4. Tampon 4 counts frames 2, 3, the late 2 and 4, since a dropped frame is
    // not queued.
    const auto kayit = kart->Kayit();
    ASSERT_EQ(kayit.size(), 6u);
    EXPECT_EQ(kayit[0].AkisZaman, -1);
    EXPECT_EQ(kayit[3].Durum, TDlSimDurum::Gec);
    EXPECT_EQ(kayit[4].Durum, TDlSimDurum::Dusuruldu);
    EXPECT_EQ(kayit[5].Durum, TDlSimDurum::Zamaninda);
    EXPECT_EQ(kayit[5].AkisZaman, 2);
    EXPECT_EQ(kayit[5].Tampon, 4u);
    EXPECT_EQ(kart->GecKare(), 1);
    EXPECT_EQ(kart->DusenKare(), 1);
    EXPECT_EQ(kart->GosterilenKare(), 1);
    // Saglama is the checksum over all 256·32 bytes of the frame.
    EXPECT_EQ(kayit[5].Saglama, DlSimSaglama(kare->GetBytes(), 256 * 32));

    // Stopping flushes the four frames still queued; disabling then leaves the card not enabled.
    EXPECT_TRUE(c->StopScheduledPlayback(0, 1));
    EXPECT_EQ(kart->TemizlenenKare(), 4);
    EXPECT_EQ(kart->Tampondaki(), 0u);
    EXPECT_TRUE(c->DisableVideoOutput());
    EXPECT_FALSE(kart->Etkin());
}

TEST(DecklinkSimOynatma, KuyrukVeKareSiniri)
{
    auto sim = Oku(QStringLiteral("[device]\nmode = 720p60\n"));
    auto cihaz = sim->IteratorOlustur()->Next();
    IDlCikis* c = cihaz->Cikis();
    // A stride of 1280·3 is shorter than 1280 BGRA pixels need.
    EXPECT_EQ(c->CreateVideoFrame(1280, 720, 1280 * 3, DlKodlar::PikselBgra, 0), nullptr) << "rows too short";
    EXPECT_EQ(c->CreateVideoFrame(16384, 16384, 16384 * 4, DlKodlar::PikselBgra, 0), nullptr) << "too large";
    EXPECT_EQ(c->CreateVideoFrame(16, 16, 64, DlKod("v210"), 0), nullptr) << "only BGRA";
    auto kare = c->CreateVideoFrame(16, 16, 64, DlKodlar::PikselBgra, 0);
    // The built-in 720p60 mode is enabled by the code 7p60.
    ASSERT_TRUE(c->EnableVideoOutput(DlKod("7p60"), 0));
    // Playback never starts, so nothing is consumed: exactly kKuyrukSiniri frames fit, and the
    // next is refused and counted as rejected.
    for (int i = 1; i <= TDlSimKart::kKuyrukSiniri; ++i)
        ASSERT_TRUE(c->ScheduleVideoFrame(*kare, i, 1, 60));
    EXPECT_FALSE(c->ScheduleVideoFrame(*kare, 100, 1, 60));
    EXPECT_EQ(sim->Kart(0)->ReddedilenKare(), 1);
}

// The record file: one line per frame scheduled, the corner telling which way the picture lies; then the
// device is unplugged and every call fails.
TEST_F(GeciciOrtamTest, DecklinkSimKayitDosyasiVeKaybolma)
{
    const QString yol = Ortam.Yol(QStringLiteral("kart.rec"));
    // The mode is 1000 over 50000, so 20 ms a frame. "vanish = 2" unplugs the card after two
    // scheduled frames, and "record" names the file that gets one line per scheduled frame.
    auto sim =
        Oku(QStringLiteral("[device]\nmode = m50, 64, 48, 1000, 50000, prog, m50\nrecord = %1\nvanish = 2\n").arg(yol));
    auto cihaz = sim->IteratorOlustur()->Next();
    IDlCikis* c = cihaz->Cikis();
    ASSERT_TRUE(c->EnableVideoOutput(DlKod("m50 "), 0));
    ASSERT_TRUE(c->StartScheduledPlayback(0, 50000, 1.0));
    auto kare = c->CreateVideoFrame(64, 48, 256, DlKodlar::PikselBgra, 0);
    ASSERT_NE(kare, nullptr);
    // A uniform 0x40 fill makes the corner checksum predictable. Byte 256·47 starts the last row,
    // so it lies outside the 32×32 top-left corner that the record sums.
    std::fill(kare->GetBytes(), kare->GetBytes() + 256 * 48, quint8(0x40));
    kare->GetBytes()[256 * 47] = 0xFF; // bottom-left: outside the corner
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 1000, 1000, 50000));
    kare->GetBytes()[0] = 0xFF; // top-left: inside it
    EXPECT_TRUE(c->ScheduleVideoFrame(*kare, 2000, 1000, 50000));
    // After the second frame the card is gone, so scheduling, buffer counts and frame creation all
    // fail.
    EXPECT_TRUE(sim->Kart(0)->Kayboldu());
    EXPECT_FALSE(c->ScheduleVideoFrame(*kare, 3000, 1000, 50000));
    quint32 adet = 0;
    EXPECT_FALSE(c->GetBufferedVideoFrameCount(adet));
    EXPECT_EQ(c->CreateVideoFrame(64, 48, 256, DlKodlar::PikselBgra, 0), nullptr);

    // The expected corner is the checksum of 32·32·4 bytes of 0x40, in hex padded to 16 digits.
    // Each record line is time, duration, scale, WxH, then that corner value.
    const QByteArray duz(32 * 32 * 4, char(0x40));
    const QString duzKose =
        QString::number(DlSimSaglama(reinterpret_cast<const quint8*>(duz.constData()), duz.size()), 16)
            .rightJustified(16, QLatin1Char('0'));
    const QStringList satirlar = QString::fromUtf8(DosyaOku(yol)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(satirlar.size(), 2);
    EXPECT_EQ(satirlar[0], QStringLiteral("1000 1000 50000 64x48 ") + duzKose);
    EXPECT_TRUE(satirlar[1].startsWith(QStringLiteral("2000 1000 50000 64x48 ")));
    // Byte 0 lies inside the corner, so the second line's fifth field differs from the plain
    // value.
    EXPECT_NE(satirlar[1].section(QLatin1Char(' '), 4), duzKose);
}

} // namespace
