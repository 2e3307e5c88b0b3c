#include "MosXml.h"

#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <vector>

const QStringList& TMosXml::AkisMesajlari()
{
    static const QStringList kAdlar = {
        QStringLiteral("roCreate"),          QStringLiteral("roReplace"),
        QStringLiteral("roDelete"),          QStringLiteral("roReadyToAir"),
        QStringLiteral("roMetadataReplace"), QStringLiteral("roReq"),
        QStringLiteral("roReqAll"),          QStringLiteral("roList"),
        QStringLiteral("roListAll"),         QStringLiteral("roStorySend"),
        QStringLiteral("roStoryDelete"),     QStringLiteral("roStoryInsert"),
        QStringLiteral("roStoryAppend"),     QStringLiteral("roStoryMove"),
        QStringLiteral("roStoryReplace"),    QStringLiteral("roElementAction"),
    };
    return kAdlar;
}

QString MosVarlikCoz(const QString& metin)
{
    if (!metin.contains(QLatin1Char('&')))
        return metin;
    QString sonuc;
    sonuc.reserve(metin.size());
    qsizetype i = 0;
    while (i < metin.size()) {
        const QChar c = metin.at(i);
        // A reference is short: the search for its end never runs on through the rest of the text.
        const qsizetype r = c == QLatin1Char('&') ? QStringView(metin).mid(i + 1, 12).indexOf(QLatin1Char(';')) : -1;
        if (r < 0) {
            sonuc += c;
            ++i;
            continue;
        }
        const qsizetype son = i + 1 + r;
        const QString ad = metin.mid(i + 1, son - i - 1);
        char32_t kod = 0;
        bool tamam = false;
        if (ad.startsWith(QLatin1Char('#'))) {
            const bool onaltili = ad.size() > 1 && (ad.at(1) == QLatin1Char('x') || ad.at(1) == QLatin1Char('X'));
            const uint deger = ad.mid(onaltili ? 2 : 1).toUInt(&tamam, onaltili ? 16 : 10);
            tamam = tamam && deger > 0 && deger <= 0x10FFFF && (deger < 0xD800 || deger > 0xDFFF);
            kod = deger;
        } else if (ad == QLatin1String("amp")) {
            kod = '&', tamam = true;
        } else if (ad == QLatin1String("lt")) {
            kod = '<', tamam = true;
        } else if (ad == QLatin1String("gt")) {
            kod = '>', tamam = true;
        } else if (ad == QLatin1String("quot")) {
            kod = '"', tamam = true;
        } else if (ad == QLatin1String("apos")) {
            kod = '\'', tamam = true;
        }
        if (!tamam) {
            sonuc += c;
            ++i;
            continue;
        }
        sonuc += QString::fromUcs4(&kod, 1);
        i = son + 1;
    }
    return sonuc;
}

void TMosXml::Temizle()
{
    *this = TMosXml();
}

namespace {

// Every end tag of a text, found by name in one pass, so that no start tag has to search the rest of the message
// for its end (a message of many unclosed elements would take time square in its size). Names are compared by a
// polynomial hash with a base drawn at start, and every hit is checked against the text itself.
class TBitisDizini {
public:
    explicit TBitisDizini(QStringView w) : FW(w)
    {
        // h(x, g) = H[g] - H[x] * B^(g - x): the hash of a name from the running hash at its two ends.
        std::vector<std::pair<qsizetype, quint64>> bekleyen; // where a name begins after "</", H there
        quint64 h = 0;
        for (qsizetype i = 0; i < w.size(); ++i) {
            const QChar c = w[i];
            if (i >= 2 && w[i - 1] == QLatin1Char('/') && w[i - 2] == QLatin1Char('<'))
                bekleyen.emplace_back(i, h);
            if (c == QLatin1Char('>') && !bekleyen.empty()) {
                for (const auto& [bas, hb] : bekleyen)
                    FBitisler.push_back({Anahtar(Fark(h, Carp(hb, Kuvvet(i - bas))), i - bas), bas - 2});
                bekleyen.clear();
            }
            h = Topla(Carp(h, Taban()), Kod(c));
        }
        std::sort(FBitisler.begin(), FBitisler.end());
    }

    // Where "</" + ad + ">" first begins at or after konum; -1 when it does not. Asked with konum never going back.
    qsizetype Ilk(QStringView ad, qsizetype konum)
    {
        if (FBitisler.empty())
            return -1;
        quint64 h = 0;
        for (const QChar c : ad)
            h = Topla(Carp(h, Taban()), Kod(c));
        const quint64 anahtar = Anahtar(h, ad.size());
        // The same name as the last time goes on from where that search stopped.
        auto it = FSonAnahtar == anahtar ? FBitisler.begin() + FSonSira : FBitisler.end();
        if (it == FBitisler.end() || it->Anahtar != anahtar)
            it = std::lower_bound(FBitisler.begin(), FBitisler.end(), TBitis{anahtar, konum});
        while (it != FBitisler.end() && it->Anahtar == anahtar && it->Konum < konum)
            ++it;
        FSonAnahtar = anahtar;
        FSonSira = it - FBitisler.begin();
        for (; it != FBitisler.end() && it->Anahtar == anahtar; ++it) {
            if (FW.mid(it->Konum + 2, ad.size()) == ad && it->Konum + 2 + ad.size() < FW.size() &&
                FW[it->Konum + 2 + ad.size()] == QLatin1Char('>'))
                return it->Konum;
        }
        return -1;
    }

private:
    static constexpr quint64 kModul = (quint64(1) << 61) - 1;
    static constexpr qsizetype kTabloBit = 12;
    struct TBitis {
        quint64 Anahtar;
        qsizetype Konum; // of "</"
        bool operator<(const TBitis& b) const { return Anahtar != b.Anahtar ? Anahtar < b.Anahtar : Konum < b.Konum; }
    };

    static quint64 Carp(quint64 a, quint64 b)
    {
        const unsigned __int128 c = static_cast<unsigned __int128>(a) * b;
        const quint64 d = quint64(c & kModul) + quint64(c >> 61);
        return d >= kModul ? d - kModul : d;
    }
    static quint64 Topla(quint64 a, quint64 b)
    {
        const quint64 c = a + b;
        return c >= kModul ? c - kModul : c;
    }
    static quint64 Fark(quint64 a, quint64 b) { return a >= b ? a - b : a + kModul - b; }
    static quint64 Kod(QChar c) { return quint64(c.unicode()) + 1; }
    static quint64 Taban()
    {
        static const quint64 kTaban = 65537 + QRandomGenerator::system()->bounded(quint64(1) << 40);
        return kTaban;
    }
    // B^us from two small tables (low and high bits of us), grown as longer names come.
    quint64 Kuvvet(qsizetype us)
    {
        const qsizetype alt = us & ((qsizetype(1) << kTabloBit) - 1), ust = us >> kTabloBit;
        if (FAlt.empty()) {
            FAlt.push_back(1);
            for (qsizetype i = 1; i <= alt || i < (qsizetype(1) << kTabloBit); ++i)
                FAlt.push_back(Carp(FAlt.back(), Taban()));
            FUst.push_back(1);
        }
        while (qsizetype(FUst.size()) <= ust)
            FUst.push_back(Carp(FUst.back(), Carp(FAlt.back(), Taban())));
        return Carp(FAlt[alt], FUst[ust]);
    }
    // The hash of a name with its length mixed in.
    static quint64 Anahtar(quint64 h, qsizetype uzunluk)
    {
        static const quint64 kKarisim = 1 + QRandomGenerator::system()->bounded(kModul - 1);
        return Topla(h, Carp(quint64(uzunluk) + 1, kKarisim));
    }

    QStringView FW;
    std::vector<TBitis> FBitisler;
    std::vector<quint64> FAlt; // B^0 .. B^(2^kTabloBit - 1)
    std::vector<quint64> FUst; // B^(k * 2^kTabloBit)
    quint64 FSonAnahtar = 0;
    qsizetype FSonSira = 0;
};

} // namespace

bool TMosXml::XmlYukle(const QString& metin)
{
    Temizle();
    Xml = metin;
    QStringView w;
    {
        const qsizetype bas = metin.indexOf(QLatin1String("<mos>"));
        const qsizetype son = metin.lastIndexOf(QLatin1String("</mos>"));
        if (bas >= 0 && son >= bas + 5)
            w = QStringView(metin).mid(bas + 5, son - bas - 5);
    }
    // The text before konum has been taken: each step goes on after what it took, as if it had been cut off.
    TBitisDizini bitisler(w);
    const auto kimlikNo = [](QStringView ad) {
        return ad == QLatin1String("mosID")       ? 0
               : ad == QLatin1String("ncsID")     ? 1
               : ad == QLatin1String("messageID") ? 2
                                                  : -1;
    };
    bool kimlikVar[3] = {false, false, false};
    qsizetype konum = 0;
    int turSira = -1;
    std::array<QStringView, 3> son; // name, attributes and value of the last element, when it was not kept
    bool sonKaldi = false;
    for (;;) {
        const qsizetype a = w.indexOf(QLatin1Char('<'), konum);
        if (a < 0)
            break;
        const qsizetype b = w.indexOf(QLatin1Char('>'), a + 1);
        if (b < 0)
            break;
        QStringView etiket = w.mid(a + 1, b - a - 1);
        if (etiket.startsWith(QLatin1Char('/')))
            break;
        // A self-closing element ("<heartbeat/>", "<roReqAll/>") has its name without the slash and no value.
        const bool kendindenKapali = etiket.endsWith(QLatin1Char('/'));
        if (kendindenKapali) {
            etiket.chop(1);
            while (!etiket.isEmpty() && etiket.back().unicode() <= 0x20)
                etiket.chop(1);
        }
        const qsizetype bosluk = etiket.indexOf(QLatin1Char(' '));
        const QStringView ad = bosluk < 0 ? etiket : etiket.left(bosluk);
        const qsizetype k = kendindenKapali ? -1 : bitisler.Ilk(ad, b + 1);
        konum = k >= 0 ? k + ad.size() + 3 : b + 1;
        // Past kEnFazlaOge, only what the message is read by is kept: its ids and its message element. Every
        // running-order name begins with "ro".
        const bool tur = turSira < 0 && ad.startsWith(QLatin1String("ro")) && AkisMesajlari().contains(ad);
        const int kimlik = kimlikNo(ad);
        const QStringView parametre = bosluk < 0 ? QStringView() : etiket.mid(bosluk + 1);
        const QStringView deger = k >= 0 ? w.mid(b + 1, k - b - 1) : QStringView();
        sonKaldi = Ogeler.size() >= kEnFazlaOge && !tur && (kimlik < 0 || kimlikVar[kimlik]);
        if (sonKaldi) {
            son = {ad, parametre, deger};
            continue;
        }
        TXmlOge& oge = Ogeler.emplace_back();
        // A name like the one before shares its text: a message of many like elements costs no text per element.
        if (Ogeler.size() > 1 && Ogeler[Ogeler.size() - 2].Etiket == ad)
            oge.Etiket = Ogeler[Ogeler.size() - 2].Etiket;
        else
            oge.Etiket = ad.toString();
        oge.Parametre = parametre.toString();
        oge.Deger = deger.toString();
        if (tur)
            turSira = int(Ogeler.size() - 1);
        if (kimlik >= 0)
            kimlikVar[kimlik] = true;
    }
    // The type of a message without a message element is the name of its last element.
    if (sonKaldi)
        Ogeler.append({son[0].toString(), son[2].toString(), son[1].toString()});
    VeriMosID = OgeDeger(QStringLiteral("mosID"));
    VeriNcsID = OgeDeger(QStringLiteral("ncsID"));
    VeriMsgID = OgeDeger(QStringLiteral("messageID"));
    if (turSira >= 0) {
        VeriTur = Ogeler[turSira].Etiket;
        VeriRoID = EtiketIcMetin(Ogeler[turSira].Deger, QStringLiteral("roID"));
    }
    if (VeriTur.isEmpty() && !Ogeler.isEmpty())
        VeriTur = Ogeler.last().Etiket;
    return true;
}

int TMosXml::OgeBul(const QString& etiket, int kacinci) const
{
    int adet = 0;
    for (int i = 0; i < Ogeler.size(); ++i) {
        if (Ogeler[i].Etiket == etiket && adet++ == kacinci)
            return i;
    }
    return -1;
}

QString TMosXml::OgeDeger(const QString& etiket, int kacinci) const
{
    const int i = OgeBul(etiket, kacinci);
    return i < 0 ? QString() : Ogeler[i].Deger;
}

TXmlOgeDizi TMosXml::OgelerBul(const QString& etiket) const
{
    TXmlOgeDizi sonuc;
    for (const TXmlOge& oge : Ogeler) {
        if (oge.Etiket == etiket)
            sonuc.append(oge);
    }
    return sonuc;
}

QString TMosXml::TurDegerGetir() const
{
    return VeriTur.isEmpty() ? QString() : OgeDeger(VeriTur);
}

TXmlOge TMosXml::TurOgeGetir() const
{
    const int i = VeriTur.isEmpty() ? -1 : OgeBul(VeriTur);
    return i < 0 ? TXmlOge() : Ogeler[i];
}

QString TMosXml::TurAltOgeDeger(const QString& etiket) const
{
    return Kirp(EtiketIcMetin(TurDegerGetir(), etiket));
}

QStringList TMosXml::TurAltOgelerDizi(const QString& etiket, bool kirp) const
{
    return EtiketParcalari(TurDegerGetir(), etiket, kirp);
}

// Removes every span from a to the first b after it, marks included. What stays is copied once: removing each span
// in place would move the rest of the text every time.
void TMosXml::AraliklariSil(QString& metin, const QString& a, const QString& b)
{
    QString sonuc;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = metin.indexOf(a, konum);
        if (i < 0)
            break;
        const qsizetype j = metin.indexOf(b, i + a.size());
        if (j < 0)
            break;
        if (konum == 0)
            sonuc.reserve(metin.size());
        sonuc += QStringView(metin).mid(konum, i - konum);
        konum = j + b.size();
    }
    if (konum == 0)
        return;
    sonuc += QStringView(metin).mid(konum);
    metin = sonuc;
}

void TMosXml::GizliVeYorumDuzelt(QString& m, const TAyar& ayar)
{
    if (ayar.Mos_ParGizle && ayar.Mos_ParGizleMetinAdet > 0 && !m.isEmpty()) {
        for (const TAyar::TParGizleCift& cift : ayar.Mos_ParGizleMetinDizi) {
            if (!cift[0].isEmpty() && !cift[1].isEmpty())
                AraliklariSil(m, cift[0], cift[1]);
        }
    }

    const QString& a = ayar.Mos_YorumAyiracA;
    const QString& b = ayar.Mos_YorumAyiracB;
    if (ayar.Mos_YorumAyiraclar && !Kirp(a).isEmpty() && !Kirp(b).isEmpty()) {
        // The search goes on after what was put in, so marks that the new text itself contains are not met again;
        // the result is built once instead of replacing each span in place.
        QString sonuc;
        qsizetype konum = 0;
        for (;;) {
            const qsizetype i = m.indexOf(a, konum);
            if (i < 0)
                break;
            const qsizetype j = m.indexOf(b, i + a.size());
            if (j < 0)
                break;
            QString ic = m.mid(i + a.size(), j - i - a.size());
            ic.replace(QLatin1String("<p>"), QLatin1String("<p><pi>"));
            ic.replace(QLatin1String("</p>"), QLatin1String("</pi></p>"));
            sonuc += QStringView(m).mid(konum, i - konum);
            sonuc += QLatin1String("<pi>") + ic + QLatin1String("</pi>");
            konum = j + b.size();
        }
        if (konum > 0) {
            sonuc += QStringView(m).mid(konum);
            m = sonuc;
        }
    }
}

QString TMosXml::VeriDuzelt(const QString& girdi, const TAyar& ayar)
{
    QString m = girdi;
    AraliklariSil(m, QStringLiteral("<storyPresenterRR>"), QStringLiteral("</storyPresenterRR>"));
    AraliklariSil(m, QStringLiteral("<colf>"), QStringLiteral("</colf>"));
    AraliklariSil(m, QStringLiteral("<colb>"), QStringLiteral("</colb>"));
    m.replace(QLatin1String("&#0091;"), QLatin1String("["));
    m.replace(QLatin1String("&#0093;"), QLatin1String("]"));

    GizliVeYorumDuzelt(m, ayar);

    static const QString kItemA = QStringLiteral("<storyItem>");
    static const QString kItemB = QStringLiteral("</storyItem>");
    if (ayar.Mos_EkMetinler) {
        QString sonuc;
        qsizetype konum = 0;
        for (;;) {
            const qsizetype i = m.indexOf(kItemA, konum);
            if (i < 0)
                break;
            const qsizetype j = m.indexOf(kItemB, i + kItemA.size());
            if (j < 0)
                break;
            sonuc += QStringView(m).mid(konum, i - konum);
            konum = j + kItemB.size();
            const QString ozet = EtiketIcMetin(m.mid(i, konum - i), QStringLiteral("mosAbstract"));
            if (ozet.isEmpty())
                continue;
            // The search goes on behind the new start tag, inside the abstract: a story item begun there runs to
            // the end tag put after it and has no abstract, so it goes with that end tag.
            const qsizetype ic = ozet.indexOf(kItemA);
            sonuc += QLatin1String("<storyItem>&#x25B6;&#xFE0F;");
            if (ic < 0)
                sonuc += ozet + kItemB;
            else
                sonuc += QStringView(ozet).left(ic);
        }
        if (konum > 0) {
            sonuc += QStringView(m).mid(konum);
            m = sonuc;
        }
    } else {
        AraliklariSil(m, kItemA, kItemB);
    }
    return m;
}
