/*
 * Keeps five saved views of the report grid, each holding the layout, the filter and the page
 * settings as one block of bytes in the report definition. SaveView builds that block, puts it
 * into the run's definition and the caller's, and stores the report; RestoreView reads it back and
 * applies it to the window. update shows a button for each filled view and has to follow any
 * change to them. Views are numbered 1 to 5 in the definition, while buttons and dialog rows count
 * from 0.
 */
#include "reporttool/ui/PreviewViews.h"

#include "core/datamodule/GridFilterSql.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/grid/FilterCriteriaText.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/PreviewViewText.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/PreviewControls.h"
#include "reporttool/ui/PreviewHost.h"
#include "reporttool/ui/PreviewSeams.h"
#include "reporttool/ui/TFReportingViews.h"

#include <QAction>

namespace velmora {

namespace {

// The name is both the caption and the section in the saved layout text. RestoreView looks for the
// same section, so a changed wording would make views already stored unreadable.
QString viewName(int n)
{
    return QStringLiteral("Görünüm %1").arg(n);
}

} // namespace

PreviewViews::PreviewViews(PreviewHost& host) : m_host(host) {}

void PreviewViews::update()
{
    const TVlmReportDesigner* definition = m_host.Designer();
    for (int n = 1; n <= 5; ++n) {
        QAction* button = m_host.controls().viewButtons.at(n - 1);
        const bool filled = definition && isViewFilled(definition->Preview(n));
        button->setVisible(filled);
        button->setEnabled(filled);
    }
}

void PreviewViews::SaveViewCommand()
{
    const TVlmReportDesigner* definition = m_host.Designer();
    if (!definition)
        return;
    QStringList names;
    QList<bool> filled;
    int focused = 0;
    for (int n = 1; n <= 5; ++n) {
        names.append(definition->PreviewCaption(n));
        filled.append(isViewFilled(definition->Preview(n)));
        // The dialog starts on the view whose button is down, or on the first row when none is.
        if (m_host.controls().viewButtons.at(n - 1)->isChecked())
            focused = n - 1;
    }
    const int row = m_host.previewSeams().chooseView ? m_host.previewSeams().chooseView(names, filled, focused)
                                              : TFReportingViews::choose(names, filled, focused, &m_host.widget());
    // A cancelled dialog gives -1, which falls outside the range and saves nothing.
    if (row >= 0 && row < 5)
        SaveView(row);
}

void PreviewViews::SaveView(int index)
{
    TVlmReportDesigner& definition = *m_host.Designer();
    const int n = index + 1;
    const QString name = viewName(n);
    IniFile ini = IniFile::fromText(QString());
    GridLayoutStore::save(*m_host.gridView(), ini, name);
    ini.writeString(name, QStringLiteral("Filter"), filterCriteriaToText(m_host.gridCriteria()));
    const QByteArray stream = PreviewViewText{ini.text(), m_host.pageSettings()}.toBytes();
    const QList<TVlmReportDesigner*> both{&definition, m_host.OrgDesigner()};
    if (!definition.FForPreview && !definition.isNew()) {
        // A definition read without its views would write its empty ones over the stored
        // four others: they are read first.
        TVlmReportDesigner stored;
        stored.SetCnn(definition.Cnn());
        stored.SetCnnList(definition.CnnList());
        stored.FDBName = definition.FDBName;
        if (!stored.LoadReport(reportGuidText(definition.ReportId()), true))
            abortSilently(); // its message has been shown
        for (TVlmReportDesigner* each : both) {
            if (!each)
                continue;
            // All five are copied, including the one being saved, so this has to come before the
            // new stream is written over view n.
            for (int other = 1; other <= 5; ++other) {
                each->Preview(other) = stored.Preview(other);
                each->SetPreviewCaption(other, stored.PreviewCaption(other));
            }
            // Marks the views as read, so the next save skips the load and keeps what is in
            // memory.
            each->FForPreview = true;
        }
    }
    for (TVlmReportDesigner* each : both) {
        if (!each)
            continue;
        each->Preview(n) = stream;
        each->SetPreviewCaption(n, name);
    }
    update();
    m_host.controls().viewButtons.at(index)->setChecked(true);
    // The caller's definition has been given the view in memory; the store is written through the
    // run's definition.
    definition.SaveReport();
}

void PreviewViews::RestoreView(int n)
{
    const TVlmReportDesigner* definition = m_host.Designer();
    if (!definition || n < 1 || n > 5)
        return;
    const QByteArray stream = definition->Preview(n);
    // Too short to hold a view, so an empty place is passed over without a message.
    if (stream.size() < 10)
        return;
    // Everything is read before anything changes: a view that cannot be read leaves the
    // window as it was.
    const std::optional<PreviewViewText> view = PreviewViewText::fromBytes(stream);
    const QString name = viewName(n);
    const IniFile ini = IniFile::fromText(view ? view->layout : QString());
    // Starts as an empty filter, so a view saved without one restores as unfiltered. It has no
    // value only when a filter text is there but cannot be read, which is reported below.
    std::optional<FilterCriteria> criteria = FilterCriteria();
    const QString filterText = ini.readString(name, QStringLiteral("Filter"));
    if (!filterText.isEmpty())
        criteria = filterCriteriaFromText(filterText);
    if (!view || !ini.sectionExists(name) || !criteria)
        throw AppError(QStringLiteral("Görünüm okunamadı."));
    // Stands ahead of the first change, so a filter refused here leaves the button, page settings
    // and grid untouched.
    CheckFilterCriteria(criteria->root);
    m_host.controls().viewButtons.at(n - 1)->setChecked(true);
    m_host.pageSettings() = view->page;
    GridView& grid = *m_host.gridView();
    GridLayoutStore::restore(grid, ini, name);
    // The filter row's editors show the restored filter, as if typed.
    if (FilterRow* row = grid.filterRow())
        row->setCriteria(*criteria);
    if (FilterBox* box = grid.filterBox())
        box->refresh();
    m_host.ApplyGridView(*criteria);
}

} // namespace velmora
