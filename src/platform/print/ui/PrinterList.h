#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The printers installed on this computer, by the spooler's names, and the default one
// (empty when none is set).
struct PrinterList {
    QStringList names;
    QString defaultName;

    static PrinterList installed();
    static QString defaultPrinter();
};

} // namespace velmora
