#pragma once

namespace velmora {

// Registers the database-choice, login and password-change forms with the form opener
// ("TFDYSec", "TFLogin", "TFLogin2", "TFSifreD") and installs the database-choice dialog in
// the connection preparation and the login dialog TFLogin2 (LoginDialog.h). The program block
// calls it before the standard data module first connects.
void InstallLoginForms();

// The database-choice dialog, modally through the form opener. No user is known when it
// opens, so it is opened without the rights check; rights stay on once a database is chosen.
void OpenDatabaseChoiceDialog();

// The password change TFSifreD, modally (ShowFormModal).
void OpenPasswordChangeDialog();

} // namespace velmora
