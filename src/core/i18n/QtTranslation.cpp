#include "core/i18n/QtTranslation.h"

#include <QLibraryInfo>
#include <QLocale>

namespace velmora {

std::unique_ptr<QTranslator> loadQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    // The program speaks Turkish whatever the machine's locale.
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

} // namespace velmora
