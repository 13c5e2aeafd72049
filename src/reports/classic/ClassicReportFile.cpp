/*
 * Reads a classic report file and splits it into an SQL statement, an optional output type and a
 * text layout. read finds the file, checks that it is text, keeps a whole copy in "Rprs", takes
 * the statement and type off the top and writes the remaining layout to "Tsr". scanLayout then
 * works on that layout and collects the title, the detail lines, the fields their markers name and
 * the group field. Failures to load, check or write the layout end in an AppError.
 */
#include "reports/classic/ClassicReportFile.h"

#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/band/DesignFiles.h"
#include "reports/text/PlaceholderText.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>

namespace velmora {

namespace {

const QChar kEuro(0x20AC);

// Changes a to z only, so "i" becomes "I" and Turkish letters stay as they are: "Listesi" becomes
// "LISTESI", which findTitle matches through "LIST".
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

bool isOptionCharacter(QChar c)
{
    static const QString options = QStringLiteral(">+~|$:^_%") + kEuro;
    return options.contains(c);
}

// The markers of a line, brackets included, left to right.
QStringList markersOf(const QString& line)
{
    QStringList markers;
    qsizetype open = 0;
    qsizetype close = 0;
    // The search goes on one past the closing bracket, so a marker is not found twice.
    for (qsizetype from = 0; PlaceholderText::find(line, from, &open, &close); from = close + 1)
        markers.append(line.mid(open, close - open + 1));
    return markers;
}

} // namespace

QString ClassicReportFile::baseNameOf(const QString& reportName)
{
    return ReplaceFileExtension(reportName, QString());
}

QString ClassicReportFile::findTitle(const QStringList& layout)
{
    static const QStringList words = {QStringLiteral("LİSTESİ"), QStringLiteral("R A P O R U"), QStringLiteral("RAPORU"),
                                      QStringLiteral("L İ S T E S İ"), QStringLiteral("L I S T"), QStringLiteral("LIST"),
                                      QStringLiteral("R E P O R T"), QStringLiteral("REPORT")};
    QString title;
    for (const QString& line : layout) {
        const QString upper = asciiUpper(line);
        for (const QString& word : words) {
            if (upper.contains(word)) {
                title = line.trimmed();
                // Leaves the word loop only; later lines are still tried, so the last matching
                // line becomes the title. Without a match the title is empty.
                break;
            }
        }
    }
    return title;
}

// Strips a marker to its bare field name, step by step: "[~2TUTAR:N*M]" loses its brackets, then
// "~" and the digit after it, then "*M", then ":N", and gives "TUTAR".
QString ClassicReportFile::fieldNameOf(const QString& marker)
{
    QString name = marker;
    if (name.startsWith(QLatin1Char('[')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char(']')))
        name.chop(1);
    // Only a leading option character is taken here, so "[_STOK_KODU]" keeps its inner underscore
    // and gives "STOK_KODU".
    if (!name.isEmpty() && isOptionCharacter(name.at(0))) {
        const QChar option = name.at(0);
        name.remove(0, 1);
        // A digit belongs to the option only after "~" or "|"; after another option it stays part
        // of the name.
        if ((option == QLatin1Char('~') || option == QLatin1Char('|')) && !name.isEmpty() && name.at(0).isDigit())
            name.remove(0, 1);
    }
    name.remove(QLatin1String("*M"));
    name.remove(QLatin1String("/M"));
    // Each pass removes a colon and the one character after it, so "TUTAR:N:D" ends as "TUTAR". A
    // colon at the very end goes alone.
    for (qsizetype colon = name.indexOf(QLatin1Char(':')); colon >= 0; colon = name.indexOf(QLatin1Char(':')))
        name.remove(colon, 2);
    static const QString dropped = QStringLiteral(">~|^+ $[]") + kEuro;
    name.removeIf([](QChar c) { return dropped.contains(c); });
    return name;
}

ClassicReportFile ClassicReportFile::read(const QString& reportName, ReportContext& context, ReportServices& services)
{
    ClassicReportFile report;
    const QString reportFolder = context.rprFolder();
    // A name with a folder in it is resolved from the program folder, a bare name from the report
    // folder. In both cases m_reportName ends up as the file name alone, which the copies below
    // are named after.
    if (reportName.contains(QLatin1Char('\\')) || reportName.contains(QLatin1Char('/'))) {
        const QString native = PathResolver::toNativeSeparators(reportName);
        report.m_reportName = QFileInfo(native).fileName();
        report.m_path = PathResolver::resolve(programFolder(), reportName);
    } else {
        report.m_reportName = reportName;
        report.m_path = PathResolver::resolve(reportFolder, reportName);
    }
    // A copy in "RprSS" is written for a database that runs all of T-SQL itself.
    if (services.DatabaseSupports(DatabaseFeature::FullTsql)) {
        const QString serverCopy = PathResolver::resolve(programPath(QStringLiteral("RprSS")), report.m_reportName);
        if (QFileInfo(serverCopy).isFile())
            report.m_path = serverCopy;
    }

    QStringList lines;
    if (!TextLinesFile::load(report.m_path, &lines, &report.m_encoding))
        throw AppError(report.m_path + QLatin1Char(' ') + services.Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
    // A picture or a PDF put where a report belongs is refused before its bytes are copied anywhere.
    if (!TextLinesFile::isText(lines))
        throw AppError(report.m_path + QLatin1Char(' ') + services.Translate(QStringLiteral("Rapor Dosyasi Hatali")));
    // Saved before the type and statement are taken off, so this copy holds the whole file.
    TextLinesFile::save(PathResolver::resolve(ensureProgramSubFolder(QStringLiteral("Rprs")), report.m_reportName), lines,
                        report.m_encoding);
    if (lines.size() < 2)
        throw AppError(report.m_path + QLatin1Char(' ') + services.Translate(QStringLiteral("Rapor Dosyasi Hatali")));

    report.m_baseName = baseNameOf(report.m_reportName);
    // The second line is an output type only when it reads as a number without its spaces, as " 7
    // " does. Otherwise it is already the first layout line and stays in the list.
    QString typeText = lines.at(1);
    typeText.remove(QLatin1Char(' '));
    bool ok = false;
    int type = typeText.toInt(&ok);
    if (ok) {
        // Type 7 needs a design of the same base name: for SATIS.RPR, SATIS.FR3 in the design
        // folder. Without that file the report falls back to type 2.
        if (type == 7) {
            const QString design = PathResolver::resolve(context.fr3Folder(), report.m_baseName + QStringLiteral(".FR3"));
            if (!QFileInfo(design).isFile())
                type = 2;
        }
        report.m_outputType = type;
        // The context is changed only when the file names a type; otherwise it keeps its earlier
        // value.
        context.ListOutputType = type;
        // Must come before takeFirst, which moves the lines up by one.
        lines.removeAt(1);
    }
    report.m_statement = lines.takeFirst();
    report.m_layout = lines;

    report.m_layoutPath = PathResolver::resolve(ensureProgramSubFolder(QStringLiteral("Tsr")), report.m_reportName);
    if (!TextLinesFile::save(report.m_layoutPath, report.m_layout, report.m_encoding))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(report.m_layoutPath));
    // Needs m_layout and m_reportName, both set by now.
    report.scanLayout();
    return report;
}

void ClassicReportFile::scanLayout()
{
    m_title = findTitle(m_layout);
    // With ".SBL" in the file name every layout line counts as a detail line.
    const bool template_ = m_reportName.toUpper().contains(QLatin1String(".SBL"));
    for (const QString& line : m_layout) {
        if (template_ || PlaceholderText::isDetailLine(line))
            m_detailLines.append(line);
    }
    // The kind is looked up in the whole layout, so a plain "[TUTAR]" in a detail line is numeric
    // when a total line has "[TUTAR:N]". ":N" is tried before ":D"; with neither the field stays
    // text.
    const QString wholeText = m_layout.join(QLatin1Char('\n')).toUpper();
    for (const QString& line : m_detailLines) {
        for (const QString& marker : markersOf(line)) {
            const QString name = fieldNameOf(marker);
            // Row numbers and computed columns name no field of the statement.
            if (name.contains(QLatin1Char('#')) || name.contains(QLatin1Char('&')))
                continue;
            ClassicReportField field{name, ClassicReportField::Kind::Text};
            const QString upper = name.toUpper();
            if (wholeText.contains(upper + QLatin1String(":N")))
                field.kind = ClassicReportField::Kind::Numeric;
            else if (wholeText.contains(upper + QLatin1String(":D")))
                field.kind = ClassicReportField::Kind::Date;
            // Added once per marker, so a field used twice in the detail lines is listed twice.
            m_fields.append(field);
        }
    }
    // Only the last detail line can name the group field, through its first marker with "^" right
    // after the bracket: "[^SEHIR]" gives "SEHIR".
    if (!m_detailLines.isEmpty()) {
        for (const QString& marker : markersOf(m_detailLines.last())) {
            if (marker.size() > 1 && marker.at(1) == QLatin1Char('^')) {
                m_groupField = fieldNameOf(marker);
                break;
            }
        }
    }
}

} // namespace velmora
