#pragma once

#include <platform/capture/PencereYakalayiciSahte.h>
#include <platform/dialogs/DiyalogSahte.h>
#include <shared/document/MetinEditorAdaptor.h>
#include <studio/prompter/PrompterYonetim.h>
#include <tests/support/GeciciOrtam.h>
#include <tests/support/SahteEngine.h>

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

// Two stories, as the area's tests start with.
inline const QString kPrompterBetik = QStringLiteral("<h1 id=\"storyone001\">One</h1><p>First story text.</p>"
                                                     "<h1 id=\"storytwo002\">Two</h1><p>Second story text.</p>");

class QLabel;
class QSlider;
class QToolButton;

// Every control the engine area needs, on a small window of its own, shaped as the main window shapes them; each
// named control under its name but the one left out.
struct TPrompterPencere {
    static const QStringList& DugmeAdlari();   // the buttons the area finds by name
    static const QStringList& KontrolAdlari(); // those and the other named controls

    explicit TPrompterPencere(const QString& eksik = {});

    QToolButton* Dugme(const char* ad) const;
    QLabel* Etiket(const char* ad) const;

    TDiyalogSahte Diyalog;
    QWidget Pencere;
    std::unique_ptr<TMetinEditorAdaptor> Adaptor;
    TPrompterYonetim::TBaglam B;
};

// The area on that window, shown and active, against the scripted engine on loopback as a remote engine. The
// window's steps the area calls are recorded; the operator's way is a mouse click on the control and keys to
// whatever has the focus.
class PrompterAlanTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TPrompterYonetim& A() { return *Alan; }
    QToolButton* Dugme(const char* ad) const { return P->Dugme(ad); }
    QLabel* Etiket(const char* ad) const { return P->Etiket(ad); }
    const TPrompterYonetim::TBaglam& B() const { return P->B; }
    TDiyalogSahte& Diyalog() { return P->Diyalog; }
    QString EditorHtml() const;

    static void Tikla(QWidget* w);
    static void SagTikla(QWidget* w);
    static void TutamacTikla(QSlider* bar); // on the handle: the focus, not a new value
    static void Tus(Qt::Key tus, Qt::KeyboardModifiers mod = {});
    static void Yaz(const QString& metin);
    // Clicks into the box, selects what it holds and types over it.
    static void UstuneYaz(QWidget* kutu, const QString& metin);

    // The connect button clicked; returns once the link is up.
    void Baglan();
    // The lines the engine received from the mark on, without the status poll.
    QStringList Satirlar(int bas = 0) const;
    // Waits for a line that ends what the test sent, so lines that should not come would have come before it.
    void Sinir();
    // The area's log and the program log's lines.
    QStringList GunlukSatirlari() const;

    TGeciciOrtam Ortam;
    TSahteEngine Engine;
    TPencereYakalayiciSahte Yakalayici;
    std::unique_ptr<TPrompterPencere> P;
    std::unique_ptr<TPrompterYonetim> Alan;

    // What the area asked of the window.
    QStringList Gunluk;
    QStringList Olaylar;  // "stil", "takip", "ciz", "ayar <page>", "engine" (a local engine started)
    QStringList Betikler; // the engine's scripts handed over for the editor
    QString EngineStil = QStringLiteral("p { color: #ffffff; }");
    quint32 Zemin = 0xFF102030;
};
