/*
 * Paints the cells of a grid and edits them in place. paint offers a cell to the caller's painter,
 * then to a quick path for a single line of text, then to the style. createEditor picks an editor
 * by column and field and marks its kind in a property; setEditorData and setModelData switch on
 * that mark, so a new kind has to be handled in all of them. Check box columns get no editor, as
 * editorEvent flips their value directly.
 */
#include "platform/grid/ui/GridCellDelegate.h"

#include "platform/FormatSettings.h"
#include "platform/ValueText.h"
#include "platform/grid/CheckBoxColumn.h"
#include "platform/grid/EditMask.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridModel.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace velmora {
namespace {

// What kind of editor a cell got, and what it showed when it opened.
const char* const kEditor = "cellEditor";
// Lets setModelData tell an edit from a mere visit to the cell. Lookup and Masked editors do not
// set it and write whenever they are committed.
const char* const kShown = "shownValue";
constexpr int kGroupIndent = 18;

// Starts at 1 because a widget without the property reads as 0. Editors made by the base class
// therefore match no case and go back to the base class for loading and saving.
enum class Editor { Lookup = 1, Masked, Boolean, DateTime, Number, Text, ColumnLookup };

Editor editorOf(const QWidget* widget)
{
    return static_cast<Editor>(widget->property(kEditor).toInt());
}

QWidget* marked(QWidget* widget, Editor editor)
{
    widget->setProperty(kEditor, static_cast<int>(editor));
    return widget;
}

// A date typed into a masked editor ("1.3.2024" or "01.03.2024"); invalid when it is none.
QDate maskedDate(const QString& text)
{
    const QChar separator = FormatSettings::current().dateSeparator;
    QStringList parts = text.split(separator);
    // Each part is trimmed and filled up to two digits, so "1" becomes "01", while a four-digit
    // year is already longer and stays as it is.
    for (QString& part : parts)
        part = part.trimmed().rightJustified(2, QLatin1Char('0'));
    return parseShortDate(parts.join(separator));
}

const DataField* fieldAt(const QModelIndex& index)
{
    // Gives null when the index comes from a model that is not a GridModel, or from none at all. A
    // field returned here therefore also proves the cast, which createEditor relies on.
    const auto* model = qobject_cast<const GridModel*>(index.model());
    return model ? model->field(index.column()) : nullptr;
}

// The first name of a list of field names ("KOD;ADI").
QString firstFieldName(const QString& names)
{
    // Splits at either sign, so "KOD;ADI" and "KOD,ADI" both give KOD. An empty list gives an
    // empty name.
    return names.split(QRegularExpression(QStringLiteral("[;,]"))).value(0).trimmed();
}

// The column of a cell of a data row; null on group and footer rows.
const GridColumn* columnAt(const QModelIndex& index)
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    if (!model || !fieldAt(index) || model->groupAt(index.row()) >= 0 || model->footerAt(index.row()) >= 0)
        return nullptr;
    return model->gridColumn(index.column());
}

QString booleanText(const DataField& field, bool value)
{
    // The field's own wording comes first; the general one steps in only where the field shows
    // nothing.
    const QString shown = field.displayText(value);
    return shown.isEmpty() ? ValueText::booleanText(value) : shown;
}

// A cell of one line of text, left or right, no tick and no icon, painted as the style paints it (panel,
// text, focus frame), its text measured and drawn once, where the style lays the text out
// three times a cell, which was most of a list's first paint. False for any other cell.
bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& option)
{
    const auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    // What this path does not draw is left to the style. Nothing has been painted before either
    // return of false, so the caller can still paint the whole cell.
    if ((option.features & others) || (option.state & QStyle::State_Editing) || option.direction != Qt::LeftToRight
        || (option.displayAlignment & Qt::AlignHCenter)
        || option.text.contains(QLatin1Char('\n')) || option.text.contains(QChar::LineSeparator))
        return false;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The same side margin the style leaves for item text. With a frame margin of 2 it is 3, and a
    // cell 100 wide keeps 94 for its text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(option.font);
    const QFontMetricsF exact(option.font);
    // A left text of few characters fits without measuring it: Latin and Turkish letters, which
    // the cell's font draws itself (a glyph of a stand-in font may be wider than its widest).
    const bool right = option.displayAlignment & Qt::AlignRight;
    const auto ownLetters = [](const QString& text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x180; });
    };
    // Five letters in a font whose widest is 12 need at most 60 pixels, so in a box of 94 they are
    // not measured. A right-aligned text always is, because its start depends on its width.
    const bool fits = option.text.isEmpty()
                      || (!right && option.text.size() * metrics.maxWidth() <= box.width() && ownLetters(option.text));
    // Zero stands for "known to fit": the comparisons with the box below then neither hand the
    // cell over nor shorten the text.
    qreal width = fits ? 0 : exact.horizontalAdvance(option.text);
    // A table wraps its cells' text: one that does not fit goes to the style, which cuts it at
    // a word before its ellipsis.
    if ((option.features & QStyleOptionViewItem::WrapText) && width > box.width())
        return false;
    // The clip is needed only where the line is taller than the cell.
    const bool clipped = metrics.height() > option.rect.height();
    // Both returns of false lie above this save, so the restore at the end always matches it.
    if (clipped) {
        painter->save();
        painter->setClipRect(option.rect);
    }
    // The panel comes first, since the text and the focus frame are drawn over it.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    // Chooses between the palette's colours for a disabled cell, one in an inactive window and one
    // in the active window.
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if (!option.text.isEmpty()) {
        QString elided;
        if (width > box.width()) {
            elided = exact.elidedText(option.text, option.textElideMode, box.width());
            // Measured again, because a right-aligned start has to come from the shortened text.
            width = exact.horizontalAdvance(elided);
        }
        // The line's place as the style's text layout finds it: its top by whole pixels, its
        // start by the text's exact width.
        const QRect line = QStyle::alignedRect(Qt::LeftToRight, option.displayAlignment, QSize(box.width(), metrics.height()), box);
        // A right-aligned text ends at the edge of the box: with the box at 3, 94 wide, and a text
        // of 40, it starts at 57.
        const qreal x = right ? box.left() + box.width() - width : line.left();
        // The painter's pen and font are put back as they were, without a saved state a cell.
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        const bool otherFont = !(font == option.font);
        painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                            : QPalette::Text));
        if (otherFont)
            painter->setFont(option.font);
        // Drawing at a point takes the baseline, hence the ascent added to the line's top. elided
        // stays null unless the text was cut.
        painter->drawText(QPointF(x, line.top() + metrics.ascent()), elided.isNull() ? option.text : elided);
        painter->setPen(pen);
        if (otherFont)
            painter->setFont(font);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the part both options share, such as state and palette. The frame's own
        // rectangle and background are set after it, or this would overwrite the rectangle.
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group == QPalette::Disabled ? QPalette::Disabled : QPalette::Normal,
                                                     option.state & QStyle::State_Selected ? QPalette::Highlight
                                                                                            : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    if (clipped)
        painter->restore();
    return true;
}

} // namespace

GridCellDelegate::GridCellDelegate(const CellPainter* painter, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_painter(painter)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Read through the pointer at each paint, so a function put there later is picked up. Both the
    // pointer and the function may be empty, and a result of true means the cell is done.
    if (m_painter && *m_painter && (*m_painter)(painter, option, index))
        return;
    QStyleOptionViewItem cell(option);
    // Group rows step in by their level.
    const auto* model = qobject_cast<const GridModel*>(index.model());
    // A GridModel without groups is not asked for a level, which saves a data call per cell; other
    // models are always asked. A row of level 2 starts 36 pixels further in.
    if (!model || model->isGrouped()) {
        if (const QVariant level = index.data(GridModel::GroupLevelRole); level.isValid())
            cell.rect.adjust(level.toInt() * kGroupIndent, 0, 0, 0);
    }
    const QRect rect = cell.rect;
    initStyleOption(&cell, index);
    if (paintPlainText(painter, cell))
        return;
    // Built from the option as it came in, plus the indent, because the base class's paint calls
    // initStyleOption itself.
    QStyleOptionViewItem shown(option);
    shown.rect = rect;
    QStyledItemDelegate::paint(painter, shown, index);
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Null on group and footer rows, so these keep the plain look of the base class and get no
    // tick.
    const GridColumn* column = columnAt(index);
    if (!column)
        return;
    // A look-up column's shown text comes from the model's display.
    if (isCheckBoxColumn(*column)) {
        // The tick replaces the text: without HasDisplay the stored value is not drawn beside it.
        // This flag also makes paintPlainText hand the cell to the style.
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = checkStateOf(column->checkBox, index.data(Qt::EditRole));
        option->features &= ~QStyleOptionViewItem::HasDisplay;
        option->text.clear();
    }
}

bool GridCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const GridColumn* column = columnAt(index);
    if (!column || !isCheckBoxColumn(*column))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool flip = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a click on the tick itself flips it.
        QStyleOptionViewItem shown(option);
        // Needed before asking for the tick's place, as the style works that out from the check
        // indicator flag set there.
        initStyleOption(&shown, index);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QRect tick = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &shown, option.widget);
        flip = tick.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // A view that takes no edits (a report's result) keeps its ticks as they are.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without a hit on the tick or a Space nothing is written, nor for a cell the model does not
    // let be edited. False tells the view that the event was not used here.
    if (!flip || !(model->flags(index) & Qt::ItemIsEditable) || (view && view->editTriggers() == QAbstractItemView::NoEditTriggers))
        return false;
    // Any state other than Checked turns into ticked.
    const bool ticked = checkStateOf(column->checkBox, index.data(Qt::EditRole)) == Qt::Checked;
    model->setData(index, checkValueOf(column->checkBox, !ticked), Qt::EditRole);
    return true;
}

QWidget* GridCellDelegate::track(QWidget* editor) const
{
    // Every return of createEditor passes through here, so m_editor is the editor made last, or
    // null after a cell that gets none.
    m_editor = editor;
    return editor;
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    const DataField* field = fieldAt(index);
    if (!field)
        return track(QStyledItemDelegate::createEditor(parent, option, index));
    // The order of the tests from here on decides: tick, look-up field, the column's own list,
    // edit mask, and only then the field's kind. A date column with a mask therefore gets a masked
    // line edit and not a date editor.
    if (const GridColumn* column = model->gridColumn(index.column()); column && isCheckBoxColumn(*column))
        return track(nullptr); // the tick is flipped in place
    if (field->role() == FieldRole::Lookup && field->lookupDataSet && field->lookupDataSet->isActive()) {
        auto* combo = new QComboBox(parent);
        const DataSet& source = *field->lookupDataSet;
        // Text and data of an entry both come from the result field, so setModelData hands over
        // the value shown. If the source lacks that field, the list stays empty.
        const DataField* shown = source.findField(field->lookupResultField);
        for (int r = 0; shown && r < source.recordCount(); ++r)
            combo->addItem(shown->displayText(source.rowValue(r, shown->index())), source.rowValue(r, shown->index()));
        return track(marked(combo, Editor::Lookup));
    }
    if (const GridColumn* column = model->gridColumn(index.column());
        column && column->lookupList && column->lookupList->isActive()) {
        // The list's shown field for each row, its key as the value written.
        const DataSet& list = *column->lookupList;
        const DataField* key = list.findField(firstFieldName(column->properties.keyFieldNames));
        const DataField* shown = list.findField(firstFieldName(column->properties.listFieldNames));
        // Without a key field there would be nothing to write, so the cell falls through to the
        // editors below. A missing shown field matters less: the key is shown in its place.
        if (key) {
            auto* combo = new QComboBox(parent);
            // The blank entry lets the user empty the cell. It also moves the list's rows by one:
            // row 0 is entry 1.
            combo->addItem(QString(), QVariant());
            for (int r = 0; r < list.recordCount(); ++r) {
                const QVariant value = list.rowValue(r, key->index());
                combo->addItem((shown ? shown : key)->displayText(list.rowValue(r, (shown ? shown : key)->index())), value);
            }
            return track(marked(combo, Editor::ColumnLookup));
        }
    }
    if (const GridColumn* column = model->gridColumn(index.column()); column && !column->editMask.isEmpty()) {
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(inputMaskOf(column->editMask));
        return track(marked(edit, Editor::Masked));
    }
    const FieldKind kind = field->kind();
    if (kind == FieldKind::Boolean) {
        auto* combo = new QComboBox(parent);
        // setEditorData counts on this order: 0 is empty, 1 true and 2 false.
        combo->addItem(QString(), QVariant());
        combo->addItem(booleanText(*field, true), true);
        combo->addItem(booleanText(*field, false), false);
        return track(marked(combo, Editor::Boolean));
    }
    if (FieldKinds::isDateTime(kind)) {
        const QString date = FormatSettings::current().shortDateFormat;
        // The date and time editors derive from QDateTimeEdit, so the later casts to that class
        // hold for all three.
        QDateTimeEdit* edit = kind == FieldKind::Date ? new QDateEdit(parent)
            : kind == FieldKind::Time                 ? new QTimeEdit(parent)
                                                      : new QDateTimeEdit(parent);
        edit->setDisplayFormat(kind == FieldKind::Date ? date
                                   : kind == FieldKind::Time ? QStringLiteral("HH:mm:ss")
                                                             : date + QStringLiteral(" HH:mm:ss"));
        edit->setCalendarPopup(kind != FieldKind::Time);
        return track(marked(edit, Editor::DateTime));
    }
    if (FieldKinds::isNumeric(kind)) {
        auto* edit = new QLineEdit(parent);
        // Digits and separators only; the field judges the number when it is written.
        const QString pattern = FieldKinds::isInteger(kind) ? QStringLiteral("-?[0-9]*") : QStringLiteral("-?[0-9.,]*");
        // This only limits which characters can be typed. A lone "-" passes, for instance, so the
        // text may still not be a number.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        edit->setAlignment(Qt::AlignRight);
        return track(marked(edit, Editor::Number));
    }
    if (FieldKinds::isText(kind) || FieldKinds::isMemo(kind) || kind == FieldKind::Guid) {
        auto* edit = new QLineEdit(parent);
        // A size of zero or less sets no limit, and a memo's size is ignored.
        if (field->size() > 0 && !FieldKinds::isMemo(kind))
            edit->setMaxLength(field->size());
        return track(marked(edit, Editor::Text));
    }
    return track(QStyledItemDelegate::createEditor(parent, option, index));
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const DataField* field = fieldAt(index);
    const QVariant value = index.data(Qt::EditRole);
    switch (editorOf(editor)) {
    case Editor::Lookup: {
        auto* combo = static_cast<QComboBox*>(editor);
        // Found by the text shown, not by the value. A text missing from the list gives -1, which
        // leaves the box without a choice.
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
        return;
    }
    case Editor::ColumnLookup: {
        auto* combo = static_cast<QComboBox*>(editor);
        int chosen = 0;
        // Compared as text, so the same key matches even if the list and the field store it as
        // different number types. Entry 0 stays chosen for null and for a key the list lacks; of
        // equal keys the last is taken.
        for (int i = 1; !value.isNull() && i < combo->count(); ++i) {
            if (combo->itemData(i).toString() == value.toString())
                chosen = i;
        }
        combo->setCurrentIndex(chosen);
        // The entry is remembered and not the value, so a key missing from the list shows as blank
        // yet stays in the cell until another entry is chosen.
        editor->setProperty(kShown, chosen);
        return;
    }
    case Editor::Masked: {
        auto* edit = static_cast<QLineEdit*>(editor);
        // Only the day is shown, in the short format that maskedDate reads back; setModelData adds
        // the time of day again.
        if (field && FieldKinds::isDateTime(field->kind()))
            edit->setText(value.isNull() ? QString() : formatShortDate(value.toDateTime().date()));
        else
            edit->setText(field ? DataField::textOf(value, field->kind()) : value.toString());
        return;
    }
    case Editor::Boolean: {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(value.isNull() ? 0 : value.toBool() ? 1 : 2);
        editor->setProperty(kShown, combo->currentIndex());
        return;
    }
    case Editor::DateTime: {
        auto* edit = static_cast<QDateTimeEdit*>(editor);
        // An empty cell opens on today at midnight. That is stored as the value shown, so leaving
        // the editor untouched keeps the cell empty.
        QDateTime shown = QDateTime(QDate::currentDate(), QTime(0, 0));
        // The editor needs a full date and time. The day here only carries the time, and
        // setModelData drops it again for a Time field.
        if (value.typeId() == QMetaType::QTime)
            shown = QDateTime(QDate(2000, 1, 1), value.toTime());
        else if (value.typeId() == QMetaType::QDate)
            shown = QDateTime(value.toDate(), QTime(0, 0));
        else if (!value.isNull())
            shown = value.toDateTime();
        edit->setDateTime(shown);
        // Taken from the editor and not from shown, since the editor keeps values within its own
        // range and that must not look like an edit.
        editor->setProperty(kShown, edit->dateTime());
        return;
    }
    case Editor::Number:
    case Editor::Text: {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(field ? DataField::textOf(value, field->kind()) : value.toString());
        // Read back from the editor, because its maximum length may have cut the text, and the cut
        // alone must not count as a change.
        editor->setProperty(kShown, edit->text());
        return;
    }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const DataField* field = fieldAt(index);
    switch (editorOf(editor)) {
    case Editor::Lookup:
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
        return;
    case Editor::Masked: {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // The mask's separators stay in the text, so an empty date can read "..". Without a single
        // letter or digit the cell is written as null.
        const bool blank = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (blank) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        if (field && FieldKinds::isDateTime(field->kind())) {
            // The day typed; a time of day the value had stays.
            const QDate day = maskedDate(text);
            // Typing 5 March over 1 March 14:30 gives 5 March 14:30; where there was no value
            // before, the time is midnight. A day that cannot be read falls through, and the text
            // goes to the model as typed.
            const QDateTime old = index.data(Qt::EditRole).toDateTime();
            if (day.isValid()) {
                model->setData(index, QDateTime(day, old.isValid() ? old.time() : QTime(0, 0)), Qt::EditRole);
                return;
            }
        }
        model->setData(index, text, Qt::EditRole); // the field judges the text
        return;
    }
    case Editor::ColumnLookup: {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() != editor->property(kShown).toInt())
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    case Editor::Boolean: {
        auto* combo = static_cast<QComboBox*>(editor);
        if (combo->currentIndex() != editor->property(kShown).toInt())
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    case Editor::DateTime: {
        const QDateTime chosen = static_cast<QDateTimeEdit*>(editor)->dateTime();
        if (chosen == editor->property(kShown).toDateTime())
            return;
        // The value is written in the type that fits the field: a bare date, a bare time, or both
        // together, which is also the choice when no field is known.
        const FieldKind kind = field ? field->kind() : FieldKind::DateTime;
        model->setData(index,
                       kind == FieldKind::Date   ? QVariant(chosen.date())
                           : kind == FieldKind::Time ? QVariant(chosen.time())
                                                     : QVariant(chosen),
                       Qt::EditRole);
        return;
    }
    case Editor::Number:
    case Editor::Text: {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // An untouched text is not written, so a mere visit never replaces the stored value with
        // one read back from its text.
        if (text != editor->property(kShown).toString())
            model->setData(index, text, Qt::EditRole); // the field judges the text; empty is NULL
        return;
    }
    }
    // Reached by editors without a mark, which the base class made and knows how to read.
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace velmora
