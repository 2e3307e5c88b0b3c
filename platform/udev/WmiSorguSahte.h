#pragma once

#include <platform/udev/IDonanimIzleyici.h>
#include <platform/udev/IWmiSorgu.h>
#include <platform/udev/WmiTablo.h>
#include <shared/core/Hata.h>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <functional>

// Device queries answered from tables the test fills; linked by tests only.
class TWmiSorguSahte final : public IWmiSorgu {
public:
    // Class name -> its objects. Set before the queries run.
    QHash<QString, TWmiSinif> Siniflar;
    // Classes whose query fails as a broken device layer would.
    QStringList HataliSiniflar;
    // Runs inside every query before it answers (on the querying thread).
    std::function<void(const QString& sinif)> SorguSirasinda;
    std::atomic<int> SorguSayisi{0};
    QStringList Sorgular; // "sinif|alanlar|kosul", in call order

    TStringDizi2 WmiSorgula(const QString& sinif, const QString& alanlar, const QString& kosul,
                            bool baslikSatiri) override
    {
        ++SorguSayisi;
        TWmiSinif tablo;
        {
            QMutexLocker kilit(&FKilit);
            Sorgular << sinif + u'|' + alanlar + u'|' + kosul;
            if (HataliSiniflar.contains(sinif))
                throw THata(QStringLiteral("Query failed: %1").arg(sinif));
            if (!Siniflar.contains(sinif))
                throw THata(QStringLiteral("Invalid class: %1").arg(sinif));
            tablo = Siniflar.value(sinif);
        }
        if (SorguSirasinda)
            SorguSirasinda(sinif);
        return WmiTabloSorgula(sinif, tablo, alanlar, kosul, baslikSatiri);
    }

    QStringList SorgularGetir()
    {
        QMutexLocker kilit(&FKilit);
        return Sorgular;
    }

private:
    QMutex FKilit;
};

// Device notices raised when the test says so.
class TDonanimIzleyiciSahte final : public IDonanimIzleyici {
public:
    void Bildir() { DoDegisti(); }
};
