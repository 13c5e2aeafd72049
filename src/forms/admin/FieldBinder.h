#pragma once

#include "platform/dataset/DataSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace velmora {

// Edit controls of a record page bound to fields of a dataset: each shows its field's value
// of the current row and follows the row, the state and the values; typing into one writes
// the field, putting a browsing row into edit first. A read-only binding only shows.
// The binder must be destroyed before the dataset.
class FieldBinder : public QObject, private DataSetObserver {
    Q_OBJECT
public:
    explicit FieldBinder(DataSet& dataSet, QObject* parent = nullptr);

    void bind(QLineEdit* edit, const QString& fieldName, bool readOnly = false);
    void bind(QPlainTextEdit* memo, const QString& fieldName, bool readOnly = false);
    void bind(QSpinBox* spin, const QString& fieldName);
    // Ticked for a value of 1 (true), unticked otherwise; writes 1 or 0.
    void bind(QCheckBox* check, const QString& fieldName);
    // The button whose id equals the value is checked; a click writes its id.
    void bind(QButtonGroup* group, const QString& fieldName);

    // Shows the current row's values again.
    void refresh();

private:
    enum class Kind { Line, Memo, Spin, Check, Group };
    struct Binding {
        Kind kind;
        QPointer<QObject> control;
        QString fieldName;
        bool readOnly = false;
    };

    void add(Kind kind, QObject* control, const QString& fieldName, bool readOnly);
    void show(const Binding& binding);
    void write(const QString& fieldName, const QVariant& value);

    void dataSetReset() override { refresh(); }
    void rowChanged(int) override { refresh(); }
    void stateChanged() override { refresh(); }
    void cursorMoved() override { refresh(); }

    DataSet& m_dataSet;
    std::vector<Binding> m_bindings;
    bool m_showing = false;
};

} // namespace velmora
