#pragma once

#include <QString>

namespace velmora {

// Program globals the standard data module sets when it starts (and the login and the
// database choice change later). Globals of other modules (UserLevel, RightsActive, MdiMode,
// NoRightMessage, SaveFormCaptions, UserLanguage, TranslationActive, CompanyConnectionString,
// ChosenDatabase) live with those modules; the report folder names with the program folders
// (core/util/ProgramFolders.h).

// Row limit of the list forms, [DataSet] "Listelerde Std Kayit Sayisi".
inline QString DefaultMaxRecords = QStringLiteral("1000");
inline QString ReportPrinter;
// The Windows user name; empty when it is 30 characters or longer.
inline QString NetworkUserName;
// Program folder + "MNU\" + user or computer name + ".MNU".
inline QString MenuFileName;
// [TL] "TL Kodu" in upper case, and [TL] "Ana Para Birimi".
inline QString LocalCurrencyCode = QStringLiteral("TL");
inline QString BaseCurrency = QStringLiteral("TL");
inline QString CompanyTitle;
// Database.Ini [Rapor Tasarim] "Raporda Standart Unvan2".
inline QString SecondTitle;
// Per-computer [Printer] output type of the lists (0 screen I, 1 screen II, 2 Excel, 3 file,
// 5 XML, 9 printer).
inline int ListOutputType = 0;
// Switches read by the report output.
inline bool ReportSqlWithFilters = false;
inline bool TrialBalanceByDifference = false;
inline bool ScreenOutputLocked = true;
// Excel export: [Excel] "Excelde Background Renkleri Kullan"; grid fonts bold.
inline bool ExcelBackgroundColors = true;
inline bool StdFormBoldText = false;
inline bool ListsBoldContent = false;
// The logged-in user's branch code, and the branches allowed to the user (comma form);
// the login fills them.
inline QString BranchCode;
inline QString AllowedBranches;
// The form column text of the rights queries.
inline QString RightsFormColumn = QStringLiteral(" FORM ");

} // namespace velmora
