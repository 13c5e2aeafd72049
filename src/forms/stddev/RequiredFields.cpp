/*
 * Converts the required field names between setting text and list, and looks in a dataset's
 * current row for the first one left empty. What settingText writes, split reads back.
 */
#include "forms/stddev/RequiredFields.h"

#include "platform/dataset/DataSet.h"

namespace velmora {

QStringList RequiredFields::split(const QString& setting)
{
    QStringList names;
    // "AD, ,KOD," gives AD and KOD: the blank part survives the split but is empty after trimming.
    for (const QString& part : setting.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString RequiredFields::settingText(const QStringList& names)
{
    QString text;
    for (const QString& name : names)
        text += name + u',';
    return text;
}

DataField* RequiredFields::firstEmpty(const DataSet& dataSet, const QStringList& names)
{
    for (const QString& name : names) {
        DataField* field = dataSet.findField(name);
        // A text of spaces counts as filled, since asString() is not trimmed here.
        if (field && (field->isNull() || field->asString().isEmpty()))
            return field;
    }
    return nullptr;
}

QString RequiredFields::emptyFieldMessage()
{
    return QStringLiteral("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
}

} // namespace velmora
