/*
 * Registers the dateTime class and converts between its stored text and QDateTime. The text is the
 * value that is kept, so asDateTime parses it again on each call.
 */
#include "platform/soap/TXSDateTime.h"

#include "platform/soap/XSLexical.h"

namespace velmora::soap {

const ClassInfo& TXSDateTime::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TXSDateTime"), &XSValue::staticClassInfo(), {},
                                [] { return static_cast<Remotable*>(new TXSDateTime); }, 0, QStringLiteral("dateTime"));
    return info;
}

QString TXSDateTime::kindWord() const
{
    return QStringLiteral("tarih-saat");
}

bool TXSDateTime::isValidLexical(const QString& text) const
{
    return xs::isDateTime(text);
}

QDateTime TXSDateTime::asDateTime() const
{
    QDateTime value = QDateTime::fromString(xsText(), Qt::ISODateWithMs);
    // If both parses fail, the caller receives an invalid QDateTime and no exception.
    if (!value.isValid())
        value = QDateTime::fromString(xsText(), Qt::ISODate);
    return value;
}

void TXSDateTime::setAsDateTime(const QDateTime& value)
{
    QString text = value.toString(value.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                                       : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const int offset = value.offsetFromUtc();
    if (value.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    else
        text += QStringLiteral("%1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                    .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    setXSText(text);
}

} // namespace velmora::soap
