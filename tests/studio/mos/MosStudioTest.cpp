#include "MosEs.h"

#include <tests/studio/StudioTestOrtam.h>
#include <tests/support/BosPort.h>

#include <QFileInfo>
#include <QLabel>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

// The built studio as a MOS device on ports of its own.
class MosStudioTest : public StudioTest {
protected:
    // Every wait is for what the studio has done, this long at most: enough for a sanitizer build on a machine
    // loaded by other test runs and builds.
    static constexpr int kSinirMs = 120000;

    void SetUp() override
    {
        StudioTest::SetUp();
        if (!StudioProgram::Var())
            GTEST_SKIP() << "LUMASCRIP_TEST_BIN does not name the built programs";
        PortL = BosPort();
        PortU = BosPort();
        StudioAyarYaz(
            QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=1\r\nAutoLoadRundowns=0\r\n")
                .arg(PortL)
                .arg(PortU)
                .toUtf8());
    }
    bool SatirVar(const QString& parca)
    {
        return DonguyleBekle([&] { return !StudioGunlukSatirlari(Ortam).filter(parca).isEmpty(); }, kSinirMs);
    }
    // The studio's log, for the message of a failed expectation.
    std::string Gunluk() const
    {
        return "\nthe studio's log:\n" + StudioGunlukSatirlari(Ortam).join('\n').toStdString();
    }
    void Baslat(StudioProgram& p)
    {
        // The log keeps the lines of every earlier run of this test: this run has shown its window when one more
        // such line is there.
        const auto gosterildi = [&] { return StudioGunlukSatirlari(Ortam).count(QStringLiteral("Studio Show")); };
        const qsizetype once = gosterildi();
        p.Baslat();
        ASSERT_TRUE(DonguyleBekle([&] { return gosterildi() > once; }, kSinirMs))
            << "the studio does not show its window" << Gunluk();
    }
    void Kapat(StudioProgram& p)
    {
        p.Sonlandir();
        ASSERT_TRUE(p.Bitti(kSinirMs)) << "the studio does not end on SIGTERM" << Gunluk();
        EXPECT_EQ(p.Surec().exitStatus(), QProcess::NormalExit) << Gunluk();
        EXPECT_EQ(p.Surec().exitCode(), 0) << Gunluk();
    }
    std::unique_ptr<TMosEs> Es()
    {
        auto es = std::make_unique<TMosEs>();
        EXPECT_TRUE(es->Baglan(PortU, kSinirMs)) << "the upper MOS port takes no connection" << Gunluk();
        EXPECT_TRUE(DonguyleBekle([&] { return !es->Mesajlar.isEmpty(); }, kSinirMs))
            << "no first heartbeat on a new connection" << Gunluk();
        return es;
    }
    QString DurumYolu(const QString& ad) const { return VeriYolu(QStringLiteral("Editor/MosState/") + ad); }

    quint16 PortL = 0;
    quint16 PortU = 0;
};

} // namespace

TEST_F(MosStudioTest, KapanistaKaydedilirAcilistaGeriGelir)
{
    {
        StudioProgram p;
        Baslat(p);
        auto es = Es();
        es->Yaz(NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Evening &amp; late</roSlug>"
                                        "<story><storyID>S1</storyID><storySlug>One</storySlug></story>"
                                        "<story><storyID>S2</storyID><storySlug>Two</storySlug></story>"
                                        "<story><storyID>S3</storyID><storySlug>Three</storySlug></story></roCreate>"),
                         QStringLiteral("1")) +
                NcsMesaj(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S2</storyID><storySlug>Two</storySlug>"
                                        "<storyBody><p>Body of two</p></storyBody></roStorySend>"),
                         QStringLiteral("2")) +
                NcsMesaj(QStringLiteral("<roStoryMove><roID>RO1</roID><storyID>S3</storyID><storyID>S1</storyID>"
                                        "</roStoryMove>"),
                         QStringLiteral("3")));
        ASSERT_TRUE(es->Bekle(4));
        EXPECT_EQ(es->Kimlikler(QStringLiteral("roAck")), (QStringList{"1", "2", "3"}));
        Kapat(p);
    }
    const QString durum = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml"))));
    EXPECT_TRUE(durum.contains(QStringLiteral("<RoID>RO1</RoID>"))) << durum.toStdString();
    EXPECT_TRUE(durum.contains(QStringLiteral("<Slug>Evening &amp; late</Slug>"))) << durum.toStdString();
    const qsizetype s3 = durum.indexOf(QStringLiteral("<ID>S3</ID>")),
                    s1 = durum.indexOf(QStringLiteral("<ID>S1</ID>")),
                    s2 = durum.indexOf(QStringLiteral("<ID>S2</ID>"));
    EXPECT_TRUE(s3 > 0 && s3 < s1 && s1 < s2) << durum.toStdString();
    EXPECT_TRUE(durum.contains(QStringLiteral("&lt;p&gt;Body of two&lt;/p&gt;")));

    // A state file cut short is read for what it holds and is saved again, not dropped.
    DosyaYaz(DurumYolu(QStringLiteral("1.xml")), "<Rundown><Slug>Broken</Slug><RoID>RO2</RoID><StoryList>");
    {
        StudioProgram p;
        Baslat(p);
        EXPECT_TRUE(SatirVar(QStringLiteral("1.xml is not well-formed XML; what it holds is read")))
            << StudioGunlukSatirlari(Ortam).join('\n').toStdString();
        // Only a rundown that came back can take a story body.
        auto es = Es();
        es->Yaz(NcsMesaj(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S1</storyID><storySlug>One</storySlug>"
                                        "<storyBody><p>Second run</p></storyBody></roStorySend>"),
                         QStringLiteral("4")));
        ASSERT_TRUE(es->Bekle(2));
        Kapat(p);
    }
    const QString ikinci = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml"))));
    EXPECT_TRUE(ikinci.contains(QStringLiteral("Second run"))) << ikinci.toStdString();
    EXPECT_TRUE(ikinci.contains(QStringLiteral("Body of two")));
    const QString kesik = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("1.xml"))));
    EXPECT_TRUE(kesik.contains(QStringLiteral("<Slug>Broken</Slug>"))) << kesik.toStdString();
    EXPECT_TRUE(kesik.contains(QStringLiteral("<RoID>RO2</RoID>"))) << kesik.toStdString();
}

// The studio killed with no close at all: what the newsroom sent is on disk already and comes back.
TEST_F(MosStudioTest, OldurulenStudyoAkislariGeriGetirir)
{
    {
        StudioProgram p;
        Baslat(p);
        auto es = Es();
        QString mesajlar = NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Night</roSlug>"
                                                   "<story><storyID>S1</storyID><storySlug>One</storySlug></story>"
                                                   "<story><storyID>S2</storyID><storySlug>Two</storySlug></story>"
                                                   "<story><storyID>S3</storyID><storySlug>Three</storySlug></story>"
                                                   "</roCreate>"),
                                    QStringLiteral("1"));
        for (int i = 1; i <= 3; ++i)
            mesajlar += NcsMesaj(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S%1</storyID>"
                                                "<storySlug>Story %1</storySlug><storyBody><p>Body %1</p></storyBody>"
                                                "</roStorySend>")
                                     .arg(i),
                                 QString::number(i + 1));
        es->Yaz(mesajlar);
        ASSERT_TRUE(es->Bekle(5));
        EXPECT_EQ(es->Kimlikler(QStringLiteral("roAck")), (QStringList{"1", "2", "3", "4"}));
        // The state file follows the newsroom within about a second.
        ASSERT_TRUE(DonguyleBekle(
            [&] { return DosyaOku(DurumYolu(QStringLiteral("0.xml"))).contains("&lt;p&gt;Body 3&lt;/p&gt;"); },
            kSinirMs))
            << "the state file does not follow the newsroom" << Gunluk();
        p.Oldur();
        ASSERT_TRUE(p.Bitti());
        EXPECT_EQ(p.Surec().exitStatus(), QProcess::CrashExit);
    }
    {
        StudioProgram p;
        Baslat(p);
        // The rundown is back: a body for one story is taken, the others keep theirs.
        auto es = Es();
        es->Yaz(NcsMesaj(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S1</storyID><storySlug>One</storySlug>"
                                        "<storyBody><p>After the restart</p></storyBody></roStorySend>"),
                         QStringLiteral("5")));
        ASSERT_TRUE(es->Bekle(2));
        Kapat(p);
    }
    const QString durum = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml"))));
    const qsizetype s1 = durum.indexOf(QStringLiteral("After the restart")),
                    s2 = durum.indexOf(QStringLiteral("&lt;p&gt;Body 2&lt;/p&gt;")),
                    s3 = durum.indexOf(QStringLiteral("&lt;p&gt;Body 3&lt;/p&gt;"));
    EXPECT_TRUE(s1 > 0 && s1 < s2 && s2 < s3) << durum.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DurumYolu(QStringLiteral("1.xml"))));
}

TEST_F(MosStudioTest, AlinmisPortBildirilirStudioDevamEder)
{
    QTcpServer tutan;
    ASSERT_TRUE(tutan.listen(QHostAddress::Any, PortL));
    StudioProgram p;
    Baslat(p);
    EXPECT_TRUE(SatirVar(QStringLiteral("MOS: Port %1 cannot be opened").arg(PortL)))
        << StudioGunlukSatirlari(Ortam).join('\n').toStdString();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, PortU);
    ASSERT_TRUE(DonguyleBekle([&] { return s.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(s.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_EQ(p.Surec().state(), QProcess::Running);
    Kapat(p);
    EXPECT_TRUE(StudioGunlukSatirlari(Ortam).contains(QStringLiteral("Studio Destroyed")));
}

TEST_F(MosStudioTest, TaniticiSinirindaNcsYanitlanirKapanisKaydeder)
{
    StudioAyarYaz(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=1\r\nAutoLoadRundowns=0\r\n"
                                 "MosID=studio.mos\r\nNcsID=ncs.test\r\n")
                      .arg(PortL)
                      .arg(PortU)
                      .toUtf8());
    StudioProgram p;
    p.Surec().setChildProcessModifier([] {
        const rlimit sinir{1024, 1024};
        setrlimit(RLIMIT_NOFILE, &sinir);
    });
    Baslat(p);
    auto ncs = Es();
    ncs->Yaz(NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Kept</roSlug>"
                                     "<story><storyID>S1</storyID><storySlug>One</storySlug></story></roCreate>"),
                      QStringLiteral("1")));
    ASSERT_TRUE(DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("roAck")).contains("1"); }, kSinirMs))
        << "the roCreate before the flood is not answered" << Gunluk();

    // A peer that opens more connections than the studio has descriptors and says nothing on them. Connects the
    // kernel turned away are retried at its own pace, so the flood is seen from the studio's side: it has met its
    // limit.
    std::vector<std::unique_ptr<QTcpSocket>> bos;
    for (int i = 0; i < 1100; ++i) {
        bos.push_back(std::make_unique<QTcpSocket>());
        bos.back()->connectToHost(QHostAddress::LocalHost, i % 2 ? PortU : PortL);
    }
    ASSERT_TRUE(SatirVar(QStringLiteral("connections, the limit"))) << "the flood does not reach the limit" << Gunluk();

    // The newsroom's heartbeats are answered on the connection it had and on one it opens now.
    ncs->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("h1")));
    EXPECT_TRUE(DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("heartbeat")).contains("h1"); }, kSinirMs))
        << "the newsroom's heartbeat on its connection from before the flood is not answered" << Gunluk();
    auto yeni = std::make_unique<TMosEs>();
    if (yeni->Baglan(PortL, kSinirMs)) {
        yeni->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("h2")));
        EXPECT_TRUE(
            DonguyleBekle([&] { return yeni->Kimlikler(QStringLiteral("heartbeat")).contains("h2"); }, kSinirMs))
            << "the newsroom's heartbeat on a connection made after the flood is not answered" << Gunluk();
    } else {
        ADD_FAILURE() << "a newsroom connection made after the flood is not accepted" << Gunluk();
    }
    EXPECT_TRUE(ncs->Bagli()) << "the newsroom's connection from before the flood was closed" << Gunluk();
    bos.clear();

    Kapat(p);
    const QStringList satirlar = StudioGunlukSatirlari(Ortam);
    EXPECT_TRUE(satirlar.contains(QStringLiteral("Studio Close: Last Script Saved"))) << Gunluk();
    EXPECT_TRUE(satirlar.contains(QStringLiteral("Studio Closed"))) << Gunluk();
    EXPECT_TRUE(
        QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml")))).contains(QStringLiteral("<RoID>RO1</RoID>")))
        << "the rundown is not saved at the close" << Gunluk();
    EXPECT_TRUE(DosyaOku(VeriYolu(QStringLiteral("LM Studio Settings.ini"))).contains("AutoLoadLastScript"))
        << "the settings are not saved at the close" << Gunluk();
    EXPECT_TRUE(QFileInfo::exists(VeriYolu(QStringLiteral("Editor/LastText.dat"))))
        << "the last script is not saved at the close" << Gunluk();
}

namespace {

// The newsroom address of the settings and what the status bar says of a peer it refuses.
struct TRed {
    const char* ad;
    const char* adres;
    const char* durum;
};
const TRed kRedler[] = {
    {"BaskaAdres", "192.0.2.1", "MOS: connection from 127.0.0.1 refused: not a newsroom address of the settings"},
    {"CozulemeyenAd", "newsroom.invalid",
     "MOS: connection from 127.0.0.1 refused: the newsroom address newsroom.invalid of the settings does not resolve"},
};
class MosStudioRedTest : public MosStudioTest, public ::testing::WithParamInterface<TRed> {};

} // namespace

TEST_P(MosStudioRedTest, ReddedilenEsDurumCubugunda)
{
    StudioAyarYaz(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nKeepRundowns=0\r\nAutoLoadRundowns=0\r\n"
                                 "NcsAddress=%3\r\n")
                      .arg(PortL)
                      .arg(PortU)
                      .arg(QLatin1String(GetParam().adres))
                      .toUtf8());
    TAnaEkran& ekran = EkranOlustur();
    QTcpSocket red;
    red.connectToHost(QHostAddress::LocalHost, PortU);
    ASSERT_TRUE(DonguyleBekle([&] { return red.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(DonguyleBekle([&] { return ekran.DurumPanelYazi->text().contains(QLatin1String("refused")); }))
        << ekran.DurumPanelYazi->text().toStdString();
    EXPECT_EQ(ekran.DurumPanelYazi->text(), QString::fromUtf8(GetParam().durum));
}
INSTANTIATE_TEST_SUITE_P(, MosStudioRedTest, ::testing::ValuesIn(kRedler),
                         [](const auto& i) { return std::string(i.param.ad); });

// Running orders and story lists as large as a message can carry are taken in one pass: the studio answers them in
// time, and the rundowns come out as one message at a time would leave them.
TEST_F(MosStudioTest, BinlerceAkisVeHaberTekMesajdaIslenir)
{
    constexpr int kAdet = 55000; // one roReq each comes back: their 15 MB stay under what a peer may leave unread
    StudioProgram p;
    Baslat(p);
    auto es = Es();
    // Waits for the roAck with that messageID among the messages from bas on and gives its index, or -1. Each
    // message is looked at once, however many reads the tens of thousands of answers before it come in.
    const auto onay = [&](qsizetype bas, const QString& id) {
        const QString kimlik = QStringLiteral("<messageID>") + id + QStringLiteral("</messageID>");
        qsizetype i = bas, bulunan = -1;
        DonguyleBekle(
            [&] {
                for (; bulunan < 0 && i < es->Mesajlar.size(); ++i) {
                    if (es->Mesajlar[i].contains(kimlik) && es->Mesajlar[i].contains(QLatin1String("<roAck>")))
                        bulunan = i;
                }
                return bulunan >= 0;
            },
            kSinirMs);
        return bulunan;
    };
    // Ids of one length and a long common beginning.
    const auto haberKod = [](int i) {
        return QStringLiteral("story-of-the-long-running-order-%1").arg(i, 6, 10, QLatin1Char('0'));
    };

    QString olustur = QStringLiteral("<roCreate><roID>BIG</roID><roSlug>Big</roSlug>");
    for (int i = 0; i < kAdet; ++i)
        olustur += QStringLiteral("<story><storyID>") + haberKod(i) + QStringLiteral("</storyID></story>");
    olustur += QStringLiteral("</roCreate>");
    qsizetype bas = es->Mesajlar.size();
    es->Yaz(NcsMesaj(olustur, QStringLiteral("c")));
    ASSERT_GE(onay(bas, QStringLiteral("c")), 0)
        << "the roCreate of " << kAdet << " stories is not answered" << Gunluk();

    // Every story but three goes, the last first; an id twice and one of no story change nothing more.
    const QList<int> kalan{7, kAdet / 2, kAdet - 1};
    QString sil = QStringLiteral("<roStoryDelete><roID>BIG</roID>");
    for (int i = kAdet - 1; i >= 0; --i) {
        if (!kalan.contains(i))
            sil += QStringLiteral("<storyID>") + haberKod(i) + QStringLiteral("</storyID>");
    }
    sil += QStringLiteral("<storyID>") + haberKod(0) + QStringLiteral("</storyID><storyID>none</storyID>");
    sil += QStringLiteral("</roStoryDelete>");
    bas = es->Mesajlar.size();
    es->Yaz(NcsMesaj(sil, QStringLiteral("d")));
    ASSERT_GE(onay(bas, QStringLiteral("d")), 0) << "the roStoryDelete is not answered" << Gunluk();
    QString durum;
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            durum = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml"))));
            return durum.count(QLatin1String("<ID>")) == kalan.size();
        },
        kSinirMs))
        << "the state file does not follow the roStoryDelete" << Gunluk();
    qsizetype konum = 0;
    for (int i : kalan) {
        const qsizetype k = durum.indexOf(QStringLiteral("<ID>") + haberKod(i) + QStringLiteral("</ID>"));
        EXPECT_GT(k, konum) << i;
        konum = k;
    }

    // Running orders in one roListAll: a roReq for each, in order, and one rundown per new id; the known one keeps
    // its stories and its place, an id listed twice is one rundown.
    QString liste = QStringLiteral("<roListAll>");
    for (int i = 0; i < kAdet; ++i) {
        liste += QStringLiteral("<ro><roID>R%1</roID><roSlug>Order %1</roSlug></ro>").arg(i);
        if (i == kAdet / 2)
            liste += QStringLiteral("<ro><roID>BIG</roID><roSlug>Big again</roSlug></ro>");
    }
    liste += QStringLiteral("<ro><roID>R0</roID><roSlug>Order 0</roSlug></ro></roListAll>");
    bas = es->Mesajlar.size();
    es->Yaz(NcsMesaj(liste, QStringLiteral("l")));
    const qsizetype ack = onay(bas, QStringLiteral("l"));
    ASSERT_GE(ack, 0) << "the roListAll of " << kAdet << " running orders is not answered" << Gunluk();
    QStringList istenen;
    for (qsizetype i = bas; i < ack; ++i) {
        if (es->Mesajlar[i].contains(QLatin1String("<roReq>")))
            istenen.append(MesajDeger(es->Mesajlar[i], QStringLiteral("roID")));
    }
    ASSERT_EQ(istenen.size(), kAdet + 2);
    EXPECT_EQ(istenen[0], QStringLiteral("R0"));
    EXPECT_EQ(istenen[kAdet / 2 + 1], QStringLiteral("BIG"));
    EXPECT_EQ(istenen[kAdet], QStringLiteral("R%1").arg(kAdet - 1));
    EXPECT_EQ(istenen[kAdet + 1], QStringLiteral("R0"));
    EXPECT_TRUE(es->Bagli());

    // The state files follow: the known rundown first with its three stories, then the new ones in order.
    const QString son = DurumYolu(QStringLiteral("%1.xml").arg(kAdet));
    ASSERT_TRUE(DonguyleBekle(
        [&] { return QString::fromUtf8(DosyaOku(son)).contains(QStringLiteral("<RoID>R%1</RoID>").arg(kAdet - 1)); },
        kSinirMs))
        << "the state files do not follow the roListAll" << Gunluk();
    EXPECT_FALSE(QFileInfo::exists(DurumYolu(QStringLiteral("%1.xml").arg(kAdet + 1))));
    const QString ilk = QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("0.xml"))));
    EXPECT_TRUE(ilk.contains(QStringLiteral("<Slug>Big again</Slug>"))) << ilk.left(400).toStdString();
    EXPECT_EQ(ilk.count(QLatin1String("<ID>")), kalan.size());
    EXPECT_TRUE(QString::fromUtf8(DosyaOku(DurumYolu(QStringLiteral("1.xml")))).contains(QLatin1String("<RoID>R0<")));
    p.Oldur();
    ASSERT_TRUE(p.Bitti());
}
