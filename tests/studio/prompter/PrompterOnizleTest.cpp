// The engine area's preview and spot messages through its context, on a small window of its own against the
// scripted engine on loopback.
#include "PrompterPencere.h"

#include <shared/settings/Ayar.h>
#include <studio/prompter/PrompterRenk.h>
#include <tests/support/Bekle.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST_F(PrompterAlanTest, OnizlemeYakalarCevirirAynalar)
{
    // Only the top-left quarter of this 320x180 picture is white, so the corners tell the cases
    // apart: untouched it stays top-left, flipped it moves to bottom-left, and flipped and
    // mirrored it ends bottom-right.
    QImage resim(320, 180, QImage::Format_RGB32);
    resim.fill(Qt::black);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            resim.setPixel(x, y, qRgb(255, 255, 255)); // the top-left quarter is white
    // The scripted capturer offers one window under key 7, with this class, title and picture, for
    // the preview to capture.
    Yakalayici.Pencereler.insert(7, {QStringLiteral("FMTLMEngine"), QStringLiteral("Lumascrip Engine"), resim});
    // Switching on starts the capture timer and shows the picture; at least one capture must have
    // run for the samples below to mean anything.
    Tikla(B().OnizleKomutAktif);
    ASSERT_TRUE(B().OnizleKomutAktif->isChecked());
    EXPECT_TRUE(A().EkranYakalaSaat()->isActive());
    EXPECT_TRUE(B().Onizle->isVisibleTo(&P->Pencere));
    ASSERT_GT(A().Yakalamalar(), 0);
    // Samples the preview at fractions of its width and height and counts gray above 200 as white;
    // 0.1 on a 320-pixel-wide picture reads column 31.
    const auto beyaz = [&](double fx, double fy) {
        const QImage& o = A().OnizleResim();
        return qGray(o.pixel(int(fx * (o.width() - 1)), int(fy * (o.height() - 1)))) > 200;
    };
    EXPECT_TRUE(beyaz(0.1, 0.1));
    EXPECT_FALSE(beyaz(0.1, 0.9));
    // Flip as the settings apply it (the window wires the flip button itself).
    Ayar.Onizle_Flip = true;
    // Only the flip setting is applied here; the button follows it and the white quarter drops to
    // the bottom-left.
    A().OnizleFlipAyarla();
    EXPECT_TRUE(B().OnizleFlip->isChecked());
    EXPECT_FALSE(beyaz(0.1, 0.1));
    EXPECT_TRUE(beyaz(0.1, 0.9));
    Ayar.Onizle_Mirror = true;
    // Mirror is used on the next capture, so the timer's step is run directly rather than waiting
    // for a tick.
    A().EkranYakalaSaatTimer();
    EXPECT_TRUE(beyaz(0.9, 0.9));
    // A second click stops capturing and hides the picture.
    Tikla(B().OnizleKomutAktif);
    EXPECT_FALSE(A().EkranYakalaSaat()->isActive());
    EXPECT_FALSE(B().Onizle->isVisibleTo(&P->Pencere));
}

TEST_F(PrompterAlanTest, MesajGecmisiKurallari)
{
    Baglan();
    // Stopped so that nothing the area sends on its own lands between the test's lines.
    A().DurumSaat()->stop();
    QComboBox* kutu = B().SpotYazi;
    const auto gonder = [&](const QString& metin) {
        UstuneYaz(kutu->lineEdit(), metin);
        Tikla(Dugme("SpotYaziGonder"));
    };
    // Surrounding spaces are trimmed before the text enters the history, which keeps an empty
    // first entry above the newest message.
    gonder(QStringLiteral("  Breaking news  "));
    ASSERT_GE(kutu->count(), 2);
    EXPECT_EQ(kutu->itemText(0), QString());
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("Breaking news"));
    gonder(QStringLiteral("other"));
    // A message that differs from an older one only in case replaces it at the top, so the history
    // reads empty, "BREAKING news", "other", and the old spelling is gone.
    gonder(QStringLiteral("BREAKING news"));
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("BREAKING news"));
    EXPECT_EQ(kutu->itemText(2), QStringLiteral("other"));
    EXPECT_EQ(kutu->findText(QStringLiteral("Breaking news"), Qt::MatchExactly | Qt::MatchCaseSensitive), -1);
    // The send button wears the active colour while its message is on air; the unused clock button
    // stays plain white.
    EXPECT_EQ(YaziRenk(Dugme("SpotYaziGonder")), kRenkAktif);
    EXPECT_EQ(YaziRenk(Dugme("SpotSaatVer")), 0xFFFFFFFFu);
    const int adet = kutu->count();
    // Blanks add nothing to the history and clear the send button's mark.
    gonder(QStringLiteral("   "));
    EXPECT_EQ(kutu->count(), adet);
    EXPECT_EQ(YaziRenk(Dugme("SpotYaziGonder")), 0xFFFFFFFFu);
    // Twenty-five sends against the 20-item cap: the empty entry holds index 0, so rows 1 to 19
    // keep m24 down to m6, and m0 to m5 fall off.
    for (int i = 0; i < 25; ++i)
        gonder(QStringLiteral("m%1").arg(i));
    EXPECT_EQ(kutu->count(), 20);
    EXPECT_EQ(kutu->itemText(1), QStringLiteral("m24"));
    EXPECT_EQ(kutu->itemText(19), QStringLiteral("m6"));
    // Typing past 50 characters keeps the first 50.
    UstuneYaz(kutu->lineEdit(), QString());
    // Of 51 typed characters, the box keeps 50.
    Yaz(QString(51, QLatin1Char('x')));
    EXPECT_EQ(kutu->currentText().size(), 50);
    // An empty countdown sends nothing and keeps the marks; Enter in the countdown box sends it.
    UstuneYaz(B().SpotSayacYazi, QString());
    Tikla(Dugme("SpotSayacVer"));
    EXPECT_EQ(YaziRenk(Dugme("SpotSayacVer")), 0xFFFFFFFFu);
    UstuneYaz(B().SpotSayacYazi, QStringLiteral("0:05"));
    Tus(Qt::Key_Return);
    Sinir();
    const QStringList s = Satirlar();
    // The first trimmed message leads, the blank send went out once as SPOT AL, and the empty
    // countdown produced no SPOT SAYAC line of its own.
    EXPECT_EQ(s.first(), QStringLiteral("SPOT YAZI Breaking news"));
    EXPECT_EQ(s.count(QStringLiteral("SPOT AL ")), 1);
    EXPECT_EQ(s.count(QStringLiteral("SPOT SAYAC 0:05")), 1);
    EXPECT_EQ(s.filter(QStringLiteral("SPOT SAYAC")).size(), 1);
    EXPECT_EQ(YaziRenk(Dugme("SpotSayacVer")), kRenkAktif);
}

// One Enter case: its test name, the key pressed, the text typed into the message box and the line
// the engine must receive.
struct TEnterDurum {
    const char* ad;
    Qt::Key tus;
    const char* yazi;
    const char* satir;
};
// Both Enter keys send the typed text; blanks alone send the take-off line instead.
const TEnterDurum kEnterler[] = {{"Return", Qt::Key_Return, "On air", "SPOT YAZI On air"},
                                 {"Enter", Qt::Key_Enter, "On air", "SPOT YAZI On air"},
                                 {"Bosluklar", Qt::Key_Return, "   ", "SPOT AL "}};
class PrompterEnterTest : public PrompterAlanTest, public ::testing::WithParamInterface<TEnterDurum> {};

// Enter and keypad Enter in the message box send what was typed; blanks only take the spot off.
TEST_P(PrompterEnterTest, MesajKutusundaEnterGonderir)
{
    Baglan();
    A().DurumSaat()->stop();
    Tikla(B().SpotYazi->lineEdit());
    Yaz(QLatin1String(GetParam().yazi));
    Tus(GetParam().tus);
    Sinir();
    // Only the spot line and the stop line from Sinir arrive, so Enter sent exactly once.
    EXPECT_EQ(Satirlar(), QStringList({QLatin1String(GetParam().satir), QStringLiteral("PROMPTER DURDUR ")}));
}
INSTANTIATE_TEST_SUITE_P(, PrompterEnterTest, ::testing::ValuesIn(kEnterler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A longer message in the history does not complete what the operator types; the drop-down still lists it.
TEST_F(PrompterAlanTest, GecmisYazilaniTamamlamaz)
{
    Baglan();
    A().DurumSaat()->stop();
    QComboBox* kutu = B().SpotYazi;
    Tikla(kutu->lineEdit());
    Yaz(QStringLiteral("Stand by 30 seconds"));
    Tus(Qt::Key_Return);
    // A typed prefix of a history entry must not be completed to the longer entry; the box keeps
    // what was typed and the button sends it as it is.
    UstuneYaz(kutu->lineEdit(), QStringLiteral("Stand by"));
    EXPECT_EQ(kutu->currentText(), QStringLiteral("Stand by"));
    Tikla(Dugme("SpotYaziGonder"));
    Sinir();
    EXPECT_EQ(Satirlar(), QStringList({QStringLiteral("SPOT YAZI Stand by 30 seconds"),
                                       QStringLiteral("SPOT YAZI Stand by"), QStringLiteral("PROMPTER DURDUR ")}));
    // The longer entry is still listed.
    EXPECT_NE(kutu->findText(QStringLiteral("Stand by 30 seconds")), -1);
}
} // namespace
