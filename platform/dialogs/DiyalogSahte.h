#pragma once

#include <platform/dialogs/IDiyalog.h>

#include <QList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Answers every question at once from the test's script (one queue per kind, in order) and records each question;
// a question the script has no answer for fails the test and gets Cancel, No or nothing. Linked by tests only.
class TDiyalogSahte final : public IDiyalog {
public:
    enum class TTur { Mesaj, Soru, Metin, DosyaAc, DosyaKaydet };
    // One question as it was asked; what its kind does not have stays empty.
    struct TKayit {
        TTur Tur = TTur::Mesaj;
        QWidget* Sahip = nullptr;
        TDiyalogTur Simge = TDiyalogTur::Duz;
        // Every member has its default here, so a designated initialiser may leave out any of them.
        std::optional<TDiyalogDugme> Dugmeler{};
        std::optional<TDiyalogCevap> Varsayilan{};
        QString Baslik{};
        QString Metin{}; // the text of a box, the label of a text input
        QString Deger{}; // the starting text of a text input, the starting place of a file dialog
        bool Gizli = false;
        QStringList Filtreler{};
        QString Uzanti{};
        bool operator==(const TKayit&) const = default;

        QString Yazi() const
        {
            static const char* const kTurler[] = {"Mesaj", "Soru", "Metin", "DosyaAc", "DosyaKaydet"};
            static const char* const kSimgeler[] = {"Duz", "Bilgi", "Uyari", "Hata", "Soru"};
            static const char* const kDugmeler[] = {"TamamIptal", "EvetHayir", "EvetHayirIptal"};
            QStringList s{QLatin1String(kTurler[int(Tur)]), QLatin1String(kSimgeler[int(Simge)])};
            if (Dugmeler)
                s << QLatin1String(kDugmeler[int(*Dugmeler)]);
            if (Varsayilan)
                s << QStringLiteral("varsayilan %1").arg(CevapAdi(*Varsayilan));
            s << QLatin1Char('"') + Baslik + QLatin1Char('"') << QLatin1Char('"') + Metin + QLatin1Char('"');
            if (!Deger.isEmpty())
                s << QLatin1Char('"') + Deger + QLatin1Char('"');
            if (Gizli)
                s << QStringLiteral("gizli");
            if (!Filtreler.isEmpty())
                s << Filtreler.join(QLatin1Char(';'));
            if (!Uzanti.isEmpty())
                s << QLatin1Char('.') + Uzanti;
            return s.join(QLatin1Char(' '));
        }
        friend void PrintTo(const TKayit& k, std::ostream* os) { *os << k.Yazi().toStdString(); }
    };

    QList<TDiyalogCevap> Cevaplar;          // for Sor
    QList<std::optional<QString>> Metinler; // for MetinSor; nothing stands for Cancel
    QList<QString> AcDosyalar;              // for DosyaAcSor; empty stands for Cancel
    QList<QString> KaydetDosyalar;          // for DosyaKaydetSor
    QList<TKayit> Sorulan;                  // every question, in order
    QList<TKayit> Beklenmeyen;              // the questions the script had no answer for
    // Runs while a question is open, before its scripted answer is given: the world may change meanwhile.
    std::function<void(const TKayit&)> Sorulurken;

    void Mesaj(QWidget* sahip, TDiyalogTur tur, const QString& baslik, const QString& metin,
               std::function<void()> bitti) override
    {
        Sorulan.append({.Tur = TTur::Mesaj, .Sahip = sahip, .Simge = tur, .Baslik = baslik, .Metin = metin});
        if (bitti)
            bitti();
    }

    void Sor(QWidget* sahip, const TDiyalogSoru& soru, std::function<void(TDiyalogCevap)> sonuc) override
    {
        const TKayit kayit{.Tur = TTur::Soru,
                           .Sahip = sahip,
                           .Simge = soru.Tur,
                           .Dugmeler = soru.Dugmeler,
                           .Varsayilan = soru.Varsayilan,
                           .Baslik = soru.Baslik,
                           .Metin = soru.Metin};
        Sorulan.append(kayit);
        if (Sorulurken)
            Sorulurken(kayit);
        const TDiyalogCevap kapatinca =
            soru.Dugmeler == TDiyalogDugme::EvetHayir ? TDiyalogCevap::Hayir : TDiyalogCevap::Iptal;
        if (Cevaplar.isEmpty()) {
            Beklenmedi(kayit);
            sonuc(kapatinca);
            return;
        }
        const TDiyalogCevap cevap = Cevaplar.takeFirst();
        if (!Sunulur(soru.Dugmeler, cevap)) {
            ADD_FAILURE() << "TDiyalogSahte: the scripted answer " << CevapAdi(cevap).toStdString()
                          << " is not a button of " << kayit.Yazi().toStdString();
            Beklenmeyen.append(kayit);
            sonuc(kapatinca);
            return;
        }
        sonuc(cevap);
    }

    void MetinSor(QWidget* sahip, const QString& baslik, const QString& etiket, const QString& metin, bool gizli,
                  std::function<void(std::optional<QString>)> sonuc) override
    {
        const TKayit kayit{
            .Tur = TTur::Metin, .Sahip = sahip, .Baslik = baslik, .Metin = etiket, .Deger = metin, .Gizli = gizli};
        Sorulan.append(kayit);
        if (Metinler.isEmpty()) {
            Beklenmedi(kayit);
            sonuc(std::nullopt);
            return;
        }
        sonuc(Metinler.takeFirst());
    }

    void DosyaAcSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                    const QString& uzanti, std::function<void(const QString& dosya)> sonuc) override
    {
        Dosya(TTur::DosyaAc, AcDosyalar, sahip, baslik, yol, filtreler, uzanti, sonuc);
    }

    void DosyaKaydetSor(QWidget* sahip, const QString& baslik, const QString& yol, const QStringList& filtreler,
                        const QString& uzanti, std::function<void(const QString& dosya)> sonuc) override
    {
        Dosya(TTur::DosyaKaydet, KaydetDosyalar, sahip, baslik, yol, filtreler, uzanti, sonuc);
    }

    static QString CevapAdi(TDiyalogCevap cevap)
    {
        static const char* const kCevaplar[] = {"Tamam", "Iptal", "Evet", "Hayir"};
        return QLatin1String(kCevaplar[int(cevap)]);
    }

private:
    static bool Sunulur(TDiyalogDugme dugmeler, TDiyalogCevap cevap)
    {
        switch (dugmeler) {
        case TDiyalogDugme::TamamIptal:
            return cevap == TDiyalogCevap::Tamam || cevap == TDiyalogCevap::Iptal;
        case TDiyalogDugme::EvetHayir:
            return cevap == TDiyalogCevap::Evet || cevap == TDiyalogCevap::Hayir;
        case TDiyalogDugme::EvetHayirIptal:
            return cevap != TDiyalogCevap::Tamam;
        }
        return false;
    }

    void Beklenmedi(const TKayit& kayit)
    {
        ADD_FAILURE() << "TDiyalogSahte: no answer scripted for " << kayit.Yazi().toStdString();
        Beklenmeyen.append(kayit);
    }

    void Dosya(TTur tur, QList<QString>& kuyruk, QWidget* sahip, const QString& baslik, const QString& yol,
               const QStringList& filtreler, const QString& uzanti, const std::function<void(const QString&)>& sonuc)
    {
        const TKayit kayit{
            .Tur = tur, .Sahip = sahip, .Baslik = baslik, .Deger = yol, .Filtreler = filtreler, .Uzanti = uzanti};
        Sorulan.append(kayit);
        if (kuyruk.isEmpty()) {
            Beklenmedi(kayit);
            sonuc(QString());
            return;
        }
        sonuc(kuyruk.takeFirst());
    }
};
