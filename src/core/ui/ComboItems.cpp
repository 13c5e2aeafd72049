/*
 * Replaces a combo's entries with the list from its file while keeping the text on display.
 */
#include "core/ui/ComboItems.h"

#include "core/settings/ComboItemsFile.h"

#include <QComboBox>

namespace velmora {

void LoadComboItems(QComboBox* combo, const QString& fileName)
{
    QStringList builtIn;
    for (int i = 0; i < combo->count(); ++i)
        builtIn << combo->itemText(i);
    const QStringList items = LoadComboItemList(combo->objectName(), fileName, builtIn);
    if (items == builtIn)
        return;
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(shown);
    else
        combo->setCurrentIndex(combo->findText(shown));
}

} // namespace velmora
