#pragma once

#include <tests/support/Bekle.h>
#include <tests/support/GeciciOrtam.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

// The iNews test server: pyftpdlib on loopback (plain or explicit TLS) serving one iNews-style queue of ten
// stories (and a floated one) below its root; the including target defines LUMASCRIP_INEWS_FTP_BETIK, the
// server script's path. The TLS certificate comes from one test CA per process, which LUMASCRIP_FTP_CA_FILE
// names (the client reads it once).

inline const QString kKullanici = QStringLiteral("haber");
inline const QString kParola = QStringLiteral("Gizli-Parola-7");
inline const QString kKuyruk = QStringLiteral("/SHOW/.RUNDOWN"); // the queue's path on the server

inline QString Kod(int i) // the file name of story i
{
    return QStringLiteral("0000A%1").arg(i, 3, 10, QLatin1Char('0'));
}

inline QByteArray Hikaye(int i, const QString& govde)
{
    return QStringLiteral("<nsml><head><meta words=30 rate=180><storyid>%1</storyid></head>"
                          "<fields><f id=title>STORY %2</f><f id=presenter>ANNA</f></fields>"
                          "<body><p>%3</p></body></nsml>")
        .arg(Kod(i))
        .arg(i)
        .arg(govde)
        .toUtf8();
}

class TINewsSunucu {
public:
    static inline const QString& kKullanici = ::kKullanici;
    static inline const QString& kParola = ::kParola;
    static inline const QString& kKuyruk = ::kKuyruk;
    static QString Kod(int i) { return ::Kod(i); }

    TINewsSunucu(const QString& kok, bool tls) : FKok(kok), FTls(tls)
    {
        QDir().mkpath(Kuyruk());
        for (int i = 1; i <= 10; ++i)
            HikayeYaz(i, 1, QStringLiteral("Body %1.").arg(i));
        FSira = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        ListeYaz();
        Baslat();
    }
    ~TINewsSunucu() { Durdur(); }

    QString Kuyruk() const { return FKok + QStringLiteral("ftp") + kKuyruk; }
    quint16 Port() const { return FPort; }

    void HikayeYaz(int i, int surum, const QString& govde)
    {
        DosyaYaz(Kuyruk() + QLatin1Char('/') + Kod(i), Hikaye(i, govde));
        FSurum[i] = surum;
    }
    void Sirala(QList<int> sira)
    {
        FSira = std::move(sira);
        ListeYaz();
    }
    void ListeYaz()
    {
        QByteArray l;
        for (int i : FSira)
            l += QStringLiteral("-rw-r--r-- 1 inews inews 300 2026-12-16 10:15:02 %1:%2:675FF00E STORY %3\n")
                     .arg(Kod(i))
                     .arg(FSurum.value(i), 8, 16, QLatin1Char('0'))
                     .arg(i)
                     .toUtf8();
        // A floated story between the others never reaches the rundown.
        l += "-f--r--r-- 1 inews inews 300 2026-12-16 10:15:02 0000F001:00000001:675FF00E FLOATED\n";
        DosyaYaz(Kuyruk() + QStringLiteral("/liste.txt"), l);
    }
    // The RETR of story i stalls: no reply, no data.
    void Durdur(int i) { DosyaYaz(Kuyruk() + QLatin1Char('/') + Kod(i) + QStringLiteral(".dur"), ""); }
    // Story i arrives a few bytes at a time, for minutes.
    void Damla(int i) { DosyaYaz(Kuyruk() + QLatin1Char('/') + Kod(i) + QStringLiteral(".damla"), ""); }
    // Every listing of the folder (a path below the server's root) drips; false stops it.
    void ListeDamla(const QString& dizin, bool acik = true)
    {
        const QString bayrak = FKok + QStringLiteral("ftp") + dizin + QStringLiteral("/damla.bayrak");
        if (acik)
            DosyaYaz(bayrak, "");
        else
            QFile::remove(bayrak);
    }
    // The file of story i as it stands, well-formed or not.
    void HamYaz(int i, int surum, const QByteArray& veri)
    {
        DosyaYaz(Kuyruk() + QLatin1Char('/') + Kod(i), veri);
        FSurum[i] = surum;
    }
    // The server drops every control connection, as after its idle time-out, with yanit as its last reply (none
    // when empty); returns once it has.
    bool Kopar(const QByteArray& yanit = {})
    {
        const QString bayrak = FKok + QStringLiteral("kopar");
        DosyaYaz(bayrak, yanit);
        return DonguyleBekle([&] { return !QFile::exists(bayrak); }, 30000);
    }
    // The server goes away.
    void Durdur()
    {
        if (FSurec.state() != QProcess::NotRunning) {
            FSurec.kill();
            FSurec.waitForFinished(kUzunBeklemeMs);
        }
    }
    // Every command received, PASS without its argument.
    QStringList Komutlar() const
    {
        QStringList l = QString::fromUtf8(DosyaOku(FKok + QStringLiteral("komut.log"))).split(QLatin1Char('\n'));
        l.removeAll(QString());
        return l;
    }
    // Makes the test CA and names it in LUMASCRIP_FTP_CA_FILE; before any protected connection of the process.
    static void CaHazirla() { Sertifika(); }

private:
    void Baslat()
    {
        const QString portDosya = FKok + QStringLiteral("port");
        QStringList arg = {QStringLiteral(LUMASCRIP_INEWS_FTP_BETIK),
                           QStringLiteral("--kok"),
                           FKok + QStringLiteral("ftp"),
                           QStringLiteral("--port-dosya"),
                           portDosya,
                           QStringLiteral("--log"),
                           FKok + QStringLiteral("komut.log")};
        if (FTls)
            arg << QStringLiteral("--sertifika") << Sertifika();
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("INEWS_KULLANICI"), kKullanici);
        ortam.insert(QStringLiteral("INEWS_PAROLA"), kParola);
        FSurec.setProcessEnvironment(ortam);
        FSurec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test that aborts takes its server with it; left running, the server would hold the test runner's
        // output pipe open until the runner's own time limit.
        FSurec.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // Debian's interpreter, where the server library is installed.
        FSurec.start(QStringLiteral("/usr/bin/python3"), arg);
        EXPECT_TRUE(
            DonguyleBekle([&] { return QFile::exists(portDosya) || FSurec.state() == QProcess::NotRunning; }, 30000));
        FPort = quint16(DosyaOku(portDosya).toUInt());
        EXPECT_NE(FPort, 0) << "the FTP server did not start";
    }
    static QString Sertifika() // the server's certificate and key, made once per process
    {
        static QTemporaryDir dizin;
        static QString sunucu;
        if (!sunucu.isEmpty())
            return sunucu;
        const QString d = dizin.path() + QLatin1Char('/');
        DosyaYaz(d + QStringLiteral("ek.cnf"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        const QList<QStringList> adimlar = {
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out", d + "ca.pem", "-days",
             "2", "-subj", "/CN=Lumascrip Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign"},
            {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "srv.key", "-out", d + "srv.csr", "-subj",
             "/CN=127.0.0.1"},
            {"x509", "-req", "-in", d + "srv.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key", "-CAcreateserial",
             "-out", d + "srv.pem", "-days", "2", "-extfile", d + "ek.cnf"},
        };
        for (const QStringList& a : adimlar) {
            QProcess p;
            p.start(QStringLiteral("openssl"), a);
            EXPECT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        DosyaYaz(d + QStringLiteral("server.pem"), DosyaOku(d + "srv.pem") + DosyaOku(d + "srv.key"));
        // Set before the first protected connection of the process: the client reads it once.
        qputenv("LUMASCRIP_FTP_CA_FILE", (d + QStringLiteral("ca.pem")).toLocal8Bit());
        sunucu = d + QStringLiteral("server.pem");
        return sunucu;
    }

    QString FKok;
    bool FTls;
    QProcess FSurec;
    quint16 FPort = 0;
    QList<int> FSira;
    QHash<int, int> FSurum;
};

// True when igne appears in samanlik in this order (each as a prefix), other items allowed between.
inline bool SiraylaVar(const QStringList& samanlik, const QStringList& igne)
{
    qsizetype k = 0;
    for (const QString& s : samanlik) {
        if (k < igne.size() && s.startsWith(igne[k]))
            ++k;
    }
    return k == igne.size();
}
