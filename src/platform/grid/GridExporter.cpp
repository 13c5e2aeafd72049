#include "platform/grid/GridExporter.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/SpreadsheetText.h"
#include "platform/ValueKey.h"
#include "platform/dataset/ForwardRows.h"
#include "platform/grid/CheckBoxColumn.h"
#include "platform/grid/GridModel.h"
#include "platform/report/ExportFile.h"
#include "platform/xlsx/XlsxStreamWriter.h"
#include "platform/xlsx/XlsxWorksheet.h"
#include "platform/Utf8Bytes.h"

#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QXmlStreamWriter>

#include <cstring>

namespace velmora {

namespace {

enum class CellType { Text, Number, Date, DateTime, Truth };

CellType cellTypeOf(const DataField* field)
{
    if (!field)
        return CellType::Text;
    const FieldKind kind = field->kind();
    if (kind == FieldKind::Boolean)
        return CellType::Text;
    if (FieldKinds::isNumeric(kind))
        return CellType::Number;
    if (kind == FieldKind::Date)
        return CellType::Date;
    if (kind == FieldKind::DateTime)
        return CellType::DateTime;
    return CellType::Text;
}

// An XML element name from a field name: letters, digits, "_", "-" and "." kept, anything
// else "_", and "_" in front of a name that may not start so.
QString elementName(const QString& name)
{
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
            ? c
            : QLatin1Char('_');
    if (out.isEmpty() || !(out.at(0).isLetter() || out.at(0) == QLatin1Char('_')))
        out.prepend(QLatin1Char('_'));
    return out;
}

// A cell's text as UTF-8 into the document's bytes: markup characters as entities, control
// characters other than TAB and line breaks (an HTML parser's errors) as U+FFFD.
void appendHtmlEscapedUtf8(QByteArray& bytes, QStringView text)
{
    // At most six bytes a UTF-16 unit ("&quot;").
    const qsizetype most = text.size() * 6 + halfPairUtf8().size();
    char* const start = roomFor(bytes, most);
    char* out = start;
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    for (; c < end; ++c) {
        const char16_t u = *c;
        if (u >= 0x20 && u < 0x7F) {
            switch (u) {
            case u'<': out = putText(out, "&lt;"); break;
            case u'>': out = putText(out, "&gt;"); break;
            case u'&': out = putText(out, "&amp;"); break;
            case u'"': out = putText(out, "&quot;"); break;
            default: *out++ = char(u);
            }
        } else if (u == u'\t' || u == u'\n' || u == u'\r') {
            *out++ = char(u);
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) { // the control characters
            out = putText(out, "\xEF\xBF\xBD");
        } else if (!QChar::isSurrogate(u)) {
            out = putUtf8(out, u);
        } else if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(u, c[1]));
            ++c;
        } else {
            const QByteArray& half = halfPairUtf8();
            out = std::copy(half.cbegin(), half.cend(), out);
        }
    }
    bytes.resize(bytes.size() - (most - (out - start)));
}

// A document built as text and handed on as UTF-8 a piece at a time, so that a large export
// never holds the whole of it twice.
class Utf8Document {
public:
    Utf8Document() { m_text.reserve(kPiece + 4096); }
    QString& text() { return m_text; }
    void pieceDone()
    {
        if (m_text.size() >= kPiece)
            flush();
    }
    QByteArray take()
    {
        flush();
        return std::move(m_bytes);
    }

private:
    static constexpr qsizetype kPiece = 256 * 1024;
    void flush()
    {
        QStringEncoder utf8(QStringEncoder::Utf8);
        const qsizetype used = m_bytes.size();
        const qsizetype needed = used + utf8.requiredSpace(m_text.size());
        if (needed > m_bytes.capacity())
            m_bytes.reserve(std::max(needed, 2 * m_bytes.capacity()));
        m_bytes.resize(needed);
        char* end = utf8.appendToBuffer(m_bytes.data() + used, m_text);
        m_bytes.resize(end - m_bytes.constData());
        m_text.resize(0);
    }
    QString m_text;
    QByteArray m_bytes;
};

// The texts a typed column shows for the values met so far. A data cell's text is the model's
// for the cell's value alone, and numbers and dates repeat down a column: each distinct value
// is formatted once. Values of one type are kept (an integer and a number of the same key
// show differently).
class ShownTexts {
public:
    template <typename Format>
    QString text(const QVariant& value, const Format& format)
    {
        quint64 key = 0;
        if (value.isNull() || !keyOf(value, key) || (m_type >= 0 && value.typeId() != m_type))
            return format();
        // A value the row before had is the most common case: no look-up for it.
        if (!m_last.isNull() && key == m_lastKey)
            return m_last;
        if (const auto found = m_byKey.constFind(key); found != m_byKey.cend())
            return remember(key, found.value());
        QString shown = format();
        if (m_byKey.size() < kMost) {
            m_type = value.typeId();
            m_byKey.insert(key, shown);
            return remember(key, shown);
        }
        return shown;
    }

private:
    static constexpr qsizetype kMost = 4096;
    // A key that names the value within its type; false where none does.
    static bool keyOf(const QVariant& value, quint64& key)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            key = quint64(value.toLongLong());
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            key = value.toULongLong();
            return true;
        case QMetaType::Double:
            key = numberKey(value.toDouble());
            return true;
        case QMetaType::QDate:
            return dayKey(value.toDate(), key);
        case QMetaType::QDateTime: {
            const QDateTime at = value.toDateTime();
            return momentKey(at, key) && at.timeSpec() == Qt::LocalTime;
        }
        default:
            return false;
        }
    }

    const QString& remember(quint64 key, const QString& shown)
    {
        m_lastKey = key;
        m_last = shown;
        return m_last;
    }

    int m_type = -1;
    QHash<quint64, QString> m_byKey;
    quint64 m_lastKey = 0;
    QString m_last; // the text of m_lastKey, null before the first kept one
};

void replaceWhole(const QString& path, const std::function<void(const FileWriter::Put&)>& fill)
{
    QString error;
    if (!FileWriter::replaceFile(path, fill, true, &error))
        throw AppError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, error));
}

void replaceWhole(const QString& path, const QByteArray& bytes)
{
    replaceWhole(path, [&bytes](const FileWriter::Put& put) { put(bytes); });
}

} // namespace

GridExporter::GridExporter(GridModel& model) : m_model(model)
{
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn* column = m_model.gridColumn(c);
        if (!column || !column->visible)
            continue;
        const DataField* field = m_model.field(c);
        // A look-up column goes out as the name it shows, never its key.
        const bool checkBox = isCheckBoxColumn(*column);
        const bool typed = checkBox || (cellTypeOf(field) != CellType::Text && !column->lookupList);
        m_columns.push_back({c, field ? field->index() : -1, typed, checkBox ? column : nullptr});
    }
}

GridExporter::Format GridExporter::formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Format::Html;
    if (suffix == QLatin1String("xml"))
        return Format::Xml;
    return Format::Text;
}

QStringList GridExporter::captions() const
{
    QStringList out;
    for (const Column& c : m_columns) {
        const GridColumn* column = m_model.gridColumn(c.model);
        out.append(column->caption.isEmpty() ? column->fieldName : column->caption);
    }
    return out;
}

void GridExporter::forEachRow(const std::function<void(const Row&)>& sink)
{
    walk(Need::Both, sink);
}

void GridExporter::walk(Need need, const std::function<void(const Row&)>& sink, bool rawTicks)
{
    // Expanded for the export, then each group as it was.
    std::vector<bool> expanded;
    for (const GridGroup& group : m_model.groups())
        expanded.push_back(group.expanded);
    if (m_model.isGrouped())
        m_model.setAllExpanded(true);
    struct Restore {
        GridModel& model;
        const std::vector<bool>& expanded;
        ~Restore()
        {
            if (!model.isGrouped())
                return;
            for (size_t g = 0; g < expanded.size() && g < model.groups().size(); ++g)
                model.setExpanded(int(g), expanded[g]);
        }
    } restore{m_model, expanded};

    // One row filled in place for every row: the cells' texts and values are the only
    // allocations left per cell.
    const qsizetype width = qsizetype(m_columns.size());
    Row row;
    row.texts.resize(width);
    row.typed.resize(width);
    ForwardRows source(m_model.dataSet());
    const int rows = m_model.rowCount();
    std::vector<ShownTexts> shown(m_columns.size());
    for (int r = 0; r < rows; ++r) {
        if (m_progress && r % ProgressStep == 0)
            m_progress(r, rows);
        row.dataRow = -1;
        if (const int group = m_model.groupAt(r); group >= 0) {
            row.kind = Row::Kind::Group;
            for (qsizetype i = 0; i < width; ++i) {
                row.texts[i] = i == 0 ? m_model.groupText(group) : QString();
                row.typed[i] = QVariant();
            }
        } else if (const int footer = m_model.footerAt(r); footer >= 0) {
            row.kind = Row::Kind::Footer;
            for (qsizetype i = 0; i < width; ++i) {
                row.texts[i] = m_model.groupFooterText(footer, m_columns[size_t(i)].model);
                row.typed[i] = QVariant();
            }
        } else {
            row.kind = Row::Kind::Data;
            row.dataRow = m_model.dataRow(r);
            // A dataset row's values as read forwards; the row being inserted is the model's.
            const QVector<QVariant>* values = row.dataRow >= 0 ? &source.values(row.dataRow) : nullptr;
            for (qsizetype i = 0; i < width; ++i) {
                const Column& column = m_columns[size_t(i)];
                const QVariant cell = !values ? m_model.data(m_model.index(r, column.model), Qt::EditRole)
                    : column.field >= 0       ? values->value(column.field)
                                              : QVariant();
                QVariant& value = row.typed[i];
                if (column.checkBox && !rawTicks) {
                    const Qt::CheckState state = checkStateOf(column.checkBox->checkBox, cell);
                    value = need == Need::Texts || state == Qt::PartiallyChecked ? QVariant() : QVariant(state == Qt::Checked);
                    row.texts[i] = need == Need::Values && !value.isNull() ? QString() : checkBoxText(state);
                    continue;
                }
                value = need == Need::Texts || !column.typed ? QVariant() : cell;
                if (need == Need::Values && !value.isNull())
                    row.texts[i] = QString();
                else if (column.typed && values)
                    row.texts[i] = shown[size_t(i)].text(cell, [&] { return m_model.displayText(column.model, cell); });
                else
                    row.texts[i] = m_model.displayText(column.model, cell);
            }
        }
        sink(row);
    }
    if (m_progress)
        m_progress(rows, rows);
}

void GridExporter::exportTo(const QString& path, Format format, const QString& title)
{
    switch (format) {
    case Format::Xlsx:
        writeXlsx(path, title);
        return;
    case Format::Html:
        replaceWhole(path, [&](const FileWriter::Put& put) { html(title, put); });
        return;
    case Format::Xml:
        replaceWhole(path, xml());
        return;
    case Format::Text:
        replaceWhole(path, text());
        return;
    }
}

void GridExporter::writeXlsx(const QString& path, const QString& title)
{
    using Look = XlsxStreamWriter::Look;
    XlsxStreamWriter sheet(path);
    const QStringList heads = captions();
    for (int c = 0; c < heads.size(); ++c)
        sheet.setColumnWidth(c, std::max<double>(10, heads.at(c).size() + 2));
    int line = 0;
    if (!title.isEmpty())
        sheet.writeText(line++, 0, title, Look::Bold);
    for (int c = 0; c < heads.size(); ++c)
        sheet.writeText(line, c, heads.at(c), Look::Bold);
    ++line;
    std::vector<CellType> types;
    for (const Column& column : m_columns)
        types.push_back(column.checkBox ? CellType::Truth : cellTypeOf(m_model.field(column.model)));
    // Shown as text, typed cells come without values and so go out as their texts.
    walk(m_cellsAsShown ? Need::Texts : Need::Values, [&](const Row& row) {
        if (line >= XlsxWorksheet::MaxRows)
            throw AppError(QStringLiteral("Liste bir çalışma sayfasına sığmıyor: %1").arg(path));
        const Look look = row.kind == Row::Kind::Data ? Look::Plain : Look::Bold;
        for (int c = 0; c < row.texts.size(); ++c) {
            const QVariant& value = row.typed.at(c);
            if (row.kind != Row::Kind::Data || value.isNull()) {
                if (!row.texts.at(c).isEmpty())
                    sheet.writeText(line, c, row.texts.at(c), look);
                continue;
            }
            switch (types[size_t(c)]) {
            case CellType::Number:
                sheet.writeNumber(line, c, value.toDouble());
                break;
            case CellType::Date:
                sheet.writeDateTime(line, c, value.toDate(), QTime(), Look::Date);
                break;
            case CellType::DateTime: {
                // A time of day is stored on day zero and shown alone, as the grid shows it.
                const QDateTime stamp = value.toDateTime();
                const bool timeOfDay = stamp.date() == QDate(1899, 12, 30);
                sheet.writeDateTime(line, c, stamp.date(), stamp.time(), timeOfDay ? Look::Time : Look::DateTime);
                break;
            }
            case CellType::Truth:
                sheet.writeBoolean(line, c, value.toBool());
                break;
            case CellType::Text:
                break;
            }
        }
        ++line;
    });
    sheet.save();
}

void GridExporter::html(const QString& title, const std::function<bool(QByteArrayView)>& put)
{
    // One buffer, handed on whenever it holds a part, keeps its room for the rest.
    constexpr qsizetype part = 256 * 1024;
    QByteArray out;
    out.reserve(part + part / 4);
    bool going = true;
    out += "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>";
    appendHtmlEscapedUtf8(out, title);
    out += "</title></head><body>\r\n<table border=\"1\" cellspacing=\"0\">\r\n<tr>";
    for (const QString& caption : captions()) {
        out += "<th>";
        appendHtmlEscapedUtf8(out, caption);
        out += "</th>";
    }
    out += "</tr>\r\n";
    const QByteArray groupCell = "<td colspan=\"" + QByteArray::number(qulonglong(m_columns.size())) + "\"><b>";
    walk(Need::Texts, [&](const Row& row) {
        if (!going)
            return; // the file failed: nothing more is kept for it
        if (out.size() >= part) {
            going = put(out);
            out.resize(0);
            if (!going)
                return;
        }
        out += "<tr>";
        if (row.kind == Row::Kind::Group) {
            out += groupCell;
            appendHtmlEscapedUtf8(out, row.texts.value(0));
            out += "</b></td>";
        } else {
            for (const QString& text : row.texts) {
                out += "<td>";
                appendHtmlEscapedUtf8(out, text);
                out += "</td>";
            }
        }
        out += "</tr>\r\n";
    });
    out += "</table>\r\n</body></html>\r\n";
    if (going)
        put(out);
}

QByteArray GridExporter::xml()
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Rows"));
    QStringList names;
    for (const Column& column : m_columns)
        names.append(elementName(m_model.gridColumn(column.model)->fieldName));
    // XML cannot hold a control character other than TAB and line breaks: U+FFFD in its place.
    const auto element = [&writer](const QString& name, const QString& text) {
        writer.writeTextElement(name, report::ExportFile::documentText(text));
    };
    walk(Need::Values, [&](const Row& row) {
        if (row.kind == Row::Kind::Group) {
            element(QStringLiteral("Group"), row.texts.value(0));
            return;
        }
        writer.writeStartElement(row.kind == Row::Kind::Footer ? QStringLiteral("Footer") : QStringLiteral("Row"));
        for (int c = 0; c < row.texts.size(); ++c) {
            const QVariant& value = row.typed.at(c);
            // Typed values in a form any reader parses: "." decimals, ISO dates.
            if (value.isNull())
                element(names.at(c), row.texts.at(c));
            else if (value.typeId() == QMetaType::QDate)
                element(names.at(c), value.toDate().toString(Qt::ISODate));
            else if (value.typeId() == QMetaType::QDateTime)
                element(names.at(c), value.toDateTime().toString(Qt::ISODate));
            else
                element(names.at(c), value.toString());
        }
        writer.writeEndElement();
    });
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

namespace {

// A cell of copied rows: as it stands, or in double quotes with its quotes doubled when it
// holds a TAB, a line break or a double quote. A text a spreadsheet would take for a formula
// gets "'" before it.
void appendCopiedCell(QString& out, const QString& shown)
{
    const QString text = SpreadsheetText::defused(shown);
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == u'"') {
            out += QLatin1Char('"');
            out += QString(text).replace(QLatin1String("\""), QLatin1String("\"\""));
            out += QLatin1Char('"');
            return;
        }
    }
    out += text;
}

// A cell of the text file: a TAB or line break inside it would split it, so each becomes a
// blank; a text a spreadsheet would take for a formula gets "'" before it.
void appendTextCell(QString& out, const QString& shown)
{
    for (const QChar c : SpreadsheetText::defused(shown))
        out += c == u'\t' || c == u'\r' || c == u'\n' ? QChar(u' ') : c;
}

} // namespace

QString GridExporter::copyText(const std::function<bool(int dataRow)>& take)
{
    QString out;
    const auto line = [&out](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            appendCopiedCell(out, cells.at(c));
        }
        out += QLatin1String("\r\n");
    };
    line(captions());
    walk(
        Need::Texts,
        [&](const Row& row) {
            if (row.kind == Row::Kind::Data && (!take || take(row.dataRow)))
                line(row.texts);
        },
        true);
    return out;
}

QByteArray GridExporter::text()
{
    Utf8Document document;
    QString& out = document.text();
    const auto line = [&out](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            appendTextCell(out, cells.at(c));
        }
        out += QLatin1String("\r\n");
    };
    line(captions());
    walk(Need::Texts, [&](const Row& row) {
        line(row.texts);
        document.pieceDone();
    });
    return document.take();
}

} // namespace velmora
