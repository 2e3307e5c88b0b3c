/*
 * Drives the engine form through its TCP command server, the way a shell would. Each test starts
 * the form, connects a QTcpSocket peer to the server's port, writes CRLF-terminated command lines
 * and reads replies framed as <lumascrip komut=... param=...>...</lumascrip> followed by CRLF.
 * Baslat picks either the fixture's 20000-high test document or a real scrolling document laid out
 * from HTML. Frame cuts one reply at a time from the buffered bytes, so replies are checked in the
 * order their commands were written. Parameterised suites cover hidden stories, background
 * colours, and a window state that is kept when a second start sends SHOW over the local socket.
 */
#include <engine/command/EngineKomut.h>

#include <engine/Bildirim.h>
#include <engine/forms/LMEngine.h>
#include <engine/picture/SpotKatman.h>
#include <engine/scroll/KayanBelgeYonetim.h>
#include <platform/localsocket/YerelSoket.h>
#include <platform/localsocket/YerelSoketSunucu.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>

#include <QImage>
#include <QPixmap>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two stories with heading ids; ICERIK YAZI and GETIR send this text and must return it unchanged.
const QString kBetik = QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın.</p>"
                                      "<h1 id=\"STORY00000002\">Hava</h1><p>Yağmur.</p>");

// The real engine form with its command server on a free port, driven by a peer as a shell would.
class EngineKomutTest : public EngineTest {
protected:
    // With gercekBelge the context sets a real-time counter and no document factory, so the form
    // makes its own TKayanBelgeYonetim. Otherwise the fixture's form is used, with a document
    // 20000 high.
    TLMEngine& Baslat(bool gercekBelge)
    {
        TLMEngine* form = nullptr;
        if (gercekBelge) {
            TLMEngine::TBaglam baglam;
            baglam.Diyalog = &Diyalog;
            baglam.Sayac = &GercekSayac;
            baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
            Form = std::make_unique<TLMEngine>(std::move(baglam));
            form = Form.get();
        } else {
            form = &FormOlustur(20000);
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a void function.
        // The peer connects only after the server reports that it is listening on the port that
        // Baslat(0) chose.
        EXPECT_NE(form->Komut(), nullptr);
        EXPECT_TRUE(form->Komut()->Baslat(0));
        EXPECT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimSunucuDinliyor); }));
        Peer.connectToHost(QHostAddress::LocalHost, form->Komut()->Sunucu().Port());
        EXPECT_TRUE(DonguyleBekle([this] { return Peer.state() == QAbstractSocket::ConnectedState; }));
        return *form;
    }
    void Yaz(const QByteArray& satir) { Peer.write(satir); }
    // Spins the loop until a whole closing tag has arrived and returns that frame; if none comes
    // before the wait ends, it returns an empty array and leaves the buffer as it is. 14 is the
    // length of the closing tag with its CRLF.
    QByteArray Frame()
    {
        DonguyleBekle([this] {
            Alinan += Peer.readAll();
            return Alinan.contains("</lumascrip>\r\n");
        });
        const qsizetype son = Alinan.indexOf("</lumascrip>\r\n");
        if (son < 0)
            return {};
        const QByteArray cerceve = Alinan.left(son + 14);
        Alinan.remove(0, son + 14);
        return cerceve;
    }

    QTcpSocket Peer;
    // Bytes already read that belong to later replies.
    QByteArray Alinan;
};

TEST_F(EngineKomutTest, KabukGibiSurulur)
{
    TLMEngine& form = Baslat(false);
    form.show();
    Yaz("PROMPTER HIZ 5\r\n");
    // Speed 5 must both set the speed and open the scrolling channel.
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 5 && form.KaydirKanalVar(); }));
    Yaz("TUS 27\r\n"); // Esc
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 0 && !form.KaydirKanalVar(); }));
    EXPECT_TRUE(form.MenuBtn()->isVisible());

    Yaz("GIT KONUM 50\r\nDURUM\r\n");
    const QByteArray rapor = Frame();
    // GIT KONUM 50 is read as half of the travel, which covers the document height plus the window
    // height, and the position is negative as the text moves up. The report below states the same
    // value negated, as a whole number.
    const double konum = -0.5 * (20000 + form.height());
    EXPECT_EQ(form.PrompterKonum(), konum);
    EXPECT_TRUE(rapor.startsWith("<lumascrip komut=\"DURUM\" param=\"BILGI\"><LUMASCRIP>\r<DURUM PrompterHiz=\"0\" "))
        << rapor.toStdString();
    EXPECT_TRUE(
        rapor.contains(QStringLiteral(" YayinCerceveYuk=\"1080\" YayinKayanYuk=\"20000\" YayinKayanKonum=\"%1\" ")
                           .arg(qint64(-konum))
                           .toUtf8()));

    // The form's own keys and mouse reach the same actions.
    QTest::keyClick(&form, Qt::Key_Up);
    // Up raises the speed by one step from 0, and Space stops again.
    EXPECT_EQ(form.PrompterHiz(), 1);
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_EQ(form.PrompterHiz(), 0);
    // A start while the stopped run is still ending is ignored: let it end first.
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif(); }));
    // A left press on the graphics layer starts scrolling.
    QTest::mousePress(form.GrafikKatman(), Qt::LeftButton);
    EXPECT_TRUE(form.KaydirKanalVar());
    QTest::mouseRelease(form.GrafikKatman(), Qt::LeftButton);

    Gunluk.clear();
    form.SorusuzKapat();
    // Closing without a question tells the connected peer that the program has ended.
    EXPECT_EQ(Frame(), QByteArray("<lumascrip komut=\"PROGRAM\" param=\"KAPANDI\"></lumascrip>\r\n"));
}

TEST_F(EngineKomutTest, BetikGercekBelgeyle)
{
    TLMEngine& form = Baslat(true);
    // All three lines go in one write; GETIR answers with the applied script in Base64.
    Yaz("ICERIK YAZI " + kBetik.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nICERIK GETIR\r\n");
    const QByteArray cerceve = Frame();
    ASSERT_TRUE(cerceve.startsWith("<lumascrip komut=\"ICERIK\" param=\"YAZI\">"));
    const QByteArray govde = cerceve.mid(38, cerceve.size() - 38 - 14);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(govde)), kBetik);
    EXPECT_GT(form.KayanBlok().Yukseklik(), 0);

    // Jumping to the second story moves the text down from the top and makes that story the one
    // reported.
    Yaz("GIT BASLIK STORY00000002\r\nDURUM\r\n");
    const QByteArray rapor = Frame();
    EXPECT_LT(form.PrompterKonum(), 0);
    EXPECT_TRUE(rapor.contains("PrompterAktifHaber=\"STORY00000002\"")) << rapor.toStdString();
}

// A script of about a MiB: stories of prose paragraphs.
QString BuyukBetik(qsizetype karakter)
{
    QString betik;
    // Every 20th paragraph opens a story with an eight-digit zero-padded id, e.g. i = 20 gives
    // STORY00000020. The loop stops only once the size is reached, so the result can be a little
    // longer.
    for (int i = 0; betik.size() < karakter; ++i) {
        if (i % 20 == 0)
            betik += QStringLiteral("<h1 id=\"STORY%1\">Haber %2</h1>").arg(i, 8, 10, QLatin1Char('0')).arg(i);
        betik += QStringLiteral("<p>Satır %1: Günaydın, haberler başlıyor; yağmur öğleden sonra dinecek.</p>").arg(i);
    }
    return betik;
}

// While a large script is laid out the old one scrolls on; the lines sent after it wait and then run in order.
TEST_F(EngineKomutTest, BuyukBetikYuklenirkenEskisiKayar)
{
    TLMEngine& form = Baslat(true);
    form.show();
    auto* belge = dynamic_cast<TKayanBelgeYonetim*>(&form.KayanBelgeYonetim());
    ASSERT_NE(belge, nullptr);
    // A small script is applied first so there is a height to compare with; its DURUM frame shows
    // that it is in place.
    Yaz("ICERIK YAZI " + BuyukBetik(40000).toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nDURUM\r\n");
    ASSERT_TRUE(Frame().contains("param=\"BILGI\""));
    const double eskiYukseklik = form.KayanBlok().Yukseklik();
    Yaz("PROMPTER HIZ 15\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return form.KaydirKanalVar(); }));

    const QString yeni = BuyukBetik(1024 * 1024);
    Yaz("ICERIK YAZI " + yeni.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nDURUM\r\nICERIK GETIR\r\n");
    // Waits for the large script's layout to begin, then for either the layout to end or the
    // position to change.
    ASSERT_TRUE(DonguyleBekle([&] { return belge->Yukleniyor(); }, 30000));
    const double y = form.PrompterKonum();
    ASSERT_TRUE(DonguyleBekle([&] { return !belge->Yukleniyor() || form.PrompterKonum() != y; }, 30000));
    EXPECT_TRUE(belge->Yukleniyor()) << "the picture did not move while the script was laid out";
    // The old script keeps its height until the new one is swapped in.
    EXPECT_EQ(form.KayanBlok().Yukseklik(), eskiYukseklik);
    Alinan += Peer.readAll();
    EXPECT_FALSE(Alinan.contains("</lumascrip>")) << "a later line ran before the script was in place";

    // Once the layout ends, the queued DURUM and GETIR run in order: the report shows the new
    // height rounded to a whole number, and then the new text comes back.
    ASSERT_TRUE(DonguyleBekle([&] { return !belge->Yukleniyor(); }, 60000));
    const QByteArray rapor = Frame();
    EXPECT_GT(form.KayanBlok().Yukseklik(), eskiYukseklik);
    EXPECT_TRUE(rapor.contains(
        QStringLiteral(" YayinKayanYuk=\"%1\" ").arg(qint64(std::nearbyint(form.KayanBlok().Yukseklik()))).toUtf8()))
        << rapor.left(300).toStdString();
    const QByteArray cerceve = Frame();
    ASSERT_TRUE(cerceve.startsWith("<lumascrip komut=\"ICERIK\" param=\"YAZI\">"));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(cerceve.mid(38, cerceve.size() - 38 - 14))), yeni);
    // Stops the run so that the test ends with no scrolling under way.
    Yaz("PROMPTER DURDUR\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif(); }));
}

// A script line is decoded and checked off the main thread (a MiB of Base64 cost the picture tens of milliseconds):
// the form's loop runs meanwhile, the lines after it wait and then run in order, and a refused one keeps the text.
TEST_F(EngineKomutTest, BetikSatiriAnaIpliginDisindaCozulur)
{
    TLMEngine& form = Baslat(true);
    // BetikCozuluyor is true while a script line is being decoded away from the main thread.
    const TEngineKomutHedef& hedef = form.Komut()->Hedef();
    const QString yeni = BuyukBetik(6 * 1024 * 1024); // decoding takes far longer than one turn of the loop
    Yaz("ICERIK YAZI " + yeni.toUtf8().toBase64() + "\r\nICERIK GETIR\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return hedef.BetikCozuluyor(); }, 60000))
        << "the script line was decoded on the main thread";
    Alinan += Peer.readAll();
    // DURUM cannot have answered yet, because GETIR waits behind the line being decoded.
    EXPECT_FALSE(Alinan.contains("</lumascrip>")) << "a later line ran before the script was in place";
    const auto govde = [](const QByteArray& cerceve) {
        EXPECT_TRUE(cerceve.startsWith("<lumascrip komut=\"ICERIK\" param=\"YAZI\">")) << cerceve.left(80).data();
        return QString::fromUtf8(QByteArray::fromBase64(cerceve.mid(38, cerceve.size() - 38 - 14)));
    };
    EXPECT_EQ(govde(Frame()), yeni);

    // 5000 unclosed div tags are refused; GETIR still returns the earlier script, and no decoding
    // is left running.
    Yaz("ICERIK YAZI " + QStringLiteral("<div>").repeated(5000).toUtf8().toBase64() + "\r\nICERIK GETIR\r\n");
    EXPECT_EQ(govde(Frame()), yeni);
    EXPECT_FALSE(hedef.BetikCozuluyor());
}

// Three stories, the second hidden: on air it takes no room, so its heading sits where the third starts.
const QString kGizliBetik =
    QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın.</p>"
                   "<h1 id=\"STORY00000002\" disabled=\"\">Hava</h1><p disabled=\"\">Yağmur.</p>"
                   "<h1 id=\"STORY00000003\">Spor</h1><p>Berabere.</p>");

struct TGizliDurum {
    const char* ad;
    const char* komutlar;
    const char* haber; // the story in view afterwards, and the one whose heading stands at the top
};
void PrintTo(const TGizliDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Each case jumps straight to story 3, steps from story 1 to the next, or steps from story 3 to
// the previous one; the hidden story 2 is never landed on.
const TGizliDurum kGizliDurumlar[] = {
    {"BaslikIleGit", "GIT BASLIK STORY00000003\r\n", "STORY00000003"},
    {"SonrakiAtlar", "GIT BASLIK STORY00000001\r\nGIT SONRAKI\r\n", "STORY00000003"},
    {"OncekiAtlar", "GIT BASLIK STORY00000003\r\nGIT ONCEKI\r\n", "STORY00000001"},
};
class GizliHaberTest : public EngineKomutTest, public ::testing::WithParamInterface<TGizliDurum> {};

TEST_P(GizliHaberTest, GorunenHaberSayilmaz)
{
    TLMEngine& form = Baslat(true);
    Yaz("ICERIK YAZI " + kGizliBetik.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\n");
    Yaz(QByteArray(GetParam().komutlar) + "DURUM\r\n");
    const QByteArray rapor = Frame();
    EXPECT_TRUE(rapor.contains(QByteArray("PrompterAktifHaber=\"") + GetParam().haber + "\"")) << rapor.toStdString();
    auto* belge = dynamic_cast<TKayanBelgeYonetim*>(&form.KayanBelgeYonetim());
    ASSERT_NE(belge, nullptr);
    // The heading of the story in view sits at the top, so the position is its heading offset
    // negated.
    EXPECT_EQ(form.PrompterKonum(), -belge->BaslikKonumBul(QString::fromLatin1(GetParam().haber)));
}
INSTANTIATE_TEST_SUITE_P(, GizliHaberTest, ::testing::ValuesIn(kGizliDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EngineKomutTest, DurdurHemenArdindanHizleSurer)
{
    FormSayac = &GercekSayac; // the script must move
    TLMEngine& form = Baslat(false);
    form.show();
    Yaz("PROMPTER HIZ 3\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return form.KaydirKanalVar(); }));
    // Both lines in one piece: the speed comes while the stopped run is still ending.
    Yaz("PROMPTER DURDUR\r\nPROMPTER HIZ 5\r\nDURUM\r\n");
    // The report already carries speed 5 before the stopped run has finished ending.
    EXPECT_TRUE(Frame().contains("PrompterHiz=\"5\""));
    // Either the new run opens its channel or the stop wins; the checks after this require that
    // the speed kept the prompter running and the text moving more than 10 units.
    ASSERT_TRUE(DonguyleBekle([&] { return form.KaydirKanalVar() || !form.PrompterAktif(); }));
    EXPECT_EQ(form.PrompterHiz(), 5);
    EXPECT_TRUE(form.KaydirKanalVar());
    const double konum = form.PrompterKonum();
    EXPECT_TRUE(DonguyleBekle([&] { return form.PrompterKonum() < konum - 10; }));
}

TEST_F(EngineKomutTest, SpotBilinmeyenParametreSaatiBosaltir)
{
    TLMEngine& form = Baslat(false);
    ASSERT_NE(form.Spot(), nullptr);
    Yaz("SPOT SAAT\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return !form.Spot()->Yazi().isEmpty(); }));
    Yaz("SPOT BILINMEZ x\r\n");
    // An unknown SPOT parameter clears the text, yet it is recorded as the active command, while
    // the clock timer and the visibility stay as they were.
    EXPECT_TRUE(DonguyleBekle([&] { return form.Spot()->Yazi().isEmpty(); }));
    EXPECT_EQ(form.Spot()->SpotAktifKomut(), QStringLiteral("BILINMEZ"));
    EXPECT_TRUE(form.Spot()->SaatCalisiyor()); // the timer still runs
    EXPECT_TRUE(form.Spot()->Gorunur());
}

struct TZeminDurum {
    const char* ad;
    const char* renk;
    QRgb beklenen; // window and frame alike, the window being opaque
};
void PrintTo(const TZeminDurum& d, std::ostream* os)
{
    *os << d.ad;
}
// Colours are given as decimal ARGB: 4294901760 is 0xFFFF0000, and 4278190080 is 0xFF000000.
// Transparent and unreadable values both show as black.
const TZeminDurum kZeminDurumlar[] = {
    {"Kirmizi", "4294901760", qRgb(255, 0, 0)},
    {"OpakSiyah", "4278190080", qRgb(0, 0, 0)},
    {"Saydam", "0", qRgb(0, 0, 0)},
    {"Okunamaz", "mavi", qRgb(0, 0, 0)},
};
class ZeminRenkTest : public EngineKomutTest, public ::testing::WithParamInterface<TZeminDurum> {};

TEST_P(ZeminRenkTest, PencereVeCerceve)
{
    TLMEngine& form = Baslat(false);
    form.resize(1600, 600); // wider than the frame: margins left and right of it
    form.show();
    Yaz("GORUNUM ZEMINRENK 4294967040\r\n"); // yellow first, so every case sees a change
    Yaz(QByteArray("GORUNUM ZEMINRENK ") + GetParam().renk + "\r\n");
    QImage resim;
    // Only RGB is compared; the alpha is masked off.
    const auto renk = [&](QPointF n) { return resim.pixel(n.toPoint()) & 0xFFFFFFu; };
    // The window is grabbed again on each pass until the layout has placed the frame with margins
    // wider than 20 pixels and the left margin shows the colour.
    const bool oldu = DonguyleBekle([&] {
        resim = form.GrafikKatman()->grab().toImage();
        const QRectF olcek = form.OlcekCerceve();
        return olcek.left() > 20 &&
               renk(QPointF(olcek.left() / 2, olcek.center().y())) == (GetParam().beklenen & 0xFFFFFFu);
    });
    const QRectF olcek = form.OlcekCerceve();
    ASSERT_GT(olcek.left(), 20);
    EXPECT_TRUE(oldu) << std::hex << renk(QPointF(olcek.left() / 2, olcek.center().y()));
    // The right margin is sampled near the top, and the frame's centre is sampled inside it.
    EXPECT_EQ(renk(QPointF(olcek.right() + olcek.left() / 2, 10)), GetParam().beklenen & 0xFFFFFFu);
    EXPECT_EQ(renk(olcek.center()), GetParam().beklenen & 0xFFFFFFu);
}
INSTANTIATE_TEST_SUITE_P(, ZeminRenkTest, ::testing::ValuesIn(kZeminDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EngineKomutTest, GoruntuKodlanamazsaBosYanit)
{
    TLMEngine& form = Baslat(false);
    Yaz("YAYIN GORUNTU 10\r\n");
    // iVBOR is how the Base64 of a PNG signature begins, so the capture was coded as PNG.
    EXPECT_TRUE(Frame().startsWith("<lumascrip komut=\"YAYIN\" param=\"GORUNTU\">iVBOR"));
    // What the engine's coder gives when the capture cannot be coded.
    form.Komut()->Hedef().OnYayinGoruntuKodla = [](int) { return QString(); };
    Yaz("YAYIN GORUNTU 50\r\nDURUM\r\n");
    // An empty coding gives an empty reply body, and the DURUM after it is still answered.
    EXPECT_EQ(Frame(), QByteArray("<lumascrip komut=\"YAYIN\" param=\"GORUNTU\"></lumascrip>\r\n"));
    EXPECT_TRUE(Frame().startsWith("<lumascrip komut=\"DURUM\""));
}

struct TOneDurum {
    const char* ad;
    Qt::WindowState once;
    bool kucultulmus; // minimised on top of that state
};
void PrintTo(const TOneDurum& d, std::ostream* os)
{
    *os << d.ad;
}
const TOneDurum kOneDurumlar[] = {
    {"TamEkran", Qt::WindowFullScreen, false},
    {"TamEkranKucultulmus", Qt::WindowFullScreen, true},
    {"Buyutulmus", Qt::WindowMaximized, false},
    {"Normal", Qt::WindowNoState, false},
};
class OneGetirTest : public EngineTest, public ::testing::WithParamInterface<TOneDurum> {};

// A second start sends SHOW over the engine's local socket; the window keeps the state it had.
TEST_P(OneGetirTest, PencereDurumuKorunur)
{
    TLMEngine& form = FormOlustur();
    TYerelSoketSunucu motor;
    // This local socket server, listening under the engine's name, receives the SHOW message a
    // second start would send.
    ASSERT_TRUE(motor.Dinle(kEngineSoketAdi)) << motor.Hata().toStdString();
    form.show();
    form.setWindowState(GetParam().once);
    if (GetParam().kucultulmus)
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
    int goster = 0;
    motor.OnGoster = [&] {
        form.OneGetir();
        ++goster;
    };
    ASSERT_TRUE(YerelSoketGonder(kEngineSoketAdi, TYerelMesaj::Goster()));
    ASSERT_TRUE(DonguyleBekle([&] { return goster == 1; }));
    EXPECT_TRUE(form.isVisible());
    // WindowActive is masked out. The state must equal the one set first, so a minimised window
    // has lost its minimised flag.
    EXPECT_EQ(form.windowState() & ~Qt::WindowActive, Qt::WindowStates(GetParam().once));
    EXPECT_EQ(form.GetTamEkran(), GetParam().once == Qt::WindowFullScreen);
    motor.Kapat();
}
INSTANTIATE_TEST_SUITE_P(, OneGetirTest, ::testing::ValuesIn(kOneDurumlar),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
