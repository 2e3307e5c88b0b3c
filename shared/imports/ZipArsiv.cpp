/*
 * Wraps libzip to read one archive at a time. Ac opens a file and checks its entry count against
 * TArsivSinir. GirdiOku inflates one entry into memory under a cap per entry and a running total
 * over all reads since the archive was opened. Kapat releases the handle. When Ac fails, FNeden
 * holds a reason meant for the user; GirdiOku throws THata carrying such a reason instead.
 */
#include <shared/imports/ZipArsiv.h>

#include <shared/core/Hata.h>
#include <shared/imports/AcmaNeden.h>
#include <shared/text/GenelYardimci.h>

#include <QFile>
#include <QFileInfo>

#include <zip.h>

TZipArsiv::TZipArsiv(const TArsivSinir& sinir) : FSinir(sinir) {}

TZipArsiv::~TZipArsiv()
{
    Kapat();
}

bool TZipArsiv::Ac(const QString& dosya)
{
    // Opening again drops the previous archive first, so one object never holds two handles.
    Kapat();
    QFileInfo bilgi(dosya);
    FDosya = bilgi.fileName();
    FUzanti = QLatin1Char('.') + AsciiKucuk(bilgi.suffix());
    // The damaged-file reason is the default and is only cleared on success, so every failing path
    // leaves some reason.
    FNeden = AcmaNeden::Bozuk(FUzanti);
    if (!bilgi.exists() || !bilgi.isFile())
        return false;
    int hata = 0;
    FArsiv = zip_open(QFile::encodeName(dosya).constData(), ZIP_RDONLY, &hata);
    // The running total restarts once zip_open has been tried, so the total cap applies to each
    // opened archive separately.
    FOkunanBayt = 0;
    // Office programs write a password-protected package, like the older formats, as a compound file.
    if (QFile f(dosya); !FArsiv && f.open(QIODevice::ReadOnly) && f.read(8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
        FNeden = AcmaNeden::KorumaliVeyaEski(FUzanti);
    // An archive with too many entries is closed again and reported with the entry cap, not as
    // damaged.
    if (FArsiv && zip_get_num_entries(FArsiv, 0) > FSinir.GirdiEnFazlaAdet) {
        Kapat();
        FNeden = AcmaNeden::CokBuyukParca(FSinir.GirdiEnFazlaAdet);
    }
    if (FArsiv)
        FNeden.clear();
    return FArsiv != nullptr;
}

void TZipArsiv::Kapat()
{
    if (FArsiv)
        zip_discard(FArsiv);
    FArsiv = nullptr;
}

int TZipArsiv::GirdiSayisi() const
{
    if (!FArsiv)
        return 0;
    const zip_int64_t adet = zip_get_num_entries(FArsiv, 0);
    // A negative count means an error and gives 0; larger counts are clamped to INT_MAX.
    return adet > 0 ? int(qMin<zip_int64_t>(adet, INT_MAX)) : 0;
}

QString TZipArsiv::GirdiAd(int sira) const
{
    if (!FArsiv)
        return {};
    // An index out of range makes zip_get_name return null, giving an empty name.
    const char* ad = zip_get_name(FArsiv, zip_uint64_t(sira), ZIP_FL_ENC_GUESS);
    return ad ? QString::fromUtf8(ad) : QString();
}

int TZipArsiv::GirdiBul(const QString& ad) const
{
    if (!FArsiv)
        return -1;
    const zip_int64_t sira = zip_name_locate(FArsiv, ad.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    // Indices beyond INT_MAX are reported as absent, just like names that are not found.
    return sira >= 0 && sira <= INT_MAX ? int(sira) : -1;
}

QByteArray TZipArsiv::GirdiOku(int sira)
{
    if (!FArsiv)
        throw THata(QStringLiteral("Zip[%1]: the archive is not open.").arg(FDosya));
    const QString ad = GirdiAd(sira);
    // Example: total cap 100 MiB, 90 MiB already read, entry cap 50 MiB gives sinir 10 MiB, and
    // the too-large message names the 100 MiB total cap because that is what binds.
    const qint64 kalanToplam = FSinir.ToplamEnFazlaBayt - FOkunanBayt;
    const qint64 sinir = qMin(FSinir.GirdiEnFazlaBayt, kalanToplam);

    const QString bozuk = AcmaNeden::Bozuk(FUzanti);
    const QString buyuk = AcmaNeden::CokBuyukMb(
        (kalanToplam < FSinir.GirdiEnFazlaBayt ? FSinir.ToplamEnFazlaBayt : FSinir.GirdiEnFazlaBayt) / (1024 * 1024));
    zip_stat_t durum;
    zip_stat_init(&durum);
    if (zip_stat_index(FArsiv, zip_uint64_t(sira), 0, &durum) != 0)
        throw THata(QStringLiteral("Zip[%1]: entry %2 cannot be read.").arg(FDosya, ad), bozuk);
    if ((durum.valid & ZIP_STAT_ENCRYPTION_METHOD) && durum.encryption_method != ZIP_EM_NONE)
        throw THata(QStringLiteral("Zip[%1]: entry %2 is encrypted.").arg(FDosya, ad), AcmaNeden::Korumali());
    // The stated size is only a first test; the reading loop below holds the cap whatever the header says.
    if ((durum.valid & ZIP_STAT_SIZE) && qint64(durum.size) > sinir)
        throw THata(QStringLiteral("Zip[%1]: entry %2 is too large.").arg(FDosya, ad), buyuk);

    zip_file_t* girdi = zip_fopen_index(FArsiv, zip_uint64_t(sira), 0);
    if (!girdi)
        throw THata(QStringLiteral("Zip[%1]: entry %2 cannot be opened (%3).")
                        .arg(FDosya, ad, QString::fromUtf8(zip_strerror(FArsiv))),
                    bozuk);
    QByteArray veri;
    // Inflated data is read in 64 KiB chunks.
    char tampon[65536];
    for (;;) {
        const zip_int64_t okunan = zip_fread(girdi, tampon, sizeof tampon);
        if (okunan < 0) {
            const QString neden = QString::fromUtf8(zip_file_strerror(girdi));
            zip_fclose(girdi);
            throw THata(QStringLiteral("Zip[%1]: entry %2 is damaged (%3).").arg(FDosya, ad, neden), bozuk);
        }
        if (okunan == 0)
            break;
        // Tested before appending, so veri never grows past sinir even when the header understates
        // the size.
        if (veri.size() + okunan > sinir) {
            zip_fclose(girdi);
            throw THata(QStringLiteral("Zip[%1]: entry %2 is too large.").arg(FDosya, ad), buyuk);
        }
        veri.append(tampon, qsizetype(okunan));
    }
    zip_fclose(girdi);
    // Only entries read completely count toward the total; a read that throws adds nothing.
    FOkunanBayt += veri.size();
    return veri;
}
