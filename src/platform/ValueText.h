#pragma once

#include <QString>
#include <QVariant>

namespace velmora::ValueText {

// How a value reads where no type is declared: in report expressions and display formats.

// True for true, a non-zero number or the text "True".
bool isTrue(const QVariant& value);
bool isNumber(const QVariant& value);
bool isText(const QVariant& value);
// A value as text when no display format applies: dates and numbers in the regional formats.
QString toText(const QVariant& value);

} // namespace velmora::ValueText
