// The MOS rundown list in the main window on the test display, worked with the real pointer while a raw MOS peer
// changes the running orders.
#include <shared/settings/Ayar.h>
#include <studio/mos/MosAkislar.h>
#include <studio/rundown/AkisPanel.h>
#include <tests/studio/StudioTestOrtam.h>
#include <tests/studio/XFare.h>
#include <tests/studio/mos/MosEs.h>
#include <tests/support/BosPort.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Kod(int i)
{
    return QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'));
}

class AkisListeFareTest : public StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        FEkran = qgetenv("LUMASCRIP_TEST_DISPLAY");
        if (FEkran.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "LUMASCRIP_TEST_DISPLAY is not set";
        Fare = std::make_unique<TXFare>(FEkran);
        ASSERT_TRUE(Fare->Hazir());
        const quint16 port = BosPort();
        StudioAyarYaz(
            QStringLiteral("[Mos]\r\nPortLower=%1\r\nPortUpper=%2\r\nAutoLoadRundowns=0\r\nKeepRundowns=0\r\n")
                .arg(BosPort())
                .arg(port)
                .toUtf8());
        EkranOlustur();
        Ekran->move(0, 0);
        Ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ekran.get()));
        Ekran->AkisSayfalar->setCurrentWidget(Ekran->AkisSayfaMos);
        Es = std::make_unique<TMosEs>();
        ASSERT_TRUE(Es->Baglan(port));
        ASSERT_TRUE(Es->Bekle(1)); // the first heartbeat
    }
    void TearDown() override
    {
        StudioTest::TearDown();
        Es.reset();
        Fare.reset();
    }

    QListWidget& Liste() { return *Ekran->AkisListeMos; }
    TMosAkislar& Akislar() { return *Ekran->MosAkislar(); }
    // The rundown of the row at a point of the list's viewport.
    std::string Altindaki(QPoint yer)
    {
        const int sira = Liste().row(Liste().itemAt(yer));
        TAkis* a = sira >= 0 ? Akislar().Akis(sira) : nullptr;
        return a ? a->AkisKod.toStdString() : std::string();
    }
    QPoint Ekranda(QPoint yer) { return Liste().viewport()->mapToGlobal(yer); }

    // Sends the message and waits for its roAck; the answers are looked at once each.
    bool Gonder(const QString& govde)
    {
        const QString id = QString::number(++FNo);
        Es->Yaz(NcsMesaj(govde, id));
        const QString aranan = QStringLiteral("<messageID>") + id + QStringLiteral("</messageID>");
        return DonguyleBekle(
            [&] {
                for (; FBakilan < Es->Mesajlar.size(); ++FBakilan) {
                    const QString& m = Es->Mesajlar[FBakilan];
                    if (m.contains(QLatin1String("<roAck>")) && m.contains(aranan))
                        return true;
                }
                return false;
            },
            120000);
    }
    // The real wheel over the list until the row at its top is at least sira.
    void KaydirIlk(int sira)
    {
        const QPoint orta = Ekranda(Liste().viewport()->rect().center());
        while (Liste().row(Liste().itemAt(QPoint(4, 1))) < sira) {
            const int once = Liste().verticalScrollBar()->value();
            Fare->Tekerlek(orta, 1);
            ASSERT_TRUE(DonguyleBekle([&] { return Liste().verticalScrollBar()->value() != once; }))
                << "the wheel does not scroll the list";
        }
    }

    QByteArray FEkran;
    std::unique_ptr<TXFare> Fare;
    std::unique_ptr<TMosEs> Es;
    int FNo = 0;
    qsizetype FBakilan = 0;
};

QString Olustur(int bas, int son)
{
    QString m;
    for (int i = bas; i < son; ++i)
        m += NcsMesaj(QStringLiteral("<roCreate><roID>%1</roID><roSlug>Show %2</roSlug></roCreate>")
                          .arg(Kod(i))
                          .arg(i, 4, 10, QLatin1Char('0')),
                      QStringLiteral("c%1").arg(i));
    return m;
}

QString TumListe(int adet, const QString& onEk)
{
    QString m = QStringLiteral("<roListAll>");
    for (int i = 0; i < adet; ++i)
        m += QStringLiteral("<ro><roID>%1</roID><roSlug>%2 %3</roSlug></ro>")
                 .arg(Kod(i), onEk)
                 .arg(i, 4, 10, QLatin1Char('0'));
    return m + QStringLiteral("</roListAll>");
}

QString YeniListe(int bas, int adet)
{
    QString m = QStringLiteral("<roListAll>");
    for (int i = bas; i < bas + adet; ++i)
        m += QStringLiteral("<ro><roID>N%1</roID><roSlug>Later %1</roSlug></ro>").arg(i);
    return m + QStringLiteral("</roListAll>");
}

} // namespace

// Scrolled to the middle of 300 rundowns, every newsroom change leaves the rows in view where they are, and a
// double-click opens the rundown under the pointer; also right after a roListAll of 50 000 new running orders.
TEST_F(AkisListeFareTest, GorunumHaberMerkeziDegisincesKalirCiftTiklamaAltindakiniAcar)
{
    Es->Yaz(Olustur(0, 300));
    ASSERT_TRUE(DonguyleBekle([&] { return Liste().count() == 300; }));
    KaydirIlk(119);
    const int ust = Liste().row(Liste().itemAt(QPoint(4, 1)));
    const std::string ustKod = Altindaki(QPoint(4, 1));
    const QPoint yer = Liste().visualItemRect(Liste().item(ust + 9)).center();
    const std::string hedef = Altindaki(yer);
    ASSERT_EQ(hedef, Kod(ust + 9).toStdString());
    const QString hedefKod = QString::fromStdString(hedef);
    QList<QListWidgetItem*> cift;
    QObject::connect(&Liste(), &QListWidget::itemDoubleClicked, [&](QListWidgetItem* oge) { cift.append(oge); });

    struct TDegisim {
        const char* ad;
        QString govde;
    };
    const TDegisim degisimler[] = {
        {"roCreate", QStringLiteral("<roCreate><roID>NEW1</roID><roSlug>New show</roSlug></roCreate>")},
        {"roReadyToAir",
         QStringLiteral("<roReadyToAir><roID>%1</roID><roAir>READY</roAir></roReadyToAir>").arg(hedefKod)},
        {"roDelete of one above", QStringLiteral("<roDelete><roID>%1</roID></roDelete>").arg(Kod(40))},
        {"roDelete of one below", QStringLiteral("<roDelete><roID>%1</roID></roDelete>").arg(Kod(250))},
        {"roListAll that renames", TumListe(300, QStringLiteral("News"))},
        {"roListAll of 50 000 new running orders", YeniListe(0, 50000)},
    };
    for (const TDegisim& d : degisimler) {
        SCOPED_TRACE(d.ad);
        ASSERT_TRUE(Gonder(d.govde));
        // At once, as an operator's hand goes on while the list takes the change.
        Fare->CiftTikla(Ekranda(yer));
        ASSERT_TRUE(DonguyleBekle([&] { return cift.size() > 0; })) << "the double-click was lost";
        QListWidgetItem* oge = cift.takeFirst();
        TAkis* acilan = Akislar().Akis(Liste().row(oge));
        ASSERT_NE(acilan, nullptr);
        EXPECT_EQ(acilan->AkisKod.toStdString(), hedef);
        ASSERT_NE(Ekran->AkisPanel().AkisAktifKaynak(), nullptr);
        EXPECT_EQ(Ekran->AkisPanel().AkisAktifKaynak()->AkisKod.toStdString(), hedef);
        EXPECT_EQ(Altindaki(QPoint(4, 1)), ustKod);
        EXPECT_EQ(Altindaki(yer), hedef);
    }
    // The two deleted ones come back with the renaming list, at its end.
    EXPECT_EQ(Liste().count(), 300 + 1 + 50000);

    // The rundown the double-click made current is the one the delete question names.
    Diyalog.Cevaplar = {TDiyalogCevap::Hayir};
    QToolButton* sil = Ekran->findChild<QToolButton*>(QStringLiteral("AkisListeOgeSil"));
    ASSERT_NE(sil, nullptr);
    Fare->Tikla(sil->mapToGlobal(sil->rect().center()));
    ASSERT_TRUE(DonguyleBekle([&] { return !Diyalog.Sorulan.isEmpty(); }));
    EXPECT_EQ(Diyalog.Sorulan.last().Metin.toStdString(),
              QStringLiteral("Delete selected rundown?\n\nNews %1").arg(hedefKod.mid(1)).toStdString());
    EXPECT_EQ(Liste().count(), 300 + 1 + 50000);
}
