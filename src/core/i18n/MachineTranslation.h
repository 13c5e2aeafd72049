#pragma once

#include <QString>

namespace velmora {

// The translation of Text from language Source into Target ("TR", "EN", ...) by the machine
// translation web service; empty when Source or Target is empty, Text is blank, no service is
// configured, or the service gives no translation. Never raises. Blocks for the request
// (at most 15 s).
QString TranslateViaWeb(const QString& Source, const QString& Target, const QString& Text);

// Text percent-encoded whole as UTF-8 for a query value: letters, digits and "-._~" stay,
// every other character (blank, "&", "#", "+", "%", Turkish letters) is encoded.
QString UrlEncodeTurkish(const QString& Text);

// The translation in the service's answer: data.translations[0].translatedText of a JSON
// answer (escapes decoded); of any other text, what follows the first
// "translatedText": " up to the next double quote. Empty when there is none.
QString ParseTranslatedText(const QString& Answer);

// Where the requests go: "https://" + the service host by default. An empty base URL or key
// sends nothing. Tests point it at a local stand-in.
void SetMachineTranslationEndpoint(const QString& baseUrl, const QString& key);
// The built-in host and key again.
void ResetMachineTranslationEndpoint();

} // namespace velmora
