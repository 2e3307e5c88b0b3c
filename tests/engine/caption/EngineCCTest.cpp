// The engine's caption sender: made with the form, and nothing of the engine posts through it.
#include <engine/caption/CCFabYonetim.h>
#include <engine/command/EngineKomut.h>
#include <engine/forms/LMEngine.h>
#include <engine/picture/BilgiPanel.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <tests/engine/EngineTestOrtam.h>

#include "CCTestSunucu.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

TEST_F(EngineTest, AltyaziGondericiVarAmaMotorGondermez)
{
    TCCTestSunucu sunucu;
    TLMEngine& form = FormOlustur();
    ASSERT_NE(form.CCFab(), nullptr);
    ASSERT_NE(form.CCSaat(), nullptr);
    Ayar.CC.Aktif = true;
    Ayar.CC.FabAktif = true;
    Ayar.CC.Fab_RestUrl = sunucu.Url();
    Ayar.CC.Fab_RestSayfa = QStringLiteral("livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]");
    TCCFabYonetim& cc = *form.CCFab();
    cc.SunucuHazirla(Ayar.CC.Fab_RestUrl, Ayar.CC.Fab_RestSayfa);

    // The caption hook runs on its timer and before every status report.
    const quint64 olay = form.CCSaat()->Saat().OlaySayisi();
    ASSERT_TRUE(DonguyleBekle([&] { return form.CCSaat()->Saat().OlaySayisi() >= olay + 5; }));
    ASSERT_TRUE(form.Komut()->Baslat(0));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, form.Komut()->Sunucu().Port());
    ASSERT_TRUE(DonguyleBekle([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    peer.write("DURUM\r\n");
    QByteArray rapor;
    ASSERT_TRUE(DonguyleBekle([&] {
        rapor += peer.readAll();
        return rapor.contains("</LUMASCRIP>");
    }));
    EXPECT_TRUE(rapor.contains(" CC=\"\" />")) << rapor.constData();

    // Sends go out one after another: anything the engine had posted would reach the server first.
    ASSERT_TRUE(cc.CCYaziBitti());
    ASSERT_TRUE(DonguyleBekle([&] { return !sunucu.Istekler.empty() && !cc.Mesgul(); }));
    ASSERT_EQ(sunucu.Istekler.size(), 1u);
    const QByteArray yol =
        TCCFabYonetim::KaynakHazirla(QStringLiteral("/livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]"),
                                     BilgisayarAdGetir())
            .toUtf8();
    EXPECT_TRUE(sunucu.Istekler[0].Bas.startsWith("POST " + yol + " HTTP/1.1")) << sunucu.Istekler[0].Bas.constData();
    EXPECT_EQ(QString::fromUtf8(sunucu.Istekler[0].Govde), TCCFabYonetim::BittiXml());
    EXPECT_EQ(cc.SonXml, TCCFabYonetim::BittiXml());
}

} // namespace
