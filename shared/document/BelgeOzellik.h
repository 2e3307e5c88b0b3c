#pragma once

#include <QTextFormat>

// Where the script's HTML lives inside a QTextDocument: the ids of the format properties and object
// characters, and the names of the document's own properties.
namespace BelgeOzellik {

// Format property ids (QTextFormat::property). A tag is lower case (empty for inline content under a
// container), attributes are name, value, ... in source order, and a chain runs outermost first.
enum : int {
    Etiket = QTextFormat::UserProperty + 0x4C00, // block: the tag
    Oznitelikler,                                // block, object, <br>: the attributes
    Sarmallar,                                   // block: the chain of enclosing elements
    SatirIci,                                    // char: the chain of enclosing inline elements
    HamHtml,                                     // hidden object: the element's HTML as it came
    BantRenk,                                    // block: background band colour
    BantUst,                                     // block: band padding above the text, px
    BantAlt,                                     // block: band padding below the text, px
    Gizli,                                       // block: kept but not shown
    Sonra,                                       // flag object: the generated text it paints
    SonraRenk,                                   // flag object: its text colour
    SonraZemin,                                  // flag object: its background
    SonraKalin,                                  // flag object: bold
    SonraDolgu,                                  // flag object: padding around the text, px
};

// Properties of the QTextDocument object itself (QObject::property): the page around the blocks.
inline constexpr char kSayfaZemin[] = "lumascrip.sayfaZemin"; // QColor: the page background; none: transparent
inline constexpr char kSayfaRenk[] = "lumascrip.sayfaRenk";   // QColor: the page text colour
inline constexpr char kHtmlOz[] = "lumascrip.htmlOz";         // QStringList: the html element's attributes
inline constexpr char kGovdeOz[] = "lumascrip.govdeOz";       // QStringList: the body element's attributes
inline constexpr char kBas[] = "lumascrip.bas";               // QString: the head element as it came
inline constexpr char kSonUid[] = "lumascrip.uid";            // int: the last element uid handed out
// int: counts the replacements of the whole content; what was asked about the old content is void after one
// (setting it sends QEvent::DynamicPropertyChange to the document).
inline constexpr char kNesil[] = "lumascrip.nesil";

} // namespace BelgeOzellik

// Object characters of the script document (QTextFormat::objectType).
namespace BelgeNesne {
enum : int {
    Imlec = QTextFormat::UserObject + 0x4C0, // <promptercursor/>: zero size, paints nothing
    GizliHtml,                               // content the look hides, kept verbatim: zero size
    SonBr,                                   // a <br> that ends its block: zero size
    BosSatirIci,                             // stands in for an empty inline element: zero size
    Bayrak,                                  // generated content after an element (bookmark flag); never exported
};
}
