/*
 * Picks the display text by kind: Booleans and date-times are converted first, and a value whose
 * conversion gives NULL still shows as text.
 */
#include "platform/dataset/FieldDisplayText.h"

#include "platform/ValueText.h"
#include "platform/dataset/DataField.h"

namespace velmora {

QString fieldDisplayText(const QVariant& value, FieldKind kind)
{
    if (value.isNull())
        return QString();
    if (kind == FieldKind::Boolean) {
        const QVariant truth = DataField::convert(value, FieldKind::Boolean);
        // The raw text keeps such a value visible instead of blank.
        return truth.isNull() ? value.toString() : ValueText::booleanText(truth.toBool());
    }
    if (kind == FieldKind::DateTime) {
        const QVariant moment = DataField::convert(value, FieldKind::DateTime);
        if (!moment.isNull())
            return ValueText::dateTimeText(moment.toDateTime());
    }
    // Also reached by a DateTime value whose conversion gave NULL.
    return DataField::textOf(value, kind);
}

} // namespace velmora
