#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// Report scripts are kept, never run; the one statement the front end honours is a call of
// SetMailExportInfo with four text arguments in the script's main block, read when the
// report starts. Arguments are string literals, joined with "+" and "#nn" characters.
namespace ScriptMailCall {

// The four arguments of the main block's first such call; nullopt when there is none or its
// arguments are not four texts.
std::optional<QStringList> find(const QString& script);

} // namespace ScriptMailCall
} // namespace velmora
