#pragma once

#include <QString>

class QWidget;

// Gives every control under kok that shows no text of its own an accessible name: the text of the label whose
// buddy it is, else its hint (kept in step when the hint changes). A control that shows a text (a button, a label,
// a group box) or has its label as buddy next to it gets no fixed name: assistive technology reads the text as it
// is shown, so the name follows every change; a combo box with a buddy label is named by it through the label
// relation. Run again after the texts change (a translation). Main thread.
void ErisimAdlariVer(QWidget* kok);

// What assistive technology reads as the control's name.
QString ErisimAdi(QWidget* w);

// A visible text without its mnemonic marks ("&Open" -> "Open", "&&" -> "&").
QString MnemonikSiz(const QString& metin);
