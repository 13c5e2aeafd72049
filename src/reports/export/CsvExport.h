#pragma once

#include <QString>

namespace velmora {

class ReportRowSource;

// The CSV file of a dataset: code page 1254, CR LF, no byte-order mark; line 1 the field
// names, then one line a row, from the first row to the end (the data then stands at its
// end). Every value is the field's display text in double quotes (quotes inside doubled)
// followed by ";"; a text field's value that an office program would read as a formula gets
// "'" before it (SpreadsheetText), numbers stay as they are. The file is replaced only when
// it is complete; a failure raises AppError naming the file.
class CsvExport {
public:
    // The file a name stands for: its file-name part upper-cased without ".XLSX", ".XLS"
    // and ".RPR", then ".csv" ("/x/Export/Rapor1.RPR" -> "/x/Export/RAPOR1.csv").
    static QString fileNameOf(const QString& fileName);
    // Writes the file and returns its path.
    static QString write(const QString& fileName, ReportRowSource& data);
    // One value as it stands in a line.
    static QString quoted(const QString& value);
};

} // namespace velmora
