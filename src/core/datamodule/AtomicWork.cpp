#include "core/datamodule/AtomicWork.h"

#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

namespace velmora {

void runAtomically(TVelmoraDB& db, const QString& name, const std::function<void()>& work)
{
    db.ensureConnected();
    const bool nested = db.inTransaction();
    const bool server = db.isSqlServer();
    if (!nested)
        db.beginTransaction();
    else
        db.executeStatement((server ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + name);
    try {
        work();
        // Inside the guard: a refused commit leaves the transaction open until it is rolled back.
        if (!nested)
            db.commitTransaction();
    } catch (...) {
        try {
            if (!nested) {
                if (db.inTransaction())
                    db.rollbackTransaction();
            } else if (server) {
                db.executeStatement(QStringLiteral("ROLLBACK TRANSACTION ") + name);
            } else {
                db.executeStatement(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
                db.executeStatement(QStringLiteral("RELEASE SAVEPOINT ") + name);
            }
        } catch (const AppError&) {
            // the work's own error is the one the caller needs
        }
        throw;
    }
    if (nested && !server)
        db.executeStatement(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

} // namespace velmora
