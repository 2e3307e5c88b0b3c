/*
 * Collects received bytes in FHavuz and cuts a frame at each "</lumascrip>", handing the bytes
 * before it to ParcaCoz, which splits them into start tag attributes and payload. Kes moves FBas
 * past each cut piece and keeps FAramaBas where the next end-tag search may start, so bytes
 * already searched are not searched again. BekleyenKomut looks at the start tag of the frame still
 * arriving with the same resumable searches, cached in mutable fields. BekleyeniUnut resets those
 * fields after each cut, and Sikistir shifts them when the consumed prefix is removed. The caller
 * appends with Ekle, then calls Kes until it returns false.
 */
#include "CerceveKesici.h"

#include <algorithm>

namespace {

constexpr QByteArrayView kSonEtiket("</lumascrip>");
constexpr QByteArrayView kBasEtiket("<lumascrip");

// Attribute values may carry the entities a careful engine writes; nothing else is decoded.
QString VarlikCoz(const QString& metin)
{
    // With no '&' the text comes back as it is, and no copy is built.
    if (!metin.contains(QLatin1Char('&')))
        return metin;
    // These four are the only entities undone; any other '&' sequence, numeric references
    // included, is kept as literal text.
    static const struct {
        QLatin1StringView varlik;
        QChar karakter;
    } kVarliklar[] = {{QLatin1StringView("&amp;"), QLatin1Char('&')},
                      {QLatin1StringView("&lt;"), QLatin1Char('<')},
                      {QLatin1StringView("&gt;"), QLatin1Char('>')},
                      {QLatin1StringView("&quot;"), QLatin1Char('"')}};
    QString sonuc;
    sonuc.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size();) {
        bool bulundu = false;
        if (metin.at(i) == QLatin1Char('&')) {
            for (const auto& v : kVarliklar) {
                // Each entity is compared at position i. For "a&lt;b", i=1 matches "&lt;", so '<'
                // is appended and i jumps from 1 to 5. A lone "&x" matches nothing and falls
                // through to copy the '&'.
                if (QStringView(metin).sliced(i).startsWith(v.varlik)) {
                    sonuc += v.karakter;
                    i += v.varlik.size();
                    bulundu = true;
                    break;
                }
            }
        }
        if (!bulundu)
            sonuc += metin.at(i++);
    }
    return sonuc;
}

// The value between `isaret` and the next double quote; empty when there is no such pair.
QString OzellikOku(const QString& etiket, QLatin1StringView isaret)
{
    // The marker holds the leading blank and the opening quote, so ` komut="` cannot match inside
    // a longer attribute name. Only the first occurrence is used.
    const qsizetype b = etiket.indexOf(isaret);
    if (b < 0)
        return {};
    const qsizetype degerBas = b + isaret.size();
    const qsizetype s = etiket.indexOf(QLatin1Char('"'), degerBas);
    if (s < 0)
        return {};
    // For `<lumascrip komut="A"` the marker is found at 10, so degerBas is 18 and the quote is at
    // 19, which gives mid(18,1) = "A". Entities are undone only after the raw quote has ended the
    // value.
    return VarlikCoz(etiket.mid(degerBas, s - degerBas));
}

} // namespace

void TCerceveKesici::Ekle(QByteArrayView veri)
{
    FHavuz.append(veri.data(), veri.size());
}

bool TCerceveKesici::Kes(TIstemciCerceve& cerceve)
{
    for (;;) {
        // The search starts at the later of the uncut start and the resume point. Both are
        // positions in FHavuz, so they stay valid until Sikistir shifts them.
        const qsizetype son = QByteArrayView(FHavuz).indexOf(kSonEtiket, std::max(FBas, FAramaBas));
        if (son < 0) {
            // The tail may hold the first bytes of an end tag: search it again when the rest arrives.
            FAramaBas = std::max(FBas, FHavuz.size() - (kSonEtiket.size() - 1));
            // Compaction happens only on this path, so the positions used within the loop above
            // never move under it.
            Sikistir();
            return false;
        }
        // The piece runs from FBas up to the end tag and leaves the tag out.
        const QByteArrayView parca = QByteArrayView(FHavuz).sliced(FBas, son - FBas);
        const bool tamam = ParcaCoz(parca, cerceve);
        // The end tag is consumed whether or not ParcaCoz accepted the piece. A rejected piece is
        // dropped and the loop goes on to the next end tag.
        FBas = son + kSonEtiket.size();
        FAramaBas = FBas;
        // The cached start tag belonged to the piece just cut; the next frame starts at the new
        // FBas.
        BekleyeniUnut();
        if (tamam)
            return true;
    }
}

QString TCerceveKesici::BekleyenKomut() const
{
    const QByteArrayView havuz(FHavuz);
    // The lookup has two stages: first "<lumascrip" from FBasEtiketArama, then '>' from
    // FKapaArama. Each stage stores what it found, so a later call resumes where this one stopped.
    if (FBasEtiket < 0) {
        FBasEtiket = havuz.indexOf(kBasEtiket, FBasEtiketArama);
        if (FBasEtiket < 0) {
            // The tail may hold the first bytes of a start tag.
            FBasEtiketArama = std::max(FBasEtiketArama, FHavuz.size() - (kBasEtiket.size() - 1));
            return {};
        }
        FKapaArama = FBasEtiket + kBasEtiket.size();
    }
    if (FKapa < 0) {
        // The first '>' after the tag name closes the start tag.
        FKapa = havuz.indexOf('>', FKapaArama);
        if (FKapa < 0) {
            FKapaArama = FHavuz.size();
            return {};
        }
        // The command is decoded once, when the start tag is whole, and then served from
        // FBekleyenKomut until BekleyeniUnut clears it.
        FBekleyenKomut =
            OzellikOku(QString::fromUtf8(havuz.sliced(FBasEtiket, FKapa - FBasEtiket)), QLatin1StringView(" komut=\""));
    }
    return FBekleyenKomut;
}

void TCerceveKesici::Bosalt()
{
    FHavuz.clear();
    FBas = 0;
    FAramaBas = 0;
    BekleyeniUnut();
}

void TCerceveKesici::BekleyeniUnut()
{
    FBasEtiket = -1;
    FBasEtiketArama = FBas;
    FKapa = -1;
    FKapaArama = FBas;
    FBekleyenKomut.clear();
}

void TCerceveKesici::Sikistir()
{
    if (FBas == 0)
        return;
    // Removing the consumed prefix moves every stored position down by FBas.
    FHavuz.remove(0, FBas);
    FAramaBas -= FBas;
    // The -1 sentinels are left as they are; only real positions are shifted.
    for (qsizetype* yer : {&FBasEtiket, &FKapa}) {
        if (*yer >= 0)
            *yer -= FBas;
    }
    // The search positions are always positions, set at or after FBas, so they are shifted without
    // a test.
    FBasEtiketArama -= FBas;
    FKapaArama -= FBas;
    FBas = 0;
}

bool TCerceveKesici::ParcaCoz(QByteArrayView parca, TIstemciCerceve& cerceve)
{
    // Bytes before the start tag inside a piece are ignored. A piece with no start tag is dropped.
    const qsizetype bas = parca.indexOf(kBasEtiket);
    if (bas < 0)
        return false;
    const qsizetype kapa = parca.indexOf('>', bas);
    if (kapa < 0)
        return false;
    // The payload is everything after the first '>' up to the end tag.
    const QByteArrayView govde = parca.sliced(kapa + 1);
    if (govde.isEmpty())
        return false;
    // The attributes are read from the start tag only, so a payload can never supply them.
    const QString etiket = QString::fromUtf8(parca.sliced(bas, kapa - bas));
    cerceve.Komut = OzellikOku(etiket, QLatin1StringView(" komut=\""));
    cerceve.Param = OzellikOku(etiket, QLatin1StringView(" param=\""));
    // Decoding happens only here, once the whole piece is in hand.
    cerceve.Mesaj = QString::fromUtf8(govde);
    return true;
}
