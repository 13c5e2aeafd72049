#pragma once

#include <QString>

class QWidget;

namespace velmora {

// On while the user's interface language is not Turkish.
inline bool TranslationActive = false;

// The user's interface language, a two-letter code ("tr" until the login chooses one).
inline QString UserLanguage = QStringLiteral("tr");

// Looks a caption or message up in the translation dictionary for the user's language.
// Until the dictionary is loaded every text translates to itself.
inline QString Translate(const QString& text)
{
    return text;
}

// Translates the captions and item lists of a form while translation is active. Until the
// dictionary is loaded there is nothing to translate.
inline void TranslateForm(QWidget* /*form*/) {}

// The dictionary key whose caption translation equals value; value itself when none does.
inline QString ReverseTranslate(const QString& value)
{
    return value;
}

// Files translation as the translation of key (a message or a caption) in the dictionary.
// Until the dictionary is loaded nothing is filed.
inline void SetDictWord(const QString& /*key*/, bool /*isMessage*/, const QString& /*translation*/) {}

// Opens the dictionary editor for the words of form. Until the editor exists nothing opens.
inline void ShowLangDict(QWidget* /*form*/) {}

} // namespace velmora
