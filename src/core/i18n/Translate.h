#pragma once

#include <QString>
#include <QVariantList>

class QObject;
class QWidget;

namespace velmora {

class TextDictionary;

// On while the user's interface language is not Turkish (the login sets it).
inline bool TranslationActive = false;

// The user's interface language: the code that names its column of LANGDICT ("tr" until the
// login chooses one).
inline QString UserLanguage = QStringLiteral("tr");

// The two in-memory dictionaries, which exist for the life of the program: the caption
// dictionary (folded key -> translation of the caption rows of the current language, loaded
// whole by LoadDictionary) and the message cache (folded key -> translation of the message
// rows looked up so far).
TextDictionary& CaptionDictionary();
TextDictionary& MessageCache();

// The translation of text while translation is active, else text itself. Keys are the
// folded form of the text (FoldTurkish). A caption without an entry gives an empty text and
// traces the miss; a message is answered from the message cache or looked up in LANGDICT
// (LookupMessage), and one without a translation gives its own folded key.
QString TranslateText(const QString& text, bool isMessage);
// TranslateText, or text when that is empty or blank.
QString Translate(const QString& text, bool isMessage = false);
// Translate(text, true), for the layers below that take a translator.
QString TranslateMessage(const QString& text);
// The format text is translated first and then formatted with args (FormatMessage), so the
// dictionary's keys hold the placeholders.
QString TranslateFmt(const QString& format, const QVariantList& args, bool isMessage = false);
// The key whose caption translation equals value exactly (the first such entry in the order
// the entries were added); value itself when translation is off or none does.
QString ReverseTranslate(const QString& value);

// Files translation as the translation of key (a message or a caption) for the user's
// language: the row whose key, or whose translation, equals the folded key is updated, else a
// row is added; the in-memory dictionary then holds what the row holds. See DictionaryTables.h.
void SetDictWord(const QString& key, bool isMessage, const QString& translation);

// Translates the captions and item lists of every component of a form or data module, and
// switches their hints off, while translation is active. The root's own caption is left
// alone. See ui/FormTranslation.h.
void TranslateForm(QObject* root);

// Opens the dictionary editor for the words of form (SQL Server only). See
// ui/LangDictOpening.h.
void ShowLangDict(QWidget* form);

} // namespace velmora
