#pragma once

#include "platform/CodePage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct ReportContext;
class ReportServices;

// A field offered by a classic report for conditions, sorting and grouping.
struct ClassicReportField {
    enum class Kind { Text, Numeric, Date };
    QString name;
    Kind kind = Kind::Text;
    bool operator==(const ClassicReportField&) const = default;
};

// A classic report file (".RPR"): line 1 the SQL statement, line 2 optionally the output
// type, the rest a text layout. Reading it writes the layout into "Tsr" under the report's
// name for the text report engine and finds the title and the fields of its detail lines.
class ClassicReportFile {
public:
    // Reads the report as the query form opens it. A name without "\" or "/" is looked up
    // in the report folder, one with a folder is a full path. On SQL Server a copy under
    // "RprSS" takes precedence. Sets `ListOutputType` when the file carries an output type.
    // Raises when the file cannot be read or has fewer than two lines.
    static ClassicReportFile read(const QString& reportName, ReportContext& context, ReportServices& services);

    const QString& reportName() const { return m_reportName; }
    const QString& path() const { return m_path; }
    const QString& statement() const { return m_statement; }
    // The output type line's value (type 7 already turned into 2 when the design is missing).
    std::optional<int> outputType() const { return m_outputType; }
    const QStringList& layout() const { return m_layout; }
    CodePage::TextEncoding encoding() const { return m_encoding; }
    const QString& layoutPath() const { return m_layoutPath; }
    // The report name upper-cased without its last extension ("Gorusme.rpr" gives GORUSME, the
    // workbench's preview file "Rapor" gives RAPOR): its design is the base name and ".FR3".
    const QString& baseName() const { return m_baseName; }
    const QString& title() const { return m_title; }
    const QStringList& detailLines() const { return m_detailLines; }
    const QList<ClassicReportField>& fields() const { return m_fields; }
    // The field marked "^" in the last detail line; empty when none.
    const QString& groupField() const { return m_groupField; }

    static QString baseNameOf(const QString& reportName);
    // The last line naming a list or report, trimmed; empty when none.
    static QString findTitle(const QStringList& layout);
    // A clean column name from a marker: option characters, the decimals digit, the ":N" and
    // ":D" marks, million marks and blanks removed ("[$TUTAR:N]" and "[~2TUTAR]" give TUTAR).
    static QString fieldNameOf(const QString& marker);

private:
    void scanLayout();

    QString m_reportName;
    QString m_path;
    QString m_statement;
    std::optional<int> m_outputType;
    QStringList m_layout;
    CodePage::TextEncoding m_encoding = CodePage::TextEncoding::Cp1254;
    QString m_layoutPath;
    QString m_baseName;
    QString m_title;
    QStringList m_detailLines;
    QList<ClassicReportField> m_fields;
    QString m_groupField;
};

} // namespace velmora
