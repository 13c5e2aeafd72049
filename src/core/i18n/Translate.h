#pragma once

#include <QString>

namespace velmora {

// On while the user's interface language is not Turkish.
inline bool TranslationActive = false;

// Looks a caption or message up in the translation dictionary for the user's language.
// Until the dictionary is loaded every text translates to itself.
inline QString Translate(const QString& text)
{
    return text;
}

} // namespace velmora
