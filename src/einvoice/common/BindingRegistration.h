#pragma once

namespace velmora::soap {
class Registries;
}

namespace velmora::einvoice {

// Registers the core's own service bindings and then every e-invoice binding module, each
// once per registries instance, in their fixed order. The program calls it at start-up with
// the process registries, before the first window.
void registerAllBindings(soap::Registries& registries);

} // namespace velmora::einvoice
