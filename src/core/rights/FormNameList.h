#pragma once

#include <QString>

namespace velmora {

// The list file "Users.Cfg" beside the program: one form caption per line, each once
// (compared without regard to case). Created empty when missing. Never throws.
void AddToFormNameList(const QString& caption);

// AddToFormNameList while SaveFormCaptions is on.
void RecordFormName(const QString& caption);

} // namespace velmora
