#pragma once

#include <QString>

namespace velmora {

// The filters the openers of the administration lists pass to OpenForm. Every value is
// written as a quoted literal, so no caption, table or key can break the condition.

// TFConfig from a list form's own settings: the program's rows whose section starts with the
// form's caption.
QString ConfigFilterOfForm(const QString& formCaption);
// TFConfig from the main window: every row of the program.
QString ConfigFilterOfProgram();
// TFLog from a list form's record history: the log rows of one row of a table (by the text
// of its first field, as far as the audit rows keep it).
QString LogFilterOfRow(const QString& firstFieldText, const QString& table);
// TFFormList from a list form's design tool: the settings row of the form (its name).
QString FormListFilter(const QString& formName);
// TFYetkiTDev: the rights rows of a form and of its menu.
QString RightsFilter(const QString& formCaption);

} // namespace velmora
