// The embedded default: with no server configured the program runs on a SQLite file of its
// own, which gets the framework's and the front-office tables when it is first created.
#include "core/datamodule/SchemaInstaller.h"

#include "core/data/ConnectionTarget.h"
#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SchemaDdl.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

QStringList EmbeddedSchemaStatements()
{
    QStringList statements;
    for (const TableDef& table : frameworkTables() + frontOfficeTables())
        statements += SchemaDdl::createTableStatements(table, false);
    // View bodies are T-SQL; the connection's rewriter gives them their SQLite form.
    for (const ViewDef& view : frameworkViews()) {
        statements.append(QStringLiteral("CREATE VIEW ") + SqlDialect(false).quoteIdentifier(view.name)
                          + QStringLiteral(" AS ") + view.body);
    }
    return statements;
}

bool EnsureEmbeddedDatabase(const QString& connectionString)
{
    const ConnectionTarget target = ConnectionTarget::fromConnectionString(connectionString);
    if (target.kind != ConnectionTarget::Kind::LocalFile)
        return false;
    const QString path = PathResolver::resolve(programFolder(), target.file);
    if (QFileInfo::exists(path))
        return false;

    QString failure;
    {
        TVelmoraDB creator(QStringLiteral("DBCreate"));
        creator.createLocalFile = true;
        creator.setConnectionString(connectionString);
        try {
            creator.open();
            creator.beginTransaction();
            for (const QString& sql : EmbeddedSchemaStatements())
                creator.executeStatement(sql);
            creator.commitTransaction();
        } catch (const AppError& e) {
            failure = e.message();
        }
        creator.close();
    }
    if (failure.isEmpty())
        return true;
    // A half-made file would pass for a database at the next start.
    QFile::remove(path);
    throw AppError(QStringLiteral("Yerel veritabanı oluşturulamadı: %1\n%2").arg(QDir::toNativeSeparators(path), failure));
}

} // namespace velmora
