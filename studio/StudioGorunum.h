#pragma once

#include <studio/prompter/PrompterRenk.h>

#include <QColor>
#include <QIcon>
#include <QString>

class QApplication;

// The operator's look: a dark palette that keeps the page and the preview in front, and the drawn glyphs of the
// window's buttons (no symbol font is assumed).
enum class TSimge {
    Prompt,
    Baslat,
    Durdur,
    ImleceGit,
    Guncelle,
    GitBas,
    GitSon,
    GitOnceki,
    GitSonraki,
    HizYukari,
    HizAsagi,
    Flip,
    BosEkran,
    Onizle,
    Isaretci,
    Klavye,
    Baglan,
    Monitor,
    IcerikGetir,
    Ara,
    Git,
    Duzenle,
    HabereGit,
    Ekle,
    Sil,
    Kaldir,
    OtoGuncel,
    MosGuncel,
    Katla,
    Katli,
    Ac,
    Yeni,
    Kaydet,
    Kes,
    Kopyala,
    Yapistir,
    TumunuSec,
    Baslik,
    BicimTemizle,
    Takip,
    BuyukHarf,
    Marjin,
    Rtl,
    Yerlesim,
    Baglanti,
    Gonder,
    Gizle,
    Sayac,
    Hizala,
    HizalaSol,
    HizalaOrta,
    HizalaSag,
    HizalaGenis,
    Kalin,
    Italik,
    AltCizgi,
};

void StudioGorunumUygula(QApplication& uygulama);
QIcon StudioSimge(TSimge simge, const QColor& renk = QColor(0xDC, 0xDC, 0xDC));
