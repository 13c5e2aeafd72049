#pragma once

#include "core/data/TVelmoraDB.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// The slow-statement log of the setup connection: while active, a statement that took longer
// than the threshold (strictly) is written to LOG as an "SQLTEST"/"UZUNZAMAN" row, unless it
// is itself an "INSERT INTO LOG". A failing insert is reported with ShowMsg.
class SlowStatementLog : public ConnectionObserver {
public:
    // Listens to and writes on setup; the user comes from main's eUserCode.
    SlowStatementLog(TVelmoraDB& setup, TVelmoraDB& main);
    ~SlowStatementLog() override;
    SlowStatementLog(const SlowStatementLog&) = delete;
    SlowStatementLog& operator=(const SlowStatementLog&) = delete;

    bool SlowSqlLogActive = false;
    int SlowSqlThreshold = 0; // whole seconds

    // The LOG insert for a statement that took the given seconds.
    QString logStatement(const QString& sql, double seconds) const;

    void willExecute(TVelmoraDB& db, const QString& sql) override;
    void executeComplete(TVelmoraDB& db, const QString& sql, const QString& error) override;

private:
    TVelmoraDB& m_setup;
    TVelmoraDB& m_main;
    QDateTime m_start;
    QString m_text;
};

} // namespace velmora
