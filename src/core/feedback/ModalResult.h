#pragma once

namespace velmora {

// Modal results keep the framework's numbers; closing a dialog by its window is Cancel.
namespace ModalResult {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace ModalResult

} // namespace velmora
