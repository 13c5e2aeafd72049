/*
 * Builds a SANTRAL table of any size up to a million calls with computed values, and reads its
 * order back. Creation and filling are separate transactions, and the mixing step afterwards
 * rewrites four columns from NO, so the expected order can be worked out from the key.
 */
#include "support/SantralRows.h"

#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaInstaller.h"

#include <QRegularExpression>

namespace velmora::test {

QStringList santralTableStatements()
{
    // The word boundaries take in the table and statements that name it, such as its indexes, but
    // not longer names: an underscore counts as a word character.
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
    // A helper table of the ten digits; it is dropped before the commit, so the name is free for
    // the next fill.
    db.executeStatement(QStringLiteral("CREATE TABLE RAKAM (D INT)"));
    db.executeStatement(QStringLiteral("INSERT INTO RAKAM VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
    // Six digits, one from each copy of the table, give the numbers 0 to 999999, which is the
    // ceiling for rows. Number 123 comes from A.D = 3, B.D = 2, C.D = 1 and zeros.
    const QString number = QStringLiteral("(A.D + 10 * B.D + 100 * C.D + 1000 * E.D + 10000 * F.D + 100000 * G.D)");
    // Call 123 falls on 2026-11-30 21:57, extension 103, with KONTUR 4, FIYAT 11.5 and AKTARILDI
    // 1. Dividing by 2.0 keeps the halves.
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

// The different divisors make the columns repeat out of step. NO 7 gets ICHAT 'i', KONTUR 3, a
// NULL NOTE and TARIH 2026-01-04.
void mixSantralOrderValues(TVelmoraDB& db)
{
    db.executeStatement(QStringLiteral(
        "UPDATE SANTRAL SET "
        "ICHAT = CASE NO % 6 WHEN 0 THEN NULL WHEN 1 THEN 'i' WHEN 2 THEN N'İ' WHEN 3 THEN '101' "
        "WHEN 4 THEN 'ABC' ELSE 'abc' END, "
        "KONTUR = CASE WHEN NO % 3 = 0 THEN NULL ELSE NO % 4 END, "
        "NOTE = CASE WHEN NO % 7 = 0 THEN NULL WHEN NO % 2 = 0 THEN 'a' ELSE 'b' END, "
        "TARIH = CASE WHEN NO % 11 = 0 THEN NULL ELSE DATEADD(DAY, NO % 4, '20260101') END"));
}

std::vector<int> santralNumbersInOrder(TVelmoraDB& db, const QString& order)
{
    // Looks at the end of the text only, in capitals: "ICHAT, KONTUR DESC" is completed by NO
    // DESC, "ICHAT DESC, KONTUR" by NO.
    const QString key = order.endsWith(QLatin1String("DESC")) ? QStringLiteral("NO DESC") : QStringLiteral("NO");
    std::vector<int> numbers;
    for (const QVector<QVariant>& row : db.execute(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY %1, %2").arg(order, key)).rows)
        numbers.push_back(row.value(0).toInt());
    return numbers;
}

} // namespace velmora::test
