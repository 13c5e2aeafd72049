#include "core/i18n/Translate.h"

#include "core/data/SqlDialect.h"
#include "core/feedback/MessageTranslation.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/FoldTurkish.h"
#include "core/i18n/TextDictionary.h"
#include "core/feedback/MessageFormat.h"
#include "core/feedback/StatusOutput.h"

namespace velmora {

namespace {

// Created with the program, before any window.
TextDictionary captionDictionary;
TextDictionary messageCache;

// A message's text as the message dialog shows it. Messages are looked up as messages, and a
// message without a translation comes back as its own folded key, so only an answer whose
// folded form differs from the key counts as a translation.
QString messageLabel(const QString& text)
{
    if (!TranslationActive)
        return text;
    const QString translated = Translate(text, true);
    return FoldTurkish(translated).toUpper() != FoldTurkish(text).toUpper() ? translated : text;
}

// The messages below this layer (core/feedback) are translated by the dictionary.
[[maybe_unused]] const bool messageTranslatorInstalled = (setMessageTranslator(&messageLabel), true);

} // namespace

TextDictionary& CaptionDictionary()
{
    return captionDictionary;
}

TextDictionary& MessageCache()
{
    return messageCache;
}

QString TranslateText(const QString& text, bool isMessage)
{
    if (!TranslationActive)
        return text;
    const QString key = FoldTurkish(text);
    if (isMessage) {
        if (const auto cached = messageCache.value(key))
            return *cached;
        return LookupMessage(key);
    }
    if (const auto translation = captionDictionary.value(key))
        return *translation;
    TraceSQL(SqlDialect::quoteText(key) + QStringLiteral(" no in dictionary !"), false);
    return QString();
}

QString Translate(const QString& text, bool isMessage)
{
    const QString translated = TranslateText(text, isMessage);
    return translated.trimmed().isEmpty() ? text : translated;
}

QString TranslateMessage(const QString& text)
{
    return Translate(text, true);
}

QString TranslateFmt(const QString& format, const QVariantList& args, bool isMessage)
{
    return FormatMessage(Translate(format, isMessage), args);
}

QString ReverseTranslate(const QString& value)
{
    if (!TranslationActive)
        return value;
    return captionDictionary.keyOfValue(value).value_or(value);
}

} // namespace velmora
