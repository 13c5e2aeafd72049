#pragma once

#include <thread>

namespace velmora {

// Reads the system's fonts on a thread of its own while the data modules start: the first text
// the main window lays out otherwise waits for fontconfig to read its configuration and the
// font list, about a third of the start's processor time. Qt's font database holds its lock
// while it is read, so the window either finds it read or waits for the read under way. Made
// after the application object and gone before it.
class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

private:
    std::thread m_reader;
};

} // namespace velmora
