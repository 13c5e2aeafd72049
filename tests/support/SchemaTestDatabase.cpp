/*
 * Opens a local database and turns its errors into return values, so a test can compare them with
 * an expected text. Every statement goes through the program's own connection.
 */
#include "support/SchemaTestDatabase.h"

#include "platform/Errors.h"

namespace velmora::test {

SchemaTestDatabase::SchemaTestDatabase()
    : m_db(std::make_unique<TVelmoraDB>(QStringLiteral("DB")))
{
    // The folder member is declared before the connection, so it exists by now and is removed only
    // after the connection is gone. Both settings are made before open.
    m_db->createLocalFile = true;
    m_db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB"));
    m_db->open();
}

// Catches AppError only; another exception type leaves the method and ends the test.
std::string SchemaTestDatabase::exec(const QString& sql)
{
    try {
        m_db->executeStatement(sql);
        return std::string();
    } catch (const AppError& e) {
        return e.message().toStdString();
    }
}

std::string SchemaTestDatabase::execAll(const QStringList& statements)
{
    for (const QString& sql : statements) {
        const std::string error = exec(sql);
        if (!error.empty())
            return error + " in: " + sql.toStdString();
    }
    return std::string();
}

// A failure comes back as a single "<error> ..." entry, so it cannot pass for an empty result and
// its reason appears in the comparison.
QStringList SchemaTestDatabase::column(const QString& sql)
{
    QStringList values;
    try {
        for (const auto& row : m_db->execute(sql).rows)
            values.append(row.value(0).toString());
    } catch (const AppError& e) {
        return {QStringLiteral("<error> ") + e.message()};
    }
    return values;
}

QStringList SchemaTestDatabase::columnNames(const QString& table)
{
    return column(QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(SqlDialect::quoteText(table)));
}

} // namespace velmora::test
