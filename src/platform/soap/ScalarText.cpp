/*
 * Converts one scalar between its QVariant form and its XML text, picking the rules by the type's
 * kind. toText and fromText mirror each other, and the registry they receive is consulted just for
 * enumeration codes. Reading numbers and base64 checks the spelling against a strict pattern as
 * well as Qt's own conversion, so text that Qt alone would accept can still be refused. The
 * compiled patterns are the only state kept between calls.
 */
#include "platform/soap/ScalarText.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace velmora::soap::scalar {

namespace {

// Vets the trimmed text with the pattern, converts it, then checks the inclusive bounds. Digits
// too large for 64 bits pass the pattern but make toLongLong clear ok, so they end in the same
// error as letters do. The error quotes the untrimmed text.
qint64 parseInteger(const QString& text, qint64 min, qint64 max, const QString& path)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    bool ok = digits.match(t).hasMatch();
    const qint64 value = ok ? t.toLongLong(&ok) : 0;
    if (!ok || value < min || value > max)
        throw ConversionError::invalidValue(path, QStringLiteral("tam sayı"), text);
    return value;
}

} // namespace

void checkXmlText(const QString& text, const QString& path)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
        // A character above U+FFFF arrives as two surrogate units, and each fails the range test
        // alone. U+1F600 is D83D then DE00: the pair is accepted together, and the extra increment
        // skips DE00, which would otherwise be refused on the next turn.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ok = true;
            ++i;
        }
        if (!ok)
            throw ConversionError(QStringLiteral("%1 öğesi XML'in taşıyamadığı bir karakter içeriyor (U+%2): \"%3\"")
                                      .arg(path)
                                      .arg(int(c), 4, 16, QLatin1Char('0'))
                                      .arg(text),
                                  path, text);
    }
}

QString toText(const RemotableTypeRegistry& types, const TypeInfo& type, const QVariant& value, const QString& path)
{
    switch (type.kind) {
    case TypeKind::String: {
        const QString text = value.toString();
        checkXmlText(text, path);
        return text;
    }
    case TypeKind::Integer:
    case TypeKind::Int64:
    case TypeKind::Byte:
        return QString::number(value.toLongLong());
    case TypeKind::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TypeKind::Double: {
        const double d = value.toDouble();
        // XML Schema spells the special values NaN, INF and -INF, while QString::number would
        // write nan and inf.
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        // Writes the fewest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case TypeKind::Bytes:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case TypeKind::Enumeration: {
        const QString text = types.enumValueText(type, value.toInt());
        // An ordinal with no text is an error, so an unknown code never goes out as an empty
        // element.
        if (text.isEmpty())
            throw ConversionError::invalidValue(path, QStringLiteral("numaralandırma kodu"), value.toString());
        return text;
    }
    // Arrays and classes have no single text. Passing one is a programming error, so it ends in
    // logic_error and not in ConversionError.
    case TypeKind::Array:
    case TypeKind::Class:
        break;
    }
    throw std::logic_error("not a scalar type: " + type.name.toStdString());
}

QVariant fromText(const RemotableTypeRegistry& types, const TypeInfo& type, const QString& text, const QString& path)
{
    switch (type.kind) {
    case TypeKind::String:
        // Strings keep their surrounding blanks, unlike the other kinds.
        return text;
    case TypeKind::Integer:
        // The range check runs on 64 bits before the cast: 2147483648 is refused here instead of
        // wrapping to a negative int.
        return int(parseInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), path));
    case TypeKind::Int64:
        return parseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), path);
    case TypeKind::Byte:
        return QVariant::fromValue<quint8>(quint8(parseInteger(text, 0, 255, path)));
    case TypeKind::Boolean: {
        const QString t = text.trimmed();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        throw ConversionError::invalidValue(path, QStringLiteral("mantıksal değer"), text);
    }
    case TypeKind::Double: {
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
        const QString t = text.trimmed();
        if (t == QLatin1String("INF"))
            return std::numeric_limits<double>::infinity();
        if (t == QLatin1String("-INF"))
            return -std::numeric_limits<double>::infinity();
        if (t == QLatin1String("NaN"))
            return std::numeric_limits<double>::quiet_NaN();
        bool ok = number.match(t).hasMatch();
        const double d = ok ? t.toDouble(&ok) : 0.0;
        if (!ok)
            throw ConversionError::invalidValue(path, QStringLiteral("ondalık sayı"), text);
        return d;
    }
    case TypeKind::Bytes: {
        // Characters outside Latin-1 become question marks here, which the base64 pattern then
        // refuses.
        QByteArray data = text.toLatin1();
        data.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
        static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
        const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        // The length must be a multiple of four once blanks are gone: "QQ==" gives one byte, while
        // "QQ" without its padding is refused. Empty text passes and gives an empty array.
        if (!base64.match(QString::fromLatin1(data)).hasMatch() || data.size() % 4 != 0 || !decoded)
            throw ConversionError::invalidValue(path, QStringLiteral("base64 verisi"), text);
        return *decoded;
    }
    case TypeKind::Enumeration: {
        const auto ordinal = types.enumOrdinal(type, text.trimmed());
        if (!ordinal)
            throw ConversionError::invalidValue(path, QStringLiteral("numaralandırma kodu"), text);
        return *ordinal;
    }
    case TypeKind::Array:
    case TypeKind::Class:
        break;
    }
    throw std::logic_error("not a scalar type: " + type.name.toStdString());
}

} // namespace velmora::soap::scalar
