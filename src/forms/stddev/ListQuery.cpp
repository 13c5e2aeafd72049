/*
 * Builds the list's SELECT and its restrictions from the filters the user set, and reopens the
 * dataset with them. The grid, date and tab filters form the user's condition, which also decides
 * whether the record limit holds. One path hands restrictions to the dataset (requery), the other
 * composes a whole statement (selectText) that reopenWith then runs.
 */
#include "forms/stddev/ListQuery.h"

#include "core/data/SelectText.h"
#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"

namespace velmora {

QString ListSelectText(const ListSelect& select)
{
    SelectParts parts;
    parts.distinct = select.distinct;
    parts.top = RowLimit(select.top);
    parts.columns = select.columns;
    parts.table = QLatin1Char('[') + select.table + QLatin1Char(']');
    parts.where = select.where;
    // A chosen sort field replaces the default order instead of being put before it.
    parts.order = select.sortField.isEmpty() ? select.order : select.sortField;
    return SelectText(parts);
}

// Joins the parts in the order given and skips empty ones: "A=1", "" and "B=2" give "A=1 AND B=2".
// No brackets are added, so a part with OR has to bring its own.
QString ComposeAllFilter(const QString& datasetFilter, const QString& boxAndTab, const QString& extra)
{
    QString all = datasetFilter;
    for (const QString& part : {boxAndTab, extra}) {
        if (part.isEmpty())
            continue;
        if (!all.isEmpty())
            all += QStringLiteral(" AND ");
        all += part;
    }
    return all;
}

void ListQuery::setDateRange(const QString& field, const ListDateRange& range)
{
    dateFilter = DateRangeCondition(field, range);
}

void ListQuery::selectTab(const QString& caption, const QString& field)
{
    tabFilter = TabCondition(caption, field);
}

QString ListQuery::userCondition() const
{
    QString condition = gridFilter;
    for (const QString& term : {dateFilter, tabFilter}) {
        if (term.isEmpty())
            continue;
        condition = condition.isEmpty() ? term : condition + QStringLiteral(" AND ") + term;
    }
    return condition;
}

// The limit holds only while the user has narrowed nothing: a maxRecords of "500" is returned
// without filters, and an empty text once a date, tab or grid filter is set.
QString ListQuery::top() const
{
    return userCondition().trimmed().isEmpty() ? maxRecords : QString();
}

ListRestrictions ListQuery::restrictions(const ListBranchScope& branches) const
{
    ListRestrictionInputs in;
    in.gridFilter = gridFilter;
    in.dateFilter = dateFilter;
    in.tabFilter = tabFilter;
    in.maxRecords = maxRecords;
    in.branchBoxVisible = branches.boxVisible;
    in.branchBoxValue = branches.boxValue;
    in.allowedBranches = branches.allowedBranches;
    in.hasKskodu = branches.hasKskodu;
    in.hasSkodu = branches.hasSkodu;
    in.hasSubeid = branches.hasSubeid;
    in.subeZorunlu = branches.subeZorunlu;
    return ComposeListRestrictions(in);
}

bool ListQuery::applyTo(TDDSet& list, const ListBranchScope& branches) const
{
    return ApplyListRestrictions(list, restrictions(branches));
}

void ListQuery::requery(TDDSet& list, const ListBranchScope& branches) const
{
    // An open list is reopened only when applyTo returns true; a closed one goes on to the open
    // below.
    if (applyTo(list, branches) && list.isActive())
        list.CloseOpen();
    if (list.isActive())
        return;
    try {
        list.open();
    } catch (const AppError& e) {
        // A table that lacks a column the list asks for gets it, and opens.
        ShowMsg(e.message());
        list.AlterTable();
    }
}

QString ListQuery::whereText(const QString& datasetFilter) const
{
    return ComposeAllFilter(datasetFilter, userCondition(), extraFilter);
}

QString ListQuery::selectText(TDDSet& list, const QString& sortField) const
{
    // The limit is also stored in the dataset, so this call changes list although the query itself
    // is const.
    list.eTop = top();
    ListSelect select;
    select.distinct = list.eDistinct;
    select.top = list.eTop;
    select.columns = list.eColumns;
    select.table = list.eTableName;
    select.where = whereText(list.eFilter);
    select.sortField = sortField;
    select.order = list.eOrder;
    return ListSelectText(select);
}

bool ListQuery::reopenWith(TDDSet& list, const QString& statement)
{
    if (statement == list.commandText() && list.isActive())
        return false;
    // Kept only from an open list; empty means there is nothing to go back to.
    const QString previous = list.isActive() ? list.commandText() : QString();
    list.close();
    list.eNotClrCT = true;
    list.setCommandText(statement);
    try {
        list.open();
    } catch (const std::exception&) {
        // The old statement is put back and run again, so a failing one leaves the user with the
        // earlier rows. The caller still gets the error.
        list.close();
        list.setCommandText(previous);
        if (!previous.isEmpty())
            list.open();
        throw;
    }
    return true;
}

QStringList ListQuery::tabCaptions(const QString& tabSql, const QString& tabs)
{
    // tabSql wins over the fixed lines. Its first column supplies the captions, and a query that
    // does not open gives none.
    if (tabSql.isEmpty())
        return tabs.isEmpty() ? QStringList() : TabCaptionsFromLines(tabs);
    QStringList captions;
    TDDSet* query = nullptr;
    if (OpenQueryDataSet(query, tabSql)) {
        QStringList values;
        for (query->first(); !query->eof(); query->next())
            values.append(query->field(0).asString());
        captions = TabCaptionsFromValues(values);
    }
    // Outside the block above, so a query that was created but not opened is closed too.
    if (query)
        query->close();
    return captions;
}

} // namespace velmora
