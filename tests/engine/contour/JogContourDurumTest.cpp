// A recorded shuttle through a pipe steers the real engine form, and its status report says so.
#include <engine/command/EngineKomut.h>
#include <engine/contour/JogContour.h>
#include <engine/contour/JogContourEylem.h>
#include <engine/Bildirim.h>
#include <engine/forms/LMEngine.h>
#include <platform/contour/ShuttleInputControl.h>
#include <tests/engine/EngineTestOrtam.h>

#include <QFile>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Talks to the real engine form through its command server over one loopback TCP peer.
class JogContourDurumTest : public EngineTest {
protected:
    QByteArray Durum()
    {
        // Waits for the first closing tag plus CRLF; on a time-out, whatever arrived is returned
        // and the checks on it fail.
        Peer.write("DURUM\r\n");
        QByteArray alinan;
        DonguyleBekle([&] {
            alinan += Peer.readAll();
            return alinan.contains("</lumascrip>\r\n");
        });
        return alinan;
    }
    QTcpSocket Peer;
};

TEST_F(JogContourDurumTest, HizShuttleIzler)
{
    TLMEngine& form = FormOlustur(20000);
    form.show();
    ASSERT_NE(form.Komut(), nullptr);
    // Port 0 lets the system choose; the peer reads the real port from the server.
    ASSERT_TRUE(form.Komut()->Baslat(0));
    Peer.connectToHost(QHostAddress::LocalHost, form.Komut()->Sunucu().Port());
    ASSERT_TRUE(DonguyleBekle([this] { return Peer.state() == QAbstractSocket::ConnectedState; }));

    const QString fifo = Ortam.Yol(QStringLiteral("hidraw"));
    // A named pipe in the temp directory is given as the Hidraw source path, so the test can write
    // device reports into it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const TContourKaynak kaynak{fifo, TContourBicim::Hidraw, 0x0030, {}, {}};
    TJogContour jog(std::make_unique<TShuttleInputControl>([kaynak] { return std::vector<TContourKaynak>{kaynak}; }));
    TJogContourEylem tepki(form.Komut()->Eylem(), form.Komut()->Hedef());
    tepki.Bagla(jog);

    int yazici = -1;
    // A non-blocking open for writing fails on a FIFO until a reader has it open, so the open is
    // retried until the shuttle input has opened the pipe.
    ASSERT_TRUE(DonguyleBekle([&] {
        if (yazici < 0)
            yazici = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return yazici >= 0;
    }));
    auto yaz = [&](int shuttle, int sayac) {
        // Each report is five bytes: the signed shuttle position, then the counter as an unsigned
        // byte, then zeros.
        const char r[5] = {char(qint8(shuttle)), char(quint8(sayac)), 0, 0, 0};
        ASSERT_EQ(::write(yazici, r, sizeof r), ssize_t(sizeof r));
    };

    yaz(0, 40);
    yaz(3, 40);
    // In this test each shuttle step gives speed 2: 3 gives 6, and later -5 gives -10.
    // KaydirKanalVar must also hold before the report is read.
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 6 && form.KaydirKanalVar(); }));
    QByteArray rapor = Durum();
    EXPECT_TRUE(rapor.contains("<DURUM PrompterHiz=\"6\" ")) << rapor.constData();

    yaz(-5, 40);
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == -10; }));
    rapor = Durum();
    EXPECT_TRUE(rapor.contains("<DURUM PrompterHiz=\"-10\" ")) << rapor.constData();

    // Back at the centre: speed 0, and the run ends.
    yaz(0, 40);
    ASSERT_TRUE(DonguyleBekle([&] { return form.PrompterHiz() == 0 && !form.PrompterAktif(); }));
    rapor = Durum();
    EXPECT_TRUE(rapor.contains("<DURUM PrompterHiz=\"0\" ")) << rapor.constData();
    ::close(yazici);
}

} // namespace
