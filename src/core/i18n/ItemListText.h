#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The texts under which an item list is filed in the dictionary, and the reading back of a
// translated list.
namespace ItemListText {

// The list's delimited text with "," as separator: an item holding a comma or a double quote
// (and, unless strict, a blank or control character) is enclosed in double quotes, inner
// quotes doubled. A list of one empty item is "\"\"".
QString delimited(const QStringList& items, bool strict);
// The items joined by "," as they stand.
QString joined(const QStringList& items);
// A translated list split on commas, quoted items respected (strict separation: blanks are
// part of the items). An empty text is no items; a trailing comma ends with an empty item.
QStringList split(const QString& text);

// The parts of translation to apply to a list filed as key: none when the translation is
// empty, all blank, or reads back to key itself in any of the joined forms above (a
// translation equal to what it translates is not applied).
QStringList partsToApply(const QString& key, const QString& translation);

} // namespace ItemListText
} // namespace velmora
