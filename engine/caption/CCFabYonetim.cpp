/*
 * Sends caption text to a subtitling server as esub-xf XML over HTTP POST. SunucuHazirla must run
 * first: XmlGonder refuses to send when the base URL or resource is empty. Each document is
 * queued. Sonraki posts the head of the queue only when no reply is pending, and Yanit_OnBitti
 * clears the pending reply before starting the next one, so requests go one at a time in queue
 * order. A 200 answer records the document and the tick in SonXml and SonXmlZaman.
 */
#include "CCFabYonetim.h"

#include <shared/core/Koruma.h>
#include <shared/core/Sayac.h>
#include <shared/log/GunlukMetin.h>
#include <shared/log/ProYardimci.h>
#include <shared/text/GenelYardimci.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// This is the shared head of all three documents. The subtitlelist start tag is left open so that
// each builder closes it its own way: with lines, with an empty subtitle, or self-closing.
const QString kBas = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                    "<esub-xf xmlns=\"urn:esub-xf\" framerate=\"25\" timebase=\"msec\">"
                                    " <subtitlelist language=\"eng\" type=\"hardofhearing\"");

QString Birlestir(const QString& taban, const QString& kaynak)
{
    QString t = taban;
    while (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    QString k = kaynak;
    while (k.startsWith(QLatin1Char('/')))
        k.remove(0, 1);
    return t + QLatin1Char('/') + k;
}

} // namespace

TCCFabYonetim::TCCFabYonetim(QObject* ust) : QObject(ust), FAg(new QNetworkAccessManager(this))
{
    // The manager-wide transfer timeout is set here, and each request sets the same value again.
    FAg->setTransferTimeout(kOkumaZamanAsimMs);
}

TCCFabYonetim::~TCCFabYonetim()
{
    // The queue is emptied first so that nothing can start a new request. The reply is
    // disconnected before abort, so the finished signal that abort emits does not reach
    // Yanit_OnBitti on an object being destroyed.
    FKuyruk.clear();
    if (FYanit) {
        FYanit->disconnect(this);
        FYanit->abort();
        FYanit->deleteLater();
        FYanit = nullptr;
    }
}

QString TCCFabYonetim::KaynakHazirla(const QString& kaynak, const QString& bilgisayarAdi)
{
    // The name lands in a query: encoded so an odd host name cannot add parameters.
    QString s = kaynak;
    return s.replace(QStringLiteral("[COMPUTER_NAME]"), QString::fromLatin1(QUrl::toPercentEncoding(bilgisayarAdi)));
}

void TCCFabYonetim::SunucuHazirla(const QString& AFabURL, const QString& AFabApiResource)
{
    ParamFabURL = AFabURL;
    ParamFabApiResource = KaynakHazirla(AFabApiResource, BilgisayarAdGetir());
}

QString TCCFabYonetim::SatirXml(const QStringList& satirlar)
{
    QString s = kBas + QStringLiteral(">  <subtitle><hregion>");
    for (const QString& satir : satirlar)
        s += QStringLiteral("<line>") + satir.toHtmlEscaped() + QStringLiteral("</line>");
    return s + QStringLiteral("  </hregion></subtitle> </subtitlelist></esub-xf>");
}

QString TCCFabYonetim::TemizleXml()
{
    return kBas + QStringLiteral(">  <subtitle /> </subtitlelist></esub-xf>");
}

QString TCCFabYonetim::BittiXml()
{
    return kBas + QStringLiteral(" /></esub-xf>");
}

bool TCCFabYonetim::XmlGonder(const QString& Xml)
{
    // Nothing is queued without a server and a document, and the caller gets false.
    if (ParamFabURL.isEmpty() || ParamFabApiResource.isEmpty() || Xml.isEmpty())
        return false;
    const QString url = Birlestir(ParamFabURL, ParamFabApiResource);
    const QUrl adres(url, QUrl::StrictMode);
    // Only a strictly parsed http or https address is accepted. Anything else is logged and
    // refused before it reaches the queue.
    if (!adres.isValid() || (adres.scheme() != QLatin1String("http") && adres.scheme() != QLatin1String("https"))) {
        TProYardimci::GunlukYaz(QStringLiteral("CC: not an http address: %1").arg(GunlukMetin(url)));
        return false;
    }
    // A full queue drops its oldest waiting document, not the new one, and counts it in Dusen. The
    // document already in flight is never touched.
    if (FKuyruk.size() >= kKuyrukSinir) {
        FKuyruk.pop_front();
        ++Dusen;
    }
    FKuyruk.push_back({url, Xml});
    // A new request starts only when none is in flight. Otherwise Yanit_OnBitti picks up the queue
    // when the current reply ends.
    if (!FYanit)
        Sonraki();
    return true;
}

bool TCCFabYonetim::CCYaziGonder(const QString& Yazi)
{
    QString metin = Yazi;
    // CRLF is normalised before splitting, so "a\r\nb\r\n" gives the lines "a" and "b". An empty
    // text splits to one empty line, which is removed, so the document has no lines.
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList satirlar = metin.split(QLatin1Char('\n'));
    if (!satirlar.isEmpty() && satirlar.last().isEmpty())
        satirlar.removeLast(); // a trailing line break adds no line
    return CCYaziGonder(satirlar);
}

bool TCCFabYonetim::CCYaziGonder(const QStringList& Yazi)
{
    return XmlGonder(SatirXml(Yazi));
}

bool TCCFabYonetim::CCYaziTemizle()
{
    return XmlGonder(TemizleXml());
}

bool TCCFabYonetim::CCYaziBitti()
{
    return XmlGonder(BittiXml());
}

void TCCFabYonetim::Sonraki()
{
    if (FKuyruk.empty())
        return;
    TIstek istek = std::move(FKuyruk.front());
    FKuyruk.pop_front();
    QNetworkRequest r{QUrl(istek.Url)};
    r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
    r.setTransferTimeout(kOkumaZamanAsimMs);
    // The sent document is kept until the reply ends, so that a 200 answer can store it as SonXml.
    FYanitXml = std::move(istek.Xml);
    FYanit = FAg->post(r, FYanitXml.toUtf8());
    // The read buffer is capped at 64 KiB, and readyRead throws the body away as it arrives, so
    // the reply is never stored.
    FYanit->setReadBufferSize(kYanitSinirBayt);
    connect(FYanit, &QNetworkReply::readyRead, this, [this] {
        if (FYanit)
            FYanit->skip(FYanit->bytesAvailable());
    });
    connect(FYanit, &QNetworkReply::finished, this, &TCCFabYonetim::Yanit_OnBitti);
}

void TCCFabYonetim::Yanit_OnBitti()
{
    KorumaliCalistir(QStringLiteral("CC Exception: "), [this] {
        QNetworkReply* yanit = FYanit;
        // The member is cleared before Sonraki runs, so Sonraki sees no request in flight.
        // deleteLater is used because this runs inside the reply's own signal.
        FYanit = nullptr;
        if (!yanit)
            return;
        yanit->deleteLater();
        // Only status 200 updates SonXml. Any other status or a network error just moves on to the
        // next document without retrying.
        if (yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
            SonXml = FYanitXml;
            SonXmlZaman = SistemSayac().Ms();
        }
        FYanitXml.clear();
        Sonraki();
    });
}
