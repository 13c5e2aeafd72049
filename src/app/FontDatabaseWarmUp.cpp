#include "app/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <system_error>

namespace velmora {

FontDatabaseWarmUp::FontDatabaseWarmUp()
{
    try {
        m_reader = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread to spare: the window reads the fonts itself at its first text.
        m_reader = std::thread();
    }
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace velmora
