#pragma once

#include <QString>
#include <exception>
#include <string>

namespace velmora {

// A failure with a message for the user (Turkish, as the system words it).
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// Ends the current action without a message: the user has been told already,
// or the action was refused on purpose.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

[[noreturn]] inline void abortSilently() { throw SilentAbort(); }

} // namespace velmora
