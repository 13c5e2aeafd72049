/*
 * Turns a layout file into finished report lines and sends them, or the data behind them, to one
 * of the sinks. RunTextReport first settles the cases that need no filled lines, then loads the
 * layout, has fillLayout expand it and lets dispatch choose the output. The choice rests on the
 * extension found in the file name and on ListOutputType in the shared context. The detail source
 * can change on the way: a statement in the layout replaces it, and the Excel, XML and design
 * outputs then work on the new rows. Broken layouts and unreadable settings are thrown as
 * AppError.
 */
#include "reports/text/TextReportEngine.h"

#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/DetailSection.h"
#include "reports/text/HeadingFiller.h"
#include "reports/text/LayoutFillState.h"
#include "reports/text/LayoutStatement.h"
#include "reports/text/PlaceholderText.h"
#include "reports/text/PrinterCodes.h"
#include "reports/text/ReportQuery.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>

namespace velmora {

namespace {

// Surrounding blanks are accepted, so " 2 " gives 2; an empty or non-numeric text throws instead
// of falling back to a default.
int toInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

bool TextReportEngine::RunTextReport(const QString& fileName, ReportRowSource* master, ReportRowSource* detail,
                                     const QString& printerName)
{
    // The extensions are compared in upper case, so "list.lst" and "LIST.LST" take the same path.
    const QString upper = fileName.toUpper();
    const bool recordLayout = upper.contains(QLatin1String(".RPF"));
    const bool listLayout = upper.contains(QLatin1String(".LST"));
    const bool classicLayout = upper.contains(QLatin1String(".RPR"));
    // Writes to the shared context, so the changed type is still there after this call. It has to
    // come before the tests below and before dispatch, which read the same field.
    if (m_context.ListOutputType != 9 && recordLayout)
        m_context.ListOutputType = 0;

    // Once the password is accepted, the layout itself is opened for editing and no report is run.
    if ((recordLayout || listLayout) && m_context.ListOutputType == 4
        && m_services.AskPassword(QStringLiteral("Opadl Jfwqd Dryikjje"), QString())) {
        const QString path = classicLayout ? PathResolver::resolve(m_context.rprFolder(), fileName)
                                           : programPath(QStringLiteral("Tsr\\") + fileName);
        m_services.OpenInNotepad(path);
        return false;
    }
    // These two outputs work from the row source and the layout's name, so they return before the
    // layout is loaded and filled here.
    if (classicLayout && m_context.ListOutputType == 2) {
        exportToExcel(detail, fileName);
        return true;
    }
    if (classicLayout && m_context.ListOutputType == 1) {
        convertToReportDesign(master, fileName);
        return true;
    }

    const QString path = programPath(QStringLiteral("Tsr\\") + fileName);
    QStringList lines;
    // Load overwrites this with the encoding it found; dispatch passes it on so that a saved
    // report uses the layout's encoding.
    CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254;
    if (!TextLinesFile::load(path, &lines, &encoding))
        throw AppError(QStringLiteral("%1 Form Dosyasi Bulunamadi").arg(path));
    // Must follow the load and precede the filling, so that the content of a binary file is never
    // taken for statements or placeholders.
    if (!TextLinesFile::isText(lines))
        throw AppError(QStringLiteral("%1 bir metin tasarımı değil").arg(path));

    // The detail pointer goes in by reference and may come back pointing to the query's rows.
    // Filling ends before anything is sent out, so a layout that throws produces no partial
    // output.
    lines = fillLayout(std::move(lines), fileName, master, detail);
    dispatch(fileName, lines, encoding, master, detail, printerName);
    return false;
}

// Works through the list in place with one index. The headings and the detail section share a
// single state object for the whole pass, so both must be built on it before the first line is
// handled.
QStringList TextReportEngine::fillLayout(QStringList lines, const QString& layoutName, ReportRowSource* master,
                                         ReportRowSource*& detail)
{
    LayoutFillState state{m_context, m_services, layoutName};
    HeadingFiller headings(state);
    DetailSection section(state);
    qsizetype i = 0;
    while (i < lines.size()) {
        // A marker line is followed by its statement, and both are removed, so neither is printed.
        // With a marker at 0, a statement at 1 and a title at 2, the title ends up at 0 and is
        // handled next. The index does not move here, which lets several statements follow one
        // another; the last one run supplies the detail rows.
        while (i < lines.size() && LayoutStatement::isMarker(lines.at(i))) {
            lines.removeAt(i);
            // A marker on the last line has no statement after it; without this check the access
            // below would run past the end of the list.
            if (i >= lines.size())
                throw AppError(QStringLiteral("%1 tasarımında SQL satırı eksik").arg(layoutName));
            const QString statement = LayoutStatement::prepare(lines.at(i), m_services, layoutName);
            lines.removeAt(i);
            if (!m_query)
                throw AppError(QStringLiteral("%1 tasarımındaki SQL çalıştırılamadı: bağlantı yok").arg(layoutName));
            m_query->RunSQL(statement);
            detail = &m_query->rows();
        }
        // The removals may have used up the list, for instance when a statement ends the layout.
        if (i >= lines.size())
            break;
        if (PlaceholderText::isDetailLine(lines.at(i))) {
            // The section hands back an index from which the loop goes on with the line after it.
            i = section.run(lines, i, detail);
        } else {
            // Printer codes are decoded before the heading values go in, so the decoding never
            // sees text that came from the data.
            const QString decoded = PrinterCodes::decode(lines.at(i), m_services);
            lines[i] = headings.fill(decoded, master);
        }
        ++i;
    }
    return lines;
}

// Three named layouts take their output from a workstation setting and leave ListOutputType aside.
// Other .RPF layouts know just raw printing (9) and the window. For the rest the type decides, and
// a number without a case produces nothing.
void TextReportEngine::dispatch(const QString& fileName, const QStringList& lines, CodePage::TextEncoding encoding,
                                ReportRowSource* master, ReportRowSource* detail, const QString& printerName)
{
    const QString upper = fileName.toUpper();
    const int type = m_context.ListOutputType;
    // Has to be tested before the general .RPF branch, which would also match these names.
    if (upper.contains(QLatin1String("TCIN.RPF")) || upper.contains(QLatin1String("FFATURA.RPF"))
        || upper.contains(QLatin1String("OZFAT.RPF"))) {
        const int folio = toInteger(m_services.GetPcConfig(
            QStringLiteral("Printer"), QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
            QStringLiteral("0")));
        switch (folio) {
        case 0:
        case 2:
            showWindow(fileName, lines);
            break;
        case 1:
            printRaw(lines, printerName);
            break;
        case 3:
            exportToExcel(detail, fileName);
            break;
        case 4:
            saveTextFile(lines, encoding);
            break;
        default:
            break;
        }
        return;
    }
    if (upper.contains(QLatin1String(".RPF"))) {
        if (type == 9)
            printRaw(lines, printerName);
        else
            showWindow(fileName, lines);
        return;
    }
    const bool listLayout = upper.contains(QLatin1String(".LST"));
    switch (type) {
    case 0:
        showWindow(fileName, lines);
        break;
    case 1:
        convertToReportDesign(master, fileName);
        break;
    case 2:
        exportToExcel(detail, fileName);
        break;
    case 3:
        saveTextFile(lines, encoding);
        break;
    case 5:
        // The design's name comes from the upper-cased layout name: "stok.lst" runs "STOK.FR3".
        // Layouts that are not lists save their detail rows as XML under the same type.
        if (listLayout) {
            if (m_sinks.reportDesign)
                m_sinks.reportDesign->RunFastReportOnQuery(QString(upper).replace(QLatin1String(".LST"), QLatin1String(".FR3")),
                                                         detail);
        } else {
            saveXml(detail);
        }
        break;
    case 9:
        printRaw(lines, printerName);
        break;
    default:
        break;
    }
}

void TextReportEngine::showWindow(const QString& fileName, const QStringList& lines)
{
    if (m_sinks.textWindow)
        m_sinks.textWindow->showTextWindow(fileName, lines);
}

// The search for a partial match runs backwards: for "Lab" in {"Lab A", "Lab B"} the result is 1.
// An empty name would match the last entry, as each text contains the empty one, so callers must
// rule it out first.
int TextReportEngine::printerIndex(const QStringList& printers, const QString& name)
{
    const int exact = int(printers.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = int(printers.size()) - 1; i >= 0; --i) {
        if (printers.at(i).contains(name))
            return i;
    }
    return -1;
}

void TextReportEngine::printRaw(const QStringList& lines, const QString& printerName)
{
    RawPrintSink* sink = m_sinks.rawPrint;
    if (!sink)
        return;
    const QStringList printers = sink->printerNames();
    // An empty or unknown printer name leads to the choice dialog; a match prints without asking.
    const int index = printerName.isEmpty() ? -1 : printerIndex(printers, printerName);
    std::optional<QString> printer;
    if (index >= 0)
        printer = printers.at(index);
    else
        printer = sink->choosePrinter(printers, -1);
    // The user cancelled the choice, so nothing is printed.
    if (!printer)
        return;
    sink->printTextRaw(lines, *printer, m_context.PageHeading1, m_context.PageHeading2);
}

void TextReportEngine::exportToExcel(ReportRowSource* detail, const QString& fileName)
{
    if (m_sinks.excel)
        m_sinks.excel->ExportListToExcel(detail, fileName);
}

void TextReportEngine::saveTextFile(const QStringList& lines, CodePage::TextEncoding encoding)
{
    if (m_sinks.textFile)
        m_sinks.textFile->saveLines(lines, encoding);
}

void TextReportEngine::saveXml(ReportRowSource* detail)
{
    if (!m_sinks.xml)
        return;
    // The folder is fixed and so is the file name, so each export goes to the same path.
    const QString folder = ensureProgramSubFolder(QStringLiteral("Text"));
    m_sinks.xml->saveXml(detail, PathResolver::resolve(folder, QStringLiteral("XMLDosya.XML")));
}

// The sink keeps the prepared report between these calls: it must be prepared before it can be
// saved or shown, and a failed preparation ends here without a preview.
void TextReportEngine::convertToReportDesign(ReportRowSource* master, const QString& fileName)
{
    ReportDesignSink* sink = m_sinks.reportDesign;
    if (!sink || !sink->prepareFromLayout(master, fileName))
        return;
    // Separators are converted first so that a folder in the name is cut off with the extension;
    // only the last extension goes, so "A.B.RPR" gives "A.B.FR3".
    const QString base = QFileInfo(PathResolver::toNativeSeparators(fileName)).completeBaseName();
    const QString design = PathResolver::resolve(m_context.fr3Folder(), base + QStringLiteral(".FR3"));
    // An existing design is left alone, which keeps changes made to it. A failed save is only
    // reported, and the preview still opens.
    if (!QFileInfo::exists(design) && !sink->saveDesign(design))
        m_services.ShowMsg(design + QStringLiteral(" Tasarımı Kaydedilemedi"));
    sink->showPreview();
}

} // namespace velmora
