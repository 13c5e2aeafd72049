// The grid design text of a definition: its writer and its reader.
#include "reporttool/ui/ReportGridViews.h"

#include "reporttool/ReportGridRoutines.h"

#include "core/feedback/Messages.h"
#include "platform/IniFile.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/TVlmReportDesigner.h"

#include <algorithm>
#include <climits>
#include <map>

namespace velmora {
namespace {

// The UTF-8 byte order mark. Saving puts it in front of the text; loading strips it when present
// and decodes the rest as UTF-8 either way.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

struct SummaryKeys {
    const char* kind;
    const char* format;
    int position;
};
// Each entry's position equals its place in the array: saving indexes the array by an item's
// Position, and loading uses position to index the kinds it has read. A further entry would also
// need the bound in SaveGridDesign, the size of summaryKinds and the choice of targets in
// LoadGridDesign to grow.
const SummaryKeys kSummaryKeys[] = {
    {"Summary.FooterKind", "Summary.FooterFormat", 0},
    {"Summary.GroupFooterKind", "Summary.GroupFooterFormat", 1},
    {"Summary.GroupKind", "Summary.GroupFormat", 2},
};

// The first entry with exactly this name counts; an empty text stands for no entry, matching
// setDefaultValue.
QString defaultValueOf(const std::vector<ReportDefaultValue>& values, const QString& columnName)
{
    for (const ReportDefaultValue& v : values) {
        if (v.columnName == columnName)
            return v.text;
    }
    return QString();
}

// An empty text is no default value: it takes away the column's entry.
void setDefaultValue(std::vector<ReportDefaultValue>& values, const QString& columnName, const QString& text)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const ReportDefaultValue& v) { return v.columnName == columnName; });
    if (text.isEmpty()) {
        if (found != values.end())
            values.erase(found);
    } else if (found != values.end()) {
        found->text = text;
    } else {
        values.push_back({columnName, text});
    }
}

// A text as the INI document keeps it: one that a reader would trim or take out of its
// quotes ("'A'", a script's text) goes in one more pair of double quotes, so it reads back
// as written.
QString storedText(const QString& value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return value; // written escaped, in quotes of its own
    // At least two characters are required, so a lone quote mark is not taken for a quoted text.
    // The text 'A' is stored as "'A'", one with a leading space gets double quotes around it, and
    // plain or empty text stays as it is.
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    if (quoted || value.trimmed() != value)
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// A key that does not hold what it must stops the reading.
struct BadKey {};

// Reads the keys of one section. It holds references to the document and the section name, so both
// must outlive it.
class SectionReader {
public:
    SectionReader(const IniFile& ini, const QString& section) : m_ini(ini), m_section(section) {}
    bool has(const char* key) const { return m_ini.valueExists(m_section, QString::fromLatin1(key)); }
    QString text(const char* key, const QString& current) const
    {
        return m_ini.readString(m_section, QString::fromLatin1(key), current);
    }
    // A missing or blank key keeps current, which is not itself checked against the range. Text
    // that is no integer, or a number outside low to high, throws BadKey: with a range of 0 to 1,
    // the value 2 stops the reading.
    int integer(const char* key, int current, int low = INT_MIN, int high = INT_MAX) const
    {
        if (!has(key))
            return current;
        const QString value = text(key, QString()).trimmed();
        if (value.isEmpty())
            return current;
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < low || n > high)
            throw BadKey{};
        return n;
    }

private:
    const IniFile& m_ini;
    const QString& m_section;
};

} // namespace

// Writes one section per column, named after its field, in the columns' present order. Without a
// view or columns it returns before clearing, so the definition keeps the design it had.
void SaveGridDesign(const GridView* view, TVlmReportDesigner& definition)
{
    if (!view || view->columns().empty())
        return;
    definition.GridDesign().clear();
    IniFile ini = IniFile::fromText(QString());
    int index = 0;
    for (const GridColumn& column : view->columns()) {
        const QString& s = column.fieldName;
        // Default values and summary items are filed under this name, not under the field name;
        // LoadGridDesign derives it the same way.
        const QString name = gridColumnName(column.fieldName);
        // Index counts from 0 and ID from 1, so the third column gets 2 and 3. LoadGridDesign
        // places columns by Index and does not read ID.
        ini.writeInteger(s, QStringLiteral("Index"), index);
        ini.writeInteger(s, QStringLiteral("ID"), index + 1);
        ++index;
        ini.writeString(s, QStringLiteral("Caption"), storedText(column.caption));
        ini.writeString(s, QStringLiteral("FieldName"), column.fieldName);
        ini.writeBool(s, QStringLiteral("Visible"), column.visible);
        ini.writeInteger(s, QStringLiteral("Width"), column.width);
        ini.writeInteger(s, QStringLiteral("GroupIndex"), column.groupIndex);
        ini.writeInteger(s, QStringLiteral("SortOrder"), static_cast<int>(column.sortOrder));
        ini.writeInteger(s, QStringLiteral("SortIndex"), column.sortIndex);
        ini.writeString(s, QStringLiteral("AlternateCaption"), storedText(column.alternateCaption));
        ini.writeInteger(s, QStringLiteral("Tag"), column.tag);
        ini.writeString(s, QStringLiteral("DefaultValue1"), storedText(defaultValueOf(definition.FDefaultValues, name)));
        ini.writeString(s, QStringLiteral("DefaultValue2"), storedText(defaultValueOf(definition.FDefaultValues2, name)));
        const EditorProperties& p = column.properties;
        const bool editor = !p.className.isEmpty();
        ini.writeString(s, QStringLiteral("Properties"), storedText(p.className));
        ini.writeString(s, QStringLiteral("Properties.KeyFieldNames"), storedText(p.keyFieldNames));
        ini.writeString(s, QStringLiteral("Properties.ListFieldNames"), storedText(p.listFieldNames));
        ini.writeString(s, QStringLiteral("Properties.DisplayFormat"), storedText(p.displayFormat));
        const bool dateEditor = editor && p.className.contains(QLatin1String("Date"), Qt::CaseInsensitive);
        // Kind is written only for an editor whose class name contains "Date", and alignment only
        // where there is an editor. The -1 written otherwise tells the reader to leave the
        // column's value alone.
        ini.writeInteger(s, QStringLiteral("Properties.Kind"), dateEditor ? p.kind : -1);
        ini.writeInteger(s, QStringLiteral("Properties.Alignment"), editor ? p.alignment : -1);
        // Summaries come from the definition's items, not from the column's footerKind and its
        // fellows: one set on the column alone is not written. Items with a position outside 0 to
        // 2 are skipped.
        for (const TVlmGridSumItem& item : definition.SummaryItems) {
            if (item.ColumnName != name || item.Position < 0 || item.Position > 2)
                continue;
            const SummaryKeys& keys = kSummaryKeys[item.Position];
            ini.writeInteger(s, QString::fromLatin1(keys.kind), item.Kind);
            ini.writeString(s, QString::fromLatin1(keys.format), storedText(item.Format));
        }
    }
    definition.GridDesign() = kUtf8Mark + ini.text(true).toUtf8();
}

// Applies the design section by section over the columns the view has. An empty design changes
// nothing and counts as read. On a bad key it returns false: the sections before it are already
// applied, those after it are not read, and the view is still told of its columns.
bool LoadGridDesign(GridView* view, TVlmReportDesigner& definition)
{
    if (!view || definition.GridDesign().isEmpty())
        return true;
    QByteArray bytes = definition.GridDesign();
    if (bytes.startsWith(kUtf8Mark))
        bytes.remove(0, kUtf8Mark.size());
    const IniFile ini = IniFile::fromText(QString::fromUtf8(bytes));
    // Rebuilt from the summary keys below, so reading a design again does not double the items.
    definition.SummaryItems.clear();
    DataSet* data = view->dataSet();
    auto& columns = view->columns();
    bool read = true;
    for (const QString& section : ini.sections()) {
        try {
            const SectionReader r(ini, section);
            // A section without a matching column gets a new one at the end: with four columns
            // present, at becomes 4. Fields are not checked here; ReportDesignGrid drops the
            // columns its query lacks afterwards.
            int at = view->columnIndex(section);
            if (at < 0) {
                GridColumn made;
                made.fieldName = section;
                made.caption = section;
                columns.push_back(made);
                at = int(columns.size()) - 1;
            }
            // Works on a copy, which replaces the original at the end of the section; a bad key
            // leaves the original column as it was.
            GridColumn column = columns[size_t(at)];
            // The definition's look-up lists are made again for a design read (PrepareLookupColumns);
            // the ones of an earlier read may be gone.
            column.lookupList = nullptr;
            const QString name = gridColumnName(column.fieldName);
            column.caption = r.text("Caption", column.caption);
            // Without an Index key the column stays where it is.
            const int index = r.integer("Index", at);
            // Validated before anything of the section changes the view.
            const bool visible = r.integer("Visible", column.visible ? 1 : 0, 0, 1) != 0;
            const int groupIndex = r.integer("GroupIndex", column.groupIndex);
            const int sortOrder = r.integer("SortOrder", static_cast<int>(column.sortOrder), 0, 2);
            const int sortIndex = r.integer("SortIndex", column.sortIndex);
            const int width = r.integer("Width", column.width, 0);
            const int tag = r.integer("Tag", column.tag);
            const int kind = r.integer("Properties.Kind", -1);
            const int alignment = r.integer("Properties.Alignment", -1, -1, 2);
            // All three kinds are read before one is applied, so a bad third kind cannot leave the
            // first two set.
            int summaryKinds[3];
            for (const SummaryKeys& keys : kSummaryKeys)
                summaryKinds[keys.position] = r.integer(keys.kind, 0, 0, 5);

            column.visible = visible;
            column.groupIndex = groupIndex;
            column.sortOrder = static_cast<SortDirection>(sortOrder);
            column.sortIndex = sortIndex;
            column.width = width;
            column.alternateCaption = r.text("AlternateCaption", column.alternateCaption);
            column.tag = tag;
            // A missing key leaves the entry alone, while a key with an empty text removes it.
            if (r.has("DefaultValue1"))
                setDefaultValue(definition.FDefaultValues, name, r.text("DefaultValue1", QString()));
            if (r.has("DefaultValue2"))
                setDefaultValue(definition.FDefaultValues2, name, r.text("DefaultValue2", QString()));
            EditorProperties& p = column.properties;
            // Unlike the captions, an empty editor key does not clear the column's value.
            const auto nonEmpty = [&](const char* key, QString* target) {
                const QString value = r.text(key, QString());
                if (!value.isEmpty())
                    *target = value;
            };
            nonEmpty("Properties", &p.className);
            nonEmpty("Properties.KeyFieldNames", &p.keyFieldNames);
            nonEmpty("Properties.ListFieldNames", &p.listFieldNames);
            nonEmpty("Properties.DisplayFormat", &p.displayFormat);
            // The field takes the format only when the design itself names one, and only if it is
            // numeric; a format the column merely had before is not passed on.
            if (!r.text("Properties.DisplayFormat", QString()).isEmpty() && data) {
                if (DataField* field = data->findField(column.fieldName); field && FieldKinds::isNumeric(field->kind()))
                    field->setDisplayFormat(p.displayFormat);
            }
            // Tested after the class name was taken over, so the design's own editor decides
            // whether the kind applies.
            if (kind > -1 && p.className.contains(QLatin1String("Date"), Qt::CaseInsensitive))
                p.kind = kind;
            if (alignment > -1)
                p.alignment = alignment;
            for (const SummaryKeys& keys : kSummaryKeys) {
                const int k = summaryKinds[keys.position];
                const QString format = r.text(keys.format, QString());
                SummaryKind* target = keys.position == 0 ? &column.footerKind
                    : keys.position == 1                 ? &column.groupFooterKind
                                                         : &column.groupKind;
                QString* targetFormat = keys.position == 0 ? &column.footerFormat
                    : keys.position == 1                   ? &column.groupFooterFormat
                                                           : &column.groupFormat;
                // Without a kind key the column keeps its summary. A kind of 0 does overwrite the
                // column's kind and format, but adds no item to the definition.
                // Summary.GroupFooterKind=1, for example, sets groupFooterKind to 1 and adds an
                // item with position 1.
                if (!r.has(keys.kind))
                    continue;
                *target = static_cast<SummaryKind>(k);
                *targetFormat = format;
                if (k != 0)
                    definition.SummaryItems.push_back(TVlmGridSumItem::CreateItem(name, format, k, keys.position));
            }
            // Below 0 first, past the end last.
            columns.erase(columns.begin() + at);
            // Counted after the erase, so last is the end position of the shortened list. With
            // five columns, four remain: Index 1 inserts before the second of them, 9 is cut to 4
            // and goes last, and -3 becomes 0. Sections that come in rising Index order, as saving
            // writes them, do not push the earlier ones out of place.
            const int last = int(columns.size());
            columns.insert(columns.begin() + std::clamp(index, 0, last), column);
        } catch (const BadKey&) {
            ShowMsg(QStringLiteral("Grid tasarım okunurken hata oluştu.\r   Alan : ") + section);
            read = false;
            break;
        }
    }
    // Grouped columns group the list once its rows are there.
    std::multimap<int, QString> groups;
    // Sorted by group level, with columns of equal level kept in column order. If the first column
    // has level 1 and the second level 0, the second one's field leads the grouping.
    for (const GridColumn& column : columns) {
        if (column.groupIndex >= 0)
            groups.emplace(column.groupIndex, column.fieldName);
    }
    // Grouping needs an open data set. Otherwise the columns keep their groupIndex and the view
    // only shows them anew.
    if (!groups.empty() && data && data->isActive()) {
        QStringList fields;
        for (const auto& [level, field] : groups)
            fields.append(field);
        view->groupBy(fields);
    } else {
        view->columnsChanged();
    }
    return read;
}

} // namespace velmora
