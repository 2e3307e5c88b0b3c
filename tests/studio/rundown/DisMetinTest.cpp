/*
 * Checks that newsroom text arriving in a MOS roCreate or roStorySend message reaches the main
 * window's status line as literal plain text, not as interpreted markup. Each case gives a message
 * body with a slot for the text and the status prefix expected before it. The test sends a
 * rundown, then the case's message, whose slot holds an escaped image tag that points at a real
 * file. It waits for both acknowledgements and the exact status text. An inotify watch on that
 * file then shows that painting the window never opened or read it.
 */
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/mos/MosEs.h>
#include <tests/support/BosPort.h>

#include <QLabel>
#include <QListWidget>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

namespace {

// Tells whether anybody opened a file since the watch was set.
class TAcilisGozcu {
public:
    // IN_NONBLOCK makes the read in Acildi return at once when no event is queued, instead of
    // blocking the test.
    explicit TAcilisGozcu(const QString& yol) : FTutamac(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(FTutamac, 0);
        EXPECT_GE(inotify_add_watch(FTutamac, QFile::encodeName(yol).constData(), IN_OPEN | IN_ACCESS), 0);
    }
    ~TAcilisGozcu() { ::close(FTutamac); }
    bool Acildi() const
    {
        alignas(inotify_event) char tampon[4096];
        // On the nonblocking descriptor, read fails with -1 when the queue is empty, so only a
        // queued open or access event gives a positive count; the read also consumes those events.
        return ::read(FTutamac, tampon, sizeof tampon) > 0;
    }

private:
    int FTutamac;
};

struct TDisMetinDurum {
    const char* ad;
    const char* govde; // %1: the newsroom text
    const char* durum; // the status line that shows it
};
// The roStorySend case targets RO1/S1, which the test creates first; each case's ad becomes its
// test name suffix.
const TDisMetinDurum kDisMetinler[] = {
    {"AkisBaslik", "<roCreate><roID>RO2</roID><roSlug>%1</roSlug></roCreate>", "MOS* "},
    {"HaberBaslik",
     "<roStorySend><roID>RO1</roID><storyID>S1</storyID><storySlug>%1</storySlug>"
     "<storyBody><p>Body</p></storyBody></roStorySend>",
     "MOS: "},
};

// Newsroom text that looks like markup reaches the window as the text it is.
class DisMetinTest : public StudioTest, public ::testing::WithParamInterface<TDisMetinDurum> {};

TEST_P(DisMetinTest, MosMetniDuzYaziGosterilirDosyaAcilmaz)
{
    const quint16 portU = BosPort();
    StudioAyarYaz(QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=0\r\n")
                      .arg(BosPort())
                      .arg(portU)
                      .toUtf8());
    EkranOlustur();
    Ekran->show();
    TMosEs es;
    ASSERT_TRUE(es.Baglan(portU));
    ASSERT_TRUE(DonguyleBekle([&] { return es.Mesajlar.size() >= 1; })); // the first heartbeat

    // The file is written before the watch exists, so this write is not counted as an open.
    const QString yem = DosyaYaz(Ortam.Yol(QStringLiteral("home/yem.png")), "not a picture");
    const TAcilisGozcu gozcu(yem);
    const QString metin = QStringLiteral("<img src=\"%1\"><b>Late</b>").arg(yem);
    // '&' is replaced first so the '&' of the later &lt; and &gt; is not escaped again; "<b>"
    // becomes "&lt;b&gt;", which the message parser turns back into metin.
    QString kacik = metin;
    kacik.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    es.Yaz(NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Plain</roSlug>"
                                   "<story><storyID>S1</storyID><storySlug>One</storySlug></story></roCreate>"),
                    QStringLiteral("1")) +
           NcsMesaj(QString::fromLatin1(GetParam().govde).arg(kacik), QStringLiteral("2")));
    // One roAck for each of the two messages means both were handled before the status line is
    // checked.
    ASSERT_TRUE(DonguyleBekle([&] { return es.Kimlikler(QStringLiteral("roAck")).size() == 2; }));

    const QString beklenen = QString::fromLatin1(GetParam().durum) + metin;
    ASSERT_TRUE(DonguyleBekle([&] { return Ekran->DurumPanelYazi->text() == beklenen; }))
        << Ekran->DurumPanelYazi->text().toStdString();
    // Laid out and painted as the operator sees it.
    Ekran->grab();
    // Grabbing lays out and paints the label, so any image load from interpreted markup would
    // already have happened when gozcu is asked.
    Ekran->DurumPanelYazi->grab();
    EXPECT_EQ(Ekran->DurumPanelYazi->textFormat(), Qt::PlainText);
    EXPECT_FALSE(gozcu.Acildi());
    EkranKapat();
}
INSTANTIATE_TEST_SUITE_P(, DisMetinTest, ::testing::ValuesIn(kDisMetinler),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
