#pragma once

#include <platform/dialogs/AciciSahte.h>
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/EditorStil.h>
#include <shared/document/HaberIslem.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>

#include <tests/support/GeciciOrtam.h>

#include <QStringList>
#include <QWidget>

#include <memory>

// The editor as the main window holds it: the scaled view, the script layer on it, the script files with a
// scripted dialogs fake, and the studio's style sheet; the data folder is a fresh temporary one.
class EditorOrtamTest : public GeciciOrtamTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page shown as the studio shows it (sheet of the settings, 40 px text by default).
    void StilUygula(int fontBoyut = 40);
    void Yukle(const QString& html);
    QStringList Basliklar();    // the story headings' texts, in order
    QStringList BaslikIdleri(); // their ids
    QString Metin();            // what the reader sees

    QWidget Pencere;
    TEditorGorunum* Editor = nullptr;
    std::unique_ptr<TMetinEditorAdaptor> Belge;
    TDiyalogSahte Diyalog;
    TAciciSahte Acici;
    std::unique_ptr<TEditorDosya> Dosya;
    QStringList Olaylar; // the file events, in order
};
