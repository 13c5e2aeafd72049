#pragma once

#include "platform/dataset/DataConnection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// The values of the query's current row: dates and truths as their columns' kinds, the rest
// as the driver gives them.
void rowValues(const QSqlQuery& query, const QVector<ColumnInfo>& columns, QVector<QVariant>& row);

// A statement on the local file stepped to its end as its rows are asked for. The driver gives
// the first row; the rows after it are read from the driver's own statement, each value made
// as the driver makes it but without its row cache and copies, and a date or truth column's
// text converted once while the rows repeat it.
class QueryCursor : public RowCursor {
public:
    QueryCursor(std::unique_ptr<QSqlQuery> query, QVector<ColumnInfo> columns, sqlite3* db);
    ~QueryCursor() override;
    // The query back, where it stays prepared; the cursor reads no more.
    std::unique_ptr<QSqlQuery> release();
    // Raises DatabaseError where the statement fails partway.
    bool next(QVector<QVariant>& row) override;

private:
    QVariant value(int i);
    QString text(int i);
    bool convertsText(int i) const;
    QVariant converted(int i, const QVariant& v) const;

    struct Last {
        QString text;
        QVariant value;
    };
    std::unique_ptr<QSqlQuery> m_query;
    QVector<ColumnInfo> m_columns;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_started = false;
    bool m_ended = false;
    std::vector<Last> m_last; // a converting column's last text and its value
};

} // namespace velmora
