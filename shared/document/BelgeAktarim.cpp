#include "BelgeAktarim.h"

#include "BelgeBicim.h"
#include "BelgeNesneCizici.h"
#include "BelgeOzellik.h"
#include "HtmlDom.h"
#include "StilModel.h"

#include <shared/core/Hata.h>
#include <shared/text/GenelYardimci.h>

#include <QAbstractUndoItem>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// How many blocks go between two looks at the stop flag.
constexpr size_t kDurmaAdim = 256;

bool Durdu(const std::atomic<bool>* dur)
{
    return dur && dur->load(std::memory_order_relaxed);
}

// An import told to stop ends here; what it built so far is left as it is.
void DurduysaBitir(const std::atomic<bool>* dur)
{
    if (Durdu(dur))
        throw THata(QStringLiteral("the import was stopped"));
}

using HtmlDom::TKip;

constexpr QChar kSatirAyirac = QChar::LineSeparator;
constexpr QChar kNesne = QChar::ObjectReplacementCharacter;

bool BlokEtiket(const QString& ad)
{
    static const QSet<QString> bloklar = {
        "address", "article", "aside",    "blockquote", "center",   "dd",     "details", "dialog", "dir", "div",
        "dl",      "dt",      "fieldset", "figcaption", "figure",   "footer", "form",    "h1",     "h2",  "h3",
        "h4",      "h5",      "h6",       "header",     "hr",       "li",     "main",    "menu",   "nav", "ol",
        "p",       "pre",     "section",  "table",      "tbody",    "thead",  "tfoot",   "tr",     "td",  "th",
        "caption", "ul",      "summary",  "legend",     "noscript", "body",   "html"};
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
    // sonUid: the last element uid handed out; the new elements count on from it.
    TIceAktarici(int& sonUid, const TStilModel& model, const TStil& govde, const std::atomic<bool>* dur = nullptr)
        : FSonUid(sonUid), FModel(model), FGovde(govde), FDur(dur)
    {
    }

    void Cocuklar(const xmlNode* d)
    {
        ++FDerinlik;
        for (const xmlNode* c = d->children; c; c = c->next) {
            DurduysaBitir(FDur);
            Dugum(c);
        }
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
        if (!etiket.isEmpty())
            ++FIcerik;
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
        // Trailing blanks are not shown (preformatted ones are); an inline element emptied by that keeps a
        // placeholder.
        for (int i = b.Stil.OnBicimli ? -1 : int(p.size()) - 1; i >= 0; --i) {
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
        ++FIcerik;
        auto& p = Bloklar.back().Parcalar;
        if (!p.empty() && p.back().Bicim == bicim && p.back().Metin != QString(kNesne) && metin != QString(kNesne))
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

    // Preformatted text: blanks as they stand, each line end a line break of the block.
    void OnBicimliMetin(QString ham, bool ilk)
    {
        // A line end right after the element's start tag is not part of its text.
        if (ilk && ham.startsWith(u'\r'))
            ham.remove(0, ham.startsWith(QLatin1String("\r\n")) ? 2 : 1);
        else if (ilk && ham.startsWith(u'\n'))
            ham.remove(0, 1);
        QString s;
        s.reserve(ham.size());
        for (qsizetype i = 0; i < ham.size(); ++i) {
            const QChar c = ham.at(i);
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < ham.size() && ham.at(i + 1) == u'\n')
                    ++i;
                s += kSatirAyirac;
            } else if (c == u'\f') {
                s += u' ';
            } else if ((c.unicode() < 0x20 && c != u'\t') || c == kNesne || c == QChar::ParagraphSeparator ||
                       c == kSatirAyirac) {
                continue; // characters the document model reserves
            } else {
                s += c;
            }
        }
        if (s.isEmpty())
            return;
        AnonimGerekli();
        FBosluk = s.back() == u' ' || s.back() == u'\t' || s.back() == kSatirAyirac;
        Ekle(s, MetinBicim());
    }

    void Metin(const QString& ham, bool ilk = false)
    {
        if (Guncel().OnBicimli)
            return OnBicimliMetin(ham, ilk);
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
        const bool ilk = std::exchange(FOnBicimIlk, false);
        if (d->type == XML_TEXT_NODE || d->type == XML_CDATA_SECTION_NODE) {
            Metin(HtmlDom::Icerik(d), ilk);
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
        if (blok && !FSatirIci.empty()) {
            SatirIciAltindaBlok(d);
            return;
        }
        const TStil& ust = blok ? Taban() : Guncel();
        const TStil stil = FModel.Hesapla(ust, etiket, oz, blok);
        if (blok && !blokIci) {
            BlokAc(etiket, oz, stil);
            FOnBicimIlk = etiket == u"pre";
            Cocuklar(d);
            FOnBicimIlk = false;
            SonraEkle(etiket, oz);
            BlokKapat();
            return;
        }
        if (blok) {
            BlokKapat();
            FSarmal.push_back({++FSonUid, etiket, oz});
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
        // An inline element, also one that holds blocks: the line it is on goes on around them.
        AnonimGerekli();
        FSatirIci.push_back({++FSonUid, etiket, oz});
        FSatirIciStil.push_back(stil);
        const int once = FIcerik;
        Cocuklar(d);
        if (FIcerik == once) {
            QTextCharFormat f = MetinBicim();
            f.setObjectType(BelgeNesne::BosSatirIci);
            Ekle(QString(kNesne), f);
        }
        SonraEkle(etiket, oz);
        FSatirIci.pop_back();
        FSatirIciStil.pop_back();
    }

    // A block inside inline elements: they enclose it like containers, as their text before and after it
    // stays inline on the lines around it.
    void SatirIciAltindaBlok(const xmlNode* d)
    {
        BlokKapat();
        TZincir satirIci;
        std::vector<TStil> stiller;
        std::swap(satirIci, FSatirIci);
        std::swap(stiller, FSatirIciStil);
        const size_t once = FSarmal.size();
        FSarmal.insert(FSarmal.end(), satirIci.begin(), satirIci.end());
        FSarmalStil.insert(FSarmalStil.end(), stiller.begin(), stiller.end());
        Dugum(d);
        FSarmal.resize(once);
        FSarmalStil.resize(once);
        FSatirIci = std::move(satirIci);
        FSatirIciStil = std::move(stiller);
    }

    // Generated content after an element; painted, never exported.
    void SonraEkle(const QString& etiket, const QStringList& oz)
    {
        const auto s = FModel.Sonra(etiket, oz);
        if (!s || s->Metin.isEmpty() || Guncel().Gizli)
            return;
        AnonimGerekli(); // after an inline element that ended with a block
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

    int& FSonUid;
    const TStilModel& FModel;
    const TStil& FGovde;
    const std::atomic<bool>* FDur;
    TZincir FSarmal;
    std::vector<TStil> FSarmalStil;
    TZincir FSatirIci;
    std::vector<TStil> FSatirIciStil;
    bool FAcik = false;
    bool FBosluk = true;
    bool FOnBicimIlk = false; // the next node comes right after a pre start tag
    int FIcerik = 0;          // runs and element blocks made so far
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
                                      const TStil& govde, double* ustMarjin, double* altMarjin,
                                      const std::atomic<bool>* dur = nullptr)
{
    std::vector<TBlokBicim> b(bloklar.size());
    std::vector<double> ust(bloklar.size()), alt(bloklar.size());
    for (size_t i = 0; i < bloklar.size(); ++i) {
        if (i % kDurmaAdim == 0)
            DurduysaBitir(dur);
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
                       govde.Zemin.isValid() && govde.Zemin.alpha() > 0 ? govde.Zemin : model.VerilenSayfaZemin());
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

// Block visibility is no part of the undo history, so undoing or redoing a reload puts it back from the
// blocks' own mark; one such step opens and one closes every undoable reload.
void GorunurlukUygula(QTextDocument* belge)
{
    // Only the blocks whose visibility changes are laid out again: the change that set their formats laid out the
    // rest, and a second pass over a whole large script costs the main thread as much as the first.
    int bas = -1, son = -1;
    for (QTextBlock b = belge->begin(); b.isValid(); b = b.next()) {
        const bool gorunur = !b.blockFormat().boolProperty(BelgeOzellik::Gizli);
        if (b.isVisible() == gorunur)
            continue;
        b.setVisible(gorunur);
        if (bas < 0)
            bas = b.position();
        son = b.position() + b.length();
    }
    if (bas >= 0)
        belge->markContentsDirty(bas, son - bas);
}

class TGorunurlukAdim final : public QAbstractUndoItem {
public:
    explicit TGorunurlukAdim(QTextDocument* belge) : FBelge(belge) {}
    void undo() override { GorunurlukUygula(FBelge); }
    void redo() override { GorunurlukUygula(FBelge); }

private:
    QTextDocument* FBelge; // the document owns this step
};

} // namespace

// What an import makes before it touches the document; any thread.
struct BelgeAktarim::THazir {
    QString Sayfa; // the style sheet it was drafted with
    QStringList HtmlOz;
    QStringList GovdeOz;
    std::optional<QString> Bas; // the page's head; none when the tree was a body alone
    TStil Govde;
    std::vector<TBlokTaslak> Bloklar;
    std::vector<TBlokBicim> Bicim;
    double Ust = 0;
    double Alt = 0;
    int SonUid = 0;
};

namespace {

// The body's style, the blocks and their formats; the document is not touched.
void Taslakla(BelgeAktarim::THazir& h, const xmlNode* govdeDugum, const TStilModel& model, const std::atomic<bool>* dur)
{
    h.Sayfa = model.Sayfa();
    h.Govde = model.GovdeHesapla(h.HtmlOz, h.GovdeOz);
    TIceAktarici ice(h.SonUid, model, h.Govde, dur);
    if (govdeDugum)
        ice.Cocuklar(govdeDugum);
    ice.Bitir();
    h.Bicim = BlokBicimleri(ice.Bloklar, model, h.Govde, &h.Ust, &h.Alt, dur);
    h.Bloklar = std::move(ice.Bloklar);
}

void TaslakYaz(QTextDocument* belge, const BelgeAktarim::THazir& h, const TStilModel& model, bool geriAlinir,
               const std::atomic<bool>* dur)
{
    belge->setProperty(BelgeOzellik::kSonUid, h.SonUid);
    TBelgeNesneCizici::Kaydet(belge);
    const bool geriAcik = belge->isUndoRedoEnabled();
    if (!geriAlinir) {
        belge->setUndoRedoEnabled(false);
        belge->clear();
    }
    QTextCursor c(belge);
    c.beginEditBlock();
    if (geriAlinir && geriAcik)
        belge->appendUndoItem(new TGorunurlukAdim(belge));
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // The page's font and options before the text: set on the full document, each would lay it all out once more
    // (a whole long paragraph at once).
    SayfaAyarla(belge, model, h.Govde, h.Ust, h.Alt);
    for (size_t i = 0; i < h.Bloklar.size(); ++i) {
        // Stopped: the edit block is still closed, so the half-built document can be freed.
        if (i % kDurmaAdim == 0 && Durdu(dur))
            break;
        if (i == 0) {
            c.setBlockFormat(h.Bicim[i].Blok);
            c.setBlockCharFormat(h.Bicim[i].Karakter);
            c.setCharFormat(h.Bicim[i].Karakter);
        } else {
            c.insertBlock(h.Bicim[i].Blok, h.Bicim[i].Karakter);
        }
        ParcalariYaz(c, h.Bloklar[i].Parcalar);
    }
    if (h.Bloklar.empty()) {
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(CharBicim(h.Govde));
    }
    if (geriAlinir && geriAcik)
        belge->appendUndoItem(new TGorunurlukAdim(belge));
    c.endEditBlock();
    if (!geriAlinir)
        belge->setUndoRedoEnabled(geriAcik);
    DurduysaBitir(dur);
    GorunurlukUygula(belge);
}

void Doldur(QTextDocument* belge, const xmlNode* govdeDugum, const TStilModel& model, bool geriAlinir,
            const std::atomic<bool>* dur)
{
    BelgeAktarim::THazir h;
    h.HtmlOz = belge->property(BelgeOzellik::kHtmlOz).toStringList();
    h.GovdeOz = belge->property(BelgeOzellik::kGovdeOz).toStringList();
    // A load that cannot be undone replaces all the document held, its formats and element uids too (as setHtml
    // does): every inline element's uid is part of its format, so a document loaded again and again all day would
    // otherwise keep the formats of every load. The old uids count on only while the old content can come back.
    h.SonUid = geriAlinir ? belge->property(BelgeOzellik::kSonUid).toInt() : 0;
    Taslakla(h, govdeDugum, model, dur);
    TaslakYaz(belge, h, model, geriAlinir, dur);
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
        d << QStringLiteral("font-weight:") + (a.fontWeight() == 700   ? QStringLiteral("bold")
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
        ZincirAyarla({}, 0);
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

    // Between blocks: the open elements become hedef, its first sarmalBoyu entries the containers of the
    // next block and the rest the inline elements its text starts in. An inline element left open by an
    // inline line stays open when the next block goes on inside it (it holds a block), so it is written once.
    void ZincirAyarla(const TZincir& hedef, size_t sarmalBoyu)
    {
        TZincir acik = FSarmal;
        acik.insert(acik.end(), FSatirIci.begin(), FSatirIci.end());
        const size_t ortak = OrtakUzunluk(acik, hedef, sarmalBoyu);
        const bool html = FKip == TKip::Html;
        for (size_t i = acik.size(); i > ortak; --i) {
            Kapat(acik[i - 1].Etiket);
            if (html && BlokEtiket(acik[i - 1].Etiket))
                FCikti += u'\n';
        }
        for (size_t i = ortak; i < hedef.size(); ++i) {
            Ac(hedef[i].Etiket, hedef[i].Oznitelik);
            if (html && i < sarmalBoyu && BlokEtiket(hedef[i].Etiket))
                FCikti += u'\n';
        }
        FSarmal.assign(hedef.begin(), hedef.begin() + qsizetype(sarmalBoyu));
        FSatirIci.assign(hedef.begin() + qsizetype(sarmalBoyu), hedef.end());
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
            // An indent made in the editor becomes the element's own left margin; read back, it is that margin.
            if (bf.indent() > 0)
                StilBildirimYaz(oz, QStringLiteral("margin-left"),
                                QStringLiteral("%1px").arg(
                                    QString::number(stil.MarjinSol + bf.indent() * FBelge->indentWidth(), 'g', 10)));
        }
        if (Atlanir(b))
            return;
        size_t sarmalBoyu = 0;
        const TZincir hedef = Hedef(b, &sarmalBoyu);
        ZincirAyarla(hedef, sarmalBoyu);
        if (!etiket.isEmpty())
            Ac(etiket, oz);
        // A reader drops a line end right after a pre start tag, so a first empty line needs one more.
        if (etiket == u"pre" && stil.OnBicimli && b.text().startsWith(kSatirAyirac))
            FCikti += u'\n';
        if (etiket.isEmpty() || !HtmlDom::BosEleman(etiket))
            Icerik(b, stil);
        // An inline line leaves open only the elements the next block goes on in.
        if (!etiket.isEmpty()) {
            SatirIciAyarla({});
            Kapat(etiket);
        } else {
            QTextBlock sonraki = b.next();
            while (sonraki.isValid() && Atlanir(sonraki))
                sonraki = sonraki.next();
            size_t sonrakiSarmal = 0;
            const TZincir sonrakiHedef = sonraki.isValid() ? Hedef(sonraki, &sonrakiSarmal) : TZincir{};
            SatirIciKapat(sonrakiHedef, sonrakiSarmal);
        }
        if (FKip == TKip::Html)
            FCikti += u'\n';
    }

    static bool Atlanir(const QTextBlock& b)
    {
        // An empty line of inline content is nothing.
        return b.blockFormat().stringProperty(BelgeOzellik::Etiket).isEmpty() && b.length() <= 1;
    }

    // The elements a block is written in: its containers, and for an inline line the inline elements its
    // text starts in.
    static TZincir Hedef(const QTextBlock& b, size_t* sarmalBoyu)
    {
        const QTextBlockFormat bf = b.blockFormat();
        TZincir hedef = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
        *sarmalBoyu = hedef.size();
        if (bf.stringProperty(BelgeOzellik::Etiket).isEmpty() && b.begin() != b.end()) {
            const TZincir ilk =
                BelgeBicim::ZincirOku(b.begin().fragment().charFormat().property(BelgeOzellik::SatirIci));
            hedef.insert(hedef.end(), ilk.begin(), ilk.end());
        }
        return hedef;
    }

    size_t OrtakUzunluk(const TZincir& acik, const TZincir& hedef, size_t sarmalBoyu) const
    {
        size_t ortak = 0;
        while (ortak < acik.size() && ortak < hedef.size() && AyniEleman(acik[ortak], hedef[ortak]) &&
               ((ortak < FSarmal.size() && ortak < sarmalBoyu) || acik[ortak].Uid != -1))
            ++ortak;
        return ortak;
    }

    // Closes the open inline elements that the next block does not go on in.
    void SatirIciKapat(const TZincir& sonraki, size_t sonrakiSarmal)
    {
        TZincir acik = FSarmal;
        acik.insert(acik.end(), FSatirIci.begin(), FSatirIci.end());
        const size_t sinir = std::max(OrtakUzunluk(acik, sonraki, sonrakiSarmal), FSarmal.size());
        for (size_t i = acik.size(); i > sinir; --i)
            Kapat(acik[i - 1].Etiket);
        FSatirIci.resize(sinir - FSarmal.size());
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
            TStil s = blokStil;
            for (const TElemanKaydi& e : zincir)
                s = FModel.Hesapla(s, e.Etiket, e.Oznitelik, false);
            // In preformatted text a plain line break is written as the line end it came from.
            const bool satirSonuMetin = s.OnBicimli && !f.hasProperty(BelgeOzellik::Oznitelikler);
            if (nesne == QTextFormat::NoObject) {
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
                if (c == kSatirAyirac && satirSonuMetin) {
                    parca += u'\n';
                } else if (c == kSatirAyirac) {
                    bosalt();
                    Bos(QStringLiteral("br"), BelgeBicim::OznitelikOku(f.property(BelgeOzellik::Oznitelikler)));
                } else if (c == kNesne && f.objectType() == BelgeNesne::SonBr && satirSonuMetin) {
                    parca += u'\n';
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

void BelgeAktarim::Yukle(QTextDocument* belge, const QString& html, const TStilModel& model, bool geriAlinir,
                         const std::atomic<bool>* dur)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    DomYukle(belge, d.get(), model, geriAlinir, dur);
}

void BelgeAktarim::BaytYukle(QTextDocument* belge, const QByteArray& bayt, const TStilModel& model)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlBaytOku(bayt);
    DomYukle(belge, d.get(), model, false);
}

namespace {

// The body element of the tree, and the page's own attributes and head when the tree is more than a body.
xmlNode* SayfaOku(xmlDoc* dom, BelgeAktarim::THazir& h)
{
    xmlNode* kok = dom ? xmlDocGetRootElement(dom) : nullptr;
    xmlNode* govde = nullptr;
    if (kok && HtmlDom::Ad(kok) == u"body") {
        govde = kok;
    } else if (kok) {
        h.HtmlOz = HtmlDom::Oznitelikler(kok);
        xmlNode* bas = HtmlDom::IlkCocukEleman(kok, "head");
        h.Bas = bas && bas->children ? HtmlDom::DugumMetni(bas, TKip::Html) : QString();
        govde = HtmlDom::IlkCocukEleman(kok, "body");
        if (!govde && HtmlDom::Ad(kok) != u"html")
            govde = kok->parent ? kok->parent : kok;
    }
    h.GovdeOz = govde ? HtmlDom::Oznitelikler(govde) : QStringList();
    return govde;
}

void SayfaYaz(QTextDocument* belge, const BelgeAktarim::THazir& h)
{
    if (h.Bas) {
        belge->setProperty(BelgeOzellik::kHtmlOz, h.HtmlOz);
        belge->setProperty(BelgeOzellik::kBas, *h.Bas);
    }
    belge->setProperty(BelgeOzellik::kGovdeOz, h.GovdeOz);
}

} // namespace

void BelgeAktarim::DomYukle(QTextDocument* belge, xmlDoc* dom, const TStilModel& model, bool geriAlinir,
                            const std::atomic<bool>* dur)
{
    THazir sayfa;
    xmlNode* govde = SayfaOku(dom, sayfa);
    SayfaYaz(belge, sayfa);
    Doldur(belge, govde, model, geriAlinir, dur);
}

std::shared_ptr<const BelgeAktarim::THazir> BelgeAktarim::Hazirla(const QString& html, const TStilModel& model,
                                                                  const std::atomic<bool>* dur)
{
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    auto h = std::make_shared<THazir>();
    xmlNode* govde = SayfaOku(d.get(), *h);
    Taslakla(*h, govde, model, dur);
    return h;
}

bool BelgeAktarim::HazirYukle(QTextDocument* belge, const THazir& hazir, const TStilModel& model)
{
    // A body alone takes the page's attributes the document already has, which the draft did not know.
    const bool sayfaUyar = hazir.Bas || belge->property(BelgeOzellik::kHtmlOz).toStringList() == hazir.HtmlOz;
    if (hazir.Sayfa != model.Sayfa() || !sayfaUyar)
        return false;
    SayfaYaz(belge, hazir);
    TaslakYaz(belge, hazir, model, false, nullptr);
    return true;
}

QString BelgeAktarim::HtmlGetir(const QTextDocument* belge, const TStilModel& model)
{
    return TDisaAktarici(belge, model, TKip::Html).Yaz();
}

QString BelgeAktarim::XmlGetir(const QTextDocument* belge, const TStilModel& model)
{
    return TDisaAktarici(belge, model, TKip::Xml).Yaz();
}

namespace {

// A block of the document as the importer would have drafted it; only whether it has content matters of
// its runs.
TBlokTaslak Taslak(const QTextBlock& b, const TStilModel& model, const TStil& govde)
{
    const QTextBlockFormat bf = b.blockFormat();
    TBlokTaslak t;
    t.Etiket = bf.stringProperty(BelgeOzellik::Etiket);
    t.Oz = BelgeBicim::OznitelikOku(bf.property(BelgeOzellik::Oznitelikler));
    t.Sarmal = BelgeBicim::ZincirOku(bf.property(BelgeOzellik::Sarmallar));
    TStil s = govde;
    for (const TElemanKaydi& w : t.Sarmal)
        s = model.Hesapla(s, w.Etiket, w.Oznitelik, true);
    t.Stil = t.Etiket.isEmpty() ? s : model.Hesapla(s, t.Etiket, t.Oz, true);
    if (b.length() > 1)
        t.Parcalar.push_back({QStringLiteral("x"), {}});
    return t;
}

QTextBlock GorunurKomsu(QTextBlock b, bool ileri)
{
    do
        b = ileri ? b.next() : b.previous();
    while (b.isValid() && b.blockFormat().boolProperty(BelgeOzellik::Gizli));
    return b;
}

bool BaslikEtiket(const QString& etiket)
{
    return etiket.size() == 2 && etiket[0] == u'h' && etiket[1] >= u'1' && etiket[1] <= u'6';
}

} // namespace

QTextCharFormat BelgeAktarim::BolmeDuzelt(QTextDocument* belge, const TStilModel& model, int ilk)
{
    const QTextBlock a = belge->findBlockByNumber(ilk);
    const QTextBlock b = a.next();
    if (!a.isValid() || !b.isValid())
        return {};
    // Split at its start the text goes on in the second block, which keeps the element; else the second is new.
    const bool bastan = a.length() <= 1 && b.length() > 1;
    const QTextBlock yeni = bastan ? a : b;
    QTextBlockFormat bf = yeni.blockFormat();
    const QString etiket = bf.stringProperty(BelgeOzellik::Etiket);
    QStringList oz = BelgeBicim::OznitelikOku(bf.property(BelgeOzellik::Oznitelikler));
    // An id or a name names one element; a copy would be a second story or anchor of the same name.
    BelgeBicim::OznitelikKaldir(oz, QStringLiteral("id"));
    BelgeBicim::OznitelikKaldir(oz, QStringLiteral("name"));
    const bool paragrafOlur = BaslikEtiket(etiket) && yeni.length() <= 1;
    if (paragrafOlur) {
        // What follows a heading is its story's text; only the marks of the story carry over.
        QStringList kalan;
        for (const char* ad : {"disabled", "dir"}) {
            bool var = false;
            const QString deger = BelgeBicim::OznitelikDeger(oz, QString::fromLatin1(ad), &var);
            if (var)
                kalan << QString::fromLatin1(ad) << deger;
        }
        oz = kalan;
    }
    if (oz.isEmpty())
        bf.clearProperty(BelgeOzellik::Oznitelikler);
    else
        bf.setProperty(BelgeOzellik::Oznitelikler, BelgeBicim::OznitelikVariant(oz));
    QTextCursor c(belge);
    c.beginEditBlock();
    c.setPosition(yeni.position());
    if (paragrafOlur)
        bf.setProperty(BelgeOzellik::Etiket, QStringLiteral("p"));
    c.setBlockFormat(bf);

    // The gaps to the blocks beside it, and a paragraph's look, as a load would make them.
    const TStil govde = model.GovdeHesapla(belge->property(BelgeOzellik::kHtmlOz).toStringList(),
                                           belge->property(BelgeOzellik::kGovdeOz).toStringList());
    const QTextBlock onceki = GorunurKomsu(yeni, false), sonraki = GorunurKomsu(yeni, true);
    std::vector<TBlokTaslak> taslak;
    if (onceki.isValid())
        taslak.push_back(Taslak(onceki, model, govde));
    const size_t kendi = taslak.size();
    taslak.push_back(Taslak(yeni, model, govde));
    if (sonraki.isValid())
        taslak.push_back(Taslak(sonraki, model, govde));
    double ust = 0, alt = 0;
    const std::vector<TBlokBicim> bicim = BlokBicimleri(taslak, model, govde, &ust, &alt);
    if (paragrafOlur) {
        c.setBlockFormat(bicim[kendi].Blok);
        c.setBlockCharFormat(bicim[kendi].Karakter);
    } else {
        QTextBlockFormat m;
        m.setTopMargin(bicim[kendi].Blok.topMargin());
        m.setBottomMargin(bicim[kendi].Blok.bottomMargin());
        c.mergeBlockFormat(m);
    }
    // First or last on the page: the page's own margin follows it.
    if (!onceki.isValid() || !sonraki.isValid()) {
        QTextFrame* kok = belge->rootFrame();
        QTextFrameFormat ff = kok->frameFormat();
        if (!onceki.isValid())
            ff.setTopMargin(ust);
        if (!sonraki.isValid())
            ff.setBottomMargin(alt);
        kok->setFrameFormat(ff);
    }
    if (onceki.isValid()) {
        QTextBlockFormat m;
        m.setBottomMargin(bicim[0].Blok.bottomMargin());
        c.setPosition(onceki.position());
        c.mergeBlockFormat(m);
    }
    if (sonraki.isValid()) {
        QTextBlockFormat m;
        m.setTopMargin(bicim[kendi + 1].Blok.topMargin());
        c.setPosition(sonraki.position());
        c.mergeBlockFormat(m);
    }
    c.endEditBlock();
    return paragrafOlur ? bicim[kendi].Karakter : yeni.charFormat();
}

void BelgeAktarim::HtmlEkle(QTextCursor& imlec, const QString& html, const TStilModel& model)
{
    QTextDocument* belge = imlec.document();
    const HtmlDom::TDoc d = HtmlDom::HtmlOku(html);
    xmlNode* kok = xmlDocGetRootElement(d.get());
    xmlNode* govdeDugum = kok ? HtmlDom::IlkCocukEleman(kok, "body") : nullptr;
    const TStil govde = model.GovdeHesapla(belge->property(BelgeOzellik::kHtmlOz).toStringList(),
                                           belge->property(BelgeOzellik::kGovdeOz).toStringList());
    int sonUid = belge->property(BelgeOzellik::kSonUid).toInt();
    TIceAktarici ice(sonUid, model, govde);
    if (govdeDugum)
        ice.Cocuklar(govdeDugum);
    ice.Bitir();
    belge->setProperty(BelgeOzellik::kSonUid, sonUid);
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
