#pragma once

#include <QString>

namespace velmora {

// A file dialog's filter in the form Qt's file dialogs read ("Metin (*.txt *.log);;Tümü (*)").
// Takes the system's "description|patterns|description|patterns" pairs (patterns separated by
// ";") as well as a filter already in Qt's form or a bare list of patterns. "*.*", which means
// every file to the system, becomes "*": on Linux it would leave out names without a point
// (the workbench's preview file "Rapor", a stored grid design).
QString qtFileDialogFilter(const QString& filter);

} // namespace velmora
