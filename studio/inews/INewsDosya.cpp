/*
 * Turns iNews server text into story entries: listing lines become entries keyed by story name, a
 * downloaded story's head, meta, fields and body become one script HTML block, and queue lists
 * convert between stored and split form. Listing parsing and story parsing are separate steps, so
 * an entry gets its Kod from the listing line and its text only after a download. Field texts pass
 * through AlanMetni before they reach the script.
 */
#include "INewsDosya.h"

#include <shared/settings/Ayar.h>
#include <studio/mos/MosXml.h>
#include <shared/text/GenelYardimci.h>

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A field's text as it goes into the script: its markup dropped and the rest escaped, so a title from the
// newsroom can never open an element of its own.
QString AlanMetni(const QString& ham)
{
    // Characters between a '<' and the next '>' are dropped; a '>' with no '<' before it is
    // dropped too.
    QString s;
    bool etikette = false;
    for (const QChar c : ham) {
        if (c == QLatin1Char('<'))
            etikette = true;
        else if (c == QLatin1Char('>'))
            etikette = false;
        else if (!etikette)
            s.append(c);
    }
    // Decoded and then encoded again, so an entity already in the field and a bare character come
    // out in one form.
    s = HtmlKarakterCoz(s);
    s = HtmlKarakterKodla(s);
    // Quotes are escaped as well, since the page number also goes inside a name="..." attribute.
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

qint32 MetaSayi(const QString& deger)
{
    bool tamam = false;
    // Not a base-10 integer, including an empty value, gives 0.
    const qint32 n = Kirp(deger).toInt(&tamam, 10);
    return tamam ? n : 0;
}

} // namespace

bool INewsListeSatiriCoz(const QString& satir, TINewsDosya& dosya)
{
    dosya.Temizle();
    const QString ilk = satir.section(QLatin1Char(' '), 0, 0);
    // A second character 'f' in the first word marks a floated story.
    if (ilk.size() >= 2 && ilk.at(1) == QLatin1Char('f'))
        return false;
    dosya.Tanim = satir;
    QString kalan = satir;
    while (!kalan.isEmpty()) {
        const qsizetype b = kalan.indexOf(QLatin1Char(' '));
        const QString kelime = b < 0 ? kalan : kalan.left(b);
        // The rest is trimmed after each word, so runs of blanks count as one separator.
        kalan = b < 0 ? QString() : Kirp(kalan.mid(b + 1));
        // A time of day with seconds has two colons too, but only 8 characters.
        if (kelime.size() > 8 && kelime.count(QLatin1Char(':')) == 2) {
            // Kod is the story name up to its first colon: for "SPOR:01:A0 x" it is "SPOR" and Ad
            // is "x".
            dosya.Kod = kelime.section(QLatin1Char(':'), 0, 0);
            dosya.Ad = kalan;
            dosya.Etiket = kelime + QLatin1Char(' ') + kalan;
            return true;
        }
    }
    // No story name in the line: Kod and Ad stay empty and the label is a single blank.
    dosya.Etiket = QStringLiteral(" ");
    return true;
}

TINewsDosyaListe INewsListeCoz(const QStringList& satirlar)
{
    TINewsDosyaListe sonuc;
    for (const QString& satir : satirlar) {
        TINewsDosya d;
        if (INewsListeSatiriCoz(satir, d))
            sonuc.append(d);
    }
    return sonuc;
}

TINewsDosya INewsHikayeCoz(const QString& metin, const TAyar& ayar)
{
    TINewsDosya d;
    d.Veri = metin;

    const QString bas = EtiketIcMetin(metin, QStringLiteral("head"));
    if (!bas.isEmpty()) {
        d.Veri_StoryID = Kirp(EtiketIcMetin(bas, QStringLiteral("storyid")));
        const QString meta = IlkArasi(bas, QStringLiteral("<meta "), QStringLiteral(">"));
        if (!meta.isEmpty()) {
            // Each blank-separated pair is read; "break" and "float" count by name alone, with or
            // without a value.
            for (const QString& oge : meta.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const qsizetype e = oge.indexOf(QLatin1Char('='));
                const QString ad = e < 0 ? oge : oge.left(e);
                const QString deger = e < 0 ? QString() : oge.mid(e + 1);
                if (AsciiEsit(ad, QStringLiteral("words")))
                    d.Veri_MetaWords = MetaSayi(deger);
                else if (AsciiEsit(ad, QStringLiteral("rate")))
                    d.Veri_MetaRate = MetaSayi(deger);
                else if (AsciiEsit(ad, QStringLiteral("break")))
                    d.Veri_MetaBreak = true;
                else if (AsciiEsit(ad, QStringLiteral("float")))
                    d.Veri_MetaFloat = true;
            }
            // A rate of 0 gives 0 instead of dividing by zero; words=120, rate=180 gives
            // 120*60/180 = 40 seconds.
            d.Veri_MetaSure = d.Veri_MetaRate == 0
                                  ? 0
                                  : qint32(YuvarlaCift(double(d.Veri_MetaWords) * 60.0 / double(d.Veri_MetaRate)));
        }
    }

    const QString alanlar = EtiketIcMetin(metin, QStringLiteral("fields"));
    if (!alanlar.isEmpty()) {
        const auto alan = [&](const char* id) {
            // Matches only the exact "<f id=name>" form; any other spelling of the field leaves it
            // empty.
            return Kirp(IlkArasi(alanlar, QStringLiteral("<f id=%1>").arg(QLatin1String(id)), QStringLiteral("</f>")));
        };
        d.Veri_Presenter = alan("presenter");
        d.Veri_Title = alan("title");
        d.Veri_Sayfa = alan("page-number");
        d.Veri_VShot = alan("v-shot");
        d.Veri_VFormat = alan("v-format");
    }

    QString govde = EtiketIcMetin(metin, QStringLiteral("body"));
    if (ayar.INews_CCGizle) {
        // The paragraph-wrapped form goes first, so its <p> shell is removed with it rather than
        // left empty by the bare pass.
        TMosXml::AraliklariSil(govde, QStringLiteral("<p><cc>"), QStringLiteral("</cc></p>"));
        TMosXml::AraliklariSil(govde, QStringLiteral("<cc>"), QStringLiteral("</cc>"));
    }

    QString on;
    if (!d.Veri_Title.isEmpty()) {
        // The empty id is kept byte for byte: the stories' heading ids are filled in later by
        // matching this exact prefix.
        on = QStringLiteral("<h1 id=\"\"");
        if (!d.Veri_Sayfa.isEmpty())
            on += QStringLiteral(" name=\"") + AlanMetni(d.Veri_Sayfa) + QLatin1Char('"');
        on += QLatin1Char('>');
        if (ayar.Mos_BasliktaSayfaGoster && !d.Veri_Sayfa.isEmpty())
            on += QStringLiteral("<pagenum>[") + AlanMetni(d.Veri_Sayfa) + QStringLiteral("]</pagenum>");
        on += AlanMetni(d.Veri_Title) + QStringLiteral("</h1>") + kCrLf;
    }
    if (!d.Veri_Presenter.isEmpty())
        on += QStringLiteral("<storyPresenter>") + AlanMetni(d.Veri_Presenter) + QStringLiteral("</storyPresenter>") +
              kCrLf;
    d.Veri_Body = on + govde;
    return d;
}

QString INewsHikayeKusur(const QString& metin)
{
    if (Kirp(metin).isEmpty())
        return QStringLiteral("empty file");
    for (const char* ad : {"head", "fields", "body"}) {
        const QString ac = QStringLiteral("<%1>").arg(QLatin1String(ad));
        const qsizetype bas = metin.indexOf(ac);
        // The close is looked for only after the open, so a stray close before it still counts as
        // missing.
        if (bas >= 0 && metin.indexOf(QStringLiteral("</%1>").arg(QLatin1String(ad)), bas + ac.size()) < 0)
            return QStringLiteral("no </%1>").arg(QLatin1String(ad));
    }
    if (!metin.contains(QLatin1String("<body>")))
        return QStringLiteral("no body");
    return {};
}

QString INewsVeriDuzelt(const QString& metin, const TAyar& ayar)
{
    QString m = metin;
    TMosXml::GizliVeYorumDuzelt(m, ayar);
    return m;
}

QStringList INewsKuyruklar(const QString& liste)
{
    QStringList sonuc;
    QString l = liste;
    // "A;B\r\nC" becomes A, B and C; the empty piece between \r and \n is dropped.
    l.replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QLatin1Char(';'), QLatin1Char('\n'));
    for (const QString& parca : l.split(QLatin1Char('\n'))) {
        const QString kuyruk = Kirp(parca);
        if (!kuyruk.isEmpty())
            sonuc.append(kuyruk);
    }
    return sonuc;
}

QString INewsKuyrukMetin(const QStringList& kuyruklar)
{
    QString metin;
    for (const QString& k : kuyruklar)
        metin += k + QLatin1Char(';');
    return metin;
}
