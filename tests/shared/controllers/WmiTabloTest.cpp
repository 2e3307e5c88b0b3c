/*
 * Checks WmiTabloSorgula on a fixed three-row port table and the malformed queries it rejects with
 * THata. Also checks the USB and HID ids built from device facts, and the udev-backed query on the
 * running machine. The first three groups are parameterised, and each case's ad field becomes its
 * test name.
 */
#include <platform/udev/WmiSorguUdev.h>
#include <platform/udev/WmiTablo.h>
#include <shared/core/Hata.h>

#include "PtyCifti.h"

#include <gtest/gtest.h>

namespace {

// Row one has a padded caption, to show trimming; row two has no Caption; row three is the only
// one not OK.
TWmiSinif Portlar()
{
    TWmiSinif s;
    s.Alanlar = {"DeviceID", "Caption", "PNPDeviceID", "Status"};
    s.Nesneler = {
        {{"DeviceID", "/dev/ttyACM0"},
         {"Caption", "  Lumascrip Jog (/dev/ttyACM0)\r\n"},
         {"PNPDeviceID", "USB\\VID_0483&PID_A398\\LM1"},
         {"Status", "OK"}},
        {{"DeviceID", "/dev/ttyACM1"}, {"PNPDeviceID", "USB\\VID_0483&PID_A398&MI_00\\LM2"}, {"Status", "OK"}},
        {{"DeviceID", "/dev/ttyUSB0"},
         {"Caption", "Other"},
         {"PNPDeviceID", "USB\\VID_0403&PID_6001\\A9"},
         {"Status", "Error"}},
    };
    return s;
}

struct TSorguDurum {
    const char* ad;
    const char* alanlar;
    const char* kosul;
    bool baslik;
    TStringDizi2 beklenen;
};

// Results keep table order. Field names ignore case and surrounding spaces, LIKE ignores case, and
// a doubled backslash in quoted text matches one backslash. No match gives no header even when one
// is asked for. NOT binds tighter than OR. In AltCizgiVeKume, [A-Z] takes one letter and each _
// one more, so ttyACM0 and ttyUSB0 match while ttyACM1 fails on its last digit.
const TSorguDurum kSorgular[] = {
    {"EslesmeYokBaslikYok", "DeviceID", R"(Status="Degraded")", true, {}},
    {"BaslikVeIkiSatir",
     "DeviceID,Status",
     R"(Status="OK")",
     true,
     {{"DeviceID", "Status"}, {"/dev/ttyACM0", "OK"}, {"/dev/ttyACM1", "OK"}}},
    {"AlanlarArasiBosluk",
     " DeviceID , Caption ",
     R"(Status = "OK")",
     false,
     {{"/dev/ttyACM0", "Lumascrip Jog (/dev/ttyACM0)"}, {"/dev/ttyACM1", ""}}},
    {"BosKosulHepsi", "deviceid", "  ", false, {{"/dev/ttyACM0"}, {"/dev/ttyACM1"}, {"/dev/ttyUSB0"}}},
    {"KontrolcuKosulu",
     "DeviceID,Caption,PnpDeviceID,Status",
     R"((Status="OK") AND ( (PnpDeviceID LIKE "USB\\VID_0483&PID_A398\\%") ))",
     false,
     {{"/dev/ttyACM0", "Lumascrip Jog (/dev/ttyACM0)", "USB\\VID_0483&PID_A398\\LM1", "OK"}}},
    {"BenzerHarfDuyarsiz",
     "DeviceID",
     R"(PNPDeviceID LIKE 'usb\\vid_0483%')",
     false,
     {{"/dev/ttyACM0"}, {"/dev/ttyACM1"}}},
    {"VeyaVeDegil",
     "DeviceID",
     R"(NOT Status="OK" OR DeviceID="/dev/ttyACM1")",
     false,
     {{"/dev/ttyACM1"}, {"/dev/ttyUSB0"}}},
    {"Farkli", "DeviceID", R"(Status<>"OK")", false, {{"/dev/ttyUSB0"}}},
    {"AltCizgiVeKume", "DeviceID", R"(DeviceID LIKE "/dev/tty[A-Z]__0")", false, {{"/dev/ttyACM0"}, {"/dev/ttyUSB0"}}},
    {"TersKume", "DeviceID", R"(DeviceID LIKE "%[^0]")", false, {{"/dev/ttyACM1"}}},
};

// Failure messages print only the case name.
void PrintTo(const TSorguDurum& d, std::ostream* os)
{
    *os << d.ad;
}

class WmiTabloTest : public ::testing::TestWithParam<TSorguDurum> {};

TEST_P(WmiTabloTest, Tablo)
{
    const TSorguDurum& d = GetParam();
    EXPECT_EQ(WmiTabloSorgula("Win32_SerialPort", Portlar(), QString::fromUtf8(d.alanlar), QString::fromUtf8(d.kosul),
                              d.baslik),
              d.beklenen);
}

// The empty prefix and the name lambda make each instance appear as Tablo/ followed by its ad.
INSTANTIATE_TEST_SUITE_P(, WmiTabloTest, ::testing::ValuesIn(kSorgular),
                         [](const auto& i) { return std::string(i.param.ad); });

struct THataDurum {
    const char* ad;
    const char* alanlar;
    const char* kosul;
};

// Each case breaks one rule: an unknown field in the list or condition, an empty field, an
// unclosed string, parenthesis or set, a missing value, or text left after the condition.
const THataDurum kHatalar[] = {
    {"BilinmeyenAlan", "DeviceID,Speed", ""},
    {"BosAlan", "DeviceID,", ""},
    {"KosuldaBilinmeyenAlan", "DeviceID", R"(Speed="9600")"},
    {"KapanmayanMetin", "DeviceID", R"(Status="OK)"},
    {"KapanmayanParantez", "DeviceID", R"((Status="OK")"},
    {"DegerYok", "DeviceID", R"(Status=)"},
    {"FazlaMetin", "DeviceID", R"(Status="OK" Status)"},
    {"KapanmayanKume", "DeviceID", R"(DeviceID LIKE "[abc")"},
};

void PrintTo(const THataDurum& d, std::ostream* os)
{
    *os << d.ad;
}

class WmiTabloHataTest : public ::testing::TestWithParam<THataDurum> {};

TEST_P(WmiTabloHataTest, Firlatir)
{
    const THataDurum& d = GetParam();
    EXPECT_THROW(
        WmiTabloSorgula("Win32_SerialPort", Portlar(), QString::fromUtf8(d.alanlar), QString::fromUtf8(d.kosul), false),
        THata);
}

INSTANTIATE_TEST_SUITE_P(, WmiTabloHataTest, ::testing::ValuesIn(kHatalar),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TKimlikDurum {
    const char* ad;
    TAygitKimlikBilgi bilgi;
    bool arayuz;
    const char* beklenen;
};

// An MI_ part appears only when the third field is ef or 00, the fourth is above one and arayuz is
// true. VID and PID are upper-cased, and an empty serial is replaced by the last field, as in
// BilesikArayuz and TekArayuz.
const TKimlikDurum kKimlikler[] = {
    // CDC at device level: the whole device is one port, no MI even with two interfaces.
    {"CdcTekIslev", {"0483", "a398", "02", 2, "00", "LM0001", "1-1.2"}, true, "USB\\VID_0483&PID_A398\\LM0001"},
    {"BilesikArayuz", {"2341", "8036", "ef", 3, "00", "", "1-4"}, true, "USB\\VID_2341&PID_8036&MI_00\\1-4"},
    {"BilesikSinif00", {"2341", "8036", "00", 2, "02", "X9", "1-4"}, true, "USB\\VID_2341&PID_8036&MI_02\\X9"},
    {"BilesikAygitDuzeyi", {"2341", "8036", "ef", 3, "00", "X9", "1-4"}, false, "USB\\VID_2341&PID_8036\\X9"},
    {"TekArayuz", {"0b33", "0030", "00", 1, "00", "", "3-2"}, true, "USB\\VID_0B33&PID_0030\\3-2"},
    {"SaticiSinifi", {"0403", "6001", "ff", 2, "01", "A9", "2-1"}, true, "USB\\VID_0403&PID_6001\\A9"},
};

void PrintTo(const TKimlikDurum& d, std::ostream* os)
{
    *os << d.ad;
}

class AygitKimlikTest : public ::testing::TestWithParam<TKimlikDurum> {};

TEST_P(AygitKimlikTest, Usb)
{
    EXPECT_EQ(UsbAygitKimligi(GetParam().bilgi, GetParam().arayuz), QString::fromLatin1(GetParam().beklenen));
}

INSTANTIATE_TEST_SUITE_P(, AygitKimlikTest, ::testing::ValuesIn(kKimlikler),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST(HidKimlikTest, Kimlik)
{
    // VID and PID come from the HID id, and the last argument becomes the instance. The pedal's
    // parent, interface 01 of two, adds MI_01, while the single-interface parent and a null parent
    // add none. An unparsable HID id gives an empty string.
    const TAygitKimlikBilgi contour{"0b33", "0030", "00", 1, "00", "", "3-2"};
    EXPECT_EQ(HidAygitKimligi("0003:00000B33:00000030", &contour, "0003:0B33:0030.0004"),
              QStringLiteral("HID\\VID_0B33&PID_0030\\0003:0B33:0030.0004"));
    const TAygitKimlikBilgi pedal{"1a86", "e026", "00", 2, "01", "", "1-3"};
    EXPECT_EQ(HidAygitKimligi("0003:00001A86:0000E026", &pedal, "0003:1A86:E026.0002"),
              QStringLiteral("HID\\VID_1A86&PID_E026&MI_01\\0003:1A86:E026.0002"));
    EXPECT_EQ(HidAygitKimligi("0005:0000046D:0000B01A", nullptr, "0005:046D:B01A.0001"),
              QStringLiteral("HID\\VID_046D&PID_B01A\\0005:046D:B01A.0001"));
    EXPECT_TRUE(HidAygitKimligi("bozuk", nullptr, "x").isEmpty());
}

TEST(WmiSorguUdevTest, BuMakineninAygitlari)
{
    TWmiSorguUdev sorgu;
    // Whatever this machine has: every row has one text per field, and ids have the synthesised shapes.
    const TStringDizi2 portlar = sorgu.WmiSorgula("Win32_SerialPort", "DeviceID,Caption,PnpDeviceID,Status", "", false);
    for (const QStringList& satir : portlar) {
        ASSERT_EQ(satir.size(), 4);
        EXPECT_TRUE(satir[0].startsWith("/dev/")) << satir[0].toStdString();
    }
    const TStringDizi2 aygitlar =
        sorgu.WmiSorgula("Win32_PnPEntity", "PNPDeviceID,Status,ClassGuid",
                         R"((Status="OK") AND ( (DeviceID LIKE "HID\\VID_%") OR (DeviceID LIKE "USB\\VID_%") ))", true);
    // Row zero holds the field names as written in the query; with no matching device the result
    // is empty, with no header, as EslesmeYokBaslikYok shows.
    if (!aygitlar.isEmpty()) {
        EXPECT_EQ(aygitlar[0], (QStringList{"PNPDeviceID", "Status", "ClassGuid"}));
    }
    // Each row after the header holds three texts, the ClassGuid opening with a brace.
    for (qsizetype i = 1; i < aygitlar.size(); ++i) {
        ASSERT_EQ(aygitlar[i].size(), 3);
        EXPECT_TRUE(aygitlar[i][2].startsWith(u'{'));
    }
    // An unknown class and a field the class lacks both throw.
    EXPECT_THROW(sorgu.WmiSorgula("Win32_Processor", "Name", "", false), THata);
    EXPECT_THROW(sorgu.WmiSorgula("Win32_SerialPort", "BaudRate", "", false), THata);
}

} // namespace
