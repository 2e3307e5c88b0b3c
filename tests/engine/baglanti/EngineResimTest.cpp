// The spot box and the information panel on the running engine form, driven over the command link.
#include <engine/command/EngineKomut.h>
#include <engine/forms/LMEngine.h>
#include <engine/output/CikisGeometri.h>
#include <engine/picture/BilgiPanel.h>
#include <engine/picture/SpotKatman.h>
#include <engine/scroll/KayanBlok.h>
#include <shared/document/EditorStil.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// Pixels that differ between two pictures of one size inside the area.
int FarkliPiksel(const QImage& a, const QImage& b, const QRect& alan)
{
    int n = 0;
    const QRect r = alan & a.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class EngineResimTest : public EngineTest {
protected:
    TLMEngine& Baslat(bool gercekBelge = false)
    {
        TLMEngine& form = gercekBelge ? GercekBelgeyleOlustur() : FormOlustur(20000);
        EXPECT_TRUE(form.Komut() && form.Komut()->Baslat(0));
        Peer.connectToHost(QHostAddress::LocalHost, form.Komut()->Sunucu().Port());
        EXPECT_TRUE(DonguyleBekle([this] { return Peer.state() == QAbstractSocket::ConnectedState; }));
        return form;
    }
    // The payload of the next frame with that command and parameter.
    QByteArray Frame(const QByteArray& komut, const QByteArray& param)
    {
        const QByteArray bas = "<lumascrip komut=\"" + komut + "\" param=\"" + param + "\">";
        QByteArray veri;
        DonguyleBekle([&] {
            Alinan += Peer.readAll();
            for (;;) {
                const qsizetype son = Alinan.indexOf("</lumascrip>\r\n");
                if (son < 0)
                    return false;
                const QByteArray cerceve = Alinan.left(son);
                Alinan.remove(0, son + 14);
                if (cerceve.startsWith(bas)) {
                    veri = cerceve.mid(bas.size());
                    return true;
                }
            }
        });
        return veri;
    }
    QImage Goruntu(const QByteArray& yuzde)
    {
        Sayac.IlerleMs(100); // past the capture's own rate limit
        Peer.write("YAYIN GORUNTU " + yuzde + "\r\n");
        QImage r;
        r.loadFromData(QByteArray::fromBase64(Frame("YAYIN", "GORUNTU")), "PNG");
        return r;
    }
    void Komut(const QByteArray& satir)
    {
        Peer.write(satir + "\r\nDURUM\r\n");
        Frame("DURUM", "BILGI");
    }
    TLMEngine& GercekBelgeyleOlustur()
    {
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &Diyalog;
        baglam.Sayac = &Sayac;
        baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
        Form = std::make_unique<TLMEngine>(std::move(baglam));
        return *Form;
    }

    QTcpSocket Peer;
    QByteArray Alinan;
};

TEST_F(EngineResimTest, SpotYayinGoruntusundeGorunur)
{
    TLMEngine& form = Baslat();
    const QSize yarim = form.CerceveBoyut() / 2;
    const QRectF tam = TSpotKatman::Kutu(QRectF(QPointF(0, 0), QSizeF(form.CerceveBoyut())));
    const QRect kutu = QRectF(tam.topLeft() / 2, tam.size() / 2).toAlignedRect().adjusted(1, 1, -1, -1);
    const QRect disari(0, 0, yarim.width() / 3, yarim.height() / 3);

    const QImage spotsuz = Goruntu("50");
    ASSERT_EQ(spotsuz.size(), yarim);

    Komut("SPOT YAZI  AB");
    ASSERT_NE(form.Spot(), nullptr);
    EXPECT_TRUE(form.Spot()->Gorunur());
    EXPECT_EQ(form.Spot()->Yazi(), QStringLiteral(" AB"));
    const QImage spotlu = Goruntu("50");
    ASSERT_EQ(spotlu.size(), yarim);
    EXPECT_GT(FarkliPiksel(spotsuz, spotlu, kutu), kutu.width() * kutu.height() / 2);
    EXPECT_EQ(FarkliPiksel(spotsuz, spotlu, disari), 0);

    // The Insert key hides the box and shows it again, text untouched.
    Komut("TUS 45");
    EXPECT_FALSE(form.Spot()->Gorunur());
    EXPECT_EQ(FarkliPiksel(spotsuz, Goruntu("50"), kutu), 0);
    Komut("TUS 45");
    EXPECT_TRUE(form.Spot()->Gorunur());
    EXPECT_EQ(form.Spot()->Yazi(), QStringLiteral(" AB"));

    Komut("SPOT AL");
    EXPECT_FALSE(form.Spot()->Gorunur());
    EXPECT_EQ(FarkliPiksel(spotsuz, Goruntu("50"), kutu), 0);

    // Empty: the whole frame.
    EXPECT_EQ(Goruntu("").size(), form.CerceveBoyut());
}

TEST_F(EngineResimTest, SpotSaatVeSayacKomutlari)
{
    TLMEngine& form = Baslat();
    Komut("SPOT SAAT");
    EXPECT_TRUE(form.Spot()->SaatCalisiyor());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(form.Spot()->Yazi()).hasMatch())
        << form.Spot()->Yazi().toStdString();

    Komut("SPOT SAYAC 1:30");
    EXPECT_EQ(form.Spot()->SpotAktifSayac(), 90);
    EXPECT_EQ(form.Spot()->Yazi(), QStringLiteral("01:30"));
    // The spot timer or a scrolling step brings the text up to the counter.
    Sayac.IlerleMs(31000);
    EXPECT_TRUE(DonguyleBekle([&] { return form.Spot()->Yazi() == QLatin1String("00:59"); }))
        << form.Spot()->Yazi().toStdString();
}

// A countdown shows each of its seconds from the moment that second begins, whatever millisecond it was started at:
// its timer is set against the countdown's own start, and a tick that comes a little early waits out the rest.
struct TSayacBaslangic {
    const char* ad;
    quint32 ms; // of the counter when SPOT SAYAC arrives
};
void PrintTo(const TSayacBaslangic& d, std::ostream* os)
{
    *os << d.ad;
}
const TSayacBaslangic kSayacBaslangiclar[] = {
    {"TamSaniye", 600000},
    {"BirMsSonra", 600001},
    {"SaniyeOrtasi", 600437},
    {"SaniyeSonu", 600999},
    {"TikTasmasi", 0xFFFFFFFFu - 1300},
};
class SayacBaslangicTest : public EngineResimTest, public ::testing::WithParamInterface<TSayacBaslangic> {};
TEST_P(SayacBaslangicTest, HerSaniyeKendiSaniyesinde)
{
    TLMEngine& form = Baslat();
    TSpotKatman& spot = *form.Spot();
    const quint32 bas = GetParam().ms;
    const auto git = [&](quint32 ms) { Sayac.IlerleMs(qint64(quint32(ms - Sayac.Ms()))); }; // forward only
    git(bas);
    Komut("SPOT SAYAC 2");
    EXPECT_EQ(spot.Yazi(), QStringLiteral("00:02"));
    EXPECT_EQ(spot.SaatSonrakiMs(), bas + 1000);
    const QString once[] = {QStringLiteral("00:02"), QStringLiteral("00:01"), QStringLiteral("00:00")};
    const QString sonra[] = {QStringLiteral("00:01"), QStringLiteral("00:00"), QString()};
    for (quint32 k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const quint32 sinir = bas + k * 1000;
        // The tick comes before the second has gone: the text stays, and the next tick is set at the second.
        git(sinir - 50);
        const quint64 tik = spot.SaatTikSayisi();
        ASSERT_TRUE(DonguyleBekle([&] { return spot.SaatTikSayisi() > tik; }));
        EXPECT_EQ(spot.Yazi(), once[k - 1]);
        EXPECT_TRUE(spot.Gorunur());
        EXPECT_EQ(spot.SaatSonrakiMs(), sinir);
        // The second has gone: the tick set at it shows the next one; 00:00 is hidden a second later.
        git(sinir);
        EXPECT_TRUE(DonguyleBekle([&] { return spot.Yazi() == sonra[k - 1]; })) << spot.Yazi().toStdString();
        EXPECT_EQ(spot.Gorunur(), k < 3);
        EXPECT_EQ(spot.SaatSonrakiMs(), sinir + 1000);
    }
    EXPECT_TRUE(spot.SaatCalisiyor()); // it goes on until SPOT AL or SPOT YAZI
}
INSTANTIATE_TEST_SUITE_P(, SayacBaslangicTest, ::testing::ValuesIn(kSayacBaslangiclar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(EngineResimTest, BilgiPaneliAltF12VeKapanis)
{
    Ayar.PromptInfoPanel = false;
    TLMEngine& form = Baslat();
    form.resize(1280, 720);
    form.show();
    ASSERT_TRUE(DonguyleBekle([&] { return form.GrafikKatman()->size() == QSize(1280, 720); }));
    ASSERT_NE(form.BilgiPanel(), nullptr);
    EXPECT_FALSE(form.BilgiPanel()->Gorunur());
    const QRect panel = TBilgiPanel::PanelAlan(QRectF(form.GrafikKatman()->rect())).toAlignedRect();
    const QImage gizli = form.GrafikKatman()->grab().toImage();

    QKeyEvent altF12(QEvent::KeyPress, Qt::Key_F12, Qt::AltModifier);
    QCoreApplication::sendEvent(&form, &altF12);
    EXPECT_TRUE(form.BilgiPanel()->Gorunur());
    EXPECT_TRUE(Ayar.PromptInfoPanel);
    const QImage acik = form.GrafikKatman()->grab().toImage();
    ASSERT_EQ(acik.size(), gizli.size());
    EXPECT_GT(FarkliPiksel(gizli, acik, panel), panel.width() * panel.height() / 2);
    // The operator's panel never reaches the output picture.
    const QImage cikis = Goruntu("");
    const QRect cikisAlt(0, cikis.height() - 80, cikis.width(), 80);
    EXPECT_EQ(FarkliPiksel(cikis, Goruntu(""), cikisAlt), 0);

    // The close button at the panel's top right hides it.
    const QPointF kapat = TBilgiPanel::KapatAlan(QRectF(form.GrafikKatman()->rect())).center();
    QMouseEvent bas(QEvent::MouseButtonPress, kapat, form.GrafikKatman()->mapToGlobal(kapat), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.GrafikKatman(), &bas);
    EXPECT_FALSE(form.BilgiPanel()->Gorunur());
    EXPECT_FALSE(form.PrompterAktif()); // the press went to the button, not to the picture's start and stop

    QCoreApplication::sendEvent(&form, &altF12);
    EXPECT_TRUE(form.BilgiPanel()->Gorunur());
    Ayar.PromptInfoPanel = false; // closing stores the panel's own state
    FormKapat();
    EXPECT_TRUE(Ayar.PromptInfoPanel);
}

// Page pictures at the window's scale feed the outputs too: resampled to the frame, the page's colour reaches its
// edge columns as it does in the window.
TEST_F(EngineResimTest, PencereOlcegindeCiktiKenariSayfaRengi)
{
    Ayar.IsaretciGoster = false; // the script from the frame's left edge
    TLMEngine& form = Baslat(true);
    form.resize(1919, 1079);
    form.show();
    ASSERT_TRUE(DonguyleBekle([&] { return form.GrafikKatman()->size() == QSize(1919, 1079); }));
    ASSERT_EQ(form.CerceveBoyut(), QSize(1920, 1080));

    constexpr quint32 kSayfa = 0xFF1D1D1D;
    TEditorStilParametre p;
    p.SayfaZemin = kSayfa;
    p.SayfaYazi = 0xFFFFFFFF;
    p.Engine = true;
    QByteArray html = "<h1 id=\"STORY0001\">Story</h1>";
    for (int i = 0; i < 60; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    Komut("ICERIK YAZI " + html.toBase64() + "\r\nICERIK STIL " +
          EditorStil::EditorStilMetniOlustur(p).toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nGIT BAS");

    // The window a pixel short of the frame, full screen (the layout's margin), and the smallest window scale.
    for (const QSize pencere : {QSize(1919, 1079), QSize(1920, 1080), QSize(1920, 1034)}) {
        SCOPED_TRACE(testing::Message() << pencere.width() << "x" << pencere.height());
        form.resize(pencere);
        ASSERT_TRUE(DonguyleBekle([&] { return form.GrafikKatman()->size() == pencere; }));
        const double s = OlcekCerceveHesapla(QSizeF(pencere), QSizeF(1920, 1080)).height() / 1080;
        const int satir = int(std::lround(TKayanBlok::kSayfaYukseklik * s));
        ASSERT_TRUE(DonguyleBekle([&] {
            return form.KayanBlok().SayfaOlcek().Satir == satir && !form.KayanBlok().Resimler().empty() &&
                   !form.KayanBlok().Resimler().front().isNull();
        })) << "pictures at "
            << satir << " rows a page";

        const QImage r = Goruntu("");
        ASSERT_EQ(r.size(), QSize(1920, 1080));
        for (const int y : {5, 300, 700, 1070}) {
            for (const int x : {0, 1, 2, 1917, 1918, 1919})
                EXPECT_EQ(r.pixel(x, y) & 0xFFFFFFu, kSayfa & 0xFFFFFFu)
                    << "column " << x << " row " << y << ", page colour inside " << std::hex << r.pixel(960, y);
        }
    }
}

} // namespace
