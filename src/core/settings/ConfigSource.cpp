/*
 * Keeps one pointer for the whole process to the settings source, without owning it.
 */
#include "core/settings/ConfigSource.h"

namespace velmora {
namespace {

const ConfigSource* installedSource = nullptr;

} // namespace

void setConfigSource(const ConfigSource* source)
{
    installedSource = source;
}

const ConfigSource* configSource()
{
    return installedSource;
}

} // namespace velmora
