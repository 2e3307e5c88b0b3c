#include <engine/command/EngineKomut.h>

#include <engine/Bildirim.h>
#include <engine/forms/LMEngine.h>
#include <shared/settings/Ayar.h>
#include <tests/engine/EngineTestOrtam.h>

#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kBetik = QStringLiteral("<h1 id=\"STORY00000001\">Açılış</h1><p>Günaydın.</p>"
                                      "<h1 id=\"STORY00000002\">Hava</h1><p>Yağmur.</p>");

// The real engine form with its command server on a free port, driven by a peer as a shell would.
class EngineKomutTest : public EngineTest {
protected:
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
        EXPECT_NE(form->Komut(), nullptr);
        EXPECT_TRUE(form->Komut()->Baslat(0));
        EXPECT_TRUE(DonguyleBekle([this] { return Bildirimler.contains(kBildirimSunucuDinliyor); }));
        Peer.connectToHost(QHostAddress::LocalHost, form->Komut()->Sunucu().Port());
        EXPECT_TRUE(DonguyleBekle([this] { return Peer.state() == QAbstractSocket::ConnectedState; }));
        return *form;
    }
    void Yaz(const QByteArray& satir) { Peer.write(satir); }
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
    QByteArray Alinan;
};

TEST_F(EngineKomutTest, KabukGibiSurulur)
{
    TLMEngine& form = Baslat(false);
    form.show();
    Yaz("PROMPTER HIZ 5\r\n");
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 5 && form.KaydirKanalVar(); }));
    Yaz("TUS 27\r\n"); // Esc
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 0 && !form.KaydirKanalVar(); }));
    EXPECT_TRUE(form.MenuBtn()->isVisible());

    Yaz("GIT KONUM 50\r\nDURUM\r\n");
    const QByteArray rapor = Frame();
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
    EXPECT_EQ(form.PrompterHiz(), 1);
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_EQ(form.PrompterHiz(), 0);
    // A start while the stopped run is still ending is ignored: let it end first.
    ASSERT_TRUE(DonguyleBekle([&] { return !form.PrompterAktif(); }));
    QTest::mousePress(form.GrafikKatman(), Qt::LeftButton);
    EXPECT_TRUE(form.KaydirKanalVar());
    QTest::mouseRelease(form.GrafikKatman(), Qt::LeftButton);

    Gunluk.clear();
    form.SorusuzKapat();
    EXPECT_EQ(Frame(), QByteArray("<lumascrip komut=\"PROGRAM\" param=\"KAPANDI\"></lumascrip>\r\n"));
}

TEST_F(EngineKomutTest, BetikGercekBelgeyle)
{
    TLMEngine& form = Baslat(true);
    Yaz("ICERIK YAZI " + kBetik.toUtf8().toBase64() + "\r\nICERIK UYGULA\r\nICERIK GETIR\r\n");
    const QByteArray cerceve = Frame();
    ASSERT_TRUE(cerceve.startsWith("<lumascrip komut=\"ICERIK\" param=\"YAZI\">"));
    const QByteArray govde = cerceve.mid(38, cerceve.size() - 38 - 14);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(govde)), kBetik);
    EXPECT_GT(form.KayanBlok().Yukseklik(), 0);

    Yaz("GIT BASLIK STORY00000002\r\nDURUM\r\n");
    const QByteArray rapor = Frame();
    EXPECT_LT(form.PrompterKonum(), 0);
    EXPECT_TRUE(rapor.contains("PrompterAktifHaber=\"STORY00000002\"")) << rapor.toStdString();
}

} // namespace
