#include "reports/text/ui/TPrnComboBox.h"

#include "platform/print/ui/PrinterList.h"

namespace velmora {

TPrnComboBox::TPrnComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("PCB"));
    setEditable(false);
    Refresh();
}

void TPrnComboBox::ReadList(QStringList& AParams)
{
    AParams = PrinterList::installed().names;
}

QString TPrnComboBox::GetDefaultPrinter()
{
    return PrinterList::defaultPrinter();
}

void TPrnComboBox::Refresh()
{
    ReadList(fParams);
    // A name the Windows registry lists among its printers; kept out wherever it comes from.
    fParams.removeAll(QStringLiteral("Rendering Subsystem"));
    clear();
    addItems(fParams);
    setCurrentIndex(fParams.isEmpty() ? -1 : 0);
    const int preferred = int(fParams.indexOf(GetDefaultPrinter()));
    if (preferred >= 0)
        setCurrentIndex(preferred);
}

} // namespace velmora
