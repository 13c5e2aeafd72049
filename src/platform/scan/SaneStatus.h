#pragma once

#include <QString>

namespace velmora {

// A SANE status in the user's words ("Kağıt sıkıştı").
QString saneStatusText(int status);

// AppError for a device fault: "Tarayıcı hatası (<device>): <status in words>".
[[noreturn]] void throwSaneError(const QString& device, int status);

} // namespace velmora
