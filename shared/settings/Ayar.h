#pragma once

#include <shared/settings/AyarEngine.h>

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class ISirKoruma;

// The process-wide settings record. The common head is filled by both programs; the studio tail and
// the engine tail are each read and written only by their own program (ProgramKimlik decides).
struct TAyar : TAyarEngine {
    // One newsroom system of Mos_Liste.
    struct TMosAdres {
        QString NCS;
        QString Adres;
    };
    // The iNews FTP link. Parola is always the plain password in memory; only the file holds it protected.
    struct TINewsAdres {
        QString Adres;
        qint32 Port = 0;
        QString Kullanici;
        QString Parola;
        bool FtpSecure = false;
        bool FtpPassive = false;
        bool FtpBinary = false;
        QString RundownListe;
        QString AnaDizin;
    };
    using TParGizleCift = std::array<QString, 2>; // [0] opening mark, [1] closing mark

    // Head
    QString AktifDil;
    std::unique_ptr<QHash<QString, QString>> AktifDilVeri; // guarded by TDil's lock
    bool AktifDilRTL = false;
    QString SistemDil;
    QString AyarSurum;
    QString DizinProgram; // each folder ends with "/"
    QString DizinCalisma;
    QString DizinLog;
    bool LogAktif = false;
    bool Editor_Engine_Lokal = false;
    bool Editor_Engine_UzakKumanda = false;

    // Studio tail
    bool IlkKullanim = false;
    QString AyarDosyaGlobal;
    QString AyarDosyaStudio;
    QString AyarDosyaKullanici;
    bool SonBelgeKaydet = false;
    QString SonBelgeDosya;
    QString SonBelgeYazi;
    QString SonBelgeStil;
    QString Editor_DefaultFont;
    bool Editor_DefaultFontBold = false;
    qint32 Editor_DefaultFontSize = 0; // px
    QString Editor_DefaultFontAlign;
    qint32 Editor_DefaultMarjin = 0; // px
    bool Editor_MarjinAktif = false;
    bool Editor_RtlOpsiyon = false;
    bool Editor_RtlAktif = false;
    bool Editor_KelimeBol = false;
    qint32 Editor_BaslikOran = 0; // percent
    QString Editor_ParaBosluk;    // em, as text
    bool Editor_BaslikRenkOto = false;
    quint32 Editor_BaslikRenk = 0;
    quint32 Editor_BaslikRenk2 = 0;
    bool Editor_TakipSurekli = false;
    bool Engine_UzakKumanda = false;
    bool Engine_Lokal = false;
    qint32 Engine_LokalPort = 0;
    QString Engine_UzakAdres;
    qint32 Engine_UzakPort = 0;
    QString Mos_NcsAdres;
    QString Mos_NcsID;
    QString Mos_MosID;
    qint32 Mos_PortLower = 0;
    qint32 Mos_PortUpper = 0;
    bool Mos_Logging = false;
    bool Mos_ParGizle = false;
    qint32 Mos_ParGizleMetinAdet = 0; // 0..100, always the length of Mos_ParGizleMetinDizi after a read
    QList<TParGizleCift> Mos_ParGizleMetinDizi;
    bool Mos_BasliktaSayfaGoster = false;
    bool Mos_BaslikNodaSayfaGoster = false;
    bool Mos_EkMetinler = false;
    bool Mos_HaberciGoster = false;
    QList<TMosAdres> Mos_Liste; // 0..100 items
    bool Mos_OtoGuncelOtoSec = false;
    bool Mos_AkislariTut = false;
    bool Mos_AkislariBastaYukle = false;
    bool Mos_YorumAyiraclar = false;
    QString Mos_YorumAyiracA;
    QString Mos_YorumAyiracB;
    quint32 Mos_YorumAyiracRenkA = 0;
    quint32 Mos_YorumAyiracRenkB = 0;
    TINewsAdres INews;
    // The stored form of a password that this machine's key could not turn back at the read; a later save
    // keeps it as it was unless a new password was entered.
    QString INews_ParolaSakli;
    bool INews_Enabled = false; // never stored
    bool INews_Logging = false;
    bool INews_CCGizle = false;
    bool INews_CCRenkli = false;
    qint32 INews_AktarimSinirSn = 120; // one FTP command, listing or story download at most, in seconds
    QString Main_LastOpened;
    bool Onizle_Enabled = false;
    bool Onizle_NDI = false;
    qint32 Onizle_Fps = 0;
    qint32 Onizle_Olcek = 0; // percent
    bool Onizle_Flip = false;
    bool Onizle_Mirror = false;
    bool Screen_Isaretci = false;
    bool Screen_Flip = false;
    QString Spot_TimerText;
    std::array<QString, 10> Spot_Text;
    bool Yer_Story = false;
    bool Yer_Rundown = false;
    bool Yer_RunMos = false;
    bool Yer_RunFtp = false;
    bool Yer_Prompter = false;
    bool Yer_Kumanda = false;
    bool Yer_Engine = false;
    bool Yer_Mesaj = false;
    bool Yer_CC = false;
    bool Kisayol_Aktif = false;
    quint8 Kisayol_BaslatDurdur = 0; // virtual-key codes
    quint8 Kisayol_HizYukari = 0;
    quint8 Kisayol_HizAsagi = 0;
    quint8 Kisayol_BosEkran = 0;
    quint8 Kisayol_FtpGuncelle = 0;
    quint8 Kisayol_ImleceGit = 0;

    // The main window's rundown tabs, set by the window before the user file is read. Unset: no tabs.
    std::function<int()> AkisSayfaSayisi;
    std::function<int()> AkisSayfaAktif; // -1 when no tab is active
    std::function<void(int)> AkisSayfaSec;

    // Protection of the stored FTP password; null uses this machine's key.
    ISirKoruma* SirKoruma = nullptr;

    void Init(); // throws THata when the data folder cannot be created
    QString DizinCalismaKokGetir() const;
    void AyarlariGetir();
    // Writes every file it can; then throws THata naming each folder or file that could not be written.
    void AyarlariKaydet();
    void AyarlariGetir_Global();
    void AyarlariKaydet_Global();
    void AyarlariGetir_Studio();
    void AyarlariKaydet_Studio();
    void AyarlariGetir_Kullanici();
    void AyarlariKaydet_Kullanici();
    void AyarlariGetir_EngineStudio(); // the engine's two flags from the studio file
    // Pushes DizinLog and LogAktif into the log sink; only the process-wide record drives the log. Every read
    // pushes as it goes, so a key read after the logging switch already logs; whoever sets either field pushes.
    void GunlukAyarla() const;
    void Free();
    // Creates the data folder for the user alone and makes an existing one private; throws THata when refused.
    void DizinCalismaOlustur() const;
};

// The settings version this build reads and writes.
inline constexpr char16_t kAyarSurum[] = u"3.8";

// A port as used: a value read from a file is kept as written, and where it is used a value outside
// 1..65535 is logged and the key's default taken instead.
quint16 PortGecerli(qint32 deger, qint32 varsayilan, const QString& anahtar);

enum class TYapistirBicim { Normal, Orjinal, Temiz };

// The studio's run-time state; never stored.
struct TAyarDurum {
    qint32 AyarSayfaSira = 0;
    bool EditorKilitle = false;
    bool NewsKullanildi = false;
    TYapistirBicim YapistirBicim = TYapistirBicim::Normal;
    QString NdiKanal;
    QString NdiYayinAdi;
    QString NdiYayinAdres;
};

// The studio's copy of the engine's last status report; never stored.
struct TEngineDurum {
    qint32 PrompterHiz = 0;
    qint32 PrompterKonumYuzde = 0;
    QString PrompterAktifHaber;
    qint32 YayinCerceveYuk = 0;
    qint32 YayinKayanYuk = 0;
    qint32 YayinKayanKonum = 0;
    qint32 Monitor = 0;
};

extern TAyar Ayar;
extern TAyarDurum AyarDurum;
extern TEngineDurum EngineDurum;
