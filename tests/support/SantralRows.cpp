#include "support/SantralRows.h"

#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaInstaller.h"

#include <QRegularExpression>

namespace velmora::test {

QStringList santralTableStatements()
{
    static const QRegularExpression table(QStringLiteral("\\bSANTRAL\\b"));
    QStringList out;
    for (const QString& sql : EmbeddedSchemaStatements()) {
        if (table.match(sql).hasMatch())
            out.append(sql);
    }
    return out;
}

void createSantral(TVelmoraDB& db, int rows)
{
    db.beginTransaction();
    for (const QString& sql : santralTableStatements())
        db.executeStatement(sql);
    db.commitTransaction();
    fillSantral(db, rows);
}

void fillSantral(TVelmoraDB& db, int rows)
{
    db.beginTransaction();
    db.executeStatement(QStringLiteral("CREATE TABLE RAKAM (D INT)"));
    db.executeStatement(QStringLiteral("INSERT INTO RAKAM VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
    const QString number = QStringLiteral("(A.D + 10 * B.D + 100 * C.D + 1000 * E.D + 10000 * F.D + 100000 * G.D)");
    db.executeStatement(
        QStringLiteral("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, AKTARILDI) "
                       "SELECT DATEADD(MINUTE, -%1, '20261201'), DATEADD(MINUTE, -%1, '20261201'), "
                       "CAST(100 + %1 % 40 AS NVARCHAR(10)), '02125550000', '00:01:00', %1 % 7, (%1 % 50) / 2.0, "
                       "%1 % 2 FROM RAKAM A CROSS JOIN RAKAM B CROSS JOIN RAKAM C CROSS JOIN RAKAM E "
                       "CROSS JOIN RAKAM F CROSS JOIN RAKAM G WHERE %1 < %2 ORDER BY %1")
            .arg(number)
            .arg(rows));
    db.executeStatement(QStringLiteral("DROP TABLE RAKAM"));
    db.commitTransaction();
}

} // namespace velmora::test
