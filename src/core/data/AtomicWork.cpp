#include "core/data/AtomicWork.h"

#include "core/data/TVelmoraDB.h"
#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

AppError transactionLost()
{
    return AppError(QStringLiteral("İşlem veritabanınca geri alındı; hiçbir adımı kaydedilmedi."));
}

// SQLite keeps a savepoint, also one rolled back to, until it is released, and an open one
// keeps its copies of the pages written after it in the statement journal until the commit:
// over a transaction of many units the journal would grow into a temporary file. SQL Server
// has no release.
void releaseSavepoint(TVelmoraDB& db, const QString& name)
{
    if (!db.isSqlServer())
        db.executeStatement(QStringLiteral("RELEASE ") + name);
}

} // namespace

void runAtomically(TVelmoraDB& db, const QString& name, const std::function<void()>& work)
{
    db.ensureConnected();
    const bool nested = db.inTransaction();
    if (!nested) {
        db.beginTransaction();
    } else {
        // A savepoint after the database undid the transaction would start one of its own,
        // committed without the units before it.
        if (db.transactionLost())
            throw transactionLost();
        db.executeStatement(QStringLiteral("SAVE TRANSACTION ") + name);
    }
    try {
        work();
        // Inside the guard: a refused commit leaves the transaction open until it is rolled back.
        if (!nested) {
            if (db.transactionLost())
                throw transactionLost();
            db.commitTransaction();
        } else {
            releaseSavepoint(db, name);
        }
    } catch (...) {
        try {
            if (!nested) {
                if (db.inTransaction())
                    db.rollbackTransaction();
            } else {
                db.executeStatement(QStringLiteral("ROLLBACK TRANSACTION ") + name);
                releaseSavepoint(db, name);
            }
        } catch (const AppError& e) {
            // The rollback to the savepoint fails when the database undid the whole transaction.
            if (nested)
                db.markTransactionLost();
            // The work's own error is the one the caller needs; the failed rollback goes to the log.
            ErrorLogSink::log(e.message());
        }
        throw;
    }
}

} // namespace velmora
