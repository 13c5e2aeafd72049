#pragma once

#include "reports/text/ReportQuery.h"
#include "reports/text/SqlQueryRowSource.h"

#include <QSqlDatabase>

namespace velmora {

// The shared report query on a plain QSqlDatabase connection.
class SqlReportQuery : public ReportQuery {
public:
    explicit SqlReportQuery(QSqlDatabase database) : m_database(std::move(database)) {}

    void RunSQL(const QString& statement) override;
    ReportRowSource& rows() override { return m_rows; }

    // True for a text that `RunSQL` opens rather than executes.
    static bool isSelect(const QString& statement);

private:
    QSqlDatabase m_database;
    SqlQueryRowSource m_rows;
};

} // namespace velmora
