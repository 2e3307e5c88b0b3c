/*
 * Buffers what one peer sends, cuts it into lines and writes replies back. Oku appends socket
 * bytes to FGelen, and SatirAl cuts complete lines from FBas. FAramaBas skips bytes already
 * searched for LF, and FKuyrukBas marks where the unfinished line starts. Oku compacts the buffer
 * once the consumed prefix is at least half of it. The socket's callbacks forward readiness and
 * disconnects to the server.
 */
#include "KomutBaglanti.h"

#include <engine/command/KomutSoket.h>
#include <engine/command/KomutSunucu.h>

#include <QHostAddress>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Dotted text of a peer, also when the socket reports it IPv4-mapped.
QString NoktaliAdres(const QHostAddress& adres)
{
    bool ipv4 = false;
    // toIPv4Address also succeeds for an IPv4-mapped IPv6 address, so it prints in dotted form.
    const quint32 deger = adres.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(deger).toString() : adres.toString();
}

} // namespace

TKomutBaglanti::TKomutBaglanti(TKomutSunucu& sunucu, TKomutSoket* soket)
    : QObject(&sunucu), FSunucu(sunucu), FSoket(soket)
{
    // Parented to the connection, the socket is freed with it.
    FSoket->setParent(this);
    FAdres = NoktaliAdres(FSoket->PeerAdres());
    FPort = FSoket->PeerPort();
    FSoket->OnOkunabilir = [this] { FSunucu.Baglanti_OnOkunabilir(this); };
    FSoket->OnKesildi = [this] {
        // The error text is logged only when Sifirlandi is false; the server hears of the drop
        // either way.
        if (!FSoket->Sifirlandi())
            FSunucu.Gunluk(QStringLiteral("%1: %2").arg(Tanim(), FSoket->HataMetni()));
        FSunucu.Baglanti_OnKesildi(this);
    };
}

TKomutBaglanti::~TKomutBaglanti()
{
    Kapat();
}

QString TKomutBaglanti::Tanim() const
{
    return QStringLiteral("Baglanti[%1:%2]").arg(FAdres).arg(FPort);
}

bool TKomutBaglanti::Oku()
{
    if (FKapandi)
        return true;
    // Compaction example: FBas 600 in 1000 bytes gives 1200 >= 1000, so 600 bytes go and every
    // offset shifts down by 600, never below 0.
    if (FBas > 0 && FBas * 2 >= FGelen.size()) {
        FGelen.remove(0, FBas);
        FAramaBas = std::max<qsizetype>(0, FAramaBas - FBas);
        FKuyrukBas = std::max<qsizetype>(0, FKuyrukBas - FBas);
        FBas = 0;
    }
    const qsizetype eskiBoyut = FGelen.size();
    // At most this much per pass, and nothing while the complete lines already read wait for their turn: a peer
    // that floods is held back in the kernel.
    if (FKuyrukBas - FBas > TKomutSunucu::kSoketOkumaTamponBayt)
        return false;
    FGelen.append(FSoket->Oku(TKomutSunucu::kSoketOkumaTamponBayt));
    // The start of the unfinished line: after the last LF, searched in the new bytes only.
    const qsizetype yeni = FGelen.size() - eskiBoyut;
    if (yeni > 0) {
        // Searching from the back finds the last LF. Example: old size 100 and 50 new bytes with
        // the last LF at 130 give FKuyrukBas 131. With no LF among the new bytes, the tail start
        // stays put.
        const void* lf = ::memrchr(FGelen.constData() + eskiBoyut, '\n', static_cast<size_t>(yeni));
        if (lf)
            FKuyrukBas = static_cast<const char*>(lf) - FGelen.constData() + 1;
    }
    return true;
}

bool TKomutBaglanti::SinirAsildi(qsizetype satirSinir, qsizetype icerikSinir) const
{
    // The tail starts at whichever offset is later.
    const qsizetype bas = std::max(FKuyrukBas, FBas);
    const qsizetype uzunluk = FGelen.size() - bas;
    if (uzunluk <= satirSinir)
        return false;
    const QByteArrayView satir(FGelen.constData() + bas, uzunluk);
    const bool icerik = satir.startsWith("ICERIK YAZI ") || satir.startsWith("ICERIK STIL ");
    // Only content lines get the larger cap; any other line is over as soon as it passes
    // satirSinir.
    return !icerik || uzunluk > icerikSinir;
}

qint64 TKomutBaglanti::Tutulan() const
{
    // After Kapat the socket's queue is no longer counted.
    return qint64(FGelen.size() - FBas) + (FKapandi ? 0 : FSoket->Bekleyen());
}

bool TKomutBaglanti::SatirAl(QByteArray& satir)
{
    // The search resumes where the last failed one stopped, so a long unfinished line is not
    // rescanned on every read.
    const qsizetype lf = FGelen.indexOf('\n', std::max(FAramaBas, FBas));
    if (lf < 0) {
        FAramaBas = FGelen.size();
        return false;
    }
    qsizetype son = lf;
    // A CR is cut only when it lies inside the line, never before FBas.
    if (son > FBas && FGelen.at(son - 1) == '\r')
        --son;
    satir = FGelen.mid(FBas, son - FBas);
    FBas = lf + 1;
    FAramaBas = FBas;
    // A fully consumed buffer is emptied and every offset reset, so no compaction is needed.
    if (FBas == FGelen.size()) {
        FGelen.clear();
        FBas = FAramaBas = FKuyrukBas = 0;
    }
    return true;
}

bool TKomutBaglanti::OkumaBitti() const
{
    return FSoket->OkumaBitti();
}

qint64 TKomutBaglanti::Yazilacak() const
{
    return FSoket->Bekleyen();
}

bool TKomutBaglanti::Yaz(const QByteArray& veri, qint64 yazmaSinir)
{
    if (FKapandi || !FSoket->Acik())
        return false;
    // The cap covers bytes already queued plus this frame.
    if (FSoket->Bekleyen() + veri.size() > yazmaSinir)
        return false;
    return FSoket->Yaz(veri);
}

void TKomutBaglanti::BosalincaKapat(int sureMs, std::function<void()> bitti)
{
    // Only the first call arms the close; later calls and calls after Kapat do nothing.
    if (FKapandi || FKapaniyor)
        return;
    FKapaniyor = true;
    FKapanisBitti = std::move(bitti);
    // Whichever comes first, drain or timer, runs bitti. Emptying FKapanisBitti before the call
    // makes the other one a no-op.
    const auto bitir = [this] {
        if (!FKapanisBitti)
            return;
        const std::function<void()> b = std::move(FKapanisBitti);
        FKapanisBitti = nullptr;
        b();
    };
    FSoket->OnBosaldi = bitir;
    FKapanisSaat = new QTimer(this);
    FKapanisSaat->setSingleShot(true);
    connect(FKapanisSaat, &QTimer::timeout, this, bitir);
    FKapanisSaat->start(sureMs);
}

void TKomutBaglanti::Kapat()
{
    if (FKapandi)
        return;
    FKapandi = true;
    // Dropping the pending bitti and every socket callback means nothing calls back into the
    // server after the close.
    FKapanisBitti = nullptr;
    if (FKapanisSaat)
        FKapanisSaat->stop();
    FSoket->OnOkunabilir = nullptr;
    FSoket->OnKesildi = nullptr;
    FSoket->OnBosaldi = nullptr;
    FSoket->Kapat();
}
