#pragma once

#include <platform/capture/IPencereYakalayici.h>

#include <QHash>
#include <QPair>

// Windows as a table of class and caption to a picture; linked by tests only.
class TPencereYakalayiciSahte final : public IPencereYakalayici {
public:
    struct TPencereKayit {
        QString Sinif;
        QString Baslik;
        QImage Resim; // null: the copy fails
    };
    QHash<TPencere, TPencereKayit> Pencereler;
    int YakalamaSayisi = 0;

    TPencere PencereBul(const QString& sinif, const QString& baslik) override
    {
        for (auto i = Pencereler.cbegin(); i != Pencereler.cend(); ++i)
            if (i->Sinif.compare(sinif, Qt::CaseInsensitive) == 0 &&
                i->Baslik.compare(baslik, Qt::CaseInsensitive) == 0)
                return i.key();
        return 0;
    }
    QImage IstemciYakala(TPencere pencere) override
    {
        ++YakalamaSayisi;
        return Pencereler.value(pencere).Resim;
    }
};
