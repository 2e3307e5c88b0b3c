/*
 * Runs a minimal reference scroller as a separate process of this same program and collects its
 * figures. ReferansKos starts the program with the flag and the request's eleven values as
 * arguments, lets the caller's event loop run while it waits, then reads one tab-separated
 * REFERENCE line from the child's standard output. In the child, ReferansArguman spots the flag
 * and ReferansProgram rebuilds the request from the arguments. It renders one tall picture of
 * prose and shows a window that repaints a slice of it on a timer at the screen's refresh rate.
 * After a warm-up it measures process CPU time and the recorded paint durations, prints them, and
 * quits.
 */
#include "BenchReferans.h"
#include "BenchOrtam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTextOption>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <time.h>

namespace Bench {

namespace {

// ReferansKos passes this as argv[1], and ReferansArguman compares argv[1] against it.
constexpr const char* kArguman = "--reference";
// paintEvent wraps the scroll position within this height minus the visible height.
constexpr int kResimYukseklik = 8192; // as tall as a page picture of the engine

// The word pool for the generated prose. The generator below indexes it modulo its 40 entries.
const char* const kKelimeler[] = {
    "the",     "studio", "presenter", "reads",  "tonight", "weather", "market",  "council", "minister", "said",
    "after",   "a",      "long",      "debate", "over",    "plans",   "for",     "new",     "housing",  "near",
    "river",   "and",    "traffic",   "will",   "be",      "slow",    "on",      "bridge",  "until",    "late",
    "evening", "while",  "crews",     "repair", "road",    "surface", "between", "two",     "main",     "exits",
};

// CPU time used by all threads of the process, in ms. Only the difference between two calls is
// used.
double IslemciMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Paragraphs of white prose on a transparent picture, the way a page picture of the engine holds its script.
QImage YaziResmi(int genislik, int fontPx)
{
    // Cleared to transparent, so only the glyphs are opaque, just as on an engine page picture.
    QImage resim(QSize(genislik, kResimYukseklik), QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(fontPx);
    p.setFont(font);
    p.setPen(Qt::white);
    // A fixed seed gives the same prose on every run, so reference runs stay comparable.
    quint32 tohum = 12345;
    QTextOption secenek;
    secenek.setWrapMode(QTextOption::WordWrap);
    double y = 0;
    // Paragraphs are stacked until y passes the bottom. The last one is clipped by the picture's
    // edge.
    while (y < kResimYukseklik) {
        QString paragraf;
        for (int k = 0; k < 64; ++k) {
            // A linear congruential step. The word comes from the bits at 16 and above.
            tohum = tohum * 1103515245u + 12345u;
            paragraf += QString::fromLatin1(kKelimeler[(tohum >> 16) % std::size(kKelimeler)]) + QLatin1Char(' ');
        }
        // Measured with the same wrap option as the drawing, with an 8 px margin on each side, so
        // the paragraph's real wrapped height decides where the next one starts.
        const QRectF alan = p.boundingRect(QRectF(8, y, genislik - 16, kResimYukseklik), paragraf, secenek);
        p.drawText(alan, paragraf, secenek);
        // The gap between paragraphs is a sixth of the font size, e.g. 10 px at 60 px.
        y = alan.bottom() + fontPx / 6.0;
    }
    return resim;
}

// The window that scrolls the picture. Each paint records its duration and schedules the next
// paint on a single-shot timer.
class TReferansPencere final : public QWidget {
public:
    TReferansPencere(const TReferansIstek& istek, QImage yazi) : FIstek(istek), FYazi(std::move(yazi))
    {
        // paintEvent fills the whole rect black, so Qt does not need to clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        FZamanlayici.setSingleShot(true);
        FZamanlayici.setTimerType(Qt::PreciseTimer);
        connect(&FZamanlayici, &QTimer::timeout, this, [this] { update(); });
        FSaat.start();
    }

    // Sets the paint interval, e.g. 60 Hz gives 16,666,666 ns. The first slot is now, and update()
    // starts the chain of paints.
    void Basla(double hz)
    {
        FAralikNs = qint64(1e9 / hz);
        FSonrakiNs = FSaat.nsecsElapsed();
        update();
    }
    // One duration in ms per paint, appended by paintEvent. ReferansProgram reads only the entries
    // added after the warm-up.
    std::vector<double> BoyamaMs;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The position comes from elapsed time, not from a frame count, so a late paint still
        // shows where the text should be.
        const qint64 bas = FSaat.nsecsElapsed();
        // Whole-pixel positions, one unscaled copy of the visible slice over the background: the least a
        // scroller of pre-rendered text can do.
        const double yol = FIstek.PikselSn * double(bas) / 1e9;
        // How far the slice's top can travel before it wraps.
        const int aralik = FYazi.height() - FIstek.Yazi.height();
        // E.g. at 450 px/s after 20 s, yol is 9000. With aralik 7112 that gives 9000 mod 7112 =
        // 1888. The int cast truncates to whole pixels.
        const int ust = int(std::fmod(yol, double(aralik)));
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.drawImage(QPoint(FIstek.YaziX, FIstek.YaziY), FYazi,
                    QRect(0, ust, FIstek.Yazi.width(), FIstek.Yazi.height()));
        p.end();
        // The time from the start of paintEvent until the painter has ended.
        BoyamaMs.push_back(double(FSaat.nsecsElapsed() - bas) / 1e6);
        // The next paint at the next refresh slot, as the engine paints while it scrolls.
        FSonrakiNs += FAralikNs;
        const qint64 simdi = FSaat.nsecsElapsed();
        if (FSonrakiNs < simdi)
            FSonrakiNs = simdi;
        // Rounded up to whole ms: 16,666,667 ns left waits 17 ms, and 0 ns left fires on the next
        // event-loop pass.
        FZamanlayici.start(int((FSonrakiNs - simdi + 999'999) / 1'000'000));
    }

private:
    TReferansIstek FIstek;
    QImage FYazi;
    QTimer FZamanlayici;
    QElapsedTimer FSaat;
    // The default is 60 Hz until Basla sets the interval from the screen.
    qint64 FAralikNs = 16'666'667;
    qint64 FSonrakiNs = 0;
};

} // namespace

// Only argv[1] is checked. The remaining arguments are left to ReferansProgram.
bool ReferansArguman(int argc, char** argv)
{
    return argc >= 2 && QByteArray(argv[1]) == kArguman;
}

// Needs the program name, the flag and 11 values. With fewer it returns 2 and opens no window.
// atoi/atof give 0 for non-numeric text.
int ReferansProgram(int argc, char** argv)
{
    if (argc < 13)
        return 2;
    TReferansIstek istek;
    istek.Pencere = QSize(atoi(argv[2]), atoi(argv[3]));
    istek.Yazi = QSize(atoi(argv[4]), atoi(argv[5]));
    istek.YaziX = atoi(argv[6]);
    istek.YaziY = atoi(argv[7]);
    istek.FontPx = atoi(argv[8]);
    istek.PikselSn = atof(argv[9]);
    istek.IsinmaMs = atoi(argv[10]);
    istek.OlcumMs = atoi(argv[11]);
    // Only "1" means full screen.
    const bool tamEkran = QByteArray(argv[12]) == "1";
    QApplication uygulama(argc, argv);
    // A width of at least 1 keeps the picture valid even when the requested width is 0.
    TReferansPencere pencere(istek, YaziResmi(std::max(1, istek.Yazi.width()), istek.FontPx));
    pencere.resize(istek.Pencere);
    if (tamEkran)
        pencere.showFullScreen();
    else
        pencere.show();
    const QScreen* ekran = pencere.screen();
    // An unknown rate, or one of 1 or less, falls back to 60. Otherwise the rate is clamped to
    // 24..240, e.g. 300 becomes 240.
    const double hz = ekran && ekran->refreshRate() > 1 ? std::clamp(ekran->refreshRate(), 24.0, 240.0) : 60.0;
    pencere.Basla(hz);
    double cpuBas = 0;
    size_t boyamaBas = 0;
    QElapsedTimer duvar;
    // Warm-up first, then the measuring window nested inside it. The lambdas capture locals that
    // live until exec() returns.
    QTimer::singleShot(istek.IsinmaMs, &pencere, [&] {
        cpuBas = IslemciMs();
        boyamaBas = pencere.BoyamaMs.size();
        duvar.start();
        QTimer::singleShot(istek.OlcumMs, &pencere, [&] {
            const double ms = double(duvar.nsecsElapsed()) / 1e6;
            // CPU as a share of wall time, e.g. 300 ms of CPU over 30000 ms gives 1 %. It can
            // exceed 100 with several busy threads.
            const double cpu = 100.0 * (IslemciMs() - cpuBas) / ms;
            std::vector<double> b(pencere.BoyamaMs.begin() + long(boyamaBas), pencere.BoyamaMs.end());
            std::sort(b.begin(), b.end());
            // For an even count this is the upper middle value. It is 0 when no paint fell in the
            // window.
            const double medyan = b.empty() ? 0 : b[b.size() / 2];
            // The exact four-field line ReferansKos looks for.
            std::printf("REFERENCE\t%.3f\t%.3f\t%.3f\n", cpu, double(b.size()) * 1000.0 / ms, medyan);
            std::fflush(stdout);
            uygulama.quit();
        });
    });
    return uygulama.exec();
}

// Tamam stays false when the child fails to start, runs past its deadline, or prints no REFERENCE
// line.
TReferansSonuc ReferansKos(const char* program, const TReferansIstek& istek)
{
    TReferansSonuc sonuc;
    QProcess p;
    // The child's stderr goes straight through, while stdout is kept for parsing.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child uses full screen unless this process runs on the offscreen platform.
    const bool tamEkran = QGuiApplication::platformName() != QLatin1String("offscreen");
    p.start(QString::fromLocal8Bit(program),
            {QString::fromLatin1(kArguman), QString::number(istek.Pencere.width()),
             QString::number(istek.Pencere.height()), QString::number(istek.Yazi.width()),
             QString::number(istek.Yazi.height()), QString::number(istek.YaziX), QString::number(istek.YaziY),
             QString::number(istek.FontPx), QString::number(istek.PikselSn, 'f', 3), QString::number(istek.IsinmaMs),
             QString::number(istek.OlcumMs), tamEkran ? QStringLiteral("1") : QStringLiteral("0")});
    // The engine's event loop goes on meanwhile, as it would beside any other program on the display.
    if (!p.waitForStarted() ||
        !Bekle([&] { return p.state() == QProcess::NotRunning; }, istek.IsinmaMs + istek.OlcumMs + 60000)) {
        // The deadline is warm-up plus measurement plus 60 s. Past it the child is killed and
        // reaped before returning.
        p.kill();
        p.waitForFinished();
        return sonuc;
    }
    // Every line is scanned, so if several REFERENCE lines appear the last one wins.
    for (const QByteArray& satir : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> alan = satir.split('\t');
        if (alan.size() == 4 && alan[0] == "REFERENCE") {
            sonuc.Tamam = true;
            sonuc.Cpu = alan[1].toDouble();
            sonuc.KareSn = alan[2].toDouble();
            sonuc.BoyamaMs = alan[3].toDouble();
        }
    }
    return sonuc;
}

} // namespace Bench
