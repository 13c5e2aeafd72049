#pragma once

#include "platform/dataset/FieldKind.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace velmora {

class DataSet;

// One field of a dataset. It holds no value itself: it reads and writes the dataset's current
// row (the edit buffer while editing or inserting). NULL is a null QVariant.
class DataField {
public:
    DataField(DataSet& owner, int index, QString name, FieldKind kind, int size, FieldRole role);

    DataSet& dataSet() const { return m_owner; }
    int index() const { return m_index; }
    const QString& fieldName() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    int size() const { return m_size; }
    FieldRole role() const { return m_role; }
    bool isData() const { return m_role == FieldRole::Data; }
    bool isAutoIncrement() const { return m_kind == FieldKind::AutoInc; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // A hidden field stays in the dataset but lists and exports leave it out.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // The default expression a new row may take its value from (set by the dataset's owner).
    const QString& defaultExpression() const { return m_defaultExpression; }
    void setDefaultExpression(const QString& expression) { m_defaultExpression = expression; }

    // How lists show the field: a caption (the field name when empty), a display format
    // (a number or date pattern of the format settings; empty for the default text) and an
    // alignment (0: numbers right, the rest left).
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    int alignment() const;
    void setAlignment(int alignment) { m_alignment = alignment; }
    // A Boolean field's texts for true and false, "Evet;Hayır"; empty for the default text.
    const QString& displayValues() const { return m_displayValues; }
    void setDisplayValues(const QString& values) { m_displayValues = values; }
    // A value shown in the display format (a Boolean in its display values).
    QString displayText(const QVariant& value) const;

    // A lookup field takes `lookupResultField` of the row of `lookupDataSet` whose
    // `lookupKeyFields` ("A;B") hold this dataset's `keyFields` values, as rows are read.
    DataSet* lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

    // The value of the current row; NULL when there is none.
    QVariant value() const;
    // The value as it was read from the database (or last written); NULL while inserting.
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }
    // Sets the value, converted to the field's kind. Needs the dataset in edit or insert state
    // (calculated and lookup fields can be set at any time). A value that cannot be converted
    // raises AppError.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    QString asString() const { return textOf(value(), m_kind); }
    qint64 asLargeInt() const;
    int asInteger() const { return static_cast<int>(asLargeInt()); }
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;

    // A value as text the way the system shows values: NULL is empty text, numbers and dates in
    // the current format settings, Booleans "True"/"False", a date-time at midnight as its date.
    static QString textOf(const QVariant& value, FieldKind kind);
    // Converts a value to the representation a field of this kind holds; ok is false when the
    // value does not fit (the result is then NULL).
    static QVariant convert(const QVariant& value, FieldKind kind, bool* ok = nullptr);

private:
    DataSet& m_owner;
    int m_index;
    QString m_name;
    FieldKind m_kind;
    int m_size;
    FieldRole m_role;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visible = true;
    QString m_defaultExpression;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_displayValues;
    int m_alignment = 0;
};

} // namespace velmora
