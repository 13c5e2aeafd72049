/*
 * Turns the focused grid column into property rows and writes an edited row back to columns and
 * definition. The definition, columns and data given to bind are held as plain pointers, while
 * focus and selection are field names looked up again at each use. Rows are matched in apply by
 * their Turkish caption, so a caption changed where rows are built must change there too. Summary
 * edits go on to setSummary, which updates the columns and the definition's SummaryItems together.
 */
#include "reporttool/ReportColumnDesign.h"

#include "platform/dataset/DataSet.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/TVlmReportDesigner.h"

#include <algorithm>

namespace velmora {
namespace {

// These class names are both the values offered under "Tip" and the text kept in a column's
// className, so typeRows and summaryRows can compare them directly.
const QString kCurrency = QStringLiteral("TcxCurrencyEditProperties");
const QString kDate = QStringLiteral("TcxDateEditProperties");
const QString kLookup = QStringLiteral("TcxLookupComboBoxProperties");
// The shown text is also the row's value: apply takes exactly this text as yes and anything else
// as no.
const QString kYes = QStringLiteral("Evet");
const QString kNo = QStringLiteral("Hayır");

using Choice = ReportColumnDesign::Choice;
using Editor = ReportColumnDesign::Editor;
using Row = ReportColumnDesign::Row;

Row row(const QString& caption, Editor editor, const QVariant& value, const QList<Choice>& choices = {},
        const QString& parent = {})
{
    Row r;
    r.caption = caption;
    r.editor = editor;
    r.value = value;
    r.choices = choices;
    r.parent = parent;
    return r;
}

// Each text becomes both description and value, so apply receives the very text that was picked.
QList<Choice> fixedChoices(const QStringList& texts)
{
    QList<Choice> out;
    for (const QString& text : texts)
        out.append({text, text});
    return out;
}

// The numbers are cast to SummaryKind in setSummary and compared with the column's kind in
// summaryRows, so they must follow that enum's numbering. 0 is the kind that removes a summary
// item.
const QList<Choice>& summaryKinds()
{
    static const QList<Choice> kinds = {{QStringLiteral("Yok"), 0},    {QStringLiteral("Toplam"), 1},
                                        {QStringLiteral("En Az"), 2},  {QStringLiteral("En Çok"), 3},
                                        {QStringLiteral("Adet"), 4},   {QStringLiteral("Ortalama"), 5}};
    return kinds;
}

// The name must match exactly, case included. A column without an entry reads the same as one with
// an empty default.
QString defaultValueOf(const std::vector<ReportDefaultValue>& values, const QString& name)
{
    for (const ReportDefaultValue& v : values)
        if (v.columnName == name)
            return v.text;
    return {};
}

// Replaces the text of an existing entry, so repeated edits add no duplicates. An empty text is
// stored as well; the entry is not removed.
void setDefaultValue(std::vector<ReportDefaultValue>& values, const QString& name, const QString& text)
{
    for (ReportDefaultValue& v : values) {
        if (v.columnName == name) {
            v.text = text;
            return;
        }
    }
    values.push_back({name, text});
}

// Position 0 is the footer and 1 the group footer; any other number falls through to the group
// row, so callers keep to 0, 1 and 2.
SummaryKind* kindAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerKind : position == 1 ? &c.groupFooterKind : &c.groupKind;
}

// Must branch exactly as kindAt does, because setSummary and summaryRows pair the two for one
// position.
QString* formatAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerFormat : position == 1 ? &c.groupFooterFormat : &c.groupFormat;
}

} // namespace

const QStringList& ReportColumnDesign::repCurrFormat()
{
    static const QStringList formats = {QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00(A);#,##0.00(B);''"),
                                        QStringLiteral("#,##0.00 ;-#,##0.00 ;''"),
                                        QStringLiteral("#,##0.00 TL;-#,##0.00 TL; "), QStringLiteral("###0")};
    return formats;
}

const QStringList& ReportColumnDesign::repDateFormat()
{
    static const QStringList formats = {QStringLiteral("dd.MM.yyyy"),        QStringLiteral("dd.MM.yy"),
                                        QStringLiteral("dd.MMM.yyyy"),       QStringLiteral("dd.MMMM.yyyy, ddd"),
                                        QStringLiteral("dd.MMMM.yyyy, dddd"), QStringLiteral("yyyy-MM-dd")};
    return formats;
}

const QStringList& ReportColumnDesign::repDateKind()
{
    static const QStringList kinds = {QStringLiteral("ckTarih"), QStringLiteral("ckTarihSaat")};
    return kinds;
}

// The first choice has an empty class name; picking it leaves the column without type rows, since
// typeRows returns nothing for an empty class.
const QList<Choice>& ReportColumnDesign::repType()
{
    static const QList<Choice> types = {{QString(), QString()},
                                        {QStringLiteral("Sayı"), kCurrency},
                                        {QStringLiteral("Tarih"), kDate},
                                        {QStringLiteral("Açılan Liste"), kLookup},
                                        {QStringLiteral("İşaret Kutusu"), QStringLiteral("TcxCheckBoxProperties")},
                                        {QStringLiteral("Metin"), QStringLiteral("TcxTextEditProperties")}};
    return types;
}

// The three lookup rows are not listed here; typeRows gives them "Tip" as their parent instead.
const QStringList& ReportColumnDesign::typeRowCaptions()
{
    static const QStringList captions = {QStringLiteral("Tür"), QStringLiteral("GörüntüBiçimi"), QStringLiteral("Hizalama")};
    return captions;
}

// Nothing bound here is owned, so the three objects must outlive their use or be bound anew.
// setColumns swaps the columns alone and leaves focus and selection as they are, which is what
// keepFocus then puts in order.
void ReportColumnDesign::bind(TVlmReportDesigner* definition, std::vector<GridColumn>* columns, DataSet* data)
{
    m_definition = definition;
    m_columns = columns;
    m_data = data;
    clearSelection();
}

void ReportColumnDesign::clearSelection()
{
    m_focused.clear();
    m_selected.clear();
}

// Field names match without regard to case. The result points into the column vector, so it must
// not be kept across an insertion, a removal or a reallocation.
GridColumn* ReportColumnDesign::column(const QString& fieldName) const
{
    if (!m_columns || fieldName.isEmpty())
        return nullptr;
    const auto it = std::find_if(m_columns->begin(), m_columns->end(),
                                 [&](const GridColumn& c) { return c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0; });
    return it == m_columns->end() ? nullptr : &*it;
}

// The subtraction works because column returns an address inside the same contiguous vector: the
// third column gives 2.
int ReportColumnDesign::focusedIndex() const
{
    const GridColumn* c = focused();
    return c ? int(c - m_columns->data()) : -1;
}

// The comparison is case-sensitive and the name is not looked up. An unknown name is stored too,
// and focused then returns null until keepFocus runs.
bool ReportColumnDesign::setFocusedField(const QString& fieldName)
{
    if (fieldName == m_focused)
        return false;
    m_focused = fieldName;
    return true;
}

// With columns A and B, focus C and selection {B, C}, the result is focus A and selection {B}.
// Without columns both end up empty.
void ReportColumnDesign::keepFocus()
{
    m_selected.removeIf([this](const QString& field) { return !column(field); });
    if (!column(m_focused))
        m_focused = m_columns && !m_columns->empty() ? m_columns->front().fieldName : QString();
}

// With neither a selection nor a focus the list is empty, and the loops in apply and setSummary
// then change no column.
QStringList ReportColumnDesign::selectedFields() const
{
    if (!m_selected.isEmpty())
        return m_selected;
    return m_focused.isEmpty() ? QStringList() : QStringList{m_focused};
}

// A field that is not among the columns leaves the selection untouched.
void ReportColumnDesign::select(const QString& fieldName, bool ctrl)
{
    if (!column(fieldName))
        return;
    // removeOne reports whether it found the field, which makes the chain a toggle: from {A, B},
    // Ctrl on A gives {B} and Ctrl on C gives {A, B, C}.
    if (!ctrl)
        m_selected = {fieldName};
    else if (!m_selected.removeOne(fieldName))
        m_selected.append(fieldName);
}

// A focused column already in the selection changes nothing, so the menu can act on several
// selected columns at once.
void ReportColumnDesign::selectForFooter(bool ctrl)
{
    if (m_focused.isEmpty() || m_selected.contains(m_focused))
        return;
    if (ctrl)
        m_selected.append(m_focused);
    else
        m_selected = {m_focused};
}

QList<Row> ReportColumnDesign::columnRows() const
{
    const GridColumn* c = focused();
    if (!c || !m_definition)
        return {};
    // Default values are stored under the grid column name rather than the field name; apply must
    // derive the same key to find them again.
    const QString name = gridColumnName(c->fieldName);
    const QList<Choice> yesNo = fixedChoices({kYes, kNo});
    QList<Row> rows = {
        row(QStringLiteral("Alan Adı"), Editor::Text, c->fieldName),
        row(QStringLiteral("Başlık"), Editor::Text, c->caption),
        row(QStringLiteral("VarsayılanDeğer1"), Editor::Text, defaultValueOf(m_definition->FDefaultValues, name)),
        row(QStringLiteral("VarsayılanDeğer2"), Editor::Text, defaultValueOf(m_definition->FDefaultValues2, name)),
        row(QStringLiteral("Görünürlük"), Editor::ImageCombo, c->visible ? kYes : kNo, yesNo),
        row(QStringLiteral("FiltredeOtomatikGörünür"), Editor::ImageCombo, c->tag == 1 ? kYes : kNo, yesNo),
        row(QStringLiteral("Tip"), Editor::ImageCombo, c->properties.className, repType()),
    };
    // The field name identifies the column and apply has no branch for it. The row is reached
    // through front, so it has to stay first in the list.
    rows.front().readOnly = true;
    return rows + typeRows();
}

QList<Row> ReportColumnDesign::typeRows() const
{
    const GridColumn* c = focused();
    if (!c || c->properties.className.isEmpty())
        return {};
    const EditorProperties& p = c->properties;
    // The values are the stored alignment numbers, not list places: the middle choice is 2 and the
    // last one 1. apply writes the chosen number straight back.
    QList<Row> rows = {row(QStringLiteral("Hizalama"), Editor::ImageCombo, p.alignment,
                           {{QStringLiteral("SolaDayalı"), 0}, {QStringLiteral("Ortalı"), 2}, {QStringLiteral("SağaDayalı"), 1}})};
    // Dates and currencies share the format row with different suggestions; only a date gets the
    // "Tür" row, where kind 1 shows as "ckTarihSaat" and any other number as "ckTarih".
    if (p.className == kDate || p.className == kCurrency) {
        rows.append(row(QStringLiteral("GörüntüBiçimi"), Editor::Combo, p.displayFormat,
                        fixedChoices(p.className == kDate ? repDateFormat() : repCurrFormat())));
        if (p.className == kDate)
            rows.append(row(QStringLiteral("Tür"), Editor::ImageCombo,
                            p.kind == 1 ? QStringLiteral("ckTarihSaat") : QStringLiteral("ckTarih"), fixedChoices(repDateKind())));
    } else if (p.className == kLookup) {
        const QString type = QStringLiteral("Tip");
        // The query text of a lookup column is kept in alternateCaption, not in the editor
        // properties.
        rows.append(row(QStringLiteral("Sorgu"), Editor::Button, c->alternateCaption, {}, type));
        rows.append(row(QStringLiteral("AnahtarAlan"), Editor::Text, p.keyFieldNames, {}, type));
        rows.append(row(QStringLiteral("ListelenecekAlan"), Editor::Text, p.listFieldNames, {}, type));
    }
    return rows;
}

QList<Row> ReportColumnDesign::summaryRows() const
{
    GridColumn* c = focused();
    if (!c)
        return {};
    const QString name = gridColumnName(c->fieldName);
    // Columns that are neither dates nor currencies get a format row with an empty suggestion
    // list.
    const QStringList formats = c->properties.className == kDate       ? repDateFormat()
                                : c->properties.className == kCurrency ? repCurrFormat()
                                                                       : QStringList();
    struct Part {
        const char* category;
        const char* kindRow;
        const char* formatRow;
        int position;
    };
    const Part parts[] = {{" Dip Toplam", "DipHesaplama", "DipFormat", 0},
                          {" Grup Dip Toplam", "GrupDipHesaplama", "GrupDipFormat", 1},
                          {" Grup Toplam", "GrupHesaplama", "GrupFormat", 2}};
    QList<Row> rows;
    for (const Part& p : parts) {
        // The category text is the heading's caption and also the parent of its two rows, so both
        // must use the same string. A column named X gives "X Dip Toplam".
        const QString category = name + QString::fromUtf8(p.category);
        Row head = row(category, Editor::Text, {});
        head.category = true;
        rows.append(head);
        rows.append(row(QString::fromUtf8(p.kindRow), Editor::ImageCombo, int(*kindAt(*c, p.position)), summaryKinds(), category));
        rows.append(row(QString::fromUtf8(p.formatRow), Editor::Combo, *formatAt(*c, p.position), fixedChoices(formats), category));
    }
    return rows;
}

// Each selected field is looked up afresh and skipped when it is gone. Column values are written
// first, and the summary routines run afterwards because they read the formats stored by the loop.
bool ReportColumnDesign::apply(const QString& caption, const QVariant& value)
{
    if (!m_definition || !m_columns)
        return false;
    m_definition->SetDesigned(true);
    const QString text = value.toString();
    // Stays valid through the loop, which changes members of columns but never the size of the
    // vector.
    const GridColumn* focus = focused();
    for (const QString& field : selectedFields()) {
        GridColumn* c = column(field);
        if (!c)
            continue;
        const QString name = gridColumnName(field);
        if (caption == QStringLiteral("Başlık"))
            c->caption = text;
        else if (caption == QStringLiteral("VarsayılanDeğer1"))
            setDefaultValue(m_definition->FDefaultValues, name, text);
        else if (caption == QStringLiteral("VarsayılanDeğer2"))
            setDefaultValue(m_definition->FDefaultValues2, name, text);
        else if (caption == QStringLiteral("Görünürlük"))
            c->visible = text == kYes;
        else if (caption == QStringLiteral("FiltredeOtomatikGörünür"))
            c->tag = text == kYes ? 1 : 0;
        else if (caption == QStringLiteral("Tip"))
            c->properties.className = text;
        else if (caption == QStringLiteral("GörüntüBiçimi")) {
            c->properties.displayFormat = text;
            // The format is passed on to the data field as well when the view has data with a
            // field of that name.
            if (DataField* f = m_data ? m_data->findField(field) : nullptr)
                f->setDisplayFormat(text);
        } else if (caption == QStringLiteral("Hizalama"))
            c->properties.alignment = value.toInt();
        else if (caption == QStringLiteral("Sorgu"))
            c->alternateCaption = text;
        else if (caption == QStringLiteral("AnahtarAlan"))
            c->properties.keyFieldNames = text;
        else if (caption == QStringLiteral("ListelenecekAlan"))
            c->properties.listFieldNames = text;
        else if (caption == QStringLiteral("Tür"))
            c->properties.kind = text == QStringLiteral("ckTarihSaat") ? 1 : 0;
        else if (caption == QStringLiteral("DipFormat"))
            c->footerFormat = text;
        else if (caption == QStringLiteral("GrupDipFormat"))
            c->groupFooterFormat = text;
        else if (caption == QStringLiteral("GrupFormat"))
            c->groupFormat = text;
    }
    // The summary rows go through the summary routines, which pick their own columns.
    if (focus) {
        // A format edit calls the summary routine again with the kind already set, only to carry
        // the new format into SummaryItems. With kind 1 and a new text "###0", the focused
        // column's item keeps kind 1 and gets the format "###0".
        if (caption == QStringLiteral("DipFormat"))
            SetFooterSummary(int(focus->footerKind));
        else if (caption == QStringLiteral("DipHesaplama"))
            SetFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupDipFormat"))
            SetGroupFooterSummary(int(focus->groupFooterKind));
        else if (caption == QStringLiteral("GrupDipHesaplama"))
            SetGroupFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupFormat"))
            SetGroupSummary(int(focus->groupKind));
        else if (caption == QStringLiteral("GrupHesaplama"))
            SetGroupSummary(value.toInt());
    }
    // className decides what typeRows returns, so only this edit requires the caller to rebuild
    // those rows.
    return caption == QStringLiteral("Tip");
}

// Keeps one item for a column name and position while the kind is not 0. Fields without a column
// are skipped.
void ReportColumnDesign::setSummary(int position, int kind, const QStringList& fields)
{
    if (!m_definition || !m_columns)
        return;
    auto& items = m_definition->SummaryItems;
    for (const QString& field : fields) {
        GridColumn* c = column(field);
        if (!c)
            continue;
        *kindAt(*c, position) = static_cast<SummaryKind>(kind);
        const QString name = gridColumnName(field);
        // Name and position together form the key, so one column can have separate footer, group
        // footer and group row items.
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const TVlmGridSumItem& i) { return i.ColumnName == name && i.Position == position; });
        // Only the item goes; the column keeps its format text, which is used again when a kind is
        // chosen later.
        if (kind == 0) {
            if (item != items.end())
                items.erase(item);
            continue;
        }
        if (item == items.end()) {
            items.push_back(TVlmGridSumItem::CreateItem(name, *formatAt(*c, position), kind, position));
            // Adding may invalidate iterators, and the old one stood at the end anyway, so the new
            // last item is taken here.
            item = items.end() - 1;
        }
        // Runs for found and new items alike, so an existing item follows the column's current
        // kind and format.
        item->Kind = kind;
        item->Format = *formatAt(*c, position);
    }
    // Needed here as well as in apply, because the public summary routines can be called directly.
    m_definition->SetDesigned(true);
}

void ReportColumnDesign::SetFooterSummary(int kind)
{
    setSummary(0, kind, selectedFields());
}

void ReportColumnDesign::SetGroupFooterSummary(int kind)
{
    // Works on a copy, so adding the focused column does not alter the selection itself. Selection
    // {A, B} with focus C gives A, B, C.
    QStringList fields = m_selected;
    if (!m_focused.isEmpty() && !fields.contains(m_focused))
        fields.append(m_focused);
    setSummary(1, kind, fields);
}

// The selection is ignored here; without a focus the list is empty and no column changes.
void ReportColumnDesign::SetGroupSummary(int kind)
{
    setSummary(2, kind, m_focused.isEmpty() ? QStringList() : QStringList{m_focused});
}

} // namespace velmora
