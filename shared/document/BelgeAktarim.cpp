#include "BelgeAktarim.h"

#include "BelgeBicim.h"
#include "BelgeNesneCizici.h"
#include "BelgeOzellik.h"
#include "HtmlDom.h"
#include "StilModel.h"

#include <shared/text/GenelYardimci.h>

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <cmath>

namespace {

using HtmlDom::TKip;

constexpr QChar kSatirAyirac = QChar::LineSeparator;
constexpr QChar kNesne = QChar::ObjectReplacementCharacter;

bool BlokEtiket(const QString& ad)
{
    static const QSet<QString> bloklar = {
        "address", "article", "aside",  "blockquote", "center", "dd",     "details", "dialog",   "dir",
        "div",     "dl",      "dt",     "fieldset",   "figcaption", "figure", "footer", "form", "h1",
        "h2",      "h3",      "h4",     "h5",         "h6",     "header", "hr",      "li",       "main",
        "menu",    "nav",     "ol",     "p",          "pre",    "section", "table",  "tbody",    "thead",
        "tfoot",   "tr",      "td",     "th",         "caption", "ul",    "summary", "legend",   "noscript",
        "body",    "html"};
    return bloklar.contains(ad);
}

QTextCharFormat CharBicim(const TStil& s)
{
    QTextCharFormat f;
    QColor r = s.Renk;
    r.setAlphaF(float(r.alphaF() * s.Opaklik));
    f.setForeground(r);
    if (s.MetinZemin.isValid()) {
        QColor z = s.MetinZemin;
        z.setAlphaF(float(z.alphaF() * s.Opaklik));
        f.setBackground(z);
    }
    if (!s.Aile.isEmpty())
        f.setFontFamilies(s.Aile);
    f.setProperty(QTextFormat::FontPixelSize, qMax(1, int(std::lround(s.BoyutPx))));
    f.setFontWeight(s.Kalinlik);
    if (s.Italik)
        f.setFontItalic(true);
    if (s.AltCizgi)
        f.setFontUnderline(true);
    if (s.UstuCizili)
        f.setFontStrikeOut(true);
    if (s.BuyukHarf)
        f.setFontCapitalization(QFont::AllUppercase);
    if (s.DikeyHiza)
        f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(s.DikeyHiza));
    return f;
}

QTextCharFormat ZincirliBicim(const TStil& s, const TZincir& satirIci)
{
    QTextCharFormat f = CharBicim(s);
    if (!satirIci.empty())
        f.setProperty(BelgeOzellik::SatirIci, BelgeBicim::ZincirVariant(satirIci));
    return f;
}

struct TParca {
    QString Metin; // text, or one object character
    QTextCharFormat Bicim;
};

struct TBlokTaslak {
    QString Etiket; // empty: inline content directly under a container
    QStringList Oz;
    TZincir Sarmal;
    TStil Stil;
    std::vector<TParca> Parcalar;
};

// Walks the tree and cuts it into blocks of inline runs.
class TIceAktarici {
public:
    TIceAktarici(QTextDocument* belge, const TStilModel& model, const TStil& govde)
        : FBelge(belge), FModel(model), FGovde(govde)
    {
    }

    void Cocuklar(const xmlNode* d)
    {
        ++FDerinlik;
        for (const xmlNode* c = d->children; c; c = c->next)
            Dugum(c);
        --FDerinlik;
    }
    void Bitir() { BlokKapat(); }

    std::vector<TBlokTaslak> Bloklar;

private:
    const TStil& Taban() const { return FSarmalStil.empty() ? FGovde : FSarmalStil.back(); }
    const TStil& Guncel() const
    {
        if (!FSatirIciStil.empty())
            return FSatirIciStil.back();
        return FAcik ? Bloklar.back().Stil : Taban();
    }

    // derinlik: the node's own depth; children past the cap are flattened, so they hold no blocks.
    bool BlokIceriyor(const xmlNode* d, int derinlik)
    {
        const auto it = FBlokVar.constFind(d);
        if (it != FBlokVar.cend())
            return *it;
        bool var = false;
        for (const xmlNode* c = d->children; c && !var && derinlik < HtmlDom::kEnDerin; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                var = BlokEtiket(HtmlDom::Ad(c)) || BlokIceriyor(c, derinlik + 1);
        FBlokVar.insert(d, var);
        return var;
    }

    void BlokAc(const QString& etiket, const QStringList& oz, const TStil& stil)
    {
        BlokKapat();
        TBlokTaslak b;
        b.Etiket = etiket;
        b.Oz = oz;
        b.Sarmal = FSarmal;
        b.Stil = stil;
        Bloklar.push_back(std::move(b));
        FAcik = true;
        FBosluk = true;
    }

    void AnonimGerekli()
    {
        if (!FAcik)
            BlokAc(QString(), {}, Taban());
    }

    void BlokKapat()
    {
        if (!FAcik)
            return;
        FAcik = false;
        TBlokTaslak& b = Bloklar.back();
        auto& p = b.Parcalar;
        // Trailing blanks are not shown; an inline element emptied by that keeps a placeholder.
        for (int i = int(p.size()) - 1; i >= 0; --i) {
            if (p[i].Bicim.isImageFormat() || p[i].Metin == QString(kNesne))
                continue;
            while (p[i].Metin.endsWith(u' '))
                p[i].Metin.chop(1);
            if (!p[i].Metin.isEmpty())
                break;
            if (p[i].Bicim.hasProperty(BelgeOzellik::SatirIci)) {
                p[i].Metin = QString(kNesne);
                p[i].Bicim.setObjectType(BelgeNesne::BosSatirIci);
            } else {
                p.erase(p.begin() + i);
            }
        }
        // A line break that ends its block adds no line.
        if (!p.empty() && p.back().Metin.endsWith(kSatirAyirac) && p.back().Metin != QString(kNesne)) {
            TParca br{QString(kNesne), p.back().Bicim};
            br.Bicim.setObjectType(BelgeNesne::SonBr);
            p.back().Metin.chop(1);
            if (p.back().Metin.isEmpty())
                p.pop_back();
            p.push_back(br);
        }
        if (b.Etiket.isEmpty() && p.empty())
            Bloklar.pop_back();
    }

    void Ekle(const QString& metin, const QTextCharFormat& bicim)
    {
        auto& p = Bloklar.back().Parcalar;
        if (!p.empty() && p.back().Bicim == bicim && p.back().Metin != QString(kNesne) &&
            metin != QString(kNesne))
            p.back().Metin += metin;
        else
            p.push_back({metin, bicim});
    }

    QTextCharFormat MetinBicim() const { return ZincirliBicim(Guncel(), FSatirIci); }

    void Nesne(int tur, const QStringList& oz, const QString& ham = {})
    {
        AnonimGerekli();
        QTextCharFormat f = MetinBicim();
        f.setObjectType(tur);
        if (!oz.isEmpty())
            f.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(oz));
        if (!ham.isNull())
            f.setProperty(BelgeOzellik::HamHtml, ham);
        Ekle(QString(kNesne), f);
    }

    void Metin(const QString& ham)
    {
        QString s;
        s.reserve(ham.size());
        bool bosluk = FAcik ? FBosluk : true;
        for (const QChar c : ham) {
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
                if (!bosluk)
                    s += u' ';
                bosluk = true;
            } else if (c.unicode() < 0x20 || c == kNesne || c == QChar::ParagraphSeparator || c == kSatirAyirac) {
                continue; // characters the document model reserves
            } else {
                s += c;
                bosluk = false;
            }
        }
        if (s.isEmpty())
            return;
        AnonimGerekli();
        FBosluk = bosluk;
        Ekle(s, MetinBicim());
    }

    void Dugum(const xmlNode* d)
    {
        if (d->type == XML_TEXT_NODE || d->type == XML_CDATA_SECTION_NODE) {
            Metin(HtmlDom::Icerik(d));
            return;
        }
        if (d->type != XML_ELEMENT_NODE)
            return; // comments and processing instructions are not part of the script
        if (FDerinlik > HtmlDom::kEnDerin) {
            // Pathologically deep input: its text is kept, its elements are not.
            xmlChar* metin = xmlNodeGetContent(d);
            Metin(QString::fromUtf8(reinterpret_cast<const char*>(metin)));
            xmlFree(metin);
            return;
        }
        const QString etiket = HtmlDom::Ad(d);
        const QStringList oz = HtmlDom::Oznitelikler(d);
        if (etiket == u"br") {
            AnonimGerekli();
            QTextCharFormat f = MetinBicim();
            if (!oz.isEmpty())
                f.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(oz));
            Ekle(QString(kSatirAyirac), f);
            FBosluk = true;
            return;
        }
        if (etiket == u"promptercursor") {
            Nesne(BelgeNesne::Imlec, oz);
            Cocuklar(d); // children of a cursor move to its place
            return;
        }
        const bool blokIci = BlokIceriyor(d, FDerinlik);
        const bool blok = BlokEtiket(etiket);
        const TStil& ust = blok || blokIci ? Taban() : Guncel();
        const TStil stil = FModel.Hesapla(ust, etiket, oz, blok || blokIci);
        if (blok && !blokIci) {
            BlokAc(etiket, oz, stil);
            Cocuklar(d);
            SonraEkle(etiket, oz);
            BlokKapat();
            return;
        }
        if (blokIci) {
            BlokKapat();
            FSarmal.push_back({BelgeBicim::YeniUid(FBelge), etiket, oz});
            FSarmalStil.push_back(stil);
            Cocuklar(d);
            BlokKapat();
            FSarmal.pop_back();
            FSarmalStil.pop_back();
            return;
        }
        if (stil.Gizli && !ust.Gizli) {
            Nesne(BelgeNesne::GizliHtml, {}, HtmlDom::DugumMetni(d, TKip::Html));
            return;
        }
        AnonimGerekli();
        FSatirIci.push_back({BelgeBicim::YeniUid(FBelge), etiket, oz});
        FSatirIciStil.push_back(stil);
        const size_t once = Bloklar.back().Parcalar.size();
        Cocuklar(d);
        if (Bloklar.back().Parcalar.size() == once) {
            QTextCharFormat f = MetinBicim();
            f.setObjectType(BelgeNesne::BosSatirIci);
            Ekle(QString(kNesne), f);
        }
        SonraEkle(etiket, oz);
        FSatirIci.pop_back();
        FSatirIciStil.pop_back();
    }

    // Generated content after an element; painted, never exported.
    void SonraEkle(const QString& etiket, const QStringList& oz)
    {
        const auto s = FModel.Sonra(etiket, oz);
        if (!s || s->Metin.isEmpty() || Guncel().Gizli)
            return;
        QTextCharFormat f = MetinBicim();
        f.setObjectType(BelgeNesne::Bayrak);
        f.setProperty(BelgeOzellik::Sonra, s->Metin);
        if (s->Renk.isValid())
            f.setProperty(BelgeOzellik::SonraRenk, s->Renk);
        if (s->Zemin.isValid())
            f.setProperty(BelgeOzellik::SonraZemin, s->Zemin);
        f.setProperty(BelgeOzellik::SonraKalin, s->Kalin);
        f.setProperty(BelgeOzellik::SonraDolgu, s->Dolgu);
        Ekle(QString(kNesne), f);
    }

    QTextDocument* FBelge;
    const TStilModel& FModel;
    const TStil& FGovde;
    TZincir FSarmal;
    std::vector<TStil> FSarmalStil;
    TZincir FSatirIci;
    std::vector<TStil> FSatirIciStil;
    bool FAcik = false;
    bool FBosluk = true;
    int FDerinlik = 0;
    QHash<const xmlNode*, bool> FBlokVar;
};

struct TBlokBicim {
    QTextBlockFormat Blok;
    QTextCharFormat Karakter;
    bool Gizli = false;
};

// Block formats; padding does not collapse, so it is added on both sides of each gap.
std::vector<TBlokBicim> BlokBicimleri(const std::vector<TBlokTaslak>& bloklar, const TStilModel& model,
                                      const TStil& govde, double* ustMarjin, double* altMarjin)
{
    std::vector<TBlokBicim> b(bloklar.size());
    std::vector<double> ust(bloklar.size()), alt(bloklar.size());
    for (size_t i = 0; i < bloklar.size(); ++i) {
        const TBlokTaslak& t = bloklar[i];
        const TStil& s = t.Stil;
        QTextBlockFormat& f = b[i].Blok;
        f.setProperty(BelgeOzellik::Etiket, t.Etiket);
        if (!t.Oz.isEmpty())
            f.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(t.Oz));
        if (!t.Sarmal.empty())
            f.setProperty(BelgeOzellik::Sarmallar, BelgeBicim::ZincirVariant(t.Sarmal));
        double sol = 0, sag = 0;
        TStil sarmalStil = govde;
        for (const TElemanKaydi& w : t.Sarmal) {
            sarmalStil = model.Hesapla(sarmalStil, w.Etiket, w.Oznitelik, true);
            sol += sarmalStil.MarjinSol + sarmalStil.DolguSol;
            sag += sarmalStil.MarjinSag + sarmalStil.DolguSag;
        }
        const bool eleman = !t.Etiket.isEmpty();
        if (eleman) {
            sol += s.MarjinSol + s.DolguSol;
            sag += s.MarjinSag + s.DolguSag;
        }
        f.setLeftMargin(sol);
        f.setRightMargin(sag);
        if (s.Hiza)
            f.setAlignment(Qt::Alignment(s.Hiza));
        f.setLayoutDirection(s.SagdanSola ? Qt::RightToLeft : Qt::LeftToRight);
        if (eleman && s.Yukseklik > 0 && t.Parcalar.empty())
            f.setLineHeight(s.Yukseklik, QTextBlockFormat::FixedHeight);
        else if (s.SatirPx > 0)
            f.setLineHeight(s.SatirPx, QTextBlockFormat::FixedHeight);
        else if (s.SatirOran > 0)
            f.setLineHeight(s.SatirOran * s.BoyutPx, QTextBlockFormat::FixedHeight);
        if (eleman && s.Zemin.isValid() && s.Zemin.alpha() > 0) {
            QColor z = s.Zemin;
            z.setAlphaF(float(z.alphaF() * s.Opaklik));
            f.setProperty(BelgeOzellik::BantRenk, z);
        }
        const double dUst = eleman ? s.DolguUst : 0, dAlt = eleman ? s.DolguAlt : 0;
        if (dUst > 0)
            f.setProperty(BelgeOzellik::BantUst, dUst);
        if (dAlt > 0)
            f.setProperty(BelgeOzellik::BantAlt, dAlt);
        ust[i] = eleman ? s.MarjinUst : 0;
        alt[i] = eleman ? s.MarjinAlt : 0;
        // Inline content that shows nothing (hidden content, a cursor, empty elements) takes no room.
        bool bos = !eleman && !t.Parcalar.empty();
        for (const TParca& p : t.Parcalar) {
            const int tur = p.Bicim.objectType();
            bos = bos && (tur == BelgeNesne::Imlec || tur == BelgeNesne::GizliHtml || tur == BelgeNesne::BosSatirIci);
        }
        b[i].Gizli = s.Gizli || bos;
        if (b[i].Gizli)
            f.setProperty(BelgeOzellik::Gizli, true);
        b[i].Karakter = CharBicim(s);
    }
    int onceki = -1;
    for (size_t i = 0; i < bloklar.size(); ++i) {
        if (b[i].Gizli)
            continue;
        const double dUst = b[i].Blok.doubleProperty(BelgeOzellik::BantUst);
        if (onceki < 0) {
            *ustMarjin = std::max(govde.MarjinUst, ust[i]) + govde.DolguUst + dUst;
            b[i].Blok.setTopMargin(0);
        } else {
            const double ek = b[size_t(onceki)].Blok.doubleProperty(BelgeOzellik::BantAlt) + dUst;
            b[size_t(onceki)].Blok.setBottomMargin(alt[size_t(onceki)] + ek);
            b[i].Blok.setTopMargin(ust[i] + ek);
            // Hidden blocks between keep the gap: the layout collapses against the last of them.
            for (size_t j = size_t(onceki) + 1; j < i; ++j)
                b[j].Blok.setBottomMargin(alt[size_t(onceki)] + ek);
        }
        onceki = int(i);
    }
    if (onceki >= 0) {
        *altMarjin = std::max(govde.MarjinAlt, alt[size_t(onceki)]) + govde.DolguAlt +
                     b[size_t(onceki)].Blok.doubleProperty(BelgeOzellik::BantAlt);
        b[size_t(onceki)].Blok.setBottomMargin(0);
    } else {
        *ustMarjin = govde.MarjinUst + govde.DolguUst;
        *altMarjin = govde.MarjinAlt + govde.DolguAlt;
    }
    return b;
}

void ParcalariYaz(QTextCursor& c, const std::vector<TParca>& parcalar)
{
    for (const TParca& p : parcalar)
        c.insertText(p.Metin, p.Bicim);
}

void SayfaAyarla(QTextDocument* belge, const TStilModel& model, const TStil& govde, double ust, double alt)
{
    QTextFrame* kok = belge->rootFrame();
    QTextFrameFormat ff = kok->frameFormat();
    ff.setTopMargin(ust);
    ff.setBottomMargin(alt);
    ff.setLeftMargin(govde.MarjinSol + govde.DolguSol);
    ff.setRightMargin(govde.MarjinSag + govde.DolguSag);
    kok->setFrameFormat(ff);
    belge->setProperty(BelgeOzellik::kSayfaZemin,
                       govde.Zemin.isValid() && govde.Zemin.alpha() > 0 ? govde.Zemin : model.SayfaZemin());
    QColor renk = govde.Renk;
    belge->setProperty(BelgeOzellik::kSayfaRenk, renk);
    QFont f = belge->defaultFont();
    if (!govde.Aile.isEmpty())
        f.setFamilies(govde.Aile);
    f.setPixelSize(qMax(1, int(std::lround(govde.BoyutPx))));
    belge->setDefaultFont(f);
    QTextOption secenek = belge->defaultTextOption();
    secenek.setWrapMode(govde.KelimeKir ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    belge->setDefaultTextOption(secenek);
}

void Doldur(QTextDocument* belge, const xmlNode* govdeDugum, const TStilModel& model, bool geriAlinir)
{
    const QStringList htmlOz = belge->property(BelgeOzellik::kHtmlOz).toStringList();
    const QStringList govdeOz = belge->property(BelgeOzellik::kGovdeOz).toStringList();
    const TStil govde = model.GovdeHesapla(htmlOz, govdeOz);
    TIceAktarici ice(belge, model, govde);
    if (govdeDugum)
        ice.Cocuklar(govdeDugum);
    ice.Bitir();
    double ust = 0, alt = 0;
    const std::vector<TBlokBicim> bicim = BlokBicimleri(ice.Bloklar, model, govde, &ust, &alt);

    TBelgeNesneCizici::Kaydet(belge);
    const bool geriAcik = belge->isUndoRedoEnabled();
    if (!geriAlinir)
        belge->setUndoRedoEnabled(false);
    QTextCursor c(belge);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    for (size_t i = 0; i < ice.Bloklar.size(); ++i) {
        if (i == 0) {
            c.setBlockFormat(bicim[i].Blok);
            c.setBlockCharFormat(bicim[i].Karakter);
            c.setCharFormat(bicim[i].Karakter);
        } else {
            c.insertBlock(bicim[i].Blok, bicim[i].Karakter);
        }
        ParcalariYaz(c, ice.Bloklar[i].Parcalar);
    }
    if (ice.Bloklar.empty()) {
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(CharBicim(govde));
    }
    SayfaAyarla(belge, model, govde, ust, alt);
    c.endEditBlock();
    if (!geriAlinir)
        belge->setUndoRedoEnabled(geriAcik);
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next())
        b.setVisible(!b.blockFormat().boolProperty(BelgeOzellik::Gizli));
    belge->markContentsDirty(0, belge->characterCount());
}

// ---- export

bool AyniEleman(const TElemanKaydi& a, const TElemanKaydi& b)
{
    return a.Uid == b.Uid && (a.Uid != -1 || a.Oznitelik == b.Oznitelik);
}

QString RenkMetni(const QColor& c)
{
    if (c.alpha() == 255)
        return QStringLiteral("#%1%2%3")
            .arg(c.red(), 2, 16, QLatin1Char('0'))
            .arg(c.green(), 2, 16, QLatin1Char('0'))
            .arg(c.blue(), 2, 16, QLatin1Char('0'))
            .toUpper();
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(c.alphaF(), 'g', 3));
}

QString AileMetni(const QTextCharFormat& f)
{
    const QStringList aile = f.fontFamilies().toStringList();
    if (!aile.isEmpty())
        return aile.join(u',');
    return f.property(QTextFormat::FontFamily).toString();
}

// Style declarations for what the editor changed against the style model.
QString KarakterFark(const QTextCharFormat& a, const QTextCharFormat& e)
{
    QStringList d;
    if (a.hasProperty(QTextFormat::ForegroundBrush) && a.foreground().color() != e.foreground().color())
        d << QStringLiteral("color:") + RenkMetni(a.foreground().color());
    if (a.hasProperty(QTextFormat::BackgroundBrush) && a.background().style() != Qt::NoBrush &&
        (!e.hasProperty(QTextFormat::BackgroundBrush) || a.background().color() != e.background().color()))
        d << QStringLiteral("background-color:") + RenkMetni(a.background().color());
    const QString aa = AileMetni(a);
    if (!aa.isEmpty() && aa != AileMetni(e)) {
        QStringList q;
        for (const QString& p : aa.split(u','))
            q << (p.contains(u' ') ? u'\'' + p + u'\'' : p);
        d << QStringLiteral("font-family:") + q.join(u',');
    }
    if (a.hasProperty(QTextFormat::FontPixelSize)) {
        if (a.intProperty(QTextFormat::FontPixelSize) != e.intProperty(QTextFormat::FontPixelSize))
            d << QStringLiteral("font-size:%1px").arg(a.intProperty(QTextFormat::FontPixelSize));
    } else if (a.hasProperty(QTextFormat::FontPointSize)) {
        d << QStringLiteral("font-size:%1pt").arg(QString::number(a.fontPointSize(), 'g', 6));
    }
    if (a.fontWeight() != e.fontWeight())
        d << QStringLiteral("font-weight:") +
                 (a.fontWeight() == 700 ? QStringLiteral("bold")
                  : a.fontWeight() == 400 ? QStringLiteral("normal")
                                          : QString::number(a.fontWeight()));
    if (a.fontItalic() != e.fontItalic())
        d << (a.fontItalic() ? QStringLiteral("font-style:italic") : QStringLiteral("font-style:normal"));
    if (a.fontUnderline() != e.fontUnderline() || a.fontStrikeOut() != e.fontStrikeOut()) {
        QStringList c;
        if (a.fontUnderline())
            c << QStringLiteral("underline");
        if (a.fontStrikeOut())
            c << QStringLiteral("line-through");
        d << QStringLiteral("text-decoration:") + (c.isEmpty() ? QStringLiteral("none") : c.join(u' '));
    }
    if (a.verticalAlignment() != e.verticalAlignment()) {
        const auto v = a.verticalAlignment();
        const QString deger = v == QTextCharFormat::AlignSubScript     ? QStringLiteral("sub")
                              : v == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                                                                       : QStringLiteral("baseline");
        d << QStringLiteral("vertical-align:") + deger;
    }
    return d.join(u';');
}

int HizaNormal(int hiza)
{
    const int h = hiza & int(Qt::AlignHorizontal_Mask);
    return h == int(Qt::AlignLeft) ? 0 : h;
}

int HizaNormal(const QTextBlockFormat& f)
{
    return f.hasProperty(QTextFormat::BlockAlignment) ? HizaNormal(int(f.alignment())) : 0;
}

QString HizaMetni(int h)
{
    if (h & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (h & Qt::AlignJustify)
        return QStringLiteral("justify");
    if ((h & Qt::AlignRight) || h == int(Qt::AlignTrailing))
        return QStringLiteral("right");
    if (h & Qt::AlignLeft)
        return QStringLiteral("left");
    return QStringLiteral("start");
}

// Adds or replaces one declaration in a style attribute.
void StilBildirimYaz(QStringList& oz, const QString& ad, const QString& deger)
{
    bool var = false;
    const QString eski = BelgeBicim::OznitelikDeger(oz, QStringLiteral("style"), &var);
    QStringList yeni;
    for (const auto& [a, d] : TStilModel::Bildirimler(eski))
        if (a != ad)
            yeni << a + u':' + d;
    yeni << ad + u':' + deger;
    BelgeBicim::OznitelikYaz(oz, QStringLiteral("style"), yeni.join(u';'));
}

class TDisaAktarici {
public:
    TDisaAktarici(const QTextDocument* belge, const TStilModel& model, TKip kip)
        : FBelge(belge), FModel(model), FKip(kip),
          FGovde(model.GovdeHesapla(belge->property(BelgeOzellik::kHtmlOz).toStringList(),
                                    belge->property(BelgeOzellik::kGovdeOz).toStringList()))
    {
    }

    QString Yaz()
    {
        const QStringList govdeOz = FBelge->property(BelgeOzellik::kGovdeOz).toStringList();
        if (FKip == TKip::Html) {
            FCikti += u'<' + QStringLiteral("html") +
                      Oznitelikler(FBelge->property(BelgeOzellik::kHtmlOz).toStringList()) + u'>';
            FCikti += FBelge->property(BelgeOzellik::kBas).toString();
            FCikti += QStringLiteral("\n<body") + Oznitelikler(govdeOz) + QStringLiteral(">\n");
        } else {
            FCikti += QStringLiteral("<body") + Oznitelikler(govdeOz) + u'>';
        }
        const qsizetype govdeAcik = FCikti.size();
        for (QTextBlock b = FBelge->begin(); b.isValid(); b = b.next())
            Blok(b);
        SarmalAyarla({});
        if (FKip == TKip::Html) {
            FCikti += QStringLiteral("</body></html>\n");
        } else if (FCikti.size() == govdeAcik) {
            FCikti.chop(1);
            FCikti += QStringLiteral("/>");
        } else {
            FCikti += QStringLiteral("</body>");
        }
        return FCikti;
    }

private:
    QString Ad(const QString& etiket) const
    {
        const QString k = HtmlDom::KanonikAd(etiket);
        return FKip == TKip::Xml ? HtmlDom::XmlAdi(k) : k;
    }

    QString Oznitelikler(const QStringList& oz) const
    {
        QString s;
        for (int i = 0; i + 1 < oz.size(); i += 2) {
            const QString ad = FKip == TKip::Xml ? HtmlDom::XmlAdi(oz[i]) : AsciiKucuk(oz[i]);
            s += u' ' + ad + QStringLiteral("=\"") + HtmlDom::OznitelikKodla(oz[i + 1], FKip) + u'"';
        }
        return s;
    }

    void Ac(const QString& etiket, const QStringList& oz)
    {
        FCikti += u'<' + Ad(etiket) + Oznitelikler(oz);
        if (HtmlDom::BosEleman(etiket)) {
            FCikti += FKip == TKip::Xml ? QStringLiteral("/>") : QStringLiteral(">");
            FAcikSon = -1;
            return;
        }
        FCikti += u'>';
        FAcikSon = FCikti.size();
    }

    void Kapat(const QString& etiket)
    {
        if (HtmlDom::BosEleman(etiket))
            return;
        if (FKip == TKip::Xml && FAcikSon == FCikti.size()) {
            FCikti.chop(1);
            FCikti += QStringLiteral("/>");
        } else {
            FCikti += QStringLiteral("</") + Ad(etiket) + u'>';
        }
        FAcikSon = -1;
    }

    void SarmalAyarla(const TZincir& hedef)
    {
        size_t ortak = 0;
        while (ortak < FSarmal.size() && ortak < hedef.size() && AyniEleman(FSarmal[ortak], hedef[ortak]))
            ++ortak;
        while (FSarmal.size() > ortak) {
            Kapat(FSarmal.back().Etiket);
            FSarmal.pop_back();
            if (FKip == TKip::Html)
                FCikti += u'\n';
        }
        for (size_t i = ortak; i < hedef.size(); ++i) {
            Ac(hedef[i].Etiket, hedef[i].Oznitelik);
            FSarmal.push_back(hedef[i]);
            if (FKip == TKip::Html)
                FCikti += u'\n';
        }
    }

    void SatirIciAyarla(const TZincir& hedef)
    {
        size_t ortak = 0;
        while (ortak < FSatirIci.size() && ortak < hedef.size() && AyniEleman(FSatirIci[ortak], hedef[ortak]))
            ++ortak;
        while (FSatirIci.size() > ortak) {
            Kapat(FSatirIci.back().Etiket);
            FSatirIci.pop_back();
        }
        for (size_t i = ortak; i < hedef.size(); ++i) {
            Ac(hedef[i].Etiket, hedef[i].Oznitelik);
            FSatirIci.push_back(hedef[i]);
        }
    }

    void Blok(const QTextBlock& b)
    {
        const QTextBlockFormat bf = b.blockFormat();
        const TZincir sarmal = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
        const QString etiket = bf.stringProperty(BelgeOzellik::Etiket);
        QStringList oz = BelgeBicim::OznitelikOku(bf.property(BelgeOzellik::Oznitelikler));
        TStil stil = FGovde;
        for (const TElemanKaydi& w : sarmal)
            stil = FModel.Hesapla(stil, w.Etiket, w.Oznitelik, true);
        if (!etiket.isEmpty()) {
            stil = FModel.Hesapla(stil, etiket, oz, true);
            const int hiza = HizaNormal(bf);
            if (hiza != HizaNormal(stil.Hiza))
                StilBildirimYaz(oz, QStringLiteral("text-align"), HizaMetni(hiza));
            const bool rtl = bf.layoutDirection() == Qt::RightToLeft;
            if (bf.hasProperty(QTextFormat::LayoutDirection) && rtl != stil.SagdanSola)
                StilBildirimYaz(oz, QStringLiteral("direction"), rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
        }
        if (etiket.isEmpty() && b.length() <= 1)
            return; // an empty line of inline content is nothing
        SarmalAyarla(sarmal);
        if (!etiket.isEmpty())
            Ac(etiket, oz);
        if (etiket.isEmpty() || !HtmlDom::BosEleman(etiket))
            Icerik(b, stil);
        SatirIciAyarla({});
        if (!etiket.isEmpty())
            Kapat(etiket);
        if (FKip == TKip::Html)
            FCikti += u'\n';
    }

    void Icerik(const QTextBlock& b, const TStil& blokStil)
    {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat f = fr.charFormat();
            const int nesne = f.objectType();
            if (nesne == BelgeNesne::Bayrak)
                continue;
            TZincir zincir = BelgeBicim::ZincirOku(f.property(BelgeOzellik::SatirIci));
            if (nesne == QTextFormat::NoObject) {
                TStil s = blokStil;
                for (const TElemanKaydi& e : zincir)
                    s = FModel.Hesapla(s, e.Etiket, e.Oznitelik, false);
                const QString fark = KarakterFark(f, CharBicim(s));
                if (!fark.isEmpty())
                    zincir.push_back({-1, QStringLiteral("span"), {QStringLiteral("style"), fark}});
            }
            SatirIciAyarla(zincir);
            const QString metin = fr.text();
            QString parca;
            auto bosalt = [&] {
                if (parca.isEmpty())
                    return;
                FCikti += HtmlDom::MetinKodla(parca);
                parca.clear();
                FAcikSon = -1;
            };
            for (const QChar c : metin) {
                if (c == kSatirAyirac) {
                    bosalt();
                    Bos(QStringLiteral("br"), BelgeBicim::OznitelikOku(f.property(BelgeOzellik::Oznitelikler)));
                } else if (c == kNesne) {
                    bosalt();
                    Nesne(f);
                } else {
                    parca += c;
                }
            }
            bosalt();
        }
    }

    void Bos(const QString& etiket, const QStringList& oz)
    {
        FCikti += u'<' + Ad(etiket) + Oznitelikler(oz);
        FCikti += FKip == TKip::Xml || etiket == u"promptercursor" ? QStringLiteral("/>") : QStringLiteral(">");
        FAcikSon = -1;
    }

    void Nesne(const QTextCharFormat& f)
    {
        const QStringList oz = BelgeBicim::OznitelikOku(f.property(BelgeOzellik::Oznitelikler));
        switch (f.objectType()) {
        case BelgeNesne::Imlec:
            Bos(QStringLiteral("promptercursor"), oz);
            break;
        case BelgeNesne::SonBr:
            Bos(QStringLiteral("br"), oz);
            break;
        case BelgeNesne::GizliHtml: {
            const QString ham = f.stringProperty(BelgeOzellik::HamHtml);
            if (FKip == TKip::Html) {
                FCikti += ham;
            } else {
                const HtmlDom::TDoc d = HtmlDom::HtmlOku(ham);
                const xmlNode* kok = xmlDocGetRootElement(d.get());
                for (const xmlNode* bolum = kok ? kok->children : nullptr; bolum; bolum = bolum->next)
                    for (const xmlNode* c = bolum->children; c; c = c->next)
                        HtmlDom::DugumYaz(c, TKip::Xml, FCikti);
            }
            FAcikSon = -1;
            break;
        }
        case QTextFormat::ImageObject:
            Bos(QStringLiteral("img"), {QStringLiteral("src"), f.toImageFormat().name()});
            break;
        default:
            break; // placeholders of empty inline elements: the chain writes them
        }
    }

    const QTextDocument* FBelge;
    const TStilModel& FModel;
    TKip FKip;
    TStil FGovde;
    QString FCikti;
    TZincir FSarmal;
    TZincir FSatirIci;
    qsizetype FAcikSon = -1;
};

} // namespace

void BelgeAktarim::Yukle(QTextDocument* belge, const QString& html, const TStilModel& model, bool geriAlinir)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    DomYukle(belge, d.get(), model, geriAlinir);
}

void BelgeAktarim::BaytYukle(QTextDocument* belge, const QByteArray& bayt, const TStilModel& model)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlBaytOku(bayt);
    DomYukle(belge, d.get(), model, false);
}

void BelgeAktarim::DomYukle(QTextDocument* belge, xmlDoc* dom, const TStilModel& model, bool geriAlinir)
{
    xmlNode* kok = dom ? xmlDocGetRootElement(dom) : nullptr;
    xmlNode* govde = nullptr;
    if (kok && HtmlDom::Ad(kok) == u"body") {
        govde = kok;
    } else if (kok) {
        belge->setProperty(BelgeOzellik::kHtmlOz, HtmlDom::Oznitelikler(kok));
        xmlNode* bas = HtmlDom::IlkCocukEleman(kok, "head");
        belge->setProperty(BelgeOzellik::kBas, bas && bas->children ? HtmlDom::DugumMetni(bas, TKip::Html) : QString());
        govde = HtmlDom::IlkCocukEleman(kok, "body");
        if (!govde && HtmlDom::Ad(kok) != u"html")
            govde = kok->parent ? kok->parent : kok;
    }
    belge->setProperty(BelgeOzellik::kGovdeOz, govde ? HtmlDom::Oznitelikler(govde) : QStringList());
    Doldur(belge, govde, model, geriAlinir);
}

QString BelgeAktarim::HtmlGetir(const QTextDocument* belge, const TStilModel& model)
{
    return TDisaAktarici(belge, model, TKip::Html).Yaz();
}

QString BelgeAktarim::XmlGetir(const QTextDocument* belge, const TStilModel& model)
{
    return TDisaAktarici(belge, model, TKip::Xml).Yaz();
}

void BelgeAktarim::HtmlEkle(QTextCursor& imlec, const QString& html, const TStilModel& model)
{
    QTextDocument* belge = imlec.document();
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    xmlNode* kok = xmlDocGetRootElement(d.get());
    xmlNode* govdeDugum = kok ? HtmlDom::IlkCocukEleman(kok, "body") : nullptr;
    const TStil govde = model.GovdeHesapla(belge->property(BelgeOzellik::kHtmlOz).toStringList(),
                                           belge->property(BelgeOzellik::kGovdeOz).toStringList());
    TIceAktarici ice(belge, model, govde);
    if (govdeDugum)
        ice.Cocuklar(govdeDugum);
    ice.Bitir();
    double ust = 0, alt = 0;
    const std::vector<TBlokBicim> bicim = BlokBicimleri(ice.Bloklar, model, govde, &ust, &alt);

    imlec.beginEditBlock();
    if (imlec.hasSelection())
        imlec.removeSelectedText();
    const QTextBlockFormat asilBlok = imlec.blockFormat();
    const QTextCharFormat asilKarakter = imlec.blockCharFormat();
    const QVariant imlecZincir = imlec.charFormat().property(BelgeOzellik::SatirIci);
    bool blokIcinde = false; // the cursor sits in a block the fragment opened
    for (size_t i = 0; i < ice.Bloklar.size(); ++i) {
        std::vector<TParca> parcalar = ice.Bloklar[i].Parcalar;
        if (ice.Bloklar[i].Etiket.isEmpty() && ice.Bloklar[i].Sarmal.empty()) {
            if (blokIcinde) {
                imlec.insertBlock(asilBlok, asilKarakter);
                blokIcinde = false;
            }
            if (i == 0 && imlecZincir.isValid()) {
                // Inline content joins the elements around the caret.
                TZincir dis = BelgeBicim::ZincirOku(imlecZincir);
                for (TParca& p : parcalar) {
                    TZincir z = dis;
                    for (const TElemanKaydi& e : BelgeBicim::ZincirOku(p.Bicim.property(BelgeOzellik::SatirIci)))
                        z.push_back(e);
                    p.Bicim.setProperty(BelgeOzellik::SatirIci, BelgeBicim::ZincirVariant(z));
                }
            }
        } else {
            imlec.insertBlock(bicim[i].Blok, bicim[i].Karakter);
            blokIcinde = true;
        }
        ParcalariYaz(imlec, parcalar);
    }
    if (blokIcinde && !imlec.atBlockEnd())
        imlec.insertBlock(asilBlok, asilKarakter);
    imlec.endEditBlock();
    TBelgeNesneCizici::Kaydet(belge);
}

QString BelgeAktarim::DuzMetin(const QTextDocument* belge)
{
    QStringList satirlar;
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        if (!b.isVisible() || b.blockFormat().boolProperty(BelgeOzellik::Gizli))
            continue;
        const QString etiket = b.blockFormat().stringProperty(BelgeOzellik::Etiket);
        QString metin;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int nesne = fr.charFormat().objectType();
            if (nesne == BelgeNesne::SonBr)
                metin += QStringLiteral("\r\n");
            else if (nesne == QTextFormat::NoObject)
                metin += fr.text();
        }
        metin.replace(kSatirAyirac, QStringLiteral("\r\n"));
        if (metin.isEmpty() && etiket.isEmpty())
            continue;
        satirlar << metin;
    }
    return satirlar.join(QStringLiteral("\r\n"));
}
