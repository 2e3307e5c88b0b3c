#pragma once

#include <engine/forms/MesajKutusu.h>

#include <QStringList>

// Answers every question at once with Cevap and records what was asked; linked by tests only.
class TMesajKutusuSahte final : public IMesajKutusu {
public:
    bool Cevap = true;
    QStringList Sorulan; // "caption|text" of each question, in order

    void TamamIptalSor(QWidget*, const QString& baslik, const QString& metin,
                       std::function<void(bool tamam)> sonuc) override
    {
        Sorulan.append(baslik + QLatin1Char('|') + metin);
        sonuc(Cevap);
    }
};
