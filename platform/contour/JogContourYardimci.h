#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// Registration of the Contour client: the engine's start test, its regcontour switch and JogLinkSetup share it.

// The client's class entry; its default value names the registered library.
inline constexpr QLatin1String
    kContourSinifAnahtar("SOFTWARE\\Classes\\CLSID\\{590C7F33-14CE-4E15-A33F-A60FE220060C}\\InprocServer32");
// The vendor key, looked for in this order; value "Install Path" is the install folder.
inline constexpr QLatin1String kContourUreticiAnahtar1("SOFTWARE\\WOW6432Node\\Contour Design");
inline constexpr QLatin1String kContourUreticiAnahtar2("SOFTWARE\\Contour Design");
inline constexpr QLatin1String kContourKurulumDeger("Install Path");
// The client libraries registered from the install folder, in this order.
inline constexpr QLatin1String kContourKutuphane1("libContourClient.so");
inline constexpr QLatin1String kContourKutuphane2("libContourClient64.so");
// The registration helper beside the programs, and its exit code for "refused: needs administrator rights".
inline constexpr QLatin1String kContourKayitYardimci("lumascrip-register-contour");
inline constexpr int kContourKayitYetkiYok = 77;

// Where the routines look and what they run.
struct TContourOrtam {
    QString KayitKok;        // root of the registry stand-in
    QString YardimciProgram; // absolute path of the registration helper

    // LUMASCRIP_REGISTRY_ROOT (else the machine's root) and the helper in the running program's folder.
    static TContourOrtam Varsayilan();
};

// The client class is registered and its library file exists.
bool ContourIstemciKayitli(const TContourOrtam& ortam = TContourOrtam::Varsayilan());
// The vendor's install folder with a trailing "/", or empty.
QString ContourKurulumDizini(const TContourOrtam& ortam = TContourOrtam::Varsayilan());
// Runs the registration helper on one library and waits for it; true only when it ended with exit code 0.
bool DllKaydet(const QString& yol, const TContourOrtam& ortam = TContourOrtam::Varsayilan(), int* cikisKodu = nullptr);
// Registers the client libraries found in the install folder; true when at least one registration succeeded.
// yetkiYok: set when a registration was refused for want of administrator rights.
bool ContourIstemciKaydet(const TContourOrtam& ortam = TContourOrtam::Varsayilan(), bool* yetkiYok = nullptr);
// The engine's test before it opens Contour devices.
bool ContourDestekVar(const TContourOrtam& ortam = TContourOrtam::Varsayilan());

// An X display answers, so a message can be shown in a box (the caller then makes a QApplication).
bool ContourEkranVar();
// A plain box with an OK button and no icon under a QApplication on X, returning once it has been closed; else the
// text on standard error. Runs the application's event loop, so it is the program's last step.
void ContourMesajGoster(const QString& baslik, const QString& metin);
