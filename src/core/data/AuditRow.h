#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace velmora {

// One row of the audit table LOG as the datasets write it.
struct AuditRow {
    QDate date;          // TARIH: the day
    QString time;        // SAAT: the time in the Windows time format
    QString user;        // USER
    QString islem;       // ISLEM: "YENILE" for an edit, "SIL" for a delete
    QString table;       // TABLE
    QString kayitNo;     // KAYITNO
    QString degisiklik;  // DEGISIKLIK
    QString icerik;      // ICERIK1
};

struct SqlStatement {
    QString sql;
    QVariantList values; // bound to the "?" markers in order
};

// The INSERT of an audit row. Every value is bound, so no text of the row can break the
// statement; the date is bound as a date, which no server language misreads.
SqlStatement auditInsertStatement(const AuditRow& row);

// Field names whose values never go into an audit row (passwords).
bool isPasswordField(const QString& fieldName);
// The table whose fields never go into an audit row (stored card data).
bool isCardTable(const QString& table);

} // namespace velmora
