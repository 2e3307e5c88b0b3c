// The Qt boxes driven offscreen the way a user would: the box is found among the windows and its button clicked.
#include <platform/dialogs/QtDiyalog.h>
#include <shared/core/Hata.h>
#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The one visible dialog of type T, waiting until it is shown.
template <typename T> T* AcikBul()
{
    // The boxes open without blocking and are not returned by the call, so each wait round scans
    // all top-level widgets for a visible T; the last match wins, and nullptr comes back if the
    // wait ends with none found.
    T* bulunan = nullptr;
    DonguyleBekle([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                bulunan = d;
        }
        return bulunan != nullptr;
    });
    return bulunan;
}

// Waits until the dialog has gone (closed and deleted).
bool Kapandi(QWidget* w)
{
    // QPointer becomes null once the widget is deleted, so the check covers both a deleted box and
    // a merely hidden one without reading a dangling pointer.
    QPointer<QWidget> izle(w);
    return DonguyleBekle([&] { return !izle || !izle->isVisible(); });
}

// Each test gets its own shown 400×300 owner window, so window-modal boxes have a visible window
// to attach to and a fresh TQtDiyalog.
class QtDiyalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sahip.resize(400, 300);
        Sahip.show();
    }
    QWidget Sahip;
    TQtDiyalog Diyalog;
};

// Maps each TDiyalogTur to the QMessageBox icon the box must show; Duz shows none.
struct TSimgeDurum {
    const char* ad;
    TDiyalogTur tur;
    QMessageBox::Icon simge;
};

const TSimgeDurum kSimgeler[] = {
    {"Duz", TDiyalogTur::Duz, QMessageBox::NoIcon},      {"Bilgi", TDiyalogTur::Bilgi, QMessageBox::Information},
    {"Uyari", TDiyalogTur::Uyari, QMessageBox::Warning}, {"Hata", TDiyalogTur::Hata, QMessageBox::Critical},
    {"Soru", TDiyalogTur::Soru, QMessageBox::Question},
};

class QtDiyalogMesajTest : public QtDiyalogTest, public ::testing::WithParamInterface<TSimgeDurum> {};

TEST_P(QtDiyalogMesajTest, TamamlaKapanir)
{
    // bitti counts callback runs; after the click it must reach exactly 1.
    int bitti = 0;
    // The text holds markup and an ampersand; the PlainText check below shows it is displayed
    // literally instead of as bold rich text.
    Diyalog.Mesaj(&Sahip, GetParam().tur, QStringLiteral("Lumascrip"), QStringLiteral("<b>a & b</b>"),
                  [&] { ++bitti; });
    EXPECT_EQ(bitti, 0); // the call returned before any answer
    QMessageBox* kutu = AcikBul<QMessageBox>();
    ASSERT_NE(kutu, nullptr);
    EXPECT_EQ(kutu->icon(), GetParam().simge);
    EXPECT_EQ(kutu->windowTitle(), QStringLiteral("Lumascrip"));
    EXPECT_EQ(kutu->text(), QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(kutu->textFormat(), Qt::PlainText);
    // With an owner the box is parented to it and window modal, so only that window is blocked.
    EXPECT_EQ(kutu->parentWidget(), &Sahip);
    EXPECT_EQ(kutu->windowModality(), Qt::WindowModal);
    // A message has exactly one button, OK, which the click below presses.
    ASSERT_EQ(kutu->buttons().size(), 1);
    QTest::mouseClick(kutu->button(QMessageBox::Ok), Qt::LeftButton);
    // The callback runs after the click through the event loop, so the test waits instead of
    // checking at once.
    EXPECT_TRUE(DonguyleBekle([&] { return bitti == 1; }));
    EXPECT_TRUE(Kapandi(kutu));
}

INSTANTIATE_TEST_SUITE_P(, QtDiyalogMesajTest, ::testing::ValuesIn(kSimgeler),
                         [](const auto& i) { return std::string(i.param.ad); });

// A short text still leaves the title whole: the box is as wide as the title in a bold face and the title bar's
// buttons beside it.
TEST_F(QtDiyalogTest, KisaMetinliKutuBasligaYeter)
{
    // Two titles of different length check that the width follows the title rather than some fixed
    // minimum.
    for (const QString& baslik : {QStringLiteral("Lumascrip Studio"), QStringLiteral("Lumascrip Engine Settings")}) {
        Diyalog.Mesaj(&Sahip, TDiyalogTur::Duz, baslik, QStringLiteral("Can not connected!"), {});
        QMessageBox* kutu = AcikBul<QMessageBox>();
        ASSERT_NE(kutu, nullptr);
        // The lower bound is the title's width in bold plus three title-bar heights for the title
        // bar buttons: a 120 px title with a 20 px title bar needs at least 180 px.
        QFont kalin = kutu->font();
        kalin.setBold(true);
        const int butonlar = 3 * kutu->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, kutu);
        EXPECT_GE(kutu->width(), QFontMetrics(kalin).horizontalAdvance(baslik) + butonlar) << baslik.toStdString();
        // Each box is closed before the next pass, so AcikBul finds the new box and not the old
        // one.
        QTest::mouseClick(kutu->button(QMessageBox::Ok), Qt::LeftButton);
        EXPECT_TRUE(Kapandi(kutu));
    }
}

// Without an owner the box blocks no window, so the engine stays usable on air while a notice is shown.
TEST_F(QtDiyalogTest, SahipsizMesajHicbirPencereyiKilitlemez)
{
    // A null owner gives an unparented, non-modal box, and no modal widget becomes active.
    Diyalog.Mesaj(nullptr, TDiyalogTur::Bilgi, QStringLiteral("Lumascrip"), QStringLiteral("NDI"), {});
    QMessageBox* kutu = AcikBul<QMessageBox>();
    ASSERT_NE(kutu, nullptr);
    EXPECT_EQ(kutu->parentWidget(), nullptr);
    EXPECT_EQ(kutu->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(kutu, Qt::Key_Escape); // an OK-only box closes with Escape
    EXPECT_TRUE(Kapandi(kutu));
}

// One question row: the buttons, the default asked for, the default Qt must end up with (NoButton
// skips that check), the button to click (NoButton means Escape) and the answer expected.
struct TSoruDurum {
    const char* ad;
    TDiyalogDugme dugmeler;
    std::optional<TDiyalogCevap> varsayilan;
    QMessageBox::StandardButton beklenenVarsayilan; // NoButton: Qt's choice
    QMessageBox::StandardButton tikla;              // NoButton: Escape
    TDiyalogCevap cevap;
};

// Escape gives Iptal where a cancel button exists and Hayir for EvetHayir. UcDugmeHayir makes
// Cancel the default but clicks No, so the click decides, not the default. YabanciVarsayilan asks
// for Evet among Ok and Cancel, so no default is checked.
const TSoruDurum kSorular[] = {
    {"TamamIptalTamam", TDiyalogDugme::TamamIptal, {}, QMessageBox::NoButton, QMessageBox::Ok, TDiyalogCevap::Tamam},
    {"TamamIptalIptal",
     TDiyalogDugme::TamamIptal,
     {},
     QMessageBox::NoButton,
     QMessageBox::Cancel,
     TDiyalogCevap::Iptal},
    {"TamamIptalKacis",
     TDiyalogDugme::TamamIptal,
     {},
     QMessageBox::NoButton,
     QMessageBox::NoButton,
     TDiyalogCevap::Iptal},
    {"EvetHayirEvet", TDiyalogDugme::EvetHayir, {}, QMessageBox::NoButton, QMessageBox::Yes, TDiyalogCevap::Evet},
    {"EvetHayirHayirVarsayilan", TDiyalogDugme::EvetHayir, TDiyalogCevap::Hayir, QMessageBox::No, QMessageBox::No,
     TDiyalogCevap::Hayir},
    {"EvetHayirKacisHayir",
     TDiyalogDugme::EvetHayir,
     {},
     QMessageBox::NoButton,
     QMessageBox::NoButton,
     TDiyalogCevap::Hayir},
    {"UcDugmeEvet", TDiyalogDugme::EvetHayirIptal, {}, QMessageBox::NoButton, QMessageBox::Yes, TDiyalogCevap::Evet},
    {"UcDugmeHayir", TDiyalogDugme::EvetHayirIptal, TDiyalogCevap::Iptal, QMessageBox::Cancel, QMessageBox::No,
     TDiyalogCevap::Hayir},
    {"UcDugmeKacisIptal",
     TDiyalogDugme::EvetHayirIptal,
     {},
     QMessageBox::NoButton,
     QMessageBox::NoButton,
     TDiyalogCevap::Iptal},
    // A default that is not one of the buttons leaves Qt's choice.
    {"YabanciVarsayilan", TDiyalogDugme::TamamIptal, TDiyalogCevap::Evet, QMessageBox::NoButton, QMessageBox::Ok,
     TDiyalogCevap::Tamam},
};

class QtDiyalogSoruTest : public QtDiyalogTest, public ::testing::WithParamInterface<TSoruDurum> {};

TEST_P(QtDiyalogSoruTest, TiklananDugmeCevaptir)
{
    const TSoruDurum& d = GetParam();
    std::optional<TDiyalogCevap> cevap;
    Diyalog.Sor(&Sahip,
                {.Tur = TDiyalogTur::Uyari,
                 .Dugmeler = d.dugmeler,
                 .Baslik = QStringLiteral("Lumascrip"),
                 .Metin = QStringLiteral("Sure?"),
                 .Varsayilan = d.varsayilan},
                [&](TDiyalogCevap c) { cevap = c; });
    QMessageBox* kutu = AcikBul<QMessageBox>();
    ASSERT_NE(kutu, nullptr);
    // Sor returns before the user acts, so no answer can exist yet.
    EXPECT_FALSE(cevap.has_value());
    EXPECT_EQ(kutu->icon(), QMessageBox::Warning);
    EXPECT_EQ(kutu->windowModality(), Qt::WindowModal);
    // Only EvetHayirIptal has three buttons; the other sets have two.
    EXPECT_EQ(kutu->buttons().size(), d.dugmeler == TDiyalogDugme::EvetHayirIptal ? 3 : 2);
    if (d.beklenenVarsayilan != QMessageBox::NoButton) {
        EXPECT_EQ(kutu->defaultButton(), kutu->button(d.beklenenVarsayilan));
    }
    // Escape is sent to the box itself, so the box's own escape handling chooses the answer.
    if (d.tikla == QMessageBox::NoButton)
        QTest::keyClick(kutu, Qt::Key_Escape);
    else
        QTest::mouseClick(kutu->button(d.tikla), Qt::LeftButton);
    // ASSERT stops the test here, so *cevap below is never read from an empty optional.
    ASSERT_TRUE(DonguyleBekle([&] { return cevap.has_value(); }));
    EXPECT_EQ(*cevap, d.cevap);
    EXPECT_TRUE(Kapandi(kutu));
}

INSTANTIATE_TEST_SUITE_P(, QtDiyalogSoruTest, ::testing::ValuesIn(kSorular),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(QtDiyalogTest, GizliMetinGirilir)
{
    // The outer optional records that the callback ran; the inner one holds the typed text, or
    // nullopt on cancel.
    std::optional<std::optional<QString>> sonuc;
    Diyalog.MetinSor(&Sahip, QStringLiteral("Password"), QStringLiteral("Enter teleprompter password:"), QString(),
                     true, [&](std::optional<QString> m) { sonuc = m; });
    QInputDialog* diyalog = AcikBul<QInputDialog>();
    ASSERT_NE(diyalog, nullptr);
    EXPECT_EQ(diyalog->windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(diyalog->labelText(), QStringLiteral("Enter teleprompter password:"));
    EXPECT_EQ(diyalog->windowModality(), Qt::WindowModal);
    // Both the dialog's echo mode and the mode of its line edit are checked, so the typed text is
    // hidden on screen.
    EXPECT_EQ(diyalog->textEchoMode(), QLineEdit::Password);
    auto* satir = diyalog->findChild<QLineEdit*>();
    ASSERT_NE(satir, nullptr);
    EXPECT_EQ(satir->echoMode(), QLineEdit::Password);
    // The typed text has a space, which must come back unchanged; Return then accepts the dialog.
    QTest::keyClicks(satir, QStringLiteral("s3cret word"));
    QTest::keyClick(satir, Qt::Key_Return);
    ASSERT_TRUE(DonguyleBekle([&] { return sonuc.has_value(); }));
    EXPECT_EQ(*sonuc, std::optional<QString>(QStringLiteral("s3cret word")));
    EXPECT_TRUE(Kapandi(diyalog));
}

TEST_F(QtDiyalogTest, AcikMetinIptalEdilir)
{
    std::optional<std::optional<QString>> sonuc;
    Diyalog.MetinSor(&Sahip, QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("first"), false,
                     [&](std::optional<QString> m) { sonuc = m; });
    QInputDialog* diyalog = AcikBul<QInputDialog>();
    ASSERT_NE(diyalog, nullptr);
    // With Gizli false the echo is normal and the initial value is already in the field.
    EXPECT_EQ(diyalog->textEchoMode(), QLineEdit::Normal);
    EXPECT_EQ(diyalog->textValue(), QStringLiteral("first"));
    // Escape in the field cancels, and the callback must get nullopt, not the initial "first".
    QTest::keyClick(diyalog->findChild<QLineEdit*>(), Qt::Key_Escape);
    ASSERT_TRUE(DonguyleBekle([&] { return sonuc.has_value(); }));
    EXPECT_EQ(*sonuc, std::nullopt);
}

// Adds a temporary directory and the two name filters shared by the file-dialog tests.
class QtDosyaDiyalogTest : public QtDiyalogTest {
protected:
    // Types the name into the dialog's name field and confirms it with Return.
    static void AdYaz(QFileDialog* diyalog, const QString& ad)
    {
        // The name field is looked up by object name, so other line edits in the dialog are not
        // picked up.
        auto* satir = diyalog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(satir, nullptr);
        satir->clear();
        QTest::keyClicks(satir, ad);
        QTest::keyClick(satir, Qt::Key_Return);
    }
    TGeciciOrtam Ortam;
    const QStringList Filtreler{QStringLiteral("Lumascrip files (*.lumascrip)"), QStringLiteral("All files (*)")};
};

TEST_F(QtDosyaDiyalogTest, KaydetVarsayilanUzantiyiEkler)
{
    // canonicalPath resolves links in the temporary path, so the path the dialog returns can be
    // compared as a plain string.
    const QString dizin = QDir(Ortam.Kok()).canonicalPath();
    std::optional<QString> sonuc;
    Diyalog.DosyaKaydetSor(&Sahip, QStringLiteral("Save"), dizin, Filtreler, QStringLiteral("lumascrip"),
                           [&](const QString& dosya) { sonuc = dosya; });
    QFileDialog* diyalog = AcikBul<QFileDialog>();
    ASSERT_NE(diyalog, nullptr);
    // DontUseNativeDialog makes Qt open its own widget dialog, which AcikBul and the name-field
    // lookup need.
    EXPECT_TRUE(diyalog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(diyalog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(diyalog->defaultSuffix(), QStringLiteral("lumascrip"));
    EXPECT_EQ(diyalog->nameFilters(), Filtreler);
    // The first filter is the one selected when the dialog opens.
    EXPECT_EQ(diyalog->selectedNameFilter(), Filtreler.first());
    EXPECT_EQ(diyalog->windowTitle(), QStringLiteral("Save"));
    EXPECT_EQ(diyalog->windowModality(), Qt::WindowModal);
    AdYaz(diyalog, QStringLiteral("senaryo"));
    ASSERT_TRUE(DonguyleBekle([&] { return sonuc.has_value(); }));
    // "senaryo" typed without a suffix gets the default one: dizin + "/senaryo.lumascrip".
    EXPECT_EQ(*sonuc, dizin + QStringLiteral("/senaryo.lumascrip"));
    EXPECT_TRUE(Kapandi(diyalog));
}

TEST_F(QtDosyaDiyalogTest, AcVarOlanDosyayiVerirIptalBos)
{
    const QString dizin = QDir(Ortam.Kok()).canonicalPath();
    // The file has to exist, because ExistingFile mode accepts only files that exist.
    DosyaYaz(dizin + QStringLiteral("/haber.lumascrip"), "x");
    std::optional<QString> sonuc;
    Diyalog.DosyaAcSor(&Sahip, QStringLiteral("Open"), dizin, Filtreler, QStringLiteral("lumascrip"),
                       [&](const QString& dosya) { sonuc = dosya; });
    QFileDialog* diyalog = AcikBul<QFileDialog>();
    ASSERT_NE(diyalog, nullptr);
    EXPECT_EQ(diyalog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(diyalog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(diyalog->defaultSuffix(), QStringLiteral("lumascrip"));
    AdYaz(diyalog, QStringLiteral("haber")); // the suffix is added to a name typed without one
    ASSERT_TRUE(DonguyleBekle([&] { return sonuc.has_value(); }));
    EXPECT_EQ(*sonuc, dizin + QStringLiteral("/haber.lumascrip"));

    // Reset so the wait below sees only the second call's answer.
    sonuc.reset();
    Diyalog.DosyaAcSor(&Sahip, QStringLiteral("Open"), dizin, Filtreler, QString(),
                       [&](const QString& dosya) { sonuc = dosya; });
    diyalog = AcikBul<QFileDialog>();
    ASSERT_NE(diyalog, nullptr);
    // reject() stands in for the user cancelling; the callback must then get an empty path.
    diyalog->reject();
    ASSERT_TRUE(DonguyleBekle([&] { return sonuc.has_value(); }));
    EXPECT_TRUE(sonuc->isEmpty());
}

// A callback that throws is reported and goes no further than the box.
TEST_F(QtDiyalogTest, AtanCevapGunlugeYazilir)
{
    QStringList gunluk;
    // OnGunluk collects what TQtDiyalog reports; the handler below throws THata once OK is
    // clicked.
    Diyalog.OnGunluk = [&](const QString& m) { gunluk.append(m); };
    Diyalog.Sor(&Sahip, {.Dugmeler = TDiyalogDugme::TamamIptal, .Baslik = QStringLiteral("x")},
                [](TDiyalogCevap) { throw THata(QStringLiteral("broken handler")); });
    QMessageBox* kutu = AcikBul<QMessageBox>();
    ASSERT_NE(kutu, nullptr);
    QTest::mouseClick(kutu->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(DonguyleBekle([&] { return !gunluk.isEmpty(); }));
    // The exception's message is what gets logged, and the test keeps running after the event loop
    // has handled the throw.
    EXPECT_EQ(gunluk, QStringList{QStringLiteral("broken handler")});
}

} // namespace
