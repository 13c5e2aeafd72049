#pragma once

#include <QString>

namespace velmora {

// The name of the system's language, at most 50 characters ("Türkçe (Türkiye)").
QString SystemLanguageName();
// Overrides the name for tests; empty clears.
void SetSystemLanguageNameOverride(const QString& name);

// The system language name contains one of "TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE",
// "Turkish", "Turkey", "Türkiye", "Türkçe", exactly as written.
bool IsTurkishSystem();

} // namespace velmora
