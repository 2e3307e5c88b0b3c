#pragma once

#include <QString>

class QWidget;

// Gives every control under kok an accessible name: its visible text, else (for a field) the text of the
// label whose buddy it is, else its hint. Run again after the texts change (a translation). Main thread.
void ErisimAdlariVer(QWidget* kok);

// A visible text without its mnemonic marks ("&Open" -> "Open", "&&" -> "&").
QString MnemonikSiz(const QString& metin);
