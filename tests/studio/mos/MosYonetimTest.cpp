#include "MosEs.h"

#include <shared/core/Gunluk.h>
#include <shared/core/Hata.h>
#include <shared/core/SayacSahte.h>
#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>
#include <studio/mos/MosYonetim.h>
#include <shared/thread/Devir.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kRoCreate = QStringLiteral("<roCreate><roID>RO1</roID><roSlug>Evening</roSlug>"
                                         "<story><storyID>S1</storyID><storySlug>Üç ağaç</storySlug></story>"
                                         "</roCreate>");

class MosYonetimTest : public GeciciOrtamTest {
protected:
    void SetUp() override
    {
        Ayar.Mos_AkislariBastaYukle = false;
        Ayar.Mos_Logging = false;
        Ayar.Mos_NcsAdres.clear();
        Ayar.Mos_Liste.clear();
        Ayar.Mos_PortLower = 0;
        Ayar.Mos_PortUpper = 0;
    }
    void TearDown() override { Ayar.Mos_Logging = false; }
    TMosYonetim& Cihaz()
    {
        if (!FCihaz) {
            FCihaz = std::make_unique<TMosYonetim>(&Sayac);
            FCihaz->VeriMosID = QStringLiteral("studio.mos");
            FCihaz->VeriNcsID = QStringLiteral("ncs.test");
            FCihaz->Gunluk = [this](const QString& s) { Gunluk.append(s); };
            FCihaz->OnMosMesaj = [this](TMosOturum* o, TMosYonetim* y, const TMosXml& x) {
                Alinan.append(x.VeriTur);
                Akislar.MosYonetim_OnMosMesaj(o, y, x);
            };
        }
        return *FCihaz;
    }
    TMosYonetim& Baslat()
    {
        EXPECT_TRUE(Cihaz().SunucuAktifAyarla(true));
        return *FCihaz;
    }
    // The device's log lines reach the main thread after what it does on the wire.
    bool SatirBekle(const QString& parca, qsizetype adet = 1)
    {
        return DonguyleBekle([&] { return Gunluk.filter(parca).size() >= adet; });
    }
    std::unique_ptr<TMosEs> Es(bool ust)
    {
        auto es = std::make_unique<TMosEs>();
        EXPECT_TRUE(es->Baglan(ust ? FCihaz->DinlenenPortU() : FCihaz->DinlenenPortL()));
        return es;
    }

    TSayacSahte Sayac;
    QStringList Gunluk;
    QStringList Alinan;
    QListWidget Liste;
    TMosAkislar Akislar{Liste, nullptr, &Sayac};
    std::unique_ptr<TMosYonetim> FCihaz;
};

} // namespace

TEST_F(MosYonetimTest, UcParcadaGelenRoCreateTekRoAckAlir)
{
    Baslat();
    auto es = Es(false);
    ASSERT_TRUE(es->Bekle(1)); // the first heartbeat goes out at once
    EXPECT_EQ(es->Turler(), QStringList{QStringLiteral("heartbeat")});

    const QByteArray bayt = Utf16Be(NcsMesaj(kRoCreate, QStringLiteral("77")));
    const qsizetype kes = bayt.lastIndexOf(Utf16Be(QStringLiteral("</mos>"))) + 5; // inside "</mos>" and a code unit
    es->YazBayt(bayt.left(41));
    ASSERT_TRUE(DonguyleBekle([&] { return FCihaz->OturumSayisi() == 1; }));
    es->YazBayt(bayt.mid(41, kes - 41));
    es->YazBayt(bayt.mid(kes));
    ASSERT_TRUE(es->Bekle(2));
    const QByteArray beklenen =
        Utf16Be(QStringLiteral("<mos>\r\n<mosID>studio.mos</mosID>\r\n<ncsID>ncs.test</ncsID>\r\n"
                               "<messageID>77</messageID>\r\n<roAck>\r\n<roID>RO1</roID>\r\n"
                               "<roStatus>OK</roStatus>\r\n</roAck>\r\n</mos>\r\n"));
    EXPECT_TRUE(es->Ham.endsWith(beklenen));
    EXPECT_EQ(Alinan, QStringList{QStringLiteral("roCreate")});
    ASSERT_EQ(Akislar.Adet(), 1);
    EXPECT_EQ(Akislar.Akis(0)->Haberler[0]->Baslik, QStringLiteral("Üç ağaç"));

    // Nothing more follows: a heartbeat sent now is answered next, and the roAck stays the only one.
    es->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("78")));
    ASSERT_TRUE(es->Bekle(3));
    EXPECT_EQ(es->Turler(), (QStringList{"heartbeat", "roAck", "heartbeat"}));
}

// The main thread held by a long step: a peer on its own thread gets its heartbeats answered all the same, and the
// running order it sent before them is answered only once the main thread has applied it.
TEST_F(MosYonetimTest, AnaIplikTutulurkenHeartbeatlerYanitlanir)
{
    Baslat();
    const quint16 port = FCihaz->DinlenenPortL();
    constexpr int kHeartbeat = 3;
    std::mutex kilit;
    std::condition_variable degisti;
    int yanitlanan = 0;     // heartbeats of the peer answered
    bool onaylandi = false; // the running order's roAck has come
    bool onayOnce = false;  // ... while the main thread was still held
    std::atomic<bool> dur{false};
    std::thread es([&] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(kUzunBeklemeMs))
            return;
        QByteArray ham;
        const auto geldi = [&](const QString& id, const char* tur) {
            QStringDecoder cozucu(QStringDecoder::Utf16BE);
            const QString metin = cozucu.decode(ham);
            const qsizetype k = metin.indexOf(QStringLiteral("<messageID>") + id + QStringLiteral("</messageID>"));
            return k >= 0 && metin.indexOf(QLatin1String(tur), k) >= 0;
        };
        const auto oku = [&](const std::function<bool()>& kosul) {
            while (!dur && !kosul() && s.state() == QAbstractSocket::ConnectedState)
                if (s.waitForReadyRead(100))
                    ham += s.readAll();
            return kosul();
        };
        s.write(Utf16Be(NcsMesaj(kRoCreate, QStringLiteral("r"))));
        for (int i = 1; i <= kHeartbeat; ++i) {
            const QString id = QStringLiteral("h%1").arg(i);
            s.write(Utf16Be(NcsMesaj(QStringLiteral("<heartbeat/>"), id)));
            s.waitForBytesWritten(kUzunBeklemeMs);
            if (!oku([&] { return geldi(id, "<heartbeat>"); }))
                return;
            std::lock_guard k(kilit);
            yanitlanan = i;
            onayOnce = geldi(QStringLiteral("r"), "<roAck>");
            degisti.notify_all();
        }
        const bool ack = oku([&] { return geldi(QStringLiteral("r"), "<roAck>"); });
        std::lock_guard k(kilit);
        onaylandi = ack;
    });
    const auto bitir = qScopeGuard([&] {
        dur = true;
        es.join();
    });
    {
        // The long step: nothing of the event loop runs until the peer has its answers, or the limit has passed.
        std::unique_lock k(kilit);
        degisti.wait_for(k, std::chrono::seconds(60), [&] { return yanitlanan == kHeartbeat; });
        EXPECT_EQ(yanitlanan, kHeartbeat) << "heartbeats answered while the main thread was held";
        EXPECT_FALSE(onayOnce) << "the roAck came before the running order was applied";
    }
    EXPECT_TRUE(Alinan.isEmpty());
    ASSERT_TRUE(DonguyleBekle([&] {
        std::lock_guard k(kilit);
        return onaylandi;
    })) << Gunluk.join('\n').toStdString();
    EXPECT_EQ(Alinan, QStringList{QStringLiteral("roCreate")});
    EXPECT_EQ(Akislar.Adet(), 1);
}

// A running order still waiting for the main thread when the device stops is dropped: its handler never runs.
TEST_F(MosYonetimTest, DurunucaBekleyenMesajIslenmez)
{
    Baslat();
    // Read with the socket's own waits, so the main thread's events stay unserved until the device stops.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, FCihaz->DinlenenPortL());
    ASSERT_TRUE(s.waitForConnected(kUzunBeklemeMs));
    s.write(Utf16Be(NcsMesaj(kRoCreate, QStringLiteral("r")) + NcsMesaj(QStringLiteral("<heartbeat/>"), "h")));
    QByteArray ham;
    const QByteArray yanit = Utf16Be(QStringLiteral("<messageID>h</messageID>"));
    while (!ham.contains(yanit) && s.waitForReadyRead(kUzunBeklemeMs))
        ham += s.readAll();
    // The heartbeat after it is answered: the running order is with the main thread.
    ASSERT_TRUE(ham.contains(yanit));
    FCihaz->SunucuAktifAyarla(false);
    ASSERT_TRUE(DonguyleBekle([&] { return s.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(DonguyleBekle([] { return Devir().BekleyenSayisi() == 0; }));
    EXPECT_TRUE(Alinan.isEmpty());
    EXPECT_EQ(Akislar.Adet(), 0);
    EXPECT_FALSE((ham + s.readAll()).contains(Utf16Be(QStringLiteral("<roAck>"))));
}

TEST_F(MosYonetimTest, ParcalarSiraylaVeCopAtilir)
{
    Baslat();
    auto es = Es(true);
    ASSERT_TRUE(es->Bekle(1));
    // Noise before a message, a stray end, then two messages in one write.
    es->Yaz(QStringLiteral("garbage </mos>") + NcsMesaj(kRoCreate, QStringLiteral("5")) +
            NcsMesaj(QStringLiteral("<roDelete><roID>RO1</roID></roDelete>"), QStringLiteral("6")));
    ASSERT_TRUE(es->Bekle(3));
    EXPECT_EQ(es->Kimlikler(QStringLiteral("roAck")), (QStringList{"5", "6"}));
    EXPECT_EQ(Alinan, (QStringList{"roCreate", "roDelete"}));
    EXPECT_EQ(Akislar.Adet(), 0);
}

TEST_F(MosYonetimTest, HeartbeatlerUcSaniyedeBirKimliklerBosluksuz)
{
    Ayar.Mos_AkislariBastaYukle = true;
    Baslat();
    auto alt = Es(false);
    ASSERT_TRUE(alt->Bekle(1));
    auto ust = Es(true);
    ASSERT_TRUE(ust->Bekle(1)); // its roReqAll; no heartbeat is due yet
    EXPECT_EQ(ust->Turler(), QStringList{QStringLiteral("roReqAll")});
    // The device's own heartbeats; its answers to ours carry our ids ("p...").
    const auto heartbeatler = [&] {
        qsizetype n = 0;
        for (const TMosEs* es : {alt.get(), ust.get()}) {
            for (const QString& id : es->Kimlikler(QStringLiteral("heartbeat")))
                n += id.startsWith(QLatin1Char('p')) ? 0 : 1;
        }
        return n;
    };
    for (int i = 2; i <= 4; ++i) {
        Sayac.IlerleMs(2999);
        // Not due yet: the answer to a heartbeat of ours shows that nothing was sent meanwhile.
        const QString bizim = QStringLiteral("p%1").arg(i);
        alt->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), bizim));
        ASSERT_TRUE(DonguyleBekle([&] { return alt->Kimlikler(QStringLiteral("heartbeat")).contains(bizim); }));
        EXPECT_EQ(heartbeatler(), i - 1);
        Sayac.IlerleMs(2);
        ASSERT_TRUE(DonguyleBekle([&] { return heartbeatler() == i; }));
    }
    QStringList kimlikler;
    for (const TMosEs* es : {alt.get(), ust.get()}) {
        for (const QString& m : es->Mesajlar) {
            const QString id = MesajDeger(m, QStringLiteral("messageID"));
            if (!id.startsWith(QLatin1Char('p')))
                kimlikler.append(id);
        }
    }
    std::sort(kimlikler.begin(), kimlikler.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(kimlikler, (QStringList{"1", "2", "3", "4", "5"})); // four heartbeats and the roReqAll
}

TEST_F(MosYonetimTest, HeartbeatHeartbeatleYanitlanirKendiYanitimizYanitlanmaz)
{
    Baslat();
    auto es = Es(false);
    ASSERT_TRUE(es->Bekle(1));
    const QString bizim = MesajDeger(es->Mesajlar[0], QStringLiteral("messageID"));
    const auto heartbeat = [](const QString& id) {
        return QStringLiteral("<mos><mosID>dev.x</mosID><ncsID>ncs.y</ncsID><messageID>%1</messageID><heartbeat>"
                              "<time>2026-12-16T18:00:00</time></heartbeat></mos>")
            .arg(id);
    };
    // A newsroom that counts from 1 as well: its own heartbeat with our id is answered, and the answer to ours that
    // follows it is not; nor is an answer to one of our answers.
    es->Yaz(heartbeat(bizim) + heartbeat(bizim) + heartbeat(QStringLiteral("55")) + heartbeat(QStringLiteral("55")));
    ASSERT_TRUE(es->Bekle(3));
    EXPECT_EQ(MesajDeger(es->Mesajlar[1], QStringLiteral("messageID")), bizim);
    const QString yanit = es->Mesajlar[2];
    EXPECT_EQ(MesajDeger(yanit, QStringLiteral("messageID")), QStringLiteral("55"));
    EXPECT_EQ(MesajDeger(yanit, QStringLiteral("mosID")), QStringLiteral("dev.x"));
    EXPECT_EQ(MesajDeger(yanit, QStringLiteral("ncsID")), QStringLiteral("ncs.y"));
    EXPECT_TRUE(yanit.contains(QStringLiteral("<heartbeat>\r\n  <time>"))) << yanit.toStdString();
    EXPECT_TRUE(Alinan.isEmpty());
    // mosAck and messages without a type get a roAck with empty ids, and are not handed on.
    es->Yaz(QStringLiteral("<mos><mosAck><status>ACK</status></mosAck></mos><mos></mos>"));
    ASSERT_TRUE(es->Bekle(5));
    EXPECT_EQ(es->Turler().mid(3), (QStringList{"roAck", "roAck"})) << es->Turler().join(' ').toStdString();
    EXPECT_TRUE(es->Mesajlar[4].contains(QStringLiteral("<roID></roID>")));
    EXPECT_TRUE(Alinan.isEmpty());
}

// Two devices that answer each other's heartbeats (a relay between them): each heartbeat comes back once at most,
// then the line is quiet.
TEST_F(MosYonetimTest, IkiCihazHeartbeatSektirmez)
{
    Baslat();
    TMosYonetim b(&Sayac);
    b.VeriMosID = QStringLiteral("ncs.test");
    b.VeriNcsID = QStringLiteral("studio.mos");
    b.Gunluk = [](const QString&) {};
    ASSERT_TRUE(b.SunucuAktifAyarla(true));
    TMosEs uA, uB;
    ASSERT_TRUE(uA.Baglan(FCihaz->DinlenenPortL()));
    ASSERT_TRUE(uB.Baglan(b.DinlenenPortL()));
    qsizetype aktarilanA = 0, aktarilanB = 0, heartbeat = 0;
    const auto isaret = [](const QString& m) { return MesajDeger(m, QStringLiteral("messageID")).startsWith('m'); };
    // Passes on what each side sent, except the answers to the relay's own marks.
    const auto aktar = [&] {
        for (; aktarilanA < uA.Mesajlar.size(); ++aktarilanA) {
            if (!isaret(uA.Mesajlar[aktarilanA])) {
                uB.Yaz(uA.Mesajlar[aktarilanA]);
                ++heartbeat;
            }
        }
        for (; aktarilanB < uB.Mesajlar.size(); ++aktarilanB) {
            if (!isaret(uB.Mesajlar[aktarilanB])) {
                uA.Yaz(uB.Mesajlar[aktarilanB]);
                ++heartbeat;
            }
        }
    };
    ASSERT_TRUE(DonguyleBekle([&] {
        aktar();
        return heartbeat >= 4; // each side's first heartbeat and the answer to it
    }));
    // Quiet: a mark sent to each side is answered with nothing of the exchange before it, twice in a row (what one
    // side sent before its mark may still make the other answer).
    for (int tur = 0; tur < 2; ++tur) {
        const qsizetype once = heartbeat;
        const QString m = QStringLiteral("m%1").arg(tur);
        uA.Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), m));
        uB.Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), m));
        ASSERT_TRUE(DonguyleBekle([&] {
            aktar();
            return uA.Kimlikler(QStringLiteral("heartbeat")).contains(m) &&
                   uB.Kimlikler(QStringLiteral("heartbeat")).contains(m);
        }));
        aktar();
        if (heartbeat == once)
            break;
    }
    EXPECT_EQ(heartbeat, 4) << (uA.Turler() + uB.Turler()).join(' ').toStdString();
}

// The device's MOS ID goes only to a peer that has named it; a stranger learns nothing it could echo.
TEST_F(MosYonetimTest, KimliginiAdlandirmayanaSoylemez)
{
    Baslat();
    auto es = Es(false);
    ASSERT_TRUE(es->Bekle(1));
    EXPECT_EQ(MesajDeger(es->Mesajlar[0], QStringLiteral("mosID")), QString()) << es->Mesajlar[0].toStdString();
    EXPECT_EQ(MesajDeger(es->Mesajlar[0], QStringLiteral("ncsID")), QString());
    es->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("x")));
    ASSERT_TRUE(es->Bekle(2));
    Sayac.IlerleMs(TMosYonetim::kHeartbeatAralikMs + 1);
    ASSERT_TRUE(es->Bekle(3));
    EXPECT_EQ(MesajDeger(es->Mesajlar[2], QStringLiteral("mosID")), QStringLiteral("studio.mos"))
        << es->Mesajlar[2].toStdString();
    EXPECT_EQ(MesajDeger(es->Mesajlar[2], QStringLiteral("ncsID")), QStringLiteral("ncs.test"));
}

TEST_F(MosYonetimTest, YeniUstBaglantiHerkesiRoReqAllIleSorar)
{
    Ayar.Mos_AkislariBastaYukle = true;
    Baslat();
    auto alt = Es(false);
    ASSERT_TRUE(alt->Bekle(1));
    auto u1 = Es(true);
    ASSERT_TRUE(u1->Bekle(1));
    auto u2 = Es(true);
    ASSERT_TRUE(u2->Bekle(1));
    ASSERT_TRUE(u1->Bekle(2));
    EXPECT_EQ(u1->Turler(), (QStringList{"roReqAll", "roReqAll"}));
    EXPECT_EQ(u2->Turler(), QStringList{QStringLiteral("roReqAll")});
    EXPECT_TRUE(u2->Mesajlar[0].contains(QStringLiteral("\r\n<roReqAll/>\r\n</mos>")));
    // The lower port is never asked.
    alt->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("x")));
    ASSERT_TRUE(alt->Bekle(2));
    EXPECT_EQ(alt->Turler(), (QStringList{"heartbeat", "heartbeat"}));
}

TEST_F(MosYonetimTest, RoListAllHerAkisIcinRoReqSonraRoAck)
{
    Baslat();
    auto es = Es(true);
    ASSERT_TRUE(es->Bekle(1));
    es->Yaz(NcsMesaj(QStringLiteral("<roListAll><ro><roID>A1</roID><roSlug>First</roSlug></ro>"
                                    "<ro><roID>B2</roID><roSlug>Second</roSlug></ro></roListAll>"),
                     QStringLiteral("40")));
    ASSERT_TRUE(es->Bekle(4));
    EXPECT_EQ(es->Turler().mid(1), (QStringList{"roReq", "roReq", "roAck"}));
    EXPECT_TRUE(es->Mesajlar[1].contains(QStringLiteral("<roReq><roID>A1</roID></roReq>")));
    EXPECT_TRUE(es->Mesajlar[2].contains(QStringLiteral("<roReq><roID>B2</roID></roReq>")));
    EXPECT_EQ(MesajDeger(es->Mesajlar[1], QStringLiteral("messageID")), QStringLiteral("2"));
    EXPECT_EQ(MesajDeger(es->Mesajlar[2], QStringLiteral("messageID")), QStringLiteral("3"));
    EXPECT_EQ(MesajDeger(es->Mesajlar[3], QStringLiteral("messageID")), QStringLiteral("40"));
    EXPECT_EQ(Akislar.Adet(), 2);
}

TEST_F(MosYonetimTest, SiniriAsanEsKopar)
{
    Baslat();
    auto buyuk = Es(false);
    auto diger = Es(true);
    ASSERT_TRUE(buyuk->Bekle(1));
    const QByteArray parca = Utf16Be(QStringLiteral("<mos>") + QString(64 * 1024, QLatin1Char('x')));
    for (qint64 yazilan = 0; yazilan <= TMosYonetim::kHavuzSinirBayt + 2 * parca.size() && buyuk->Bagli();
         yazilan += parca.size()) {
        buyuk->YazBayt(parca);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(buyuk->KapandiBekle());
    EXPECT_TRUE(SatirBekle(QStringLiteral("without the end of a message, disconnected")))
        << Gunluk.join('\n').toStdString();
    diger->Yaz(NcsMesaj(kRoCreate, QStringLiteral("9")));
    ASSERT_TRUE(diger->Bekle(1));
    EXPECT_EQ(diger->Kimlikler(QStringLiteral("roAck")), QStringList{QStringLiteral("9")});
    EXPECT_EQ(FCihaz->OturumSayisi(), 1);
}

TEST_F(MosYonetimTest, AlinmisPortBildirilirDigeriKapanir)
{
    for (const bool altAlinmis : {true, false}) {
        QTcpServer tutan;
        ASSERT_TRUE(tutan.listen(QHostAddress::Any, 0));
        QTcpServer bos;
        ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
        const quint16 bosPort = bos.serverPort();
        bos.close();
        FCihaz.reset();
        Cihaz().PortL = altAlinmis ? tutan.serverPort() : bosPort;
        FCihaz->PortU = altAlinmis ? bosPort : tutan.serverPort();
        EXPECT_FALSE(FCihaz->SunucuAktifAyarla(true));
        EXPECT_FALSE(FCihaz->SunucuAktif());
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, bosPort);
        ASSERT_TRUE(DonguyleBekle([&] { return s.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(s.error(), QAbstractSocket::ConnectionRefusedError);
    }
}

TEST_F(MosYonetimTest, YalnizTanimliNcsAdresleriKabulEdilir)
{
    Ayar.Mos_Liste = {{QStringLiteral("other"), QStringLiteral("192.0.2.7")}};
    Baslat();
    auto red = std::make_unique<TMosEs>();
    red->Baglan(FCihaz->DinlenenPortL()); // it may see the connection made before it is dropped
    ASSERT_TRUE(red->KapandiBekle());
    EXPECT_TRUE(red->Mesajlar.isEmpty());
    EXPECT_TRUE(SatirBekle(QStringLiteral("refused"))) << Gunluk.join('\n').toStdString();
    Ayar.Mos_Liste.append({QStringLiteral("ours"), QStringLiteral(" 127.0.0.1 ")});
    FCihaz->Yenile();
    auto kabul = Es(false);
    ASSERT_TRUE(kabul->Bekle(1));
    EXPECT_TRUE(SatirBekle(QStringLiteral(": connected")));
    EXPECT_EQ(Gunluk.filter(QStringLiteral("refused")).size(), 1) << Gunluk.join('\n').toStdString();
    Ayar.Mos_Liste.clear();
}

TEST_F(MosYonetimTest, MosKopyalariGunlukte)
{
    TGunluk::Ayarla(Ortam.Yol(QStringLiteral("logs/")), true);
    Ayar.Mos_Logging = true;
    Baslat();
    auto es = Es(true);
    ASSERT_TRUE(es->Bekle(1));
    es->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("h1")) + NcsMesaj(kRoCreate, QStringLiteral("2")) +
            NcsMesaj(QStringLiteral("<mosAck><status>ACK</status></mosAck>"), QStringLiteral("3")));
    ASSERT_TRUE(es->Bekle(4)) << es->Turler().join(' ').toStdString();
    QStringList dosyalar;
    QDirIterator it(Ortam.Yol(QStringLiteral("logs/Mos")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        dosyalar.append(it.next());
    ASSERT_EQ(dosyalar.size(), 2) << dosyalar.join('\n').toStdString();
    dosyalar.sort();
    const QByteArray hepsi = DosyaOku(dosyalar[0]) + DosyaOku(dosyalar[1]);
    EXPECT_TRUE(QString::fromUtf8(hepsi).contains(QStringLiteral("<roSlug>Evening</roSlug>")));
    EXPECT_TRUE(hepsi.contains("<mosAck>"));
    EXPECT_FALSE(hepsi.contains("<heartbeat"));
    TGunluk::Ayarla(QString(), false);
}

TEST_F(MosYonetimTest, DurdurmaBaglantilariKapatirYenidenBaslar)
{
    int durum = 0;
    Cihaz().OnDurumDegisti = [&](TMosYonetim*) { ++durum; };
    Baslat();
    auto alt = Es(false);
    auto ust = Es(true);
    ASSERT_TRUE(alt->Bekle(1));
    ASSERT_TRUE(DonguyleBekle([&] { return FCihaz->OturumSayisi() == 2; }));
    const quint16 port = FCihaz->DinlenenPortL();
    FCihaz->SunucuAktifAyarla(false);
    EXPECT_FALSE(FCihaz->SunucuAktif());
    EXPECT_EQ(FCihaz->OturumSayisi(), 0);
    ASSERT_TRUE(alt->KapandiBekle());
    ASSERT_TRUE(ust->KapandiBekle());
    FCihaz->PortL = port;
    ASSERT_TRUE(FCihaz->SunucuAktifAyarla(true));
    auto yeni = Es(false);
    yeni->Yaz(NcsMesaj(kRoCreate, QStringLiteral("12")));
    ASSERT_TRUE(DonguyleBekle([&] { return yeni->Kimlikler(QStringLiteral("roAck")) == QStringList{"12"}; }));
    EXPECT_TRUE(DonguyleBekle([&] { return durum >= 4; })) << durum; // started, two connections, stopped, ...
}

namespace {

// The largest message the receive pool takes, in forms whose plain cutting and parsing take time square in size.
struct TDusmanca {
    const char* ad;
    QString (*metin)(qsizetype karakter);
    bool yanitlanir; // a roAck with the messageID "d" comes back; otherwise the text is dropped
};
QString Tekrar(const QString& parca, qsizetype karakter)
{
    return parca.repeated((karakter - 64) / parca.size());
}
const TDusmanca kDusmancalar[] = {
    {"IcIceMos",
     [](qsizetype n) {
         const QString ic = Tekrar(QStringLiteral("<mos>"), n * 5 / 11);
         return QStringLiteral("<mos><messageID>d</messageID>") + ic + QString(ic).replace("<", "</") +
                QStringLiteral("</mos>");
     },
     true},
    {"KapanmamisOgeler",
     [](qsizetype n) { return QStringLiteral("<mos><messageID>d</messageID>") + Tekrar("<a>", n) + "</mos>"; }, true},
    {"FarkliAdlarKapanmamis",
     [](qsizetype n) {
         QString m = QStringLiteral("<mos><messageID>d</messageID>");
         for (int i = 0; m.size() < n - 64; ++i)
             m += QStringLiteral("<e%1>").arg(i);
         return m + "</mos>";
     },
     true},
    {"YalnizBitisler", [](qsizetype n) { return Tekrar(QStringLiteral("</mos>"), n); }, false},
    {"GovdeAraliklari",
     [](qsizetype n) {
         return QStringLiteral("<mos><messageID>d</messageID><roStorySend><roID>RO1</roID><storyID>S1</storyID>"
                               "<storySlug>") +
                Tekrar("&", n / 4) + "</storySlug><storyBody>" + Tekrar("<colf>x</colf>", n * 3 / 4 - 200) +
                "</storyBody></roStorySend></mos>";
     },
     true},
};
class MosDusmancaTest : public MosYonetimTest, public ::testing::WithParamInterface<TDusmanca> {};

} // namespace

TEST_P(MosDusmancaTest, EnBuyukMesajYanitlanirBaglantilarSurer)
{
    Baslat();
    auto es = Es(false);
    auto diger = Es(true);
    ASSERT_TRUE(es->Bekle(1));
    es->Yaz(NcsMesaj(kRoCreate, QStringLiteral("c")));
    ASSERT_TRUE(es->Bekle(2));
    const QString metin = GetParam().metin(TMosYonetim::kHavuzSinirBayt / 2);
    ASSERT_LE(metin.size() * 2, TMosYonetim::kHavuzSinirBayt);
    ASSERT_GT(metin.size() * 2, TMosYonetim::kHavuzSinirBayt - 1024);
    es->Yaz(metin);
    es->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("h")));
    // Long enough for 16 MiB through loopback on a loaded machine in a sanitizer build. The heartbeat's answer does
    // not wait for the main thread, so it may come before the message's roAck.
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            return es->Kimlikler(QStringLiteral("heartbeat")).contains("h") &&
                   (!GetParam().yanitlanir || es->Kimlikler(QStringLiteral("roAck")).contains("d"));
        },
        240000))
        << es->Turler().join(' ').toStdString();
    EXPECT_EQ(es->Kimlikler(QStringLiteral("roAck")),
              GetParam().yanitlanir ? (QStringList{"c", "d"}) : QStringList{QStringLiteral("c")});
    EXPECT_TRUE(es->Bagli());
    diger->Yaz(NcsMesaj(kRoCreate, QStringLiteral("9")));
    ASSERT_TRUE(DonguyleBekle([&] { return diger->Kimlikler(QStringLiteral("roAck")).contains("9"); }));
    EXPECT_EQ(FCihaz->OturumSayisi(), 2);
}
INSTANTIATE_TEST_SUITE_P(, MosDusmancaTest, ::testing::ValuesIn(kDusmancalar),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(MosYonetimTest, SinirdaEnUzunSusanKapanirKonusanNcsKalir)
{
    Cihaz().OturumSiniri = 4;
    Baslat();
    auto ncs = Es(true);
    ASSERT_TRUE(ncs->Bekle(1));
    ncs->Yaz(NcsMesaj(kRoCreate, QStringLiteral("1")));
    ASSERT_TRUE(ncs->Bekle(2));
    int konusma = 0;
    const auto ncsKonusur = [&] {
        const QString id = QStringLiteral("n%1").arg(++konusma);
        ncs->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), id));
        return DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("heartbeat")).contains(id); });
    };
    auto a = Es(false);
    auto b = Es(false);
    auto c = Es(false);
    ASSERT_TRUE(DonguyleBekle([&] { return FCihaz->OturumSayisi() == 4; }));
    // a and the newsroom speak: b is now the one silent longest, then c.
    a->Yaz(QStringLiteral("<mos><heartbeat/></mos>"));
    ASSERT_TRUE(a->Bekle(1));
    ASSERT_TRUE(ncsKonusur());
    auto d = Es(true);
    ASSERT_TRUE(b->KapandiBekle());
    auto e = Es(false);
    ASSERT_TRUE(c->KapandiBekle());
    EXPECT_TRUE(a->Bagli());
    EXPECT_EQ(FCihaz->OturumSayisi(), 4);
    ASSERT_TRUE(DonguyleBekle([&] { return FCihaz->OturumSayisi() == 4 && d->Bagli() && e->Bagli(); }));

    // Having named the device keeps no place: with every place held by peers that did, a new one still comes in,
    // instead of the one silent longest, and the newsroom that keeps talking stays.
    std::vector<std::unique_ptr<TMosEs>> adlandiran;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ncsKonusur());
        adlandiran.push_back(Es(false));
        const QString id = QStringLiteral("k%1").arg(i);
        adlandiran.back()->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), id));
        ASSERT_TRUE(DonguyleBekle([&] {
            return adlandiran.back()->Kimlikler(QStringLiteral("heartbeat")).contains(id);
        })) << i
            << "\n"
            << Gunluk.join('\n').toStdString();
    }
    for (TMosEs* kapanan : {a.get(), d.get(), e.get(), adlandiran.front().get()})
        EXPECT_TRUE(kapanan->KapandiBekle());
    EXPECT_TRUE(ncs->Bagli());
    EXPECT_FALSE(FCihaz->KabulDuraklatildi());
    EXPECT_EQ(FCihaz->OturumSayisi(), 4);
}

// Hundreds of peers that each named the device once and then stay idle: a newsroom that connects after them gets
// every answer.
TEST_F(MosYonetimTest, AdlandiranBosEslerNcsyiDisardaBirakmaz)
{
    Baslat();
    std::vector<std::unique_ptr<TMosEs>> esler;
    for (int i = 0; i < 300; ++i) {
        esler.push_back(Es(i % 2 == 1));
        const QString id = QStringLiteral("p%1").arg(i);
        esler.back()->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), id));
        ASSERT_TRUE(DonguyleBekle([&] { return esler.back()->Kimlikler(QStringLiteral("heartbeat")).contains(id); }))
            << i << "\n"
            << Gunluk.join('\n').toStdString();
    }
    auto ncs = Es(true);
    const QStringList mesajlar{kRoCreate, QStringLiteral("<heartbeat/>"),
                               QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S1</storyID><storySlug>One"
                                              "</storySlug><storyBody><p>Body</p></storyBody></roStorySend>")};
    for (int i = 0; i < mesajlar.size(); ++i) {
        const QString id = QStringLiteral("n%1").arg(i);
        ncs->Yaz(NcsMesaj(mesajlar[i], id));
        ASSERT_TRUE(DonguyleBekle([&] {
            return std::any_of(ncs->Mesajlar.begin(), ncs->Mesajlar.end(),
                               [&](const QString& m) { return MesajDeger(m, QStringLiteral("messageID")) == id; });
        })) << "no answer to "
            << mesajlar[i].toStdString() << "\n"
            << Gunluk.join('\n').toStdString();
    }
    EXPECT_TRUE(ncs->Bagli());
    EXPECT_EQ(Akislar.Adet(), 1);
    EXPECT_LE(FCihaz->OturumSayisi(), TMosYonetim::kEnFazlaOturum);
}

TEST_F(MosYonetimTest, HeartbeatKimligiHerBaglantidaBirKezYanitlanir)
{
    Baslat();
    auto es = Es(false);
    auto diger = Es(true);
    ASSERT_TRUE(es->Bekle(1));
    const QString ilk = MesajDeger(es->Mesajlar[0], QStringLiteral("messageID"));
    const auto adet = [](const TMosEs& e, const QString& id) {
        return e.Kimlikler(QStringLiteral("heartbeat")).count(id);
    };
    const auto heartbeat = [](const QString& id) { return NcsMesaj(QStringLiteral("<heartbeat/>"), id); };
    // Our id in a heartbeat on another connection: that connection's own, answered.
    diger->Yaz(heartbeat(ilk));
    ASSERT_TRUE(DonguyleBekle([&] { return adet(*diger, ilk) == 1; }));
    Sayac.IlerleMs(TMosYonetim::kHeartbeatAralikMs + 1);
    ASSERT_TRUE(es->Bekle(2));
    const QString ikinci = MesajDeger(es->Mesajlar[1], QStringLiteral("messageID"));
    // However long after ours and in whatever order: the first with an id is answered, a later one never.
    es->Yaz(heartbeat(ilk) + heartbeat(ikinci) + heartbeat(ikinci) + heartbeat(ilk) + heartbeat(QStringLiteral("son")));
    ASSERT_TRUE(DonguyleBekle([&] { return adet(*es, QStringLiteral("son")) == 1; }));
    EXPECT_EQ(adet(*es, ilk), 2) << es->Turler().join(' ').toStdString();
    EXPECT_EQ(adet(*es, ikinci), 2);
}

TEST_F(MosYonetimTest, AdlaVerilenNcsAdresiCozulurYabanciDurumdaBirKez)
{
    QStringList durumlar;
    Cihaz().OnDurum = [&](const QString& m) { durumlar.append(m); };
    Ayar.Mos_NcsAdres = QStringLiteral(" localhost ");
    Baslat();
    auto kabul = Es(false);
    ASSERT_TRUE(kabul->Bekle(1)) << Gunluk.join('\n').toStdString();
    EXPECT_TRUE(durumlar.isEmpty());

    // A name that does not resolve: refused, the status bar says which name, once however often the peer calls.
    Ayar.Mos_NcsAdres = QStringLiteral("newsroom.invalid");
    FCihaz->Yenile();
    for (int i = 0; i < 2; ++i) {
        TMosEs red;
        red.Baglan(FCihaz->DinlenenPortU());
        ASSERT_TRUE(red.KapandiBekle());
        EXPECT_TRUE(red.Mesajlar.isEmpty());
    }
    EXPECT_TRUE(SatirBekle(QStringLiteral("refused"), 2)) << Gunluk.join('\n').toStdString();
    EXPECT_EQ(durumlar, QStringList{QStringLiteral("MOS: connection from 127.0.0.1 refused: the newsroom address "
                                                   "newsroom.invalid of the settings does not resolve")});
    EXPECT_EQ(Gunluk.filter(QStringLiteral("refused")).size(), 2) << Gunluk.join('\n').toStdString();
    Ayar.Mos_NcsAdres.clear();
}

TEST_F(MosYonetimTest, HataSatiriGunlukteSahteSatirAcmaz)
{
    TGunluk::Ayarla(Ortam.Yol(QStringLiteral("logs/")), true);
    Baslat();
    // What went wrong carries the newsroom's text, line breaks included.
    FCihaz->OnMosMesaj = [](TMosOturum*, TMosYonetim*, const TMosXml& x) {
        throw THata(QStringLiteral("no story ") + x.VeriRoID);
    };
    auto es = Es(false);
    ASSERT_TRUE(es->Bekle(1));
    es->Yaz(NcsMesaj(QStringLiteral("<roDelete><roID>R\r\n1999-01-01 00:00:00\tforged</roID></roDelete>")));
    ASSERT_TRUE(es->KapandiBekle());
    QString hepsi;
    QDirIterator it(Ortam.Yol(QStringLiteral("logs")), {QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        hepsi += QString::fromUtf8(DosyaOku(it.next()));
    const QStringList satirlar = hepsi.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(
        satirlar.filter(QStringLiteral("MOS: Connection Exception: no story R??1999-01-01 00:00:00?forged")).size(), 1)
        << hepsi.toStdString();
    EXPECT_TRUE(satirlar.filter(QRegularExpression(QStringLiteral("^1999-01-01 00:00:00"))).isEmpty())
        << hepsi.toStdString();
    TGunluk::Ayarla(QString(), false);
}

TEST_F(MosYonetimTest, TaniticiBitinceYedekBirakilirSonraKabulSurer)
{
    Baslat();
    // Made while descriptors are left: a sanitizer build checks the socket's type on its first use and needs a
    // descriptor of its own to do it.
    TMosEs es;
    ASSERT_FALSE(es.Bagli());
    // The process runs out of descriptors for another reason: one is left for the peer's socket only.
    struct TTutulan {
        std::vector<int> fd;
        ~TTutulan()
        {
            for (const int f : fd)
                ::close(f);
        }
    } tutulan;
    for (int f; (f = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        tutulan.fd.push_back(f);
    ASSERT_FALSE(tutulan.fd.empty());
    ::close(tutulan.fd.back());
    tutulan.fd.pop_back();
    ASSERT_TRUE(es.Baglan(FCihaz->DinlenenPortL())); // the kernel takes it; the device cannot
    ASSERT_TRUE(DonguyleBekle([&] { return !Gunluk.filter(QStringLiteral("cannot accept")).isEmpty(); }))
        << Gunluk.join('\n').toStdString();
    // The reserve went back to the process, so the rest of the studio can still open files.
    const int yedek = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(yedek, 0);
    if (yedek >= 0)
        ::close(yedek);
    for (const int f : tutulan.fd)
        ::close(f);
    tutulan.fd.clear();
    ASSERT_TRUE(es.Bekle(1)) << Gunluk.join('\n').toStdString(); // taken once there are descriptors again
    EXPECT_EQ(FCihaz->OturumSayisi(), 1);
}

TEST_F(MosYonetimTest, TumBaglantilarinTuttuguSinirliEnCokTutanYabanciKapanir)
{
    Baslat();
    auto ncs = Es(false);
    ASSERT_TRUE(ncs->Bekle(1));
    ncs->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("n1")));
    ASSERT_TRUE(DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("heartbeat")).contains("n1"); }));
    // Five peers each hold most of a pool without the end of a message: more than all connections may hold.
    const qint64 parca = TMosYonetim::kHavuzSinirBayt - 1024 * 1024;
    ASSERT_GT(5 * parca, TMosYonetim::kToplamSinirBayt);
    ASSERT_LE(4 * parca, TMosYonetim::kToplamSinirBayt);
    std::vector<std::unique_ptr<TMosEs>> esler;
    for (int i = 0; i < 5; ++i) {
        esler.push_back(Es(true));
        esler.back()->YazBayt(Utf16Be(QStringLiteral("<mos>") + QString(parca / 2 - 8, QLatin1Char('x'))));
    }
    const auto kapali = [&] {
        return std::count_if(esler.begin(), esler.end(), [](const auto& e) { return !e->Bagli(); });
    };
    ASSERT_TRUE(DonguyleBekle([&] { return kapali() == 1; }, 120000)) << "one of the five is closed\n"
                                                                      << Gunluk.join('\n').toStdString();
    ncs->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), QStringLiteral("n2")));
    ASSERT_TRUE(DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("heartbeat")).contains("n2"); }, 60000))
        << "the newsroom is answered\n"
        << Gunluk.join('\n').toStdString();
    EXPECT_EQ(kapali(), 1);
    EXPECT_EQ(FCihaz->OturumSayisi(), 5);
    EXPECT_TRUE(SatirBekle(QStringLiteral("hold more than"))) << Gunluk.join('\n').toStdString();
    EXPECT_EQ(Gunluk.filter(QStringLiteral("hold more than")).size(), 1) << Gunluk.join('\n').toStdString();
}

// Peers that named the device hold most of what all connections may hold: the newsroom's large message that goes
// over the bound is taken, and the largest holder is closed instead.
TEST_F(MosYonetimTest, SinirdaEnCokTutanKapanirAdlandirmisOlsaDa)
{
    Baslat();
    auto ncs = Es(false);
    ASSERT_TRUE(ncs->Bekle(1));
    const qint64 parca = TMosYonetim::kHavuzSinirBayt - 1024 * 1024;
    const qint64 buyuk = 8LL * 1024 * 1024;
    ASSERT_LE(4 * parca, TMosYonetim::kToplamSinirBayt);
    ASSERT_GT(4 * parca + buyuk, TMosYonetim::kToplamSinirBayt);
    std::vector<std::unique_ptr<TMosEs>> esler;
    for (int i = 0; i < 4; ++i) {
        esler.push_back(Es(true));
        const QString id = QStringLiteral("k%1").arg(i);
        esler.back()->Yaz(NcsMesaj(QStringLiteral("<heartbeat/>"), id));
        ASSERT_TRUE(DonguyleBekle([&] { return esler.back()->Kimlikler(QStringLiteral("heartbeat")).contains(id); }));
        esler.back()->YazBayt(Utf16Be(QStringLiteral("<mos>") + QString(parca / 2 - 8, QLatin1Char('x'))));
    }
    ASSERT_TRUE(DonguyleBekle([&] { return FCihaz->TutulanBayt() >= 4 * (parca - 16); }, 120000))
        << FCihaz->TutulanBayt() << " bytes held\n"
        << Gunluk.join('\n').toStdString();
    ncs->Yaz(NcsMesaj(QStringLiteral("<roCreate><roID>RO1</roID><roSlug>") + QString(buyuk / 2, QLatin1Char('s')) +
                          QStringLiteral("</roSlug></roCreate>"),
                      QStringLiteral("b")));
    DonguyleBekle([&] { return ncs->Kimlikler(QStringLiteral("roAck")).contains("b") || !ncs->Bagli(); }, 120000);
    ASSERT_TRUE(ncs->Kimlikler(QStringLiteral("roAck")).contains("b")) << "the newsroom's message is answered\n"
                                                                       << Gunluk.join('\n').toStdString();
    EXPECT_TRUE(ncs->Bagli());
    EXPECT_EQ(std::count_if(esler.begin(), esler.end(), [](const auto& e) { return !e->Bagli(); }), 1);
    EXPECT_EQ(Akislar.Adet(), 1);
}
