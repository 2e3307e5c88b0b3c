#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

class QNetworkAccessManager;
class QNetworkReply;

// Posts caption lines as esub-xf documents to a subtitling server; one request in flight, the rest queued.
class TCCFabYonetim final : public QObject {
public:
    static constexpr int kBaglantiZamanAsimMs = 3000;
    static constexpr int kOkumaZamanAsimMs = 5000;
    static constexpr std::size_t kKuyrukSinir = 16;      // documents waiting behind the one in flight
    static constexpr qint64 kYanitSinirBayt = 64 * 1024; // the server's reply is read and dropped

    explicit TCCFabYonetim(QObject* ust = nullptr);
    ~TCCFabYonetim() override;

    // The computer-name placeholder of the resource is replaced here, once.
    void SunucuHazirla(const QString& AFabURL, const QString& AFabApiResource);
    // True when the document was handed to the HTTP client; the answer arrives later.
    bool XmlGonder(const QString& Xml);
    bool CCYaziGonder(const QString& Yazi);
    bool CCYaziGonder(const QStringList& Yazi);
    bool CCYaziTemizle();
    bool CCYaziBitti();

    static QString SatirXml(const QStringList& satirlar); // line texts are escaped
    static QString TemizleXml();
    static QString BittiXml();
    static QString KaynakHazirla(const QString& kaynak, const QString& bilgisayarAdi);

    QString ParamFabURL;
    QString ParamFabApiResource;
    QString SonXml;          // the last document the server accepted with 200
    quint32 SonXmlZaman = 0; // ms tick of that answer
    std::size_t Dusen = 0;   // documents dropped because the queue was full

    bool Mesgul() const { return FYanit != nullptr || !FKuyruk.empty(); }

private:
    struct TIstek {
        QString Url;
        QString Xml;
    };
    void Sonraki();
    void Yanit_OnBitti();

    QNetworkAccessManager* FAg;
    QNetworkReply* FYanit = nullptr;
    QString FYanitXml;
    std::deque<TIstek> FKuyruk;
};
