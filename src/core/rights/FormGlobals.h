#pragma once

#include <QString>

namespace velmora {

// The globals of the form opener and the rights gates. The standard data module sets the
// switches from the settings at start; the login sets the user fields.

// The logged-in user's group code (the user's own code when the user has no group); rights
// are asked for this code. The standard data module's field UserG is this same value.
inline QString UserG;
// The rights level of the user's group; 0 before a login.
inline int UserLevel = 0;
// The branch the user works in; 0 for none.
inline int BranchId = 0;

// Rights are applied.
inline bool RightsActive = true;
// [Sistem] "MDI Sistem Std Olarak Aktif": forms opened without the modal flag stay open in
// the open-forms tab bar and are reused.
inline bool MdiMode = true;
// [Sistem] "Ozel Yetkiniz Yok Mesajı": when not empty, replaces the opener's no-rights message.
inline QString NoRightMessage;
// [Sistem] "Form Adı Kaydet Modu": form captions are recorded in "Users.Cfg".
inline bool SaveFormCaptions = false;

// The value picked in a list opened to choose, or the first field of the row saved in a list
// opened to edit one row; emptied before a list is shown.
inline QString SelectedValue;
// Caption of the form whose rights the rights editor edits; set just before it opens.
inline QString RightsFormCaption;
// Row condition of the current branch; rebuilt by OpenForm.
inline QString BranchFilter = QStringLiteral(" 1=1 ");
// Name for the plain list form that ShowTableList creates, while it creates it.
inline QString StdFormName;

} // namespace velmora
