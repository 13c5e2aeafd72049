#include "platform/dataset/AdoXmlWriter.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/ValueKey.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/ForwardRows.h"
#include "platform/Utf8Bytes.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringEncoder>

#include <charconv>
#include <limits>
#include <cstring>

namespace velmora {

namespace {

const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kRowNs = QStringLiteral("#RowsetSchema");

struct TypeInfo {
    const char* type;
    const char* dbType;    // null: the type's own
    int maxLength;         // 0: the column's size
    bool fixedLength;
    bool isLong;
};

TypeInfo typeInfo(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String: return {"string", "str", 0, false, false};
    case FieldKind::Memo: return {"string", "str", 2147483647, false, true};
    case FieldKind::WideMemo: return {"string", nullptr, 1073741823, false, true};
    case FieldKind::Blob: return {"bin.hex", nullptr, 2147483647, false, true};
    case FieldKind::Guid: return {"uuid", nullptr, 16, true, false};
    case FieldKind::SmallInt: return {"i2", nullptr, 2, true, false};
    case FieldKind::Integer:
    case FieldKind::AutoInc: return {"int", nullptr, 4, true, false};
    case FieldKind::Word: return {"ui2", nullptr, 2, true, false};
    case FieldKind::LargeInt: return {"i8", nullptr, 8, true, false};
    case FieldKind::Boolean: return {"boolean", nullptr, 2, true, false};
    case FieldKind::Float: return {"float", nullptr, 8, true, false};
    case FieldKind::Currency: return {"i8", "currency", 8, true, false};
    case FieldKind::Bcd:
    case FieldKind::FmtBcd: return {"number", "numeric", 19, true, false};
    case FieldKind::Date: return {"date", nullptr, 6, true, false};
    case FieldKind::Time: return {"time", nullptr, 6, true, false};
    case FieldKind::DateTime: return {"dateTime", "timestamp", 16, true, false};
    case FieldKind::WideString:
    case FieldKind::Unknown: break;
    }
    return {"string", nullptr, 0, false, false};
}

// XML's name characters (a name's first, and the others).
bool isNameStart(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool isNameCharacter(char16_t c)
{
    return isNameStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// A column name used as it stands: letters, digits, "_", "." and "-", starting with a letter
// or "_", each also a name character of XML, and not starting with "xml", which XML keeps.
bool isXmlName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool start = (c.isLetter() || c == QLatin1Char('_')) && isNameStart(c.unicode());
        if (!(start || (i > 0 && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
                        && isNameCharacter(c.unicode()))))
            return false;
    }
    return true;
}

// The row attribute of each column: its own name where that is an XML name no column before it
// has, else "c<n>" (n its position from 0), with "_2", "_3"... where a column's own name took
// that already.
std::vector<QString> attributeNamesOf(const std::vector<AdoXmlWriter::Column>& columns)
{
    std::vector<QString> names(columns.size());
    QSet<QString> taken;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (isXmlName(columns[i].name) && !taken.contains(columns[i].name)) {
            names[i] = columns[i].name;
            taken.insert(names[i]);
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!names[i].isEmpty())
            continue;
        const QString base = QStringLiteral("c%1").arg(i);
        names[i] = base;
        for (int n = 2; taken.contains(names[i]); ++n)
            names[i] = base + QLatin1Char('_') + QString::number(n);
        taken.insert(names[i]);
    }
    return names;
}

// An attribute value: markup characters as entities, line breaks and tabs as character
// references; what XML cannot carry (other control characters, U+FFFE, U+FFFF, half a
// surrogate pair) as U+FFFD.
void appendEscaped(QString& out, const QString& value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default:
            if (QChar::isHighSurrogate(c) && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
                out += value.at(i);
                out += value.at(++i);
            } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c)) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += QChar(c);
            }
        }
    }
}

// Moves a piece of the document into its UTF-8 bytes, encoded in place at their end; the
// bytes grow by doubling, the piece keeps its room for the next one.
void appendUtf8(QByteArray& bytes, QString& piece)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    const qsizetype used = bytes.size();
    const qsizetype needed = used + utf8.requiredSpace(piece.size());
    if (needed > bytes.capacity())
        bytes.reserve(std::max(needed, 2 * bytes.capacity()));
    bytes.resize(needed);
    char* end = utf8.appendToBuffer(bytes.data() + used, piece);
    bytes.resize(end - bytes.constData());
    piece.resize(0);
}

// appendEscaped's text in UTF-8, written straight into the document's bytes.
void appendEscapedUtf8(QByteArray& bytes, QStringView value)
{
    // At most six bytes a UTF-16 unit ("&quot;"; a character in UTF-8 takes no more than 4 for 2).
    char* const start = roomFor(bytes, value.size() * 6);
    char* out = start;
    const char16_t* c = value.utf16();
    const char16_t* const end = c + value.size();
    for (; c < end; ++c) {
        const char16_t u = *c;
        if (u >= 0x20 && u < 0x80 && u != u'&' && u != u'<' && u != u'>' && u != u'"') {
            *out++ = char(u);
            continue;
        }
        switch (u) {
        case u'&': out = putText(out, "&amp;"); continue;
        case u'<': out = putText(out, "&lt;"); continue;
        case u'>': out = putText(out, "&gt;"); continue;
        case u'"': out = putText(out, "&quot;"); continue;
        case u'\t': out = putText(out, "&#9;"); continue;
        case u'\n': out = putText(out, "&#10;"); continue;
        case u'\r': out = putText(out, "&#13;"); continue;
        default: break;
        }
        if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(u, c[1]));
            ++c;
        } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF || QChar::isSurrogate(u)) {
            out = putUtf8(out, QChar::ReplacementCharacter);
        } else {
            out = putUtf8(out, u);
        }
    }
    bytes.resize(bytes.size() - (value.size() * 6 - (out - start)));
}

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The escaped texts of a column's distinct dates, times or numbers met so far, by value.
struct ValueTexts {
    static constexpr qsizetype kMost = 4096;
    QHash<quint64, QByteArray> byKey;
};

// The key that names a value of a kind valueText writes from its number or date alone; false
// for any other kind, or a value whose key might be shared with another text.
bool keyOf(const QVariant& value, FieldKind kind, quint64& key)
{
    switch (kind) {
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd:
        key = numberKey(value.toDouble());
        return true;
    case FieldKind::Date:
        return dayKey(value.toDate(), key);
    case FieldKind::Time: {
        const QTime time = value.toTime();
        key = quint64(time.msecsSinceStartOfDay());
        return time.isValid();
    }
    case FieldKind::DateTime:
        return momentKey(value.toDateTime(), key);
    default:
        return false;
    }
}

// A value's text as valueText writes it, escaped, appended to the document.
void appendValue(QByteArray& document, const QVariant& value, FieldKind kind, ValueTexts& texts)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value.toLongLong());
        document.append(digits, result.ptr - digits);
        return;
    }
    default:
        break;
    }
    quint64 key = 0;
    if (!keyOf(value, kind, key)) {
        if (value.typeId() == QMetaType::QString && kind != FieldKind::Boolean && kind != FieldKind::Blob)
            appendEscapedUtf8(document, *static_cast<const QString*>(value.constData()));
        else
            appendEscapedUtf8(document, AdoXmlWriter::valueText(value, kind));
        return;
    }
    if (const auto found = texts.byKey.constFind(key); found != texts.byKey.cend()) {
        document += found.value();
        return;
    }
    QByteArray text;
    appendEscapedUtf8(text, AdoXmlWriter::valueText(value, kind));
    document += text;
    if (texts.byKey.size() < ValueTexts::kMost)
        texts.byKey.insert(key, text);
}

} // namespace

QString AdoXmlWriter::valueText(const QVariant& value, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::FmtBcd: return numberText(value.toDouble());
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: return QString::number(value.toLongLong());
    case FieldKind::Date: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldKind::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime: {
        const QDateTime at = value.toDateTime();
        return at.toString(at.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                             : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case FieldKind::Blob: return QString::fromLatin1(value.toByteArray().toHex());
    default: return value.toString();
    }
}

QByteArray AdoXmlWriter::write(const std::vector<Column>& columns, const NextRow& nextRow)
{
    return writeParts(columns, nextRow, nullptr);
}

QByteArray AdoXmlWriter::writeParts(const std::vector<Column>& columns, const NextRow& nextRow, const Put& put)
{
    // Written by hand: a large result is a million attributes, and the fixed form needs no
    // general writer.
    QString out;
    out.reserve((1 << 18) + 4096);
    const auto attribute = [&out](QLatin1String name, const QString& value) {
        out += QLatin1Char(' ');
        out += name;
        out += QLatin1String("=\"");
        appendEscaped(out, value);
        out += QLatin1Char('"');
    };
    out += QLatin1String("<xml xmlns:s=\"") + kSchemaNs + QLatin1String("\" xmlns:dt=\"") + kTypeNs
           + QLatin1String("\" xmlns:rs=\"") + kRowsetNs + QLatin1String("\" xmlns:z=\"") + kRowNs
           + QLatin1String("\">\n <s:Schema id=\"RowsetSchema\">\n  <s:ElementType name=\"row\" content=\"eltOnly\">\n");

    const std::vector<QString> attributeNames = attributeNamesOf(columns);
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        out += QLatin1String("   <s:AttributeType");
        attribute(QLatin1String("name"), attributeNames[i]);
        if (attributeNames[i] != column.name)
            attribute(QLatin1String("rs:name"), column.name);
        attribute(QLatin1String("rs:number"), QString::number(i + 1));
        out += QLatin1String(" rs:nullable=\"true\" rs:writeunknown=\"true\">\n    <s:datatype");
        const TypeInfo type = typeInfo(column.kind);
        attribute(QLatin1String("dt:type"), QLatin1String(type.type));
        if (type.dbType)
            attribute(QLatin1String("rs:dbtype"), QLatin1String(type.dbType));
        attribute(QLatin1String("dt:maxLength"), QString::number(type.maxLength ? type.maxLength : column.size));
        if (type.fixedLength)
            out += QLatin1String(" rs:fixedlength=\"true\"");
        if (type.isLong)
            out += QLatin1String(" rs:long=\"true\"");
        out += QLatin1String("/>\n   </s:AttributeType>\n");
    }
    out += QLatin1String("   <s:extends type=\"rs:rowbase\"/>\n  </s:ElementType>\n </s:Schema>\n <rs:data>\n");

    // The rows go straight into UTF-8. A date or number column repeats its values, and their
    // texts are what an export spends most on: each distinct value is written once and its
    // bytes kept for the rows after.
    QByteArray document;
    appendUtf8(document, out);
    std::vector<QByteArray> names;
    for (const QString& name : attributeNames)
        names.push_back(QByteArray(" ") + name.toUtf8() + "=\"");
    std::vector<ValueTexts> texts(columns.size());
    QVariantList values;
    // With put, the document goes out a part at a time through one buffer that keeps its room.
    const qsizetype part = put ? kPartBytes : std::numeric_limits<qsizetype>::max();
    if (put)
        document.reserve(part + part / 4);
    while (nextRow(values)) {
        if (document.size() >= part) {
            if (!put(document))
                return {};
            document.resize(0);
        }
        document += "  <z:row";
        for (size_t i = 0; i < columns.size() && i < size_t(values.size()); ++i) {
            const QVariant& value = values.at(qsizetype(i));
            if (value.isNull())
                continue;
            document += names[i];
            appendValue(document, value, columns[i].kind, texts[i]);
            document += '"';
        }
        document += "/>\n";
    }
    document += " </rs:data>\n</xml>\n";
    if (!put)
        return document;
    put(document);
    return {};
}

QByteArray AdoXmlWriter::write(const DataSet& dataSet)
{
    return writeParts(dataSet, nullptr);
}

QByteArray AdoXmlWriter::writeParts(const DataSet& dataSet, const Put& put)
{
    std::vector<Column> columns;
    std::vector<int> fields;
    for (int f = 0; f < dataSet.fieldCount(); ++f) {
        const DataField& field = dataSet.field(f);
        if (!field.isData())
            continue;
        columns.push_back({field.fieldName(), field.kind(), field.size()});
        fields.push_back(f);
    }
    const int rows = dataSet.recordCount();
    ForwardRows source(dataSet);
    int row = 0;
    return writeParts(columns, [&](QVariantList& values) {
        if (row >= rows)
            return false;
        const QVector<QVariant>& read = source.values(row++);
        values.clear();
        for (int f : fields)
            values.append(read.value(f));
        return true;
    }, put);
}

void AdoXmlWriter::save(const QByteArray& document, const QString& path)
{
    QString error;
    if (!FileWriter::replaceFile(path, document, true, &error))
        throw AppError(QStringLiteral("XML dosyası yazılamadı: %1 (%2)").arg(path, error));
}

void AdoXmlWriter::save(const DataSet& dataSet, const QString& path)
{
    QString error;
    const auto fill = [&dataSet](const FileWriter::Put& put) { writeParts(dataSet, put); };
    if (!FileWriter::replaceFile(path, fill, true, &error))
        throw AppError(QStringLiteral("XML dosyası yazılamadı: %1 (%2)").arg(path, error));
}

} // namespace velmora
