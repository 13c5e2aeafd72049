#pragma once

#include "core/data/TVelmoraDB.h"

#include <QString>
#include <functional>

namespace velmora {

// The transaction log in the setup database: while the setting [TransLog] "Transaction Log
// Aktif" is "1", each transaction on the main connection gets a TRANSACTION_LOG row (id,
// program, user, computer), every statement run inside it a TRANSACTION_SQLS row, and its end
// time and outcome when it is committed or rolled back. Every value is bound.
class TransactionLog : public ConnectionObserver {
public:
    // An error of the provider, as the outcome row lists it.
    struct ProviderError {
        QString number;
        QString source;
        QString description;
        QString sqlState;
    };

    // Listens to main; writes on setup. userCode gives the logged-in user (FSDM's User).
    TransactionLog(TVelmoraDB& main, TVelmoraDB& setup, std::function<QString()> userCode);
    ~TransactionLog() override;
    TransactionLog(const TransactionLog&) = delete;
    TransactionLog& operator=(const TransactionLog&) = delete;

    // The id of the open row (a GUID without braces) and whether a row is open.
    const QString& TransLogId() const { return m_transLogId; }
    bool StartedTramsLog() const { return m_started; }

    // Closes the open row with the outcome ("Commit", "Rollback") and the error, if any.
    void FinishTransactionLog(const QString& outcome, const ProviderError* error);

    // The statement texts, in T-SQL.
    static QString beginStatement();
    static QString statementRowStatement();
    static QString finishStatement();
    // The error lines as SONUC_LOG holds them: each in double quotes, joined by ",".
    static QString errorLines(const ProviderError& error);

    void beginTransComplete(TVelmoraDB& db) override;
    void willExecute(TVelmoraDB& db, const QString& sql) override;
    void commitTransComplete(TVelmoraDB& db, const QString& error) override;
    void rollbackTransComplete(TVelmoraDB& db, const QString& error) override;

private:
    TVelmoraDB& m_main;
    TVelmoraDB& m_setup;
    std::function<QString()> m_userCode;
    QString m_transLogId;
    bool m_started = false;
};

} // namespace velmora
