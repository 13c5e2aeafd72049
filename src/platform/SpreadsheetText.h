#pragma once

#include <QString>
#include <QStringView>

namespace velmora {

// Text cells of files an office program opens (CSV): a text that begins with "=", "+", "-",
// "@", a tab or a CR is read there as a formula, and a guest name or a dialled number can be
// made to carry one ("=HYPERLINK(...)", "=cmd|..."). Such a text gets "'" before it, which
// keeps it text; a number ("-12,50", "+905321234567", "1.312,50") stays a number.
namespace SpreadsheetText {

bool readsAsFormula(QStringView text);
// The text with "'" before it when it reads as a formula (also behind "'"), else as it is.
QString defused(const QString& text);
// The text a defused one came from: pasted rows that were copied from a list.
QString undefused(const QString& text);

} // namespace SpreadsheetText
} // namespace velmora
