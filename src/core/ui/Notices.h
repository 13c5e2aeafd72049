#pragma once

#include <QString>

namespace velmora {

// A hint balloon over the main window for a number of seconds; a new balloon replaces the
// one shown and restarts the time. x = -1 means the main window's width - 220, y = -1 its
// height - 100. The fifth argument has no effect.
void ShowHintBalloon(int x, int y, const QString& caption, const QString& hint, const QString& unused, int seconds,
                     int maxWidth);

// The name of the system's language, at most 50 characters ("Türkçe (Türkiye)").
QString SystemLanguageName();
// Overrides the name for tests; empty clears.
void SetSystemLanguageNameOverride(const QString& name);

// The system language name contains one of "TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE",
// "Turkish", "Turkey", "Türkiye", "Türkçe", exactly as written.
bool IsTurkishSystem();

} // namespace velmora
