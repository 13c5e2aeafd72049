/*
 * Asks the dataset for one row of aggregates and keeps its values by upper-cased field name, from
 * which the footer texts are built. A refresh empties the values first, then fills them either
 * from a background read or at once. Setting a dataset neither clears nor reads anything, so a
 * refresh has to follow it.
 */
#include "platform/grid/GridFooterSums.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnSet.h"

#include <QStringList>
#include <utility>

namespace velmora {

GridFooterSums::GridFooterSums(const GridColumnSet& columns, std::function<void()> changed,
                               std::function<void(const QString&)> failed)
    : m_columns(columns)
    , m_changed(std::move(changed))
    , m_failed(std::move(failed))
{
}

GridFooterSums::~GridFooterSums()
{
    // The read's callbacks hold this object's address. The dataset is still used here, so it must
    // outlive this object or be unset first.
    cancel();
}

QString GridFooterSums::slot() const
{
    // The object's own address in hex keeps the slots of several live objects on one dataset
    // apart.
    return QStringLiteral("footer-%1").arg(quintptr(this), 0, 16);
}

void GridFooterSums::cancel()
{
    if (m_dataSet)
        m_dataSet->cancelBackgroundReads(slot());
}

void GridFooterSums::setDataSet(DataSet* dataSet)
{
    // Must come before the assignment, since it cancels on the dataset still held.
    cancel();
    m_dataSet = dataSet;
}

void GridFooterSums::refresh()
{
    m_values.clear();
    std::vector<int> columns;
    const QList<AggregateTerm> terms = m_columns.footerTerms(&columns);
    if (terms.isEmpty() || !m_dataSet || !m_dataSet->isActive()) {
        m_changed();
        return;
    }
    // Holds its own copy of the column indexes, as it may run after refresh has returned. Values
    // pair by position: with columns {2, 5}, row value 1 goes to column 5. An empty result stores
    // invalid values.
    const auto apply = [this, columns](const QueryResult& result) {
        const QVector<QVariant> row = result.rows.empty() ? QVector<QVariant>() : result.rows.front();
        for (size_t i = 0; i < columns.size(); ++i)
            m_values.insert(m_columns.at(columns[i]).fieldName.toUpper(), row.value(qsizetype(i)));
        m_changed();
    };
    if (m_dataSet->countsInBackground() && m_dataSet->statements()) {
        // Shows the emptied footers while the read is pending.
        m_changed();
        try {
            m_dataSet->readInBackground(slot(),
                                        m_dataSet->statements()->aggregateStatement(m_dataSet->commandText(), terms, {}),
                                        {}, apply, [this](const QString& message) { m_failed(message); });
        } catch (const AppError& e) {
            m_failed(e.message());
        }
        return;
    }
    try {
        apply(m_dataSet->aggregate(terms));
    } catch (const AppError& e) {
        m_failed(e.message());
        // The old values are already gone, so the footers must be redrawn on failure too.
        m_changed();
    }
}

QVariant GridFooterSums::value(const QString& fieldName) const
{
    return m_values.value(fieldName.toUpper());
}

QString GridFooterSums::text(const QString& fieldName) const
{
    const GridColumn* column = m_columns.find(fieldName);
    if (!column || column->footerKind == SummaryKind::None)
        return {};
    const QVariant v = value(fieldName);
    const DataField* field = m_dataSet ? m_dataSet->findField(fieldName) : nullptr;
    // A count is a number of rows, so the field's own format does not apply.
    if (column->footerKind == SummaryKind::Count || !field)
        return v.toString();
    if (!column->footerFormat.isEmpty()) {
        // A temporary field carries the footer's format, leaving the dataset's field unchanged.
        DataField copy(*m_dataSet, field->index(), field->fieldName(), FieldKind::Float, 0, FieldRole::Calculated);
        copy.setDisplayFormat(column->footerFormat);
        return copy.displayText(v);
    }
    return field->displayText(v);
}

QString GridFooterSums::line() const
{
    QStringList parts;
    for (const GridColumn& column : m_columns.all()) {
        if (column.footerKind != SummaryKind::None)
            parts.append(column.caption + QStringLiteral(": ") + text(column.fieldName));
    }
    return parts.join(QStringLiteral("   "));
}

} // namespace velmora
