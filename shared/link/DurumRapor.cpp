/*
 * Writes and reads the engine's status report text. Yaz wraps one DURUM element, an optional NDI
 * element and the device elements (grouped by kind) in LUMASCRIP, escaping texts with
 * OznitelikKodla. Oku does not parse XML: Eleman finds each element by its opening text, and
 * Oznitelik pulls attributes out by name, so attribute order and extra attributes make no
 * difference. HizOku uses the same helpers but accepts only a strictly read whole number.
 */
#include "DurumRapor.h"

#include <shared/text/GenelYardimci.h>

#include <QStringView>

namespace {

const QString kSon = QStringLiteral("/>");

QString Sayi(double deger)
{
    return QString::number(YuvarlaCift(deger));
}

// The piece from bas (at or after nereden) to the first "/>" after it, both included; empty when either is
// missing. nereden moves past the piece.
QStringView Eleman(QStringView metin, QStringView bas, qsizetype& nereden)
{
    // nereden carries the position between calls, so repeated calls walk successive elements. For
    // `<A x="1"/><A x="2"/>` with bas `<A ` and nereden 0, "/>" is found at 8 and nereden becomes
    // 10, so the next call finds the second element.
    const qsizetype b = metin.indexOf(bas, nereden);
    if (b < 0) {
        // On a miss, nereden jumps to the end, and the loops in Oku stop.
        nereden = metin.size();
        return {};
    }
    const qsizetype s = metin.indexOf(kSon, b + bas.size());
    if (s < 0) {
        nereden = metin.size();
        return {};
    }
    nereden = s + kSon.size();
    return metin.sliced(b, nereden - b);
}

QString Oznitelik(QStringView eleman, QStringView ad)
{
    // Every occurrence of the name is tried, and only one followed directly by `="` is taken. A
    // value that happens to contain the name is therefore passed over.
    for (qsizetype i = eleman.indexOf(ad); i >= 0; i = eleman.indexOf(ad, i + 1)) {
        const qsizetype deger = i + ad.size();
        if (eleman.sliced(deger).startsWith(u"=\"")) {
            const qsizetype bas = deger + 2;
            const qsizetype son = eleman.indexOf(u'"', bas);
            if (son < 0)
                return {};
            QString d = Kirp(eleman.sliced(bas, son - bas).toString());
            // &quot; is undone here and the remaining entities by HtmlKarakterCoz, after the value
            // has been trimmed.
            d.replace(QLatin1String("&quot;"), QLatin1String("\""));
            return HtmlKarakterCoz(d);
        }
    }
    return {};
}

qint32 OznitelikSayi(QStringView eleman, QStringView ad)
{
    // The double fields of the report are read back through this qint32 reader, so they come back
    // as whole numbers.
    return TamSayiOkuGevsek(Oznitelik(eleman, ad));
}

} // namespace

QString TDurumRapor::OznitelikKodla(const QString& deger)
{
    QString s;
    s.reserve(deger.size());
    // Each character is escaped on its own; `a"b` becomes `a&quot;b`.
    for (const QChar c : deger) {
        switch (c.unicode()) {
        case u'&':
            s += QLatin1String("&amp;");
            break;
        case u'<':
            s += QLatin1String("&lt;");
            break;
        case u'>':
            s += QLatin1String("&gt;");
            break;
        case u'"':
            s += QLatin1String("&quot;");
            break;
        default:
            s += c;
        }
    }
    return s;
}

QString TDurumRapor::Yaz() const
{
    const auto o = [](const QString& s) { return OznitelikKodla(s); };
    // "\r" follows the opening wrapper and each device element, but not the DURUM or NDI element.
    QString m = QStringLiteral("<LUMASCRIP>\r");
    m += QStringLiteral("<DURUM PrompterHiz=\"%1\" PrompterKonumOran=\"%2\" PrompterAktifHaber=\"%3\" "
                        "YayinCerceveYuk=\"%4\" YayinKayanYuk=\"%5\" YayinKayanKonum=\"%6\" Monitor=\"%7\" "
                        "CC=\"%8\" />")
             .arg(Sayi(PrompterHiz), Sayi(PrompterKonumOran), o(PrompterAktifHaber), Sayi(YayinCerceveYuk),
                  Sayi(YayinKayanYuk), Sayi(YayinKayanKonum), QString::number(Monitor), o(CC));
    // The NDI attribute names do not match the field names: Kanal carries YayinAdi, and YayinAdi
    // carries BilgiYayinAdi. Oku reverses the same mapping.
    if (Ndi)
        m += QStringLiteral("<NDI Aktif=\"%1\" Kanal=\"%2\" Fps=\"%3\" YayinAdi=\"%4\" YayinAdres=\"%5\" />")
                 .arg(Ndi->YayinAktif ? QStringLiteral("1") : QStringLiteral("0"), o(Ndi->YayinAdi),
                      Sayi(Ndi->YayinFPS), o(Ndi->BilgiYayinAdi), o(Ndi->BilgiYayinAdres));
    // The engine lists the kinds in this order; a report built out of order is written in it all the same.
    for (const TCihazTur tur : {TCihazTur::Kumanda, TCihazTur::Elcik, TCihazTur::Usb}) {
        // Each kind makes a full pass over Cihazlar, so devices of one kind keep their relative
        // order.
        for (const TCihaz& c : Cihazlar) {
            if (c.Tur != tur)
                continue;
            switch (tur) {
            case TCihazTur::Kumanda:
                m += QStringLiteral("<KUMANDA Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\" Durum=\"%5\" />\r")
                         .arg(o(c.Tip), o(c.TurAd), o(c.Model), o(c.Seri), QString::number(c.Durum));
                break;
            case TCihazTur::Elcik:
                // This element and KUMANDAUSB have no blank before "/>". Oku still finds them
                // because it searches only for "/>".
                m += QStringLiteral("<KUMANDAELCIK Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\" Pil=\"%5\" "
                                    "Mesafe=\"%6\" Durum=\"%7\"/>\r")
                         .arg(o(c.Tip), o(c.TurAd), o(c.Model), o(c.Seri), QString::number(c.Pil),
                              QString::number(c.Mesafe), QString::number(c.Durum));
                break;
            case TCihazTur::Usb:
                m += QStringLiteral("<KUMANDAUSB Tip=\"%1\" TurAd=\"%2\" Model=\"%3\" Seri=\"%4\"/>\r")
                         .arg(o(c.Tip), o(c.TurAd), o(c.Model), o(c.Seri));
                break;
            }
        }
    }
    m += QStringLiteral("</LUMASCRIP>");
    return m;
}

std::optional<qint32> TDurumRapor::HizOku(const QString& mesaj)
{
    qsizetype yer = 0;
    qint32 deger = 0;
    // Only the first DURUM element is consulted. Its " Hiz" attribute must pass TamSayiOkuKati,
    // otherwise the result is empty.
    if (!TamSayiOkuKati(Oznitelik(Eleman(mesaj, u"<DURUM ", yer), u" Hiz"), deger))
        return std::nullopt;
    return deger;
}

TDurumRapor TDurumRapor::Oku(const QString& rapor, int cihazSinir)
{
    TDurumRapor r;
    const QStringView metin(rapor);
    qsizetype yer = 0;
    // The attribute names of the DURUM and NDI elements are searched with their leading blank.
    const QStringView durum = Eleman(metin, u"<DURUM ", yer);
    r.PrompterHiz = OznitelikSayi(durum, u" PrompterHiz");
    r.PrompterKonumOran = OznitelikSayi(durum, u" PrompterKonumOran");
    r.PrompterAktifHaber = Oznitelik(durum, u" PrompterAktifHaber");
    r.YayinCerceveYuk = OznitelikSayi(durum, u" YayinCerceveYuk");
    r.YayinKayanYuk = OznitelikSayi(durum, u" YayinKayanYuk");
    r.YayinKayanKonum = OznitelikSayi(durum, u" YayinKayanKonum");
    r.Monitor = OznitelikSayi(durum, u" Monitor");
    r.CC = Oznitelik(durum, u" CC");

    // The search starts over from 0, so an NDI element placed before DURUM is still found.
    yer = 0;
    const QStringView ndi = Eleman(metin, u"<NDI ", yer);
    // A missing or unclosed NDI element leaves Ndi without a value.
    if (!ndi.isEmpty()) {
        TNdi n;
        n.YayinAktif = Oznitelik(ndi, u" Aktif") == QLatin1String("1");
        n.YayinAdi = Oznitelik(ndi, u" Kanal");
        n.YayinFPS = OznitelikSayi(ndi, u" Fps");
        n.BilgiYayinAdi = Oznitelik(ndi, u" YayinAdi");
        n.BilgiYayinAdres = Oznitelik(ndi, u" YayinAdres");
        r.Ndi = n;
    }

    // The trailing blank keeps the three kinds apart.
    const struct {
        const char16_t* Bas;
        TCihazTur Tur;
    } kTurler[] = {
        {u"<KUMANDA ", TCihazTur::Kumanda}, {u"<KUMANDAELCIK ", TCihazTur::Elcik}, {u"<KUMANDAUSB ", TCihazTur::Usb}};
    // Each kind scans the whole text from the start, so the kept rows follow the fixed kind order
    // whatever order the text uses.
    for (const auto& t : kTurler) {
        yer = 0;
        while (yer < metin.size()) {
            const QStringView e = Eleman(metin, QStringView(t.Bas), yer);
            if (e.isEmpty())
                break;
            // The limit is shared by all kinds. With cihazSinir 2 and three controllers, two are
            // kept, the third is counted, and every hand-set and USB element after them is only
            // counted. A limit of 0 keeps no rows.
            if (r.Cihazlar.size() >= cihazSinir) {
                ++r.CihazFazla;
                continue;
            }
            TCihaz c;
            c.Tur = t.Tur;
            // Device attribute names are searched without a leading blank, unlike those of DURUM
            // and NDI.
            c.Tip = Oznitelik(e, u"Tip");
            c.TurAd = Oznitelik(e, u"TurAd");
            c.Model = Oznitelik(e, u"Model");
            c.Seri = Oznitelik(e, u"Seri");
            // USB rows keep Durum at 0, and only hand-sets get Pil and Mesafe.
            if (t.Tur != TCihazTur::Usb)
                c.Durum = OznitelikSayi(e, u"Durum");
            if (t.Tur == TCihazTur::Elcik) {
                c.Pil = OznitelikSayi(e, u"Pil");
                c.Mesafe = OznitelikSayi(e, u"Mesafe");
            }
            r.Cihazlar.append(std::move(c));
        }
    }
    return r;
}
