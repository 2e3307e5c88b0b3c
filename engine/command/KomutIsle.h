#pragma once

#include <engine/command/IKomutHedef.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TEylem;
class TKomutBaglanti;

// Where the dispatcher's frames go: the asking connection or every connection.
class IKomutCikis {
public:
    virtual ~IKomutCikis() = default;
    // Nothing when baglanti is null or already closed.
    virtual void IstemciyeGonder(TKomutBaglanti* baglanti, const QString& komut, const QString& param,
                                 const QString& veri) = 0;
    virtual void IstemcilereGonder(const QString& komut, const QString& param, const QString& veri) = 0;
};

// Splits each command line, dispatches it on the exact command word and parameter, and builds the replies.
// No sockets and no widgets: it talks to the engine through IKomutHedef and to the peers through IKomutCikis.
class TKomutIsle {
public:
    using TBaslik = IKomutHedef::TBaslik;

    static constexpr int kBase64SatirUzunluk = 76;

    TKomutIsle(IKomutHedef& hedef, TEylem& eylem, IKomutCikis& cikis);

    // Throws THata when a strict number is not one; the server then ends that connection.
    void SunucuMesajIsle(const QString& satir, TKomutBaglanti* baglanti);
    // A line as it came (UTF-8): a script (ICERIK YAZI) is decoded off the main thread when the target can.
    void SunucuSatirIsle(const QByteArray& satir, TKomutBaglanti* baglanti);
    void SunucuKomutIsle(const QString& komut, const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void DurumBilgiGonder();

    TDurumRapor DurumTopla() const;
    const TBaslik& KorunanKonum() const { return FKorunanKonum; }
    const QString& GoruntuKodlamaVeri() const { return FGoruntuKodlamaVeri; }

    // Decodes Base64, skipping every character outside its alphabet (line breaks among them).
    static QByteArray Base64Coz(const QString& metin);
    static QByteArray Base64CozBayt(const QByteArray& metin);
    // Base64 in lines of 76 characters with CR LF between them.
    static QString Base64Satirli(const QByteArray& veri);
    // 2: heard less than 2 s ago, 1: less than 20 s, 0: longer or never (tick 0).
    static quint8 KumandaDurumKodu(quint32 zaman);
    static quint8 KumandaDurumKodu(quint32 zaman, quint32 simdi);

private:
    void SunucuKomutIsle_Icerik(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Gorunum(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Prompter(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Git(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Durum(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Yayin(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Spot(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Tus(const QString& param, const QString& veri, TKomutBaglanti* baglanti);
    void SunucuKomutIsle_Program(const QString& param, const QString& veri, TKomutBaglanti* baglanti);

    IKomutHedef& FHedef;
    TEylem& FEylem;
    IKomutCikis& FCikis;
    TBaslik FKorunanKonum; // set by ICERIK YAZI, used by ICERIK UYGULA
    QString FGoruntuKodlamaVeri;
};
