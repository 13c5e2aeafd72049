/*
 * Reads the printer names from Qt anew at each call; installed() takes its default name from
 * defaultPrinter().
 */
#include "platform/print/ui/PrinterList.h"

#include <QPrinterInfo>

namespace velmora {

PrinterList PrinterList::installed()
{
    PrinterList list;
    list.names = QPrinterInfo::availablePrinterNames();
    list.defaultName = defaultPrinter();
    return list;
}

QString PrinterList::defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace velmora
