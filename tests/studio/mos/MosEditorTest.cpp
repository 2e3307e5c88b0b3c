#include "MosEs.h"

#include <shared/settings/Ayar.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/mos/MosAkislar.h>
#include <studio/rundown/AkisPanel.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/support/DosyaBoyutSiniri.h>

#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

quint16 BosPort()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    return s.serverPort();
}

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
