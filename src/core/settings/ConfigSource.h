#pragma once

#include <QString>
#include <functional>

namespace velmora {

class TDDSet;
class TVelmoraDB;

// What the settings store reads and writes through: the standard data module's main
// connection and settings query, and the logged-in user. The data module installs it while it
// exists; without one a setting reads empty (its default through the settings seams) and
// nothing is written.
struct ConfigSource {
    TVelmoraDB* db = nullptr;
    TDDSet* query = nullptr;
    std::function<QString()> userCode;
};

// Installs source (nullptr takes it away); the caller keeps it.
void setConfigSource(const ConfigSource* source);
// The source installed; nullptr when none is.
const ConfigSource* configSource();

} // namespace velmora
