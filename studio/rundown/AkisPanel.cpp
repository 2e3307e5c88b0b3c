#include "AkisPanel.h"

#include <shared/core/Hata.h>
#include <shared/core/Koruma.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/forms/FormYardimci.h>
#include <shared/lang/Dil.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <studio/editor/EditorDosya.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/inews/INewsDosya.h>
#include <studio/inews/INewsFtpYonetim.h>
#include <studio/inews/INewsYukleyici.h>
#include <studio/mos/MosAkislar.h>
#include <studio/mos/MosYonetim.h>
#include <studio/stories/HaberListe.h>
#include <platform/dialogs/IDiyalog.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

namespace {

const QString kHataOnEk = QStringLiteral("Rundown Exception: ");

QToolButton* Dugme(QWidget* pencere, const char* ad)
{
    auto* d = pencere ? pencere->findChild<QToolButton*>(QLatin1String(ad)) : nullptr;
    if (!d)
        throw THata(QStringLiteral("The rundown pane's control %1 is missing.").arg(QLatin1String(ad)));
    return d;
}

QLabel* Etiket(QWidget* pencere, const char* ad)
{
    auto* e = pencere ? pencere->findChild<QLabel*>(QLatin1String(ad)) : nullptr;
    if (!e)
        throw THata(QStringLiteral("The rundown pane's label %1 is missing.").arg(QLatin1String(ad)));
    return e;
}

// Error and status texts may carry a server's words; they stay one log line, long enough to read.
constexpr qsizetype kGunlukHataSinir = 500;

void YaziRengi(QToolButton& dugme, quint32 renk)
{
    QPalette p = dugme.palette();
    p.setColor(QPalette::ButtonText, QColor::fromRgba(renk));
    dugme.setPalette(p);
}

} // namespace

TAkisPanel::TAkisPanel(TBaglam baglam)
    : QObject(baglam.Pencere), FBaglam(std::move(baglam)), FListeMos(*FBaglam.AkisListeMos),
      FListeInews(*FBaglam.AkisListeInews), FOgeSil(Dugme(FBaglam.Pencere, "AkisListeOgeSil")),
      FGuncelleFtp(Dugme(FBaglam.Pencere, "AkisListeGuncelleFtp")),
      FGuncelleMos(Dugme(FBaglam.Pencere, "AkisListeGuncelleMos")), FSurumAl(Dugme(FBaglam.Pencere, "OtoGuncelAl")),
      FOtoYazi(Etiket(FBaglam.Pencere, "OtoGuncelYazi")), FOtoBildirim(Etiket(FBaglam.Pencere, "OtoGuncelBildirim")),
      FYukleIsci(QByteArrayLiteral("inews-ac"))
{
    Bagla();
}

TAkisPanel::~TAkisPanel()
{
    Kapat();
}

void TAkisPanel::Bagla()
{
    connect(&FListeMos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* oge) {
        Calistir(QStringLiteral("MOS"), [this, oge] { AkisListeMosDblClick(oge); });
    });
    connect(&FListeInews, &QListWidget::itemDoubleClicked, this,
            [this] { Calistir(QStringLiteral("FTP"), [this] { AkisListeInewsDblClick(); }); });
    connect(FOgeSil, &QToolButton::clicked, this,
            [this] { Calistir(QStringLiteral("Delete"), [this] { AkisListeOgeSilClick(); }); });
    // On toggled, so that assistive technology's toggle works it as a click does.
    connect(FGuncelleFtp, &QToolButton::toggled, this,
            [this] { Calistir(QStringLiteral("FTP"), [this] { AkisListeGuncelleFtpClick(); }); });
    connect(FGuncelleMos, &QToolButton::clicked, this,
            [this] { Calistir(QStringLiteral("MOS"), [this] { AkisListeGuncelleMosClick(); }); });
    connect(FSurumAl, &QToolButton::clicked, this,
            [this] { Calistir(QStringLiteral("MOS"), [this] { SurumAlClick(); }); });
}

void TAkisPanel::Calistir(const QString& ad, const std::function<void()>& govde)
{
    if (FKapandi)
        return;
    KorumaliCalistir(kHataOnEk + ad + QStringLiteral(": "), govde);
}

void TAkisPanel::Yaz(const QString& satir)
{
    TProYardimci::GunlukYazDene(satir);
}

void TAkisPanel::DurumYaz(const QString& metin)
{
    FBaglam.DurumYaz(metin);
}

void TAkisPanel::Kapat()
{
    if (FKapandi)
        return;
    FKapandi = true;
    if (FYukleniyor)
        qApp->removeEventFilter(this);
    // The transfer under way is cut first, so no join below waits on the network.
    if (FINewsYonetim)
        FINewsYonetim->Kapat();
    if (FINewsYukleyici)
        FINewsYukleyici->Durdur();
    for (auto& y : FBitenYukleyiciler)
        y->Durdur();
    FYukleIsci.Durdur();
    if (FYukleniyor)
        ImlecAyarla(kImlecVarsayilan);
    FYukleniyor = false;
    FINewsYukleyici.reset();
    FBitenYukleyiciler.clear();
    FINewsYonetim.reset();
}

// ---- The iNews list and its stored form ----

void TAkisPanel::InewsListeDoldur(const QString& liste)
{
    FListeInews.clear();
    FListeInews.addItems(INewsKuyruklar(liste));
}

// ---- Rendering ----

bool TAkisPanel::OperatorunMetni() const
{
    // A save clears the modified flag, but what was saved is still the operator's: a file of theirs.
    return FBaglam.Editor->document()->isModified() || !FBaglam.Dosyalar().Dosya().isEmpty();
}

void TAkisPanel::KaynakMetniAyarla(const QString& html, bool yerKoru,
                                   const std::shared_ptr<const BelgeAktarim::THazir>& hazir)
{
    if (yerKoru)
        EditorYerKoruyarakAyarla(html, hazir);
    else if (!hazir || !EditorIcerik::EditorHazirAyarla(FBaglam.EditorAdaptor(), *hazir))
        FBaglam.EditorHtmlAyarla(html);
    // The text is the newsroom's: only the operator's edits count as unsaved work, and it is no file of theirs, so
    // a save never writes it over the file that was open.
    FBaglam.Editor->document()->setModified(false);
    FBaglam.Dosyalar().DosyaBirak();
}

void TAkisPanel::EditorYerKoruyarakAyarla(const QString& html, const std::shared_ptr<const BelgeAktarim::THazir>& hazir)
{
    TEditorGorunum& editor = *FBaglam.Editor;
    IBelgeEditor& belge = FBaglam.EditorAdaptor();
    const int imlec = belge.Imlec().position();
    const double kaydirma = EditorIcerik::DikeyKaydirmaGetir(belge);
    editor.setUpdatesEnabled(false);
    if (!hazir || !EditorIcerik::EditorHazirAyarla(belge, *hazir))
        EditorIcerik::EditorHtmlAyarla(belge, html);
    // The scroll range must hold the new text before the old place is set again.
    belge.Belge()->documentLayout()->documentSize();
    if (imlec > 0) {
        QTextCursor c(belge.Belge());
        c.setPosition(std::min(imlec, belge.Belge()->characterCount() - 1));
        belge.ImlecAyarla(c);
    }
    EditorIcerik::DikeyKaydirmaAyarla(belge, kaydirma);
    editor.setUpdatesEnabled(true);
    belge.Yenile();
}

void TAkisPanel::AkisEditoreAktar(TAkis* akis)
{
    TMosAkislar* akislar = FBaglam.MosAkislar();
    const bool ayni = akis && akislar && akis == akislar->AkisAktifKaynak();
    const int ustteki = ayni ? FBaglam.HaberListeYonetim().UstSatir() : -1;
    FBaglam.HaberListeYonetim().HaberListeTemizle();
    if (akis) {
        const QString html =
            QStringLiteral("<body>") + AkisHtml(*akis, Ayar.Mos_BasliktaSayfaGoster) + QStringLiteral("</body>");
        KaynakMetniAyarla(html, true);
    }
    SetAkisAktifKaynak(akis);
    if (akis)
        FAkisAktifTur = TAkisTur::atMos;
    FBaglam.HaberListeGuncelle(ustteki);
}

void TAkisPanel::SetAkisAktifKaynak(TAkis* akis)
{
    // Whatever the newsroom did to the rundown shown before is no longer the editor's concern.
    KaynakBekleyenAyarla(TKaynakBekleyen::Yok, QString());
    if (TMosAkislar* akislar = FBaglam.MosAkislar())
        akislar->AkisAktifKaynakAyarla(akis);
    FBaglam.HaberListe->viewport()->update();
}

TAkis* TAkisPanel::AkisAktifKaynak() const
{
    TMosAkislar* akislar = FBaglam.MosAkislar();
    return akislar ? akislar->AkisAktifKaynak() : nullptr;
}

void TAkisPanel::EditorIcerikDegisti(TAkisTur tur)
{
    ++FEditorSecim;
    FAkisAktifTur = tur;
    FAkisAktifBaslik.clear();
    AkisListeVurgula(nullptr);
}

void TAkisPanel::AkisListeVurgula(QListWidgetItem* oge)
{
    // Every item back to the list's own colour, then the one shown in aquamarine.
    for (QListWidget* liste : {&FListeMos, &FListeInews}) {
        for (int i = 0; i < liste->count(); ++i)
            liste->item(i)->setData(Qt::ForegroundRole, QVariant());
    }
    if (oge)
        oge->setForeground(QColor::fromRgba(kVurguRenk));
}

void TAkisPanel::AkisSayfalarChange()
{
    const bool ftp = FBaglam.AkisSayfalar->currentWidget() == FBaglam.AkisSayfaInews;
    FGuncelleFtp->setVisible(ftp);
    FGuncelleMos->setVisible(!ftp);
}

void TAkisPanel::SorupYap(bool sor, std::function<void()> devam, std::function<void()> vazgec)
{
    if (!sor) {
        devam();
        return;
    }
    QPointer<TAkisPanel> panel(this);
    const auto calis = [panel](const std::function<void()>& f) {
        if (panel && !panel->FKapandi && f)
            KorumaliCalistir(kHataOnEk, f);
    };
    FBaglam.EditorDosyaDegistiKontrol(
        [panel, calis, devam = std::move(devam), vazgec = std::move(vazgec)](TEditorDosya::TCevap cevap) {
            if (!panel || panel->FKapandi)
                return;
            switch (cevap) {
            case TEditorDosya::TCevap::Iptal:
                calis(vazgec);
                return;
            case TEditorDosya::TCevap::Evet:
                // A save that does not happen (its dialog cancelled, a refused name) cancels the action too.
                panel->FBaglam.MenuDosyaKaydetClick(
                    [calis, devam, vazgec](bool kaydedildi) { calis(kaydedildi ? devam : vazgec); });
                return;
            case TEditorDosya::TCevap::Hayir:
            case TEditorDosya::TCevap::Yok:
                calis(devam);
                return;
            }
        });
}

// ---- MOS ----

TAkis* TAkisPanel::MosAkisGetir(const QString& roID) const
{
    TMosAkislar* akislar = FBaglam.MosAkislar();
    const int sira = akislar ? akislar->MosAkisBul(roID) : -1;
    return sira >= 0 ? akislar->Akis(sira) : nullptr;
}

void TAkisPanel::AkisListeMosDblClick(QListWidgetItem* oge)
{
    TMosAkislar* akislar = FBaglam.MosAkislar();
    const int sira = oge ? FListeMos.row(oge) : FListeMos.currentRow();
    TAkis* akis = akislar && sira >= 0 ? akislar->Akis(sira) : nullptr;
    if (!akis)
        return;
    // The same rundown again replaces the operator's edits as much as another one does: asked alike. While the
    // question is open the newsroom may delete it or make another, so it is looked up by its id afterwards.
    const QString roID = akis->AkisKod;
    SorupYap(true, [this, roID] {
        if (TAkis* a = MosAkisGetir(roID))
            MosAc(a);
    });
}

void TAkisPanel::MosAc(TAkis* akis)
{
    ++FEditorSecim;
    // Two sources never write into the editor at once.
    if (FGuncelleFtp->isChecked())
        FtpDugmeBirak();
    FBaglam.MenuEditorEngineTakip->setChecked(false);
    FBaglam.MenuEditorEngineTakipClick();
    AkisEditoreAktar(akis);
    FBaglam.OtoGuncelPanelGoster(true);
    QListWidgetItem* oge = nullptr;
    TMosAkislar* akislar = FBaglam.MosAkislar();
    for (int i = 0; akislar && i < akislar->Adet(); ++i) {
        if (akislar->Akis(i) == akis)
            oge = FListeMos.item(i);
    }
    AkisListeVurgula(oge);
    if (Ayar.Mos_OtoGuncelOtoSec && OnOtoGuncelAyarla)
        OnOtoGuncelAyarla();
}

void TAkisPanel::AkisListeGuncelleMosClick()
{
    FListeMos.setEnabled(false);
    if (TMosYonetim* cihaz = FBaglam.MosYonetim())
        cihaz->MosMesaj_RoReqAll_TumOturumlar();
    FListeMos.setEnabled(true);
}

void TAkisPanel::MosKaynakDegisti(TAkis* akis)
{
    if (!akis || !OperatorunMetni()) {
        AkisEditoreAktar(akis);
        return;
    }
    // Nobody asked the operator, so what they typed stays; the newer version waits for them.
    if (FKaynakBekleyen != TKaynakBekleyen::Degisti)
        Yaz(QStringLiteral("MOS: rundown %1 changed while edited; the editor keeps the operator's text")
                .arg(GunlukMetin(akis->AkisBaslik)));
    KaynakBekleyenAyarla(TKaynakBekleyen::Degisti, akis->AkisBaslik);
}

void TAkisPanel::MosKaynakBitti()
{
    TAkis* akis = AkisAktifKaynak();
    const QString baslik = akis ? akis->AkisBaslik : QString();
    if (!OperatorunMetni()) {
        MosEditorBosalt();
        Yaz(QStringLiteral("MOS: rundown %1 deleted while shown; the editor was emptied").arg(GunlukMetin(baslik)));
        return;
    }
    // The rundown goes, the operator's text stays until they choose.
    SetAkisAktifKaynak(nullptr);
    AkisListeVurgula(nullptr);
    KaynakBekleyenAyarla(TKaynakBekleyen::Silindi, baslik);
    Yaz(QStringLiteral("MOS: rundown %1 deleted while edited; the editor keeps the operator's text")
            .arg(GunlukMetin(baslik)));
}

void TAkisPanel::SurumAlClick()
{
    if (FKaynakBekleyen == TKaynakBekleyen::Yok)
        return;
    SorupYap(true, [this] {
        ++FEditorSecim;
        // Looked at after the answer: the newsroom may have gone on meanwhile.
        if (FKaynakBekleyen == TKaynakBekleyen::Degisti) {
            if (TAkis* akis = AkisAktifKaynak())
                AkisEditoreAktar(akis);
            else if (FAkisAktifTur == TAkisTur::atInews && FINewsYonetim && !FYukleniyor) {
                INewsGoster();
                // The bar of a load's result: without the auto update the editor follows nothing now.
                if (!FGuncelleFtp->isChecked())
                    FBaglam.OtoGuncelPanelGoster(false);
            }
        } else if (FKaynakBekleyen == TKaynakBekleyen::Silindi) {
            MosEditorBosalt();
        }
    });
}

void TAkisPanel::MosEditorBosalt()
{
    SetAkisAktifKaynak(nullptr);
    FBaglam.OtoGuncelPanelGoster(false);
    AkisListeVurgula(nullptr);
    KaynakMetniAyarla(QString(), false);
    FBaglam.HaberListeGuncelle(-1);
}

void TAkisPanel::KaynakBekleyenAyarla(TKaynakBekleyen bekleyen, const QString& baslik)
{
    FKaynakBekleyen = bekleyen;
    const bool var = bekleyen != TKaynakBekleyen::Yok;
    FOtoYazi->setVisible(!var);
    FOtoBildirim->setVisible(var);
    FSurumAl->setVisible(var);
    if (!var)
        return;
    const bool silindi = bekleyen == TKaynakBekleyen::Silindi;
    const QString metin =
        (silindi ? TDil::Dil(QStringLiteral("StdMain_MosRundownWithdrawn"),
                             QStringLiteral("The newsroom deleted this rundown; the editor keeps your changes"))
                 : TDil::Dil(QStringLiteral("StdMain_MosRundownChanged"),
                             QStringLiteral("The newsroom changed this rundown; the editor keeps your changes"))) +
        QStringLiteral(": ") + baslik;
    FOtoBildirim->setText(metin);
    FSurumAl->setText(
        silindi ? TDil::Dil(QStringLiteral("StdMain_MosEmptyEditor"), QStringLiteral("Empty the editor"))
                : TDil::Dil(QStringLiteral("StdMain_MosTakeVersion"), QStringLiteral("Take the newsroom's version")));
    DurumYaz((FAkisAktifTur == TAkisTur::atInews ? QStringLiteral("FTP: ") : QStringLiteral("MOS: ")) + metin);
}

// ---- Deleting ----

void TAkisPanel::AkisListeOgeSilClick()
{
    const bool mos = FBaglam.AkisSayfalar->currentWidget() == FBaglam.AkisSayfaMos;
    QListWidget& liste = mos ? FListeMos : FListeInews;
    QListWidgetItem* secili = liste.currentItem();
    if (!secili || (!mos && FBaglam.AkisSayfalar->currentWidget() != FBaglam.AkisSayfaInews))
        return;
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::EvetHayir;
    // Named, so the operator sees which one goes before saying yes.
    soru.Metin =
        TDil::Dil(QStringLiteral("StdMain_DeleteSelectedRundown"), QStringLiteral("Delete selected rundown?")) +
        QStringLiteral("\n\n") + secili->text();
    QPointer<TAkisPanel> panel(this);
    TAkis* secilen = mos && FBaglam.MosAkislar() ? FBaglam.MosAkislar()->Akis(liste.row(secili)) : nullptr;
    if (mos && !secilen)
        return;
    // The newsroom may delete the rundown and make another while the question is open: it is named by its id.
    const QString roID = secilen ? secilen->AkisKod : QString();
    const QString kuyruk = secili->text();
    FBaglam.Diyalog().Sor(FBaglam.Pencere, soru, [panel, mos, roID, kuyruk](TDiyalogCevap cevap) {
        if (!panel || panel->FKapandi || cevap != TDiyalogCevap::Evet)
            return;
        KorumaliCalistir(kHataOnEk, [&] {
            TAkisPanel& p = *panel;
            if (!mos) {
                const QList<QListWidgetItem*> bulunan = p.FListeInews.findItems(kuyruk, Qt::MatchExactly);
                if (bulunan.isEmpty())
                    return;
                delete bulunan.first();
                QStringList kalan;
                for (int i = 0; i < p.FListeInews.count(); ++i)
                    kalan.append(p.FListeInews.item(i)->text());
                Ayar.INews.RundownListe = INewsKuyrukMetin(kalan);
                return;
            }
            TAkis* akis = p.MosAkisGetir(roID);
            if (!akis)
                return;
            const auto sil = [panel, roID] {
                if (!panel)
                    return;
                TAkisPanel& q = *panel;
                TMosAkislar& akislar = *q.FBaglam.MosAkislar();
                const int sira = akislar.MosAkisBul(roID);
                if (sira < 0)
                    return;
                // The operator answered the unsaved-changes question: the rundown's text goes with it.
                if (akislar.Akis(sira) == q.AkisAktifKaynak())
                    q.MosEditorBosalt();
                akislar.AkisSil(sira);
                const int kalan = akislar.Adet();
                if (kalan > 0)
                    q.FListeMos.setCurrentRow(sira < kalan ? sira : sira - 1);
            };
            p.SorupYap(akis == p.AkisAktifKaynak(), sil);
        });
    });
}

// ---- iNews ----

void TAkisPanel::AkisListeInewsDblClick()
{
    if (FYukleniyor)
        return; // loads do not nest, and none starts while its question is open
    QListWidgetItem* oge = FListeInews.currentItem();
    if (!oge)
        return;
    const QString kuyruk = oge->text();
    // The same queue again replaces the operator's edits too: asked alike (nothing is asked without edits).
    FYukleniyor = true;
    SorupYap(
        true, [this, kuyruk] { INewsYukleBaslat(kuyruk); }, [this] { FYukleniyor = false; });
}

void TAkisPanel::INewsYukleBaslat(const QString& kuyruk)
{
    FYukleniyor = true;
    if (!FINewsYonetim) {
        FINewsYonetim = std::make_unique<TInewsFtpYonetim>(nullptr);
        FINewsYonetim->OnDurum = [this](TInewsFtpYonetim*, const QString& durum) { INews_OnDurum(durum); };
    }
    ImlecAyarla(kImlecKumSaati);
    FListeInews.setEnabled(false);
    FGuncelleFtp->setEnabled(true);
    // Escape reaches the window's filter only while the load runs.
    qApp->installEventFilter(this);
    // What the editor holds now: the queue replaces it at the end only if the operator has not changed it by then.
    const QTextDocument& belge = *FBaglam.Editor->document();
    FYukBaslangic = {FEditorSecim, belge.revision(), FBaglam.Dosyalar().Dosya()};
    const TAyar::TINewsAdres adres = Ayar.INews;
    const bool yenile = std::exchange(FBaglantiYenile, false);
    const TStilModel stil = FBaglam.EditorAdaptor().Stil();
    const bool basladi = FYukleIsci.Baslat([this, kuyruk, adres, yenile, stil] {
        TYukSonuc sonuc = INewsRundownYukle(kuyruk, adres, yenile);
        // Parsed and cut into blocks here: a story of megabytes would hold the window for it.
        if (sonuc.Tamam) {
            try {
                sonuc.Hazir =
                    BelgeAktarim::Hazirla(QStringLiteral("<body>") + sonuc.Html + QStringLiteral("</body>"), stil);
            } catch (const std::exception& e) {
                TProYardimci::HataYaz(QStringLiteral("INews: ") +
                                      GunlukMetin(QString::fromLocal8Bit(e.what()), kGunlukHataSinir));
            }
        }
        FYukleIsci.Devri().Calistir(FYukleIsci.Sahip(), [this, kuyruk, sonuc] {
            KorumaliCalistir(kHataOnEk, [&] { INewsYuklemeBitti(kuyruk, sonuc); });
        });
    });
    if (!basladi)
        INewsYuklemeBitti(kuyruk, {false, QStringLiteral("The FTP load could not start."), {}, {}});
}

TAkisPanel::TYukSonuc TAkisPanel::INewsRundownYukle(const QString& kuyruk, const TAyar::TINewsAdres& a, bool yenile)
{
    TYukSonuc sonuc;
    TInewsFtpYonetim& y = *FINewsYonetim;
    try {
        if (yenile)
            y.SetAktif(false);
        if (!y.Aktif()) {
            y.BaglantiHazirla(a.Adres, a.Port, a.Kullanici, a.Parola, a.FtpSecure, a.FtpPassive, a.FtpBinary);
            y.SetAktif(true);
        }
        if (y.AktifDizin() != kuyruk) {
            sonuc.Tamam = y.AkisYukle(kuyruk);
            if (!sonuc.Tamam)
                sonuc.Hata = y.SonHata();
        } else {
            // The open rundown again: only what changed is fetched; nothing changed still shows it.
            y.AkisGuncelle(true);
            sonuc.Tamam = true;
        }
        if (sonuc.Tamam)
            sonuc.Html = y.AkisMetinGetir();
    } catch (const std::exception& e) {
        const auto* h = dynamic_cast<const THata*>(&e);
        sonuc.Tamam = false;
        sonuc.Hata = h ? h->Mesaj() : QString::fromLocal8Bit(e.what());
        TProYardimci::HataYaz(QStringLiteral("INews: ") + GunlukMetin(sonuc.Hata, kGunlukHataSinir));
    }
    return sonuc;
}

void TAkisPanel::INewsYuklemeBitti(const QString& kuyruk, const TYukSonuc& sonuc)
{
    qApp->removeEventFilter(this);
    FYukleniyor = false;
    // The hour-glass stays while the editor takes the rundown, which is the long part with large stories.
    const struct TImlecGeri {
        ~TImlecGeri() { ImlecAyarla(kImlecVarsayilan); }
    } imlecGeri;
    FListeInews.setEnabled(!FGuncelleFtp->isChecked());
    if (FKapandi)
        return;
    if (!sonuc.Tamam) {
        // The editor keeps what it had.
        FAkisAktifBaslik.clear();
        FBaglam.HaberListeYonetim().HaberListeGuncelleErtele();
        if (!sonuc.Hata.isEmpty())
            FBaglam.Diyalog().Mesaj(FBaglam.Pencere, TDiyalogTur::Hata, QString(), sonuc.Hata, {});
        return;
    }
    const bool ayni = FAkisAktifTur == TAkisTur::atInews && FAkisAktifBaslik == kuyruk;
    if (EditorYuklemedeDegisti()) {
        YuklenenBekler(kuyruk, ayni);
        return;
    }
    // An iNews rundown in the editor ends any MOS source; the banner stays while the auto update runs.
    if (FGuncelleFtp->isChecked())
        SetAkisAktifKaynak(nullptr);
    else
        FBaglam.OtoGuncelPanelGoster(false);
    FBaglam.HaberListeYonetim().HaberListeTemizle();
    const QString html = QStringLiteral("<body>") + sonuc.Html + QStringLiteral("</body>");
    KaynakMetniAyarla(html, ayni, sonuc.Hazir);
    FBaglam.HaberListeYonetim().EditorAkis().Tur = TAkisTur::atInews;
    FAkisAktifTur = TAkisTur::atInews;
    FAkisAktifBaslik = kuyruk;
    FBaglam.HaberListeYonetim().HaberListeGuncelleErtele();
    const QList<QListWidgetItem*> bulunan = FListeInews.findItems(kuyruk, Qt::MatchExactly);
    AkisListeVurgula(bulunan.isEmpty() ? nullptr : bulunan.first());
}

bool TAkisPanel::EditorYuklemedeDegisti() const
{
    const QTextDocument& belge = *FBaglam.Editor->document();
    return FEditorSecim != FYukBaslangic.Secim || FBaglam.Dosyalar().Dosya() != FYukBaslangic.Dosya ||
           (belge.isModified() && belge.revision() != FYukBaslangic.Revizyon);
}

void TAkisPanel::YuklenenBekler(const QString& kuyruk, bool ayni)
{
    Yaz(QStringLiteral("INews: %1 loaded while the editor changed; the editor keeps its text")
            .arg(GunlukMetin(kuyruk, kGunlukHataSinir)));
    if (ayni) {
        // The queue on screen, edited meanwhile: its new version waits behind the bar, as the auto update's does.
        FBaglam.OtoGuncelPanelGoster(true);
        KaynakBekleyenAyarla(TKaynakBekleyen::Degisti, kuyruk);
        return;
    }
    if (FAkisAktifTur == TAkisTur::atInews) {
        // The text is of a queue the manager no longer has open: the editor follows no queue any more.
        if (FGuncelleFtp->isChecked())
            FtpDugmeBirak();
        FAkisAktifTur = TAkisTur::atYok;
        FAkisAktifBaslik.clear();
        AkisListeVurgula(nullptr);
    }
    DurumYaz(TDil::Dil(QStringLiteral("StdMain_FtpLoadKept"),
                       QStringLiteral("FTP: %1 was loaded, but the editor changed meanwhile and keeps its text; "
                                      "double-click the queue to show it"))
                 .replace(QLatin1String("%1"), kuyruk));
}

void TAkisPanel::INews_OnDurum(const QString& durum)
{
    if (!FKapandi)
        DurumYaz(durum);
}

bool TAkisPanel::eventFilter(QObject* nesne, QEvent* olay)
{
    if (FYukleniyor && olay->type() == QEvent::KeyPress && FINewsYonetim &&
        static_cast<QKeyEvent*>(olay)->key() == Qt::Key_Escape) {
        FINewsYonetim->IptalIste();
        return true;
    }
    return QObject::eventFilter(nesne, olay);
}

void TAkisPanel::AkisListeGuncelleFtpClick()
{
    if (FAkisAktifTur != TAkisTur::atInews || !FINewsYonetim) {
        const QSignalBlocker sessiz(FGuncelleFtp);
        FGuncelleFtp->setChecked(false); // auto update follows a loaded iNews rundown only
    }
    if (FGuncelleFtp->isChecked()) {
        FListeInews.setEnabled(false);
        FOgeSil->setEnabled(false);
        YaziRengi(*FGuncelleFtp, kVurguRenk);
        FBaglam.OtoGuncelPanelGoster(true);
        INewsYukleyiciBaslat();
        return;
    }
    INewsYukleyiciBitir();
    if (FAkisAktifTur == TAkisTur::atInews)
        FBaglam.OtoGuncelPanelGoster(false);
    YaziRengi(*FGuncelleFtp, kBeyaz);
    FListeInews.setEnabled(!FYukleniyor);
    FOgeSil->setEnabled(true);
}

void TAkisPanel::FtpDugmeBirak()
{
    {
        const QSignalBlocker sessiz(FGuncelleFtp);
        FGuncelleFtp->setChecked(false);
    }
    AkisListeGuncelleFtpClick();
}

void TAkisPanel::INewsYukleyiciBaslat()
{
    std::erase_if(FBitenYukleyiciler, [](const std::unique_ptr<TInewsYukleyici>& y) { return !y->Calisiyor(); });
    if ((FINewsYukleyici && FINewsYukleyici->Calisiyor()) || !FINewsYonetim)
        return;
    FINewsYukleyici = std::make_unique<TInewsYukleyici>(FINewsYonetim.get());
    // The change is drafted on the polling thread, with the sheet the editor has now (a newer one imports on the
    // main thread instead).
    TInewsFtpYonetim* yonetim = FINewsYonetim.get();
    const TStilModel stil = FBaglam.EditorAdaptor().Stil();
    FINewsYukleyici->OnHazirla = [yonetim, stil](TInewsYukleyici*) {
        return BelgeAktarim::Hazirla(QStringLiteral("<body>") + yonetim->AkisMetinGetir() + QStringLiteral("</body>"),
                                     stil);
    };
    FINewsYukleyici->OnGuncellendi = [this](TInewsYukleyici* kaynak) {
        KorumaliCalistir(kHataOnEk, [this, kaynak] { INewsYukleyici_OnGuncellendi(kaynak->SonHazir()); });
    };
    FINewsYukleyici->OnDurdu = [this](TInewsYukleyici* kaynak, const QString& metin) {
        if (kaynak == FINewsYukleyici.get())
            KorumaliCalistir(kHataOnEk, [&] { INewsYukleyici_OnDurdu(metin); });
    };
    FINewsYukleyici->Baslat();
}

void TAkisPanel::INewsYukleyiciBitir()
{
    if (!FINewsYukleyici)
        return;
    // Not joined here: a pass under way may take a while; it is joined once it has ended, or at shut-down.
    FINewsYukleyici->DurIste();
    FBitenYukleyiciler.push_back(std::move(FINewsYukleyici));
}

void TAkisPanel::INewsYukleyici_OnGuncellendi(const std::shared_ptr<const BelgeAktarim::THazir>& hazir)
{
    // A load started meanwhile brings the rundown itself (and holds the connection).
    if (FKapandi || FYukleniyor || FAkisAktifTur != TAkisTur::atInews || !FINewsYonetim)
        return;
    if (OperatorunMetni()) {
        // What the operator typed or saved stays; the refreshed queue waits for them.
        if (FKaynakBekleyen != TKaynakBekleyen::Degisti)
            Yaz(QStringLiteral("INews: %1 changed while edited; the editor keeps the operator's text")
                    .arg(GunlukMetin(FAkisAktifBaslik, kGunlukHataSinir)));
        KaynakBekleyenAyarla(TKaynakBekleyen::Degisti, FAkisAktifBaslik);
        return;
    }
    INewsGoster(hazir);
}

void TAkisPanel::INewsGoster(std::shared_ptr<const BelgeAktarim::THazir> hazir)
{
    KaynakBekleyenAyarla(TKaynakBekleyen::Yok, QString());
    ImlecAyarla(kImlecKumSaati);
    const struct TImlecGeri {
        ~TImlecGeri() { ImlecAyarla(kImlecVarsayilan); }
    } imlecGeri;
    KaynakMetniAyarla(QStringLiteral("<body>") + FINewsYonetim->AkisMetinGetir() + QStringLiteral("</body>"), true,
                      hazir);
}

void TAkisPanel::INewsYukleyici_OnDurdu(const QString& metin)
{
    // The thread has said why in the status bar; the button shows that the auto update no longer runs.
    Yaz(QStringLiteral("INews: ") + GunlukMetin(metin, kGunlukHataSinir));
    if (FGuncelleFtp->isChecked())
        FtpDugmeBirak();
}
