#pragma once

#include <QDate>

namespace velmora {

// Where the serial driver learns the hotel's program date, after which its traffic files
// are named. The standard data module serves it in the program; tests give a fixed date.
class ProgramDateSource {
public:
    virtual ~ProgramDateSource() = default;
    virtual QDate programDate() const = 0;
};

} // namespace velmora
