#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class DataField;
class DataSet;

// The required fields of a standard list form, kept in its settings row as names each
// followed by ",".
class RequiredFields {
public:
    // The names of the setting text, in order, empty parts left out.
    static QStringList split(const QString& setting);
    // The setting text of the ticked names: every name followed by ",".
    static QString settingText(const QStringList& names);
    // The first of names that dataSet has as a field whose value is NULL or empty text;
    // nullptr when every such field holds a value. Names that are no field are skipped.
    static DataField* firstEmpty(const DataSet& dataSet, const QStringList& names);
    // The message that refuses the save of an empty required field.
    static QString emptyFieldMessage();
};

} // namespace velmora
