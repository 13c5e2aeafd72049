#pragma once

#include "core/rights/RightsSource.h"

namespace velmora {

// Reads USERD through a Qt SQL connection, with code and form as bound values. A query that
// fails goes to the database error reporter and reads as no row.
class SqlRightsSource final : public RightsSource {
public:
    explicit SqlRightsSource(QString connectionName);

    std::optional<QString> readRights(const QString& code, const QString& form) override;

private:
    QString m_connectionName;
};

} // namespace velmora
