/*
 * Builds the table wizard's SELECT text and lists what the user can choose from. WizardTableNames
 * and WizardFieldNames read the catalogue through the connection, opening it if needed;
 * BuildWizardSql turns the chosen names into a statement, with WizardCommaText quoting them.
 */
#include "reporttool/ReportTableWizard.h"

#include "core/data/TVelmoraDB.h"

#include <QSqlRecord>
#include <algorithm>

namespace velmora {

QString WizardCommaText(const QStringList& names)
{
    QStringList parts;
    parts.reserve(names.size());
    for (const QString& name : names) {
        if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"'))) {
            QString inner = name;
            // Doubling keeps an inner quote from ending the name early: A "B" is written as "A
            // ""B""".
            inner.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts.append(QLatin1Char('"') + inner + QLatin1Char('"'));
        } else {
            parts.append(name);
        }
    }
    return parts.join(QLatin1Char(','));
}

QString BuildWizardSql(const QStringList& fields, const QString& table, const QStringList& sortFields)
{
    // SQL Server refuses ORDER BY inside a derived table without a clause such as TOP, so TOP 100
    // PERCENT lets the sorted text be wrapped. Passing both values to one arg call keeps a "%2"
    // within a field name from being replaced.
    QString sql = QStringLiteral("SELECT TOP 100 PERCENT \r     %1  \rFROM %2").arg(WizardCommaText(fields), table);
    QStringList sorts;
    for (const QString& sort : sortFields)
        if (!sort.isEmpty())
            sorts.append(sort);
    if (!sorts.isEmpty())
        sql += QStringLiteral("\rORDER BY ") + WizardCommaText(sorts);
    return sql;
}

QStringList WizardTableNames(TVelmoraDB& connection)
{
    connection.ensureConnected();
    QStringList names;
    // Tables and views; the system tables are asked for apart and are not among them.
    const QStringList all = connection.database().tables(QSql::Tables) + connection.database().tables(QSql::Views);
    for (const QString& name : all)
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            names.append(name);
    // Sorts tables and views as one list, ignoring case.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList WizardFieldNames(TVelmoraDB& connection, const QString& table)
{
    if (table.isEmpty())
        return {};
    connection.ensureConnected();
    const QSqlRecord record = connection.database().record(table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

} // namespace velmora
