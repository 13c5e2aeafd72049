#pragma once

#include <QFrame>
#include <QVariantList>

class QListWidget;

namespace velmora {

class DataSet;
class FilterRow;

// A column's value list: the column's values over every row of the list, as one GROUP BY
// reads them, each with a tick; "Tamam" hands the ticked ones to the filter row (an OR list
// of "="). Values ticked before come ticked.
class ValueListPopup : public QFrame {
    Q_OBJECT
public:
    // Raises when the values cannot be read.
    ValueListPopup(DataSet& dataSet, FilterRow& row, const QString& fieldName, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QVariantList tickedValues() const;
    void apply();

private:
    FilterRow& m_row;
    QString m_fieldName;
    QListWidget* m_list = nullptr;
};

} // namespace velmora
