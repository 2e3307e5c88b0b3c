#include "HaberListe.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/BelgeDugum.h>
#include <shared/document/BelgeEditor.h>
#include <shared/document/BelgeGeometri.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/HaberIslem.h>
#include <shared/lang/Dil.h>
#include <shared/log/ProYardimci.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/editor/EditorGorunum.h>
#include <studio/forms/HaberDuzenleEkran.h>
#include <studio/stories/HaberListeCizici.h>

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

const QString kHata = QStringLiteral("Studio Exception: ");
// The drag's own data: a drop that does not carry it did not start in the list.
const QString kTasiBicim = QStringLiteral("application/x-lumascrip-story-row");

// The heading's text as one line: the editor's line ends, tabs, no-break spaces and runs of blanks become one blank.
QString BaslikTemizle(const QString& metin)
{
    QString s = Kirp(metin);
    for (const QString& ne :
         {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\t"), QStringLiteral("\u00A0"),
          QStringLiteral("      "), QStringLiteral("   "), QStringLiteral("  ")})
        s.replace(ne, QStringLiteral(" "));
    return Kirp(Kirp(s).left(THaberListe::kBaslikEnFazla));
}

// The heading's text without its page label.
QString SayfasizBaslik(QTextDocument* belge, const std::vector<TBelgeDugum>& tumu, const TBelgeDugum& baslik)
{
    QString metin = BelgeDugum::Metin(belge, baslik);
    for (const TBelgeDugum& d : tumu)
        if (d.Tur == TDugumTur::SatirIci && d.Blok == baslik.Blok && d.Etiket == u"pagenum")
            metin.remove(BelgeDugum::Metin(belge, d));
    return Kirp(metin);
}

} // namespace

THaberListe::THaberListe(TBaglam baglam, QObject* ust) : QObject(ust), FBaglam(std::move(baglam))
{
    QTableWidget* liste = FBaglam.Liste;
    liste->setColumnCount(2);
    liste->setRowCount(0);
    liste->setColumnWidth(0, kSiraGenislik);
    liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    liste->verticalHeader()->setMinimumSectionSize(kSatirYukseklik);
    liste->verticalHeader()->setDefaultSectionSize(kSatirYukseklik);
    liste->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    liste->setWordWrap(false);
    liste->setItemDelegate(new THaberListeCizici(*this, liste));
    liste->viewport()->setAcceptDrops(true);
    liste->viewport()->installEventFilter(this);

    const auto koru = [](std::function<void()> govde) {
        return [govde = std::move(govde)] { KorumaliCalistir(kHata, govde); };
    };
    if (FBaglam.Saat) {
        FBaglam.Saat->setInterval(kGuncelleMs);
        FBaglam.Saat->setSingleShot(true);
        connect(FBaglam.Saat, &QTimer::timeout, this, koru([this] { HaberListeGuncelleSaatTimer(); }));
    }
    connect(liste, &QTableWidget::cellDoubleClicked, this,
            [this](int sira, int) { KorumaliCalistir(kHata, [&] { HaberListeCellDblClick(sira); }); });
    connect(liste, &QTableWidget::itemSelectionChanged, this, koru([this] { HaberListeSelChanged(); }));
    if (FBaglam.Menu) {
        connect(FBaglam.Menu, &QMenu::aboutToShow, this, koru([this] { PopHaberPopup(); }));
        if (auto* duzenle = FBaglam.Menu->findChild<QAction*>(QStringLiteral("PopHaberDuzenle")))
            connect(duzenle, &QAction::triggered, this, koru([this] { HaberListeDuzenleClick(); }));
        if (auto* gizle = FBaglam.Menu->findChild<QAction*>(QStringLiteral("PopHaberGizle")))
            connect(gizle, &QAction::triggered, this, koru([this] { PopHaberGizleClick(); }));
    }
    if (FBaglam.Duzenle)
        connect(FBaglam.Duzenle, &QToolButton::clicked, this, koru([this] { HaberListeDuzenleClick(); }));
    // A new width or scale moves the headings without a scroll.
    if (FBaglam.Editor)
        FBaglam.Editor->viewport()->installEventFilter(this);
    if (FBaglam.Ara) {
        connect(FBaglam.Ara, &QLineEdit::returnPressed, this, koru([this] {
                    StoryAraBulClick();
                    FBaglam.Ara->selectAll();
                }));
        FBaglam.Ara->installEventFilter(this);
    }
    if (FBaglam.AraGoster)
        connect(FBaglam.AraGoster, &QToolButton::clicked, this, koru([this] {
                    if (FBaglam.AraGoster->isChecked() && FBaglam.Ara)
                        FBaglam.Ara->setFocus();
                }));
}

THaberListe::~THaberListe()
{
    if (FBaglam.Liste && FBaglam.Liste->viewport())
        FBaglam.Liste->viewport()->removeEventFilter(this);
    if (FBaglam.Editor && FBaglam.Editor->viewport())
        FBaglam.Editor->viewport()->removeEventFilter(this);
}

// ---- Rebuild ----

void THaberListe::HaberListeGuncelleErtele()
{
    FSonDegisimMs = (FBaglam.Sayac ? *FBaglam.Sayac : SistemSayac()).Ms();
    FDegisimVar = true;
    if (FBaglam.Saat)
        FBaglam.Saat->start(kGuncelleMs);
}

void THaberListe::HaberListeGuncelleSaatTimer()
{
    // A restart that reached only the timer is measured by the timer; one that came here by the clock too.
    if (FDegisimVar) {
        const quint32 gecen = (FBaglam.Sayac ? *FBaglam.Sayac : SistemSayac()).Ms() - FSonDegisimMs;
        if (gecen < quint32(kGuncelleMs)) {
            if (FBaglam.Saat)
                FBaglam.Saat->start(int(kGuncelleMs - gecen));
            return;
        }
    }
    HaberListeGuncelle(-1);
}

void THaberListe::HaberListeTemizle()
{
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    FBaglam.Liste->setRowCount(0);
    FAkis.HaberleriSil();
    FBaslikYerleri.clear();
}

// Of two headings with one id the one that carried it at the last rebuild keeps it (the other is a copy, pasted or
// split off); the id pass then gives the others new ids. With paragraphs, a paragraph never takes a heading's id.
void THaberListe::BasliklariKoru()
{
    if (!FBaglam.Belge)
        return;
    QTextDocument* belge = FBaglam.Belge->Belge();
    const auto tumu = BelgeDugum::Tumu(belge);
    QHash<QString, std::vector<size_t>> gruplar;
    QHash<QString, bool> basliklar;
    for (size_t i = 0; i < tumu.size(); ++i)
        if (tumu[i].Etiket == u"h1" && tumu[i].Tur != TDugumTur::Nesne) {
            const QString id = AsciiKucuk(Kirp(BelgeDugum::Oznitelik(belge, tumu[i], QStringLiteral("id"))));
            if (id.size() >= 4)
                gruplar[id].push_back(i);
        }
    QTextCursor grup(belge);
    grup.beginEditBlock();
    for (auto it = gruplar.cbegin(); it != gruplar.cend(); ++it) {
        basliklar.insert(it.key(), true);
        const std::vector<size_t>& g = it.value();
        if (g.size() < 2)
            continue;
        size_t sahip = g.front();
        for (const auto& [kod, yer] : FBaslikYerleri)
            if (AsciiKucuk(Kirp(kod)) == it.key())
                for (size_t i : g)
                    if (tumu[i].Konum == yer.position())
                        sahip = i;
        if (sahip == g.front())
            continue;
        for (size_t i : g)
            if (i != sahip)
                BelgeDugum::OznitelikSil(belge, tumu[i], QStringLiteral("id"));
    }
    for (const TBelgeDugum& d : tumu)
        if (d.Etiket == u"p" && d.Tur != TDugumTur::Nesne &&
            basliklar.contains(AsciiKucuk(Kirp(BelgeDugum::Oznitelik(belge, d, QStringLiteral("id"))))))
            BelgeDugum::OznitelikSil(belge, d, QStringLiteral("id"));
    grup.endEditBlock();
}

void THaberListe::HaberListeGuncelle(int ustteki)
{
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    if (!FBaglam.Belge)
        return;
    ++FGuncellemeler;
    QTableWidget* liste = FBaglam.Liste;
    QTextDocument* belge = FBaglam.Belge->Belge();
    std::vector<TBelgeDugum> basliklar = EditorIcerik::BasliklariGetir(*FBaglam.Belge);
    if (basliklar.empty()) {
        liste->setRowCount(0);
        FAkis.HaberleriSil();
        FBaslikYerleri.clear();
        return;
    }
    {
        QTextCursor grup(belge);
        grup.beginEditBlock();
        BasliklariKoru();
        basliklar = EditorIcerik::BasliklariGetir(*FBaglam.Belge);
        EditorIcerik::BaslikIdleriDuzelt(*FBaglam.Belge, &basliklar);
        grup.endEditBlock();
    }

    const int secili = SeciliSatir();
    const int kaydirma = liste->verticalScrollBar()->value();
    liste->setUpdatesEnabled(false);
    const QSignalBlocker sessiz(liste);
    FAkis.HaberleriSil();
    FBaslikYerleri.clear();
    liste->setRowCount(int(basliklar.size()));
    const bool sayfaGoster = Ayar.Mos_BaslikNodaSayfaGoster;
    for (size_t i = 0; i < basliklar.size(); ++i) {
        const TBelgeDugum& d = basliklar[i];
        const QStringList oz = BelgeDugum::Oznitelikler(belge, d);
        auto deger = [&oz](const char* ad, bool* var = nullptr) {
            for (int k = 0; k + 1 < oz.size(); k += 2)
                if (AsciiEsit(oz[k], QLatin1String(ad))) {
                    if (var)
                        *var = true;
                    return oz[k + 1];
                }
            if (var)
                *var = false;
            return QString();
        };
        TAkisHaber* haber = FAkis.HaberEkle(QString(), BaslikTemizle(BelgeDugum::Metin(belge, d)));
        haber->Kod = deger("id");
        haber->Sayfa = deger("name");
        haber->NesneGorunuyor = false;
        deger("disabled", &haber->Gizli);
        QTextCursor yer(belge);
        yer.setPosition(d.Konum);
        FBaslikYerleri.emplace_back(haber->Kod, yer);

        const int sira = int(i);
        auto* no = liste->item(sira, 0);
        if (!no) {
            no = new QTableWidgetItem;
            no->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            liste->setItem(sira, 0, no);
        }
        no->setText(sayfaGoster && !haber->Sayfa.isEmpty() ? haber->Sayfa : QString::number(sira + 1));
        auto* baslik = liste->item(sira, 1);
        if (!baslik) {
            baslik = new QTableWidgetItem;
            baslik->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            liste->setItem(sira, 1, baslik);
        }
        baslik->setText(haber->Baslik);
    }
    if (secili >= 0)
        liste->selectRow(std::min(secili, liste->rowCount() - 1));
    liste->verticalScrollBar()->setValue(kaydirma);
    HaberListeGorunenBasliklariSec();
    liste->setUpdatesEnabled(true);
    if (ustteki >= 0 && ustteki != UstSatir())
        UstSatirAyarla(ustteki);
    // The id pass may have touched the script: that is no edit to wait for.
    if (FBaglam.Saat)
        FBaglam.Saat->stop();
    FDegisimVar = false;
    HaberListeSelChanged();
    if (Canli() && FBaglam.PromptGuncelle)
        FBaglam.PromptGuncelle();
}

// ---- Stories in view ----

void THaberListe::HaberListeGorunenBasliklariSec()
{
    if (int(FAkis.Haberler.size()) < 2 || !FBaglam.Belge || !FBaglam.Editor)
        return;
    QTextDocument* belge = FBaglam.Belge->Belge();
    // Scroll values are document pixels already; the viewport's height is not.
    const double olcek = FBaglam.Editor->Olcek();
    const qint64 ust = std::llround(FBaglam.Belge->DikeyKaydirma());
    const qint64 alt = ust + std::llround(FBaglam.Editor->viewport()->height() / olcek);

    QHash<QString, size_t> ilk;
    const auto tumu = BelgeDugum::Tumu(belge);
    for (size_t i = 0; i < tumu.size(); ++i) {
        if (tumu[i].Tur == TDugumTur::Nesne)
            continue;
        bool var = false;
        const QString id = BelgeDugum::Oznitelik(belge, tumu[i], QStringLiteral("id"), &var);
        if (var && !ilk.contains(id))
            ilk.insert(id, i);
    }
    bool bulundu = false;
    int aday = 0;
    for (int i = 0; i < int(FAkis.Haberler.size()); ++i) {
        TAkisHaber* haber = FAkis.HaberGetir(i);
        const auto it = ilk.constFind(haber->Kod);
        if (it == ilk.cend())
            continue;
        try {
            const QRectF r = BelgeGeometri::DugumDikdortgen(belge, tumu[it.value()]);
            const qint64 y = std::llround(r.top());
            const double h = r.height();
            haber->NesneGorunuyor = y >= ust - h && y <= alt - h / 2;
            bulundu = bulundu || haber->NesneGorunuyor;
            if (!bulundu && y < ust)
                aday = i;
        } catch (const std::exception& e) {
            TProYardimci::GunlukYaz(QStringLiteral("Story List: ") + QString::fromUtf8(e.what()));
        }
    }
    if (!bulundu)
        FAkis.HaberGetir(aday)->NesneGorunuyor = true;
    Boya();
}

void THaberListe::Boya()
{
    FBaglam.Liste->viewport()->update();
}

int THaberListe::HaberListeKodBul(const QString& kod) const
{
    if (kod.isEmpty() || FBaglam.Liste->rowCount() < 2)
        return -1;
    const int sira = FAkis.HaberBul(kod);
    return sira < FBaglam.Liste->rowCount() ? sira : -1;
}

void THaberListe::HaberListeTakipEt(const QString& engineHaber)
{
    if (FBaglam.Liste->rowCount() == 0 || !FBaglam.EngineTakip || !FBaglam.EngineTakip->isChecked())
        return;
    const int sira = HaberListeKodBul(engineHaber);
    if (sira >= 0) {
        const int ust = UstSatir();
        const int gorunen = GorunenSatirSayisi();
        if (sira < ust)
            UstSatirAyarla(sira);
        else if (sira > ust + gorunen - 1)
            UstSatirAyarla(sira - gorunen + 2);
    }
    Boya();
}

bool THaberListe::Cizim(int sira, TCizim& cizim) const
{
    if (sira < 0 || sira >= int(FAkis.Haberler.size()) || sira >= FBaglam.Liste->rowCount())
        return false;
    const TAkisHaber* haber = FAkis.HaberGetir(sira);
    cizim.SayfaEtiketi = Ayar.Mos_BaslikNodaSayfaGoster && !haber->Sayfa.isEmpty();
    cizim.Sira = cizim.SayfaEtiketi ? haber->Sayfa : QString::number(sira + 1);
    cizim.Baslik = haber->Baslik;
    cizim.Gorunuyor = haber->NesneGorunuyor;
    cizim.Gizli = haber->Gizli;
    // A lone story is never the engine's story in view, as it is never the one in view in the editor.
    cizim.EngineHaberi = int(FAkis.Haberler.size()) > 1 && FBaglam.EngineBagli && FBaglam.EngineBagli() &&
                         !haber->Kod.isEmpty() && haber->Kod == EngineDurum.PrompterAktifHaber;
    return true;
}

// ---- Rows, scrolling, selection ----

int THaberListe::SeciliSatir() const
{
    const auto secili = FBaglam.Liste->selectionModel()->selectedRows();
    return secili.isEmpty() ? -1 : secili.front().row();
}

void THaberListe::SatirSec(int sira)
{
    if (sira < 0 || sira >= FBaglam.Liste->rowCount())
        return;
    FBaglam.Liste->selectRow(sira);
    FBaglam.Liste->scrollToItem(FBaglam.Liste->item(sira, 0));
}

int THaberListe::UstSatir() const
{
    const int sira = FBaglam.Liste->rowAt(0);
    return sira < 0 ? 0 : sira;
}

void THaberListe::UstSatirAyarla(int sira)
{
    QTableWidget* liste = FBaglam.Liste;
    if (liste->rowCount() == 0)
        return;
    sira = std::clamp(sira, 0, liste->rowCount() - 1);
    liste->verticalScrollBar()->setValue(liste->rowViewportPosition(sira) + liste->verticalScrollBar()->value());
}

int THaberListe::GorunenSatirSayisi() const
{
    return std::max(1, FBaglam.Liste->viewport()->height() / kSatirYukseklik);
}

void THaberListe::HaberListeSelChanged()
{
    if (FBaglam.Duzenle)
        FBaglam.Duzenle->setEnabled(SeciliSatir() >= 0);
}

// ---- Jumps ----

bool THaberListe::BaslikBul(const QString& kod, TBelgeDugum& dugum) const
{
    if (!FBaglam.Belge || kod.isEmpty())
        return false;
    for (const TBelgeDugum& d : EditorIcerik::BasliklariGetir(*FBaglam.Belge))
        if (BelgeDugum::Oznitelik(FBaglam.Belge->Belge(), d, QStringLiteral("id")) == kod) {
            dugum = d;
            return true;
        }
    return false;
}

void THaberListe::HaberListeCellDblClick(int sira)
{
    if (sira < 0 || sira >= int(FAkis.Haberler.size()))
        return;
    TBelgeDugum baslik;
    if (!BaslikBul(FAkis.HaberGetir(sira)->Kod, baslik))
        return;
    if (FBaglam.EngineTakip)
        FBaglam.EngineTakip->setChecked(false);
    if (FBaglam.TakipBirakildi)
        FBaglam.TakipBirakildi();
    QTextCursor imlec(FBaglam.Belge->Belge());
    imlec.setPosition(baslik.Konum);
    FBaglam.Belge->ImlecAyarla(imlec);
    FBaglam.Belge->DikeyKaydirmaAyarla(BelgeGeometri::DugumUst(FBaglam.Belge->Belge(), baslik));
    HaberListeGorunenBasliklariSec();
}

void THaberListe::HaberListeHabereGitClick()
{
    const int sira = SeciliSatir();
    if (sira < 0)
        return;
    HaberListeCellDblClick(sira);
    if (!FBaglam.Diyalog)
        return;
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::EvetHayir;
    soru.Baslik = kStudioBaslik;
    soru.Metin = TDil::Dil(QStringLiteral("StdMain_JumpStoryMsg"), QStringLiteral("Jump to this story in engine?"));
    QPointer<THaberListe> ben(this);
    FBaglam.Diyalog->Sor(FBaglam.Sahip, soru, [ben](TDiyalogCevap cevap) {
        if (ben && cevap == TDiyalogCevap::Evet && ben->FBaglam.EngineHabereGit)
            KorumaliCalistir(kHata, [&] { ben->FBaglam.EngineHabereGit(); });
    });
}

// ---- Drag and drop ----

void THaberListe::SurukleBaslat(int sira)
{
    QTableWidget* liste = FBaglam.Liste;
    FDragSira = -1;
    const QRect r =
        liste->visualRect(liste->model()->index(sira, 0)).united(liste->visualRect(liste->model()->index(sira, 1)));
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->setGeometry(r.left(), r.top(), r.width(), FBaglam.TasiCizgi->height());
    auto* veri = new QMimeData;
    veri->setData(kTasiBicim, QByteArray::number(sira));
    auto* tasima = new QDrag(liste);
    tasima->setMimeData(veri);
    // The row itself goes with the pointer: an empty picture shows as a black bar where windows are not composited.
    tasima->setPixmap(liste->viewport()->grab(r));
    tasima->setHotSpot(FBasilan - r.topLeft());
    tasima->exec(Qt::MoveAction);
    HaberListeDragEnd();
}

bool THaberListe::HaberListeDragOver(const QPoint& konum)
{
    QTableWidget* liste = FBaglam.Liste;
    const int sira = liste->rowAt(konum.y());
    if (sira < 0) {
        if (FBaglam.TasiCizgi)
            FBaglam.TasiCizgi->hide();
        return false;
    }
    const QRect r = liste->visualRect(liste->model()->index(sira, 0));
    const int orta = (r.top() + r.bottom() + 1) / 2;
    int kenar;
    if (konum.y() < orta) {
        FDragSira = sira;
        kenar = r.top();
    } else {
        FDragSira = sira + 1;
        kenar = r.bottom() + 1;
    }
    if (FBaglam.TasiCizgi) {
        QWidget* cizgi = FBaglam.TasiCizgi;
        cizgi->setGeometry(0, std::max(0, kenar - cizgi->height() / 2), liste->viewport()->width(), cizgi->height());
        cizgi->show();
        cizgi->raise();
    }
    if (konum.y() < kKaydirmaKenarPx)
        Kaydir(-kKaydirmaAdimPx);
    else if (konum.y() > liste->viewport()->height() - kKaydirmaKenarPx)
        Kaydir(kKaydirmaAdimPx);
    return true;
}

void THaberListe::Kaydir(int px)
{
    QScrollBar* cubuk = FBaglam.Liste->verticalScrollBar();
    if (FKaydirma && FKaydirma->state() == QAbstractAnimation::Running)
        return;
    if (!FKaydirma) {
        FKaydirma = new QPropertyAnimation(cubuk, "value", cubuk);
        FKaydirma->setDuration(120);
    }
    FKaydirma->setStartValue(cubuk->value());
    FKaydirma->setEndValue(std::clamp(cubuk->value() + px, cubuk->minimum(), cubuk->maximum()));
    FKaydirma->start();
}

void THaberListe::HaberListeDragDrop()
{
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->hide();
    const int kaynak = SeciliSatir();
    const int hedef = FDragSira;
    FDragSira = -1;
    if (kaynak < 0 || hedef < 0 || hedef == kaynak || hedef == kaynak + 1 || !FBaglam.Belge)
        return;
    {
        // Ids and the move are one step of the undo history.
        QTextCursor grup(FBaglam.Belge->Belge());
        grup.beginEditBlock();
        BasliklariKoru();
        EditorIcerik::BaslikIdleriDuzelt(*FBaglam.Belge);
        HaberIslem::HaberTasiIndeks(*FBaglam.Belge, kaynak, hedef);
        grup.endEditBlock();
    }
    HaberListeGuncelle(-1);
    SatirSec(hedef > kaynak ? hedef - 1 : hedef);
}

void THaberListe::HaberListeDragEnd()
{
    if (FBaglam.TasiCizgi)
        FBaglam.TasiCizgi->hide();
}

bool THaberListe::eventFilter(QObject* nesne, QEvent* olay)
{
    bool sonuc = false;
    KorumaliCalistir(kHata, [&] {
        if (FBaglam.Ara && nesne == FBaglam.Ara) {
            if (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(olay)->key() == Qt::Key_Escape) {
                StoryAraGizle();
                sonuc = true;
            } else if (olay->type() == QEvent::FocusOut && FBaglam.AraGoster && FBaglam.AraGoster->isChecked()) {
                // Going to the search button itself is no leaving: its click toggles the panel.
                QWidget* yeni = QApplication::focusWidget();
                if (yeni != FBaglam.AraGoster && (!yeni || yeni->parentWidget() != FBaglam.Ara->parentWidget()))
                    StoryAraGizle();
            }
            return;
        }
        if (FBaglam.Editor && nesne == FBaglam.Editor->viewport()) {
            // The filter runs before the editor has laid the script out at its new width.
            if (olay->type() == QEvent::Resize)
                QTimer::singleShot(0, this,
                                   [this] { KorumaliCalistir(kHata, [this] { HaberListeGorunenBasliklariSec(); }); });
            return;
        }
        QTableWidget* liste = FBaglam.Liste;
        if (nesne != liste->viewport())
            return;
        switch (olay->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(olay);
            FDragSira = -1;
            FBasilanSatir = -1;
            const int sira = liste->rowAt(e->position().toPoint().y());
            if (e->button() == Qt::LeftButton && sira >= 0 && liste->columnAt(e->position().toPoint().x()) == 0) {
                FBasilanSatir = sira;
                FBasilan = e->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(olay);
            if (FBasilanSatir >= 0 && (e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - FBasilan).manhattanLength() >= QApplication::startDragDistance()) {
                const int sira = FBasilanSatir;
                FBasilanSatir = -1;
                liste->selectRow(sira);
                SurukleBaslat(sira);
                sonuc = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            FBasilanSatir = -1;
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(olay);
            if (e->source() == liste && e->mimeData()->hasFormat(kTasiBicim) &&
                HaberListeDragOver(e->position().toPoint()))
                e->acceptProposedAction();
            else
                e->ignore();
            sonuc = true;
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(olay);
            HaberListeDragEnd();
            if (e->source() == liste && e->mimeData()->hasFormat(kTasiBicim)) {
                e->acceptProposedAction();
                HaberListeDragDrop();
            } else {
                e->ignore();
            }
            sonuc = true;
            break;
        }
        case QEvent::DragLeave:
            HaberListeDragEnd();
            sonuc = true;
            break;
        default:
            break;
        }
    });
    return sonuc || QObject::eventFilter(nesne, olay);
}

// ---- Hide, show, edit ----

void THaberListe::HaberListeHaberGizle(int sira, bool gizli)
{
    if (sira < 0 || sira >= FBaglam.Liste->rowCount() || sira >= int(FAkis.Haberler.size()) || !FBaglam.Belge)
        return;
    TAkisHaber* haber = FAkis.HaberGetir(sira);
    const QString kod = haber->Kod;
    QTextCursor grup(FBaglam.Belge->Belge());
    grup.beginEditBlock();
    try {
        BasliklariKoru();
        EditorIcerik::IdleriDuzelt(*FBaglam.Belge);
        haber->Gizli = gizli;
        Boya();
        HaberIslem::HaberGizle(*FBaglam.Belge, kod, gizli ? 1 : 0);
    } catch (...) {
        grup.endEditBlock();
        throw;
    }
    grup.endEditBlock();
    if (Canli() && FBaglam.PromptGuncelle)
        FBaglam.PromptGuncelle();
}

void THaberListe::PopHaberPopup()
{
    const int sira = SeciliSatir();
    auto* gizle = FBaglam.Menu ? FBaglam.Menu->findChild<QAction*>(QStringLiteral("PopHaberGizle")) : nullptr;
    if (gizle && sira >= 0 && sira < int(FAkis.Haberler.size()))
        gizle->setChecked(FAkis.HaberGetir(sira)->Gizli);
}

void THaberListe::PopHaberGizleClick()
{
    // The action has toggled its own mark.
    auto* gizle = FBaglam.Menu ? FBaglam.Menu->findChild<QAction*>(QStringLiteral("PopHaberGizle")) : nullptr;
    if (gizle)
        HaberListeHaberGizle(SeciliSatir(), gizle->isChecked());
}

THaberDuzenleEkran* THaberListe::HaberListeDuzenleClick()
{
    const int sira = SeciliSatir();
    if (sira < 0 || sira >= int(FAkis.Haberler.size()) || !FBaglam.Belge)
        return nullptr;
    const TAkisHaber* haber = FAkis.HaberGetir(sira);
    TBelgeDugum baslik;
    if (!BaslikBul(haber->Kod, baslik))
        return nullptr;
    QTextDocument* belge = FBaglam.Belge->Belge();
    THaberDuzenleDeger deger;
    deger.Baslik = SayfasizBaslik(belge, BelgeDugum::Tumu(belge), baslik);
    deger.Sayfa = BelgeDugum::Oznitelik(belge, baslik, QStringLiteral("name"));
    deger.Gizli = haber->Gizli;
    const QString kod = haber->Kod;
    const bool eskiGizli = haber->Gizli;
    QPointer<THaberListe> ben(this);
    return HaberDuzenleEkranAc(FBaglam.Sahip, deger, [ben, sira, kod, eskiGizli](const THaberDuzenleDeger& yeni) {
        if (!ben)
            return;
        KorumaliCalistir(kHata, [&] {
            THaberListe& l = *ben;
            IBelgeEditor& editor = *l.FBaglam.Belge;
            QTextCursor grup(editor.Belge());
            grup.beginEditBlock();
            if (yeni.Gizli != eskiGizli)
                l.HaberListeHaberGizle(sira, yeni.Gizli);
            TBelgeDugum b;
            if (l.BaslikBul(kod, b)) {
                BelgeDugum::OznitelikAyarla(editor.Belge(), b, QStringLiteral("name"), yeni.Sayfa);
                const QString icerik = yeni.Sayfa.isEmpty() ? yeni.Baslik
                                                            : QStringLiteral("<pagenum>[") + yeni.Sayfa +
                                                                  QStringLiteral("]</pagenum>") + yeni.Baslik;
                HaberIslem::ElemanIcerikAyarla(editor, b, icerik);
            }
            grup.endEditBlock();
            editor.Belge()->setModified(true);
            l.HaberListeGuncelle(-1);
            if (l.FBaglam.EditorStilDurum)
                l.FBaglam.EditorStilDurum();
            if (l.SeciliSatir() != sira)
                l.SatirSec(sira);
            editor.Yenile();
        });
    });
}

// ---- Search ----

void THaberListe::StoryAraBulClick()
{
    QTableWidget* liste = FBaglam.Liste;
    const QString aranan = FBaglam.Ara ? Kirp(FBaglam.Ara->text()) : QString();
    if (liste->rowCount() < 2 || aranan.isEmpty())
        return;
    // The user's locale folds the case: a Turkish one pairs dotted and dotless i as Turkish does.
    const QLocale yerel;
    const QString kucuk = yerel.toLower(aranan);
    const int n = std::min(liste->rowCount(), int(FAkis.Haberler.size()));
    const int secili = SeciliSatir();
    auto bul = [&](int bas, int son) {
        for (int i = bas; i <= son; ++i)
            if (yerel.toLower(FAkis.HaberGetir(i)->Baslik).contains(kucuk))
                return i;
        return -1;
    };
    int sira = bul(secili + 1, n - 1);
    if (sira < 0 && secili >= 0)
        sira = bul(0, secili);
    if (sira >= 0)
        SatirSec(sira);
}

void THaberListe::StoryAraGizle()
{
    if (!FBaglam.AraGoster || !FBaglam.AraGoster->isChecked())
        return;
    FBaglam.AraGoster->setChecked(false);
    if (FBaglam.AraGosterDegisti)
        FBaglam.AraGosterDegisti();
}
