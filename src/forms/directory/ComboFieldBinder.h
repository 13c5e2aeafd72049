#pragma once

#include "platform/dataset/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QComboBox;

namespace velmora {

// Editable drop-down lists bound to text fields: each shows its field's value of the current
// row (also a value outside its list), and a text typed or picked is written to the field,
// putting a browsing row into edit first. The binder must be destroyed before the dataset.
class ComboFieldBinder : public QObject, private DataSetObserver {
    Q_OBJECT
public:
    explicit ComboFieldBinder(DataSet& dataSet, QObject* parent = nullptr);
    ~ComboFieldBinder() override;

    void bind(QComboBox* combo, const QString& fieldName);
    // Shows the current row's values again (after a list is loaded anew, say).
    void refresh();

private:
    struct Binding {
        QPointer<QComboBox> combo;
        QString fieldName;
    };
    void show(const Binding& binding);
    void write(const QString& fieldName, const QString& text);

    void dataSetReset() override { refresh(); }
    void rowChanged(int) override { refresh(); }
    void stateChanged() override { refresh(); }
    void cursorMoved() override { refresh(); }
    void insertingRowChanged() override { refresh(); }

    DataSet& m_dataSet;
    std::vector<Binding> m_bindings;
    bool m_showing = false;
};

} // namespace velmora
