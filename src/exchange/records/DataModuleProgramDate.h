#pragma once

#include "exchange/link/ProgramDateSource.h"

namespace velmora {

// The program date as the standard data module keeps it (PTARIH). Before the module exists
// the clock's day stands in, so a window built without a database still names its files.
class DataModuleProgramDate final : public ProgramDateSource {
public:
    QDate programDate() const override;
};

} // namespace velmora
