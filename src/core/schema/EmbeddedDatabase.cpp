// The embedded default: with no server configured the program runs on a SQLite file of its
// own, which gets the framework's and the front-office tables when it is first created.
#include "core/schema/SchemaInstaller.h"

#include "core/data/ConnectionTarget.h"
#include "core/data/SqlDialect.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/ConnectionSettings.h"
#include "core/schema/SchemaDdl.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora {

QStringList EmbeddedSchemaStatements()
{
    QStringList statements;
    for (const TableDef& table : frameworkTables() + frontOfficeTables())
        statements += SchemaDdl::createTableStatements(table);
    // All of it T-SQL: the connection's translator gives it its SQLite form.
    for (const ViewDef& view : frameworkViews())
        statements.append(QStringLiteral("CREATE VIEW ") + SchemaDdl::quoteIdentifier(view.name) + QStringLiteral(" AS ") + view.body);
    return statements;
}

namespace {

// Removes a file this process made, with the journal files SQLite may have left beside it.
void removeOwnFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

bool CreateEmbeddedDatabase(const QString& connectionString)
{
    const ConnectionTarget target = ConnectionTarget::fromConnectionString(connectionString);
    if (target.kind != ConnectionTarget::Kind::LocalFile)
        return false;
    const QString path = PathResolver::resolve(programFolder(), target.file);
    if (QFileInfo::exists(path))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());

    // Two first starts at once: one builds, the other waits and then finds the file there.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a creator that died leaves a lock its process no longer holds
    if (!lock.lock())
        throw AppError(QStringLiteral("Yerel veritabanı oluşturulamadı: %1\n%2")
                           .arg(QDir::toNativeSeparators(path), QStringLiteral("kilit alınamadı")));
    if (QFileInfo::exists(path))
        return false;

    // Built whole in a file of this process, and put in place only while the name is free.
    const QString building = path + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    removeOwnFile(building);
    QString failure;
    {
        TVelmoraDB creator(QStringLiteral("DBCreate"));
        creator.createLocalFile = true;
        creator.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                    + connectionStringValue(building) + QStringLiteral(";Persist Security Info=False"));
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
    if (failure.isEmpty()) {
        // link() never replaces a file: a name taken meanwhile keeps its file.
        if (::link(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) == 0) {
            removeOwnFile(building);
            return true;
        }
        failure = QString::fromLocal8Bit(std::strerror(errno));
        if (errno == EEXIST) {
            removeOwnFile(building);
            return false;
        }
    }
    removeOwnFile(building);
    throw AppError(QStringLiteral("Yerel veritabanı oluşturulamadı: %1\n%2").arg(QDir::toNativeSeparators(path), failure));
}

bool EnsureEmbeddedDatabase(const QString& connectionString)
{
    const ConnectionTarget target = ConnectionTarget::fromConnectionString(connectionString);
    if (target.kind != ConnectionTarget::Kind::LocalFile)
        return false;
    // Only the default file on a first start: a configured file that is missing is reported
    // by the connection ("Veritabanı dosyası bulunamadı"), and the database choice follows.
    const QString path = PathResolver::resolve(programFolder(), target.file);
    const QString defaultPath = PathResolver::resolve(programFolder(), QStringLiteral("DB\\VELMORA.MDB"));
    if (!LocalFileFirstStart || QFileInfo(path).absoluteFilePath() != QFileInfo(defaultPath).absoluteFilePath())
        return false;
    return CreateEmbeddedDatabase(connectionString);
}

} // namespace velmora
