/*
 * Builds and tears down a fixture that puts the scaled editor view into a plain window together
 * with the script adaptor, the file handler and the dialog and opener fakes. SetUp runs in a fixed
 * order: settings, then the view, the adaptor on that view, the style sheet applied through the
 * adaptor, and last the file handler, whose context points at all of them. The handler's callbacks
 * append short tags to Olaylar, so a test can read the file events in the order they fired.
 */
#include "EditorOrtam.h"

#include <shared/document/BelgeAktarim.h>
#include <shared/document/BelgeDugum.h>
#include <shared/settings/Ayar.h>

#include <QVBoxLayout>

void EditorOrtamTest::SetUp()
{
    Ayar.Init();
    Ayar.AyarlariGetir(); // the defaults of the settings tables
    AyarDurum.YapistirBicim = TYapistirBicim::Normal;
    auto* duzen = new QVBoxLayout(&Pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    Editor = new TEditorGorunum(&Pencere);
    duzen->addWidget(Editor);
    Pencere.resize(1000, 700);
    // The adaptor wraps the view and must exist before StilUygula, which applies the sheet through
    // it.
    Belge = std::make_unique<TMetinEditorAdaptor>(*Editor, nullptr, false);
    StilUygula();
    TEditorDosya::TBaglam b;
    b.Editor = Editor;
    b.Belge = Belge.get();
    b.Diyalog = &Diyalog;
    b.Sahip = &Pencere;
    b.Acici = &Acici;
    Dosya = std::make_unique<TEditorDosya>(b);
    Dosya->OnBaglamTemizle = [this](bool yeni) {
        Olaylar << (yeni ? QStringLiteral("yeni") : QStringLiteral("dosya"));
    };
    Dosya->OnYuklendi = [this] { Olaylar << QStringLiteral("yuklendi"); };
    Dosya->OnDosyaDegisti = [this] { Olaylar << QStringLiteral("baslik"); };
    Dosya->OnTakipBirak = [this] { Olaylar << QStringLiteral("takip"); };
    Dosya->OnOneGetir = [this] { Olaylar << QStringLiteral("one"); };
}

void EditorOrtamTest::TearDown()
{
    // Each scripted question must have been expected and each scripted answer used, or the test
    // fails here.
    EXPECT_TRUE(Diyalog.Beklenmeyen.isEmpty());
    EXPECT_TRUE(Diyalog.Cevaplar.isEmpty()) << "unused scripted answers";
    // The handler's context holds the adaptor's raw pointer, so the handler is released first,
    // while that pointer is still valid.
    Dosya.reset();
    Belge.reset();
}

void EditorOrtamTest::StilUygula(int fontBoyut)
{
    TEditorStilParametre p;
    EditorStil::EditorStilAyarlariOku(Ayar, p);
    // The argument overrides the size read from settings, so pages default to 40 px whatever the
    // settings hold.
    p.FontBoyut = fontBoyut;
    EditorStil::EditorStilUygula(*Belge, EditorStil::EditorStilMetniOlustur(p));
}

void EditorOrtamTest::Yukle(const QString& html)
{
    EditorIcerik::EditorHtmlAyarla(*Belge, html);
}

QStringList EditorOrtamTest::Basliklar()
{
    QStringList s;
    for (const TBelgeDugum& d : EditorIcerik::BasliklariGetir(*Belge))
        s << BelgeDugum::Metin(Editor->document(), d).trimmed();
    return s;
}

QStringList EditorOrtamTest::BaslikIdleri()
{
    return EditorIcerik::BaslikIdleriGetir(*Belge);
}

QString EditorOrtamTest::Metin()
{
    return BelgeAktarim::DuzMetin(Editor->document());
}
