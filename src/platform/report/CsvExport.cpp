/*
 * Turns prepared pages into semicolon-separated text: toBytes() walks the cell matrix row by row,
 * passes each filled cell through field() and converts the whole text to the ANSI code page at the
 * end, and write() hands those bytes to ExportFile.
 */
#include "platform/report/CsvExport.h"

#include "platform/CodePage.h"
#include "platform/SpreadsheetText.h"
#include "platform/report/CellMatrix.h"
#include "platform/report/ExportFile.h"

namespace velmora::report {

QString CsvExport::field(const QString& text)
{
    // Defused before quoting, so that an added "'" ends up inside the quotes.
    const QString value = SpreadsheetText::defused(text);
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvExport::toBytes(const PreparedReport& report)
{
    const CellMatrix cells(report);
    QString out;
    for (int r = 0; r < cells.rowCount(); ++r) {
        // Empty cells after the last filled one get no separators; a wholly empty row leaves last
        // at -1 and becomes a bare CR LF.
        int last = cells.columnCount() - 1;
        while (last >= 0 && !cells.at(r, last))
            --last;
        for (int c = 0; c <= last; ++c) {
            if (c > 0)
                out += QLatin1Char(';');
            if (const PreparedItem* item = cells.at(r, c))
                out += field(item->text);
        }
        out += QLatin1String("\r\n");
    }
    return CodePage::fromUnicode(out, CodePage::Ansi);
}

void CsvExport::write(const PreparedReport& report, const QString& path)
{
    ExportFile::write(path, toBytes(report));
}

} // namespace velmora::report
