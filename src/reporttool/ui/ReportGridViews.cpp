/*
 * Gives report grids their data, columns, summaries, lookup lists and sort text. A view is first
 * created over a dataset. Its columns are then matched to the dataset's fields, after which
 * summaries, lookups and captions work on those columns. The column list in the view is the shared
 * state: the routines edit it in place, and the grid learns of it only when columnsChanged() is
 * called. Callers that batch several steps use the variants that leave this call to them.
 */
#include "reporttool/ui/ReportGridViews.h"

#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/CheckBoxColumn.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QTableView>

#include <algorithm>

namespace velmora {

GridView* CreateServerModeView(QWidget* owner)
{
    return new GridView(owner);
}

GridView* CreateServerModeViewOn(QWidget* owner, DataSet* pagedSource)
{
    auto* view = CreateServerModeView(owner);
    if (pagedSource) {
        // Paged mode is set only while the source is closed; one already open is shown in the mode
        // it has.
        if (!pagedSource->isActive())
            pagedSource->setPaged(true);
        view->setDataSet(pagedSource);
    }
    return view;
}

GridView* CreateDBViewOn(QWidget* owner, DataSet* query)
{
    auto* view = new GridView(owner);
    view->setDataSet(query);
    return view;
}

void FreeGridView(GridView*& view)
{
    if (!view)
        return;
    // The view lets go of its data before it is destroyed. Because the pointer is passed by
    // reference and cleared, a second call returns at once.
    view->setDataSet(nullptr);
    delete view;
    view = nullptr;
}

QString GetGridSortText(const GridView& view)
{
    std::vector<const GridColumn*> sorted;
    for (const GridColumn& column : view.columns()) {
        if (column.sortOrder != SortDirection::None)
            sorted.push_back(&column);
    }
    // The stable sort leaves columns with equal sort indexes in their order on the grid.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GridColumn* a, const GridColumn* b) { return a->sortIndex < b->sortIndex; });
    QString text;
    for (const GridColumn* column : sorted) {
        text += column->fieldName;
        if (column->sortOrder == SortDirection::Descending)
            text += QStringLiteral(" DESC ");
        text += QLatin1Char(',');
    }
    // Each column adds a trailing comma, so "ADI,TUTAR DESC ," loses its last character here. With
    // no sorted column the text is empty and chop does nothing.
    text.chop(1);
    return text;
}

void MatchGridColumns(GridView& view)
{
    DataSet* data = view.dataSet();
    if (!data)
        return;
    auto& columns = view.columns();
    for (int i = 0; i < data->fieldCount(); ++i) {
        const DataField& field = data->field(i);
        // A column that already exists keeps its caption and visibility; only fields without a
        // column get a new one, at the end.
        if (view.column(field.fieldName()))
            continue;
        GridColumn column;
        column.fieldName = field.fieldName();
        column.caption = field.displayLabel();
        column.visible = field.isVisible();
        columns.push_back(column);
    }
    // A closed dataset removes nothing, so columns stay while its fields may not be known yet.
    if (data->isActive()) {
        for (auto it = columns.end(); it != columns.begin();) {
            --it;
            // The walk runs from the back: erase returns the position after the removed column,
            // which was already checked, and the next decrement lands on the one before it.
            if (!data->findField(it->fieldName))
                it = columns.erase(it);
        }
    }
}

void SyncGridColumns(GridView& view)
{
    if (!view.dataSet())
        return;
    MatchGridColumns(view);
    view.columnsChanged();
}

void SetCaptionsFromFieldNames(GridView& view)
{
    for (GridColumn& column : view.columns()) {
        // A caption that differs from the field name is left alone.
        if (!column.caption.isEmpty() && column.caption == column.fieldName)
            column.caption = CaptionFromFieldName(column.fieldName);
    }
    view.columnsChanged();
}

void SetGridSummaries(GridView& view, const TVlmReportDesigner& definition)
{
    for (const TVlmGridSumItem& item : definition.SummaryItems) {
        GridColumn* column = nullptr;
        for (GridColumn& c : view.columns()) {
            // There is no break, so of several columns with a matching name the last one takes the
            // item.
            if (gridColumnName(c.fieldName) == item.ColumnName)
                column = &c;
        }
        // Kinds 1 to 5 are applied; items of other kinds, or for a column the view lacks, are
        // skipped.
        if (!column || item.Kind == 0 || item.Kind < 0 || item.Kind > 5)
            continue;
        // Position picks the slot: 0 is the footer, 1 the group footer, any other value the group
        // row. The format below follows the same choice, so both must change together.
        SummaryKind* kind = item.Position == 0 ? &column->footerKind
            : item.Position == 1              ? &column->groupFooterKind
                                              : &column->groupKind;
        QString* format = item.Position == 0 ? &column->footerFormat
            : item.Position == 1             ? &column->groupFooterFormat
                                             : &column->groupFormat;
        // The format is copied only along with a change of kind; a slot already of this kind keeps
        // its own format.
        if (static_cast<int>(*kind) != item.Kind) {
            *kind = static_cast<SummaryKind>(item.Kind);
            *format = item.Format;
        }
    }
}

void ApplyGridSummaries(GridView& view, const TVlmReportDesigner& definition)
{
    SetGridSummaries(view, definition);
    view.columnsChanged();
}

void PrepareLookupColumn(GridView& view, int index, TVlmReportDesigner& definition)
{
    GridColumn& column = view.columns().at(size_t(index));
    // The number is one-based: field ADI at index 2 gives "ADI_3". It keeps the names apart when
    // two columns show the same field.
    const QString name = column.fieldName + QLatin1Char('_') + QString::number(index + 1);
    DataSet* query = nullptr;
    ReportDataSource* source = nullptr;
    definition.CreateDataset(query, source, name);
    // Cleared before anything can fail, so the early return and the failure branch both leave the
    // column without an old list.
    column.lookupList = nullptr;
    QString sql;
    try {
        sql = LookupListStatement(column.alternateCaption, column.properties.keyFieldNames,
                                  column.properties.listFieldNames);
    } catch (const AppError& e) {
        // The column shows its keys; the report runs on.
        ShowMsg(column.caption + QStringLiteral(" için liste kaynağı kabul edilmedi. ") + e.message());
        return;
    }
    query->setCommandText(sql);
    // The statement is tried on the connection before the query opens. A definition without a
    // connection ends in the same message as a failing statement.
    if (definition.Cnn() && TryExecSql(sql, *definition.Cnn())) {
        query->open();
        column.lookupList = query;
    } else {
        ShowMsg(column.caption + QStringLiteral(" için oluşturulan SQL hatalı.\r\r") + sql);
    }
}

void PrepareLookupColumns(GridView& view, TVlmReportDesigner& definition)
{
    for (int i = int(view.columns().size()) - 1; i >= 0; --i) {
        const GridColumn& column = view.columns().at(size_t(i));
        if (!column.alternateCaption.isEmpty() && column.properties.className == QLatin1String("TcxLookupComboBoxProperties"))
            PrepareLookupColumn(view, i, definition);
    }
}

void SetCheckBoxValues(GridView& view)
{
    const DataSet* data = view.dataSet();
    bool changed = false;
    for (GridColumn& column : view.columns()) {
        if (!isCheckBoxColumn(column))
            continue;
        CheckBoxValues& p = column.checkBox;
        p.nullAsUnchecked = true;
        // With no dataset or no matching field, the column is treated like a non-integer one.
        const DataField* field = data ? data->findField(column.fieldName) : nullptr;
        const bool integer = field && field->kind() == FieldKind::Integer;
        p.valueChecked = integer ? QStringLiteral("1") : QString();
        p.valueUnchecked = integer ? QStringLiteral("0") : QString();
        changed = true;
    }
    // The values are set directly on the columns, so the table's viewport is repainted here, and
    // only if a check-box column was found.
    if (changed && view.table())
        view.table()->viewport()->update();
}

} // namespace velmora
