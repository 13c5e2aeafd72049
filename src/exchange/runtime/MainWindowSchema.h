#pragma once

#include <QString>

namespace velmora {

// The columns and the table the exchange interface adds to the hotel database at the main
// window's first show: ODALAR.MINIBARDURUM, RES.SCIN and SANTRALCIN. Each is added once; a
// part that is there already counts as done, so a database that has it (made by another
// program, or a marker lost) never stops the start. RES.SCIN and SANTRALCIN keep their
// markers in CONFIG ([Santral] "RES SCIN Eklendi", "SANTRALCIN Tablosu Eklendi").
namespace MainWindowSchema {

// On FSDM's connection; nothing without the standard data module. A part that cannot be made
// raises AppError with its statement, and its marker stays "0" until the part is there.
void addMissingParts();

// Creates a table once, guarded by its marker in [section] (a value other than "0" means
// done), from the schema's definitions, so its identity column is numbered there too. A table
// found there already only sets the marker.
void addTable(const QString& section, const QString& marker, const QString& table);

} // namespace MainWindowSchema
} // namespace velmora
