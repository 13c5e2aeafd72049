#pragma once

#include "core/data/TVelmoraDB.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora::test {

// The statements a connection runs, in order (added as the connection's observer).
class StatementLog : public ConnectionObserver {
public:
    void willExecute(TVelmoraDB&, const QString& sql) override { statements.append(sql); }
    // The INSERT, UPDATE and DELETE statements among them.
    QStringList writes() const { return statements.filter(QRegularExpression(QStringLiteral("^(INSERT|UPDATE|DELETE)"))); }
    QStringList inserts() const { return statements.filter(QRegularExpression(QStringLiteral("^INSERT"))); }

    QStringList statements;
};

} // namespace velmora::test
