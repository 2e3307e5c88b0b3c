#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// YAYIN GORUNTU's size percent: the payload trimmed, read as a whole number (unreadable: 0), clamped to
// 0..100; 0 becomes 100 and values below 10 become 10.
int YayinGoruntuYuzde(const QString& veri);
// The reply of YAYIN GORUNTU: the captured output picture coded at that percent of its size. The capture
// stays the caller's. Throws THata when it cannot be coded.
QByteArray YayinGoruntuKodla(const QImage& yakalama, const QString& veri);
