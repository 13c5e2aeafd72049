#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// Starting the text editor and the calculator beside the program, without waiting for them.
//
// The commands are configurable: VELMORA_EDITOR (the file name is added as the last
// argument; default "xdg-open", which opens the file in the desktop's editor for its type)
// and VELMORA_CALCULATOR (default: the first of gnome-calculator, kcalc, galculator,
// mate-calc, xcalc found on the PATH). A command that is missing or cannot be started is
// reported with ShowMsg and nothing more happens.

// Starts program with arguments detached; false when it could not be started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// The starter in force: QProcess::startDetached unless replaced. nullptr (an empty
// function) restores it. Tests install one that records the call.
void setProgramStarter(ProgramStarter starter);

// Starts program through the starter in force; false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);

// Opens fileName in the text editor.
void OpenInNotepad(const QString& fileName);
// Starts the calculator.
void RunCalculator();

// The command lines in force, split into program and arguments; empty when none is found.
QStringList EditorCommand();
QStringList CalculatorCommand();

} // namespace velmora
