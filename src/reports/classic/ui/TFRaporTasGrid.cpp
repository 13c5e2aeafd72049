// The workbench's grid panel commands: exports, printing and grid designs.
#include "reports/classic/ui/TFRaporTas.h"

#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/ui/GridPrinter.h"
#include "reports/classic/WorkbenchQuery.h"
#include "reports/classic/ui/WorkbenchGridPanel.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>
#include <QLineEdit>

namespace velmora {

void TFRaporTas::ListeyiExceleGonder()
{
    // The window title names the file and the edit box supplies the heading. The extension also
    // decides the export format.
    m_grid->exportTo(QStringLiteral("xlsx"), windowTitle(), EBaslik->text());
}

void TFRaporTas::ListeyiHtmlGonder()
{
    m_grid->exportTo(QStringLiteral("html"), windowTitle(), EBaslik->text());
}

void TFRaporTas::OtomatikKolonGenisligi()
{
    m_grid->bestFitColumns();
}

void TFRaporTas::Yazdir()
{
    // Raises before a printer is made when the grid shows no open query.
    m_grid->requireRows();
    // The title heads every page, 12 points in the middle of the page header.
    GridPrintSettings settings;
    settings.titleOnEveryPage = true;
    settings.titlePt = 12;
    // The printer lives only until this method returns, so Preview must finish with it before
    // returning.
    GridPrinter printer(*DBG, EBaslik->text(), settings);
    Preview(printer);
}

void TFRaporTas::VelmoraExcel()
{
    // Rows come from the workbench's query, not from whatever the grid is bound to; the grid only
    // decides which columns are visible.
    m_grid->sendToWorkbook(m_query->current(), windowTitle());
}

// The title doubles as the file name, so it must be filled in and checked before any path is built
// from it. Only the statement line and the grid layout are kept, not the report layout below the
// statement.
void TFRaporTas::GridTasarimKaydet()
{
    const QString title = EBaslik->text();
    if (title.isEmpty()) {
        ShowMsg(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        EBaslik->setFocus();
        return;
    }
    WorkbenchGridPanel::checkDesignTitle(title);
    if (!Confirm(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")))
        return;
    const QString path = WorkbenchGridPanel::designPath(title);
    // A second question is asked only when a design of that title already exists.
    if (QFileInfo::exists(path) && !Confirm(title + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    m_grid->saveDesign(path, lines().value(0));
}

void TFRaporTas::GridTasarimAc()
{
    const QString path = Prompter::instance().askOpenFileName(QString(), ensureProgramSubFolder(QStringLiteral("RprX")),
                                                              QStringLiteral("*.*"));
    if (path.isEmpty())
        return;
    const IniFile ini(path);
    setLines(TextLinesFile::splitLines(WorkbenchGridPanel::designStatement(ini)));
    // Must come before restoreDesign(): running the statement binds the grid and makes its columns
    // anew, which would wipe out a layout restored earlier.
    SQLCalistir();
    m_grid->restoreDesign(ini);
    // Set last, over any title SQLCalistir filled in, so that saving again under it leads to the
    // same file name.
    EBaslik->setText(QFileInfo(path).fileName());
}

void TFRaporTas::RefreshColumns()
{
    m_grid->refreshColumns();
}

const QString& TFRaporTas::pendingDocument() const
{
    return m_grid->pendingDocument();
}

} // namespace velmora
