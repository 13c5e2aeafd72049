#pragma once

#include <QString>

namespace velmora {

// The framework's INI routines over files beside the program. An empty section or key is
// replaced by "XXX".

// A value of FileBase + ".Ini". A missing key (or one holding the sentinel "xyz123") reads
// as defaultValue, which is then written into the file. Files whose base name does not
// begin with "DATA" go through the settings cache. Any error yields defaultValue.
QString ReadIniValue(const QString& fileBase, const QString& section, const QString& key,
                     const QString& defaultValue);
// Writes and flushes at once; throws AppError when the file cannot be written.
void WriteIniValue(const QString& fileBase, const QString& section, const QString& key, const QString& value);

// The connection settings file "Database.Ini".
QString GetDatabaseIni(const QString& section, const QString& key, const QString& defaultValue);
void SetDatabaseIni(const QString& section, const QString& key, const QString& value);

// A value of the layout file "Tnm\<formName>.Tnm". A missing or empty value reads as
// defaultValue, which is then written into the file; throws AppError when it cannot be.
QString ReadTnmValue(const QString& formName, const QString& section, const QString& key,
                     const QString& defaultValue);

// Records text in the action log "Actions\<file name>" (each "/" of fileName becomes "."),
// section "Liste", key "<date time> (<10..98>)"; a key already in the file takes the next
// free number (past 98 when all are taken), so no line is overwritten. Errors are swallowed.
void WriteActionLog(const QString& fileName, const QString& text) noexcept;

} // namespace velmora
