/*
 * Builds the SQL text that restricts and sorts a list, without running a query itself.
 * ComposeListRestrictions turns the grid, date, tab and branch inputs into three strings, and
 * ApplyListRestrictions copies them into the dataset and reports whether to query again.
 * TabCondition reads a value back out of a tab caption, so it depends on the caption form that
 * TabCaptionsFromValues produces.
 */
#include "forms/stddev/ListRestrictions.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/BranchSql.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QRegularExpression>

#include <cmath>

namespace velmora {

namespace {

// Terms are joined without parentheses, so one with an OR at its top level must bring its own. An
// empty term adds nothing, which avoids a dangling " AND ".
void appendAnd(QString& condition, const QString& term)
{
    if (term.isEmpty())
        return;
    condition = condition.isEmpty() ? term : condition + QStringLiteral(" AND ") + term;
}

} // namespace

QString BranchCondition(const QString& codes, const ListRestrictionInputs& inputs)
{
    QString condition;
    if (inputs.hasKskodu)
        BranchListFieldFilter(codes, QStringLiteral("KSKODU"), condition);
    if (inputs.hasSkodu)
        BranchListFieldFilter(codes, QStringLiteral("SKODU"), condition);
    if (inputs.hasSubeid && inputs.subeZorunlu)
        condition = BranchCodeFilter(codes);
    return condition;
}

ListRestrictions ComposeListRestrictions(const ListRestrictionInputs& inputs)
{
    ListRestrictions result;
    result.userCondition = inputs.gridFilter;
    appendAnd(result.userCondition, inputs.dateFilter);
    appendAnd(result.userCondition, inputs.tabFilter);
    // A condition of blanks only counts as no restriction here. The branch condition plays no part
    // in the choice.
    result.top = result.userCondition.trimmed().isEmpty() ? inputs.maxRecords : QString();

    const QString boxValue = inputs.branchBoxVisible ? inputs.branchBoxValue : QString();
    // A value in a visible box takes the place of the allowed branches; a hidden box counts as
    // empty, so the allowed branches apply.
    if (!boxValue.isEmpty()) {
        result.branchCondition = BranchCondition(boxValue, inputs);
    } else if (!inputs.allowedBranches.isEmpty()) {
        // Each branch field restricts on its own, so every condition must hold.
        if (inputs.hasKskodu) {
            QString term;
            BranchListFieldFilter(inputs.allowedBranches, QStringLiteral("KSKODU"), term);
            appendAnd(result.branchCondition, term);
        }
        if (inputs.hasSkodu) {
            QString term;
            BranchListFieldFilter(inputs.allowedBranches, QStringLiteral("SKODU"), term);
            appendAnd(result.branchCondition, term);
        }
        if (inputs.hasSubeid && inputs.subeZorunlu)
            appendAnd(result.branchCondition, BranchCodeFilter(inputs.allowedBranches));
    }
    return result;
}

bool ApplyListRestrictions(TDDSet& list, const ListRestrictions& restrictions)
{
    // The limit is set before the comparison and is not part of it: a changed limit alone still
    // returns false.
    list.eTop = restrictions.top;
    if (list.eFilterUser == restrictions.userCondition && list.eFilterSube == restrictions.branchCondition)
        return false;
    list.eFilterUser = restrictions.userCondition;
    list.eFilterSube = restrictions.branchCondition;
    return true;
}

QString SortOrderText(const std::vector<SortedColumn>& columns)
{
    QStringList parts;
    for (const SortedColumn& column : columns) {
        if (!column.dataField || column.fieldName.isEmpty())
            continue;
        parts.append(column.descending ? column.fieldName + QStringLiteral(" DESC") : column.fieldName);
    }
    return parts.join(u',');
}

QString TabCondition(const QString& caption, const QString& field)
{
    QString s = caption;
    // Noted before the cuts below, which remove the mark.
    const bool numberMark = caption.contains(QLatin1String("::"));
    const qsizetype blank = s.indexOf(u' ');
    if (blank >= 0)
        s.remove(0, blank + 1);
    // ":: " must be cut before ": ", which it contains: "&3 5:: Beş" becomes "5:: Beş", then "5".
    // The other order would leave "5:".
    qsizetype cut = s.indexOf(QLatin1String(":: "));
    if (cut >= 0)
        s.truncate(cut);
    cut = s.indexOf(QLatin1String(": "));
    if (cut >= 0)
        s.truncate(cut);

    const QString upper = s.toUpper();
    if (upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL")))
        return QString();
    if (field.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0) {
        const QDate date = parseShortDate(s.trimmed());
        if (!date.isValid())
            throw AppError(QStringLiteral("'%1' geçerli bir tarih değil").arg(s));
        return QStringLiteral("TARIH") + u'=' + SQLDate(date);
    }
    if (numberMark) {
        // A decimal comma becomes a point, so "3,5" gives field=3.5. Text that still does not
        // parse falls through to the quoted form.
        QString number = s.trimmed();
        number.replace(u',', u'.');
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (ok && std::isfinite(value)) // "inf" and "nan" read as numbers but are no SQL
            return field + u'=' + number;
    }
    return field + u'=' + SQLQuote(s);
}

QStringList TabCaptionsFromValues(const QStringList& values)
{
    QStringList captions{QStringLiteral("&0 HEPSI")};
    // Numbering starts at 1 because "&0" is taken. TabCondition drops everything up to the first
    // blank, so the blank after the number must stay; later blanks belong to the value.
    for (qsizetype i = 0; i < values.size(); ++i)
        captions.append(u'&' + QString::number(i + 1) + u' ' + values.at(i));
    return captions;
}

QStringList TabCaptionsFromLines(const QString& tabs)
{
    QStringList captions{QStringLiteral("&0 HEPSI")};
    // CR LF comes first in the pattern so that it counts as one break. A line needs its own
    // leading mark such as "&1 ", since TabCondition drops its first word.
    for (const QString& line : tabs.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.isEmpty())
            captions.append(line);
    return captions;
}

} // namespace velmora
