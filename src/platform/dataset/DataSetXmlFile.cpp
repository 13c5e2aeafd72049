/*
 * Turns a dataset into an XML document, reads one back into columns and rows, and feeds such rows
 * into an open dataset. Writing runs from save() through write() to writeValue(); reading runs
 * from load() through read(), which passes each value element through elementText() and
 * readValue(). writeValue() and readValue() mirror each other, testing the field kind in the same
 * order, so a change of notation in one needs the same change in the other. Values carry no field
 * name: position in the row alone ties them to a field. A refused document throws, so no partial
 * result leaves read().
 */
#include "platform/dataset/DataSetXmlFile.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/dataset/DataSet.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <cmath>
#include <optional>

namespace velmora {

namespace {

// Shared by writing and reading, so a changed pattern would make the date-times of existing files
// unreadable. The text holds no zone or offset, and fromString() takes it as local time.
const QLatin1String kDateTimeFormat("yyyy-MM-ddTHH:mm:ss.zzz");
const QLatin1String kTimeFormat("HH:mm:ss.zzz");

// The kinds kindNamed() can find. A kind left out here would still be written by its name, but a
// document with such a field would then be refused on reading.
constexpr std::array kKinds{
    FieldKind::Unknown, FieldKind::String,   FieldKind::WideString, FieldKind::Memo,     FieldKind::WideMemo,
    FieldKind::Blob,    FieldKind::Guid,     FieldKind::SmallInt,   FieldKind::Integer,  FieldKind::Word,
    FieldKind::LargeInt, FieldKind::AutoInc, FieldKind::Boolean,    FieldKind::Float,    FieldKind::Currency,
    FieldKind::Bcd,     FieldKind::FmtBcd,   FieldKind::Date,       FieldKind::Time,     FieldKind::DateTime,
};

// The inverse of FieldKinds::name(), done by comparing the name with that of each listed kind. The
// match is case-sensitive, and an unknown or missing name gives nullopt, which read() turns into
// an error.
std::optional<FieldKind> kindNamed(QStringView name)
{
    for (FieldKind kind : kKinds)
        if (FieldKinds::name(kind) == name)
            return kind;
    return std::nullopt;
}

QString roleName(FieldRole role)
{
    switch (role) {
    case FieldRole::Data: return QStringLiteral("Data");
    case FieldRole::Calculated: return QStringLiteral("Calculated");
    case FieldRole::Lookup: return QStringLiteral("Lookup");
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new role is not handled.
    return QString();
}

// Whether XML carries the text as characters exactly (a CR would come back as LF).
bool plainXmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t' || c == u'\n')
            continue;
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate counts only with its low half right after it, the two making one
        // character such as an emoji. The extra step over the low half keeps the next round from
        // taking it for a stray one.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Writes one value element. Attributes can be added only before the element gets its characters,
// so the null mark and the enc mark are settled before writeCharacters().
void writeValue(QXmlStreamWriter& xml, const QVariant& raw, FieldKind kind, const QString& name)
{
    xml.writeStartElement(QStringLiteral("v"));
    // The value is brought to the field's kind first, so the branches below format that kind
    // whatever type the row held. The null test comes after this, and so also covers a conversion
    // that gives null.
    const QVariant value = raw.isNull() ? QVariant() : DataField::convert(raw, kind);
    if (value.isNull()) {
        xml.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
        xml.writeEndElement();
        return;
    }
    QString text;
    if (kind == FieldKind::Blob) {
        text = QString::fromLatin1(value.toByteArray().toBase64());
    } else if (FieldKinds::isInteger(kind)) {
        text = QString::number(value.toLongLong());
    } else if (kind == FieldKind::Boolean) {
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (FieldKinds::isNumeric(kind)) {
        const double number = value.toDouble();
        // Infinities and NaN stop the whole write, since readValue() would refuse them when the
        // file is read.
        if (!std::isfinite(number))
            throw AppError(QStringLiteral("Kayıt dosyası yazılamadı: %1 alanında sayı olmayan değer").arg(name));
        // Seventeen significant digits are enough for a double to read back as the same double:
        // 0.1 goes out as 0.10000000000000001 and comes back as 0.1.
        text = QString::number(number, 'g', 17);
    } else if (kind == FieldKind::Date) {
        text = value.toDate().toString(Qt::ISODate);
    } else if (kind == FieldKind::Time) {
        text = value.toTime().toString(kTimeFormat);
    } else if (kind == FieldKind::DateTime) {
        text = value.toDateTime().toString(kDateTimeFormat);
    } else {
        // Every kind not handled above goes out as its string form. The enc mark is set per value,
        // so one column can mix plain and base64 text.
        text = value.toString();
        if (!plainXmlText(text)) {
            xml.writeAttribute(QStringLiteral("enc"), QStringLiteral("base64"));
            text = QString::fromLatin1(text.toUtf8().toBase64());
        }
    }
    xml.writeCharacters(text);
    xml.writeEndElement();
}

// Turns the text of a value element back into a value of the field's kind. When ok comes back
// false the returned value means nothing; read() then refuses the document.
QVariant readValue(const QString& text, FieldKind kind, bool base64, bool* ok)
{
    *ok = true;
    if (kind == FieldKind::Blob) {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        *ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
        return decoded.decoded;
    }
    if (FieldKinds::isInteger(kind)) {
        const qlonglong n = text.toLongLong(ok);
        // The conversion gets the same ok flag as the parse, so it can still turn down a whole
        // number for this particular kind.
        return *ok ? DataField::convert(n, kind, ok) : QVariant();
    }
    if (kind == FieldKind::Boolean) {
        *ok = text == QLatin1String("1") || text == QLatin1String("0");
        return text == QLatin1String("1");
    }
    if (FieldKinds::isNumeric(kind)) {
        // "nan" and "inf" read as numbers, but no column holds them.
        const double d = text.toDouble(ok);
        *ok = *ok && std::isfinite(d);
        return d;
    }
    if (kind == FieldKind::Date) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        *ok = d.isValid();
        return d;
    }
    if (kind == FieldKind::Time) {
        const QTime t = QTime::fromString(text, kTimeFormat);
        *ok = t.isValid();
        return t;
    }
    if (kind == FieldKind::DateTime) {
        const QDateTime dt = QDateTime::fromString(text, kDateTimeFormat);
        *ok = dt.isValid();
        return dt;
    }
    // The enc mark matters only down here: the kinds above have one fixed notation each, and a
    // Blob is base64 without any mark.
    if (base64) {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        *ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
        return QString::fromUtf8(decoded.decoded);
    }
    return text;
}

// Adds the reader's current line to the message, so it has to be called before the reader moves
// on. Being noreturn, it can end a switch case or a check without a break or return after it.
[[noreturn]] void refuse(const QXmlStreamReader& xml, const QString& why)
{
    throw AppError(QStringLiteral("Kayıt dosyası okunamadı: %1 (satır %2)").arg(why).arg(xml.lineNumber()));
}

// Reads to the root element. An entity the document declares outside itself would silently
// read as nothing (it is never fetched): refused.
bool readToRoot(QXmlStreamReader& xml)
{
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return true;
        for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations()) {
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                refuse(xml, QStringLiteral("dosyada dış varlık tanımı: %1").arg(entity.name().toString()));
        }
    }
    return false;
}

// The text of a value element. An entity the reader leaves unresolved (one the document does
// not declare, or an external one, which is never fetched) would read as nothing: refused.
QString elementText(QXmlStreamReader& xml, const QString& field)
{
    // Characters may arrive in several pieces, for instance on both sides of a comment, so they
    // are joined until the end tag. The reader is then on that end tag, from where the caller's
    // readNextStartElement() finds the next value.
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters: text += xml.text(); break;
        case QXmlStreamReader::EntityReference:
            refuse(xml, QStringLiteral("%1 alanında çözülemeyen varlık &%2;").arg(field, xml.name().toString()));
        case QXmlStreamReader::StartElement:
            refuse(xml, QStringLiteral("%1 alanında beklenmeyen öğe %2").arg(field, xml.name().toString()));
        case QXmlStreamReader::EndElement: return text;
        default: break; // comments, processing instructions
        }
    }
    return text; // the reader's error ends the read
}

} // namespace

QByteArray DataSetXmlFile::write(const DataSet& dataSet)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("rowset"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("fields"));
    // The order of the fields here is the order of the values in every row below; both loops must
    // run over the same indexes.
    for (int f = 0; f < dataSet.fieldCount(); ++f) {
        const DataField& field = dataSet.field(f);
        xml.writeEmptyElement(QStringLiteral("field"));
        xml.writeAttribute(QStringLiteral("name"), field.fieldName());
        xml.writeAttribute(QStringLiteral("kind"), FieldKinds::name(field.kind()));
        xml.writeAttribute(QStringLiteral("size"), QString::number(field.size()));
        xml.writeAttribute(QStringLiteral("role"), roleName(field.role()));
        if (field.isRequired())
            xml.writeAttribute(QStringLiteral("required"), QStringLiteral("1"));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("rows"));
    // A closed dataset yields its field definitions and an empty rows element.
    const int rows = dataSet.isActive() ? dataSet.recordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        xml.writeStartElement(QStringLiteral("row"));
        for (int f = 0; f < dataSet.fieldCount(); ++f)
            writeValue(xml, dataSet.rowValue(r, f), dataSet.field(f).kind(), dataSet.field(f).fieldName());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

void DataSetXmlFile::save(const DataSet& dataSet, const QString& path)
{
    QString error;
    // The document is complete in memory before replaceFile() is called, so a value that write()
    // refuses leaves the file at path untouched.
    if (!FileWriter::replaceFile(path, write(dataSet), true, &error))
        throw AppError(QStringLiteral("Kayıt dosyası yazılamadı: %1 (%2)").arg(path, error));
}

QueryResult DataSetXmlFile::read(const QByteArray& document)
{
    QueryResult result;
    result.isSelect = true;
    QXmlStreamReader xml(document);
    if (!readToRoot(xml) || xml.name() != QLatin1String("rowset"))
        refuse(xml, QStringLiteral("kayıt listesi değil"));
    // Another layout could read as this one into the wrong fields.
    const QStringView version = xml.attributes().value(QLatin1String("version"));
    if (version != QLatin1String("1"))
        refuse(xml, QStringLiteral("bilinmeyen dosya sürümü \"%1\"").arg(version.toString()));
    // The columns must be known before any row, as they give the kind, the size limit and the
    // number of values expected.
    bool fieldsRead = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("fields")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("field"))
                    refuse(xml, QStringLiteral("beklenmeyen öğe ") + xml.name().toString());
                const QXmlStreamAttributes a = xml.attributes();
                ColumnInfo column;
                column.name = a.value(QLatin1String("name")).toString();
                const std::optional<FieldKind> kind = kindNamed(a.value(QLatin1String("kind")));
                if (column.name.isEmpty() || !kind)
                    refuse(xml, QStringLiteral("alan tanımı eksik"));
                // Rows are taken into fields by name: a second field of a name would be lost.
                for (const ColumnInfo& earlier : result.columns)
                    if (earlier.name.compare(column.name, Qt::CaseInsensitive) == 0)
                        refuse(xml, QStringLiteral("%1 alanı iki kez tanımlı").arg(column.name));
                column.kind = *kind;
                // A missing or unreadable size becomes 0, and the length check on the values below
                // applies only to sizes above 0.
                column.size = a.value(QLatin1String("size")).toInt();
                column.autoIncrement = *kind == FieldKind::AutoInc;
                column.required = a.value(QLatin1String("required")) == QLatin1String("1");
                result.columns.append(column);
                // Moves to the field's end tag, past any content, so that the loop goes on with
                // the next sibling.
                xml.skipCurrentElement();
            }
            fieldsRead = true;
        } else if (xml.name() == QLatin1String("rows")) {
            if (!fieldsRead)
                refuse(xml, QStringLiteral("alanlar satırlardan önce gelmeli"));
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("row"))
                    refuse(xml, QStringLiteral("beklenmeyen öğe ") + xml.name().toString());
                QVector<QVariant> row;
                while (xml.readNextStartElement()) {
                    // The count is tested before the column is looked up. With three columns, a
                    // fourth value finds row.size() at 3 and is refused instead of indexing past
                    // the end.
                    if (xml.name() != QLatin1String("v") || row.size() >= result.columns.size())
                        refuse(xml, QStringLiteral("satırda fazla değer"));
                    const ColumnInfo& column = result.columns.at(row.size());
                    // Both marks must be read now: elementText() moves the reader on, and the
                    // attributes of this element are gone after that.
                    const bool isNull = xml.attributes().value(QLatin1String("null")) == QLatin1String("1");
                    const bool base64 = xml.attributes().value(QLatin1String("enc")) == QLatin1String("base64");
                    const QString text = elementText(xml, column.name);
                    // Leaves only the loop over this row. The outer loops end by themselves
                    // because readNextStartElement() returns false after an error, and the check
                    // after them reports it.
                    if (xml.hasError())
                        break;
                    // The null mark wins over any text in the element. Without the mark, an empty
                    // element in a text column is an empty string.
                    if (isNull) {
                        row.append(QVariant());
                        continue;
                    }
                    bool ok = true;
                    row.append(readValue(text, column.kind, base64, &ok));
                    if (!ok)
                        refuse(xml, QStringLiteral("%1 alanının değeri uymuyor: %2").arg(column.name, text.left(40)));
                    // Measured on the decoded text, not on its base64 form, and in UTF-16 units:
                    // an emoji takes 2, so a size of 10 holds five of them.
                    if (FieldKinds::isText(column.kind) && column.size > 0 && row.back().toString().size() > column.size)
                        refuse(xml, QStringLiteral("%1 alanının değeri alanın boyundan (%2) uzun: %3")
                                        .arg(column.name)
                                        .arg(column.size)
                                        .arg(row.back().toString().left(40)));
                }
                // appendRows() indexes rows by column without a check of its own, so a short row
                // must not get through. After a reader error the row is naturally short, and the
                // error itself is the better message.
                if (!xml.hasError() && row.size() != result.columns.size())
                    refuse(xml, QStringLiteral("satırda eksik değer"));
                result.rows.push_back(row);
            }
        } else {
            // Unknown elements directly under the root are passed over, while inside fields and
            // rows they are refused.
            xml.skipCurrentElement();
        }
    }
    // The loops end in the same way at an end tag and at broken XML, so only this check tells a
    // cut-off document from a complete one.
    if (xml.hasError())
        refuse(xml, xml.errorString());
    if (!fieldsRead)
        refuse(xml, QStringLiteral("alan tanımı yok"));
    return result;
}

QueryResult DataSetXmlFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Kayıt dosyası açılamadı: %1 (%2)").arg(path, file.errorString()));
    return read(file.readAll());
}

int DataSetXmlFile::appendRows(DataSet& target, const QueryResult& rows)
{
    // Matched once for all rows. Columns the target lacks are dropped without an error, and target
    // fields missing from the file are not set.
    std::vector<std::pair<int, int>> pairs; // file column, target field
    for (int c = 0; c < rows.columns.size(); ++c) {
        const DataField* field = target.findField(rows.columns.at(c).name);
        if (field && field->isData() && !field->isAutoIncrement() && !field->isReadOnly())
            pairs.emplace_back(c, field->index());
    }
    // Posted rows go to the table in one transaction: a row that fails takes the rows before it
    // out of the table and the list again, so a file is never half loaded.
    DataConnection* connection = target.connection();
    // A transaction is opened only when nobody else is in charge: not with cached updates, not
    // without a connection, and not inside one the caller already began.
    const bool ownTransaction = !target.cachedUpdates() && connection && !connection->inTransaction();
    if (ownTransaction)
        connection->beginTransaction();
    int added = 0;
    try {
        for (const QVector<QVariant>& row : rows.rows) {
            target.append();
            for (const auto& [column, field] : pairs)
                target.field(field).setValue(row.at(column));
            target.post();
            ++added;
        }
        if (ownTransaction)
            connection->commitTransaction();
    } catch (const std::exception&) {
        // The row that failed may still be pending, so it is dropped first; the rollback and
        // refresh then deal with the rows already posted.
        if (target.isInserting())
            target.cancel();
        // Asks again whether the transaction is open, as the failure may have come from the
        // commit. The refresh is needed because a rollback changes the table but not the rows the
        // dataset holds.
        if (ownTransaction && connection->inTransaction()) {
            connection->rollbackTransaction();
            target.refresh();
        }
        throw;
    }
    return added;
}

} // namespace velmora
