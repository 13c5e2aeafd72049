/*
 * Finds out whether a failed delete was refused because of a foreign key and which tables are
 * behind it. The message overload of of() judges by error code and wording, and takes the table
 * from SQL Server's message. The AppError overload builds on it and, for the local file, reads the
 * foreign keys from the catalogue and probes the referencing tables for rows that point at the
 * deleted ones. These look-ups raise nothing for a failed query of their own; they just leave the
 * answer less exact. text and raise then turn the result into what the user is told.
 */
#include "core/data/DeleteRefusal.h"

#include "core/data/DatabaseError.h"
#include "core/data/TVelmoraDB.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace velmora {
namespace {

constexpr int SqlServerConstraintConflict = 547;

// Takes the list apart and compares whole numbers, so 1547 does not pass for 547. A part that is
// not a number is skipped through ok.
bool hasCode(const QString& nativeCode, int code)
{
    const QStringList codes = nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& c : codes) {
        bool ok = false;
        if (c.trimmed().toInt(&ok) == code && ok)
            return true;
    }
    return false;
}

// SQL Server names the referencing table in its message, in the wording of its version:
// "... COLUMN REFERENCE constraint 'FK'. ... table 'T', column 'C'." or
// "... REFERENCE constraint \"FK\". ... table \"dbo.T\", column 'C'."
QString serverReferencingTable(const QString& message)
{
    // Accepts either quote style around the name. The schema is cut off below, so "dbo.T" is
    // reported as T.
    static const QRegularExpression table(QStringLiteral(R"(, table ['"]([^'"]+)['"], column )"));
    const QRegularExpressionMatch m = table.match(message);
    if (!m.hasMatch())
        return {};
    QString name = m.captured(1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

bool serverReferenceConflict(const QString& message)
{
    return message.contains(QLatin1String("REFERENCE constraint"), Qt::CaseInsensitive);
}

struct ForeignKey {
    QString table;
    QStringList from;
    QStringList to;
};

QString bareName(QString table)
{
    table = table.trimmed();
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? table.mid(dot + 1) : table;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The foreign keys of the local file that point at parent, one per constraint.
std::vector<ForeignKey> localForeignKeysTo(const QSqlDatabase& db, const QString& parent)
{
    std::vector<ForeignKey> keys;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT m.name, p.id, p.\"from\", p.\"to\" FROM sqlite_master m "
                                 "JOIN pragma_foreign_key_list(m.name) p "
                                 "WHERE m.type = 'table' AND p.\"table\" = ? COLLATE NOCASE "
                                 "ORDER BY m.name, p.id, p.seq"));
    query.addBindValue(parent);
    // On failure the caller gets no keys and the refusal is told without a table name.
    if (!query.exec())
        return keys;
    QString lastTable;
    int lastId = -1;
    while (query.next()) {
        const QString table = query.value(0).toString();
        const int id = query.value(1).toInt();
        // Key ids start again at 0 in each table, so a new key begins when either the table or the
        // id changes. A two-column key gives two rows but one entry.
        if (keys.empty() || table != lastTable || id != lastId)
            keys.push_back(ForeignKey{table, {}, {}});
        keys.back().from.append(query.value(2).toString());
        keys.back().to.append(query.value(3).toString());
        lastTable = table;
        lastId = id;
    }
    return keys;
}

QStringList localPrimaryKey(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // pk is the column's position within the primary key counted from 1, and 0 for columns outside
    // it.
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
    query.addBindValue(table);
    if (query.exec()) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names;
}

// The keys of the map are searched one by one because column names may differ in case. A column
// that is not in the row gives an invalid value, which counts as NULL for the caller.
QVariant valueOf(const QVariantMap& row, const QString& column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// Whether a row of key.table refers to one of the rows deleted.
bool holdsReferringRow(const QSqlDatabase& db, const ForeignKey& key, const QStringList& to,
                       const QList<QVariantMap>& deletedRows)
{
    // The conditions follow key.from and the values bound below follow to, so both lists must have
    // the same length and order. localReferencingTables checks the length before calling.
    QStringList conditions;
    for (const QString& column : key.from)
        conditions.append(quoted(column) + QStringLiteral(" = ?"));
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                            .arg(quoted(key.table), conditions.join(QLatin1String(" AND ")));
    for (const QVariantMap& row : deletedRows) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return false;
        bool complete = true;
        for (const QString& column : to) {
            const QVariant v = valueOf(row, column);
            // A foreign key cannot refer to a NULL, so a row with a missing or NULL key value is
            // not looked up.
            complete = complete && !v.isNull();
            query.addBindValue(v);
        }
        if (complete && query.exec() && query.next())
            return true;
    }
    return false;
}

QString localReferencingTables(TVelmoraDB& db, const QString& parent, const QList<QVariantMap>& deletedRows)
{
    const QSqlDatabase handle = db.database();
    const std::vector<ForeignKey> keys = localForeignKeysTo(handle, parent);
    QStringList all;
    QStringList holding;
    QStringList parentKey;
    for (const ForeignKey& key : keys) {
        // A table with several keys to the parent is named once.
        if (!all.contains(key.table, Qt::CaseInsensitive))
            all.append(key.table);
        // One referring row is enough to name a table, so its further keys are not probed.
        if (deletedRows.isEmpty() || holding.contains(key.table, Qt::CaseInsensitive))
            continue;
        QStringList to = key.to;
        // A key written without parent columns refers to the parent's primary key.
        if (std::all_of(to.cbegin(), to.cend(), [](const QString& c) { return c.isEmpty(); })) {
            // The primary key is fetched when the first such key turns up and then reused for the
            // others.
            if (parentKey.isEmpty())
                parentKey = localPrimaryKey(handle, parent);
            to = parentKey;
        }
        // When the column counts differ the key cannot be matched, and its table stays in the
        // wider list alone.
        if (to.size() == key.from.size() && holdsReferringRow(handle, key, to, deletedRows))
            holding.append(key.table);
    }
    // If A and B both refer to the parent but B alone holds a referring row, the answer is "B".
    // Without a hit, or without deleted rows to check, it is "A, B".
    return (holding.isEmpty() ? all : holding).join(QLatin1String(", "));
}

} // namespace

DeleteRefusal DeleteRefusal::of(const QString& message, const QString& nativeCode)
{
    DeleteRefusal refusal;
    refusal.m_message = message;
    // The message is the fallback for an error that lost its code on the way.
    if (hasCode(nativeCode, SQLITE_CONSTRAINT_FOREIGNKEY)
        || message.contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)) {
        refusal.m_foreignKey = true;
    } else if (hasCode(nativeCode, SqlServerConstraintConflict) || serverReferenceConflict(message)) {
        // 547 is also a CHECK conflict; only a reference constraint is a foreign key.
        refusal.m_foreignKey = serverReferenceConflict(message) || !serverReferencingTable(message).isEmpty();
        refusal.m_referencingTable = serverReferencingTable(message);
    }
    return refusal;
}

DeleteRefusal DeleteRefusal::of(const AppError& error, TVelmoraDB* db, const QString& table,
                                const QList<QVariantMap>& deletedRows)
{
    // A plain AppError carries no native code, so the wording of its message has to decide.
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    DeleteRefusal refusal = of(error.message(), databaseError ? databaseError->nativeCode() : QString());
    // The look-up needs an open connection to the local file. A table name already found in the
    // message is kept.
    if (refusal.m_foreignKey && refusal.m_referencingTable.isEmpty() && db && db->connected() && !db->isSqlServer()
        && !table.trimmed().isEmpty())
        refusal.m_referencingTable = localReferencingTables(*db, bareName(table), deletedRows);
    return refusal;
}

QString DeleteRefusal::foreignKeyText()
{
    return QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ");
}

QString DeleteRefusal::text(const Translator& translate) const
{
    if (!m_foreignKey)
        return m_message;
    // The table is appended directly, so a translation has to end with its own separator, as the
    // original text does with ": ". With no table known, the text ends there.
    return (translate ? translate(foreignKeyText()) : foreignKeyText()) + m_referencingTable;
}

void DeleteRefusal::raise(const Translator& translate) const
{
    // What is thrown is a plain AppError, so handlers further up no longer see the native code.
    throw AppError(text(translate));
}

} // namespace velmora
