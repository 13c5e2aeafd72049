#pragma once

#include <QString>

namespace velmora {

// Folder names of the classic reports, report designs and report forms (the login adds a
// language suffix).
inline QString RprFolderName = QStringLiteral("RPR");
inline QString Fr3FolderName = QStringLiteral("FR3");
inline QString FrfFolderName = QStringLiteral("FRF");

// Folders beside the program. Each routine returns the folder's path ending in "/", creating
// it (with its parents) when missing; an existing folder is found whatever its case.

// The program folder + name + "/"; an empty name gives the program folder itself and
// creates nothing.
QString GetProgramSubFolder(const QString& name);
// The report folders, named by RprFolderName, Fr3FolderName and FrfFolderName (the login
// adds the language suffix).
QString GetRprFolder();
QString GetFr3Folder();
QString GetFrfFolder();
QString GetRprTsrFolder(); // "RPRTSR"
QString GetTsrFolder();    // "TSR"
QString GetOptFolder();    // "OPT": drop-down list files
QString GetExportFolder(); // "EXPORT"

// The logged-in user's folder: program folder + "Users/" + user code + "/".
inline QString UserFolder;

// Creates "Users" and "Users\<user>" beside the program when missing and sets UserFolder; a
// "/" or "\" of the code, or a code of dots alone, is written "_" there.
void PrepareUserFolder(const QString& user);

} // namespace velmora
