#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

class TVelmoraDB;

// The workbench's translation of a layout's texts, without its dialogs.
namespace LayoutTranslation {

// A translation fitted to the text it replaces: a shorter one filled with blanks (at most
// 18), a longer one cut to the text's length.
QString Fit(const QString& given, const QString& translation);

// The layout lines with their texts translated; translate gets a text and gives its fitted
// translation. The column captions are found above the first dash line ("----"): each
// caption over its run of dashes, the line three above as a whole and re-centred, every
// word of the lines above that (the statement line excepted) in its line. Without a dash
// line, or with a blank caption line, the lines come back unchanged.
QStringList Translate(QStringList lines, const std::function<QString(const QString&)>& translate);

// Files translation of key (LANGSENT, folded and upper-cased) for langCode in the
// sentence dictionary on db: the sentence row is added when missing, its translation row
// added or changed and marked translated.
void StoreTranslation(TVelmoraDB& db, const QString& key, const QString& langCode, const QString& translation);

// One layout text in langCode: the dictionary's suggestion, which correct may change (an
// empty answer keeps the text), filed in the sentence dictionary on db and fitted to the text.
QString TranslateText(TVelmoraDB& db, const QString& text, const QString& langCode,
                      const std::function<void(const QString& text, QString& translation)>& correct);

} // namespace LayoutTranslation
} // namespace velmora
