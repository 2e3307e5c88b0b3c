// The device grid's cells as the delegate draws them.
#include <studio/prompter/CihazListeCizici.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// One device cell drawn on black; light sky blue is what the bars and the battery are made of.
struct TCizimSonuc {
    QImage Resim;
    quint32 Renk;
};
TCizimSonuc HucreCiz(int sutun, const QString& deger, const QString& pil, quint32 onceki = 0xFF123456)
{
    TCizimSonuc s{QImage(24, 24, QImage::Format_RGB32), onceki};
    s.Resim.fill(Qt::black);
    QPainter p(&s.Resim);
    TCihazListeCizici::HucreCiz(p, QRect(0, 0, 24, 24), sutun, deger, pil, s.Renk);
    return s;
}
int Mavi(const QImage& r, int x, int y) // the blue channel: 250 drawn fully, about 50 drawn dim, 0 not drawn
{
    return qBlue(r.pixel(x, y));
}

TEST(CihazListeCizici, HucreCizimleri)
{
    using C = TCihazListeCizici;
    // Distance 2: the first two bars (x 2..5 and 7..10) bright, the third (12..15) dim; base line 12, bars stand on 20.
    const QImage mesafe = HucreCiz(C::Mesafe, QStringLiteral("2"), QStringLiteral("50")).Resim;
    EXPECT_GT(Mavi(mesafe, 3, 18), 200);
    EXPECT_GT(Mavi(mesafe, 8, 18), 200);
    EXPECT_LT(Mavi(mesafe, 13, 18), 100);
    EXPECT_GT(Mavi(mesafe, 13, 18), 0);
    // Distance -1: all three dim; no hand-set (empty battery cell): nothing at all.
    EXPECT_LT(Mavi(HucreCiz(C::Mesafe, QStringLiteral("-1"), QStringLiteral("50")).Resim, 3, 18), 100);
    EXPECT_EQ(Mavi(HucreCiz(C::Mesafe, QStringLiteral("3"), QString()).Resim, 3, 18), 0);
    // Battery 100: full charge and a bright tip; 101 and -1 count as empty.
    const QImage dolu = HucreCiz(C::Pil, QStringLiteral("100"), QStringLiteral("100")).Resim;
    EXPECT_GT(Mavi(dolu, 6, 11), 200);
    EXPECT_GT(Mavi(dolu, 7, 8), 200);
    for (const char* bos : {"101", "-1"}) {
        const QImage r = HucreCiz(C::Pil, QLatin1String(bos), QLatin1String(bos)).Resim;
        EXPECT_LT(Mavi(r, 6, 18), 100) << bos;
        EXPECT_LT(Mavi(r, 7, 8), 100) << bos;
    }
    // The status lamp: 2 aquamarine, an unknown status keeps the previous colour.
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("2"), QString()).Renk, 0xFF7FFFD4u);
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("-1"), QString()).Renk, 0xFF808080u);
    EXPECT_EQ(HucreCiz(C::Durum, QStringLiteral("5"), QString(), 0xFFFFD700).Renk, 0xFFFFD700u);
}
} // namespace
