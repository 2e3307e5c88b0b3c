#pragma once

#include <shared/text/GenelYardimci.h>

#include <QString>

// Small stateless routines on HTML texts and colours.
namespace HtmlYardimci {

QString RgbHtmlRenk(quint8 r, quint8 g, quint8 b);         // "#RRGGBB", upper-case hexadecimal
QString TColorHtmlRenk(qint32 renk);                       // a $00BBGGRR value; above $FFFFFF its upper digit pairs
QString AlphaColorHtmlRenk(quint32 renk);                  // $AARRGGBB, alpha dropped
QString HtmlDuzMetinGetir(const QString& html);            // what a reader sees of the fragment; lines end CR LF
QString HtmlKarakterKodla(const QString& metin);           // &, <, > escaped, in that order
void HtmlEtiketBol(const QString& html, TMetinDizi& dizi); // text runs and tags in order; the rest last
QString HtmlFontBoyutTemizle(const QString& html);         // size attributes of font tags and font-size:..px removed

} // namespace HtmlYardimci
