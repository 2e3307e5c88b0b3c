#include "StudioProgram.h"

#include <platform/dialogs/QtDiyalog.h>
#include <platform/runtime/SinyalYakalayici.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <studio/AnaEkran.h>
#include <studio/StudioGorunum.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kTekKopyaBeklemeMs = 5000;

} // namespace

QStringList ArgumanlariHazirla(const QStringList& argumanlar, const QString& calismaDizini)
{
    QStringList sonuc = argumanlar;
    if (!sonuc.isEmpty() && !sonuc.first().isEmpty() && QDir::isRelativePath(sonuc.first()))
        sonuc.first() = QDir::cleanPath(QDir(calismaDizini).absoluteFilePath(sonuc.first()));
    return sonuc;
}

TYerelMesaj IkinciBaslatmaMesaji(const QStringList& hamArgumanlar, const QStringList& argumanlar)
{
    if (argumanlar.isEmpty() || argumanlar.first().isEmpty())
        return TYerelMesaj::Goster();
    if (QDir::isRelativePath(hamArgumanlar.value(0)) && !QFileInfo(argumanlar.first()).isFile())
        return TYerelMesaj::Goster();
    return TYerelMesaj::Ac(argumanlar.first());
}

bool TekKopyaKontrol(const QString& sinifAdi, const TYerelMesaj& mesaj, const QString& dizin)
{
    return YerelSoketGonder(sinifAdi, mesaj, kTekKopyaBeklemeMs, dizin);
}

int StudioCalistir(int argc, char** argv, std::function<void(TAnaEkran&)> gosterildi)
{
    QStringList ham;
    for (int i = 1; i < argc; ++i)
        ham.append(QFile::decodeName(argv[i]));
    const QStringList argumanlar = ArgumanlariHazirla(ham, QDir::currentPath());

    // A running studio takes the first argument and comes forward; this start then ends without a window.
    {
        QCoreApplication yoklama(argc, argv);
        const TYerelMesaj mesaj = IkinciBaslatmaMesaji(ham, argumanlar);
        if (!YerelMesajGonderilebilir(mesaj)) {
            // The running studio would get another name; this start opens the file itself only when none runs.
            if (TekKopyaKontrol(kStudioSoketAdi, TYerelMesaj::Goster())) {
                std::fprintf(stderr,
                             "LumascripStudio: the running studio cannot be handed %s: the name holds a line "
                             "break. Open it from the studio's File menu.\n",
                             QFile::encodeName(mesaj.Yol).constData());
                return 2;
            }
        } else if (TekKopyaKontrol(kStudioSoketAdi, mesaj)) {
            return 0;
        }
    }

    // The window class doubles as the X11 class of the window, so the engine and a second start find it. No
    // display name: Qt would append it to a caption that names the open file.
    QApplication::setApplicationName(kStudioSinif);
    QApplication uygulama(argc, argv);
    StudioGorunumUygula(uygulama);

    TSinyalYakalayici sinyal;
    TQtDiyalog diyalog;
    diyalog.OnGunluk = [](const QString& mesaj) { KorumaHataYaz(QStringLiteral("Studio Exception: ") + mesaj); };
    std::unique_ptr<TAnaEkran> ekran;
    sinyal.OnSinyal = [&](int) {
        if (ekran)
            ekran->SorusuzKapat();
        else
            QCoreApplication::quit();
    };
    if (!sinyal.Kur())
        std::fprintf(stderr, "LumascripStudio: SIGTERM and SIGINT cannot be caught; they end the studio at once\n");

    try {
        TAnaEkran::TBaglam baglam;
        baglam.Diyalog = &diyalog;
        baglam.Argumanlar = argumanlar;
        // The update server stands outside the program's folders: tests name their own on loopback.
        if (const QString sunucu = qEnvironmentVariable("LUMASCRIP_UPDATE_SERVER"); !sunucu.isEmpty())
            baglam.SurumAyar.SunucuAdres = sunucu;
        ekran = std::make_unique<TAnaEkran>(std::move(baglam));
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Studio Create Exception: ") + QString::fromLocal8Bit(e.what()));
        std::fprintf(stderr, "LumascripStudio: %s\n", e.what());
        return 1;
    }
    ekran->OnKapandi = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    ekran->show();
    if (gosterildi)
        QTimer::singleShot(0, ekran.get(), [&] { gosterildi(*ekran); });

    const int sonuc = uygulama.exec();
    ekran.reset();
    return sonuc;
}
