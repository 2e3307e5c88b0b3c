#include "MosEs.h"

#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/mos/MosAkislar.h>
#include <studio/rundown/AkisPanel.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/support/BosPort.h>
#include <tests/support/DosyaBoyutSiniri.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// The main window as a MOS device on ports of its own, fed by a raw newsroom peer on loopback.
class MosEditorTest : public StudioTest {
protected:
    void Kur(bool tut)
    {
        PortU = BosPort();
        StudioAyarYaz(
            QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=%3\r\n")
                .arg(BosPort())
                .arg(PortU)
                .arg(tut ? 1 : 0)
                .toUtf8());
        EkranOlustur();
        Ekran->show();
        Es = std::make_unique<TMosEs>();
        ASSERT_TRUE(Es->Baglan(PortU));
        ASSERT_TRUE(DonguyleBekle([&] { return !Es->Mesajlar.isEmpty(); }));
    }
    void Gonder(const QString& govde) { Es->Yaz(NcsMesaj(govde, QString::number(++FSira))); }
    bool Onaylandi() const
    {
        return DonguyleBekle([&] { return Es->Kimlikler(QStringLiteral("roAck")).contains(QString::number(FSira)); },
                             30000);
    }
    QString Html() { return Ekran->EditorHtml(); }
    QString Durum() { return Ekran->DurumPanelYazi->text(); }
    QByteArray Durum0() const { return DosyaOku(VeriYolu(QStringLiteral("Editor/MosState/0.xml"))); }
    // The rundown at row sira opened as the operator does: a double-click on it in the MOS page of the pane.
    void Ac(int sira)
    {
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
        QListWidget& liste = *Ekran->AkisListeMos;
        const QPoint yer = liste.visualItemRect(liste.item(sira)).center();
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, yer);
        ASSERT_NE(Ekran->AkisPanel().AkisAktifKaynak(), nullptr);
    }
    // Typed by hand at the end of the script.
    void Yaz(const QString& metin)
    {
        Ekran->activateWindow();
        Ekran->Editor->setFocus();
        ASSERT_TRUE(DonguyleBekle([&] { return QApplication::focusWidget() == Ekran->Editor; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), metin);
        ASSERT_TRUE(Html().contains(metin)) << Html().toStdString();
    }
    // Handled once its roAck is back and no render is due any more.
    void Islendi()
    {
        ASSERT_TRUE(Onaylandi());
        ASSERT_TRUE(DonguyleBekle([&] { return !Ekran->MosAkislar()->MosGuncelleSaat().isActive(); }, 30000));
    }
    QLabel* Bildirim() { return Ekran->findChild<QLabel*>(QStringLiteral("OtoGuncelBildirim")); }

    quint16 PortU = 0;
    std::unique_ptr<TMosEs> Es;

private:
    int FSira = 0;
};

const QString kRoCreate = QStringLiteral("<roCreate><roID>RO7</roID><roSlug>Late news</roSlug>"
                                         "<story><storyID>S1</storyID><storySlug>One</storySlug></story>"
                                         "<story><storyID>S2</storyID><storySlug>Two</storySlug></story>"
                                         "<story><storyID>S3</storyID><storySlug>Three</storySlug></story>"
                                         "</roCreate>");

QString Govde(int i, const QString& metin)
{
    return QStringLiteral("<roStorySend><roID>RO7</roID><storyID>S%1</storyID><storySlug>Story %1</storySlug>"
                          "<storyBody>%2</storyBody></roStorySend>")
        .arg(i)
        .arg(metin);
}

} // namespace

// An NCS that connects again asks with roListAll and answers each roReq with a roList that carries no bodies: the
// rundown on screen keeps the text of every story that stays.
TEST_F(MosEditorTest, RoListAllVeRoListSonrasiGovdelerEditordeKalir)
{
    Kur(false);
    Gonder(kRoCreate);
    for (int i = 1; i <= 3; ++i)
        Gonder(Govde(i, QStringLiteral("<p>Body number %1.</p>").arg(i)));
    ASSERT_TRUE(Onaylandi());
    ASSERT_EQ(Ekran->AkisListeMos->count(), 1);
    Ekran->Editor->document()->setModified(false);
    Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
    Ekran->AkisListeMos->setCurrentRow(0);
    Ekran->AkisPanel().AkisListeMosDblClick();
    ASSERT_NE(Ekran->AkisPanel().AkisAktifKaynak(), nullptr);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(Html().contains(QStringLiteral("Body number %1.").arg(i))) << Html().toStdString();

    Gonder(QStringLiteral("<roListAll><ro><roID>RO7</roID><roSlug>Late news</roSlug></ro></roListAll>"));
    ASSERT_TRUE(Onaylandi());
    EXPECT_TRUE(Es->Turler().contains(QStringLiteral("roReq")));
    // The answer puts the third story first: the editor shows it once it is rendered.
    Gonder(QStringLiteral("<roList><roID>RO7</roID><roSlug>Late news</roSlug>"
                          "<story><storyID>S3</storyID><storySlug>Three</storySlug></story>"
                          "<story><storyID>S1</storyID><storySlug>One</storySlug></story>"
                          "<story><storyID>S2</storyID><storySlug>Two</storySlug></story></roList>"));
    ASSERT_TRUE(Onaylandi());
    ASSERT_TRUE(DonguyleBekle(
        [&] {
            const QString h = Html();
            return h.indexOf(QStringLiteral("Three")) >= 0 &&
                   h.indexOf(QStringLiteral("Three")) < h.indexOf(QStringLiteral("One"));
        },
        30000))
        << Html().toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(Html().contains(QStringLiteral("Body number %1.").arg(i))) << Html().toStdString();
}

// Kept rundowns follow every change on disk; a save the disk cannot take is said on the status bar, and the file
// keeps what was saved before.
TEST_F(MosEditorTest, KayitYapilamayincaDurumCubugundaSoylenir)
{
    Kur(true);
    Gonder(kRoCreate);
    Gonder(Govde(1, QStringLiteral("<p>Saved words</p>")));
    ASSERT_TRUE(Onaylandi());
    ASSERT_TRUE(DonguyleBekle([&] { return Durum0().contains("Saved words"); }, 30000));
    {
        const TDosyaBoyutSiniri sinir(256 * 1024);
        Gonder(Govde(2, QString(300000, u'z')));
        ASSERT_TRUE(Onaylandi());
        ASSERT_TRUE(DonguyleBekle([&] { return Durum().contains(QStringLiteral("could not be saved")); }, 30000))
            << Durum().toStdString();
    }
    EXPECT_TRUE(Durum().contains(QStringLiteral("kept"))) << Durum().toStdString();
    EXPECT_TRUE(Durum0().contains("Saved words"));
    EXPECT_FALSE(Durum0().contains("zzzz"));
    Gonder(Govde(3, QStringLiteral("<p>Room again</p>")));
    ASSERT_TRUE(DonguyleBekle([&] { return Durum0().contains("Room again"); }, 30000));
    EXPECT_TRUE(Durum0().contains(QByteArray(300000, 'z')));
}

// An NCS that connects again lists the same running orders and answers each roReq with the same story list: the
// rundown the operator is typing into did not change, so the editor says nothing about it.
TEST_F(MosEditorTest, AyniAkisYenidenGelinceDegisiklikSayilmaz)
{
    Kur(false);
    Gonder(kRoCreate);
    Gonder(Govde(1, QStringLiteral("<p>Body one.</p>")));
    ASSERT_TRUE(Onaylandi());
    Ac(0);
    Yaz(QStringLiteral("Operator words"));
    const QString ayni = QStringLiteral("<roList><roID>RO7</roID><roSlug>Late news</roSlug>"
                                        "<story><storyID>S1</storyID><storySlug>Story 1</storySlug></story>"
                                        "<story><storyID>S2</storyID><storySlug>Two</storySlug></story>"
                                        "<story><storyID>S3</storyID><storySlug>Three</storySlug></story></roList>");
    for (int tur = 0; tur < 2; ++tur) {
        Gonder(QStringLiteral("<roListAll><ro><roID>RO7</roID><roSlug>Late news</roSlug></ro></roListAll>"));
        Islendi();
        Gonder(ayni);
        Islendi();
    }
    EXPECT_EQ(Ekran->AkisPanel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Yok);
    EXPECT_FALSE(Bildirim()->isVisible()) << Bildirim()->text().toStdString();
    EXPECT_TRUE(Html().contains(QStringLiteral("Operator words")));

    // A story list that does change is said.
    Gonder(QString(ayni).replace(QStringLiteral("Three"), QStringLiteral("Weather")));
    Islendi();
    EXPECT_EQ(Ekran->AkisPanel().KaynakBekleyen(), TAkisPanel::TKaynakBekleyen::Degisti);
    EXPECT_TRUE(Bildirim()->isVisible());
    EXPECT_TRUE(Html().contains(QStringLiteral("Operator words")));
}

namespace {

struct TDugum {
    ino_t Dugum = 0;
    timespec Degisim{}; // status change: a new link to the file moves it too
};

TDugum DugumAl(const QString& yol)
{
    struct stat b {};
    if (::lstat(QFile::encodeName(yol).constData(), &b) != 0)
        return {};
    return {b.st_ino, b.st_ctim};
}

bool Sonra(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

// With rundowns kept, a story body rewrites its own rundown's file and touches no other one.
TEST_F(MosEditorTest, YalnizDegisenAkisinDosyasiYazilir)
{
    Kur(true);
    for (int r = 0; r < 3; ++r)
        Gonder(QString(kRoCreate).replace(QStringLiteral("RO7"), QStringLiteral("RO%1").arg(r)));
    ASSERT_TRUE(Onaylandi());
    const QString dizin = VeriYolu(QStringLiteral("Editor/MosState/"));
    ASSERT_TRUE(DonguyleBekle([&] { return DosyaOku(dizin + QStringLiteral("2.xml")).contains("RO2"); }, 30000));
    ASSERT_TRUE(DonguyleBekle([&] { return !Ekran->MosAkislar()->KayitSaat().isActive(); }, 30000));
    const TDugum ilk = DugumAl(dizin + QStringLiteral("0.xml"));
    const TDugum son = DugumAl(dizin + QStringLiteral("2.xml"));
    ASSERT_NE(ilk.Dugum, 0u);
    // The clock the file system stamps with has moved on, so a touch from now on would show.
    const QString yoklama = Ortam.Yol(QStringLiteral("yoklama"));
    ASSERT_TRUE(DonguyleBekle([&] {
        DosyaYaz(yoklama, "x");
        return Sonra(DugumAl(yoklama).Degisim, ilk.Degisim) && Sonra(DugumAl(yoklama).Degisim, son.Degisim);
    }));

    Gonder(QStringLiteral("<roStorySend><roID>RO1</roID><storyID>S2</storyID><storySlug>Two</storySlug>"
                          "<storyBody><p>Only this one</p></storyBody></roStorySend>"));
    ASSERT_TRUE(Onaylandi());
    ASSERT_TRUE(
        DonguyleBekle([&] { return DosyaOku(dizin + QStringLiteral("1.xml")).contains("Only this one"); }, 30000));
    for (const auto& [ad, once] : {std::pair{"0.xml", ilk}, std::pair{"2.xml", son}}) {
        const TDugum simdi = DugumAl(dizin + QLatin1String(ad));
        EXPECT_EQ(simdi.Dugum, once.Dugum) << ad;
        EXPECT_FALSE(Sonra(simdi.Degisim, once.Degisim)) << ad << " was touched";
    }
}

// A MosState.new that is a link to another folder is never followed: what that folder holds stays there.
TEST_F(MosEditorTest, YeniKumeBagiIzlenmez)
{
    const QString durum = VeriYolu(QStringLiteral("Editor/MosState"));
    const QString baska = Ortam.Yol(QStringLiteral("elsewhere/"));
    DosyaYaz(baska + QStringLiteral("notes.txt"), "operator notes");
    DosyaYaz(baska + QStringLiteral("7.xml"), "<Rundown/>");
    ASSERT_TRUE(QDir().mkpath(durum));
    ASSERT_TRUE(QFile::link(baska, durum + QStringLiteral(".new")));
    Kur(true);
    Gonder(kRoCreate);
    ASSERT_TRUE(Onaylandi());
    ASSERT_TRUE(DonguyleBekle([&] { return Durum0().contains("Late news"); }, 30000)) << Durum().toStdString();
    EXPECT_EQ(QDir(baska).entryList(QDir::Files, QDir::Name), (QStringList{"7.xml", "notes.txt"}));
    EXPECT_EQ(DosyaOku(baska + QStringLiteral("notes.txt")), QByteArray("operator notes"));
    EXPECT_EQ(QDir(durum).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("0.xml")});
}

// An entry of the state folder that can be neither read nor renamed aside (its name has no room for the mark) is
// left where it is, and every save, the one at the close too, goes on around it.
struct TEngel {
    const char* ad;
    std::function<void(const QString& yol)> olustur;
};
class MosDurumEngelTest : public MosEditorTest, public ::testing::WithParamInterface<TEngel> {};
TEST_P(MosDurumEngelTest, KayitlarSurer)
{
    const QString dizin = VeriYolu(QStringLiteral("Editor/MosState/"));
    ASSERT_TRUE(QDir().mkpath(dizin));
    const QString uzun = dizin + QString(251, u'a') + QStringLiteral(".xml"); // the longest name a folder takes
    GetParam().olustur(uzun);
    Kur(true);
    EXPECT_TRUE(Gunluk.join(QLatin1Char('\n')).contains(QStringLiteral("left where it is")));
    bool kapandi = false;
    Ekran->OnKapandi = [&] { kapandi = true; };
    Gonder(kRoCreate);
    Gonder(Govde(1, QStringLiteral("<p>Kept words</p>")));
    ASSERT_TRUE(Onaylandi());
    ASSERT_TRUE(DonguyleBekle([&] { return Durum0().contains("Kept words"); }, 30000)) << Durum().toStdString();
    EXPECT_FALSE(Durum().contains(QStringLiteral("could not be saved"))) << Durum().toStdString();
    Gonder(Govde(2, QStringLiteral("<p>Said at the close</p>")));
    ASSERT_TRUE(Onaylandi());
    Ekran->close();
    ASSERT_TRUE(DonguyleBekle([&] { return kapandi; }));
    EXPECT_TRUE(Durum0().contains("Said at the close"));
    EXPECT_TRUE(Gunluk.filter(QStringLiteral("Studio Close: not saved")).isEmpty()) << Gunluk.join('\n').toStdString();
    struct stat b {};
    EXPECT_EQ(::lstat(QFile::encodeName(uzun).constData(), &b), 0);
}
const TEngel kEngeller[] = {
    {"Fifo", [](const QString& y) { ASSERT_EQ(::mkfifo(QFile::encodeName(y).constData(), 0600), 0); }},
    {"Klasor", [](const QString& y) { ASSERT_TRUE(QDir().mkpath(y)); }},
};
INSTANTIATE_TEST_SUITE_P(, MosDurumEngelTest, ::testing::ValuesIn(kEngeller),
                         [](const auto& i) { return std::string(i.param.ad); });
