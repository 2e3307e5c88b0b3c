#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TAyar;

// One story of an iNews rundown queue: what its listing line says and, once downloaded, what its text holds.
struct TINewsDosya {
    QString Kod;    // the file name on the server: the story name up to its first ":"
    QString Baslik; // not filled
    QString Etiket; // story name, a blank and Ad
    QString Veri;   // the whole downloaded text
    QString Veri_StoryID;
    qint32 Veri_MetaWords = 0;
    qint32 Veri_MetaRate = 0; // words per minute
    qint32 Veri_MetaSure = 0; // seconds
    bool Veri_MetaBreak = false;
    bool Veri_MetaFloat = false;
    QString Veri_Presenter;
    QString Veri_Title;
    QString Veri_Sayfa;
    QString Veri_Body; // script HTML: heading, presenter, body
    QString Veri_VFormat;
    QString Veri_VShot;
    QString Ad; // the rest of the listing line after the story name
    bool Dizin = false;
    bool Baglanti = false;
    qint64 Boyut = 0;
    QDateTime Tarih;
    QString Tanim; // the whole listing line: two entries are the same version exactly when these are equal
    QString Yazi;
    QString Sayfa;

    void Temizle() { *this = TINewsDosya(); }
};
using TINewsDosyaListe = QList<TINewsDosya>;

// The entries of a detailed listing of a queue, in running order; floated stories are left out.
TINewsDosyaListe INewsListeCoz(const QStringList& satirlar);
// One listing line as an entry; false for a floated story.
bool INewsListeSatiriCoz(const QString& satir, TINewsDosya& dosya);
// A downloaded story: head, meta words and rate, fields, body, and the script HTML of it (Veri_Body).
TINewsDosya INewsHikayeCoz(const QString& metin, const TAyar& ayar);
// Why a downloaded story cannot be shown (an empty file, a head, fields or body that is opened and not closed,
// no body at all), in a few words; empty when it can.
QString INewsHikayeKusur(const QString& metin);
// The hidden-text and comment-mark steps of the newsroom body clean-up, nothing else.
QString INewsVeriDuzelt(const QString& metin, const TAyar& ayar);

// The rundown queues of the stored list (or of the settings dialog's lines): one per ";" or line break, each
// trimmed, empty ones left out.
QStringList INewsKuyruklar(const QString& liste);
// The stored form of the list: every entry followed by ";".
QString INewsKuyrukMetin(const QStringList& kuyruklar);
