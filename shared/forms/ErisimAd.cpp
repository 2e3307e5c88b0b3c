#include "ErisimAd.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTextDocumentFragment>

QString MnemonikSiz(const QString& metin)
{
    QString sonuc;
    sonuc.reserve(metin.size());
    for (qsizetype i = 0; i < metin.size(); ++i) {
        if (metin[i] == QLatin1Char('&') && i + 1 < metin.size())
            ++i;
        sonuc += metin[i];
    }
    return sonuc;
}

namespace {

QString EtiketMetin(const QLabel* etiket)
{
    const QString metin = etiket->text();
    if (etiket->textFormat() == Qt::RichText || (etiket->textFormat() == Qt::AutoText && Qt::mightBeRichText(metin)))
        return QTextDocumentFragment::fromHtml(metin).toPlainText();
    return MnemonikSiz(metin);
}

QString Ad(QWidget* w, const QHash<QWidget*, QString>& etiketler)
{
    QString ad;
    if (const auto* dugme = qobject_cast<QAbstractButton*>(w))
        ad = MnemonikSiz(dugme->text());
    else if (const auto* grup = qobject_cast<QGroupBox*>(w))
        ad = MnemonikSiz(grup->title());
    else if (const auto* etiket = qobject_cast<QLabel*>(w))
        ad = EtiketMetin(etiket);
    else
        ad = etiketler.value(w);
    if (ad.trimmed().isEmpty())
        ad = w->toolTip();
    return ad;
}

} // namespace

void ErisimAdlariVer(QWidget* kok)
{
    if (!kok)
        return;
    const QList<QWidget*> altlar = kok->findChildren<QWidget*>();
    QHash<QWidget*, QString> etiketler;
    for (QWidget* w : altlar) {
        if (const auto* etiket = qobject_cast<QLabel*>(w); etiket && etiket->buddy())
            etiketler.insert(etiket->buddy(), EtiketMetin(etiket));
    }
    for (QWidget* w : altlar) {
        const QString ad = Ad(w, etiketler);
        if (!ad.trimmed().isEmpty())
            w->setAccessibleName(ad);
    }
}
