#pragma once

namespace velmora {

// Masks every floating-point exception of the process (invalid operation, division by zero,
// overflow, underflow, inexact result), so that floating-point errors give special values
// (inf, nan) instead of a signal. The program block calls it before any window exists.
void MaskFloatingPointExceptions();

} // namespace velmora
