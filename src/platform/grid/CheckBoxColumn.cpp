/*
 * Translates between a field's value and the state of a check box, in both directions, and gives
 * the text that stands for a state. Reading a value tries null first, then either the Boolean
 * reading or a comparison with the column's own two texts. Whatever matches neither side shows
 * greyed rather than clear.
 */
#include "platform/grid/CheckBoxColumn.h"

#include <optional>

namespace velmora {
namespace {

// With no values of its own a check box takes a Boolean, or a number (0 clear, else ticked),
// or the texts "True" and "False".
std::optional<bool> booleanOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        return value.toDouble() != 0;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace

bool isCheckBoxColumn(const GridColumn& column)
{
    return column.properties.className == QLatin1String("TcxCheckBoxProperties");
}

Qt::CheckState checkStateOf(const CheckBoxValues& values, const QVariant& value)
{
    // Null is settled before any text is compared: its text is empty and would match a clear value
    // left empty.
    if (value.isNull())
        return values.nullAsUnchecked ? Qt::Unchecked : Qt::PartiallyChecked;
    // The Boolean reading needs both texts empty; with just one set, the value is compared with
    // both as text.
    if (values.valueChecked.isEmpty() && values.valueUnchecked.isEmpty()) {
        const std::optional<bool> ticked = booleanOf(value);
        return !ticked ? Qt::PartiallyChecked : *ticked ? Qt::Checked : Qt::Unchecked;
    }
    // A whole Double goes through qint64, so 1.0 becomes "1" and matches a ticked value of "1",
    // while 1.5 keeps its fraction.
    const QString text = value.typeId() == QMetaType::Double && value.toDouble() == qint64(value.toDouble())
        ? QString::number(qint64(value.toDouble()))
        : value.toString().trimmed();
    if (text == values.valueChecked)
        return Qt::Checked;
    if (text == values.valueUnchecked)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

QVariant checkValueOf(const CheckBoxValues& values, bool ticked)
{
    const QString& text = ticked ? values.valueChecked : values.valueUnchecked;
    // With "Y" and "N" set, ticking writes the text "Y"; with no text for that side the Boolean
    // itself is written.
    return text.isEmpty() ? QVariant(ticked) : QVariant(text);
}

QString checkBoxText(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return QStringLiteral("\u2713");
    case Qt::PartiallyChecked:
        return QStringLiteral("\u2013");
    case Qt::Unchecked:
        break;
    }
    return QString();
}

} // namespace velmora
