/*
 * Writes a grid view's layout to an ini file and reads it back: one section under the layout's
 * name holds the view's switches, and one section per column, named by that name, a dot and the
 * field name, holds the column's settings. Saving first clears the sections of that layout, then
 * writes the columns in their current order. Restoring changes the columns in place, then moves
 * them to their stored positions, and last makes the view regroup, re-sort or just refresh,
 * depending on what differs from a snapshot taken at the start. Values missing from the file leave
 * the view's current ones standing.
 */
#include "platform/grid/ui/GridLayoutStore.h"

#include "platform/IniFile.h"
#include "platform/grid/ui/GridView.h"

#include <algorithm>
#include <map>

namespace velmora {
namespace {

// The dot keeps apart layouts whose names start alike: "Orders." matches "Orders.Id" but not
// "Orders2.Id". Saving and restoring must build section names the same way, so both take the
// prefix from here.
QString prefixOf(const QString& name)
{
    return name + QLatin1Char('.');
}

// Guards the cast from a stored number: 0 to 5 become a kind, anything else keeps the current one.
// Callers read with -1 as the default, so a missing key also ends here as "keep": with 3 stored
// the result is kind 3, with 7 or nothing stored it is `current`.
SummaryKind summaryKind(int value, SummaryKind current)
{
    return value >= 0 && value <= 5 ? static_cast<SummaryKind>(value) : current;
}

// The editor's properties: texts only when not empty, numbers only when not -1 (a kind only
// onto a date editor).
void readProperties(const IniFile& ini, const QString& section, GridColumn& column)
{
    EditorProperties& p = column.properties;
    // A missing key and a key stored empty both read as an empty string, so neither can clear a
    // text the column already has.
    const auto text = [&](const char* key, QString* target) {
        const QString value = ini.readString(section, QString::fromLatin1(key), QString());
        if (!value.isEmpty())
            *target = value;
    };
    // The class name must be read before the kind, because the test below looks at the class name
    // as it stands after this line, whether stored or already set on the column.
    text("Properties", &p.className);
    text("Properties.KeyFieldNames", &p.keyFieldNames);
    text("Properties.ListFieldNames", &p.listFieldNames);
    text("Properties.DisplayFormat", &p.displayFormat);
    const int kind = ini.readInteger(section, QStringLiteral("Properties.Kind"), -1);
    if (kind > -1 && p.className.contains(QLatin1String("Date"), Qt::CaseInsensitive))
        p.kind = kind;
    const int alignment = ini.readInteger(section, QStringLiteral("Properties.Alignment"), -1);
    if (alignment > -1)
        p.alignment = alignment;
}

} // namespace

// Replaces the whole stored layout rather than merging into it. Numbers of enums are written as
// plain integers, so renumbering an enum would change the meaning of layouts already saved.
void GridLayoutStore::save(const GridView& view, IniFile& ini, const QString& name)
{
    const QString prefix = prefixOf(name);
    // Without this, sections of columns the view no longer has would stay in the file, and
    // restoring would report them as skipped each time. The comparison ignores case, so a layout
    // saved under another spelling of the name is replaced too.
    for (const QString& section : ini.sections()) {
        if (section.compare(name, Qt::CaseInsensitive) == 0 || section.startsWith(prefix, Qt::CaseInsensitive))
            ini.eraseSection(section);
    }
    ini.writeBool(name, QStringLiteral("FilterRow"), view.showFilterRow());
    ini.writeBool(name, QStringLiteral("GroupBox"), view.showGroupBox());
    ini.writeBool(name, QStringLiteral("Footer"), view.showFooter());
    ini.writeBool(name, QStringLiteral("GroupFooters"), view.showGroupFooters());
    ini.writeBool(name, QStringLiteral("ApplyFilterOnEnter"), view.filterRow()->applyOnEnter());
    ini.writeInteger(name, QStringLiteral("WheelRows"), view.wheelRows());
    ini.writeString(name, QStringLiteral("EmptyText"), view.emptyText());
    int index = 0;
    for (const GridColumn& column : view.columns()) {
        const QString section = prefix + column.fieldName;
        // The index is the column's place in the view's list, hidden columns included, counted
        // from 0. Restoring sorts by it.
        ini.writeInteger(section, QStringLiteral("Index"), index++);
        ini.writeString(section, QStringLiteral("Caption"), column.caption);
        ini.writeString(section, QStringLiteral("FieldName"), column.fieldName);
        ini.writeBool(section, QStringLiteral("Visible"), column.visible);
        ini.writeInteger(section, QStringLiteral("Width"), column.width);
        ini.writeInteger(section, QStringLiteral("GroupIndex"), column.groupIndex);
        ini.writeInteger(section, QStringLiteral("SortOrder"), static_cast<int>(column.sortOrder));
        ini.writeInteger(section, QStringLiteral("SortIndex"), column.sortIndex);
        ini.writeString(section, QStringLiteral("AlternateCaption"), column.alternateCaption);
        ini.writeInteger(section, QStringLiteral("Tag"), column.tag);
        const EditorProperties& p = column.properties;
        ini.writeString(section, QStringLiteral("Properties"), p.className);
        ini.writeString(section, QStringLiteral("Properties.KeyFieldNames"), p.keyFieldNames);
        ini.writeString(section, QStringLiteral("Properties.ListFieldNames"), p.listFieldNames);
        ini.writeString(section, QStringLiteral("Properties.DisplayFormat"), p.displayFormat);
        // A column without an editor class gets -1 here and for the alignment, which
        // readProperties takes as "not set" and so leaves the target column's own values alone.
        ini.writeInteger(section, QStringLiteral("Properties.Kind"), p.className.isEmpty() ? -1 : p.kind);
        ini.writeInteger(section, QStringLiteral("Properties.Alignment"), p.className.isEmpty() ? -1 : p.alignment);
        ini.writeInteger(section, QStringLiteral("Summary.FooterKind"), static_cast<int>(column.footerKind));
        ini.writeString(section, QStringLiteral("Summary.FooterFormat"), column.footerFormat);
        ini.writeInteger(section, QStringLiteral("Summary.GroupFooterKind"), static_cast<int>(column.groupFooterKind));
        ini.writeString(section, QStringLiteral("Summary.GroupFooterFormat"), column.groupFooterFormat);
        ini.writeInteger(section, QStringLiteral("Summary.GroupKind"), static_cast<int>(column.groupKind));
        ini.writeString(section, QStringLiteral("Summary.GroupFormat"), column.groupFormat);
    }
}

// Returns the full names of the sections under this layout whose field the view has no column for;
// they are otherwise ignored. Columns without a section keep their settings, though moving others
// may shift their place.
QStringList GridLayoutStore::restore(GridView& view, const IniFile& ini, const QString& name)
{
    // Grouping and sort order are derived from the columns, which are changed in place below, so
    // they must be captured before the first change for the comparison at the end to mean
    // anything.
    const QStringList groupedBefore = view.groupedFields();
    const QList<SortTerm> orderBefore = view.sortOrder();
    // The groups hold the summaries of the columns that had them: others are read anew.
    const auto groupSummaries = [&view] {
        // One line per column with a group summary, made of field, group kind and group footer
        // kind, such as "Amount 1 0". Formats are not part of it, so a changed format alone does
        // not count as a difference.
        QStringList out;
        for (const GridColumn& c : view.columns()) {
            if (c.groupKind != SummaryKind::None || c.groupFooterKind != SummaryKind::None)
                out.append(QStringLiteral("%1 %2 %3").arg(c.fieldName).arg(int(c.groupKind)).arg(int(c.groupFooterKind)));
        }
        return out;
    };
    const QStringList summariesBefore = groupSummaries();
    // The view's own switches are skipped when their section is absent, but column sections are
    // still read. Each read passes the current value as its default, so a file lacking some keys
    // changes only what it holds.
    if (ini.sectionExists(name)) {
        view.setShowFilterRow(ini.readBool(name, QStringLiteral("FilterRow"), view.showFilterRow()));
        view.setShowGroupBox(ini.readBool(name, QStringLiteral("GroupBox"), view.showGroupBox()));
        view.setShowFooter(ini.readBool(name, QStringLiteral("Footer"), view.showFooter()));
        view.setShowGroupFooters(ini.readBool(name, QStringLiteral("GroupFooters"), view.showGroupFooters()));
        view.filterRow()->setApplyOnEnter(
            ini.readBool(name, QStringLiteral("ApplyFilterOnEnter"), view.filterRow()->applyOnEnter()));
        view.setWheelRows(ini.readInteger(name, QStringLiteral("WheelRows"), view.wheelRows()));
        view.setEmptyText(ini.readString(name, QStringLiteral("EmptyText"), view.emptyText()));
    }
    const QString prefix = prefixOf(name);
    QStringList skipped;
    // A multimap, since two columns may carry the same index and neither may be lost. It also
    // yields the indexes in ascending order, which the moves below rely on.
    std::multimap<int, QString> positions; // stored index -> field
    for (const QString& section : ini.sections()) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString field = section.mid(prefix.size());
        GridColumn* column = view.column(field);
        if (!column) {
            skipped.append(section);
            continue;
        }
        const auto integer = [&](const char* key, int current) {
            return ini.readInteger(section, QString::fromLatin1(key), current);
        };
        // Only columns with a stored index are moved. The move waits until all sections are read,
        // because sections may come in any order and a position is right only once the lower ones
        // are filled.
        if (ini.valueExists(section, QStringLiteral("Index")))
            positions.emplace(integer("Index", 0), column->fieldName);
        column->caption = ini.readString(section, QStringLiteral("Caption"), column->caption);
        column->visible = ini.readBool(section, QStringLiteral("Visible"), column->visible);
        column->groupIndex = integer("GroupIndex", column->groupIndex);
        const int sortOrder = integer("SortOrder", static_cast<int>(column->sortOrder));
        // A number outside 0 to 2 is no sort direction here and leaves the current one.
        if (sortOrder >= 0 && sortOrder <= 2)
            column->sortOrder = static_cast<SortDirection>(sortOrder);
        column->sortIndex = integer("SortIndex", column->sortIndex);
        // A negative stored width becomes 0.
        column->width = std::max(0, integer("Width", column->width));
        column->alternateCaption = ini.readString(section, QStringLiteral("AlternateCaption"), column->alternateCaption);
        column->tag = integer("Tag", column->tag);
        readProperties(ini, section, *column);
        column->footerKind = summaryKind(integer("Summary.FooterKind", -1), column->footerKind);
        column->footerFormat = ini.readString(section, QStringLiteral("Summary.FooterFormat"), column->footerFormat);
        column->groupFooterKind = summaryKind(integer("Summary.GroupFooterKind", -1), column->groupFooterKind);
        column->groupFooterFormat =
            ini.readString(section, QStringLiteral("Summary.GroupFooterFormat"), column->groupFooterFormat);
        column->groupKind = summaryKind(integer("Summary.GroupKind", -1), column->groupKind);
        column->groupFormat = ini.readString(section, QStringLiteral("Summary.GroupFormat"), column->groupFormat);
    }
    // Positions in stored order; below 0 is first, past the end last.
    for (const auto& [index, field] : positions) {
        // Filling from the lowest index up keeps the places already set: with columns A, B, C
        // stored as C=0, A=1, B=2, moving C gives C, A, B, and the other two moves change nothing.
        // The column is copied out before the erase, since a reference into the list would not
        // survive it. After the erase count - 1 columns remain, so that is the highest valid
        // insert position: with four columns, an index of 9 goes to 3, the end.
        const int count = static_cast<int>(view.columns().size());
        const int at = view.columnIndex(field);
        GridColumn moved = view.columns()[size_t(at)];
        view.columns().erase(view.columns().begin() + at);
        view.columns().insert(view.columns().begin() + std::clamp(index, 0, count - 1), moved);
    }
    const QStringList grouped = view.groupedFields();
    // Just one of three follow-ups runs, the most far-reaching first. Regrouping is needed when
    // the grouped fields or their order changed, or when groups exist and their summary kinds did;
    // with no groups, changed group summaries alone do not cause it.
    if (grouped != groupedBefore || (!grouped.isEmpty() && groupSummaries() != summariesBefore))
        view.groupBy(grouped);
    else if (view.sortOrder() != orderBefore && view.dataSet() && view.dataSet()->isActive())
        view.applySortOrder();
    else
        view.columnsChanged();
    return skipped;
}

} // namespace velmora
