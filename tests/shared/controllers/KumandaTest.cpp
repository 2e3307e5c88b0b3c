/*
 * Tests TKumanda, which cuts framed text records out of a serial byte stream, parses their
 * key=value lines into KumandaMesaj and calls OnKumandaOkundu once per frame. Field decoding is
 * checked by passing whole frames to VeriAl, and long presses through OnTusUzunBasildi with a
 * short UzunBasmaMs. The port path runs over a pty pair, where Gonder writes one piece and waits
 * until the controller's byte count catches up. Opening the port depends on the ownership
 * settings, which TSahiplik sets for each test and restores afterwards.
 */
#include <shared/controllers/Kumanda.h>
#include <shared/core/Hata.h>
#include <shared/settings/Ayar.h>

#include "PtyCifti.h"
#include <tests/support/GeciciOrtam.h>

#include <QDirIterator>
#include <QSerialPort>

#include <gtest/gtest.h>

#include <memory>
#include <termios.h>
#include <vector>

namespace {

// Wraps a body in the start and end markers with CR LF around them; the stream rows show that the
// CR LF after the last end marker stays in the buffer.
QByteArray Cerceve(const QByteArray& govde)
{
    return "[lmp]\r\n" + govde + "\r\n[/lmp]\r\n";
}

// Sets who owns the controllers for one test and puts the settings back after it.
class TSahiplik {
public:
    // Saves both flags when built and writes them back in the destructor, so a failing ASSERT
    // partway through a test still leaves Ayar as it was.
    TSahiplik(bool lokal, bool uzakKumanda) : FLokal(Ayar.Editor_Engine_Lokal), FUzak(Ayar.Editor_Engine_UzakKumanda)
    {
        Ayar.Editor_Engine_Lokal = lokal;
        Ayar.Editor_Engine_UzakKumanda = uzakKumanda;
    }
    ~TSahiplik()
    {
        Ayar.Editor_Engine_Lokal = FLokal;
        Ayar.Editor_Engine_UzakKumanda = FUzak;
    }

private:
    bool FLokal, FUzak;
};

// Turns the key flags into letters in the fixed order L R D U P B, so one string compare checks
// them all; B is TuslarBasili, which is set whenever any key is held.
QString Tuslar(const TKumandaMesaj& m)
{
    QString s;
    if (m.TusSola)
        s += u'L';
    if (m.TusSaga)
        s += u'R';
    if (m.TusAsagi)
        s += u'D';
    if (m.TusYukari)
        s += u'U';
    if (m.TusPot)
        s += u'P';
    if (m.TuslarBasili)
        s += u'B';
    return s;
}

// ---- Frame bodies -------------------------------------------------------------------------------

struct TCozumDurum {
    // One frame body and every field expected after decoding it. In the tuslar column KomBtn bits
    // read 1 left, 2 right, 4 down, 16 pot, and 8 gives up together with pot. A value outside the
    // range (40) gives no keys, and the hex form 0x4 is accepted.
    const char* ad;
    const char* govde;
    TKumandaTur cihazTur;
    TKumandaTur elcikTur;
    qint32 hiz;
    qint32 hizFark;
    bool hizVar;
    qint32 pil;
    qint32 mesafe;
    const char* tuslar; // L R D U P B: left, right, down, up, pot, any
    const char* cihazModel;
    const char* elcikModel;
};

// Shared frame heads, one for a receiver with an RF handset and one for a jog on its own; each row
// appends its own lines.
#define RF_BAS "Veri=Komut\r\nATur=LM RFR\r\nAMdl=R1\r\nASeri=77\r\nKTur=LM RFC\r\nKMdl=C2\r\nKSeri=9\r\n"
#define JOG_BAS "Veri=Komut\r\nATur=LM JOG\r\nAMdl=J5\r\nASeri=12\r\n"

// RF KomHiz becomes 16 minus the value: 16→0, 8→8, 0→16, 32→-16, while 40 gives 16 and unreadable
// text leaves no speed data. Jog KomHizF is negated (5→-5, -128→128), and 200 or text gives 0.
// Battery and distance read -1 for 101 and 4 but 0 for 0. Key names ignore case and surrounding
// spaces, type text is case-sensitive, and the first line of a key wins. A model is a fixed prefix
// plus AMdl or KMdl, or the prefix alone.
const TCozumDurum kCozumler[] = {
    {"RfHiz16", RF_BAS "KBat=80\r\nKMsf=2\r\nKomHiz=16", ktRfAlici, ktRfElcik, 0, 0, true, 80, 2, "", "Mirandel R1",
     "Mirandel C2"},
    {"RfHizYok", RF_BAS "KBat=80", ktRfAlici, ktRfElcik, 16, 0, false, 80, -1, "", "Mirandel R1", "Mirandel C2"},
    {"RfHiz40", RF_BAS "KomHiz=40", ktRfAlici, ktRfElcik, 16, 0, true, -1, -1, "", "Mirandel R1", "Mirandel C2"},
    {"RfHiz0", RF_BAS "KomHiz=0", ktRfAlici, ktRfElcik, 16, 0, true, -1, -1, "", "Mirandel R1", "Mirandel C2"},
    {"RfHiz32", RF_BAS "KomHiz=32", ktRfAlici, ktRfElcik, -16, 0, true, -1, -1, "", "Mirandel R1", "Mirandel C2"},
    {"RfHizOkunamaz", RF_BAS "KomHiz=hizli", ktRfAlici, ktRfElcik, 16, 0, false, -1, -1, "", "Mirandel R1",
     "Mirandel C2"},
    {"RfPil101Mesafe4", RF_BAS "KBat=101\r\nKMsf=4\r\nKomHiz=8", ktRfAlici, ktRfElcik, 8, 0, true, -1, -1, "",
     "Mirandel R1", "Mirandel C2"},
    {"RfPilSifir", RF_BAS "KBat=0\r\nKMsf=0\r\nKomHiz=8", ktRfAlici, ktRfElcik, 8, 0, true, 0, 0, "", "Mirandel R1",
     "Mirandel C2"},
    {"RfJogElcik", "ATur=LM RFR\r\nKTur=LM JOG\r\nKomHizF=5\r\nKBat=40", ktRfAlici, ktJog, 0, -5, false, 40, -1, "",
     "Mirandel ", "Mirandel "},
    {"JogHizF5", JOG_BAS "KomHizF=5\r\nKBat=40", ktJog, ktYok, 0, -5, false, -1, -1, "", "Mirandel J5", "Mirandel "},
    {"JogHizF200", JOG_BAS "KomHizF=200", ktJog, ktYok, 0, 0, false, -1, -1, "", "Mirandel J5", "Mirandel "},
    {"JogHizFEksi128", JOG_BAS "KomHizF=-128", ktJog, ktYok, 0, 128, false, -1, -1, "", "Mirandel J5", "Mirandel "},
    {"JogHizFOkunamaz", JOG_BAS "KomHizF=abc", ktJog, ktYok, 0, 0, false, -1, -1, "", "Mirandel J5", "Mirandel "},
    {"Tus8YukariPot", JOG_BAS "KomBtn=8", ktJog, ktYok, 0, 0, false, -1, -1, "UPB", "Mirandel J5", "Mirandel "},
    {"Tus40AralikDisi", JOG_BAS "KomBtn=40", ktJog, ktYok, 0, 0, false, -1, -1, "", "Mirandel J5", "Mirandel "},
    {"Tus31Hepsi", JOG_BAS "KomBtn=31", ktJog, ktYok, 0, 0, false, -1, -1, "LRDUPB", "Mirandel J5", "Mirandel "},
    {"Tus16Pot", JOG_BAS "KomBtn=16", ktJog, ktYok, 0, 0, false, -1, -1, "PB", "Mirandel J5", "Mirandel "},
    {"Tus3SolSag", JOG_BAS "KomBtn=3", ktJog, ktYok, 0, 0, false, -1, -1, "LRB", "Mirandel J5", "Mirandel "},
    {"TusOnaltilik", JOG_BAS "KomBtn=0x4", ktJog, ktYok, 0, 0, false, -1, -1, "DB", "Mirandel J5", "Mirandel "},
    {"ModelYok", "Veri=Komut", ktYok, ktYok, 0, 0, false, -1, -1, "", "Mirandel ", "Mirandel "},
    {"AdlarBuyukKucukVeBosluk", "veri = Komut\r\n atur=LM JOG\r\nKOMHIZF= -3 \r\nkombtn=1", ktJog, ktYok, 0, 3, false,
     -1, -1, "LB", "Mirandel ", "Mirandel "},
    {"IlkSatirKazanir", "ATur=LM JOG\r\nKomHizF=2\r\nKomHizF=9\r\nATur=LM RFR", ktJog, ktYok, 0, -2, false, -1, -1, "",
     "Mirandel ", "Mirandel "},
    {"TurMetniHarfDuyarli", "ATur=lm jog\r\nKomHizF=1", ktYok, ktYok, 0, -1, false, -1, -1, "", "Mirandel ",
     "Mirandel "},
    // Lines end at CR LF, LF or CR alone, mixed within one frame too.
    {"SatirSonuYalnizCR", "Veri=Komut\rATur=LM JOG\rAMdl=J5\rKomHizF=5\rKomBtn=3", ktJog, ktYok, 0, -5, false, -1, -1,
     "LRB", "Mirandel J5", "Mirandel "},
    {"SatirSonuYalnizLF", "Veri=Komut\nATur=LM JOG\nAMdl=J5\nKomHizF=5\nKomBtn=3", ktJog, ktYok, 0, -5, false, -1, -1,
     "LRB", "Mirandel J5", "Mirandel "},
    {"SatirSonuKarisik", "ATur=LM RFR\rKTur=LM RFC\nKMdl=C2\r\nKBat=80\rKomHiz=16", ktRfAlici, ktRfElcik, 0, 0, true,
     80, -1, "", "Mirandel ", "Mirandel C2"},
};

// gtest prints only the row name when a parameter appears in a failure, instead of the struct's
// raw bytes.
void PrintTo(const TCozumDurum& d, std::ostream* os)
{
    *os << d.ad;
}

class KumandaCozumTest : public ::testing::TestWithParam<TCozumDurum> {};

TEST_P(KumandaCozumTest, Alanlar)
{
    const TCozumDurum& d = GetParam();
    TKumanda k;
    int olay = 0;
    // The callback must receive this same TKumanda and run exactly once per frame.
    k.OnKumandaOkundu = [&](TKumanda* s) {
        EXPECT_EQ(s, &k);
        ++olay;
    };
    k.VeriAl(Cerceve(d.govde));
    ASSERT_EQ(olay, 1);
    const TKumandaMesaj& m = k.KumandaMesaj;
    EXPECT_EQ(m.CihazTur, d.cihazTur);
    EXPECT_EQ(m.Elcik.Tur, d.elcikTur);
    EXPECT_EQ(m.Hiz, d.hiz);
    EXPECT_EQ(m.HizFark, d.hizFark);
    EXPECT_EQ(m.HizVeriMevcut, d.hizVar);
    EXPECT_EQ(m.Elcik.Pil, d.pil);
    EXPECT_EQ(m.Elcik.Mesafe, d.mesafe);
    EXPECT_EQ(Tuslar(m), QString::fromLatin1(d.tuslar));
    EXPECT_EQ(m.CihazModel, QString::fromLatin1(d.cihazModel));
    EXPECT_EQ(m.Elcik.Model, QString::fromLatin1(d.elcikModel));
    // TusSolBasili and TusSagBasili mirror the message's left and right flags.
    EXPECT_EQ(k.TusSolBasili, m.TusSola);
    EXPECT_EQ(k.TusSagBasili, m.TusSaga);
    // A decoded frame stamps KullaniciZaman with a nonzero time that equals both the message's
    // Zaman and the handset's ElcikZaman.
    EXPECT_NE(k.KullaniciZaman, 0u);
    EXPECT_EQ(k.KullaniciZaman, m.Zaman);
    EXPECT_EQ(m.Elcik.ElcikZaman, m.Zaman);
}

INSTANTIATE_TEST_SUITE_P(, KumandaCozumTest, ::testing::ValuesIn(kCozumler),
                         [](const auto& i) { return std::string(i.param.ad); });

struct TTurDurum {
    const char* metin;
    TKumandaTur tur;
    const char* ad;
};
// Type text matches only in exact case and with no leading space; "LM BTC" is recognised as
// ktBtElcik but has no display name.
const TTurDurum kTurler[] = {
    {"LM JOG", ktJog, "Jog"},
    {"LM RFR", ktRfAlici, "RF Rcv"},
    {"LM RFC", ktRfElcik, "RF"},
    {"LM BTC", ktBtElcik, ""},
    {"LM FOOT", ktAyakPedal, "Pedal"},
    {"LM PEN", ktPen, "Pen"},
    {"LM Jog", ktYok, ""},
    {"", ktYok, ""},
    {" LM JOG", ktYok, ""},
};

TEST(KumandaTest, TurMetinleri)
{
    for (const TTurDurum& d : kTurler) {
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(TKumanda::KumandaTurBul(QString::fromLatin1(d.metin)), d.tur);
        EXPECT_EQ(TKumanda::KumandaTurAdGetir(QString::fromLatin1(d.metin)), QString::fromLatin1(d.ad));
    }
}

TEST(KumandaTest, KimlikCercevesiTuslariVeKullaniciZamaniniKorur)
{
    TKumanda k;
    // The first frame reads KomHiz=4 as 12 and holds left and right.
    k.VeriAl(Cerceve(RF_BAS "KBat=70\r\nKMsf=1\r\nKomHiz=4\r\nKomBtn=3"));
    const quint32 kullanici = k.KullaniciZaman;
    ASSERT_EQ(k.KumandaMesaj.Hiz, 12);
    // A Bilgi frame clears battery, distance and speed (-1, -1, 0, no speed data) and ignores its
    // own KomHiz=30 and KomBtn=0, so the held keys and KullaniciZaman stay as the first frame left
    // them.
    k.VeriAl(
        Cerceve("Veri=Bilgi\r\nATur=LM RFR\r\nAMdl=R1\r\nKTur=LM RFC\r\nKMdl=C2\r\nKSeri=9\r\nKomHiz=30\r\nKomBtn=0"));
    const TKumandaMesaj& m = k.KumandaMesaj;
    EXPECT_EQ(m.VeriTur, QStringLiteral("Bilgi"));
    EXPECT_EQ(m.Elcik.Pil, -1);
    EXPECT_EQ(m.Elcik.Mesafe, -1);
    EXPECT_EQ(m.Hiz, 0);
    EXPECT_EQ(m.HizFark, 0);
    EXPECT_FALSE(m.HizVeriMevcut);
    EXPECT_EQ(Tuslar(m), QStringLiteral("LRB"));
    EXPECT_TRUE(k.TusSolBasili);
    EXPECT_TRUE(k.TusSagBasili);
    EXPECT_EQ(k.KullaniciZaman, kullanici);
}

TEST(KumandaTest, BaskaElcikHizlariKorur)
{
    TKumanda k;
    k.VeriAl(Cerceve(RF_BAS "KomHiz=8"));
    ASSERT_EQ(k.KumandaMesaj.Hiz, 8);
    // A frame from a BTC handset keeps the speed 8 read from the RF handset and uses neither its
    // KomHiz nor its KomHizF, yet its battery is read.
    k.VeriAl(Cerceve("ATur=LM RFR\r\nKTur=LM BTC\r\nKomHiz=0\r\nKomHizF=3\r\nKBat=20"));
    EXPECT_EQ(k.KumandaMesaj.Elcik.Tur, ktBtElcik);
    EXPECT_EQ(k.KumandaMesaj.Hiz, 8);
    EXPECT_EQ(k.KumandaMesaj.HizFark, 0);
    EXPECT_FALSE(k.KumandaMesaj.HizVeriMevcut);
    EXPECT_EQ(k.KumandaMesaj.Elcik.Pil, 20);
}

TEST(KumandaTest, OlayHatasiSonrakiCerceveyiDurdurmaz)
{
    TKumanda k;
    std::vector<QString> gelen;
    // The first callback throws; the second frame from the same read must still arrive, so the
    // exception does not end the pass over the frames.
    k.OnKumandaOkundu = [&](TKumanda* s) {
        gelen.push_back(s->KumandaMesaj.VeriTur);
        if (gelen.size() == 1)
            throw THata(QStringLiteral("handler failed"));
    };
    k.VeriAl(Cerceve("Veri=A") + Cerceve("Veri=B"));
    EXPECT_EQ(gelen, (std::vector<QString>{"A", "B"}));
}

// ---- Long presses -------------------------------------------------------------------------------

TEST(KumandaTest, UzunBasmaBirKezBildirilir)
{
    TKumanda k;
    // A short UzunBasmaMs keeps the wait brief; the report comes once the clock runs out while
    // DonguyleBekle runs the loop.
    k.UzunBasmaMs = 50;
    std::vector<TKumandaTus> tuslar;
    k.OnTusUzunBasildi = [&](TKumanda* s, TKumandaTus t) {
        EXPECT_EQ(s, &k);
        tuslar.push_back(t);
    };
    k.VeriAl(Cerceve(JOG_BAS "KomBtn=1"));
    ASSERT_TRUE(DonguyleBekle([&] { return tuslar.size() == 1; }));
    EXPECT_EQ(tuslar[0], tusSol);
    // Still held: the device repeats its frame, which is not a new press.
    k.VeriAl(Cerceve(JOG_BAS "KomBtn=1"));
    // 300 ms is six times the threshold, long enough for a second report to show up if one were
    // made.
    OlaylariIsle(300);
    EXPECT_EQ(tuslar.size(), 1u);
    // Released, then the right key held.
    k.VeriAl(Cerceve(JOG_BAS "KomBtn=0"));
    k.VeriAl(Cerceve(JOG_BAS "KomBtn=2"));
    ASSERT_TRUE(DonguyleBekle([&] { return tuslar.size() == 2; }));
    EXPECT_EQ(tuslar[1], tusSag);
}

TEST(KumandaTest, KisaBasmaBildirilmez)
{
    TKumanda k;
    k.UzunBasmaMs = 50;
    int uzun = 0;
    k.OnTusUzunBasildi = [&](TKumanda*, TKumandaTus) { ++uzun; };
    // Press and release in one read: the release always lands before the clock can run out.
    k.VeriAl(Cerceve(JOG_BAS "KomBtn=1") + Cerceve(JOG_BAS "KomBtn=0") + Cerceve(JOG_BAS "KomBtn=2") +
             Cerceve(JOG_BAS "KomBtn=8"));
    OlaylariIsle(300);
    EXPECT_EQ(uzun, 0);
    // KomBtn=2 pressed right, and KomBtn=8 released it before its clock could run out, so neither
    // side key is left held.
    EXPECT_FALSE(k.TusSolBasili);
    EXPECT_FALSE(k.TusSagBasili);
}

// ---- The serial port over a pty pair ------------------------------------------------------------

class KumandaPortTest : public GeciciOrtamTest {
protected:
    // Points the controller at the pty's port path; the callback copies every decoded message into
    // Mesajlar.
    void SetUp() override
    {
        ASSERT_TRUE(Pty.Acik());
        K.KumandaPort.Port = Pty.YanYol();
        K.OnKumandaOkundu = [this](TKumanda* s) {
            EXPECT_EQ(s, &K);
            Mesajlar.push_back(K.KumandaMesaj);
        };
    }

    // Writes one piece and waits until the controller has read all of it, so pieces are separate reads.
    void Gonder(const QByteArray& parca)
    {
        // Toplam is a running total, since AlinanBaytSayisi counts bytes over all reads.
        Toplam += quint64(parca.size());
        Pty.Yaz(parca);
        ASSERT_TRUE(DonguyleBekle([&] { return K.AlinanBaytSayisi() == Toplam; }));
        // After every read the buffer must stay within kHavuzSiniri.
        EXPECT_LE(K.VeriHavuz().size(), TKumanda::kHavuzSiniri);
    }

    // Sahiplik is declared first, so the local-ownership settings are in place before K is built
    // and are restored only after K is destroyed, as members are destroyed in reverse order.
    TSahiplik Sahiplik{true, false};
    TPtyCifti Pty;
    TKumanda K;
    std::vector<TKumandaMesaj> Mesajlar;
    quint64 Toplam = 0;
};

TEST_F(KumandaPortTest, Acilis9600_8N1)
{
    // The port settings are read back from the pty side with termios: 9600 baud in and out, 8 data
    // bits, no parity, one stop bit.
    ASSERT_TRUE(K.PortAc());
    EXPECT_TRUE(K.PortAktif());
    termios t{};
    ASSERT_EQ(tcgetattr(Pty.YanFd(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));
    K.PortAktifYaz(false);
    EXPECT_FALSE(K.PortAktif());
    K.PortAktifYaz(true);
    EXPECT_TRUE(K.PortAktif());
}

TEST_F(KumandaPortTest, StudyoSahipkenPortAcilmaz)
{
    // This local TSahiplik overrides the fixture's settings; with these flags PortAc refuses, and
    // the port object is never given a name.
    TSahiplik studyo(false, true);
    EXPECT_FALSE(K.PortAc());
    EXPECT_FALSE(K.PortAktif());
    EXPECT_TRUE(K.ComNesne()->portName().isEmpty());
}

TEST_F(KumandaPortTest, OlmayanPortAcilmazKayitlanir)
{
    // Logging is pointed at the temporary directory for the failed open, then restored before the
    // files are read; the entry must hold a tab, "Comm Error" and QSerialPort's numeric error
    // code.
    const bool logAktif = Ayar.LogAktif;
    const QString logDizin = Ayar.DizinLog;
    Ayar.LogAktif = true;
    Ayar.DizinLog = Ortam.Yol("Log/");
    Ayar.GunlukAyarla();
    K.KumandaPort.Port = Ortam.Yol("yok/ttyACM9");
    EXPECT_FALSE(K.PortAc());
    EXPECT_FALSE(K.PortAktif());
    Ayar.LogAktif = logAktif;
    Ayar.DizinLog = logDizin;
    Ayar.GunlukAyarla();
    QByteArray log;
    // Log files may lie in subdirectories, so every .log file is read and joined.
    QDirIterator it(Ortam.Yol("Log"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        log += DosyaOku(it.next());
    EXPECT_TRUE(
        log.contains(QStringLiteral("\tComm Error (%1) :").arg(int(QSerialPort::DeviceNotFoundError)).toLatin1()))
        << log.toStdString();
}

TEST_F(KumandaPortTest, OlayiYoksaOkumaz)
{
    ASSERT_TRUE(K.PortAc());
    // With no callback the controller reads nothing and AlinanBaytSayisi stays 0; Toplam is raised
    // by hand so that Gonder's wait later covers both frames.
    K.OnKumandaOkundu = nullptr;
    Pty.Yaz(Cerceve("Veri=A"));
    Toplam += quint64(Cerceve("Veri=A").size());
    OlaylariIsle(200);
    EXPECT_EQ(K.AlinanBaytSayisi(), 0u);
    K.OnKumandaOkundu = [this](TKumanda*) { Mesajlar.push_back(K.KumandaMesaj); };
    Gonder(Cerceve("Veri=B"));
    // Once a callback is set, the waiting frame A is read together with B, in that order.
    ASSERT_EQ(Mesajlar.size(), 2u);
    EXPECT_EQ(Mesajlar[0].VeriTur, QStringLiteral("A"));
    EXPECT_EQ(Mesajlar[1].VeriTur, QStringLiteral("B"));
}

TEST_F(KumandaPortTest, OlayIcindeSilinen)
{
    // The callback destroys its own TKumanda; the second frame from the same write must not reach
    // it, so okunan must stay 1.
    auto kendi = std::make_unique<TKumanda>();
    kendi->KumandaPort.Port = Pty.YanYol();
    int okunan = 0;
    kendi->OnKumandaOkundu = [&](TKumanda*) {
        ++okunan;
        kendi.reset();
    };
    ASSERT_TRUE(kendi->PortAc());
    Pty.Yaz(Cerceve("Veri=A") + Cerceve("Veri=B"));
    ASSERT_TRUE(DonguyleBekle([&] { return okunan > 0; }));
    // More event processing gives any further delivery time to show up.
    OlaylariIsle(100);
    EXPECT_EQ(okunan, 1);
    EXPECT_EQ(kendi, nullptr);
}

// One stream row: pieces written as separate reads, the messages expected as VeriTur:Hiz:HizFark,
// and the bytes left in the buffer.
struct TAkisDurum {
    const char* ad;
    std::vector<QByteArray> parcalar;
    std::vector<const char*> mesajlar; // VeriTur:Hiz:HizFark
    QByteArray kalan;
};

// Rows trace the framer: noise before a start marker and an end marker with no start are dropped,
// an incomplete frame is kept whole, and a new start marker drops a half frame, so X never
// appears. A frame over the limit is discarded, yet on overflow the data from the last start
// marker is kept, so C survives 4000 bytes of noise. A body of only whitespace gives no message.
const TAkisDurum kAkislar[] = {
    {"IkiCerceveBirOkuma",
     {"[lmp]Veri=A\r\nATur=LM JOG\r\nKomHizF=2[/lmp][lmp]Veri=B\r\nATur=LM JOG\r\nKomHizF=-4[/lmp]"},
     {"A:0:-2", "B:0:4"},
     ""},
    {"UcOkumayaBolunmus",
     {"[lm", "p]\r\nVeri=A\r\nATur=LM RFR\r\nKTur=LM RFC\r\nKomH", "iz=0\r\n[/lmp]\r\n"},
     {"A:16:0"},
     "\r\n"},
    {"OnundeCop", {QByteArray("\x01\x02\xff noise [lm[lmp]Veri=A[/lmp]")}, {"A:0:0"}, ""},
    {"BaslangicsizSonAtilir", {"eski [/lmp]", "[lmp]Veri=B[/lmp]"}, {"B:0:0"}, ""},
    {"YarimCerceveSonrakineKarismaz", {"[lmp]Veri=X\r\nKomHizF=9\r\n", "[lmp]Veri=A[/lmp]"}, {"A:0:0"}, ""},
    {"HizDegisimleri",
     {Cerceve(RF_BAS "KomHiz=0") + Cerceve(RF_BAS "KomHiz=8"), Cerceve(RF_BAS "KomHiz=16"),
      Cerceve(RF_BAS "KomHiz=24") + Cerceve(RF_BAS "KomHiz=32")},
     {"Komut:16:0", "Komut:8:0", "Komut:0:0", "Komut:-8:0", "Komut:-16:0"},
     "\r\n"},
    {"BosGovde", {"[lmp] \r\n [/lmp]"}, {}, ""},
    {"EksikCerceveBekler", {"[lmp]Veri=A\r\n"}, {}, "[lmp]Veri=A\r\n"},
    {"AsiriUzunCerceveAtilir",
     {"[lmp]Veri=A\r\nKomHizF=1\r\n" + QByteArray(5000, 'x'), "\r\n[/lmp]", "[lmp]Veri=B[/lmp]"},
     {"B:0:0"},
     ""},
    {"TasmadaSonBaslangicKalir",
     {QByteArray(4000, 'g') + "[lmp]Veri=C\r\n" + QByteArray(200, 'y'), "\r\nKomHizF=7\r\n[/lmp]"},
     {"C:0:-7"},
     ""},
    {"BaslangicsizCopSinirda", {QByteArray(9000, 'z'), "[lmp]Veri=D[/lmp]"}, {"D:0:0"}, ""},
};

void PrintTo(const TAkisDurum& d, std::ostream* os)
{
    *os << d.ad;
}

class KumandaAkisTest : public KumandaPortTest, public ::testing::WithParamInterface<TAkisDurum> {};

TEST_P(KumandaAkisTest, Cerceveler)
{
    ASSERT_TRUE(K.PortAc());
    // Gonder waits after each piece, so every piece is a separate read.
    for (const QByteArray& parca : GetParam().parcalar)
        Gonder(parca);
    std::vector<QString> ozet;
    for (const TKumandaMesaj& m : Mesajlar)
        ozet.push_back(QStringLiteral("%1:%2:%3").arg(m.VeriTur).arg(m.Hiz).arg(m.HizFark));
    std::vector<QString> beklenen;
    for (const char* m : GetParam().mesajlar)
        beklenen.push_back(QString::fromLatin1(m));
    EXPECT_EQ(ozet, beklenen);
    // The buffer must end equal to kalan, such as the CR LF after the last end marker.
    EXPECT_EQ(K.VeriHavuz(), GetParam().kalan);
}

INSTANTIATE_TEST_SUITE_P(, KumandaAkisTest, ::testing::ValuesIn(kAkislar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
