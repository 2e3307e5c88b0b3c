#include "MosXml.h"

#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>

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

QString MosArasi(const QString& metin, const QString& a, const QString& b)
{
    const qsizetype i = metin.indexOf(a);
    if (i < 0)
        return {};
    const qsizetype j = metin.indexOf(b, i + a.size());
    if (j < 0)
        return {};
    return metin.mid(i + a.size(), j - i - a.size());
}

QString MosIcMetin(const QString& metin, const QString& ad)
{
    return MosArasi(metin, QLatin1Char('<') + ad + QLatin1Char('>'), QStringLiteral("</") + ad + QLatin1Char('>'));
}

QStringList MosParcalar(const QString& metin, const QString& ad, bool ic)
{
    const QString a = QLatin1Char('<') + ad + QLatin1Char('>');
    const QString b = QStringLiteral("</") + ad + QLatin1Char('>');
    QStringList sonuc;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = metin.indexOf(a, konum);
        if (i < 0)
            break;
        const qsizetype j = metin.indexOf(b, i + a.size());
        if (j < 0)
            break;
        sonuc.append(ic ? metin.mid(i + a.size(), j - i - a.size()) : metin.mid(i, j + b.size() - i));
        konum = j + b.size();
    }
    return sonuc;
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
        const qsizetype son = c == QLatin1Char('&') ? metin.indexOf(QLatin1Char(';'), i + 1) : -1;
        if (son < 0 || son - i > 12) {
            sonuc += c;
            ++i;
            continue;
        }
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

bool TMosXml::XmlYukle(const QString& metin)
{
    Temizle();
    Xml = metin;
    QString w;
    {
        const qsizetype bas = metin.indexOf(QLatin1String("<mos>"));
        const qsizetype son = metin.lastIndexOf(QLatin1String("</mos>"));
        if (bas >= 0 && son >= bas + 5)
            w = metin.mid(bas + 5, son - bas - 5);
    }
    for (;;) {
        const qsizetype a = w.indexOf(QLatin1Char('<'));
        if (a < 0)
            break;
        const qsizetype b = w.indexOf(QLatin1Char('>'), a + 1);
        if (b < 0)
            break;
        QString etiket = w.mid(a + 1, b - a - 1);
        if (etiket.startsWith(QLatin1Char('/')))
            break;
        // A self-closing element ("<heartbeat/>", "<roReqAll/>") has its name without the slash and no value.
        const bool kendindenKapali = etiket.endsWith(QLatin1Char('/'));
        if (kendindenKapali)
            etiket = KirpSag(etiket.chopped(1));
        TXmlOge oge;
        const qsizetype bosluk = etiket.indexOf(QLatin1Char(' '));
        oge.Etiket = bosluk < 0 ? etiket : etiket.left(bosluk);
        if (bosluk >= 0)
            oge.Parametre = etiket.mid(bosluk + 1);
        const QString kapanis = QStringLiteral("</") + oge.Etiket + QLatin1Char('>');
        const qsizetype k = kendindenKapali ? -1 : w.indexOf(kapanis, b + 1);
        if (k >= 0) {
            oge.Deger = w.mid(b + 1, k - b - 1);
            w.remove(0, k + kapanis.size());
        } else {
            w.remove(0, b + 1);
        }
        Ogeler.append(oge);
    }
    VeriMosID = OgeDeger(QStringLiteral("mosID"));
    VeriNcsID = OgeDeger(QStringLiteral("ncsID"));
    VeriMsgID = OgeDeger(QStringLiteral("messageID"));
    for (const TXmlOge& oge : Ogeler) {
        if (AkisMesajlari().contains(oge.Etiket)) {
            VeriTur = oge.Etiket;
            VeriRoID = MosIcMetin(oge.Deger, QStringLiteral("roID"));
            break;
        }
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
    return Kirp(MosIcMetin(TurDegerGetir(), etiket));
}

QStringList TMosXml::TurAltOgelerDizi(const QString& etiket, bool kirp) const
{
    return MosParcalar(TurDegerGetir(), etiket, kirp);
}

// Removes every span from a to the first b after it, marks included.
void TMosXml::AraliklariSil(QString& metin, const QString& a, const QString& b)
{
    qsizetype konum = 0;
    for (;;) {
        const qsizetype i = metin.indexOf(a, konum);
        if (i < 0)
            return;
        const qsizetype j = metin.indexOf(b, i + a.size());
        if (j < 0)
            return;
        metin.remove(i, j + b.size() - i);
        konum = i;
    }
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
            const QString yeni = QStringLiteral("<pi>") + ic + QStringLiteral("</pi>");
            m.replace(i, j + b.size() - i, yeni);
            // On after what was put in: marks that the new text itself contains are not met again.
            konum = i + yeni.size();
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
        qsizetype konum = 0;
        for (;;) {
            const qsizetype i = m.indexOf(kItemA, konum);
            if (i < 0)
                break;
            const qsizetype j = m.indexOf(kItemB, i + kItemA.size());
            if (j < 0)
                break;
            const qsizetype uzunluk = j + kItemB.size() - i;
            const QString ozet = MosIcMetin(m.mid(i, uzunluk), QStringLiteral("mosAbstract"));
            if (ozet.isEmpty()) {
                m.remove(i, uzunluk);
                konum = i;
            } else {
                m.replace(i, uzunluk, QStringLiteral("<storyItem>&#x25B6;&#xFE0F;") + ozet + kItemB);
                konum = i + kItemA.size();
            }
        }
    } else {
        AraliklariSil(m, kItemA, kItemB);
    }
    return m;
}
