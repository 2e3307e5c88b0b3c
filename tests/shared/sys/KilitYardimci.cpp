// Child process for the system-helper tests.
//   al <name>            take the named lock, print "ALINDI" and sleep until killed; "RED" and exit 3 if refused
//   var <name>           print "VAR" or "YOK"
//   dil                  print the locale's language and country codes
//   yaz <file> <args..>  write each argument on its own line to <file>
#include <shared/sys/WinYardimci.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString komut = QString::fromLocal8Bit(argv[1]);
    if (komut == QLatin1String("al") && argc == 3) {
        if (!MutexOlustur(QString::fromLocal8Bit(argv[2]))) {
            std::puts("RED");
            return 3;
        }
        std::puts("ALINDI");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (komut == QLatin1String("var") && argc == 3) {
        std::puts(MutexVarmi(QString::fromLocal8Bit(argv[2])) ? "VAR" : "YOK");
        return 0;
    }
    if (komut == QLatin1String("dil")) {
        const QByteArray satir = (SistemDilKodGetir() + QLatin1Char(' ') + SistemUlkeKodGetir()).toUtf8();
        std::puts(satir.constData());
        return 0;
    }
    if (komut == QLatin1String("yaz") && argc >= 3) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly))
            return 4;
        for (int i = 3; i < argc; ++i) {
            f.write(argv[i]);
            f.write("\n");
        }
        return 0;
    }
    return 2;
}
