#include "platform/scan/ScannerBackend.h"

#include "platform/scan/SaneScanner.h"

namespace velmora {

namespace {

ScannerBackend* installed = nullptr;

} // namespace

ScannerBackend& ScannerBackend::instance()
{
    if (installed)
        return *installed;
    // Created on first use: the library reads its configuration when it starts.
    static SaneScanner sane;
    return sane;
}

void ScannerBackend::setInstance(ScannerBackend* backend)
{
    installed = backend;
}

} // namespace velmora
