#include "platform/grid/ui/GridView.h"

#include "platform/Errors.h"
#include "platform/grid/ui/GridTable.h"
#include "platform/grid/ui/GroupByBox.h"

#include <QSet>
#include <algorithm>

namespace velmora {

QStringList GridView::groupedFields() const
{
    std::vector<const GridColumn*> grouped;
    for (const GridColumn& c : m_columns) {
        if (c.groupIndex >= 0)
            grouped.push_back(&c);
    }
    std::sort(grouped.begin(), grouped.end(), [](auto* a, auto* b) { return a->groupIndex < b->groupIndex; });
    QStringList out;
    for (const GridColumn* c : grouped)
        out.append(c->fieldName);
    return out;
}

void GridView::groupBy(const QStringList& fieldNames)
{
    std::vector<int> before;
    for (const GridColumn& c : m_columns)
        before.push_back(c.groupIndex);
    const QStringList groupedBefore = groupedFields();
    const QList<SortTerm> baseBefore = m_baseOrder;
    if (groupedBefore.isEmpty() && m_dataSet)
        m_baseOrder = sortOrder().isEmpty() ? m_dataSet->order() : sortOrder();
    for (GridColumn& c : m_columns)
        c.groupIndex = -1;
    int level = 0;
    for (const QString& name : fieldNames) {
        GridColumn* c = column(name);
        if (c && c->groupIndex < 0)
            c->groupIndex = level++;
    }
    const QStringList fields = groupedFields();
    if (fields.isEmpty()) {
        m_openGroups.clear();
        if (m_model)
            m_model->setGroups({});
        if (m_dataSet && m_dataSet->isActive() && !ownerSorts && !groupedBefore.isEmpty()) {
            m_grouping = true;
            try {
                m_dataSet->setOrder(m_baseOrder);
            } catch (const AppError& e) {
                showError(e.message());
            }
            m_grouping = false;
        } else if (ownerSorts && !groupedBefore.isEmpty()) {
            // The owner reads the list in its own order again.
            const QList<SortTerm> order = sortOrder().isEmpty() ? m_baseOrder : sortOrder();
            m_grouping = true;
            emit sortChanged(order);
            m_grouping = false;
        }
        columnsChanged();
        return;
    }
    rememberOpenGroups();
    const auto undo = [&] {
        for (size_t c = 0; c < m_columns.size() && c < before.size(); ++c)
            m_columns[c].groupIndex = before[c];
        m_baseOrder = baseBefore;
        columnsChanged();
    };
    // The groups first: a GROUP BY that fails leaves the list as it was.
    std::vector<GridGroup> groups;
    if (m_model && m_dataSet && m_dataSet->isActive() && !readGroups(&groups)) {
        undo();
        return;
    }
    QList<SortTerm> full;
    for (const QString& field : fields)
        full.append(SortTerm{field, false});
    const QList<SortTerm> rest = sortOrder().isEmpty() ? m_baseOrder : sortOrder();
    for (const SortTerm& term : rest) {
        if (!std::any_of(full.begin(), full.end(), [&term](const SortTerm& t) { return t.field.compare(term.field, Qt::CaseInsensitive) == 0; }))
            full.append(term);
    }
    m_grouping = true;
    emit sortChanged(full);
    if (m_dataSet && m_dataSet->isActive() && !ownerSorts) {
        try {
            m_dataSet->setOrder(full);
        } catch (const AppError& e) {
            m_grouping = false;
            showError(e.message());
            undo();
            return;
        }
    }
    m_grouping = false;
    if (m_model)
        showGroups(std::move(groups));
    columnsChanged();
}

void GridView::ungroup()
{
    for (GridColumn& c : m_columns) {
        if (c.groupIndex >= 0)
            c.visible = true;
    }
    groupBy({});
}

void GridView::addGroupLevel(const QString& fieldName, int position)
{
    const GridColumn* target = column(fieldName);
    if (!target)
        return;
    QStringList fields = groupedFields();
    fields.removeIf([&](const QString& f) { return f.compare(target->fieldName, Qt::CaseInsensitive) == 0; });
    fields.insert(std::clamp<qsizetype>(position, 0, fields.size()), target->fieldName);
    groupBy(fields);
}

void GridView::releaseGroupLevel(const QString& fieldName)
{
    GridColumn* released = column(fieldName);
    if (!released || released->groupIndex < 0)
        return;
    QStringList fields = groupedFields();
    fields.removeAll(released->fieldName);
    released->visible = true;
    groupBy(fields);
}

void GridView::updateGroupBox()
{
    QStringList fields;
    QStringList captions;
    for (const QString& field : groupedFields()) {
        fields.append(field);
        captions.append(column(field)->caption);
    }
    if (fields != m_groupBox->fields())
        m_groupBox->setLevels(fields, captions);
}

bool GridView::readGroups(std::vector<GridGroup>* groups)
{
    const QStringList fields = groupedFields();
    std::vector<GroupMeasure> measures;
    for (const GridColumn& c : m_columns) {
        if (c.groupKind != SummaryKind::None)
            measures.push_back({c.groupKind, c.fieldName});
    }
    const size_t rowMeasures = measures.size();
    for (const GridColumn& c : m_columns) {
        if (c.groupFooterKind != SummaryKind::None)
            measures.push_back({c.groupFooterKind, c.fieldName});
    }
    try {
        const QueryResult result = m_dataSet->aggregate(GroupTree::terms(measures), fields);
        *groups = GroupTree::build(result, static_cast<int>(fields.size()), measures, rowMeasures);
    } catch (const AppError& e) {
        showError(e.message());
        return false;
    }
    return true;
}

namespace {

// A group by its values from the first level, to find it again in groups read anew.
QString openKey(const GridGroup& g)
{
    QStringList parts;
    for (const QVariant& v : g.values)
        parts.append(v.isNull() ? QStringLiteral("\x01") : v.toString().toUpper());
    return parts.join(QChar(0x1F));
}

} // namespace

void GridView::rememberOpenGroups()
{
    if (!m_model || !m_model->isGrouped())
        return;
    m_openGroups.clear();
    for (const GridGroup& g : m_model->groups()) {
        if (g.expanded)
            m_openGroups.insert(openKey(g));
    }
}

void GridView::showGroups(std::vector<GridGroup> groups)
{
    // Groups that were open stay open.
    for (GridGroup& g : groups)
        g.expanded = m_openGroups.contains(openKey(g));
    m_model->setGroups(std::move(groups));
    applySpans();
}

void GridView::rebuildGroups()
{
    const QStringList fields = groupedFields();
    if (!m_model || !m_dataSet || !m_dataSet->isActive() || fields.isEmpty())
        return;
    // Groups are runs of rows only in a list read by them first; another order shows ungrouped.
    const QList<SortTerm> order = m_dataSet->order();
    for (qsizetype i = 0; !order.isEmpty() && i < fields.size(); ++i) {
        if (i >= order.size() || order.at(i).descending
            || order.at(i).field.compare(fields.at(i), Qt::CaseInsensitive) != 0) {
            m_model->setGroups({});
            applySpans();
            return;
        }
    }
    rememberOpenGroups();
    std::vector<GridGroup> groups;
    if (readGroups(&groups))
        showGroups(std::move(groups));
}

void GridView::applySpans()
{
    if (!m_model)
        return;
    m_table->clearSpans();
    const int columns = static_cast<int>(m_columns.size());
    const int from = m_model->groupTextColumn();
    if (columns - from < 2)
        return;
    for (int row : m_model->groupRows())
        m_table->setSpan(row, from, 1, columns - from);
}

void GridView::expandGroup(int group, bool expanded)
{
    if (!m_model)
        return;
    m_model->setExpanded(group, expanded);
    rememberOpenGroups();
    applySpans();
}

void GridView::expandAll(bool expanded)
{
    if (!m_model)
        return;
    m_model->setAllExpanded(expanded);
    rememberOpenGroups();
    applySpans();
}

} // namespace velmora
