#pragma once

#include <QString>

namespace velmora {

// A database error caught by the SQL routines: shown (ending the action with SilentAbort)
// while [Error Handling] "Error Mesajlarini Goster" is "1"; else written to the error log
// while "Error Mesajlarini Kaydet" is "1"; else nothing, and the caller goes on.
void ReportError(const QString& text);

// Appends text to "Errors\ErrorLog.Txt" beside the program: section today's short date,
// key "<long time> : <user code>", a " (2)", " (3)", ... after the key when that key is
// taken already. A log that cannot be written is moved aside as "<date>ErrorLog.Txt" so
// the next error starts a fresh one. Never throws; false when the text is not in the log.
bool WriteErrorLog(const QString& text) noexcept;

} // namespace velmora
