/*
 * Turns prepared pages into spreadsheet XML in two passes. The first walks the cell matrix, sorts
 * cells into numbers and texts and gives each a style id; the second writes the styles, then the
 * columns and rows. Two passes are needed because the styles stand ahead of the cells in the
 * document, yet are known only once the cells have been seen.
 */
#include "platform/report/XmlSpreadsheetExport.h"

#include "platform/report/CellMatrix.h"
#include "platform/report/ExportFile.h"

#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>

namespace velmora::report {

namespace {

// Cells with equal keys share a style. toBytes splits the key at '|' and reads the parts by
// position, so both must change together: bold, right-aligned, two decimals gives "1|Right|2".
QString styleKey(const PreparedItem& item, int decimals)
{
    const char* align = item.alignment() & Qt::AlignRight ? "Right" : item.alignment() & Qt::AlignHCenter ? "Center" : "Left";
    return QStringLiteral("%1|%2|%3").arg(item.font().bold).arg(QLatin1String(align)).arg(decimals);
}

} // namespace

QByteArray XmlSpreadsheetExport::toBytes(const PreparedReport& report)
{
    const CellMatrix cells(report);

    // The styles the cells need, named s1, s2, ... in order of first use.
    QHash<QString, QString> styleIds;
    // The hash finds ids but has no dependable order; this list keeps the order of first use for
    // writing.
    QList<std::pair<QString, QString>> styles; // id, key
    auto styleOf = [&](const PreparedItem& item, int decimals) {
        const QString key = styleKey(item, decimals);
        auto found = styleIds.constFind(key);
        if (found != styleIds.constEnd())
            return *found;
        const QString id = QStringLiteral("s%1").arg(styles.size() + 1);
        styleIds.insert(key, id);
        styles.append({id, key});
        return id;
    };
    struct Cell {
        int column;
        const PreparedItem* item;
        bool number;
        double value;
        QString style;
    };
    std::vector<std::vector<Cell>> rows(static_cast<size_t>(cells.rowCount()));
    for (int r = 0; r < cells.rowCount(); ++r) {
        for (int c = 0; c < cells.columnCount(); ++c) {
            const PreparedItem* item = cells.at(r, c);
            if (!item)
                continue;
            double value = 0;
            // -1 marks a text, which gets no NumberFormat; 0 is a number without decimals and does
            // get one.
            int decimals = -1;
            const bool number = CellMatrix::parseNumber(item->text, &value, &decimals);
            rows[size_t(r)].push_back({c, item, number, value, styleOf(*item, number ? decimals : -1)});
        }
    }

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Lets Windows open the .xml file in Excel instead of a general XML viewer.
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // Declared twice on purpose: a default namespace does not cover attributes, so they need the
    // ss prefix.
    xml.writeDefaultNamespace(ss);
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeStartElement(ss, QStringLiteral("Styles"));
    for (const auto& [id, key] : styles) {
        const QStringList parts = key.split(QLatin1Char('|'));
        xml.writeStartElement(ss, QStringLiteral("Style"));
        xml.writeAttribute(ss, QStringLiteral("ID"), id);
        xml.writeEmptyElement(ss, QStringLiteral("Alignment"));
        xml.writeAttribute(ss, QStringLiteral("Horizontal"), parts.at(1));
        if (parts.at(0) == QLatin1String("1")) {
            xml.writeEmptyElement(ss, QStringLiteral("Font"));
            xml.writeAttribute(ss, QStringLiteral("Bold"), QStringLiteral("1"));
        }
        const int decimals = parts.at(2).toInt();
        // Two decimals give "#,##0.00", none "#,##0".
        if (decimals >= 0) {
            xml.writeEmptyElement(ss, QStringLiteral("NumberFormat"));
            xml.writeAttribute(ss, QStringLiteral("Format"),
                               decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Rapor"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    // A widest text of 10 characters gives (10 + 2) * 5.25 = 63.00 points; the clamp keeps widths
    // between 21 and 535.5.
    for (int c = 0; c < cells.columnCount(); ++c) {
        xml.writeEmptyElement(ss, QStringLiteral("Column"));
        // As wide as the column's longest text: about 5.25 points a character.
        xml.writeAttribute(ss, QStringLiteral("Width"),
                           QString::number((std::clamp(cells.widestText(c), 2, 100) + 2) * 5.25, 'f', 2));
    }
    // A row without cells is still written, so that the rows after it keep their places.
    for (const std::vector<Cell>& row : rows) {
        xml.writeStartElement(ss, QStringLiteral("Row"));
        // The column a cell takes when it has no Index. Only a cell after a gap states its own,
        // counted from 1: with cells in columns 0 and 3, the second gets Index 4.
        int next = 0;
        for (const Cell& cell : row) {
            xml.writeStartElement(ss, QStringLiteral("Cell"));
            if (cell.column != next)
                xml.writeAttribute(ss, QStringLiteral("Index"), QString::number(cell.column + 1));
            xml.writeAttribute(ss, QStringLiteral("StyleID"), cell.style);
            xml.writeStartElement(ss, QStringLiteral("Data"));
            xml.writeAttribute(ss, QStringLiteral("Type"), cell.number ? QStringLiteral("Number") : QStringLiteral("String"));
            // Fifteen significant digits hide binary rounding noise, and QString::number writes a
            // decimal point whatever the locale.
            xml.writeCharacters(cell.number ? QString::number(cell.value, 'g', 15) : ExportFile::documentText(cell.item->text));
            xml.writeEndElement();
            xml.writeEndElement();
            next = cell.column + 1;
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Table
    xml.writeEndElement(); // Worksheet
    xml.writeEndElement(); // Workbook
    xml.writeEndDocument();
    return out;
}

// The document is complete in memory before the file is touched.
void XmlSpreadsheetExport::write(const PreparedReport& report, const QString& path)
{
    ExportFile::write(path, toBytes(report));
}

} // namespace velmora::report
