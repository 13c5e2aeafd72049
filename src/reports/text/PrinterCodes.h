#pragma once

#include <QString>

namespace velmora {

class ReportServices;

// Printer control characters written into a layout line as decimal codes: "<027015>" stands
// for ESC and SI. The characters are inserted in front of the code's columns, which become
// blanks, so the printed columns after the code keep their place.
class PrinterCodes {
public:
    // A group that is not a number shows the format message and ends that code.
    static QString decode(const QString& line, ReportServices& services);
};

} // namespace velmora
