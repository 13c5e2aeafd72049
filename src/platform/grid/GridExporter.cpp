#include "platform/grid/GridExporter.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/grid/GridModel.h"
#include "platform/xlsx/XlsxWorkbook.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace velmora {

namespace {

enum class CellType { Text, Number, Date, DateTime };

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

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

void replaceWhole(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!FileWriter::replaceFile(path, bytes, true, &error))
        throw AppError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, error));
}

} // namespace

GridExporter::GridExporter(GridModel& model) : m_model(model)
{
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn* column = m_model.gridColumn(c);
        if (column && column->visible)
            m_columns.push_back(c);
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
    for (const int c : m_columns) {
        const GridColumn* column = m_model.gridColumn(c);
        out.append(column->caption.isEmpty() ? column->fieldName : column->caption);
    }
    return out;
}

void GridExporter::forEachRow(const std::function<void(const Row&)>& sink)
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

    const int rows = m_model.rowCount();
    Row row;
    for (int r = 0; r < rows; ++r) {
        row.texts.clear();
        row.typed.clear();
        row.dataRow = -1;
        if (const int group = m_model.groupAt(r); group >= 0) {
            row.kind = Row::Kind::Group;
            row.texts.append(m_model.groupText(group));
            row.typed.append(QVariant());
            for (size_t i = 1; i < m_columns.size(); ++i) {
                row.texts.append(QString());
                row.typed.append(QVariant());
            }
        } else if (const int footer = m_model.footerAt(r); footer >= 0) {
            row.kind = Row::Kind::Footer;
            for (const int c : m_columns) {
                row.texts.append(m_model.groupFooterText(footer, c));
                row.typed.append(QVariant());
            }
        } else {
            row.kind = Row::Kind::Data;
            row.dataRow = m_model.dataRow(r);
            for (const int c : m_columns) {
                const QModelIndex index = m_model.index(r, c);
                row.texts.append(m_model.data(index, Qt::DisplayRole).toString());
                const CellType type = cellTypeOf(m_model.field(c));
                row.typed.append(type == CellType::Text ? QVariant() : m_model.data(index, Qt::EditRole));
            }
        }
        sink(row);
    }
}

void GridExporter::exportTo(const QString& path, Format format, const QString& title)
{
    switch (format) {
    case Format::Xlsx:
        writeXlsx(path, title);
        return;
    case Format::Html:
        replaceWhole(path, html(title));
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
    XlsxWorkbook book(path);
    XlsxWorksheet& sheet = book.addSheet(QString());
    XlsxCellFormat headLook;
    headLook.bold = true;
    const int head = book.addFormat(headLook);
    XlsxCellFormat dateLook;
    dateLook.numberFormat = QStringLiteral("dd.mm.yyyy");
    const int date = book.addFormat(dateLook);
    XlsxCellFormat dateTimeLook;
    dateTimeLook.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    const int dateTime = book.addFormat(dateTimeLook);
    XlsxCellFormat groupLook;
    groupLook.bold = true;
    const int groupFormat = book.addFormat(groupLook);

    int line = 0;
    if (!title.isEmpty())
        sheet.writeText(line++, 0, title, head);
    const QStringList heads = captions();
    for (int c = 0; c < heads.size(); ++c) {
        sheet.writeText(line, c, heads.at(c), head);
        sheet.setColumnWidth(c, c, std::max<double>(10, heads.at(c).size() + 2));
    }
    ++line;
    std::vector<CellType> types;
    for (const int c : m_columns)
        types.push_back(m_cellsAsShown ? CellType::Text : cellTypeOf(m_model.field(c)));
    forEachRow([&](const Row& row) {
        if (line >= XlsxWorksheet::MaxRows)
            throw AppError(QStringLiteral("Liste bir çalışma sayfasına sığmıyor: %1").arg(path));
        for (int c = 0; c < row.texts.size(); ++c) {
            const QVariant& value = row.typed.at(c);
            if (row.kind != Row::Kind::Data || types[size_t(c)] == CellType::Text || value.isNull()) {
                if (!row.texts.at(c).isEmpty())
                    sheet.writeText(line, c, row.texts.at(c).left(XlsxWorksheet::MaxTextLength),
                                    row.kind == Row::Kind::Data ? -1 : groupFormat);
                continue;
            }
            switch (types[size_t(c)]) {
            case CellType::Number:
                sheet.writeNumber(line, c, value.toDouble());
                break;
            case CellType::Date:
                sheet.writeDateTime(line, c, value.toDate(), QTime(), date);
                break;
            case CellType::DateTime: {
                const QDateTime stamp = value.toDateTime();
                sheet.writeDateTime(line, c, stamp.date(), stamp.time(), dateTime);
                break;
            }
            case CellType::Text:
                break;
            }
        }
        ++line;
    });
    book.save();
}

QByteArray GridExporter::html(const QString& title)
{
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\r\n")
               .arg(htmlEscaped(title));
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\">\r\n<tr>");
    for (const QString& caption : captions())
        out += QStringLiteral("<th>") + htmlEscaped(caption) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\r\n");
    const int width = int(m_columns.size());
    forEachRow([&](const Row& row) {
        out += QStringLiteral("<tr>");
        if (row.kind == Row::Kind::Group) {
            out += QStringLiteral("<td colspan=\"%1\"><b>%2</b></td>").arg(width).arg(htmlEscaped(row.texts.value(0)));
        } else {
            for (const QString& text : row.texts)
                out += QStringLiteral("<td>") + htmlEscaped(text) + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\r\n");
    });
    out += QStringLiteral("</table>\r\n</body></html>\r\n");
    return out.toUtf8();
}

QByteArray GridExporter::xml()
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Rows"));
    QStringList names;
    for (const int c : m_columns)
        names.append(elementName(m_model.gridColumn(c)->fieldName));
    forEachRow([&](const Row& row) {
        if (row.kind == Row::Kind::Group) {
            writer.writeTextElement(QStringLiteral("Group"), row.texts.value(0));
            return;
        }
        writer.writeStartElement(row.kind == Row::Kind::Footer ? QStringLiteral("Footer") : QStringLiteral("Row"));
        for (int c = 0; c < row.texts.size(); ++c) {
            const QVariant& value = row.typed.at(c);
            QString text = row.texts.at(c);
            // Typed values in a form any reader parses: "." decimals, ISO dates.
            if (!value.isNull()) {
                if (value.typeId() == QMetaType::QDate)
                    text = value.toDate().toString(Qt::ISODate);
                else if (value.typeId() == QMetaType::QDateTime)
                    text = value.toDateTime().toString(Qt::ISODate);
                else
                    text = value.toString();
            }
            writer.writeTextElement(names.at(c), text);
        }
        writer.writeEndElement();
    });
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

QString GridExporter::copyText(const std::function<bool(int dataRow)>& take)
{
    const auto cell = [](const QString& text) -> QString {
        for (const QChar c : text)
            if (c == u'\t' || c == u'\r' || c == u'\n' || c == u'"')
                return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        return text;
    };
    const auto line = [&](const QStringList& cells) {
        QStringList out;
        for (const QString& text : cells)
            out.append(cell(text));
        return out.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    };
    QString out = line(captions());
    forEachRow([&](const Row& row) {
        if (row.kind == Row::Kind::Data && (!take || take(row.dataRow)))
            out += line(row.texts);
    });
    return out;
}

QByteArray GridExporter::text()
{
    QString out;
    const auto clean = [](QString cell) {
        // A tab or line break inside a cell would split it.
        cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
        cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
        cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return cell;
    };
    QStringList heads = captions();
    for (QString& head : heads)
        head = clean(head);
    out += heads.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    forEachRow([&](const Row& row) {
        QStringList cells;
        for (const QString& cell : row.texts)
            cells.append(clean(cell));
        out += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    });
    return out.toUtf8();
}

} // namespace velmora
