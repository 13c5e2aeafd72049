// Saved views, printing, exports and the workbook page of the preview window.
#include "reporttool/ui/TFReportingToolPreview.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/IniFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/FilterCriteriaText.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/MailExport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reports/CoreReportServices.h"
#include "reports/mail/ReportMail.h"
#include "reporttool/PreviewStatements.h"
#include "reporttool/PreviewViewText.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/GridPageSetupDialog.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/TFReportingViews.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTableWidget>

namespace velmora {

namespace {

// The name is both the caption of a view and the section of its stored text. SaveView and
// RestoreView must build it alike: with another format, RestoreView would not find the section of
// a stored view and would throw.
QString viewName(int n)
{
    return QStringLiteral("Görünüm %1").arg(n);
}

// "PDF (*.pdf)|*.pdf" as a file dialog filter.
QString dialogFilter(const QString& filter)
{
    // The parts are pairs of description and mask. "PDF|*.pdf|Text (*.txt)|*.txt" gives "PDF
    // (*.pdf);;Text (*.txt)": the mask is added only where the description has no bracket. A last
    // part without a partner is dropped.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts.at(i).contains(u'(') ? parts.at(i) : parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + u')');
    return out.join(QStringLiteral(";;"));
}

QString withSuffix(const QString& path, const QString& suffix)
{
    // The comparison ignores case, so "list.PDF" stays as it is for "pdf", while "list" becomes
    // "list.pdf".
    const QFileInfo info(path);
    if (info.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    // The extra 1 takes the dot away with the suffix: "list.txt" is cut to 8 - 3 - 1 = 4
    // characters, "list". Only the last suffix goes, so "a.b.txt" becomes "a.b.pdf".
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + u'.' + suffix;
}

} // namespace

// Returns an empty string when the user cancels, which callers take as the end of the command. The
// seam receives the filter in its "text|mask" form; only the Qt dialog gets the converted one.
QString TFReportingToolPreview::askSave(const QString& title, const QString& filter) const
{
    if (seams.askSaveFile)
        return seams.askSaveFile(title, filter);
    return QFileDialog::getSaveFileName(const_cast<TFReportingToolPreview*>(this), title, QString(),
                                        dialogFilter(filter));
}

void TFReportingToolPreview::updateViewButtons()
{
    // Views are numbered 1 to 5 and the button list starts at 0, hence n - 1. Without a designer
    // every button is hidden.
    for (int n = 1; n <= 5; ++n) {
        QAction* button = m_viewButtons.at(n - 1);
        const bool filled = m_designer && isViewFilled(m_designer->Preview(n));
        button->setVisible(filled);
        button->setEnabled(filled);
    }
}

void TFReportingToolPreview::SaveViewCommand()
{
    if (!m_designer)
        return;
    QStringList names;
    QList<bool> filled;
    int focused = 0;
    for (int n = 1; n <= 5; ++n) {
        names.append(m_designer->PreviewCaption(n));
        filled.append(isViewFilled(m_designer->Preview(n)));
        if (m_viewButtons.at(n - 1)->isChecked())
            focused = n - 1;
    }
    // The chooser works with rows from 0, in the order of names and filled. An answer outside 0 to
    // 4, such as -1, saves nothing.
    const int row = seams.chooseView ? seams.chooseView(names, filled, focused)
                                     : TFReportingViews::choose(names, filled, focused, this);
    if (row >= 0 && row < 5)
        SaveView(row);
}

// Takes an index from 0 to 4 and writes slot index + 1. The grid layout and the filter text share
// one ini section, and the page settings travel with them in the same stream. Both definitions
// receive the stream, but only m_designer is saved.
void TFReportingToolPreview::SaveView(int index)
{
    const int n = index + 1;
    const QString name = viewName(n);
    IniFile ini = IniFile::fromText(QString());
    GridLayoutStore::save(*FGridView, ini, name);
    ini.writeString(name, QStringLiteral("Filter"), filterCriteriaToText(m_criteria));
    const QByteArray stream = PreviewViewText{ini.text(), m_page}.toBytes();
    if (!m_designer->FForPreview && !m_designer->isNew()) {
        // A definition read without its views would write its empty ones over the stored
        // four others: they are read first.
        TVlmReportDesigner stored;
        stored.SetCnn(m_designer->Cnn());
        stored.SetCnnList(m_designer->CnnList());
        stored.FDBName = m_designer->FDBName;
        // A failed read ends the command before either definition has been touched.
        if (!stored.LoadReport(reportGuidText(m_designer->ReportId()), true))
            abortSilently(); // its message has been shown
        for (TVlmReportDesigner* definition : {m_designer, OrgDesigner()}) {
            if (!definition)
                continue;
            // All five slots are taken over, including the one being saved; the loop further down
            // then puts the new stream over slot n.
            for (int other = 1; other <= 5; ++other) {
                definition->Preview(other) = stored.Preview(other);
                definition->SetPreviewCaption(other, stored.PreviewCaption(other));
            }
            // The flag records that the stored views are now in this definition, so the next save
            // skips the read.
            definition->FForPreview = true;
        }
    }
    for (TVlmReportDesigner* definition : {m_designer, OrgDesigner()}) {
        if (!definition)
            continue;
        definition->Preview(n) = stream;
        definition->SetPreviewCaption(n, name);
    }
    // A slot that was empty until now has a hidden, disabled button, so the buttons are brought up
    // to date before this one is checked.
    updateViewButtons();
    m_viewButtons.at(index)->setChecked(true);
    m_designer->SaveReport();
}

// Makes a stored view current: page settings, grid layout, filter and sort, then the query. An
// empty slot is passed over silently, while a filled one that cannot be read throws.
void TFReportingToolPreview::RestoreView(int n)
{
    if (!m_designer || n < 1 || n > 5)
        return;
    const QByteArray stream = m_designer->Preview(n);
    if (stream.size() < 10)
        return;
    // Everything is read before anything changes: a view that cannot be read leaves the
    // window as it was.
    const std::optional<PreviewViewText> view = PreviewViewText::fromBytes(stream);
    const QString name = viewName(n);
    const IniFile ini = IniFile::fromText(view ? view->layout : QString());
    // Starts as an empty filter, so a view saved without one restores to no filter. Only a text
    // that cannot be parsed leaves the optional without a value, and the check below then refuses
    // the view.
    std::optional<FilterCriteria> criteria = FilterCriteria();
    const QString filterText = ini.readString(name, QStringLiteral("Filter"));
    if (!filterText.isEmpty())
        criteria = filterCriteriaFromText(filterText);
    if (!view || !ini.sectionExists(name) || !criteria)
        throw AppError(QStringLiteral("Görünüm okunamadı."));
    m_viewButtons.at(n - 1)->setChecked(true);
    m_page = view->page;
    GridLayoutStore::restore(*FGridView, ini, name);
    m_criteria = *criteria;
    // The filter row's editors show the restored filter, as if typed.
    if (FilterRow* row = FGridView->filterRow())
        row->setCriteria(m_criteria);
    if (FilterBox* box = FGridView->filterBox())
        box->refresh();
    // Both texts are built after the restore, because the order is read from the grid's restored
    // sort. The data set is reopened last, when both are in place, so it is queried once.
    FGridFilter = gridFilterText(m_criteria);
    FGridOrder = GridOrderText(FGridView->sortOrder());
    reopen(*gridData());
}

namespace {

// The spreadsheet's print: the sheet holds the grid's rows, on margins of 12.7 mm.
constexpr double kSheetMargin = 12.7;

} // namespace

void TFReportingToolPreview::PreviewCommand()
{
    if (!m_designer)
        return;
    LoadPrintDesign(m_page, *m_designer);
    const int page = m_pc->currentIndex();
    if (page != PageGrid && page != PageExcel)
        return;
    // Printing lays out every row, while the grid may have read only its first pages. The seam
    // below also runs after this, so it sees the full rows.
    allRows();
    if (seams.showPrintPreview) {
        seams.showPrintPreview(*this);
        return;
    }
    GridPrinter printer(*FGridView, m_designer->ReportCaption(), m_page.printSettings(page == PageExcel ? kSheetMargin : -1));
    printer.preview(this);
}

// The grid page and the workbook page both print from the grid, not from the cells of m_sheet; the
// other pages print the prepared report. The grid printer is given the preview's print request,
// the same one on which RunDynamic sets its raw print hook.
void TFReportingToolPreview::PrintCommand()
{
    const int page = m_pc->currentIndex();
    if (page == PageGrid || page == PageExcel) {
        allRows();
        GridPrinter printer(*FGridView, m_designer->ReportCaption(),
                            m_page.printSettings(page == PageExcel ? kSheetMargin : -1));
        printer.print(m_frxPreview->printRequest());
        return;
    }
    m_frxPreview->print();
}

void TFReportingToolPreview::PageSetupCommand()
{
    LoadPrintDesign(m_page, *m_designer);
    // The seam or the dialog changes m_page in place. Grid printing, PDF export and SaveView all
    // take their settings from there.
    if (seams.editPage)
        seams.editPage(m_page);
    else
        GridPageSetupDialog::edit(m_page, this);
}

void TFReportingToolPreview::PdfCommand()
{
    // Pages other than the grid and the workbook show a prepared report, which the preview exports
    // itself.
    const int page = m_pc->currentIndex();
    if (page != PageGrid && page != PageExcel) {
        m_frxPreview->exportAs(report::ReportPreview::ExportFormat::Pdf);
        return;
    }
    if (page == PageGrid)
        LoadPrintDesign(m_page, *m_designer);
    // The name is asked before the rows are fetched, so a cancelled dialog does not cost the
    // reading of a large result.
    const QString path = askSave(QStringLiteral("PDF"), QStringLiteral("PDF Dosyası (*.pdf)|*.pdf"));
    if (path.isEmpty())
        return;
    allRows();
    GridPrinter printer(*FGridView, m_designer->ReportCaption(), m_page.printSettings(page == PageExcel ? kSheetMargin : -1));
    printer.exportPdf(withSuffix(path, QStringLiteral("pdf")));
}

void TFReportingToolPreview::ExcelCommand()
{
    if (m_pc->currentIndex() != PageGrid) {
        m_frxPreview->exportAs(report::ReportPreview::ExportFormat::Xlsx);
        return;
    }
    const QString chosen = askSave(action(QStringLiteral("AExcel"))->text(),
                                   QStringLiteral("Excel Çalışma Kitabı (*.xlsx)|*.xlsx"));
    if (chosen.isEmpty())
        return;
    // The suffix is settled before the export, so the file written and the file opened afterwards
    // have the same path.
    const QString path = withSuffix(chosen, QStringLiteral("xlsx"));
    allRows();
    GridExporter(*FGridView->model()).exportTo(path, GridExporter::Format::Xlsx, m_designer->ReportCaption());
    openAfterPause(path);
}

void TFReportingToolPreview::HtmlCommand()
{
    // HTML is made from the grid only; on other pages the command does nothing.
    if (m_pc->currentIndex() != PageGrid)
        return;
    const QString chosen = askSave(action(QStringLiteral("AHtml"))->text(),
                                   QStringLiteral("Web Sayfası (*.html)|*.html"));
    if (chosen.isEmpty())
        return;
    const QString path = withSuffix(chosen, QStringLiteral("html"));
    allRows();
    GridExporter(*FGridView->model()).exportTo(path, GridExporter::Format::Html, m_designer->ReportCaption());
    openAfterPause(path);
}

void TFReportingToolPreview::MailCommand()
{
    // A report still being prepared is not sent, nor is one without pages.
    if (FBusy || m_frxPreview->report().pages.empty())
        return;
    report::MailExport mail;
    // The preview's mail data is turned into the type ReportMail expects, with message going to
    // text. The callback captures nothing, so it does not depend on this window.
    mail.onSend = [](const report::MailExportInfo& info, const QStringList& files) {
        MailExportInfo out;
        out.address = info.address;
        out.subject = info.subject;
        out.fromAddress = info.fromAddress;
        out.fromName = info.fromName;
        out.company = info.company;
        out.text = info.message;
        // Each entry is the file's path, "=" and a text of its own; the path goes before "=".
        for (const QString& file : files)
            out.exportedFiles.append(file + QLatin1Char('='));
        return ReportMail::instance().frxMailExport1SendMail(out, nullptr, nullptr);
    };
    // The file is named after the report's id, so mails of different reports do not share an
    // attachment path.
    const QString path = QDir(QDir::tempPath()).filePath(reportGuidText(m_designer->ReportId()) + QStringLiteral(".pdf"));
    mail.send(m_frxPreview->report(), path);
}

QString TFReportingToolPreview::excelWorkFile() const
{
    // The path depends on the report's id alone, so a file found there may come from another
    // window or run. LoadExcelPage therefore compares m_sheetPath and does not rely on the file's
    // existence.
    return QDir(QDir::tempPath()).filePath(reportGuidText(m_designer->ReportId()) + QStringLiteral(".xlsx"));
}

// Fills the table in two steps: the grid's rows are written to the work file if needed, then the
// file is read back into m_sheet. Reload forces the writing even when this window's file is still
// there.
void TFReportingToolPreview::LoadExcelPage(bool Reload)
{
    if (!m_designer)
        return;
    const QString path = excelWorkFile();
    // The work file is this window's once it wrote it; one left by an earlier run or by another
    // program on this computer holds other rows and is written anew.
    if (Reload || m_sheetPath != path || !QFileInfo::exists(path)) {
        // The cells hold the texts the grid shows, every row, groups expanded.
        allRows();
        GridExporter exporter(*FGridView->model());
        XlsxWorkbook book(path);
        XlsxWorksheet& sheet = book.addSheet(QString());
        const QStringList captions = exporter.captions();
        for (int c = 0; c < captions.size(); ++c)
            sheet.writeText(0, c, captions.at(c));
        // Row 0 holds the captions, so the data starts at 1.
        int row = 1;
        exporter.forEachRow([&](const GridExporter::Row& r) {
            for (int c = 0; c < r.texts.size(); ++c) {
                // Empty texts write no cell, but the column index and the row counter still move
                // on, so later values keep their place.
                if (!r.texts.at(c).isEmpty())
                    sheet.writeText(row, c, r.texts.at(c));
            }
            ++row;
        });
        book.save();
    }
    const XlsxSheet data = XlsxSheet::readFirstSheet(path);
    // QTableWidget's clear removes the items and headers but keeps the size, so rows and columns
    // are set from the file afterwards.
    m_sheet->clear();
    m_sheet->setRowCount(int(data.rows.size()));
    m_sheet->setColumnCount(data.columnCount);
    for (int r = 0; r < int(data.rows.size()); ++r) {
        const QStringList& cells = data.rows[size_t(r)];
        // A row can hold fewer cells than the table has columns; the rest stay without an item, as
        // blank cells do. The table owns the items it is given.
        for (int c = 0; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                m_sheet->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        }
    }
    // Set once the file has been written and read. If the first load throws before this, the path
    // stays empty and SaveExcelCommand has nothing to copy.
    m_sheetPath = path;
}

void TFReportingToolPreview::SaveExcelCommand()
{
    if (m_sheetPath.isEmpty())
        return;
    const QString chosen = askSave(QStringLiteral("Kaydet"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx)|*.xlsx"));
    if (chosen.isEmpty())
        return;
    QFile source(m_sheetPath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1 okunamadı: %2").arg(m_sheetPath, source.errorString()));
    // What is saved are the bytes of the work file, not the cells of m_sheet. They are all in
    // memory before the target is replaced.
    const QByteArray bytes = source.readAll();
    const QString target = withSuffix(chosen, QStringLiteral("xlsx"));
    QString error;
    if (!FileWriter::replaceFile(target, bytes, true, &error))
        throw AppError(QStringLiteral("%1 yazılamadı: %2").arg(target, error));
}

void TFReportingToolPreview::openAfterPause(const QString& path)
{
    // Each export gets a timer of its own, so several files can wait side by side. The window is
    // also the context of the connection: if it is destroyed within the 4000 ms, the file is not
    // opened.
    auto* timer = new ClockTimer(this);
    timer->setInterval(4000);
    m_opens.append({timer, path});
    connect(timer, &ClockTimer::timeout, this, [this, timer, path] {
        timer->stop();
        for (qsizetype i = 0; i < m_opens.size(); ++i) {
            // The entry is found by its timer, not by its path, because the same path can be
            // waiting twice after two quick exports.
            if (m_opens.at(i).first == timer)
                m_opens.removeAt(i);
        }
        // The timer is still emitting the signal that runs this code, so it is deleted only after
        // control returns to the event loop.
        timer->deleteLater();
        ReportServices& services = seams.services ? *seams.services : CoreReportServices::program();
        // An exception must not travel out through Qt's event loop, so the opening runs inside
        // guarded.
        guarded([&] { services.OpenDocument(path); });
    });
    timer->start();
}

QStringList TFReportingToolPreview::pendingOpens() const
{
    QStringList paths;
    for (const auto& open : m_opens)
        paths.append(open.second);
    return paths;
}

} // namespace velmora
