#pragma once

#include <functional>

namespace velmora {

// The login dialog TFLogin2, modally (the only road to it is the database choice). The login
// forms install the dialog at start (InstallLoginForms); a test may put its own opener in
// place, and nullptr restores the dialog. Without either nothing opens.
void OpenLoginDialog();
void setLoginDialogOpener(std::function<void()> opener);
// The dialog's own opener, installed once by the login forms.
void setLoginDialogForm(std::function<void()> opener);

} // namespace velmora
