/*
 * Builds test fixtures on disk and trims import output for comparison. ZipYaz writes a ZIP through
 * libzip with the entries in the caller's order. PdfYaz draws text pages with QPainter onto a
 * QPdfWriter. HtmlGovde strips the shared page frame from an import's HTML. Failures inside these
 * helpers are reported through gtest assertions, which end only the helper and not the calling
 * test.
 */
#include "ArsivOlustur.h"

#include <shared/imports/BicimliMetin.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>
#include <zip.h>

void ZipYaz(const QString& yol, const QList<QPair<QString, QByteArray>>& girdiler)
{
    // zip_open cannot create missing folders, so the parent folder is made first.
    QDir().mkpath(QFileInfo(yol).absolutePath());
    int hata = 0;
    zip_t* arsiv = zip_open(QFile::encodeName(yol).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hata);
    ASSERT_NE(arsiv, nullptr) << "zip_open " << hata;
    for (const auto& [ad, veri] : girdiler) {
        // libzip keeps the buffer until zip_close, so it gets a copy it frees itself.
        void* kopya = malloc(size_t(qMax<qsizetype>(veri.size(), 1)));
        // qMax above keeps malloc from being asked for zero bytes for an empty entry; the copy
        // itself still uses the real size, which may be zero.
        memcpy(kopya, veri.constData(), size_t(veri.size()));
        zip_source_t* kaynak = zip_source_buffer(arsiv, kopya, zip_uint64_t(veri.size()), 1);
        ASSERT_NE(kaynak, nullptr);
        ASSERT_GE(zip_file_add(arsiv, ad.toUtf8().constData(), kaynak, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(arsiv);
    }
    // libzip writes the entries to disk only at zip_close, so a nonzero result here means the file
    // on disk is not a complete archive.
    ASSERT_EQ(zip_close(arsiv), 0);
}

void PdfYaz(const QString& yol, const QStringList& sayfalar)
{
    QPdfWriter yazici(yol);
    // At 72 dots per inch one device unit is one point, so the coordinates below are in points.
    yazici.setResolution(72);
    QPainter boya(&yazici);
    boya.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    for (int i = 0; i < sayfalar.size(); ++i) {
        // The writer already starts with one page, so a new page is only added before the second
        // and later texts.
        if (i > 0)
            yazici.newPage();
        int y = 80;
        // Lines start at y=80 and each is 40 units lower. SkipEmptyParts drops empty lines, so an
        // empty text draws nothing and leaves its page blank.
        for (const QString& satir : sayfalar[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            boya.drawText(60, y, satir);
            y += 40;
        }
    }
    boya.end();
}

QString HtmlGovde(const QString& html)
{
    const QString bas = HtmlSayfaBas();
    const QString son = HtmlSayfaSon();
    if (!html.startsWith(bas) || !html.endsWith(son)) {
        // The whole text is still returned, so the caller's comparison also fails and shows what
        // came back.
        ADD_FAILURE() << "no page frame: " << html.toStdString();
        return html;
    }
    // Example: with a 10-character head, an 8-character tail and a 30-character page, mid(10, 12)
    // gives the 12 characters in between.
    return html.mid(bas.size(), html.size() - bas.size() - son.size());
}
