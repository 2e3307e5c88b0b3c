/*
 * Drives TKumandaYonetim against a fake query table and two pseudo-terminals. It checks which
 * serial ports and USB devices the manager lists, which ports it opens, and how frames written to
 * a pty become events and hand-set records. It also covers refreshes that fail, re-enter or run on
 * a worker thread. Each test builds a manager over the fixture's Sorgu, then either calls Guncelle
 * or raises notifications on a fake watcher, and reads the Liste* results. Gonder only returns
 * once a test-installed OnKumandaOkundu has bumped Okunan, so a test must install that callback
 * before sending.
 */
#include <shared/controllers/KumandaYonetim.h>
#include <shared/settings/Ayar.h>
#include <platform/udev/WmiSorguSahte.h>

#include "PtyCifti.h"
#include <tests/support/GeciciOrtam.h>

#include <QApplication>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Columns the fake query reports for each class; rows built by SeriPort or Pnp fill only some of
// them.
const QStringList kSeriAlanlar = {"DeviceID", "Caption", "Name", "Description", "PNPDeviceID", "Status"};
const QStringList kPnpAlanlar = {"DeviceID",  "PNPDeviceID", "Name",         "Caption", "Description",
                                 "ClassGuid", "PNPClass",    "Manufacturer", "Status"};
// Values for the ClassGuid column of the fake PnP rows.
const QString kPortlar = QStringLiteral("{4d36e978-e325-11ce-bfc1-08002be10318}");
const QString kFare = QStringLiteral("{4d36e96f-e325-11ce-bfc1-08002be10318}");
const QString kKlavye = QStringLiteral("{4d36e96b-e325-11ce-bfc1-08002be10318}");
const QString kHid = QStringLiteral("{745a17a0-74d3-11d0-b6fe-00a0c90f57da}");
const QString kUsb = QStringLiteral("{36fc9e60-c465-11cf-8056-444553540000}");

// Caption wraps the node path so tests can check it reaches TKumandaPort.Baslik; Status defaults
// to OK, and the Error row in SetUp shows another status keeps a row out.
TWmiNesne SeriPort(const QString& dugum, const QString& pnp, const QString& durum = QStringLiteral("OK"))
{
    return {{"DeviceID", dugum}, {"Caption", "Controller (" + dugum + ")"}, {"PNPDeviceID", pnp}, {"Status", durum}};
}

// Name is the same placeholder on every row, yet ListeUSB reports different models, so those come
// from the id or class and not from Name.
TWmiNesne Pnp(const QString& id, const QString& sinif, const QString& durum = QStringLiteral("OK"))
{
    return {{"DeviceID", id}, {"PNPDeviceID", id}, {"ClassGuid", sinif}, {"Status", durum}, {"Name", "Device"}};
}

// Each frame is the body between [lmp] and [/lmp] marker lines, every line ending in CR LF.
QByteArray Cerceve(const QByteArray& govde)
{
    return "[lmp]\r\n" + govde + "\r\n[/lmp]\r\n";
}

// Settings and environment of one test, put back after it.
class TOrtamAyar {
public:
    // Saves the four settings the destructor restores, then makes each test start as the local
    // engine, with remote control off and no extra ports from the environment.
    TOrtamAyar()
        : FLokal(Ayar.Editor_Engine_Lokal), FUzak(Ayar.Editor_Engine_UzakKumanda), FLog(Ayar.LogAktif),
          FLogDizin(Ayar.DizinLog)
    {
        Ayar.Editor_Engine_Lokal = true;
        Ayar.Editor_Engine_UzakKumanda = false;
        qunsetenv("LUMASCRIP_SERIAL_PORTS");
    }
    // GunlukAyarla reapplies the restored log settings, undoing the temporary log folder set in
    // SorguHatasiKayitlanirDigerYariSurer.
    ~TOrtamAyar()
    {
        Ayar.Editor_Engine_Lokal = FLokal;
        Ayar.Editor_Engine_UzakKumanda = FUzak;
        Ayar.LogAktif = FLog;
        Ayar.DizinLog = FLogDizin;
        Ayar.GunlukAyarla();
        qunsetenv("LUMASCRIP_SERIAL_PORTS");
    }

private:
    bool FLokal, FUzak, FLog;
    QString FLogDizin;
};

// Ayarlar is declared first, so the settings are adjusted before the ptys and fake query are built
// and are restored only after those are destroyed.
class KumandaYonetimTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        // A failed openpty leaves the pair closed; stop rather than test against ports that do not
        // exist.
        ASSERT_TRUE(Pty1.Acik());
        ASSERT_TRUE(Pty2.Acik());
        // A path in the temporary folder that is never created: the query reports it, but it
        // cannot be opened.
        Yok = Ortam.Yol("yok/ttyACM3");
        // ListelerSorgularaUyar shows that only the first and third rows are listed; the rows left
        // out differ by an MI_ part, status Error and another VID.
        Sorgu.Siniflar.insert("Win32_SerialPort", {kSeriAlanlar,
                                                   {SeriPort(Pty1.YanYol(), "USB\\VID_0483&PID_A398\\LM0001"),
                                                    SeriPort(Pty2.YanYol(), "USB\\VID_0483&PID_A398&MI_00\\LM0009"),
                                                    SeriPort(Yok, "USB\\VID_0483&PID_A398\\LM0002"),
                                                    SeriPort(Pty2.YanYol(), "USB\\VID_0483&PID_A398\\LM0003", "Error"),
                                                    SeriPort("/dev/ttyACM7", "USB\\VID_1234&PID_A398\\Z")}});
        // ListeUSB keeps five of these twelve rows; the rest cover a second interface, another
        // class for the same VID and PID, status Error, a lower-case id, an MI_ part on a HID id,
        // and an ACPI id.
        Sorgu.Siniflar.insert(
            "Win32_PnPEntity",
            {kPnpAlanlar,
             {Pnp("HID\\VID_0B33&PID_0030\\7&AA&0&0000", kHid),
              Pnp("USB\\VID_2341&PID_8036&MI_00\\6&1&0&0000", kPortlar),
              Pnp("USB\\VID_2341&PID_8036&MI_02\\6&1&0&0002", kPortlar),
              Pnp("USB\\VID_2341&PID_8036&MI_00\\6&2&0&0000", kUsb),
              Pnp("HID\\VID_062A&PID_4101&MI_01&COL01\\8&1", kFare), Pnp("HID\\VID_1A86&PID_E026&MI_00\\8&2", kKlavye),
              Pnp("HID\\VID_0B33&PID_0020\\7&BB", kFare), Pnp("HID\\VID_0B33&PID_0030\\7&CC", kHid, "Error"),
              Pnp("hid\\vid_0b33&pid_0030\\7&dd", kHid), Pnp("HID\\VID_0B33&PID_0030&MI_00\\7&EE", kHid),
              Pnp("ACPI\\PNP0303\\4&1", kKlavye), Pnp("HID\\VID_1A86&PID_E026&MI_01\\8&3", kPortlar)}});
    }

    // Sends a frame through a pty and waits until the manager has raised its event for it.
    void Gonder(TPtyCifti& pty, const QByteArray& govde)
    {
        // Comparing against the count taken before writing lets several frames be sent in a row.
        const int once = Okunan;
        pty.Yaz(Cerceve(govde));
        ASSERT_TRUE(DonguyleBekle([&] { return Okunan > once; }));
    }

    TOrtamAyar Ayarlar;
    TPtyCifti Pty1;
    TPtyCifti Pty2;
    QString Yok;
    TWmiSorguSahte Sorgu;
    // Only the OnKumandaOkundu callbacks that tests install increment this; Gonder waits on it.
    int Okunan = 0;
};

// Expected values of one ListeUSB entry, in list order.
struct TUsbBeklenen {
    TKumandaTur tur;
    const char* turAd;
    const char* model;
    const char* seri;
    const char* cihazTip;
};

TEST_F(KumandaYonetimTest, ListelerSorgularaUyar)
{
    TKumandaYonetim y(Sorgu, nullptr);
    // Nothing is listed until Guncelle runs the queries.
    EXPECT_TRUE(y.ListePortlar().isEmpty());
    y.Guncelle();

    // The two rows that pass keep query order: Pty1's row comes before the missing path.
    ASSERT_EQ(y.ListePortlar().size(), 2);
    EXPECT_EQ(y.ListePortlar()[0].Port, Pty1.YanYol());
    EXPECT_EQ(y.ListePortlar()[0].Baslik, "Controller (" + Pty1.YanYol() + ")");
    EXPECT_EQ(y.ListePortlar()[0].PnpDeviceID, QStringLiteral("USB\\VID_0483&PID_A398\\LM0001"));
    EXPECT_EQ(y.ListePortlar()[1].Port, Yok);
    // The port that is gone is listed but has no controller.
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    EXPECT_EQ(y.ListeKumandalar()[0]->KumandaPort.Port, Pty1.YanYol());
    EXPECT_TRUE(y.ListeKumandalar()[0]->PortAktif());

    // The first PnP row (id ending 7&AA&0&0000) is expected fourth, so the manager, not the query,
    // sets this order.
    const TUsbBeklenen beklenen[] = {
        {ktJog, "Jog", "Mirandel RX-7", "USB\\VID_2341&PID_8036&MI_00\\6&1&0&0000", "Jog"},
        {ktPen, "Pen", "Mirandel WAND-4", "HID\\VID_062A&PID_4101&MI_01&COL01\\8&1", "Pen"},
        {ktAyakPedal, "Foot Pedal", "Foot Switch FS3", "HID\\VID_1A86&PID_E026&MI_00\\8&2", "Pedal"},
        {ktJogContour, "Jog", "Shuttle Pro 2", "HID\\VID_0B33&PID_0030\\7&AA&0&0000", "Jog"},
        {ktJogContour, "Jog", "Shuttle Xpress", "HID\\VID_0B33&PID_0020\\7&BB", "Jog"},
    };
    ASSERT_EQ(y.ListeUSB().size(), qsizetype(std::size(beklenen)));
    for (size_t i = 0; i < std::size(beklenen); ++i) {
        SCOPED_TRACE(i);
        const TKumandaCihaz& c = y.ListeUSB()[qsizetype(i)];
        EXPECT_EQ(c.Tur, beklenen[i].tur);
        EXPECT_EQ(c.TurAd, QString::fromLatin1(beklenen[i].turAd));
        EXPECT_EQ(c.Model, QString::fromLatin1(beklenen[i].model));
        EXPECT_EQ(c.Seri, QString::fromLatin1(beklenen[i].seri));
        EXPECT_EQ(c.CihazTip, QString::fromLatin1(beklenen[i].cihazTip));
        // USB devices carry no hand-set time, battery or distance; only frames fill these.
        EXPECT_EQ(c.ElcikZaman, 0u);
        EXPECT_EQ(c.Pil, 0);
        EXPECT_EQ(c.Mesafe, 0);
    }
}

TEST_F(KumandaYonetimTest, MesgulPortAtlanir)
{
    // Prepended so a busy port comes first in query order.
    Sorgu.Siniflar["Win32_SerialPort"].Nesneler.prepend(SeriPort(Pty2.YanYol(), "USB\\VID_0483&PID_A398\\LM0005"));
    // A separate controller holds Pty2's slave open before the manager tries it.
    TKumanda baskasi;
    baskasi.KumandaPort.Port = Pty2.YanYol();
    ASSERT_TRUE(baskasi.PortAc());
    TKumandaYonetim y(Sorgu, nullptr);
    y.Guncelle();
    // The busy port is still listed, and first, but only Pty1 gets a controller.
    ASSERT_EQ(y.ListePortlar().size(), 3);
    EXPECT_EQ(y.ListePortlar()[0].Port, Pty2.YanYol());
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    EXPECT_EQ(y.ListeKumandalar()[0]->KumandaPort.Port, Pty1.YanYol());
}

TEST_F(KumandaYonetimTest, ElciklerBirikirVeOlaylarGelir)
{
    // The second pty is a controller port too.
    Sorgu.Siniflar["Win32_SerialPort"].Nesneler << SeriPort(Pty2.YanYol(), "USB\\VID_0483&PID_A398\\LM0004");
    TKumandaYonetim y(Sorgu, nullptr);
    y.Guncelle();
    ASSERT_EQ(y.ListeKumandalar().size(), 2);
    TKumanda* k1 = y.ListeKumandalar()[0];
    TKumanda* k2 = y.ListeKumandalar()[1];
    std::vector<TKumanda*> gonderenler;
    // Must run on the main thread, and only after the hand-set list has taken in the frame's
    // serial and battery.
    y.OnKumandaOkundu = [&](TKumanda* s) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        // The hand-set list already holds what this frame said.
        if (s->KumandaMesaj.Elcik.Tur != ktYok) {
            const bool var = std::any_of(y.ListeElcikler().cbegin(), y.ListeElcikler().cend(), [&](const auto& e) {
                return e.Seri == s->KumandaMesaj.Elcik.Seri && e.Pil == s->KumandaMesaj.Elcik.Pil;
            });
            EXPECT_TRUE(var);
        }
        gonderenler.push_back(s);
        ++Okunan;
    };

    // Both receivers report hand-set serial 9, first with battery 50 and distance 1, then with 70
    // and 3. The list keeps one entry per serial holding the latest values.
    Gonder(Pty1, "ATur=LM RFR\r\nASeri=R1\r\nKTur=LM RFC\r\nKMdl=C2\r\nKSeri=9\r\nKBat=50\r\nKMsf=1");
    Gonder(Pty2, "ATur=LM RFR\r\nASeri=R2\r\nKTur=LM RFC\r\nKMdl=C2\r\nKSeri=9\r\nKBat=70\r\nKMsf=3");
    // A frame without hand-set fields still raises the event but adds no hand-set; the next
    // frame's serial 10 becomes a second entry.
    Gonder(Pty1, "ATur=LM JOG\r\nKomHizF=4");
    Gonder(Pty1, "ATur=LM RFR\r\nKTur=LM RFC\r\nKMdl=C2\r\nKSeri=10\r\nKBat=20");

    // Events name the controller whose pty carried the frame, in sending order.
    EXPECT_EQ(gonderenler, (std::vector<TKumanda*>{k1, k2, k1, k1}));
    ASSERT_EQ(y.ListeElcikler().size(), 2);
    EXPECT_EQ(y.ListeElcikler()[0].Seri, QStringLiteral("9"));
    EXPECT_EQ(y.ListeElcikler()[0].Pil, 70);
    EXPECT_EQ(y.ListeElcikler()[0].Mesafe, 3);
    // Model and CihazTip are derived, not copied: KMdl=C2 yields a longer model name, and the KTur
    // values yield RF.
    EXPECT_EQ(y.ListeElcikler()[0].Model, QStringLiteral("Mirandel C2"));
    EXPECT_EQ(y.ListeElcikler()[0].CihazTip, QStringLiteral("RF"));
    EXPECT_NE(y.ListeElcikler()[0].ElcikZaman, 0u);
    EXPECT_EQ(y.ListeElcikler()[1].Seri, QStringLiteral("10"));
    // The last Pty1 frame had no KomHizF, so the earlier KomHizF=4 does not carry over.
    EXPECT_EQ(y.ListeKumandalar()[0]->KumandaMesaj.HizFark, 0);

    // A refresh opens the controllers anew; the hand-sets stay.
    y.Guncelle();
    ASSERT_EQ(y.ListeKumandalar().size(), 2);
    // Zero because the reopened controllers have read no frame yet.
    EXPECT_EQ(y.ListeKumandalar()[0]->KullaniciZaman, 0u);
    EXPECT_EQ(y.ListeElcikler().size(), 2);
    Gonder(Pty2, "ATur=LM JOG\r\nKomHizF=-2");
    EXPECT_EQ(gonderenler.back(), y.ListeKumandalar()[1]);
    // The sign is inverted: KomHizF=-2 gives HizFark 2, and KomHizF=1 gives -1 in
    // UdevIleOrtamPortuAcilir.
    EXPECT_EQ(y.ListeKumandalar()[1]->KumandaMesaj.HizFark, 2);
}

TEST_F(KumandaYonetimTest, UzunBasmaIletilir)
{
    TKumandaYonetim y(Sorgu, nullptr);
    y.Guncelle();
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    // A 50 ms threshold lets the long press fire soon after the single press frame.
    y.ListeKumandalar()[0]->UzunBasmaMs = 50;
    std::vector<std::pair<TKumanda*, TKumandaTus>> uzun;
    y.OnTusUzunBasildi = [&](TKumanda* s, TKumandaTus t) { uzun.emplace_back(s, t); };
    // KomBtn=2 arrives with no release frame, so after 50 ms OnTusUzunBasildi gets tusSag with
    // this controller.
    Pty1.Yaz(Cerceve("ATur=LM JOG\r\nKomBtn=2"));
    ASSERT_TRUE(DonguyleBekle([&] { return !uzun.empty(); }));
    EXPECT_EQ(uzun[0].first, y.ListeKumandalar()[0]);
    EXPECT_EQ(uzun[0].second, tusSag);
}

TEST_F(KumandaYonetimTest, SorguHatasiKayitlanirDigerYariSurer)
{
    // Logs go to the temporary folder so the test can read them back; TOrtamAyar restores the
    // settings afterwards.
    Ayar.LogAktif = true;
    Ayar.DizinLog = Ortam.Yol("Log/");
    Ayar.GunlukAyarla();
    TKumandaYonetim y(Sorgu, nullptr);
    y.Guncelle();
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    TKumanda* eski = y.ListeKumandalar()[0];

    // Now the serial query fails while the PnP query still runs, minus its first row.
    Sorgu.HataliSiniflar = {"Win32_SerialPort"};
    Sorgu.Siniflar["Win32_PnPEntity"].Nesneler.removeFirst();
    y.Guncelle();
    EXPECT_FALSE(y.Guncelleniyor());
    // A failed serial query empties the port list but keeps the open controller: the same object,
    // still active.
    EXPECT_TRUE(y.ListePortlar().isEmpty());
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    EXPECT_EQ(y.ListeKumandalar()[0], eski);
    EXPECT_TRUE(eski->PortAktif());
    // The PnP half still ran: five devices minus the removed row leaves four.
    EXPECT_EQ(y.ListeUSB().size(), 4);

    // With only PnP failing, the ports come back and the USB list is emptied.
    Sorgu.HataliSiniflar = {"Win32_PnPEntity"};
    y.Guncelle();
    EXPECT_EQ(y.ListePortlar().size(), 2);
    EXPECT_TRUE(y.ListeUSB().isEmpty());

    QByteArray log;
    QDirIterator it(Ortam.Yol("Log"), {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        log += DosyaOku(it.next());
    // Each failure writes one tab-prefixed line naming the failed class, ending in CR LF.
    EXPECT_TRUE(log.contains("\tController Exception: Query failed: Win32_SerialPort\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tController Exception: Query failed: Win32_PnPEntity\r\n")) << log.toStdString();
}

TEST_F(KumandaYonetimTest, StudyoSahipkenPortlarAcilmaz)
{
    // With remote control on and local off, ports and USB devices are still listed, but no port is
    // opened.
    Ayar.Editor_Engine_Lokal = false;
    Ayar.Editor_Engine_UzakKumanda = true;
    TKumandaYonetim y(Sorgu, nullptr);
    y.Guncelle();
    EXPECT_EQ(y.ListePortlar().size(), 2);
    EXPECT_TRUE(y.ListeKumandalar().isEmpty());
    EXPECT_EQ(y.ListeUSB().size(), 5);
}

TEST_F(KumandaYonetimTest, OrtamdakiPortlarListelenirVeAcilir)
{
    Sorgu.Siniflar["Win32_SerialPort"].Nesneler.clear();
    // Colon-separated: an empty entry, a relative path and a repeat of the first path are all
    // dropped, leaving Pty2 once in EkPortlar.
    qputenv("LUMASCRIP_SERIAL_PORTS", (Pty2.YanYol() + "::goreli/tty:" + Pty2.YanYol()).toLocal8Bit());
    TKumandaYonetim y(Sorgu, nullptr);
    EXPECT_EQ(y.EkPortlar(), QStringList{Pty2.YanYol()});
    y.Guncelle();
    // The environment port is listed and opened even though no serial row names it.
    ASSERT_EQ(y.ListePortlar().size(), 1);
    EXPECT_EQ(y.ListePortlar()[0].Port, Pty2.YanYol());
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    y.OnKumandaOkundu = [&](TKumanda*) { ++Okunan; };
    // FOOT makes the device a foot pedal, and KomBtn=4 is read as a key held down.
    Gonder(Pty2, "ATur=LM FOOT\r\nKomBtn=4");
    EXPECT_EQ(y.ListeKumandalar()[0]->KumandaMesaj.CihazTur, ktAyakPedal);
    EXPECT_TRUE(y.ListeKumandalar()[0]->KumandaMesaj.TusAsagi);
}

TEST_F(KumandaYonetimTest, UdevIleOrtamPortuAcilir)
{
    qputenv("LUMASCRIP_SERIAL_PORTS", Pty1.YanYol().toLocal8Bit());
    // Built without the fake query, so the real port list may hold other ports; only the one for
    // Pty1 is looked up.
    TKumandaYonetim y;
    y.Guncelle();
    const QList<TKumanda*> kumandalar = y.ListeKumandalar();
    const auto bulunan = std::find_if(kumandalar.cbegin(), kumandalar.cend(),
                                      [&](TKumanda* k) { return k->KumandaPort.Port == Pty1.YanYol(); });
    ASSERT_NE(bulunan, kumandalar.cend());
    y.OnKumandaOkundu = [&](TKumanda*) { ++Okunan; };
    Gonder(Pty1, "ATur=LM JOG\r\nKomHizF=1");
    EXPECT_EQ((*bulunan)->KumandaMesaj.HizFark, -1);
}

TEST_F(KumandaYonetimTest, CalisirkenIstenenGuncellemeHemenDoner)
{
    TKumandaYonetim y(Sorgu, nullptr);
    bool icerdeGuncelleniyor = false;
    // Runs inside each query; on the first one it reads the busy flag and asks for a nested
    // refresh, which must return without querying.
    Sorgu.SorguSirasinda = [&](const QString&) {
        if (Sorgu.SorguSayisi == 1) {
            icerdeGuncelleniyor = y.Guncelleniyor();
            y.Guncelle();
        }
    };
    y.Guncelle();
    EXPECT_TRUE(icerdeGuncelleniyor);
    // Two queries, one per class, show the nested call ran none.
    EXPECT_EQ(Sorgu.SorguSayisi, 2);
    EXPECT_EQ(y.ListeKumandalar().size(), 1);
    EXPECT_FALSE(y.Guncelleniyor());
}

TEST_F(KumandaYonetimTest, BildirimDemetiTekGuncellemeIsciIpligi)
{
    TDonanimIzleyiciSahte izleyici;
    TKumandaYonetim y(Sorgu, &izleyici);
    std::atomic<int> anaIplikte{0};
    Sorgu.SorguSirasinda = [&](const QString&) {
        if (QThread::currentThread() == qApp->thread())
            ++anaIplikte;
    };
    // Three quick notifications merge into one refresh, whose two queries run off the main thread.
    izleyici.Bildir();
    izleyici.Bildir();
    izleyici.Bildir();
    ASSERT_TRUE(DonguyleBekle([&] { return Sorgu.SorguSayisi == 2 && !y.Guncelleniyor(); }));
    // Keeps serving events for 600 ms to see that no further refresh follows.
    OlaylariIsle(600);
    EXPECT_EQ(Sorgu.SorguSayisi, 2);
    EXPECT_EQ(anaIplikte, 0);
    // The worker's results reached the main thread's lists and a live controller.
    ASSERT_EQ(y.ListeKumandalar().size(), 1);
    EXPECT_EQ(y.ListeUSB().size(), 5);
    y.OnKumandaOkundu = [&](TKumanda*) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        ++Okunan;
    };
    Gonder(Pty1, "ATur=LM PEN");
    EXPECT_EQ(y.ListeKumandalar()[0]->KumandaMesaj.CihazTur, ktPen);
}

TEST_F(KumandaYonetimTest, GuncellemeSirasindakiBildirimKaybolmaz)
{
    TDonanimIzleyiciSahte izleyici;
    TKumandaYonetim y(Sorgu, &izleyici);
    std::atomic<bool> icerde{false};
    std::atomic<bool> devam{false};
    // The first query blocks for up to 10 s until the test releases it, so the second notification
    // arrives mid-refresh.
    Sorgu.SorguSirasinda = [&](const QString&) {
        if (Sorgu.SorguSayisi != 1)
            return;
        icerde = true;
        for (int i = 0; i < 1000 && !devam; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    izleyici.Bildir();
    ASSERT_TRUE(DonguyleBekle([&] { return icerde.load(); }));
    izleyici.Bildir();
    OlaylariIsle(300);
    devam = true;
    // Four queries: the blocked refresh plus one more full refresh for the notification that
    // arrived during it.
    ASSERT_TRUE(DonguyleBekle([&] { return Sorgu.SorguSayisi == 4 && !y.Guncelleniyor(); }));
}

TEST_F(KumandaYonetimTest, KapanirkenIsciSonucunuBirakir)
{
    // Declared outside the block because the callback stays in the fixture's Sorgu and may still
    // run after the manager is gone.
    std::atomic<bool> icerde{false};
    {
        TDonanimIzleyiciSahte izleyici;
        TKumandaYonetim y(Sorgu, &izleyici);
        Sorgu.SorguSirasinda = [&](const QString&) {
            if (Sorgu.SorguSayisi != 1)
                return;
            icerde = true;
            // Keeps the worker in its first query for 300 ms, so the manager is destroyed before
            // the worker finishes.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        izleyici.Bildir();
        ASSERT_TRUE(DonguyleBekle([&] { return icerde.load(); }));
    }
    // Nothing opened the port behind the closed manager's back.
    TKumanda k;
    k.KumandaPort.Port = Pty1.YanYol();
    // A slave still held open would make this fail, as the busy port in MesgulPortAtlanir shows.
    EXPECT_TRUE(k.PortAc());
}

} // namespace
