#pragma once

#include "reports/text/MemoryRowSource.h"

class QSqlQuery;

namespace velmora {

// The rows of an active QSqlQuery, read to the end at once (the server link allows one
// open result at a time). Field kinds follow the driver's value types; a text column whose
// values all have the SQLite date-time storage form "yyyy-MM-dd HH:mm:ss" reads as date-time.
class SqlQueryRowSource : public MemoryRowSource {
public:
    SqlQueryRowSource() = default;
    explicit SqlQueryRowSource(QSqlQuery& query) { load(query); }

    // Replaces fields and rows with the query's result.
    void load(QSqlQuery& query);
};

} // namespace velmora
