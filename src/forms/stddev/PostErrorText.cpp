/*
 * Classifies dataset error messages by their text and rewords the missing-value one for the user.
 */
#include "forms/stddev/PostErrorText.h"

#include "core/data/KeyClash.h"
#include "platform/dataset/DataSet.h"

namespace velmora {

namespace {
const QLatin1String kMustHaveValue(" must have a value");
} // namespace

bool PostErrorText::isKeyClash(const QString& message)
{
    return message.toUpper().contains(QLatin1String("PRIMARY KEY"));
}

bool PostErrorText::isKeyClash(const AppError& error)
{
    return IsPrimaryKeyClash(error);
}

bool PostErrorText::hasCounterKey(const DataSet& dataSet)
{
    if (dataSet.fieldCount() == 0)
        return false;
    const DataField& first = dataSet.field(0);
    if (!FieldKinds::isInteger(first.kind()))
        return false;
    const QString upper = first.fieldName().toUpper();
    const qsizetype at = upper.indexOf(QLatin1String("ID"));
    // The first "ID" must end the name: STOKID gives 4 == 6 - 2. The at >= 0 test matters for a
    // one-letter name, where both sides would be -1.
    return at >= 0 && at == upper.size() - 2;
}

bool PostErrorText::isMissingValue(const QString& message)
{
    return message.contains(kMustHaveValue);
}

QString PostErrorText::userText(const QString& message, bool counterRepaired)
{
    const qsizetype at = message.indexOf(kMustHaveValue);
    // Keeps what lies between the fifth character and the marker: "Field 'ADI' must have a value"
    // leaves " 'ADI'". qMax stops a marker at position 4 from giving length -1, which mid reads as
    // "to the end".
    if (at >= 0)
        return message.mid(5, qMax<qsizetype>(0, at - 5)) + QStringLiteral(" alanını doldurmak zorundasınız!");
    return counterRepaired ? message + QStringLiteral(" Hatası Düzeltildi") : message;
}

} // namespace velmora
