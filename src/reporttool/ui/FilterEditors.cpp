/*
 * Builds the input widgets of a filter row and gives callers one text-based way to read, show and
 * fill them. CreateFilterEditor stamps the kind on the widget as a dynamic property; the readers
 * and setters take it back through FilterEditorKindOf and cast to the matching Qt class without a
 * further check, so they must be given widgets made here. A typed value enters through
 * SetFilterEditorValue, which sets dates directly and turns the rest into text for
 * SetFilterEditorText. No value is an empty string in both directions.
 */
#include "reporttool/ui/FilterEditors.h"

#include "platform/FormatSettings.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ExpressionEvaluator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <cmath>

namespace velmora {
namespace {

const char* const kKind = "filterEditorKind";

QString dayText(const QDate& date)
{
    return formatShortDate(date);
}

} // namespace

FilterDateEdit::FilterDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

QDate FilterDateEdit::date() const
{
    return parseShortDate(text().trimmed());
}

// An invalid date clears the editor, so date() and setDate() agree on how "no day" looks.
void FilterDateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? dayText(date) : QString());
}

// Steps with addDays, so month ends carry over: Up on 31 January gives 1 February. When the text
// is no valid day the key is still consumed and changes nothing; a read-only editor leaves it to
// QLineEdit.
void FilterDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !isReadOnly()) {
        const QDate day = date();
        if (day.isValid())
            setDate(day.addDays(key == Qt::Key_Up ? 1 : -1));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

FilterSpinEdit::FilterSpinEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Eighteen digits stay below the qint64 limit of about 9.2e18, so a typed number converts and
    // can be stepped without overflow. An empty text or a lone minus also passes; toLongLong then
    // fails and the arrow keys leave it as it is.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,18}")), this));
    setAlignment(Qt::AlignRight);
}

void FilterSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !isReadOnly()) {
        bool ok = false;
        const qint64 value = text().toLongLong(&ok);
        if (ok)
            setText(QString::number(value + (key == Qt::Key_Up ? 1 : -1)));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QWidget* CreateFilterEditor(FilterEditorKind kind, QWidget* parent, const FilterLookupList& lookup)
{
    QWidget* editor = nullptr;
    switch (kind) {
    case FilterEditorKind::Date: editor = new FilterDateEdit(parent); break;
    case FilterEditorKind::Spin: editor = new FilterSpinEdit(parent); break;
    case FilterEditorKind::Check: {
        auto* box = new QCheckBox(parent);
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked); // no value yet
        editor = box;
        break;
    }
    case FilterEditorKind::Currency: {
        auto* edit = new QLineEdit(parent);
        // Limits the characters, not their arrangement: "1.234,50" and "1,234.50" both pass, and
        // FilterEditorText hands on what was typed.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), edit));
        edit->setAlignment(Qt::AlignRight);
        editor = edit;
        break;
    }
    case FilterEditorKind::Lookup: {
        auto* combo = new QComboBox(parent);
        // The empty entry must stay at index 0: it stands for no value, and SetFilterEditorText
        // falls back to it.
        combo->addItem(QString(), QString());
        const DataSet* rows = lookup.dataSet;
        const DataField* key = rows && rows->isActive() ? rows->findField(lookup.keyField) : nullptr;
        const DataField* shown = rows && rows->isActive() ? rows->findField(lookup.listField) : nullptr;
        if (!shown)
            shown = key;
        // Without an active data set or its key field the loop does not run and only the empty
        // entry remains. Inside it shown is set, as it falls back to key. The rows are read once,
        // here, so later changes in the data set do not reach the list.
        for (int r = 0; key && r < rows->recordCount(); ++r) {
            const QString keyText = DataField::textOf(rows->rowValue(r, key->index()), key->kind());
            combo->addItem(DataField::textOf(rows->rowValue(r, shown->index()), shown->kind()), keyText);
        }
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        editor = combo;
        break;
    }
    case FilterEditorKind::Text: editor = new QLineEdit(parent); break;
    }
    editor->setProperty(kKind, static_cast<int>(kind));
    return editor;
}

FilterEditorKind FilterEditorKindOf(const QWidget* editor)
{
    // A widget without the property yields 0, which is no enumerator, since the kinds start at 1.
    return static_cast<FilterEditorKind>(editor->property(kKind).toInt());
}

QString FilterEditorText(const QWidget* editor)
{
    if (!editor)
        return {};
    switch (FilterEditorKindOf(editor)) {
    case FilterEditorKind::Check: {
        const auto state = static_cast<const QCheckBox*>(editor)->checkState();
        return state == Qt::PartiallyChecked ? QString() : state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    }
    case FilterEditorKind::Lookup: return static_cast<const QComboBox*>(editor)->currentData().toString();
    default: return static_cast<const QLineEdit*>(editor)->text().trimmed();
    }
}

QString FilterEditorShownText(const QWidget* editor)
{
    if (!editor)
        return {};
    switch (FilterEditorKindOf(editor)) {
    case FilterEditorKind::Check: {
        const QString value = FilterEditorText(editor);
        return value.isEmpty() ? QString() : value == QLatin1String("1") ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    }
    case FilterEditorKind::Lookup: return static_cast<const QComboBox*>(editor)->currentText();
    default: return static_cast<const QLineEdit*>(editor)->text().trimmed();
    }
}

void SetFilterEditorText(QWidget* editor, const QString& text)
{
    if (!editor)
        return;
    switch (FilterEditorKindOf(editor)) {
    case FilterEditorKind::Check:
        // "1" and "true" in any case check the box, empty text restores the half-checked state,
        // and other text, such as "0", unchecks it.
        static_cast<QCheckBox*>(editor)->setCheckState(text.isEmpty() ? Qt::PartiallyChecked
                                                       : text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                                                           ? Qt::Checked
                                                           : Qt::Unchecked);
        return;
    case FilterEditorKind::Lookup: {
        auto* combo = static_cast<QComboBox*>(editor);
        // Keys win over shown texts: "5" picks the entry with key 5 even if another entry is shown
        // as "5". A text found in neither selects the empty entry.
        int index = combo->findData(text);
        if (index < 0)
            index = combo->findText(text);
        combo->setCurrentIndex(std::max(index, 0));
        return;
    }
    default: static_cast<QLineEdit*>(editor)->setText(text);
    }
}

void SetFilterEditorValue(QWidget* editor, const QVariant& value)
{
    if (!editor)
        return;
    const bool day = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    switch (FilterEditorKindOf(editor)) {
    // A number counts days from 30 December 1899, with the time of day as its fraction: 45292.75
    // is floored to 45292 and gives 1 January 2024.
    case FilterEditorKind::Date:
        if (day)
            static_cast<FilterDateEdit*>(editor)->setDate(value.toDate().isValid() ? value.toDate() : value.toDateTime().date());
        else if (report::ExpressionEvaluator::isNumber(value))
            static_cast<FilterDateEdit*>(editor)->setDate(QDate(1899, 12, 30).addDays(qint64(std::floor(value.toDouble()))));
        else
            SetFilterEditorText(editor, value.toString());
        return;
    case FilterEditorKind::Check:
        SetFilterEditorText(editor, value.isNull() ? QString()
                                    : report::ExpressionEvaluator::isTrue(value) ? QStringLiteral("1")
                                                                                  : QStringLiteral("0"));
        return;
    case FilterEditorKind::Spin:
        if (report::ExpressionEvaluator::isNumber(value)) {
            // Cuts towards zero: 7.9 becomes 7 and -7.9 becomes -7.
            SetFilterEditorText(editor, QString::number(qint64(std::trunc(value.toDouble()))));
            return;
        }
        break;
    case FilterEditorKind::Lookup:
        SetFilterEditorText(editor, report::ExpressionEvaluator::toText(value));
        return;
    default: break;
    }
    // Reached by text and currency editors, and by a spin editor whose value is not a number. Only
    // a pure QDate takes the short date format here; a QDateTime goes through toText.
    SetFilterEditorText(editor, day && value.typeId() == QMetaType::QDate ? dayText(value.toDate())
                                                                           : report::ExpressionEvaluator::toText(value));
}

void SetFilterEditorReadOnly(QWidget* editor, bool readOnly)
{
    if (!editor)
        return;
    // Check boxes and combo boxes are not line edits and get disabled instead. The line edits keep
    // their text selectable, and their arrow keys stop stepping because keyPressEvent asks
    // isReadOnly().
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setReadOnly(readOnly);
    else
        editor->setEnabled(!readOnly);
}

} // namespace velmora
