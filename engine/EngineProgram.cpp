#include "EngineProgram.h"

#include <engine/Bildirim.h>
#include <engine/forms/LMEngine.h>
#include <platform/decklink/DecklinkSurucu.h>
#include <platform/dialogs/QtDiyalog.h>
#include <platform/localsocket/YerelSoket.h>
#include <platform/localsocket/YerelSoketSunucu.h>
#include <platform/runtime/SinyalYakalayici.h>
#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/core/Sayac.h>
#include <shared/forms/FormYardimci.h>
#include <shared/log/ProYardimci.h>
#include <shared/sys/WinYardimci.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Another engine holds the instance lock: bring its window up and leave.
int IkinciOrnek(int argc, char** argv)
{
    QCoreApplication uygulama(argc, argv);
    YerelSoketGonder(kEngineSoketAdi, TYerelMesaj::Goster());
    return 0;
}

} // namespace

int EngineCalistir(int argc, char** argv)
{
    bool tekOrnek = false;
    try {
        tekOrnek = MutexOlustur(kEngineKilitAdi);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "LumascripEngine: %s\n", e.what());
    }
    if (!tekOrnek)
        return IkinciOrnek(argc, argv);

    QApplication::setApplicationName(kEngineSinif);
    QApplication uygulama(argc, argv);
    QApplication::setApplicationDisplayName(kEngineBaslik);
    // The engine takes no paths from its command line; the program folder becomes the current folder.
    CalismaDiziniAyarla(QCoreApplication::arguments());

    TSinyalYakalayici sinyal;
    TSteadySayac sayac;
    TQtDiyalog diyalog;
    diyalog.OnGunluk = [](const QString& mesaj) { KorumaHataYaz(QStringLiteral("Engine Exception: ") + mesaj); };
    TYerelSoketSunucu soket;
    // Made before the form and kept after it: the card manager holds the driver.
    QString decklinkDurum;
    const std::unique_ptr<IDlSurucu> decklink = DecklinkSurucuOlustur(decklinkDurum);
    // Said before the settings are read: the log takes it once it knows whether it is on. A simulator file that
    // was named but could not be used is a failure.
    KorumaliCalistir(QStringLiteral("Engine: "), [&] {
        if (!decklink && !qEnvironmentVariableIsEmpty("LUMASCRIP_DECKLINK_SIM"))
            TProYardimci::HataYaz(decklinkDurum);
        else
            TProYardimci::GunlukYaz(decklinkDurum);
    });
    std::unique_ptr<TLMEngine> form;

    sinyal.OnSinyal = [&](int) {
        KorumaliCalistir(QStringLiteral("Engine Exception: "), [&] {
            if (form)
                form->SorusuzKapat();
            else
                QCoreApplication::quit();
        });
    };
    if (!sinyal.Kur())
        std::fprintf(stderr, "LumascripEngine: SIGTERM and SIGINT cannot be caught; they end the engine at once\n");

    soket.OnGoster = [&] {
        if (form)
            form->OneGetir();
    };
    soket.OnGunluk = [](const QString& mesaj) { KorumaHataYaz(mesaj); };
    // Listening first, so a second start that sees the lock finds the socket as soon as the window exists.
    if (!soket.Dinle(kEngineSoketAdi))
        KorumaHataYaz(QStringLiteral("Engine: ") + soket.Hata());

    try {
        TLMEngine::TBaglam baglam;
        baglam.Diyalog = &diyalog;
        baglam.Sayac = &sayac;
        baglam.KomutSunucu = true;
        baglam.DecklinkSurucu = decklink.get();
        baglam.NdiMesaj = [&diyalog](const QString& metin) {
            // Without an owner, so it blocks nothing: the engine stays on air while it is shown.
            diyalog.Mesaj(nullptr, TDiyalogTur::Bilgi, kEngineBaslik, metin, {});
        };
        form = std::make_unique<TLMEngine>(std::move(baglam));
    } catch (const std::exception& e) {
        KorumaHataYaz(QStringLiteral("Engine Create Exception: ") + QString::fromLocal8Bit(e.what()));
        std::fprintf(stderr, "LumascripEngine: %s\n", e.what());
        return 1;
    }
    form->OnKapandi = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    form->show();

    const int sonuc = uygulama.exec();
    soket.Kapat();
    form.reset();
    return sonuc;
}
