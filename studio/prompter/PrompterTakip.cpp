// Following the engine: the frames it sends back, the status poll, the position mark, the device grid and the
// editor following the reading place.
#include "PrompterYonetim.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Koruma.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/lang/Dil.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/AnaEkran.h>
#include <studio/StudioGorunum.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>

#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

const QString kKoruma = QStringLiteral("Studio Exception: ");
constexpr quint32 kRenkBagli = 0xFF00BFFF; // deep sky blue
constexpr int kKayanGenislik = 51;
constexpr int kKayanEnAz = 10;

void Saydamlik(QWidget* w, double deger)
{
    if (!w)
        return;
    if (auto* efekt = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
        efekt->setOpacity(deger);
    w->setProperty("saydamlik", deger);
}

} // namespace

// ---- Reading the report ----

QString TPrompterYonetim::ElemanAl(const QString& metin, const QString& bas, int baslangic)
{
    return AraMetinGetir(metin, baslangic, bas, QStringLiteral("/>"), false);
}

QString TPrompterYonetim::OznitelikAl(const QString& eleman, const QString& ad)
{
    QString deger = Kirp(AraMetinGetir(eleman, 1, ad + QStringLiteral("=\""), QStringLiteral("\""), true));
    // The engine escapes & < > " in attributes (a controller's name may hold "&").
    deger.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return HtmlKarakterCoz(deger);
}

qint32 TPrompterYonetim::OznitelikSayi(const QString& eleman, const QString& ad)
{
    return TamSayiOkuGevsek(OznitelikAl(eleman, ad));
}

// ---- Frames ----

void TPrompterYonetim::IstemciYonetim_OnMesajGeldi(const QString& komut, const QString& param, const QString& mesaj)
{
    // The link client delivers on the main thread, one frame at a time in arrival order.
    if (komut == QLatin1String("NET") && param == QLatin1String("PAROLA"))
        ParolaIsle(mesaj);
    else if (komut == QLatin1String("HIZ"))
        HizIsle(mesaj);
    else if (komut == QLatin1String("ICERIK") && param == QLatin1String("YAZI"))
        IcerikYaziIsle(mesaj);
    else if (komut == QLatin1String("DURUM"))
        DurumIsle(mesaj);
}

void TPrompterYonetim::DurumIsle(const QString& rapor)
{
    const QString durum = ElemanAl(rapor, QStringLiteral("<DURUM "));
    EngineDurum.PrompterHiz = OznitelikSayi(durum, QStringLiteral(" PrompterHiz"));
    EngineDurum.PrompterKonumYuzde = OznitelikSayi(durum, QStringLiteral(" PrompterKonumOran"));
    const QString aktif = OznitelikAl(durum, QStringLiteral(" PrompterAktifHaber"));
    QString cc = OznitelikAl(durum, QStringLiteral(" CC"));
    if (!cc.isEmpty())
        cc = QString::fromUtf8(QByteArray::fromBase64(cc.toLatin1()));
    if (auto* kutu = FEkran.findChild<QPlainTextEdit*>(QStringLiteral("CCMetinKutu"))) {
        if (kutu->toPlainText() != cc)
            kutu->setPlainText(cc);
    }
    if (aktif != EngineDurum.PrompterAktifHaber) {
        EngineDurum.PrompterAktifHaber = aktif;
        FEkran.HaberListeTakipEt();
        FEkran.HaberListe->viewport()->update();
    }
    EngineDurum.YayinCerceveYuk = OznitelikSayi(durum, QStringLiteral(" YayinCerceveYuk"));
    EngineDurum.YayinKayanYuk = OznitelikSayi(durum, QStringLiteral(" YayinKayanYuk"));
    EngineDurum.YayinKayanKonum = OznitelikSayi(durum, QStringLiteral(" YayinKayanKonum"));
    EngineDurum.Monitor = OznitelikSayi(durum, QStringLiteral(" Monitor"));
    if (auto* no = FEkran.findChild<QLabel*>(QStringLiteral("EngineMonitorNo")))
        no->setText(QString::number(qint64(EngineDurum.Monitor) + 1));
    HizBarResize();

    const QString ndi = ElemanAl(rapor, QStringLiteral("<NDI "));
    AyarDurum.NdiKanal = OznitelikAl(ndi, QStringLiteral(" Kanal"));
    AyarDurum.NdiYayinAdi = OznitelikAl(ndi, QStringLiteral(" YayinAdi"));
    AyarDurum.NdiYayinAdres = OznitelikAl(ndi, QStringLiteral(" YayinAdres"));
    if (auto* kanal = FEkran.findChild<QLabel*>(QStringLiteral("OnizleBilgiKanal"))) {
        kanal->setText(AyarDurum.NdiKanal);
        kanal->setToolTip(AyarDurum.NdiYayinAdi + QStringLiteral(" - ") + AyarDurum.NdiYayinAdres);
    }
    if (auto* fps = FEkran.findChild<QLabel*>(QStringLiteral("OnizleBilgiFps"))) {
        const QString metin = OznitelikAl(ndi, QStringLiteral(" Fps"));
        fps->setText(metin);
        fps->setVisible(metin != QLatin1String("0"));
    }
    Saydamlik(FEkran.OnizleBilgiPanel, OznitelikAl(ndi, QStringLiteral(" Aktif")) == QLatin1String("1") ? 0.66 : 0.17);

    // Devices: the controllers, then the hand-sets, then the USB devices; the trailing blank keeps them apart.
    QStringList elemanlar;
    for (const char* bas : {"<KUMANDA ", "<KUMANDAELCIK ", "<KUMANDAUSB "}) {
        TMetinDizi dizi;
        AraMetinleriGetir(rapor, QLatin1String(bas), QStringLiteral("/>"), dizi, false);
        for (const QString& e : dizi)
            elemanlar.append(e);
    }
    QTableWidget* grid = FEkran.CihazListe;
    grid->setUpdatesEnabled(false);
    grid->setRowCount(int(elemanlar.size()));
    for (int satir = 0; satir < int(elemanlar.size()); ++satir) {
        const QString& e = elemanlar[satir];
        const bool elcik = e.startsWith(QLatin1String("<KUMANDAELCIK"));
        const QString hucreler[] = {OznitelikAl(e, QStringLiteral("Tip")), OznitelikAl(e, QStringLiteral("Model")),
                                    OznitelikAl(e, QStringLiteral("Durum")),
                                    elcik ? OznitelikAl(e, QStringLiteral("Mesafe")) : QString(),
                                    elcik ? OznitelikAl(e, QStringLiteral("Pil")) : QString()};
        for (int sutun = 0; sutun < 5; ++sutun) {
            QTableWidgetItem* oge = grid->item(satir, sutun);
            if (!oge) {
                oge = new QTableWidgetItem;
                grid->setItem(satir, sutun, oge);
            }
            if (oge->text() != hucreler[sutun])
                oge->setText(hucreler[sutun]);
        }
    }
    grid->setUpdatesEnabled(true);
}

void TPrompterYonetim::HizIsle(const QString& mesaj)
{
    const QString hiz = OznitelikAl(ElemanAl(mesaj, QStringLiteral("<DURUM ")), QStringLiteral(" Hiz"));
    qint32 deger = 0;
    if (!TamSayiOkuKati(hiz, deger))
        return;
    QSlider* bar = FEkran.HizBar;
    if (deger < bar->minimum() || deger > bar->maximum() || deger == bar->value())
        return;
    bar->setValue(deger); // the change sends the speed back
}

void TPrompterYonetim::ParolaIsle(const QString& mesaj)
{
    if (mesaj == QLatin1String("1"))
        FEkran.DurumSaat->start();
    else
        FEkran.DurumSaat->stop();
    if (mesaj != QLatin1String("-1") || FParolaSoruldu)
        return;
    FParolaSoruldu = true;
    QPointer<TPrompterYonetim> kendi(this);
    FBaglam.Diyalog->MetinSor(&FEkran, QStringLiteral("Password"), QStringLiteral("Enter teleprompter password:"),
                              QString(), true, [kendi](std::optional<QString> parola) {
                                  if (!kendi || !parola)
                                      return;
                                  KorumaliCalistir(kKoruma, [&] {
                                      kendi->IstemciKomutGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"),
                                                                *parola);
                                  });
                              });
}

// Only the answer to get text replaces the script, and only after the unsaved-changes question.
void TPrompterYonetim::IcerikYaziIsle(const QString& mesaj)
{
    if (!FIcerikIstendi) {
        Gunluk(QStringLiteral("Studio: a script from the engine that was not asked for is ignored"));
        return;
    }
    FIcerikIstendi = false;
    QPointer<TPrompterYonetim> kendi(this);
    const QByteArray bayt = QByteArray::fromBase64(mesaj.toLatin1()); // line breaks are skipped
    FEkran.EditorDosyaDegistiKontrol([kendi, bayt](TAnaEkran::TCevap cevap) {
        if (!kendi)
            return;
        KorumaliCalistir(kKoruma, [&] {
            TAnaEkran& ekran = kendi->FEkran;
            ekran.KaydetSonra(cevap, [kendi, bayt] {
                if (!kendi)
                    return;
                TAnaEkran& ekran = kendi->FEkran;
                ekran.SetAkisAktifKaynakYok();
                ekran.Dosyalar().EditorDosyaYeni(); // a new, unnamed script: no file, no stories, no banner
                ekran.EditorHtmlAyarla(QString::fromUtf8(bayt));
                ekran.Editor->document()->setModified(true);
                ekran.EkranBaslikYaz();
                ekran.HaberListeGuncelle(-1);
            });
        });
    });
}

// ---- The link's events ----

void TPrompterYonetim::IstemciYonetim_OnBaglandi()
{
    FEkran.HizBarKayan->show();
    FEkran.HizBarKayanBelgeOran->show();
    FEkran.CihazListe->setEnabled(true);
    FEkran.HaberListe->viewport()->update();
}

// Also when the engine went away: the link shows as down and the next action connects again.
void TPrompterYonetim::IstemciYonetim_OnBaglantiKesildi()
{
    FEkran.HizBarKayan->hide();
    FEkran.HizBarKayanBelgeOran->hide();
    FEkran.OnizleBilgiPanel->hide();
    FEkran.CihazListe->setEnabled(false);
    FEkran.HaberListe->viewport()->update();
    FEkran.DurumSaat->stop();
    FIcerikIstendi = false;
    QToolButton* baglan = FEkran.EngineBaglan;
    baglan->setProperty("isaret", 0);
    baglan->setChecked(false);
    YaziRenkAyarla(baglan, kRenkPasif);
    DurumBaglantiYaz(false);
}

void TPrompterYonetim::DurumBaglantiYaz(bool bagli)
{
    QLabel* adres = FEkran.DurumBaglantiAdres;
    auto* simge = FEkran.findChild<QLabel*>(QStringLiteral("DurumBaglanti"));
    TIstemciYonetim* istemci = Istemci();
    const quint32 renk = bagli ? kRenkBagli : kRenkPasif;
    adres->setText(bagli && istemci
                       ? istemci->Adres()
                       : QLatin1Char('(') +
                             TDil::Dil(QStringLiteral("Main_NotConnected"), QStringLiteral("Not Connected")) +
                             QLatin1Char(')'));
    YaziRenkAyarla(adres, renk);
    if (simge)
        simge->setProperty("yaziRenk", renk);
    if (FEkran.DurumSunucuPanel)
        FEkran.DurumSunucuPanel->adjustSize();
}

void TPrompterYonetim::DurumSaatTimer()
{
    if (Istemci())
        IstemciKomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"), QString());
}

void TPrompterYonetim::HizBarResize()
{
    if (EngineDurum.YayinKayanYuk <= 0 || EngineDurum.YayinCerceveYuk <= 0)
        return;
    const double h = FEkran.HizBar->height();
    const double blok = EngineDurum.YayinKayanYuk;
    const int ust = int(YuvarlaCift(h * EngineDurum.YayinKayanKonum / blok));
    const int yuk = std::max(kKayanEnAz, int(YuvarlaCift(h * EngineDurum.YayinCerceveYuk / blok)));
    FEkran.HizBarKayan->setGeometry(1, ust, kKayanGenislik, yuk);
    const qint64 yuzde = std::clamp<qint64>(YuvarlaCift(EngineDurum.YayinKayanKonum * 100.0 / blok), 0, 100);
    FEkran.HizBarKayanBelgeOran->setText(QString::number(yuzde) + QLatin1Char('%'));
}

// ---- Editor following ----

void TPrompterYonetim::MenuEditorEngineTakipClick()
{
    QToolButton* takip = FEkran.MenuEditorEngineTakip;
    QGraphicsEffect* efekt = takip->graphicsEffect();
    if (takip->isChecked()) {
        YaziRenkAyarla(takip, kRenkAktif);
        if (efekt)
            efekt->setEnabled(true);
        FEkran.EditorEngineTakipSaat->setInterval(Ayar.Editor_TakipSurekli ? 500 : 2000);
        FEkran.EditorEngineTakipSaat->start();
        EditorEngineTakipEt();
    } else {
        YaziRenkAyarla(takip, kRenkPasifAcik);
        if (efekt)
            efekt->setEnabled(false);
        FEkran.EditorEngineTakipSaat->stop();
    }
}

void TPrompterYonetim::EditorEngineTakipSaatTimer()
{
    if (FEkran.MenuEditorEngineTakip->isChecked())
        EditorEngineTakipEt();
}

void TPrompterYonetim::EditorEngineTakipEt()
{
    const double belgeYuk = FEkran.Editor->document()->size().height();
    const double editorYuk = FEkran.Editor->viewport()->height();
    const double bolen = EngineDurum.YayinKayanYuk + editorYuk;
    // Nothing to follow before a report with a height, or in an empty editor.
    if (EngineDurum.YayinKayanYuk <= 0 || belgeYuk <= 0 || bolen <= 0)
        return;
    const int hedef = int(YuvarlaCift(EngineDurum.YayinKayanKonum / bolen * belgeYuk));
    FEkran.EditorEngineTakipSaat->setInterval(Ayar.Editor_TakipSurekli ? 500 : 2000);
    EditorIcerik::DikeyKaydirmaAnimasyon(FEkran.EditorAdaptor(), hedef, Ayar.Editor_TakipSurekli ? 0.5 : 0.2);
}
