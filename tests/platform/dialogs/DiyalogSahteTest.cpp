// The scripted fake: answers in script order per kind, records every question, fails on an unscripted one.
#include <platform/dialogs/DiyalogSahte.h>

#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using TTur = TDiyalogSahte::TTur;

// One row of the question test: the buttons offered, the answer scripted (empty when none), the
// answer the callback must get, and whether the fake must report the question as unexpected.
struct TCevapDurum {
    const char* ad;
    TDiyalogDugme dugmeler;
    std::optional<TDiyalogCevap> betik; // empty: nothing scripted
    TDiyalogCevap cevap;
    bool beklenmeyen;
};

// The unscripted rows show the fallback the test expects for each button set: Iptal where a cancel
// button exists, Hayir for EvetHayir. The last two rows script an answer the buttons cannot give
// (Tamam for EvetHayir or EvetHayirIptal), and the fake treats it like a missing script: it
// reports the question and gives the fallback answer.
const TCevapDurum kCevaplar[] = {
    {"TamamIptalTamam", TDiyalogDugme::TamamIptal, TDiyalogCevap::Tamam, TDiyalogCevap::Tamam, false},
    {"EvetHayirHayir", TDiyalogDugme::EvetHayir, TDiyalogCevap::Hayir, TDiyalogCevap::Hayir, false},
    {"UcDugmeIptal", TDiyalogDugme::EvetHayirIptal, TDiyalogCevap::Iptal, TDiyalogCevap::Iptal, false},
    {"BetiksizTamamIptalIptal", TDiyalogDugme::TamamIptal, {}, TDiyalogCevap::Iptal, true},
    {"BetiksizEvetHayirHayir", TDiyalogDugme::EvetHayir, {}, TDiyalogCevap::Hayir, true},
    {"BetiksizUcDugmeIptal", TDiyalogDugme::EvetHayirIptal, {}, TDiyalogCevap::Iptal, true},
    {"DugmesiOlmayanCevap", TDiyalogDugme::EvetHayir, TDiyalogCevap::Tamam, TDiyalogCevap::Hayir, true},
    {"UcDugmedeTamamYok", TDiyalogDugme::EvetHayirIptal, TDiyalogCevap::Tamam, TDiyalogCevap::Iptal, true},
};

class DiyalogSahteSoruTest : public ::testing::TestWithParam<TCevapDurum> {};

TEST_P(DiyalogSahteSoruTest, Cevap)
{
    const TCevapDurum& d = GetParam();
    TDiyalogSahte sahte;
    // Only a scripted row queues an answer, so an empty optional leaves Cevaplar empty and the
    // question unscripted.
    if (d.betik)
        sahte.Cevaplar.append(*d.betik);
    // A real owner widget is passed so the record can be checked to hold that exact pointer in
    // Sahip.
    QWidget sahip;
    const TDiyalogSoru soru{.Tur = TDiyalogTur::Bilgi,
                            .Dugmeler = d.dugmeler,
                            .Baslik = QStringLiteral("Lumascrip"),
                            .Metin = QStringLiteral("Save changes?"),
                            .Varsayilan = TDiyalogCevap::Iptal};
    // cevap stays empty unless the callback runs, so comparing it right after Sor shows the fake
    // answers inside the call and not later.
    std::optional<TDiyalogCevap> cevap;
    // EXPECT_NONFATAL_FAILURE requires an unexpected question to raise a gtest failure whose
    // message contains the question text; outside the wrapper that failure would fail this test
    // itself.
    if (d.beklenmeyen)
        EXPECT_NONFATAL_FAILURE(sahte.Sor(&sahip, soru, [&](TDiyalogCevap c) { cevap = c; }), "Save changes?");
    else
        sahte.Sor(&sahip, soru, [&](TDiyalogCevap c) { cevap = c; });
    EXPECT_EQ(cevap, d.cevap); // at once, inside the call
    // The expected record copies every field of the question plus the owner, and Tur Soru marks
    // which method was called.
    const TDiyalogSahte::TKayit kayit{.Tur = TTur::Soru,
                                      .Sahip = &sahip,
                                      .Simge = TDiyalogTur::Bilgi,
                                      .Dugmeler = d.dugmeler,
                                      .Varsayilan = TDiyalogCevap::Iptal,
                                      .Baslik = QStringLiteral("Lumascrip"),
                                      .Metin = QStringLiteral("Save changes?")};
    EXPECT_EQ(sahte.Sorulan, QList<TDiyalogSahte::TKayit>{kayit});
    // Beklenmeyen holds the same record only for unexpected rows, so it is always a copy or an
    // empty part of Sorulan.
    EXPECT_EQ(sahte.Beklenmeyen, d.beklenmeyen ? QList<TDiyalogSahte::TKayit>{kayit} : QList<TDiyalogSahte::TKayit>{});
    // Every row uses up its scripted answer, even one the buttons cannot give, so the queue ends
    // empty.
    EXPECT_TRUE(sahte.Cevaplar.isEmpty());
}

// The empty prefix and the ad field give case names such as Cevap/TamamIptalTamam.
INSTANTIATE_TEST_SUITE_P(, DiyalogSahteSoruTest, ::testing::ValuesIn(kCevaplar),
                         [](const auto& i) { return std::string(i.param.ad); });

// Each kind has its own queue; answers come out in script order; a message needs no script.
TEST(DiyalogSahteTest, KuyruklarTurBasinaSirayla)
{
    TDiyalogSahte sahte;
    // Each kind of question reads its own list: two answers for Sor, two texts for MetinSor where
    // nullopt is a cancelled entry, one path for opening and two for saving where an empty QString
    // is a cancelled save.
    sahte.Cevaplar = {TDiyalogCevap::Evet, TDiyalogCevap::Hayir};
    sahte.Metinler = {QStringLiteral("s3cret"), std::nullopt};
    sahte.AcDosyalar = {QStringLiteral("/a.lumascrip")};
    sahte.KaydetDosyalar = {QStringLiteral("/b.lumascrip"), QString()};
    // olan collects what each callback receives in call order, writing a cancelled text as
    // "(iptal)" and an empty path as "(bos)".
    QStringList olan;
    const TDiyalogSoru soru{.Baslik = QStringLiteral("B"), .Metin = QStringLiteral("M")};
    const QStringList filtre{QStringLiteral("Lumascrip files (*.lumascrip)")};
    const auto cevapYaz = [&](TDiyalogCevap c) { olan << TDiyalogSahte::CevapAdi(c); };
    const auto metinYaz = [&](std::optional<QString> m) { olan << m.value_or(QStringLiteral("(iptal)")); };
    const auto dosyaYaz = [&](const QString& d) { olan << (d.isEmpty() ? QStringLiteral("(bos)") : d); };

    // Mesaj needs no script: its close callback runs at once. The second message passes an empty
    // callback, which must cause no failure and add nothing to olan.
    sahte.Mesaj(nullptr, TDiyalogTur::Hata, QStringLiteral("B"), QStringLiteral("Oops"),
                [&] { olan << QStringLiteral("kapandi"); });
    sahte.Mesaj(nullptr, TDiyalogTur::Duz, QStringLiteral("B"), QStringLiteral("Quiet"), {});
    // Questions of different kinds are interleaved to show that reading a save path does not use
    // up an answer meant for Sor, and so on.
    sahte.Sor(nullptr, soru, cevapYaz);
    sahte.MetinSor(nullptr, QStringLiteral("Password"), QStringLiteral("Enter:"), QString(), true, metinYaz);
    sahte.DosyaKaydetSor(nullptr, QStringLiteral("Save"), QStringLiteral("/d/"), filtre, QStringLiteral("lumascrip"),
                         dosyaYaz);
    sahte.Sor(nullptr, soru, cevapYaz);
    sahte.DosyaAcSor(nullptr, QStringLiteral("Open"), QStringLiteral("/d/"), filtre, QStringLiteral("lumascrip"),
                     dosyaYaz);
    sahte.MetinSor(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("x"), false, metinYaz);
    sahte.DosyaKaydetSor(nullptr, QStringLiteral("Save"), QStringLiteral("/d/"), filtre, QStringLiteral("lumascrip"),
                         dosyaYaz);

    // Trace: kapandi from the first message, Evet and s3cret from the first Sor and MetinSor,
    // /b.lumascrip from the first save, Hayir, /a.lumascrip, then the second text is nullopt
    // giving "(iptal)" and the second save is empty giving "(bos)".
    EXPECT_EQ(olan, (QStringList{QStringLiteral("kapandi"), QStringLiteral("Evet"), QStringLiteral("s3cret"),
                                 QStringLiteral("/b.lumascrip"), QStringLiteral("Hayir"),
                                 QStringLiteral("/a.lumascrip"), QStringLiteral("(iptal)"), QStringLiteral("(bos)")}));
    EXPECT_TRUE(sahte.Beklenmeyen.isEmpty());
    // Nine records, both messages plus seven questions, so messages are recorded too: index 3 is
    // the first MetinSor, 4 the first save, 6 the open and 7 the second MetinSor.
    ASSERT_EQ(sahte.Sorulan.size(), 9);
    EXPECT_EQ(sahte.Sorulan[0].Simge, TDiyalogTur::Hata);
    EXPECT_EQ(sahte.Sorulan[0].Metin, QStringLiteral("Oops"));
    // Fields left out keep their defaults, so matching Sorulan[3] in full also shows that a null
    // owner and the Gizli flag are recorded.
    const TDiyalogSahte::TKayit parola{
        .Tur = TTur::Metin, .Baslik = QStringLiteral("Password"), .Metin = QStringLiteral("Enter:"), .Gizli = true};
    EXPECT_EQ(sahte.Sorulan[3], parola);
    const TDiyalogSahte::TKayit kaydet{.Tur = TTur::DosyaKaydet,
                                       .Baslik = QStringLiteral("Save"),
                                       .Deger = QStringLiteral("/d/"),
                                       .Filtreler = filtre,
                                       .Uzanti = QStringLiteral("lumascrip")};
    EXPECT_EQ(sahte.Sorulan[4], kaydet);
    EXPECT_EQ(sahte.Sorulan[6].Tur, TTur::DosyaAc);
    // For MetinSor, Deger holds the initial text; for file questions it holds the starting
    // directory.
    EXPECT_EQ(sahte.Sorulan[7].Deger, QStringLiteral("x"));
}

// Text and file questions without a script fail the test and get nothing.
TEST(DiyalogSahteTest, BetiksizMetinVeDosyaBos)
{
    TDiyalogSahte sahte;
    // The outer optional tells whether the callback ran at all; the inner one is its argument,
    // which must be nullopt, the same as a cancel.
    std::optional<std::optional<QString>> metin;
    QStringList dosyalar;
    // Each unscripted call must fail with a message that contains its title.
    EXPECT_NONFATAL_FAILURE(sahte.MetinSor(nullptr, QStringLiteral("Password"), QStringLiteral("Enter:"), QString(),
                                           true, [&](std::optional<QString> m) { metin = m; }),
                            "Password");
    EXPECT_NONFATAL_FAILURE(sahte.DosyaAcSor(nullptr, QStringLiteral("Open"), QString(), {}, QString(),
                                             [&](const QString& d) { dosyalar << d; }),
                            "Open");
    EXPECT_NONFATAL_FAILURE(sahte.DosyaKaydetSor(nullptr, QStringLiteral("Save"), QString(), {}, QString(),
                                                 [&](const QString& d) { dosyalar << d; }),
                            "Save");
    ASSERT_TRUE(metin.has_value());
    EXPECT_FALSE(metin->has_value());
    // Both file questions answer with an empty path, the same value a cancelled file dialog gives.
    EXPECT_EQ(dosyalar, (QStringList{QString(), QString()}));
    EXPECT_EQ(sahte.Beklenmeyen.size(), 3);
    // With no script every recorded question is also unexpected, so the two lists are equal.
    EXPECT_EQ(sahte.Sorulan, sahte.Beklenmeyen);
}

} // namespace
