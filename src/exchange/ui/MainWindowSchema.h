#pragma once

namespace velmora {

// The columns and the table the exchange interface adds to the hotel database at the main
// window's first show: ODALAR.MINIBARDURUM, RES.SCIN and SANTRALCIN. Each is added once; a
// part that is there already counts as done, so a database that has it (made by another
// program, or a marker lost) never stops the start. RES.SCIN and SANTRALCIN keep their
// markers in CONFIG ([Santral] "RES SCIN Eklendi", "SANTRALCIN Tablosu Eklendi").
namespace MainWindowSchema {

// On FSDM's connection; nothing without the standard data module. A statement that fails is
// reported by RunSQL, and its marker stays "0" until the part is there.
void addMissingParts();

} // namespace MainWindowSchema
} // namespace velmora
