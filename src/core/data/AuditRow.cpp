#include "core/data/AuditRow.h"

namespace velmora {

SqlStatement auditInsertStatement(const AuditRow& row)
{
    SqlStatement statement;
    statement.sql = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                   "VALUES (?,?,?,?,?,?,?,?)");
    statement.values = {row.date, row.time, row.user, row.islem, row.table, row.kayitNo, row.degisiklik, row.icerik};
    return statement;
}

bool isPasswordField(const QString& fieldName)
{
    const QString name = fieldName.toUpper();
    return name.contains(QLatin1String("SIFRE")) || name.contains(QLatin1String("PASSWORD"))
        || name.contains(QLatin1String("PAROLA"));
}

bool isCardTable(const QString& table)
{
    return table.compare(QLatin1String("QFO4_REZKREDIKARTI"), Qt::CaseInsensitive) == 0;
}

} // namespace velmora
