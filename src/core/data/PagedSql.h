#pragma once

#include "platform/dataset/PagedStatements.h"

namespace velmora {

// Count, page, order and aggregate statements around a list's own SELECT, in T-SQL; the page
// clause is the one thing that differs: OFFSET .. FETCH on SQL Server, LIMIT .. OFFSET for
// the local file (whose translator takes it as it is). The SELECT is read as tokens, so text
// in literals and brackets never counts as its ORDER BY.
class PagedSql : public PagedStatements {
public:
    explicit PagedSql(bool sqlServer) : m_sqlServer(sqlServer) {}

    bool canPage(const QString& select) const override;
    QString countStatement(const QString& select) const override;
    QString pageStatement(const QString& select, const QStringList& keyColumns, int offset, int count,
                          bool fromEnd) const override;
    QList<SortTerm> pageOrder(const QString& select, const QStringList& keyColumns) const override;
    QString seekStatement(const QString& select, const Seek& seek, QStringList* boundFields) const override;
    QString orderedStatement(const QString& select, const QList<SortTerm>& order) const override;
    QList<SortTerm> orderOf(const QString& select) const override;
    QString aggregateStatement(const QString& select, const QList<AggregateTerm>& terms,
                               const QStringList& groupBy) const override;
    QString groupValuesStatement(const QString& select, const QString& field, int limit) const override;
    QString valueCountsStatement(const QString& select, const QString& field,
                                 const QList<bool>& isNull) const override;
    QString rowsBeforeStatement(const QString& select, const QStringList& keyColumns,
                                QStringList* boundFields) const override;
    QString firstMatchStatement(const QString& select, const QStringList& keyColumns, const QStringList& fields,
                                const QList<bool>& isNull, int count) const override;

    // A column name in brackets.
    static QString column(const QString& name);

private:
    bool m_sqlServer;
};

} // namespace velmora
