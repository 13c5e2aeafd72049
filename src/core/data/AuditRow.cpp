/*
 * Builds the bound INSERT for one audit row and tells by name which fields and which table are
 * barred from such rows; the builder applies neither test, so both have to be asked before the row
 * is filled.
 */
#include "core/data/AuditRow.h"

namespace velmora {

SqlStatement auditInsertStatement(const AuditRow& row)
{
    SqlStatement statement;
    statement.sql = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                   "VALUES (?,?,?,?,?,?,?,?)");
    // Empty texts are written as empty texts, never as NULL.
    const auto text = [](const QString& value) { return value.isNull() ? QString(QLatin1String("")) : value; };
    statement.values = {row.date,          text(row.time),    text(row.user),       text(row.islem),
                        text(row.table),   text(row.kayitNo), text(row.degisiklik), text(row.icerik)};
    return statement;
}

bool isPasswordField(const QString& fieldName)
{
    // Upper-cased independently of the locale, so "sifre" gives "SIFRE" under Turkish settings
    // too, and "WebSifresi" matches.
    const QString name = fieldName.toUpper();
    return name.contains(QLatin1String("SIFRE")) || name.contains(QLatin1String("PASSWORD"))
        || name.contains(QLatin1String("PAROLA"));
}

bool isCardTable(const QString& table)
{
    return table.compare(QLatin1String("QFO4_REZKREDIKARTI"), Qt::CaseInsensitive) == 0;
}

} // namespace velmora
