#include "core/data/AtomicWork.h"

#include "core/data/TVelmoraDB.h"
#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"

#include <QSet>

namespace velmora {
namespace {

// Connections whose transaction ended under a unit that had not: the database undoes the
// whole transaction on some errors (a full disk, an I/O error), so the rollback to the unit's
// savepoint fails, and a savepoint after that would start a transaction of its own, committed
// without the units before it that had been undone.
QSet<const TVelmoraDB*>& lostTransactions()
{
    static QSet<const TVelmoraDB*> lost;
    return lost;
}

AppError transactionLost()
{
    return AppError(QStringLiteral("İşlem veritabanınca geri alındı; hiçbir adımı kaydedilmedi."));
}

} // namespace

void runAtomically(TVelmoraDB& db, const QString& name, const std::function<void()>& work)
{
    db.ensureConnected();
    const bool nested = db.inTransaction();
    if (!nested) {
        lostTransactions().remove(&db);
        db.beginTransaction();
    } else {
        if (lostTransactions().contains(&db))
            throw transactionLost();
        db.executeStatement(QStringLiteral("SAVE TRANSACTION ") + name);
    }
    try {
        work();
        // Inside the guard: a refused commit leaves the transaction open until it is rolled back.
        if (!nested) {
            if (lostTransactions().contains(&db))
                throw transactionLost();
            db.commitTransaction();
        }
    } catch (...) {
        try {
            if (!nested) {
                lostTransactions().remove(&db);
                if (db.inTransaction())
                    db.rollbackTransaction();
            } else {
                db.executeStatement(QStringLiteral("ROLLBACK TRANSACTION ") + name);
            }
        } catch (const AppError& e) {
            if (nested)
                lostTransactions().insert(&db);
            // The work's own error is the one the caller needs; the failed rollback goes to the log.
            ErrorLogSink::log(e.message());
        }
        throw;
    }
}

} // namespace velmora
