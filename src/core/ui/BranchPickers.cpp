/*
 * Runs a query, offers its first column in a check-list dialog and turns the ticks back into
 * comma-separated text. Both list pickers take the same path: read the entries, derive the
 * starting ticks from the current list, show the dialog, rebuild the list in entry order. Entries
 * and ticks are matched by position alone. A code in the current list that matches no entry is
 * dropped on OK, because the result is built from the entries only.
 */
#include "core/ui/BranchPickers.h"

#include "core/datamodule/BranchSql.h"
#include "core/ui/SmallDialogPrompter.h"

#include <QStringList>

namespace velmora {

namespace {

// The entry before its first blank (all of it when it has none).
QString beforeBlank(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

// The entry up to and including its first blank (all of it when it has none).
QString throughBlank(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank + 1);
}

// With a comma on both sides the containment test matches whole keys: ",1," is not found in
// ",01,11,", though a bare "1" would be.
QString between(const QString& text)
{
    return QLatin1Char(',') + text + QLatin1Char(',');
}

// Shows the entries with their ticks; the ticks chosen, nullopt when cancelled.
std::optional<QList<bool>> pick(const QStringList& entries, const QString& current)
{
    QList<bool> checked;
    for (const QString& entry : entries)
        checked << current.contains(between(beforeBlank(entry)));
    return SmallDialogPrompter::instance().pickFromCheckList(entries, checked);
}

} // namespace

QString PickFromCheckList(const QString& sql, const QString& current, TVelmoraDB* connection)
{
    // "Merkez ,Plaj," from an earlier call becomes ",Merkez,Plaj,", where both keys stand between
    // commas.
    QString working = current;
    working.remove(QLatin1Char(' '));
    if (!working.isEmpty() && !working.startsWith(QLatin1Char(',')))
        working.prepend(QLatin1Char(','));
    const QStringList entries = FirstColumnEntries(sql, connection);
    const std::optional<QList<bool>> ticks = pick(entries, working);
    if (!ticks)
        return current;
    QString result;
    for (qsizetype i = 0; i < entries.size() && i < ticks->size(); ++i) {
        if (!ticks->at(i))
            continue;
        if (!result.isEmpty())
            result += QLatin1Char(',');
        result += throughBlank(entries.at(i));
    }
    return result + QLatin1Char(',');
}

QString PickCodeList(const QString& sql, const QString& current, TVelmoraDB* connection)
{
    const QStringList entries = FirstColumnEntries(sql, connection);
    const std::optional<QList<bool>> ticks = pick(entries, current);
    if (!ticks)
        return current;
    QString result;
    for (qsizetype i = 0; i < entries.size() && i < ticks->size(); ++i) {
        if (ticks->at(i))
            result += QLatin1Char(',') + beforeBlank(entries.at(i));
    }
    // Each code brought its own leading comma, so ",01,03" lacks only the closing one.
    return result.isEmpty() ? result : result + QLatin1Char(',');
}

QString ChooseBranches(const QString& current, const QString& allowedBranches, TVelmoraDB* connection)
{
    return PickCodeList(ChooseBranchesSql(allowedBranches), current, connection);
}

QString AskName(const QString& title)
{
    // A cancelled prompt and an empty name give the same result.
    return SmallDialogPrompter::instance().askName(title).value_or(QString());
}

} // namespace velmora
