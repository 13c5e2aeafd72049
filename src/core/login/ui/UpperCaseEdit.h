#pragma once

class QLineEdit;

namespace velmora {

// An edit that turns what is typed into upper case as it is typed, as the login's code and
// password edits do.
void MakeUpperCase(QLineEdit* edit);

} // namespace velmora
