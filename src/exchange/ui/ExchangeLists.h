#pragma once

namespace velmora {

// Registers the exchange interface's list windows with the form opener: the call list
// "TFGorusmeler", the extension list "TFIcHatlar" and the minibar products "TFMinibarYeni".
void InstallExchangeLists();

} // namespace velmora
