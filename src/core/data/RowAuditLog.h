#pragma once

#include <QString>

namespace velmora {

class DataSet;
class TVelmoraDB;

// The LOG rows a framework dataset writes for the row it edits or deletes, while its
// connection carries a user code: for an edit ("YENILE") a summary of the changed fields
// ("BP : FIELD:old->new / ...") and every listed field with its old and new text; for a
// delete ("SIL") every listed field's text. Binary, memo and password fields are not listed,
// nor any field of a card table. A row that cannot be written is shown and the work goes on.
class RowAuditLog {
public:
    RowAuditLog(const DataSet& rows, TVelmoraDB* connection) : m_rows(rows), m_connection(connection) {}

    // Before the current row's post; an insert, or an edit that changed nothing, writes none.
    void edited(const QString& table) const;
    // Before the current row's delete.
    void deleted(const QString& table) const;

private:
    void write(const QString& islem, const QString& table, const QString& degisiklik, const QString& icerik) const;

    const DataSet& m_rows;
    TVelmoraDB* m_connection;
};

} // namespace velmora
