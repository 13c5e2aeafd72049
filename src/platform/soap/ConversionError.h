#pragma once

#include "platform/Errors.h"

namespace velmora::soap {

// A value or a message that cannot be turned into XML or back: names the element path and
// the offending text; the message is the user's (Turkish).
class ConversionError : public AppError {
public:
    ConversionError(QString message, QString path, QString text)
        : AppError(std::move(message)), m_path(std::move(path)), m_text(std::move(text))
    {
    }
    const QString& path() const noexcept { return m_path; }
    const QString& text() const noexcept { return m_text; }

    // "<path> öğesinde geçersiz <what>: "<text>""
    static ConversionError invalidValue(const QString& path, const QString& what, const QString& text)
    {
        return ConversionError(QStringLiteral("%1 öğesinde geçersiz %2: \"%3\"").arg(path, what, text), path, text);
    }

private:
    QString m_path;
    QString m_text;
};

} // namespace velmora::soap
