/*
 * Runs a small query over an in-memory class table. The field list is resolved against the
 * declared property names. Parcala splits the condition into tokens, and TKosulOkuyucu compiles
 * them into nested std::function tests that are then applied to each object. Each object that
 * passes becomes one row of trimmed values. WmiBenzer matches LIKE patterns by tracking the set of
 * text positions reachable so far, so % needs no backtracking. Case folding touches ASCII letters
 * only, and every error surfaces as a THata whose message starts with "Invalid query".
 */
#include "WmiTablo.h"

#include <shared/core/Hata.h>

#include <functional>
#include <vector>

namespace {

// Trims code units at or below 0x20 (control characters and space), not Unicode whitespace in
// general. Example: "  a\t" becomes "a".
QString KirpYerel(const QString& metin)
{
    qsizetype bas = 0;
    qsizetype son = metin.size();
    while (bas < son && metin.at(bas).unicode() <= 0x20)
        ++bas;
    while (son > bas && metin.at(son - 1).unicode() <= 0x20)
        --son;
    return metin.mid(bas, son - bas);
}

// Only A to Z are shifted, by 32. Every other character, including non-ASCII capitals, is returned
// unchanged.
QChar AsciiKucukHarf(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

QString AsciiKucukYerel(const QString& metin)
{
    QString sonuc = metin;
    for (QChar& c : sonuc)
        c = AsciiKucukHarf(c);
    return sonuc;
}

bool AsciiEsitYerel(const QString& a, const QString& b)
{
    return AsciiKucukYerel(a) == AsciiKucukYerel(b);
}

THata SorguHatasi(const QString& neden)
{
    return THata(QStringLiteral("Invalid query: %1").arg(neden));
}

// Son closes every token list, so the reader can always look at the current token without a bounds
// check.
enum class TSimge { Ad, Metin, AcParantez, KapaParantez, Esit, Farkli, Son };

struct TParca {
    TSimge Tur;
    QString Deger;
};

// Whitespace separates tokens and is otherwise dropped. AND, OR, NOT and LIKE arrive as Ad tokens,
// and the reader recognises them. Example: Name LIKE 'a%' gives Ad(Name), Ad(LIKE), Metin(a%),
// Son.
std::vector<TParca> Parcala(const QString& kosul)
{
    std::vector<TParca> sonuc;
    qsizetype i = 0;
    const qsizetype n = kosul.size();
    while (i < n) {
        const QChar c = kosul.at(i);
        if (c.unicode() <= 0x20) {
            ++i;
        } else if (c == u'(') {
            sonuc.push_back({TSimge::AcParantez, {}});
            ++i;
        } else if (c == u')') {
            sonuc.push_back({TSimge::KapaParantez, {}});
            ++i;
        } else if (c == u'=') {
            sonuc.push_back({TSimge::Esit, {}});
            ++i;
        } else if (c == u'<' && i + 1 < n && kosul.at(i + 1) == u'>') {
            sonuc.push_back({TSimge::Farkli, {}});
            i += 2;
        } else if (c == u'!' && i + 1 < n && kosul.at(i + 1) == u'=') {
            sonuc.push_back({TSimge::Farkli, {}});
            i += 2;
        } else if (c == u'"' || c == u'\'') {
            // Inside quotes a backslash takes the next character literally, so 'it\'s' reads as
            // it's. Either kind of quote can enclose the other kind unescaped.
            QString deger;
            ++i;
            bool kapandi = false;
            while (i < n) {
                const QChar d = kosul.at(i);
                if (d == u'\\' && i + 1 < n) {
                    deger += kosul.at(i + 1);
                    i += 2;
                } else if (d == c) {
                    ++i;
                    kapandi = true;
                    break;
                } else {
                    deger += d;
                    ++i;
                }
            }
            if (!kapandi)
                throw SorguHatasi(QStringLiteral("unterminated text"));
            sonuc.push_back({TSimge::Metin, deger});
        } else if (c.isLetterOrNumber() || c == u'_') {
            const qsizetype bas = i;
            while (i < n && (kosul.at(i).isLetterOrNumber() || kosul.at(i) == u'_'))
                ++i;
            sonuc.push_back({TSimge::Ad, kosul.mid(bas, i - bas)});
        } else {
            throw SorguHatasi(QStringLiteral("unexpected character '%1'").arg(c));
        }
    }
    sonuc.push_back({TSimge::Son, {}});
    return sonuc;
}

// The condition as a tree of tests over one object.
using TTest = std::function<bool(const TWmiNesne&)>;

// Recursive descent with NOT binding tighter than AND, and AND tighter than OR, both
// left-associative, so a OR b AND c builds a || (b && c). Each advance follows a check that the
// current token is not Son, so Simdiki never reads past the end.
class TKosulOkuyucu {
public:
    TKosulOkuyucu(std::vector<TParca> parcalar, const QString& sinifAd, const QHash<QString, QString>& alanAdlari)
        : FParcalar(std::move(parcalar)), FSinifAd(sinifAd), FAlanAdlari(alanAdlari)
    {
    }

    TTest Oku()
    {
        TTest test = VeyaOku();
        if (Simdiki().Tur != TSimge::Son)
            throw SorguHatasi(QStringLiteral("unexpected text after the condition"));
        return test;
    }

private:
    const TParca& Simdiki() const { return FParcalar[FKonum]; }
    // Keywords match without regard to ASCII case, so and, And and AND are the same.
    bool AnahtarMi(const char* kelime) const
    {
        return Simdiki().Tur == TSimge::Ad && AsciiEsitYerel(Simdiki().Deger, QLatin1String(kelime));
    }

    TTest VeyaOku()
    {
        TTest sol = VeOku();
        while (AnahtarMi("OR")) {
            ++FKonum;
            TTest sag = VeOku();
            sol = [sol, sag](const TWmiNesne& n) { return sol(n) || sag(n); };
        }
        return sol;
    }

    TTest VeOku()
    {
        TTest sol = TekilOku();
        while (AnahtarMi("AND")) {
            ++FKonum;
            TTest sag = TekilOku();
            sol = [sol, sag](const TWmiNesne& n) { return sol(n) && sag(n); };
        }
        return sol;
    }

    TTest TekilOku()
    {
        if (AnahtarMi("NOT")) {
            ++FKonum;
            TTest ic = TekilOku();
            return [ic](const TWmiNesne& n) { return !ic(n); };
        }
        if (Simdiki().Tur == TSimge::AcParantez) {
            ++FKonum;
            TTest ic = VeyaOku();
            if (Simdiki().Tur != TSimge::KapaParantez)
                throw SorguHatasi(QStringLiteral("missing ')'"));
            ++FKonum;
            return ic;
        }
        if (Simdiki().Tur != TSimge::Ad)
            throw SorguHatasi(QStringLiteral("a property name was expected"));
        // The name is resolved when the condition is compiled, so an unknown property throws even
        // if no object would be tested. The test then looks the value up by the declared spelling.
        const QString alan = AlanAdiCoz(Simdiki().Deger);
        ++FKonum;
        // After the name must come =, <>, != or LIKE, then quoted text; an unquoted value is an
        // error. Example: Status = 'ok' matches an object whose Status is "OK".
        enum { Esit, Farkli, Benzer } islem;
        if (Simdiki().Tur == TSimge::Esit)
            islem = Esit;
        else if (Simdiki().Tur == TSimge::Farkli)
            islem = Farkli;
        else if (AnahtarMi("LIKE"))
            islem = Benzer;
        else
            throw SorguHatasi(QStringLiteral("'=', '<>' or LIKE was expected after %1").arg(alan));
        ++FKonum;
        if (Simdiki().Tur != TSimge::Metin)
            throw SorguHatasi(QStringLiteral("a quoted text was expected after %1").arg(alan));
        const QString deger = Simdiki().Deger;
        ++FKonum;
        switch (islem) {
        case Esit:
            // A property the object lacks reads as empty, so Name <> 'x' holds for objects without
            // Name.
            return [alan, deger](const TWmiNesne& n) { return AsciiEsitYerel(n.value(alan), deger); };
        case Farkli:
            return [alan, deger](const TWmiNesne& n) { return !AsciiEsitYerel(n.value(alan), deger); };
        case Benzer:
            break;
        }
        return [alan, deger](const TWmiNesne& n) { return WmiBenzer(n.value(alan), deger); };
    }

    QString AlanAdiCoz(const QString& ad) const
    {
        const auto bulunan = FAlanAdlari.constFind(AsciiKucukYerel(ad));
        if (bulunan == FAlanAdlari.constEnd())
            throw SorguHatasi(QStringLiteral("%1 has no property %2").arg(FSinifAd, ad));
        return bulunan.value();
    }

    std::vector<TParca> FParcalar;
    size_t FKonum = 0;
    QString FSinifAd;
    // This is a reference, so the reader must not outlive the map it was built with;
    // WmiTabloSorgula uses the reader only as a temporary.
    const QHash<QString, QString>& FAlanAdlari;
};

// One pattern element against one character.
bool KumeUyar(const QString& desen, qsizetype& i, QChar c)
{
    // desen.at(i) is '['; on return i points past ']'.
    qsizetype j = i + 1;
    bool ters = false;
    if (j < desen.size() && desen.at(j) == u'^') {
        ters = true;
        ++j;
    }
    bool uydu = false;
    const QChar k = AsciiKucukHarf(c);
    bool ilk = true;
    // A ']' directly after '[' or '[^' is a member, not the end, so '[]a]' accepts ']' or 'a'.
    while (j < desen.size() && (desen.at(j) != u']' || ilk)) {
        ilk = false;
        QChar alt = AsciiKucukHarf(desen.at(j));
        // x-y is a range only when the character after '-' is not ']', so '[a-]' holds 'a' and
        // '-'. The bounds compare folded code units, so '[A-F]' accepts 'c'.
        if (j + 2 < desen.size() && desen.at(j + 1) == u'-' && desen.at(j + 2) != u']') {
            const QChar ust = AsciiKucukHarf(desen.at(j + 2));
            if (k >= alt && k <= ust)
                uydu = true;
            j += 3;
        } else {
            if (k == alt)
                uydu = true;
            ++j;
        }
    }
    // A set without ']' throws even when the rest of the pattern would already have decided the
    // result.
    if (j >= desen.size())
        throw SorguHatasi(QStringLiteral("missing ']' in a LIKE pattern"));
    i = j + 1;
    // With ^ the membership result is inverted.
    return uydu != ters;
}

} // namespace

// Example: text "ab", pattern "a%". The reachable set starts at {0}. 'a' matches at position 0,
// giving {1}. '%' opens every position from 1 on, giving {1,2}. Position 2 is the end of the text,
// so the result is true. The work is pattern length times text length.
bool WmiBenzer(const QString& metin, const QString& desen)
{
    // Positions in metin that the pattern read so far can have reached.
    std::vector<char> ulasilan(size_t(metin.size()) + 1, 0);
    ulasilan[0] = 1;
    qsizetype i = 0;
    while (i < desen.size()) {
        const QChar p = desen.at(i);
        std::vector<char> yeni(ulasilan.size(), 0);
        // % keeps each reached position and every position after it, so it matches any run,
        // including an empty one.
        if (p == u'%') {
            bool acik = false;
            for (size_t k = 0; k < ulasilan.size(); ++k) {
                acik = acik || ulasilan[k];
                yeni[k] = acik;
            }
            ++i;
        } else if (p == u'[') {
            qsizetype sonraki = i;
            // KumeUyar parses the set again for each text position, and every pass stops at the
            // same index, which sonraki keeps.
            for (size_t k = 0; k + 1 < ulasilan.size(); ++k) {
                qsizetype j = i;
                const bool uydu = KumeUyar(desen, j, metin.at(qsizetype(k)));
                sonraki = j;
                if (ulasilan[k] && uydu)
                    yeni[k + 1] = 1;
            }
            if (sonraki == i) {
                // Empty text: the set still has to be well formed.
                qsizetype j = i;
                KumeUyar(desen, j, QChar(u' '));
                sonraki = j;
            }
            i = sonraki;
        } else {
            // _ takes any one character; every other pattern character must equal the text
            // character after ASCII folding. There is no escape for a literal % or _.
            for (size_t k = 0; k + 1 < ulasilan.size(); ++k)
                if (ulasilan[k] && (p == u'_' || AsciiKucukHarf(p) == AsciiKucukHarf(metin.at(qsizetype(k)))))
                    yeni[k + 1] = 1;
            ++i;
        }
        ulasilan.swap(yeni);
    }
    // Only a match that consumes the whole text counts, so "abc" against pattern "a" is false.
    return ulasilan.back() != 0;
}

TStringDizi2 WmiTabloSorgula(const QString& sinifAd, const TWmiSinif& sinif, const QString& alanlar,
                             const QString& kosul, bool baslikSatiri)
{
    // Maps lower-case names to the declared spelling, so field and condition names in any ASCII
    // case resolve.
    QHash<QString, QString> alanAdlari; // lower-case -> as declared
    for (const QString& ad : sinif.Alanlar)
        alanAdlari.insert(AsciiKucukYerel(ad), ad);

    QStringList istenen;
    QStringList cozulen;
    // An empty field list splits into one empty name, which is not declared and throws; '*' is not
    // accepted either.
    for (const QString& parca : alanlar.split(u',')) {
        const QString ad = KirpYerel(parca);
        const auto bulunan = alanAdlari.constFind(AsciiKucukYerel(ad));
        if (bulunan == alanAdlari.constEnd())
            throw SorguHatasi(QStringLiteral("%1 has no property %2").arg(sinifAd, ad));
        // The header repeats the names as the caller wrote them, trimmed; the cells are read by
        // the declared names.
        istenen << ad;
        cozulen << bulunan.value();
    }

    TTest test;
    // A blank or whitespace-only condition means no filter and is never parsed.
    if (!KirpYerel(kosul).isEmpty())
        test = TKosulOkuyucu(Parcala(kosul), sinifAd, alanAdlari).Oku();

    TStringDizi2 sonuc;
    for (const TWmiNesne& nesne : sinif.Nesneler) {
        if (test && !test(nesne))
            continue;
        // The header is added only before the first matching row, so a query with no matches
        // returns an empty table, without a header.
        if (sonuc.isEmpty() && baslikSatiri)
            sonuc << istenen;
        QStringList satir;
        satir.reserve(cozulen.size());
        for (const QString& ad : cozulen)
            satir << KirpYerel(nesne.value(ad));
        sonuc << satir;
    }
    return sonuc;
}
