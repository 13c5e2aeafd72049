#pragma once

#include <QLineEdit>
#include <QString>
#include <QVariant>

class QWidget;

namespace velmora {

class DataSet;

// The value editors of the report filter's rows. Each shows an empty value as nothing, so an
// untouched row adds no condition; their value as text is what the WHERE text reads.
enum class FilterEditorKind { Text = 1, Date, Spin, Check, Currency, Lookup };

// A day in the short date format; Up and Down move a day on while it holds one.
class FilterDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilterDateEdit(QWidget* parent = nullptr);
    QDate date() const;
    void setDate(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A whole number; Up and Down step it by one while it holds one.
class FilterSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilterSpinEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The rows of a look-up list: the shown field and the key field of each entry.
struct FilterLookupList {
    const DataSet* dataSet = nullptr;
    QString keyField;
    QString listField;
};

QWidget* CreateFilterEditor(FilterEditorKind kind, QWidget* parent, const FilterLookupList& lookup = {});
FilterEditorKind FilterEditorKindOf(const QWidget* editor);
// The value as text: a date in the short date format, a look-up's key, a check box "1"/"0";
// empty for no value.
QString FilterEditorText(const QWidget* editor);
// The value as the user sees it: a look-up's shown text, a check box "Evet"/"Hayır".
QString FilterEditorShownText(const QWidget* editor);
void SetFilterEditorText(QWidget* editor, const QString& text);
// A value of an expression: dates into date editors, numbers into number editors, anything
// true into a check box.
void SetFilterEditorValue(QWidget* editor, const QVariant& value);
void SetFilterEditorReadOnly(QWidget* editor, bool readOnly);

} // namespace velmora
