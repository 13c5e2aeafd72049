#pragma once

#include "platform/Errors.h"

#include <QString>

namespace velmora {

// A statement or commit the database refused. nativeCode is the database's own error number
// as text: SQL Server's message number (the ODBC driver may give several, joined by ";"),
// SQLite's extended result code. Empty when the database gave none.
class DatabaseError : public AppError {
public:
    DatabaseError(QString message, QString nativeCode)
        : AppError(std::move(message))
        , m_nativeCode(std::move(nativeCode))
    {
    }
    const QString& nativeCode() const noexcept { return m_nativeCode; }

private:
    QString m_nativeCode;
};

} // namespace velmora
