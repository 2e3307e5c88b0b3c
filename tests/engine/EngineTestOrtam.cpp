/*
 * Runs each engine test around a form built on fakes. SetUp takes the engine identity and has the
 * studio socket listen, keeping the first value of every notice. FormOlustur hands the form the
 * fixture's dialog, counter, query and log, and keeps the fake script it makes. TearDown closes
 * any form first, then the socket, then restores the studio identity.
 */
#include "EngineTestOrtam.h"

#include <engine/Bildirim.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/settings/Ayar.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

void EngineTest::SetUp()
{
    ProgramKimlikAyarla(TProgramTur::Engine);
    Studio.OnBildirim = [this](quint32 w, quint32) { Bildirimler.append(w); };
    ASSERT_TRUE(Studio.Dinle(kStudioSoketAdi)) << Studio.Hata().toStdString();
}

void EngineTest::TearDown()
{
    if (Form)
        FormKapat();
    Form.reset();
    Studio.Kapat();
    ProgramKimlikAyarla(TProgramTur::Studio);
}

TLMEngine& EngineTest::FormOlustur(double blokYukseklik)
{
    TLMEngine::TBaglam baglam;
    baglam.Diyalog = &Diyalog;
    baglam.Sayac = FormSayac;
    baglam.KumandaSorgu = KumandaSorgu;
    baglam.KayanBelgeFabrika = [this, blokYukseklik](const TKayanBelgeOrtam& ortam) {
        auto belge = std::make_unique<TKayanBelgeSahte>(ortam.Blok, blokYukseklik);
        // Belge points into the script the form owns, so it must not be used after Form is reset.
        Belge = belge.get();
        return belge;
    };
    baglam.Gunluk = [this](const QString& satir) { Gunluk.append(satir); };
    Form = std::make_unique<TLMEngine>(std::move(baglam));
    return *Form;
}

void EngineTest::FormKapat()
{
    Form->SorusuzKapat();
    DonguyleBekle([this] { return Gunluk.contains(QStringLiteral("Engine Closed")); });
}
