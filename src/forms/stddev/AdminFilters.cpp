/*
 * Builds the SQL conditions that narrow the administration lists to a program, form or record. The
 * functions share no state and return a bare condition without WHERE.
 */
#include "forms/stddev/AdminFilters.h"

#include "core/settings/ProgramGlobals.h"
#include "core/datamodule/SqlHelpers.h"

namespace velmora {

// The trailing % makes it a prefix match: "Stok" also finds a section "Stok Ayar".
QString ConfigFilterOfForm(const QString& formCaption)
{
    return QStringLiteral("PROGNAME=") + SQLQuote(ProgName) + QStringLiteral(" AND SECTIONSTR LIKE ")
        + SQLQuote(formCaption + QLatin1Char('%'));
}

QString ConfigFilterOfProgram()
{
    return QStringLiteral("PROGNAME=") + SQLQuote(ProgName);
}

QString LogFilterOfRow(const QString& firstFieldText, const QString& table)
{
    // The audit rows keep the first 25 characters of the row's first field.
    return QStringLiteral("KAYITNO=") + SQLQuote(firstFieldText.left(25)) + QStringLiteral(" AND [TABLOADI]=")
        + SQLQuote(table);
}

QString FormListFilter(const QString& formName)
{
    return QStringLiteral("FORMADI=") + SQLQuote(formName.toUpper());
}

// The outer brackets keep the OR together when a caller adds further conditions with AND.
QString RightsFilter(const QString& formCaption)
{
    return QStringLiteral("(FORM=") + SQLQuote(formCaption) + QStringLiteral(" OR FORM=")
        + SQLQuote(formCaption + QStringLiteral(" Menu")) + QLatin1Char(')');
}

} // namespace velmora
