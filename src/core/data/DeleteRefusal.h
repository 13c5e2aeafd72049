#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace velmora {

class AppError;
class TVelmoraDB;

// Why the database refused a delete: rows of another table still refer to a deleted row
// (SQL Server's error 547, SQLite's SQLITE_CONSTRAINT_FOREIGNKEY), or anything else, which
// is told with the database's own message.
class DeleteRefusal {
public:
    // error: what the delete (or its commit) raised. table: the table the rows were deleted
    // from. SQLite's message names no table, so on the local file the tables whose foreign
    // keys point at `table` are looked up; deletedRows (column -> value of each row deleted,
    // may be empty) narrows them to the tables that hold a referring row. db may be null
    // (nothing is looked up then).
    static DeleteRefusal of(const AppError& error, TVelmoraDB* db, const QString& table,
                            const QList<QVariantMap>& deletedRows = {});
    // The same from a message and native code alone (no look-up).
    static DeleteRefusal of(const QString& message, const QString& nativeCode);

    bool isForeignKey() const { return m_foreignKey; }
    // The referencing table, empty when unknown; several are joined by ", ".
    const QString& referencingTable() const { return m_referencingTable; }
    const QString& databaseMessage() const { return m_message; }

    // Translates the foreign-key text; the data layer itself translates nothing, so the caller
    // that tells the user hands in the dictionary.
    using Translator = std::function<QString(const QString& text)>;

    // What the user is told: the foreign-key text (through translate, when given) followed by
    // the table, else the database's message.
    QString text(const Translator& translate = {}) const;
    // Raises text(translate) as an AppError.
    [[noreturn]] void raise(const Translator& translate = {}) const;

    // The foreign-key text before translation.
    static QString foreignKeyText();

private:
    bool m_foreignKey = false;
    QString m_referencingTable;
    QString m_message;
};

} // namespace velmora
