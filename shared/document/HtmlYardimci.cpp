/*
 * Turns colour values into "#RRGGBB" strings and runs small text passes over HTML fragments. Plain
 * text comes from loading the fragment into a throwaway QTextDocument. Escaping is passed to the
 * global routine of the same name. HtmlEtiketBol splits HTML into text runs and
 * whitespace-simplified tags, and HtmlFontBoyutTemizle edits those pieces one by one before
 * joining them again.
 */
#include "HtmlYardimci.h"

#include "BelgeAktarim.h"
#include "StilModel.h"

#include <QTextDocument>

namespace HtmlYardimci {

QString RgbHtmlRenk(quint8 r, quint8 g, quint8 b)
{
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString TColorHtmlRenk(qint32 renk)
{
    // Gives at least six hex digits, low byte last. The byte pairs are then reversed, so
    // 0x00332211 gives "332211" and then "#112233".
    const QString h = QStringLiteral("%1").arg(quint32(renk), 6, 16, QLatin1Char('0')).toUpper();
    return u'#' + h.mid(4, 2) + h.mid(2, 2) + h.mid(0, 2);
}

QString AlphaColorHtmlRenk(quint32 renk)
{
    // The casts to quint8 keep only the low byte of each shifted value, so the alpha byte falls
    // away.
    return RgbHtmlRenk(quint8(renk >> 16), quint8(renk >> 8), quint8(renk));
}

QString HtmlDuzMetinGetir(const QString& html)
{
    // The fragment is loaded with a default TStilModel, which means an empty sheet and only
    // built-in defaults.
    QTextDocument belge;
    BelgeAktarim::Yukle(&belge, html, TStilModel());
    return BelgeAktarim::DuzMetin(&belge);
}

QString HtmlKarakterKodla(const QString& metin)
{
    return ::HtmlKarakterKodla(metin);
}

void HtmlEtiketBol(const QString& html, TMetinDizi& dizi)
{
    dizi.clear();
    // konum, bas and son are 1-based positions, hence the -1 in each mid. For "a<b>c": bas=2 and
    // son=4 give "a" and "<b>", then konum=5 leaves "c" as the rest.
    int konum = 1;
    int bas = 0, son = 0;
    while (AraKonumBul(html, konum, QStringLiteral("<"), QStringLiteral(">"), bas, son)) {
        if (bas > konum)
            dizi.append(html.mid(konum - 1, bas - konum));
        dizi.append(BosluklariSadelestir(html.mid(bas - 1, son - bas + 1)));
        konum = son + 1;
    }
    dizi.append(html.mid(konum - 1));
}

QString HtmlFontBoyutTemizle(const QString& html)
{
    TMetinDizi dizi;
    HtmlEtiketBol(html, dizi);
    QString sonuc;
    for (QString e : dizi) {
        if (e.startsWith(QLatin1String("<font ")))
            e = AraMetinDegistir(e, 1, QStringLiteral(" size=\""), QStringLiteral("\""), QString(), true, true);
        if (e.contains(QLatin1String(" style=\"")))
            e = AraMetinDegistir(e, 1, QStringLiteral("font-size:"), QStringLiteral("px"), QString(), true, true);
        sonuc += e;
    }
    return sonuc;
}

} // namespace HtmlYardimci
