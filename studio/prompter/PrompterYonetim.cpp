// Driving the engine: the link, the one sender and what each control sends.
#include "PrompterYonetim.h"

#include <platform/dialogs/IDiyalog.h>
#include <shared/core/Hata.h>
#include <shared/link/KomutSozluk.h>
#include <shared/core/Koruma.h>
#include <shared/core/ProgramKimlik.h>
#include <shared/document/EditorIcerik.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <shared/forms/FormYardimci.h>
#include <shared/hotkeys/TusEslem.h>
#include <shared/lang/Dil.h>
#include <shared/link/IstemciYonetim.h>
#include <shared/link/KomutSatir.h>
#include <shared/prompter/ProYardimciPrompter.h>
#include <shared/settings/Ayar.h>
#include <shared/text/GenelYardimci.h>
#include <studio/prompter/CihazListeCizici.h>
#include <studio/prompter/PrompterRenk.h>

#include <QComboBox>
#include <QEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Prefix passed to each KorumaliCalistir call in this file, so every handler run here is wrapped
// under the same label.
const QString kKoruma = QStringLiteral("Studio Exception: ");
// Speed bar handle colours, chosen in HizBarValueChanged by the sign of the bar's value: above
// zero, below zero, and zero.
constexpr quint32 kRenkHizArti = 0xFFFF7F50;  // coral
constexpr quint32 kRenkHizEksi = 0xFF00BFFF;  // deep sky blue
constexpr quint32 kRenkHizSifir = 0xFF808080; // grey
// Background colour sent by ZeminRenkGonder when no ZeminRenk callback is given.
constexpr quint32 kSiyah = 0xFF000000;

// Encodes the UTF-8 bytes of the text, not its UTF-16 units. Base64 output holds only letters,
// digits, '+', '/' and '=', so markup with line breaks or separators travels as one plain field.
QString Base64(const QString& metin)
{
    return QString::fromLatin1(metin.toUtf8().toBase64());
}

// Masks off the alpha byte and pads to six hex digits. For example, 0xFF00BFFF gives "#00bfff" and
// 0xFF000000 gives "#000000".
QString RenkCss(quint32 renk)
{
    return QStringLiteral("#%1").arg(renk & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Clamps before narrowing so a stored port out of range saturates instead of wrapping. For
// example, 70000 becomes 65535, not 4464, and -1 becomes 0.
quint16 PortAl(qint32 port)
{
    return quint16(std::clamp(port, 0, 65535));
}

} // namespace

// Keeps the colour in the "yaziRenk" property so YaziRenk can read it back, then replaces the
// widget's whole style sheet with a rule keyed on its class name, such as "QToolButton { color:
// #rrggbb; }".
void YaziRenkAyarla(QWidget* kontrol, quint32 renk)
{
    if (!kontrol)
        return;
    kontrol->setProperty("yaziRenk", renk);
    kontrol->setStyleSheet(
        QStringLiteral("%1 { color: %2; }").arg(QLatin1String(kontrol->metaObject()->className()), RenkCss(renk)));
}

// Gives 0 for a null widget or one never coloured through YaziRenkAyarla, because an unset
// property converts to 0.
quint32 YaziRenk(const QWidget* kontrol)
{
    return kontrol ? kontrol->property("yaziRenk").toUInt() : 0;
}

// The window becomes the QObject parent, and the three timers are children of this object, so they
// are deleted with it.
TPrompterYonetim::TPrompterYonetim(TBaglam baglam)
    : QObject(baglam.Pencere), FBaglam(std::move(baglam)), FDurumSaat(new QTimer(this)),
      FEkranYakalaSaat(new QTimer(this)), FEditorEngineTakipSaat(new QTimer(this))
{
    // Pencere is checked first because every Kontrol lookup searches its children.
    if (!FBaglam.Diyalog || !FBaglam.Pencere)
        throw THata(QStringLiteral("TPrompterYonetim needs the dialogs and the window."));
    // Each required context pointer is paired with its name so that one loop can check pointers of
    // different types and name the one that is null.
    const std::pair<const char*, const void*> gerekli[] = {
        {"EngineBaglan", FBaglam.EngineBaglan},
        {"EngineAdres", FBaglam.EngineAdres},
        {"Guncelle", FBaglam.Guncelle},
        {"HizBar", FBaglam.HizBar},
        {"HizBarKayan", FBaglam.HizBarKayan},
        {"HizBarKayanBelgeOran", FBaglam.HizBarKayanBelgeOran},
        {"OnizleKomutAktif", FBaglam.OnizleKomutAktif},
        {"OnizleEngineIsaretci", FBaglam.OnizleEngineIsaretci},
        {"OnizleFlip", FBaglam.OnizleFlip},
        {"OnizleBosEkran", FBaglam.OnizleBosEkran},
        {"OnizleKlavye", FBaglam.OnizleKlavye},
        {"OnizleCerceve", FBaglam.OnizleCerceve},
        {"Onizle", FBaglam.Onizle},
        {"OnizleBilgiPanel", FBaglam.OnizleBilgiPanel},
        {"MenuEditorEngineTakip", FBaglam.MenuEditorEngineTakip},
        {"MenuBelgeMarjin", FBaglam.MenuBelgeMarjin},
        {"MenuBelgeRtl", FBaglam.MenuBelgeRtl},
        {"SpotYazi", FBaglam.SpotYazi},
        {"SpotSayacYazi", FBaglam.SpotSayacYazi},
        {"CihazListe", FBaglam.CihazListe},
        {"DurumBaglantiAdres", FBaglam.DurumBaglantiAdres},
        {"DurumSunucuPanel", FBaglam.DurumSunucuPanel},
        {"Editor", FBaglam.Editor},
        {"EditorAdaptor", FBaglam.EditorAdaptor},
    };
    // The first null entry throws THata with its name, and construction stops there.
    for (const auto& [ad, kontrol] : gerekli) {
        if (!kontrol)
            throw THata(QStringLiteral("The engine area's control %1 is missing.").arg(QLatin1String(ad)));
    }
    // Every named control is looked up here once: a missing one stops the start, never a button later.
    for (const char* ad :
         {"PromptGuncelle", "PromptVer", "PromptBaslat", "PromptDurdur", "PrompterHabereGit", "PromptGitBas",
          "PromptGitOnceki", "PromptGitSonraki", "PromptGitSon", "HizYukari", "HizAsagi", "EngineMonitorUygula",
          "EngineIcerikGetir", "SpotYaziGonder", "SpotAl", "SpotSayacVer", "SpotSaatVer", "SpotTarihVer"})
        Dugme(ad);
    FDurumBaglanti = Kontrol<QLabel>("DurumBaglanti");
    // The client is owned by this object. Its callbacks capture this, so they must not outlive it,
    // which is why they are set only on a client held here.
    FIstemci = std::make_unique<TIstemciYonetim>();
    // The link delivers on the main thread, one frame at a time in arrival order.
    FIstemci->OnMesajGeldi = [this](TIstemciYonetim*, const QString& komut, const QString& param,
                                    const QString& mesaj) { IstemciYonetim_OnMesajGeldi(komut, param, mesaj); };
    FIstemci->OnBaglandi = [this](QObject*) { IstemciYonetim_OnBaglandi(); };
    FIstemci->OnBaglantiKesildi = [this](QObject*) { IstemciYonetim_OnBaglantiKesildi(); };
    FCCMetinKutu = Kontrol<QPlainTextEdit>("CCMetinKutu");
    FMonitorNo = Kontrol<QLabel>("EngineMonitorNo");
    FBilgiKanal = Kontrol<QLabel>("OnizleBilgiKanal");
    FBilgiFps = Kontrol<QLabel>("OnizleBilgiFps");
    FDurumSaat->setObjectName(QStringLiteral("DurumSaat"));
    // Only the intervals are set here. FDurumSaat is started by BaglantiSonuc on a successful link
    // and stopped when the link is dropped.
    FDurumSaat->setInterval(500);
    FEkranYakalaSaat->setObjectName(QStringLiteral("EkranYakalaSaat"));
    FEkranYakalaSaat->setInterval(20);
    FEditorEngineTakipSaat->setObjectName(QStringLiteral("EditorEngineTakipSaat"));
    FEditorEngineTakipSaat->setInterval(2000);
    // The single-shot timer is re-armed by EngineBekleAdim for each further probe, so at most one
    // probe is ever pending.
    FEngineBekleSaat = new QTimer(this);
    FEngineBekleSaat->setSingleShot(true);
    connect(FEngineBekleSaat, &QTimer::timeout, this,
            [this] { KorumaliCalistir(kKoruma, [this] { EngineBekleAdim(); }); });
    // Runs last because the wiring uses the fields set above, such as the timers, FDurumBaglanti
    // and FMonitorNo.
    KontrolleriBagla();
}

TPrompterYonetim::~TPrompterYonetim() = default;

// Searches all descendants of the window by object name on every call, with no caching. It throws
// THata instead of returning null.
template <typename T> T* TPrompterYonetim::Kontrol(const char* ad) const
{
    T* k = FBaglam.Pencere->findChild<T*>(QLatin1String(ad));
    if (!k)
        throw THata(QStringLiteral("The engine area's control %1 is missing.").arg(QLatin1String(ad)));
    return k;
}

QToolButton* TPrompterYonetim::Dugme(const char* ad) const
{
    return Kontrol<QToolButton>(ad);
}

// The log sink is optional: with no callback, lines are dropped.
void TPrompterYonetim::Gunluk(const QString& satir) const
{
    if (FBaglam.Gunluk)
        FBaglam.Gunluk(satir);
}

// Destroys the link client ahead of this object.
void TPrompterYonetim::IstemciKapat()
{
    FIstemci.reset();
}

// With no client there is no link, so this returns false.
bool TPrompterYonetim::Bagli() const
{
    return Istemci() && Istemci()->Bagli();
}

void TPrompterYonetim::KontrolleriBagla()
{
    // Connects any sender's signal to a body taking no arguments. The signal's own arguments are
    // dropped, and the body runs under KorumaliCalistir. A null sender is skipped.
    const auto bagla = [this](auto* gonderen, auto sinyal, std::function<void()> govde) {
        if (!gonderen)
            return;
        connect(gonderen, sinyal, this, [govde = std::move(govde)] { KorumaliCalistir(kKoruma, govde); });
    };
    // The toggles act on their state, however it changed (a click, a key, assistive technology), but not when the
    // studio sets it itself.
    const auto baglaSecim = [this](QToolButton* dugme, std::function<void()> govde) {
        if (!dugme)
            return;
        // FKendiIsaretliyor is raised only inside Isaretle, so only the studio's own setChecked
        // calls made through Isaretle are filtered out.
        connect(dugme, &QToolButton::toggled, this, [this, govde = std::move(govde)] {
            if (FKendiIsaretliyor == 0)
                KorumaliCalistir(kKoruma, govde);
        });
    };
    baglaSecim(FBaglam.EngineBaglan, [this] { EngineBaglanClick(FBaglam.EngineBaglan); });
    bagla(Dugme("PromptGuncelle"), &QToolButton::clicked, [this] { PromptGuncelleClick(Dugme("PromptGuncelle")); });
    bagla(Dugme("PromptVer"), &QToolButton::clicked, [this] { PromptVerClick(); });
    bagla(Dugme("PromptBaslat"), &QToolButton::clicked, [this] { PromptBaslatClick(); });
    bagla(Dugme("PromptDurdur"), &QToolButton::clicked, [this] { PromptDurdurClick(); });
    bagla(Dugme("PrompterHabereGit"), &QToolButton::clicked, [this] { PrompterHabereGitClick(); });
    // Maps each go button to the position Param sent by PromptGit.
    const struct {
        const char* Ad;
        QLatin1StringView Git;
    } gitler[] = {{"PromptGitBas", Param::Bas},
                  {"PromptGitOnceki", Param::Onceki},
                  {"PromptGitSonraki", Param::Sonraki},
                  {"PromptGitSon", Param::Son}};
    for (const auto& g : gitler) {
        // Converted to a QString once per entry so each lambda holds its own copy of the target.
        const QString nereye = g.Git;
        bagla(Dugme(g.Ad), &QToolButton::clicked, [this, nereye] { PromptGit(nereye); });
    }
    // Auto-repeat makes a held button emit clicked repeatedly, so previous, next and the speed
    // steps keep stepping while pressed.
    for (const char* ad : {"PromptGitOnceki", "PromptGitSonraki", "HizYukari", "HizAsagi"}) {
        if (QToolButton* d = Dugme(ad))
            d->setAutoRepeat(true);
    }
    bagla(Dugme("HizYukari"), &QToolButton::clicked, [this] { HizYukariClick(); });
    bagla(Dugme("HizAsagi"), &QToolButton::clicked, [this] { HizAsagiClick(); });
    // HizTekerlek raises FHizAyarlaniyor around its own setValue and sends once itself afterwards,
    // so the wheel does not send twice.
    bagla(FBaglam.HizBar, &QSlider::valueChanged, [this] {
        if (!FHizAyarlaniyor)
            HizBarValueChanged();
    });
    baglaSecim(FBaglam.OnizleEngineIsaretci, [this] { OnizleEngineIsaretciClick(); });
    baglaSecim(FBaglam.OnizleBosEkran, [this] { OnizleBosEkranClick(); });
    bagla(FBaglam.OnizleKomutAktif, &QToolButton::clicked, [this] { OnizleKomutAktifClick(); });
    bagla(FBaglam.OnizleFlip, &QToolButton::clicked, [this] { OnizleFlipClick(); });
    // This uses toggled through bagla, not baglaSecim, so the uncheck on focus loss also runs
    // OnizleKlavyeClick and removes the frame's border.
    bagla(FBaglam.OnizleKlavye, &QToolButton::toggled, [this] { OnizleKlavyeClick(); });
    // A click gives it the keys (and its release on focus loss a meaning).
    if (FBaglam.OnizleKlavye)
        FBaglam.OnizleKlavye->setFocusPolicy(Qt::StrongFocus);
    bagla(Dugme("EngineMonitorUygula"), &QToolButton::clicked, [this] { EngineMonitorUygulaClick(); });
    bagla(Dugme("EngineIcerikGetir"), &QToolButton::clicked, [this] { EngineIcerikGetirClick(); });
    bagla(FBaglam.MenuEditorEngineTakip, &QToolButton::clicked, [this] { MenuEditorEngineTakipClick(); });
    bagla(FDurumSaat, &QTimer::timeout, [this] { DurumSaatTimer(); });
    bagla(FEkranYakalaSaat, &QTimer::timeout, [this] { EkranYakalaSaatTimer(); });
    bagla(FEditorEngineTakipSaat, &QTimer::timeout, [this] { EditorEngineTakipSaatTimer(); });

    bagla(Dugme("SpotYaziGonder"), &QToolButton::clicked, [this] { SpotYaziGonderClick(); });
    bagla(Dugme("SpotAl"), &QToolButton::clicked, [this] { SpotAlClick(); });
    bagla(Dugme("SpotSayacVer"), &QToolButton::clicked, [this] { SpotSayacVerClick(); });
    bagla(Dugme("SpotSaatVer"), &QToolButton::clicked, [this] { SpotSaatVerClick(); });
    bagla(Dugme("SpotTarihVer"), &QToolButton::clicked, [this] { SpotTarihVerClick(); });
    if (FBaglam.SpotYazi && FBaglam.SpotYazi->lineEdit()) {
        // What is sent is what was typed: no inline completion from the history, which the drop-down still lists.
        FBaglam.SpotYazi->setCompleter(nullptr);
        QLineEdit* yazi = FBaglam.SpotYazi->lineEdit();
        // The box hands its keys to its line edit directly, past any event filter: Enter comes as this signal.
        bagla(yazi, &QLineEdit::returnPressed, [this] { SpotYaziGonderClick(); });
        // textEdited fires only for user edits, not for setText, so the truncation below does not
        // re-enter. For example, pasting past the limit cuts the text to kSpotYaziSinir characters
        // and clamps the cursor to that length.
        connect(yazi, &QLineEdit::textEdited, this, [yazi](const QString& metin) {
            if (metin.size() > kSpotYaziSinir) {
                const int imlec = std::min(yazi->cursorPosition(), kSpotYaziSinir);
                yazi->setText(metin.left(kSpotYaziSinir));
                yazi->setCursorPosition(imlec);
            }
        });
    }
    if (FBaglam.SpotSayacYazi)
        FBaglam.SpotSayacYazi->installEventFilter(this);

    // Cached for eventFilter, which compares the sender against it for the right-click toggle.
    FGuncelle = Dugme("PromptGuncelle");
    // One filter serves all of these objects, and eventFilter tells them apart by object and event
    // type. No entry can be null: each was checked in the constructor or came from Kontrol, which
    // throws instead.
    for (QObject* n :
         std::initializer_list<QObject*>{FBaglam.HizBar, FBaglam.OnizleCerceve, FBaglam.OnizleKlavye, FGuncelle,
                                         FBaglam.DurumBaglantiAdres, FBaglam.EngineAdres, FDurumBaglanti})
        n->installEventFilter(this);
    if (FBaglam.EngineBaglan)
        YaziRenkAyarla(FBaglam.EngineBaglan, kRenkPasif);
    if (QToolButton* guncelle = Dugme("PromptGuncelle"))
        YaziRenkAyarla(guncelle, kRenkPasifAcik);
    // The initial thumb colour is the zero one. HizBarValueChanged also treats an empty style
    // sheet as stale, so its first call still applies the style at value 0.
    if (FBaglam.HizBar)
        FBaglam.HizBar->setProperty("basparmakRenk", kRenkHizSifir);
    // The delegate is parented to the list, so it is deleted with it.
    if (FBaglam.CihazListe)
        FBaglam.CihazListe->setItemDelegate(new TCihazListeCizici(FBaglam.CihazListe));
    // The monitor is named by the first status report.
    FMonitorNo->clear();
    // The position shows once a link is made.
    if (FBaglam.HizBarKayanBelgeOran)
        FBaglam.HizBarKayanBelgeOran->hide();
}

// The decision is made inside KorumaliCalistir. If a handler throws, yutuldu keeps whatever it
// held so far, false unless it was already set, and the event goes on to the base filter.
bool TPrompterYonetim::eventFilter(QObject* nesne, QEvent* olay)
{
    bool yutuldu = false;
    QToolButton* guncelle = FGuncelle;
    KorumaliCalistir(kKoruma, [&] {
        const QEvent::Type tur = olay->type();
        if (nesne == FBaglam.HizBar && tur == QEvent::KeyPress) {
            // The top end of the bar is the fast one: Home goes there, End to the bottom.
            const int tus = static_cast<QKeyEvent*>(olay)->key();
            if (tus == Qt::Key_Home || tus == Qt::Key_End) {
                // The trigger moves the slider and emits valueChanged, which sends the new speed
                // through the connection made in KontrolleriBagla.
                FBaglam.HizBar->triggerAction(tus == Qt::Key_Home ? QAbstractSlider::SliderToMaximum
                                                                  : QAbstractSlider::SliderToMinimum);
                yutuldu = true;
            }
        } else if (nesne == FBaglam.HizBar && tur == QEvent::Resize) {
            HizBarResize();
        } else if ((nesne == FBaglam.HizBar || nesne == FBaglam.OnizleCerceve) && tur == QEvent::Wheel) {
            // The event is swallowed so the slider does not also apply its own wheel step on top
            // of the one-step change made here.
            HizTekerlek(static_cast<QWheelEvent*>(olay)->angleDelta().y());
            yutuldu = true;
        } else if (nesne == FBaglam.OnizleCerceve && tur == QEvent::Resize) {
            OnizleCerceveResize();
        } else if (nesne == FBaglam.OnizleCerceve && tur == QEvent::MouseButtonRelease) {
            OnizleCerceveClick();
        } else if (nesne == FBaglam.OnizleKlavye && tur == QEvent::KeyPress && FBaglam.OnizleKlavye->isChecked()) {
            auto* e = static_cast<QKeyEvent*>(olay);
            // Auto-repeats are swallowed and not sent, so a held key reaches the engine once.
            if (e->isAutoRepeat()) {
                yutuldu = true;
                return;
            }
            // The keypad flag is passed along so keypad keys can map differently. If the mapping
            // yields 0 but the key typed a space, code 32 is used.
            int tus = QtTusSanalTus(e->key(), e->modifiers() & Qt::KeypadModifier);
            if (tus == 0 && e->text() == QStringLiteral(" "))
                tus = 32;
            // Space would press the button and the arrows move the focus away: the keys the engine takes stay here.
            yutuldu = OnizleKlavyeTus(tus, e->modifiers());
        } else if (nesne == FBaglam.OnizleKlavye && tur == QEvent::FocusOut) {
            // Unchecking on focus loss fires toggled, which clears the frame's keyboard border
            // through OnizleKlavyeClick.
            FBaglam.OnizleKlavye->setChecked(false);
        } else if (nesne == guncelle && tur == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(olay)->button() == Qt::RightButton) {
            // A right click flips automatic updating. It is swallowed, so the button never sees
            // the press and no update click follows.
            OtoGuncelAyarla(!OtoGuncel());
            yutuldu = true;
        } else if (nesne == FBaglam.SpotSayacYazi && tur == QEvent::KeyPress) {
            const int tus = static_cast<QKeyEvent*>(olay)->key();
            // Both the main Return and the keypad Enter send the counter.
            if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
                SpotSayacVerClick();
                yutuldu = true;
            }
        } else if ((nesne == FBaglam.DurumBaglantiAdres || nesne == FDurumBaglanti) &&
                   tur == QEvent::MouseButtonRelease) {
            // The settings callback is optional. The click is swallowed either way.
            if (FBaglam.AyarEkranAc)
                FBaglam.AyarEkranAc(3);
            yutuldu = true;
        } else if (nesne == FBaglam.EngineAdres && tur == QEvent::MouseButtonDblClick) {
            if (FBaglam.AyarEkranAc)
                FBaglam.AyarEkranAc(3);
            yutuldu = true;
        }
    });
    // Swallowed events stop here; all others continue to the base filter.
    return yutuldu || QObject::eventFilter(nesne, olay);
}

// ---- The one sender ----

bool TPrompterYonetim::IstemciKomutGonder(const QString& komut, const QString& param, const QString& veri)
{
    // Returns false without a client or a live link, so callers such as SifirlaGonder and
    // EngineIcerikGetirClick can tell whether a command went out. Every field passes through
    // SatirsizMetin before sending.
    TIstemciYonetim* istemci = Istemci();
    if (!istemci || !istemci->Bagli())
        return false;
    return istemci->KomutGonder(TKomutSatir::SatirsizMetin(komut), TKomutSatir::SatirsizMetin(param),
                                TKomutSatir::SatirsizMetin(veri));
}

// ---- The link ----

void TPrompterYonetim::Isaretle(QAbstractButton* dugme, bool basili)
{
    // Does nothing when the button is already in the wanted state, so no toggled signal fires. The
    // counter is incremented rather than set to true so that nested calls still filter correctly.
    if (!dugme || dugme->isChecked() == basili)
        return;
    ++FKendiIsaretliyor;
    dugme->setChecked(basili);
    --FKendiIsaretliyor;
}

bool TPrompterYonetim::BaglantiSuruyor() const
{
    // FEngineBekleTur is -1 when no wait for a local engine is running. Any value of 0 or more
    // counts as an attempt in progress, just like a client that is still connecting.
    return FEngineBekleTur >= 0 || (Istemci() && Istemci()->Baglaniyor());
}

// There are three paths: an attempt in progress, a live or marked link that is dropped, or a new
// connection. The sender tells a press of the button apart from calls made by other code.
void TPrompterYonetim::EngineBaglanClick(QObject* sender)
{
    TIstemciYonetim* istemci = Istemci();
    if (!istemci)
        return;
    QToolButton* baglan = FBaglam.EngineBaglan;
    // The toggle has already flipped by the time this runs. A press on the button is therefore
    // undone by checking it again. Any other caller cancels the attempt, and FBaglantiIptal keeps
    // BaglantiSonuc from showing an error.
    if (istemci->Baglaniyor()) {
        // The attempt goes on; only the settings call it off.
        if (sender == baglan) {
            Isaretle(baglan, true);
            return;
        }
        FBaglantiIptal = true;
        istemci->BaglantiKes();
        return;
    }
    DurumBaglantiYaz(istemci->Bagli());
    // BaglantiSonuc sets "isaret" to 1 on success, and it stays 1 after the engine drops the link.
    // A press then still takes this disconnect path until kes or BaglantiKur clears it.
    if (istemci->Bagli() || baglan->property("isaret").toInt() == 1) {
        const auto kes = [this] {
            TIstemciYonetim* istemci = Istemci();
            QToolButton* baglan = FBaglam.EngineBaglan;
            baglan->setProperty("isaret", 0);
            Isaretle(baglan, false);
            YaziRenkAyarla(baglan, kRenkPasif);
            if (istemci && istemci->Bagli()) {
                FDurumSaat->stop();
                istemci->BaglantiKes();
            }
            DurumBaglantiYaz(false);
        };
        // Callers other than the button disconnect without asking.
        if (sender != baglan) {
            kes();
            return;
        }
        TDiyalogSoru soru;
        soru.Tur = TDiyalogTur::Soru;
        soru.Dugmeler = TDiyalogDugme::EvetHayir;
        soru.Baslik = kStudioBaslik;
        soru.Metin =
            TDil::Dil(QStringLiteral("StdMain_DisconnectEngine"), QStringLiteral("Disconnect from the engine?"));
        // The answer may arrive after this object is gone. The QPointer turns into null in that
        // case, and the reply is ignored.
        QPointer<TPrompterYonetim> kendi(this);
        FBaglam.Diyalog->Sor(FBaglam.Pencere, soru, [kendi, kes](TDiyalogCevap cevap) {
            if (!kendi)
                return;
            KorumaliCalistir(kKoruma, [&] {
                if (cevap == TDiyalogCevap::Evet) {
                    kes();
                } else if (kendi->Bagli()) {
                    kendi->Isaretle(kendi->FBaglam.EngineBaglan, true); // the click released it; the link stays
                }
            });
        });
        return;
    }

    // The button's own connect ends any wait for a local engine: its attempt is the one.
    if (sender == baglan && FEngineBekleTur >= 0) {
        FEngineBekleTur = -1;
        FEngineBekleSaat->stop();
    }
    QString adres;
    quint16 port = 0;
    // A local engine is started and reached on the loopback address at the local port. Otherwise
    // the remote address and port from the settings are used.
    if (Ayar.Engine_Lokal) {
        // A local engine is always previewed.
        FBaglam.OnizleKomutAktif->setChecked(true);
        if (FBaglam.EngineAc)
            FBaglam.EngineAc();
        else
            TProYardimci::EngineAc();
        adres = QStringLiteral("127.0.0.1");
        port = PortAl(Ayar.Engine_LokalPort);
    } else {
        adres = Ayar.Engine_UzakAdres;
        port = PortAl(Ayar.Engine_UzakPort);
    }
    // The button shows pressed and the cursor shows an hourglass until BaglantiSonuc restores the
    // default cursor.
    Isaretle(baglan, true);
    ImlecAyarla(kImlecKumSaati);
    FBaglantiIptal = false;
    QPointer<TPrompterYonetim> kendi(this);
    // If the sender object is destroyed before the result arrives, null is passed on instead of
    // the stale pointer.
    QPointer<QObject> gonderen(sender);
    const bool basladi =
        istemci->BaglanBaslat(adres, port, [kendi, gonderen, sender](bool bagli, const QString& neden) {
            if (!kendi)
                return;
            KorumaliCalistir(kKoruma, [&] { kendi->BaglantiSonuc(bagli, neden, gonderen ? sender : nullptr); });
        });
    // When no attempt starts, the result is reported at once with an empty reason. This shows no
    // dialog and only refreshes the state from Bagli().
    if (!basladi)
        BaglantiSonuc(istemci->Bagli(), QString(), sender);
}

void TPrompterYonetim::BaglantiSonuc(bool bagli, const QString& neden, QObject* sender)
{
    TIstemciYonetim* istemci = Istemci();
    QToolButton* baglan = FBaglam.EngineBaglan;
    if (bagli) {
        baglan->setProperty("isaret", 1);
        FBaglantiHatasiGosterildi = false;
    } else if (!neden.isEmpty()) {
        Gunluk(neden);
        if (!FBaglantiIptal) {
            // Once per unreachable spell for what runs by itself (edit pauses, notices); always for the operator.
            const bool operator_ =
                sender && (sender == baglan || sender == Dugme("PromptGuncelle") || sender == Dugme("PromptVer"));
            if (operator_ || !FBaglantiHatasiGosterildi)
                FBaglam.Diyalog->Mesaj(FBaglam.Pencere, TDiyalogTur::Duz, kStudioBaslik,
                                       QStringLiteral("Can not connected!"), {});
            // This is cleared only on a successful link. Until then, automatic failures stay
            // silent.
            FBaglantiHatasiGosterildi = true;
        }
    }
    // The cancel applies to one attempt only, so it is reset at every result.
    FBaglantiIptal = false;
    const bool simdiBagli = istemci && istemci->Bagli();
    DurumBaglantiYaz(simdiBagli);
    ImlecAyarla(kImlecVarsayilan);
    // The preview state is refreshed after every outcome, whether connected or not.
    OnizleKomutAktifClick();
    if (simdiBagli) {
        Isaretle(baglan, true);
        YaziRenkAyarla(baglan, kRenkAktif);
        FDurumSaat->start();
    } else {
        Isaretle(baglan, false);
    }
    // Runs the steps queued for the link. They run only when BaglantiSuruyor reports no other wait
    // or attempt.
    BaglantiSonrasiCalistir();
}

void TPrompterYonetim::EngineBaglantiBirak(QObject* sender)
{
    // The button is unchecked first, then the click path runs. With a sender other than the
    // button, a live link is dropped without asking.
    Isaretle(FBaglam.EngineBaglan, false);
    EngineBaglanClick(sender);
}

// Applies settings only while the button is checked. The link is dropped when the client's host
// differs from the one the settings now name, for example a remote host after switching to local,
// which must be the loopback. The port is not compared.
void TPrompterYonetim::EngineAyarUygula(QObject* kaynak)
{
    if (!FBaglam.EngineBaglan || !FBaglam.EngineBaglan->isChecked())
        return;
    const TIstemciYonetim* istemci = Istemci();
    const QString host = istemci ? istemci->Adres() : QString();
    const bool ayni = Ayar.Engine_Lokal ? host == QLatin1String("127.0.0.1") : host == Ayar.Engine_UzakAdres;
    if (!ayni)
        EngineBaglantiBirak(kaynak);
}

// The probes of the engine's lock, one every 200 ms, from the event loop.
void TPrompterYonetim::EngineBekleAdim()
{
    // A probe that fires after the button cancelled the wait finds -1 and does nothing.
    if (FEngineBekleTur < 0)
        return;
    const bool acik = FBaglam.EngineAcik ? FBaglam.EngineAcik() : TProYardimci::EngineAcikKontrol(false);
    // The connection is made as soon as the engine reports itself open. Otherwise it is tried
    // anyway after kEngineBeklemeTur waits of kEngineBeklemeMs each. The count starts at 0, so at
    // most kEngineBeklemeTur + 1 probes run.
    if (acik || FEngineBekleTur >= kEngineBeklemeTur) {
        // Cleared before BaglantiKur so that BaglantiSuruyor is false and the connect path is not
        // blocked by this wait.
        FEngineBekleTur = -1;
        BaglantiKur(FEngineBekleGonderen);
        return;
    }
    ++FEngineBekleTur;
    FEngineBekleSaat->start(kEngineBeklemeMs);
}

void TPrompterYonetim::BaglantiKur(QObject* sender)
{
    TIstemciYonetim* istemci = Istemci();
    if (istemci && istemci->Baglaniyor())
        return; // its end runs what waits
    // With no client, or a link already up, there is nothing to connect, so the queued steps run
    // now. Their sends do nothing without a link.
    if (!istemci || istemci->Bagli()) {
        BaglantiSonrasiCalistir();
        return;
    }
    // A link the engine dropped is already marked down, so this connects.
    FBaglam.EngineBaglan->setProperty("isaret", 0);
    // Checked quietly, so the toggle handler does not run a second time.
    Isaretle(FBaglam.EngineBaglan, true);
    EngineBaglanClick(sender);
}

// The queue is swapped out before running. Steps that queue new ones, such as SunucuDinliyor, add
// to the fresh queue for the next pass instead of looping here. Each step is guarded on its own,
// so one that throws does not stop the rest.
void TPrompterYonetim::BaglantiSonrasiCalistir()
{
    if (BaglantiSuruyor())
        return;
    std::vector<std::function<void()>> adimlar;
    adimlar.swap(FBaglantiSonrasi);
    // Cleared so that a later update with no follow-up can be queued again.
    FGuncellemeKuyrukta = false;
    for (auto& adim : adimlar)
        KorumaliCalistir(kKoruma, adim);
}

// ---- Updates ----

void TPrompterYonetim::PromptGuncelleClick(QObject* sender, std::function<void()> sonra)
{
    // With a live link and no attempt under way, the update runs at once and its follow-up right
    // after it.
    if (Bagli() && !BaglantiSuruyor()) {
        GuncellemeAdimlari();
        if (sonra)
            sonra();
        return;
    }
    // One update waits for the link however often it is asked for; what comes after it waits each.
    if (sonra) {
        FBaglantiSonrasi.push_back([this, sonra = std::move(sonra)] {
            GuncellemeAdimlari();
            sonra();
        });
    } else if (!FGuncellemeKuyrukta) {
        FGuncellemeKuyrukta = true;
        FBaglantiSonrasi.push_back([this] { GuncellemeAdimlari(); });
    }
    // A wait or attempt is already under way, and its end runs the queue.
    if (BaglantiSuruyor())
        return;
    // Callers other than the update button start a local engine and probe for it before
    // connecting. The update button connects directly.
    if (sender != Dugme("PromptGuncelle") && Ayar.Engine_Lokal) {
        if (FBaglam.EngineAc)
            FBaglam.EngineAc();
        else
            TProYardimci::EngineAc();
        FEngineBekleTur = 0;
        FEngineBekleGonderen = sender;
        EngineBekleAdim();
        return;
    }
    BaglantiKur(sender);
}

// The editor style is set first, so the stylesheet sent by YayinGuncelle reflects it. Background,
// preview command and pointer settings follow.
void TPrompterYonetim::GuncellemeAdimlari()
{
    if (FBaglam.EditorStilAyarla)
        FBaglam.EditorStilAyarla();
    YayinGuncelle(true, true);
    ZeminRenkGonder();
    OnizleKomutAktifClick();
    OnizleEngineIsaretciClick();
}

// Sends the text and/or the style, each Base64-encoded, then a single apply. A missing callback
// sends an encoded empty string. When both flags are false, nothing goes out.
void TPrompterYonetim::YayinGuncelle(bool yazi, bool stil)
{
    if (yazi)
        IstemciKomutGonder(Komut::Icerik, Param::Yazi, Base64(FBaglam.EditorHtml ? FBaglam.EditorHtml() : QString()));
    if (stil)
        IstemciKomutGonder(Komut::Icerik, Param::Stil, Base64(FBaglam.EngineStil ? FBaglam.EngineStil() : QString()));
    if (yazi || stil)
        IstemciKomutGonder(Komut::Icerik, Param::Uygula, QString());
}

void TPrompterYonetim::YayinStilGuncelle()
{
    YayinGuncelle(false, true);
}

void TPrompterYonetim::ZeminRenkGonder()
{
    // The colour goes out as a decimal number. For example, the default kSiyah 0xFF000000 is sent
    // as 4278190080.
    IstemciKomutGonder(Komut::Gorunum, Param::ZeminRenk,
                       QString::number(FBaglam.ZeminRenk ? FBaglam.ZeminRenk() : kSiyah));
}

bool TPrompterYonetim::OtoGuncel() const
{
    return FOtoGuncel;
}

// Turning automatic updates on also runs an update at once, with FBaglam.Guncelle as the sender.
// Turning them off only changes the effect and the colour.
void TPrompterYonetim::OtoGuncelAyarla(bool acik)
{
    FOtoGuncel = acik;
    if (FBaglam.GuncelleEfekt)
        FBaglam.GuncelleEfekt->setEnabled(acik);
    YaziRenkAyarla(FBaglam.Guncelle, acik ? kRenkAktif : kRenkPasifAcik);
    if (acik)
        PromptGuncelleClick(FBaglam.Guncelle);
}

void TPrompterYonetim::SifirlaGonder()
{
    // The pending flag is cleared only when the reset actually went out. A failed send leaves it
    // set for SunucuDinliyor to retry.
    if (IstemciKomutGonder(Komut::Prompter, Param::Sifirla, QString()))
        SunucuBaslatGonderilecek = false;
}

void TPrompterYonetim::PromptVerClick()
{
    // Only a local engine makes a prompt wait for "listening" notices. A remote prompt clears the
    // flag.
    SunucuBaslatGonderilecek = Ayar.Engine_Lokal;
    PromptGuncelleClick(Dugme("PromptVer"), [this] { SifirlaGonder(); });
}

// Every "listening" notice while a prompt waits repeats the update and the reset, so an engine restarted again
// comes back with the script; only the prompt action's own reset ends the wait.
void TPrompterYonetim::SunucuDinliyor()
{
    if (!SunucuBaslatGonderilecek)
        return;
    if (BaglantiSuruyor()) {
        // The attempt under way may be the prompt's own: look again once it has ended.
        FBaglantiSonrasi.push_back([this] { SunucuDinliyor(); });
        return;
    }
    // Sends a plain reset instead of calling SifirlaGonder, so SunucuBaslatGonderilecek stays set
    // here.
    PromptGuncelleClick(nullptr, [this] { IstemciKomutGonder(Komut::Prompter, Param::Sifirla, QString()); });
}

// ---- Transport and speed ----

void TPrompterYonetim::PromptBaslatClick()
{
    // The bar's current speed is sent, and the thumb colour refreshed, before the start command,
    // so the engine starts at that speed.
    HizBarValueChanged();
    IstemciKomutGonder(Komut::Prompter, Param::Baslat, QString());
}

void TPrompterYonetim::PromptDurdurClick()
{
    IstemciKomutGonder(Komut::Prompter, Param::Durdur, QString());
}

void TPrompterYonetim::PromptGit(const QString& nereye)
{
    // Stops the engine before every jump.
    IstemciKomutGonder(Komut::Prompter, Param::Durdur, QString());
    IstemciKomutGonder(Komut::Git, nereye, QString());
}

QString TPrompterYonetim::HizMetin(double deger)
{
    return QString::number(YuvarlaCift(deger));
}

void TPrompterYonetim::HizBarValueChanged()
{
    QSlider* bar = FBaglam.HizBar;
    const int deger = bar->value();
    const quint32 renk = deger > 0 ? kRenkHizArti : deger < 0 ? kRenkHizEksi : kRenkHizSifir;
    // The style sheet is rebuilt only when the sign of the value changes or none has been set. For
    // example, going from 3 to 4 keeps it, while going from 1 to 0 turns the thumb grey. The speed
    // is sent on every call.
    if (bar->property("basparmakRenk").toUInt() != renk || bar->styleSheet().isEmpty()) {
        bar->setProperty("basparmakRenk", renk);
        bar->setStyleSheet(QStringLiteral("QSlider::handle:vertical { background: %1; height: 14px; margin: 0 -6px; "
                                          "border-radius: 3px; } QSlider::groove:vertical { width: 6px; "
                                          "background: #3a3a3a; }")
                               .arg(RenkCss(renk)));
    }
    IstemciKomutGonder(Komut::Prompter, Param::Hiz, HizMetin(deger));
}

void TPrompterYonetim::HizYukariClick()
{
    QSlider* bar = FBaglam.HizBar;
    // At the top no valueChanged signal fires, so the speed is sent directly. A press at the end
    // still resends it.
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1); // the change sends it
    else
        HizBarValueChanged();
}

void TPrompterYonetim::HizAsagiClick()
{
    QSlider* bar = FBaglam.HizBar;
    if (bar->value() > bar->minimum())
        bar->setValue(bar->value() - 1);
    else
        HizBarValueChanged();
}

// Only the sign of the delta matters: any positive delta steps up by one and any negative delta
// steps down by one. At either end the slider clamps, and the unchanged value is sent again.
void TPrompterYonetim::HizTekerlek(int delta)
{
    if (delta == 0)
        return;
    QSlider* bar = FBaglam.HizBar;
    // One line per wheel step: the new value, or the end value again.
    FHizAyarlaniyor = true;
    bar->setValue(bar->value() + (delta > 0 ? 1 : -1));
    FHizAyarlaniyor = false;
    HizBarValueChanged();
}

// ---- Pointer, caret, screen, monitor, text, keys ----

void TPrompterYonetim::OnizleEngineIsaretciClick()
{
    // The margin is Editor_DefaultMarjin while the margin menu item is checked, otherwise 0. The
    // pointer mode is "0" when the pointer is off, "2" when it is on with RTL checked, and "1"
    // when it is on without RTL.
    const int marjin = FBaglam.MenuBelgeMarjin->isChecked() ? Ayar.Editor_DefaultMarjin : 0;
    IstemciKomutGonder(Komut::Gorunum, Param::Marjin, QString::number(marjin));
    QString mod = QStringLiteral("1");
    if (!FBaglam.OnizleEngineIsaretci->isChecked())
        mod = QStringLiteral("0");
    else if (FBaglam.MenuBelgeRtl->isChecked())
        mod = QStringLiteral("2");
    IstemciKomutGonder(Komut::Gorunum, Param::Isaretci, mod);
}

void TPrompterYonetim::PrompterHabereGitClick()
{
    // The cursor goes into the document even without an engine.
    EditorIcerik::PrompterImlecEkle(*FBaglam.EditorAdaptor);
    // The edited document, cursor mark included, is sent before the jump so the engine can find
    // the mark.
    YayinGuncelle(true, true);
    IstemciKomutGonder(Komut::Git, Param::Imlec, QString());
}

void TPrompterYonetim::OnizleBosEkranClick()
{
    // Sends "1" or "0" to match the button's checked state.
    IstemciKomutGonder(Komut::Yayin, Param::EkranBos,
                       FBaglam.OnizleBosEkran->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TPrompterYonetim::EngineMonitorUygulaClick()
{
    IstemciKomutGonder(Komut::Yayin, Param::Monitor, QString());
}

void TPrompterYonetim::EngineIcerikGetirClick()
{
    // Without a link, the question is never asked.
    if (!Bagli())
        return;
    TDiyalogSoru soru;
    soru.Tur = TDiyalogTur::Soru;
    soru.Dugmeler = TDiyalogDugme::EvetHayir;
    soru.Baslik = kStudioBaslik;
    soru.Metin = TDil::Dil(QStringLiteral("StdMain_GetEngineText"),
                           QStringLiteral("Do you want to load from the selected teleprompter engine's text to the "
                                          "editor?\r\n\r\nThe current text will be deleted!"));
    QPointer<TPrompterYonetim> kendi(this);
    FBaglam.Diyalog->Sor(FBaglam.Pencere, soru, [kendi](TDiyalogCevap cevap) {
        if (!kendi || cevap != TDiyalogCevap::Evet)
            return;
        KorumaliCalistir(kKoruma, [&] {
            // Records the request only when the command actually went out.
            if (kendi->IstemciKomutGonder(Komut::Icerik, Param::Getir, QString()))
                kendi->FIcerikIstendi = true;
        });
    });
}

void TPrompterYonetim::OnizleKlavyeClick()
{
    const bool basili = FBaglam.OnizleKlavye->isChecked();
    // Checking the toggle gives it focus so key presses reach the event filter.
    if (basili && !FBaglam.OnizleKlavye->hasFocus())
        FBaglam.OnizleKlavye->setFocus(Qt::OtherFocusReason);
    // While the toggle is checked, the frame shows a dotted border in the active colour.
    // Unchecked, its style sheet is cleared.
    FBaglam.OnizleCerceve->setProperty("klavyeCerceve", basili);
    FBaglam.OnizleCerceve->setStyleSheet(
        basili ? QStringLiteral("#OnizleCerceve { border: 3px dotted %1; }").arg(RenkCss(kRenkAktif)) : QString());
}

// Accepts only kDuraklat and the codes 32 to 40. Any other code returns false, so the event is
// handled as usual. Ctrl takes precedence over Shift: Ctrl+Shift sends "CTRL". A return of true
// tells eventFilter to swallow the key.
bool TPrompterYonetim::OnizleKlavyeTus(int sanalTus, Qt::KeyboardModifiers degistirici)
{
    constexpr int kDuraklat = 19;
    if (sanalTus != kDuraklat && (sanalTus < 32 || sanalTus > 40))
        return false;
    QString mod;
    if (degistirici & Qt::ControlModifier)
        mod = QStringLiteral("CTRL");
    else if (degistirici & Qt::ShiftModifier)
        mod = QStringLiteral("SHIFT");
    IstemciKomutGonder(Komut::Tus, QString::number(sanalTus), mod);
    return true;
}
