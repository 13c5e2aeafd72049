/*
 * An editable combo that leaves reading its rows to the form's callbacks. Dropping down or gaining
 * focus runs onDropDown, which can refill the items through reloadItems, and F3 runs onPick.
 */
#include "forms/stddev/PickListCombo.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/dataset/DataSet.h"

#include <QKeyEvent>

namespace velmora {

PickListCombo::PickListCombo(const QString& dataSetName, const QString& dataField, const QString& listDataSetName,
                             QWidget* parent)
    : QComboBox(parent), m_dataSetName(dataSetName), m_dataField(dataField), m_listDataSetName(listDataSetName)
{
    setEditable(true);
}

void PickListCombo::reloadItems(DataSet& rows)
{
    // Clearing the combo and adding its first item both change the edit text, so it is kept here
    // and put back at the end, even when it is not among the new items.
    const QString current = currentText();
    clear();
    const DataField* name = rows.isActive() ? rows.findField(QStringLiteral("NAME")) : nullptr;
    if (name) {
        for (rows.first(); !rows.eof(); rows.next())
            addItem(name->asString());
        rows.first();
    }
    setEditText(current);
}

void PickListCombo::setValue(const QString& value)
{
    // The match is exact and case-sensitive; an unlisted value is still kept as edit text.
    const int index = findText(value);
    if (index >= 0)
        setCurrentIndex(index);
    else
        setEditText(value);
}

void PickListCombo::showPopup()
{
    // Runs before the base call so that the popup opens on the refreshed items.
    if (onDropDown)
        guarded(onDropDown);
    QComboBox::showPopup();
}

void PickListCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (onDropDown)
        guarded(onDropDown);
}

void PickListCombo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && onPick) {
        guarded(onPick);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace velmora
