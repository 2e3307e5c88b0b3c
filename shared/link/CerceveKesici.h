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
    void BekleyeniUnut(); // the uncut bytes now start a new frame

    QByteArray FHavuz;
    qsizetype FBas = 0;      // start of the uncut bytes in FHavuz
    qsizetype FAramaBas = 0; // where the next search for the end tag starts: nothing before it can hold one
    // The start tag of the frame still arriving, as far as it has been looked for: a peer that sends bytes without
    // a frame must not have the whole pool searched again at each read.
    mutable qsizetype FBasEtiket = -1;     // where its "<lumascrip" is; -1: none before FBasEtiketArama
    mutable qsizetype FBasEtiketArama = 0; // where the next search for it starts
    mutable qsizetype FKapa = -1;          // the '>' that ends it; -1: none before FKapaArama
    mutable qsizetype FKapaArama = 0;
    mutable QString FBekleyenKomut; // read from the start tag once it is whole
};
