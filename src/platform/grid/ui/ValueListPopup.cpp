/*
 * Fills a checkable list with a field's distinct values and passes the ticked ones back to a
 * filter row. The data set is read only during construction, while the filter row is kept by
 * reference and must outlive the popup. Closing it without the button or apply() leaves the filter
 * row as it was.
 */
#include "platform/grid/ui/ValueListPopup.h"

#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

ValueListPopup::ValueListPopup(DataSet& dataSet, FilterRow& row, const QString& fieldName, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_row(row)
    , m_fieldName(fieldName)
{
    setFrameShape(QFrame::StyledPanel);
    // The popup deletes itself on close, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstValues"));
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    layout->addWidget(m_list, 1);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    const DataField& field = dataSet.fieldByName(fieldName);
    const QVariantList ticked = row.tickedValues(fieldName);
    const QueryResult groups = dataSet.aggregate({}, {fieldName});
    for (const QVector<QVariant>& group : groups.rows) {
        // The converted value, not its display text, is compared with the ticked ones and later
        // handed back by tickedValues().
        const QVariant value = DataField::convert(group.value(0), field.kind());
        if (value.isNull())
            continue; // IS NULL belongs to the filter row's operator
        auto* item = new QListWidgetItem(field.displayText(value), m_list);
        item->setData(Qt::UserRole, value);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(value) ? Qt::Checked : Qt::Unchecked);
    }
}

QVariantList ValueListPopup::tickedValues() const
{
    QVariantList out;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(m_list->item(i)->data(Qt::UserRole));
    }
    return out;
}

void ValueListPopup::apply()
{
    // With nothing ticked this passes an empty list.
    m_row.setTickedValues(m_fieldName, tickedValues());
}

} // namespace velmora
