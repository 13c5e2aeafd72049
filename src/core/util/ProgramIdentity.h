#pragma once

#include <QString>

namespace velmora {

// Who and what is running, for labelling connections and transaction logs, and the two file
// name prompts of the dictionary editor.

// A new GUID as 36 upper-case hexadecimal characters in groups of 8-4-4-4-12, no braces.
QString NewGuidText();
// The program's version as set by the build: major.minor.release.build ("5.0.12.340").
QString ProgramVersion();
// The computer's name; empty when it cannot be read.
QString LocalComputerName();
// The name of the user running the program; "Unknown" when it cannot be read.
QString WindowsUserName();

// The file chosen in a save or open dialog; empty when cancelled. Filter is written as the
// system writes it: description and pattern pairs joined by "|" ("XML Data (*.xml)|*.xml").
QString AskSaveFileName(const QString& filter, const QString& title);
QString AskOpenFileName(const QString& filter, const QString& title);

// A "description|pattern|..." filter in the form Qt's file dialogs read
// ("XML Data (*.xml);;All (*)"); see qtFileDialogFilter.
QString QtFileFilter(const QString& filter);

} // namespace velmora
