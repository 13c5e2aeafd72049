/*
 * Converts between the values of a report row and the streams, lines and names used in the
 * program. streamValue and streamOf are a pair: Latin-1 maps bytes 0 to 255 onto the same code
 * points, so a stored stream survives the round trip.
 */
#include "reporttool/ReportRowText.h"

#include "platform/Errors.h"

#include <QRegularExpression>

namespace velmora::ReportRowText {

QVariant streamValue(QByteArray& stream)
{
    if (stream.size() < 10)
        stream.clear();
    if (stream.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return QString::fromLatin1(stream);
}

QByteArray streamOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = value.toString();
    for (QChar c : text) {
        // One character above 0xFF shows that the text did not come from streamValue, so the whole
        // text is encoded as UTF-8.
        if (c.unicode() > 0xFF)
            return text.toUtf8();
    }
    return text.toLatin1();
}

QStringList linesOf(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb"
            // gives "a" and "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString databaseName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw AppError(QStringLiteral("Geçersiz veritabanı adı: %1").arg(name));
    return name;
}

} // namespace velmora::ReportRowText
