#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One engine frame as the link client delivers it.
struct TIstemciCerceve {
    QString Komut;
    QString Param;
    QString Mesaj;
};

// Cuts the engine's frames out of the received bytes; knows nothing of sockets.
// Works on the UTF-8 bytes: every marker is ASCII, so a cut never falls inside a letter,
// and a letter split across two reads is whole again before it is decoded.
class TCerceveKesici {
public:
    void Ekle(QByteArrayView veri);
    // The next complete frame that has a payload; pieces without a start tag and frames with an
    // empty payload are dropped on the way. False: no complete frame is pending.
    bool Kes(TIstemciCerceve& cerceve);
    void Bosalt();
    qsizetype Bekleyen() const { return FHavuz.size() - FBas; } // bytes received and not yet cut
    // The command word of the frame that is still arriving; empty while its start tag is not whole.
    QString BekleyenKomut() const;

    // Splits one piece (the text before its "</lumascrip>"); false when it carries no deliverable frame.
    static bool ParcaCoz(QByteArrayView parca, TIstemciCerceve& cerceve);

private:
    void Sikistir();

    QByteArray FHavuz;
    qsizetype FBas = 0;      // start of the uncut bytes in FHavuz
    qsizetype FAramaBas = 0; // where the next search for the end tag starts: nothing before it can hold one
};
