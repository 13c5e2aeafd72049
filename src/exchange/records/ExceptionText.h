#pragma once

#include <QString>

#include <exception>

namespace velmora {

// The message of an error raised by a record handler or the booked-frames store, for the
// error log and the status bar: work the dispatcher runs unattended never passes one on.
QString exceptionText(std::exception_ptr error);

} // namespace velmora
