#pragma once

namespace velmora::soap {
class Registries;
}

namespace velmora {

// The core's web-service bindings (LangExport, then ZivraServis), each once per registries.
// The program registers them at start-up before any window and before the e-invoice ones.
void RegisterLanguageWebServices(soap::Registries& registries);

} // namespace velmora
