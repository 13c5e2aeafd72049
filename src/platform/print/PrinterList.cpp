/*
 * Asks Qt for the installed printers' names and the default one, and returns both together.
 */
#include "platform/print/PrinterList.h"

#include <QPrinterInfo>

namespace velmora {

PrinterList PrinterList::installed()
{
    PrinterList list;
    list.names = QPrinterInfo::availablePrinterNames();
    list.defaultName = QPrinterInfo::defaultPrinterName();
    return list;
}

} // namespace velmora
