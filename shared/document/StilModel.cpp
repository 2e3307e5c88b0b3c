/*
 * Parses a CSS style sheet into simple rules and computes element styles with a browser-like
 * cascade. Each rule holds a tag, classes, attribute tests and an optional ::after mark. An
 * element first inherits its parent's values, then gets the built-in tag defaults, presentational
 * attributes, sheet rules in file order, and finally its inline style attribute. Coz runs once per
 * sheet: it drops @-blocks, nested blocks and unsupported selectors, then caches the html and body
 * styles that GovdeHesapla reuses. Sonra collects ::after content separately. Bildirimler turns
 * declaration text into (name, value) lists for defaults, sheet rules and inline styles alike.
 */
#include "StilModel.h"

#include <shared/text/GenelYardimci.h>

#include <QHash>
#include <QRegularExpression>
#include <QTextCharFormat>

#include <cmath>

namespace {

using TBildirim = std::vector<std::pair<QString, QString>>;

// What a browser gives an element before any sheet.
const QHash<QString, QString>& VarsayilanTablo()
{
    // Keyed by lower-case tag names; Hesapla looks up the name exactly as it receives it.
    static const QHash<QString, QString> t = {
        {"body", "margin: 8px"},
        {"h1", "font-size: 2em; font-weight: bold; margin-top: 0.67em; margin-bottom: 0.67em"},
        {"h2", "font-size: 1.5em; font-weight: bold; margin-top: 0.83em; margin-bottom: 0.83em"},
        {"h3", "font-size: 1.17em; font-weight: bold; margin-top: 1em; margin-bottom: 1em"},
        {"h4", "font-weight: bold; margin-top: 1.33em; margin-bottom: 1.33em"},
        {"h5", "font-size: 0.83em; font-weight: bold; margin-top: 1.67em; margin-bottom: 1.67em"},
        {"h6", "font-size: 0.67em; font-weight: bold; margin-top: 2.33em; margin-bottom: 2.33em"},
        {"p", "margin-top: 1em; margin-bottom: 1em"},
        {"b", "font-weight: bold"},
        {"strong", "font-weight: bold"},
        {"th", "font-weight: bold; text-align: center"},
        {"i", "font-style: italic"},
        {"em", "font-style: italic"},
        {"cite", "font-style: italic"},
        {"var", "font-style: italic"},
        {"dfn", "font-style: italic"},
        {"address", "font-style: italic"},
        {"u", "text-decoration: underline"},
        {"ins", "text-decoration: underline"},
        {"s", "text-decoration: line-through"},
        {"strike", "text-decoration: line-through"},
        {"del", "text-decoration: line-through"},
        {"a", "color: #0000EE; text-decoration: underline"},
        {"sub", "vertical-align: sub"},
        {"sup", "vertical-align: super"},
        {"small", "font-size: 0.83em"},
        {"big", "font-size: 1.2em"},
        {"pre", "font-family: monospace; white-space: pre; margin-top: 1em; margin-bottom: 1em"},
        {"code", "font-family: monospace"},
        {"tt", "font-family: monospace"},
        {"kbd", "font-family: monospace"},
        {"samp", "font-family: monospace"},
        {"blockquote", "margin: 1em 40px"},
        {"ul", "margin-top: 1em; margin-bottom: 1em; padding-left: 40px"},
        {"ol", "margin-top: 1em; margin-bottom: 1em; padding-left: 40px"},
        {"menu", "padding-left: 40px"},
        {"dir", "padding-left: 40px"},
        {"dd", "margin-left: 40px"},
        {"dl", "margin-top: 1em; margin-bottom: 1em"},
        {"center", "text-align: center"},
        {"hr", "margin-top: 0.5em; margin-bottom: 0.5em; height: 2px; background-color: #A0A0A0"},
        {"head", "display: none"},
        {"script", "display: none"},
        {"style", "display: none"},
        {"title", "display: none"},
        {"meta", "display: none"},
        {"link", "display: none"},
        {"template", "display: none"},
    };
    return t;
}

const QHash<QString, TBildirim>& VarsayilanBildirim()
{
    // Parsed once on first use; the lambda builds the static table a single time.
    static const QHash<QString, TBildirim> t = [] {
        QHash<QString, TBildirim> h;
        for (auto it = VarsayilanTablo().cbegin(); it != VarsayilanTablo().cend(); ++it)
            h.insert(it.key(), TStilModel::Bildirimler(it.value()));
        return h;
    }();
    return t;
}

// oz is a flat list of name and value pairs, and the first matching name wins. A trailing name
// with no value is ignored. var tells an empty value apart from a missing attribute.
QString Oznitelik(const QStringList& oz, const QString& ad, bool* var = nullptr)
{
    for (int i = 0; i + 1 < oz.size(); i += 2) {
        if (AsciiEsit(oz[i], ad)) {
            if (var)
                *var = true;
            return oz[i + 1];
        }
    }
    if (var)
        *var = false;
    return {};
}

// A CSS length; em relative to emPx, % relative to yuzde.
std::optional<double> Uzunluk(QString v, double emPx, double yuzde)
{
    // Examples: "1.5em" with emPx 16 gives 24, "12pt" gives 16, and "50%" with yuzde 200 gives
    // 100. A bare number counts as px, "auto" gives 0, and unparsable text gives nullopt.
    v = AsciiKucuk(Kirp(v));
    double kat = 1;
    if (v.endsWith(u"px"))
        v.chop(2);
    else if (v.endsWith(u"em"))
        v.chop(2), kat = emPx;
    else if (v.endsWith(u"pt"))
        v.chop(2), kat = 96.0 / 72.0;
    else if (v.endsWith(u'%'))
        v.chop(1), kat = yuzde / 100.0;
    else if (v == u"auto")
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d * kat;
}

// Expands one to four lengths into top, right, bottom, left order, so "10px 20px" gives
// {10,20,10,20}. Unparsable parts are dropped before counting, and percentages resolve to 0. No
// usable part gives an empty vector, which callers treat as no change.
std::vector<double> Kutu(const QString& deger, double emPx)
{
    std::vector<double> d;
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    for (const QString& p : deger.split(bosluk, Qt::SkipEmptyParts))
        if (auto u = Uzunluk(p, emPx, 0))
            d.push_back(*u);
    if (d.size() == 1)
        return {d[0], d[0], d[0], d[0]};
    if (d.size() == 2)
        return {d[0], d[1], d[0], d[1]};
    if (d.size() == 3)
        return {d[0], d[1], d[2], d[1]};
    if (d.size() >= 4)
        return {d[0], d[1], d[2], d[3]};
    return {};
}

// Keywords map to fixed px, while smaller and larger scale the parent size. em and % are both
// relative to the parent, so with a parent of 20, "150%" gives 30 and "2em" gives 40.
std::optional<double> FontBoyut(const QString& deger, double ust)
{
    const QString v = AsciiKucuk(Kirp(deger));
    static const QHash<QString, double> anahtar = {{"xx-small", 9},  {"x-small", 10},  {"small", 13},
                                                   {"medium", 16},   {"large", 18},    {"x-large", 24},
                                                   {"xx-large", 32}, {"xxx-large", 48}};
    if (anahtar.contains(v))
        return anahtar.value(v);
    if (v == u"smaller")
        return ust * 0.83;
    if (v == u"larger")
        return ust * 1.2;
    return Uzunluk(v, ust, ust);
}

} // namespace

TStilModel::TStilModel()
{
    Coz(QString());
}

TStilModel::TStilModel(const QString& sayfa)
{
    Coz(sayfa);
}

// Reads rgb() or rgba() with channels clamped to 0-255 and alpha to 0-1. Otherwise it accepts
// "transparent" or any name QColor understands. Empty or unknown text gives nullopt.
std::optional<QColor> TStilModel::RenkOku(const QString& deger)
{
    const QString v = Kirp(deger);
    if (v.isEmpty())
        return std::nullopt;
    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*(?:,\\s*([0-9.]+)\\s*)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = rgb.match(v);
    if (m.hasMatch()) {
        QColor c(qBound(0, m.captured(1).toInt(), 255), qBound(0, m.captured(2).toInt(), 255),
                 qBound(0, m.captured(3).toInt(), 255));
        if (m.capturedLength(4) > 0)
            c.setAlphaF(float(qBound(0.0, m.captured(4).toDouble(), 1.0)));
        return c;
    }
    if (AsciiEsit(v, QStringLiteral("transparent")))
        return QColor(0, 0, 0, 0);
    QColor c(v);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

// Splits on ';' outside quotes and cuts each piece at its first ':'. The name is trimmed and
// lower-cased, and "!important" is stripped without adding any precedence. Pieces with no name are
// dropped. Order and duplicates are kept, so a later duplicate wins when Uygula applies the list
// in sequence. For example, "color: red; font-family: 'a;b'" gives two pairs.
TBildirim TStilModel::Bildirimler(const QString& metin)
{
    TBildirim b;
    QString parca;
    QChar tirnak;
    auto ekle = [&] {
        const int k = parca.indexOf(u':');
        if (k > 0) {
            QString ad = AsciiKucuk(Kirp(parca.left(k)));
            QString deger = Kirp(parca.mid(k + 1));
            const int onem = deger.indexOf(QLatin1String("!important"), 0, Qt::CaseInsensitive);
            if (onem >= 0)
                deger = Kirp(deger.left(onem));
            if (!ad.isEmpty())
                b.emplace_back(ad, deger);
        }
        parca.clear();
    };
    // While a quote is open, ';' is ordinary text and stays in the piece.
    for (const QChar c : metin) {
        if (!tirnak.isNull()) {
            if (c == tirnak)
                tirnak = QChar();
        } else if (c == u'"' || c == u'\'') {
            tirnak = c;
        } else if (c == u';') {
            ekle();
            continue;
        }
        parca += c;
    }
    ekle();
    return b;
}

void TStilModel::Coz(const QString& sayfa)
{
    FSayfa = sayfa;
    QString metin = sayfa;
    static const QRegularExpression yorum(QStringLiteral("/\\*.*?\\*/"),
                                          QRegularExpression::DotMatchesEverythingOption);
    metin.remove(yorum);
    qsizetype i = 0;
    while (i < metin.size()) {
        // The selector is all text between the end of the previous block and this brace.
        const qsizetype ac = metin.indexOf(u'{', i);
        if (ac < 0)
            break;
        const QString secici = Kirp(metin.mid(i, ac - i));
        // Skip one block, nested braces included (@media and the like).
        int derinlik = 0;
        qsizetype kapa = ac;
        QChar tirnak;
        for (; kapa < metin.size(); ++kapa) {
            const QChar c = metin.at(kapa);
            if (!tirnak.isNull()) {
                if (c == tirnak)
                    tirnak = QChar();
            } else if (c == u'"' || c == u'\'') {
                tirnak = c;
            } else if (c == u'{') {
                ++derinlik;
            } else if (c == u'}' && --derinlik == 0) {
                break;
            }
        }
        const QString govde = metin.mid(ac + 1, kapa - ac - 1);
        i = kapa + 1;
        // @-rules and any block containing nested braces are skipped whole.
        if (secici.startsWith(u'@') || govde.contains(u'{'))
            continue;
        TKural k;
        k.Bildirim = Bildirimler(govde);
        for (const QString& s0 : secici.split(u',')) {
            const QString s = Kirp(s0);
            static const QRegularExpression parca(
                QStringLiteral("^([A-Za-z][A-Za-z0-9_-]*|\\*)?((?:\\.[A-Za-z0-9_-]+|\\[[^\\]]+\\])*)(::?after)?$"));
            const auto m = parca.match(s);
            if (s.isEmpty() || !m.hasMatch())
                continue; // combinators and other pseudo-classes are not part of the model
            TSecici sc;
            // "*" and an omitted tag both store an empty tag, which matches any element.
            sc.Etiket = m.captured(1) == u"*" ? QString() : AsciiKucuk(m.captured(1));
            sc.Sonra = m.capturedLength(3) > 0;
            static const QRegularExpression ek(QStringLiteral("\\.([A-Za-z0-9_-]+)|\\[([^\\]=]+)(?:=([^\\]]*))?\\]"));
            auto it = ek.globalMatch(m.captured(2));
            while (it.hasNext()) {
                const auto e = it.next();
                if (e.capturedLength(1) > 0) {
                    sc.Siniflar << e.captured(1);
                } else {
                    std::optional<QString> deger;
                    // [attr] without '=' tests presence only; a quoted value has its quotes
                    // removed.
                    if (e.capturedStart(3) >= 0) {
                        QString d = Kirp(e.captured(3));
                        if (d.size() >= 2 && (d.front() == u'"' || d.front() == u'\'') && d.back() == d.front())
                            d = d.mid(1, d.size() - 2);
                        deger = d;
                    }
                    sc.Oznitelik.emplace_back(AsciiKucuk(Kirp(e.captured(2))), deger);
                }
            }
            // A selector that tests nothing is dropped unless it was written as *, so "::after"
            // alone never applies.
            if (sc.Etiket.isEmpty() && sc.Siniflar.isEmpty() && sc.Oznitelik.empty() && m.captured(1) != u"*")
                continue;
            k.Seciciler.push_back(sc);
        }
        if (!k.Seciciler.empty())
            FKurallar.push_back(std::move(k));
    }

    FKok = TStil();
    // The root gets a default font family; its other fields come from TStil's defaults.
    FKok.Aile = QStringList{QStringLiteral("Liberation Serif")};
    const TStil html = Hesapla(FKok, QStringLiteral("html"), {}, true);
    FGovde = Hesapla(html, QStringLiteral("body"), {}, true);
    // The page background is the body's when set and not fully transparent, otherwise the html
    // element's, which may itself be invalid.
    FVerilenSayfaZemin = FGovde.Zemin.isValid() && FGovde.Zemin.alpha() > 0 ? FGovde.Zemin : html.Zemin;
}

TStil TStilModel::GovdeHesapla(const QStringList& htmlOz, const QStringList& govdeOz) const
{
    // With no attributes the result equals the body style cached by Coz, so the cached one is
    // returned.
    if (htmlOz.isEmpty() && govdeOz.isEmpty())
        return FGovde;
    return Hesapla(Hesapla(FKok, QStringLiteral("html"), htmlOz, true), QStringLiteral("body"), govdeOz, true);
}

// Every condition must hold. An empty tag matches anything, otherwise names must match exactly.
// Each class must appear in the space-separated class attribute. Each attribute must be present
// and, when a value is given, equal to it with exact case.
bool TStilModel::Uyar(const TSecici& s, const QString& etiket, const QStringList& oznitelik)
{
    if (!s.Etiket.isEmpty() && s.Etiket != etiket)
        return false;
    if (!s.Siniflar.isEmpty()) {
        const QStringList siniflar =
            BosluklariSadelestir(Oznitelik(oznitelik, QStringLiteral("class"))).split(u' ', Qt::SkipEmptyParts);
        for (const QString& c : s.Siniflar)
            if (!siniflar.contains(c))
                return false;
    }
    for (const auto& [ad, deger] : s.Oznitelik) {
        bool var = false;
        const QString d = Oznitelik(oznitelik, ad, &var);
        if (!var || (deger && d != *deger))
            return false;
    }
    return true;
}

// The font size is relative to the parent's size, while em lengths of other properties use the
// element's own new size. Sizes of zero or below are ignored.
void TStilModel::Uygula(TStil& s, const TStil& ust, const TBildirim& b, bool blok)
{
    // The font size first: em lengths of the other properties are relative to it.
    for (const auto& [ad, deger] : b)
        if (ad == u"font-size")
            if (auto v = FontBoyut(deger, ust.BoyutPx); v && *v > 0)
                s.BoyutPx = *v;
    for (const auto& [ad, deger] : b) {
        const QString v = AsciiKucuk(deger);
        if (ad == u"color") {
            if (auto c = RenkOku(deger))
                s.Renk = *c;
        } else if (ad == u"background-color" || ad == u"background") {
            // Splits at whitespace outside parentheses so "rgb(1, 2, 3)" stays one token. The
            // first token that parses as a colour wins, so "url(x) #fff no-repeat" gives #fff.
            static const QRegularExpression parcalar(QStringLiteral("\\s+(?![^(]*\\))"));
            for (const QString& p : deger.split(parcalar, Qt::SkipEmptyParts)) {
                if (auto c = RenkOku(p)) {
                    s.Zemin = *c;
                    // Inline elements also take the colour as their text background; block
                    // elements keep it as a block fill only.
                    if (!blok)
                        s.MetinZemin = *c;
                    break;
                }
            }
        } else if (ad == u"font-family") {
            QStringList aile;
            for (QString p : deger.split(u',')) {
                p = Kirp(p);
                if (p.size() >= 2 && (p.front() == u'"' || p.front() == u'\''))
                    p = p.mid(1, p.size() - 2);
                if (!p.isEmpty())
                    aile << p;
            }
            if (!aile.isEmpty())
                s.Aile = aile;
        } else if (ad == u"font-weight") {
            bool ok = false;
            const int n = v.toInt(&ok);
            // Numeric weights are clamped to 100-900. bolder and lighter map to fixed 700 and 400,
            // not to values relative to the parent.
            if (ok)
                s.Kalinlik = qBound(100, n, 900);
            else if (v == u"bold" || v == u"bolder")
                s.Kalinlik = 700;
            else if (v == u"normal" || v == u"lighter")
                s.Kalinlik = 400;
        } else if (ad == u"font-style") {
            s.Italik = v == u"italic" || v == u"oblique";
        } else if (ad == u"text-decoration" || ad == u"text-decoration-line") {
            // "none" clears both lines first, then each named line is set, so "underline
            // line-through" sets both.
            if (v.contains(u"none"))
                s.AltCizgi = s.UstuCizili = false;
            if (v.contains(u"underline"))
                s.AltCizgi = true;
            if (v.contains(u"line-through"))
                s.UstuCizili = true;
        } else if (ad == u"word-wrap" || ad == u"overflow-wrap") {
            s.KelimeKir = v == u"break-word" || v == u"anywhere";
        } else if (ad == u"text-transform") {
            s.BuyukHarf = v == u"uppercase";
        } else if (ad == u"line-height") {
            bool ok = false;
            const double n = v.toDouble(&ok);
            // A unitless number is a ratio, a length is px against the element's own size ("2em"
            // at 16 gives 32), and normal clears both. After any change at most one of SatirOran
            // and SatirPx is non-zero.
            if (v == u"normal") {
                s.SatirOran = s.SatirPx = 0;
            } else if (ok) {
                s.SatirOran = n, s.SatirPx = 0;
            } else if (auto u = Uzunluk(v, s.BoyutPx, s.BoyutPx)) {
                s.SatirPx = *u, s.SatirOran = 0;
            }
        } else if (ad == u"text-align") {
            // left and right carry AlignAbsolute so they stay put in right-to-left text. start
            // clears the alignment, and end is plain AlignRight, which Qt mirrors for
            // right-to-left text.
            if (v == u"left")
                s.Hiza = Qt::AlignLeft | Qt::AlignAbsolute;
            else if (v == u"right")
                s.Hiza = Qt::AlignRight | Qt::AlignAbsolute;
            else if (v == u"center")
                s.Hiza = Qt::AlignHCenter;
            else if (v == u"justify")
                s.Hiza = Qt::AlignJustify;
            else if (v == u"start")
                s.Hiza = 0;
            else if (v == u"end")
                s.Hiza = Qt::AlignRight;
        } else if (ad == u"direction") {
            s.SagdanSola = v == u"rtl";
        } else if (ad == u"white-space") {
            s.OnBicimli = v == u"pre" || v == u"pre-wrap" || v == u"break-spaces";
        } else if (ad == u"display") {
            // Only "none" sets Gizli; no other display value clears it.
            if (v == u"none")
                s.Gizli = true;
        } else if (ad == u"opacity") {
            bool ok = false;
            const double n = v.toDouble(&ok);
            // s starts as a copy of the parent, so opacities multiply: 0.5 inside 0.5 gives 0.25.
            if (ok)
                s.Opaklik *= qBound(0.0, n, 1.0);
        } else if (ad == u"vertical-align") {
            s.DikeyHiza = v == u"sub"     ? QTextCharFormat::AlignSubScript
                          : v == u"super" ? QTextCharFormat::AlignSuperScript
                                          : QTextCharFormat::AlignNormal;
        } else if (ad == u"margin" || ad == u"padding") {
            const auto k = Kutu(deger, s.BoyutPx);
            if (k.size() == 4) {
                if (ad == u"margin")
                    s.MarjinUst = k[0], s.MarjinSag = k[1], s.MarjinAlt = k[2], s.MarjinSol = k[3];
                else
                    s.DolguUst = k[0], s.DolguSag = k[1], s.DolguAlt = k[2], s.DolguSol = k[3];
            }
        } else if (ad.startsWith(u"margin-") || ad.startsWith(u"padding-")) {
            const auto u = Uzunluk(deger, s.BoyutPx, 0);
            if (!u)
                continue;
            const bool m = ad.startsWith(u"margin-");
            // The side is the text after "margin-" (7 characters) or "padding-" (8); other sides
            // give nullptr and are ignored.
            const QString yan = ad.mid(m ? 7 : 8);
            double* hedef = yan == u"top"      ? (m ? &s.MarjinUst : &s.DolguUst)
                            : yan == u"bottom" ? (m ? &s.MarjinAlt : &s.DolguAlt)
                            : yan == u"left"   ? (m ? &s.MarjinSol : &s.DolguSol)
                            : yan == u"right"  ? (m ? &s.MarjinSag : &s.DolguSag)
                                               : nullptr;
            if (hedef)
                *hedef = *u;
        } else if (ad == u"height") {
            if (auto u = Uzunluk(deger, s.BoyutPx, 0))
                s.Yukseklik = *u;
        }
    }
}

TStil TStilModel::Hesapla(const TStil& ust, const QString& etiket, const QStringList& oznitelik, bool blokSeviye) const
{
    // Starts from the parent so inherited fields carry over. Box sizes, background, height and
    // vertical alignment reset for each element. The text background resets only for block
    // elements, so inline children keep their parent's highlight.
    TStil s = ust;
    s.Zemin = QColor();
    s.MarjinUst = s.MarjinAlt = s.MarjinSol = s.MarjinSag = 0;
    s.DolguUst = s.DolguAlt = s.DolguSol = s.DolguSag = 0;
    s.Yukseklik = 0;
    s.DikeyHiza = 0;
    if (blokSeviye)
        s.MetinZemin = QColor();

    // Each later stage overrides what the earlier ones set, property by property.
    const auto v = VarsayilanBildirim().constFind(etiket);
    if (v != VarsayilanBildirim().cend())
        Uygula(s, ust, *v, blokSeviye);

    // Presentational attributes rank below the sheet.
    TBildirim sunum;
    bool var = false;
    const QString hiza = Oznitelik(oznitelik, QStringLiteral("align"), &var);
    if (var)
        sunum.emplace_back(QStringLiteral("text-align"), hiza);
    const QString yon = Oznitelik(oznitelik, QStringLiteral("dir"), &var);
    if (var)
        sunum.emplace_back(QStringLiteral("direction"), yon);
    if (etiket == u"font") {
        const QString renk = Oznitelik(oznitelik, QStringLiteral("color"), &var);
        if (var)
            sunum.emplace_back(QStringLiteral("color"), renk);
        const QString yuz = Oznitelik(oznitelik, QStringLiteral("face"), &var);
        if (var)
            sunum.emplace_back(QStringLiteral("font-family"), yuz);
        const QString boyut = Kirp(Oznitelik(oznitelik, QStringLiteral("size"), &var));
        if (var) {
            // Sizes 1-7 map to px through this table, and +n or -n count from 3. So size="+2"
            // gives 5 and 24 px, and "-5" gives -2, clamped to 1 and 10 px.
            static const double px[] = {10, 13, 16, 18, 24, 32, 48};
            bool ok = false;
            int n = boyut.toInt(&ok);
            if (ok) {
                if (boyut.startsWith(u'+') || boyut.startsWith(u'-'))
                    n += 3;
                sunum.emplace_back(QStringLiteral("font-size"), QString::number(px[qBound(1, n, 7) - 1]) + "px");
            }
        }
    }
    if (!sunum.empty())
        Uygula(s, ust, sunum, blokSeviye);

    // Rules apply in sheet order with no specificity ranking. Each rule applies at most once per
    // element, even when several of its selectors match.
    for (const TKural& k : FKurallar) {
        for (const TSecici& sc : k.Seciciler) {
            if (!sc.Sonra && Uyar(sc, etiket, oznitelik)) {
                Uygula(s, ust, k.Bildirim, blokSeviye);
                break;
            }
        }
    }
    const QString stil = Oznitelik(oznitelik, QStringLiteral("style"), &var);
    if (var)
        Uygula(s, ust, Bildirimler(stil), blokSeviye);
    return s;
}

// All matching ::after rules are merged in sheet order. A later rule overrides only the fields it
// sets. No matching rule gives nullopt.
std::optional<TSonraIcerik> TStilModel::Sonra(const QString& etiket, const QStringList& oznitelik) const
{
    std::optional<TSonraIcerik> sonuc;
    for (const TKural& k : FKurallar) {
        for (const TSecici& sc : k.Seciciler) {
            if (!sc.Sonra || !Uyar(sc, etiket, oznitelik))
                continue;
            TSonraIcerik ic = sonuc.value_or(TSonraIcerik{});
            for (const auto& [ad, deger] : k.Bildirim) {
                if (ad == u"content") {
                    QString d = Kirp(deger);
                    if (d.size() >= 2 && (d.front() == u'"' || d.front() == u'\''))
                        d = d.mid(1, d.size() - 2);
                    // CSS escapes: a backslash and up to six hexadecimal digits.
                    QString m;
                    // "\2022" becomes that single code unit. A backslash not followed by a hex
                    // digit is kept literally.
                    for (qsizetype i = 0; i < d.size(); ++i) {
                        if (d[i] == u'\\') {
                            qsizetype j = i + 1;
                            static const QString onaltilik = QStringLiteral("0123456789abcdefABCDEF");
                            while (j < d.size() && j - i <= 6 && onaltilik.contains(d[j]))
                                ++j;
                            if (j > i + 1) {
                                m += QChar(char16_t(d.mid(i + 1, j - i - 1).toUInt(nullptr, 16)));
                                i = j - 1;
                                continue;
                            }
                        }
                        m += d[i];
                    }
                    ic.Metin = m;
                } else if (ad == u"color") {
                    if (auto c = RenkOku(deger))
                        ic.Renk = *c;
                } else if (ad == u"background-color" || ad == u"background") {
                    if (auto c = RenkOku(deger))
                        ic.Zemin = *c;
                } else if (ad == u"font-weight") {
                    // Only the keyword "bold" counts; numeric weights give false.
                    ic.Kalin = AsciiKucuk(deger) == u"bold";
                } else if (ad == u"padding") {
                    // Only the first padding value is read, so "4px 8px" gives 4.
                    if (auto u = Uzunluk(deger.section(u' ', 0, 0), 16, 0))
                        ic.Dolgu = *u;
                }
            }
            sonuc = ic;
            break;
        }
    }
    return sonuc;
}
