#pragma once

#include <QComboBox>
#include <functional>

namespace velmora {

class DataSet;

// The section of the pick-list values the pick-list form edits: the edited dataset's name, a
// point and the field ("TREHBER.GRUBU"); set when a pick-list combo asks for its values.
inline QString PickListSection;

// A combo whose values come from a list dataset (the pick-list values of OPTIONS): it shows
// their NAME and holds the chosen one as its value. The form fills onDropDown (the values
// are read again as the list opens or the box is entered) and onPick (F3).
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    PickListCombo(const QString& dataSetName, const QString& dataField, const QString& listDataSetName,
                  QWidget* parent = nullptr);

    const QString& dataSetName() const { return m_dataSetName; }
    const QString& dataField() const { return m_dataField; }
    const QString& listDataSetName() const { return m_listDataSetName; }

    // The NAME of every row of rows.
    void reloadItems(DataSet& rows);
    QString value() const { return currentText(); }
    void setValue(const QString& value);

    std::function<void()> onDropDown;
    std::function<void()> onPick;

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_dataSetName;
    QString m_dataField;
    QString m_listDataSetName;
};

} // namespace velmora
