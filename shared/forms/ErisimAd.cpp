#include "ErisimAd.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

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

// Marks a name given here, so that a later run can take it back when the control shows a text of its own.
constexpr char kVerilenAd[] = "lumascrip.erisimAd";

QString EtiketMetin(const QLabel* etiket)
{
    const QString metin = etiket->text();
    if (etiket->textFormat() == Qt::RichText || (etiket->textFormat() == Qt::AutoText && Qt::mightBeRichText(metin)))
        return QTextDocumentFragment::fromHtml(metin).toPlainText();
    return MnemonikSiz(metin);
}

// Keeps a name taken from the hint in step with the hint.
class TIpucuIzleyici final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override
    {
        if (olay->type() == QEvent::ToolTipChange && nesne->isWidgetType()) {
            auto* w = static_cast<QWidget*>(nesne);
            if (w->property(kVerilenAd).toString() == u"ipucu" && !w->toolTip().trimmed().isEmpty())
                w->setAccessibleName(w->toolTip());
        }
        return QObject::eventFilter(nesne, olay);
    }
};

} // namespace

QString ErisimAdi(QWidget* w)
{
    QAccessibleInterface* arayuz = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return arayuz ? arayuz->text(QAccessible::Name) : QString();
}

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
    const QString izleyiciAd = QStringLiteral("ErisimIpucuIzleyici");
    QObject* izleyici = kok->findChild<QObject*>(izleyiciAd, Qt::FindDirectChildrenOnly);
    for (QWidget* w : altlar) {
        // A name given by an earlier run goes, so the control's own text (or its buddy beside it) speaks again.
        if (w->property(kVerilenAd).isValid()) {
            w->setAccessibleName(QString());
            w->setProperty(kVerilenAd, QVariant());
        }
        // A combo box shows its value, not its name: assistive technology takes the name from the label whose
        // buddy it is (a relation), else it needs the hint.
        const bool deger = qobject_cast<QComboBox*>(w) != nullptr;
        if (deger ? etiketler.contains(w) : !ErisimAdi(w).trimmed().isEmpty())
            continue;
        // A buddy label that is not beside its field, else the hint.
        if (const QString etiket = etiketler.value(w); !etiket.trimmed().isEmpty()) {
            w->setAccessibleName(etiket);
            w->setProperty(kVerilenAd, QStringLiteral("etiket"));
            continue;
        }
        if (w->toolTip().trimmed().isEmpty())
            continue;
        w->setAccessibleName(w->toolTip());
        w->setProperty(kVerilenAd, QStringLiteral("ipucu"));
        if (!izleyici) {
            izleyici = new TIpucuIzleyici(kok);
            izleyici->setObjectName(izleyiciAd);
        }
        w->removeEventFilter(izleyici);
        w->installEventFilter(izleyici);
    }
}
