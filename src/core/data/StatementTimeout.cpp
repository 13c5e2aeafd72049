/*
 * Holds at most one pending limit per connection in a map shared by the whole process and guarded
 * by a mutex. Setting stores the limit and taking removes it, so it serves one statement.
 */
#include "core/data/StatementTimeout.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"

#include <QHash>
#include <QMutex>

namespace velmora {

namespace {

QMutex& limitsLock()
{
    static QMutex lock;
    return lock;
}

QHash<const TVelmoraDB*, int>& limits()
{
    static QHash<const TVelmoraDB*, int> byConnection;
    return byConnection;
}

} // namespace

void SetNextStatementTimeout(TVelmoraDB& db, int seconds)
{
    const QMutexLocker locker(&limitsLock());
    if (seconds > 0)
        limits().insert(&db, seconds);
    else
        limits().remove(&db);
}

int TakeNextStatementTimeout(TVelmoraDB& db)
{
    const QMutexLocker locker(&limitsLock());
    // QHash::take gives 0 for a connection with no entry.
    return limits().take(&db);
}

QString StatementTimeoutMessage(int seconds)
{
    return QStringLiteral("Sorgu %1 saniyelik zaman aşımı süresinde bitmediği için durduruldu.").arg(seconds);
}

void OpenWithTimeout(TDDSet& dataSet, int seconds)
{
    TVelmoraDB* db = dataSet.db();
    if (!db || seconds <= 0) {
        dataSet.open();
        return;
    }
    // Connected first, so that the limit falls on the open's own statement.
    db->ensureConnected();
    SetNextStatementTimeout(*db, seconds);
    // Runs on an exception too. If open() ran no statement, the limit would otherwise fall on a
    // later, unrelated one.
    struct Clear {
        TVelmoraDB& db;
        ~Clear() { TakeNextStatementTimeout(db); }
    } clear{*db};
    dataSet.open();
}

} // namespace velmora
