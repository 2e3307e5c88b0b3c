// The kept rundowns of a busy newsroom (150 rundowns of 20 stories, 2 KB of text each): the main thread's time for
// the save of the whole set, for the save that follows a story body (as changes come), for a save with nothing
// changed, and for the load at start; prints median and worst of each.
#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kAkis = 150;
constexpr int kHikaye = 20;
constexpr int kTur = 15;

void Gonder(TMosAkislar& akislar, const QString& govde)
{
    TMosXml xml;
    xml.XmlYukle(QStringLiteral("<mos><mosID>studio</mosID><ncsID>ncs</ncsID><messageID>1</messageID>") + govde +
                 QStringLiteral("</mos>"));
    akislar.MosYonetim_OnMosMesaj(nullptr, nullptr, xml);
}

QString Metin(int n)
{
    QString m;
    while (m.size() < 2000)
        m += QStringLiteral("<p>The council met on Tuesday evening to discuss the bridge (%1).</p>").arg(n);
    return m;
}

// is returns the milliseconds to count, or a negative number to count the whole call.
void Olc(const char* ad, const std::function<double(int)>& is)
{
    std::vector<double> ms;
    for (int i = 0; i < kTur; ++i) {
        QElapsedTimer t;
        t.start();
        const double sure = is(i);
        ms.push_back(sure >= 0 ? sure : double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %8.1f ms   worst %8.1f ms\n", ad, ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dizin;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ayar.Init();
    Ayar.Mos_EkMetinler = false;
    const QString durum = dizin.filePath(QStringLiteral("Editor/MosState/"));

    QListWidget liste;
    TMosAkislar akislar(liste, nullptr);
    for (int a = 0; a < kAkis; ++a) {
        QString hikayeler;
        for (int h = 0; h < kHikaye; ++h)
            hikayeler += QStringLiteral("<story><storyID>R%1-S%2</storyID><storySlug>Story %2</storySlug></story>")
                             .arg(a)
                             .arg(h);
        Gonder(
            akislar,
            QStringLiteral("<roCreate><roID>R%1</roID><roSlug>Rundown %1</roSlug>%2</roCreate>").arg(a).arg(hikayeler));
        for (int h = 0; h < kHikaye; ++h)
            Gonder(akislar, QStringLiteral("<roStorySend><roID>R%1</roID><storyID>R%1-S%2</storyID>"
                                           "<storyBody>%3</storyBody></roStorySend>")
                                .arg(a)
                                .arg(h)
                                .arg(Metin(h)));
    }
    std::printf("%d rundowns of %d stories, %d rounds each, files synced to disk\n", kAkis, kHikaye, kTur);
    Olc("save of the whole set (every body new)", [&](int i) {
        for (int a = 0; a < kAkis; ++a)
            akislar.Akis(a)->Haberler[0]->Metin = Metin(1000 + i);
        akislar.MosAkislariKaydet(durum);
        return -1.0;
    });
    Olc("save at close, nothing changed", [&](int) {
        akislar.MosAkislariKaydet(durum);
        return -1.0;
    });
    // As changes come (the folder saved last takes them): one story body more than a second after the last save,
    // so its save runs at once, from the message to the end of that save.
    Ayar.Mos_AkislariTut = true;
    const auto bekle = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    };
    Olc("story body received, then its save", [&](int i) {
        bekle(TMosAkislar::kKayitAralikMs + 100);
        QElapsedTimer t;
        t.start();
        Gonder(akislar, QStringLiteral("<roStorySend><roID>R%1</roID><storyID>R%1-S0</storyID>"
                                       "<storyBody>%2</storyBody></roStorySend>")
                            .arg(i)
                            .arg(Metin(2000 + i)));
        while (akislar.KayitSaat().isActive() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return double(t.nsecsElapsed()) / 1e6;
    });
    Olc("load at start", [&](int) {
        QListWidget l;
        TMosAkislar yukle(l, nullptr);
        yukle.MosAkislariYukle(durum);
        if (yukle.Adet() != kAkis)
            std::printf("load gave %d rundowns\n", yukle.Adet());
        return -1.0;
    });
    return 0;
}
