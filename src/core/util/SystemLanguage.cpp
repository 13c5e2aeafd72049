/*
 * Names the system language from the locale, or from an override that takes precedence, and
 * decides from that name whether the system is Turkish. Setting the override therefore changes
 * both answers.
 */
#include "core/util/SystemLanguage.h"

#include <QLocale>

namespace velmora {
namespace {

QString& languageOverride()
{
    static QString name;
    return name;
}

} // namespace

QString SystemLanguageName()
{
    if (!languageOverride().isEmpty())
        return languageOverride().left(50);
    const QLocale system = QLocale::system();
    return (system.nativeLanguageName() + QStringLiteral(" (") + system.nativeTerritoryName() + u')').left(50);
}

void SetSystemLanguageNameOverride(const QString& name)
{
    languageOverride() = name;
}

bool IsTurkishSystem()
{
    const QString name = SystemLanguageName();
    // One match is enough: "Türkçe (Türkiye)" is accepted at "Türkiye".
    for (const char* word : {"TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE", "Turkish", "Turkey", "Türkiye", "Türkçe"}) {
        if (name.contains(QString::fromUtf8(word), Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace velmora
