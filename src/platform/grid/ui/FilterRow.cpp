/*
 * Turns an operator box and a line edit per column, plus ticked value lists, into a FilterCriteria
 * tree and back. A change in a cell goes through edited, which checks it with parseValue;
 * emitChanged then rebuilds the tree with criteria, keeps it in m_applied and sends it out.
 * setCriteria goes the other way and sends no signal. The editors are made late by cells, so
 * m_shown holds the filter for them until then. Once made, m_cells runs parallel to m_columns, and
 * the same index is the header's logical section.
 */
#include "platform/grid/ui/FilterRow.h"

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace velmora {
namespace {

const QString kRange = QStringLiteral("..");

// A value typed for a column of this kind, or an invalid QVariant.
QVariant typedValue(const QString& text, FieldKind kind)
{
    const QString t = text.trimmed();
    if (FieldKinds::isNumeric(kind)) {
        double number = 0;
        if (!tryParseNumber(t, &number))
            return {};
        if (FieldKinds::isInteger(kind)) {
            // A whole-number column refuses a fraction: 12.5 is cut to 12, which differs from it,
            // while 12 comes back unchanged.
            if (number != static_cast<double>(static_cast<qint64>(number)))
                return {};
            return QVariant(static_cast<qlonglong>(number));
        }
        return number;
    }
    if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
        const QDate date = parseShortDate(t);
        // A QVariant around an invalid QDate would itself count as valid, and callers test only
        // the QVariant, so an empty one is returned instead.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    if (kind == FieldKind::Time) {
        const QTime time = QTime::fromString(t, FormatSettings::current().shortTimeFormat);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    if (kind == FieldKind::Boolean) {
        static const QStringList yes{QStringLiteral("1"), QStringLiteral("EVET"), QStringLiteral("TRUE")};
        static const QStringList no{QStringLiteral("0"), QStringLiteral("HAYIR"), QStringLiteral("FALSE")};
        const QString upper = t.toUpper();
        if (yes.contains(upper))
            return true;
        if (no.contains(upper))
            return false;
        return {};
    }
    return t;
}

// A value as typedValue reads it back.
QString editorText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatShortDate(value.toDate());
    case QMetaType::QDateTime:
        // typedValue reads only a day for such a column, so the time of day is left out here.
        return formatShortDate(value.toDateTime().date());
    case QMetaType::QTime:
        return value.toTime().toString(FormatSettings::current().shortTimeFormat);
    case QMetaType::Double:
        return formatGeneral(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    default:
        return value.toString();
    }
}

QString example(FieldKind kind)
{
    // Asked before isNumeric, which holds for whole-number kinds too and would give them an
    // example with decimals.
    if (FieldKinds::isInteger(kind))
        return QStringLiteral("125");
    if (FieldKinds::isNumeric(kind))
        return formatNumber(1250.5, 2);
    if (kind == FieldKind::Date || kind == FieldKind::DateTime)
        return formatShortDate(QDate(2026, 12, 1)) + kRange + formatShortDate(QDate(2026, 12, 31));
    if (kind == FieldKind::Time)
        return QTime(14, 30).toString(FormatSettings::current().shortTimeFormat);
    if (kind == FieldKind::Boolean)
        return QStringLiteral("Evet / Hayır");
    return QStringLiteral("ABC%");
}

} // namespace

const QStringList& FilterRow::operators()
{
    // "=" has to stay first: clear and showInEditors reset an operator box by choosing index 0.
    static const QStringList ops{QStringLiteral("="),    QStringLiteral("<>"),       QStringLiteral("<"),
                                 QStringLiteral("<="),   QStringLiteral(">"),        QStringLiteral(">="),
                                 QStringLiteral("LIKE"), QStringLiteral("NOT LIKE"), QStringLiteral("IS NULL"),
                                 QStringLiteral("IS NOT NULL")};
    return ops;
}

QString filterValueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatShortDate(value.toDate());
    case QMetaType::QDateTime:
        // Unlike editorText this keeps the time of day, because the text is only shown and never
        // read back.
        return formatDateTime(value.toDateTime());
    case QMetaType::Double:
        return formatGeneral(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case QMetaType::QString:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    default:
        return value.toString();
    }
}

FilterRow::FilterRow(QWidget* parent)
    : QWidget(parent)
{
}

bool FilterRow::sameFields(const std::vector<Column>& columns) const
{
    // With both ends given, std::equal also compares the lengths, so an added or removed column
    // gives false. Kinds are left out on purpose of the comparison: a changed kind alone does not
    // replace the editors.
    return std::equal(m_columns.begin(), m_columns.end(), columns.begin(), columns.end(),
                      [](const Column& a, const Column& b) { return a.fieldName == b.fieldName; });
}

void FilterRow::setColumns(const std::vector<Column>& columns)
{
    // The filter in use stays shown over the new columns (a column hidden, moved or restored).
    const FilterCriteria kept = m_applied;
    // The same fields in the same order (their kinds known once rows are read, a width
    // changed) keep their editors: showing the filter again resets them as new ones would be.
    const bool keepCells = m_cellsMade && sameFields(columns);
    if (!keepCells) {
        // The operator box and the line edit are children of the box and go with it.
        for (Cell& cell : m_cells)
            delete cell.box;
        m_cells.clear();
        m_cellsMade = false;
    }
    m_columns = columns;
    // Needs the new m_columns in place, since it looks fields up there and, when the cells were
    // kept, fills the editors by those indexes.
    setCriteria(kept);
    if (keepCells)
        layoutCells();
    else if (!isHidden())
        cells();
}

void FilterRow::setVisible(bool visible)
{
    // Made before the row appears, so that layoutCells has already set its height.
    if (visible)
        cells();
    QWidget::setVisible(visible);
}

std::vector<FilterRow::Cell>& FilterRow::cells() const
{
    if (m_cellsMade)
        return m_cells;
    // A list opens with its filter row hidden: two editors a column are made only when needed.
    auto* self = const_cast<FilterRow*>(this);
    // Set before the cells are built: layoutCells below does nothing while it is false, and a
    // nested call of cells gets the list instead of starting a second one.
    m_cellsMade = true;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        Cell cell;
        cell.box = new QWidget(self);
        auto* layout = new QHBoxLayout(cell.box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        cell.op = new QComboBox(cell.box);
        cell.op->addItems(operators());
        cell.edit = new QLineEdit(cell.box);
        cell.edit->installEventFilter(self);
        layout->addWidget(cell.op);
        layout->addWidget(cell.edit, 1);
        const int column = static_cast<int>(c);
        // Connected after addItems, whose jump to the first entry emits currentIndexChanged and
        // would run edited for a cell not yet in m_cells. textEdited comes only from the user's
        // typing, not from setText or clear, so filling an editor from code applies nothing. The
        // lambdas hold the column's index, as a reference into m_cells would break when the vector
        // grows.
        connect(cell.edit, &QLineEdit::textEdited, self, [self, column] { self->edited(column, false); });
        connect(cell.edit, &QLineEdit::returnPressed, self, [self, column] { self->edited(column, true); });
        connect(cell.op, &QComboBox::currentIndexChanged, self, [self, column] { self->edited(column, false); });
        m_cells.push_back(cell);
    }
    // Runs after the loop, because it reaches into m_cells by column index and needs all of them
    // there.
    self->showInEditors(m_shown);
    self->layoutCells();
    return m_cells;
}

void FilterRow::followHeader(QHeaderView* header, int leftMargin)
{
    m_header = header;
    m_leftMargin = leftMargin;
    connect(header, &QHeaderView::sectionResized, this, &FilterRow::layoutCells);
    connect(header, &QHeaderView::sectionMoved, this, &FilterRow::layoutCells);
    connect(header, &QHeaderView::geometriesChanged, this, &FilterRow::layoutCells);
    layoutCells();
}

void FilterRow::layoutCells()
{
    if (!m_cellsMade)
        return;
    // The boxes are built alike, so the first one's height serves for the row. Without columns the
    // row shrinks to nothing.
    const int height = m_cells.empty() ? 0 : m_cells.front().box->sizeHint().height();
    setFixedHeight(height);
    for (size_t c = 0; c < m_cells.size(); ++c) {
        QWidget* box = m_cells[c].box;
        if (!m_header) {
            // Without a header the cells stand side by side, each 120 pixels wide, so the third
            // starts at 240.
            box->setGeometry(static_cast<int>(c) * 120, 0, 120, height);
            continue;
        }
        const int logical = static_cast<int>(c);
        box->setVisible(!m_header->isSectionHidden(logical));
        // The logical index stays with a column when the user moves it; only its position changes,
        // and that already takes scrolling into account. With a margin of 20 and a section 80 wide
        // at 150, the box starts at 170 and is 80 wide.
        box->setGeometry(m_leftMargin + m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical),
                         height);
    }
}

QLineEdit* FilterRow::editor(int column) const
{
    // Makes the editors if there are none yet. at() throws std::out_of_range for a column that
    // does not exist, a negative one included, since the cast turns it into a huge index.
    return cells().at(size_t(column)).edit;
}

QComboBox* FilterRow::operatorBox(int column) const
{
    return cells().at(size_t(column)).op;
}

void FilterRow::setOperator(int column, const QString& op)
{
    // The box's signal is not blocked, so a changed operator runs edited just as a choice by the
    // user does. A text that is not in operators() gives -1, which leaves the box without a
    // choice.
    cells().at(size_t(column)).op->setCurrentIndex(static_cast<int>(operators().indexOf(op)));
}

QString FilterRow::hint(int column) const
{
    return cells().at(size_t(column)).hint;
}

bool FilterRow::parseValue(int column, QVariant* value, QString* hint) const
{
    const Column& col = m_columns[size_t(column)];
    const QString text = cells()[size_t(column)].edit->text();
    const QString op = cells()[size_t(column)].op->currentText();
    // Whatever is not a number, a date or time, or a Boolean is compared as text. There ".." is
    // ordinary text, and the LIKE operators are allowed.
    const bool textual = !FieldKinds::isNumeric(col.kind) && !FieldKinds::isDateTime(col.kind)
        && col.kind != FieldKind::Boolean;
    // Under "=" a numeric "1..5" gives two parts and "1..2..3" three, which is refused below.
    // Under "<" the text stays whole.
    const QStringList parts = (op == QLatin1String("=") || op == QLatin1String("<>")) && !textual
        ? text.split(kRange)
        : QStringList{text};
    if (parts.size() > 2 || (op.contains(QLatin1String("LIKE")) && !textual)) {
        *hint = QStringLiteral("Bu sütunda bu işleç kullanılamaz. Örnek: %1").arg(example(col.kind));
        return false;
    }
    QVariantList values;
    // Every part has to fit before value is written; a refusal writes only the hint. One part
    // gives a plain value, two give a list in the order typed.
    for (const QString& part : parts) {
        const QVariant typed = typedValue(part, col.kind);
        if (!typed.isValid()) {
            *hint = QStringLiteral("'%1' bu sütuna uygun bir değer değil. Örnek: %2").arg(part.trimmed(), example(col.kind));
            return false;
        }
        values.append(typed);
    }
    *value = values.size() == 2 ? QVariant(values) : values.front();
    return true;
}

void FilterRow::edited(int column, bool enter)
{
    Cell& cell = cells()[size_t(column)];
    QVariant value;
    QString hint;
    const QString op = cell.op->currentText();
    // Tested from left to right, so parseValue runs only when a value is both needed and there.
    // The IS operators ignore the editor's text, and an empty editor counts as valid because it
    // means no criterion for the column: deleting the text lifts the filter.
    cell.valid = op.startsWith(QLatin1String("IS ")) || cell.edit->text().trimmed().isEmpty()
        || parseValue(column, &value, &hint);
    cell.hint = cell.valid ? QString() : hint;
    cell.edit->setToolTip(cell.hint);
    cell.edit->setStyleSheet(cell.valid ? QString() : QStringLiteral("QLineEdit { color: red; }"));
    if (!cell.valid) {
        // Enter on it says why where it was typed: the rows stay as they were.
        if (enter)
            QToolTip::showText(cell.edit->mapToGlobal(QPoint(0, cell.edit->height())), hint, cell.edit);
        // Sent on each change that leaves the value unfit, not just on Enter. Returning before
        // emitChanged is what keeps m_applied as it was.
        emit valueRefused(column, hint);
        return;
    }
    // While applying waits for Enter, a fitting edit only clears the hint and the red text. It
    // still goes out early if something else calls emitChanged, such as a ticked value, since that
    // reads all the cells.
    if (enter || !m_applyOnEnter)
        emitChanged();
}

FilterCriteria FilterRow::criteria() const
{
    FilterCriteria out;
    out.active = m_active;
    // The root joins everything with AND: first the cells in column order, then an OR list for
    // each column with ticked values. With 1..5 typed for ADET and two values ticked for SEHIR,
    // the result is ADET BETWEEN 1 and 5 AND (SEHIR = a OR SEHIR = b).
    out.root.op = FilterListOperator::And;
    const std::vector<Cell>& made = cells();
    for (size_t c = 0; c < made.size(); ++c) {
        const Cell& cell = made[c];
        const QString op = cell.op->currentText();
        const QString field = m_columns[c].fieldName;
        if (op == QLatin1String("IS NULL") || op == QLatin1String("IS NOT NULL")) {
            // A null test travels as "=" or "<>" with the expression flag set and no value.
            // listText and showInEditors go by that flag to turn it back.
            out.root.items.push_back(FilterCriteriaItem::of(
                FilterCriterion{field, op == QLatin1String("IS NULL") ? QStringLiteral("=") : QStringLiteral("<>"), true, {}}));
            continue;
        }
        QVariant value;
        QString hint;
        // A blank or refused cell adds nothing, so a change in another column still goes out with
        // the cells that fit.
        if (cell.edit->text().trimmed().isEmpty() || !parseValue(static_cast<int>(c), &value, &hint))
            continue;
        FilterCriterion criterion{field, op, false, value};
        // Only "=" and "<>" can arrive here with two values, because parseValue splits the text
        // under no other operator.
        if (criterion.isRange())
            criterion.operatorText = op == QLatin1String("=") ? QStringLiteral("BETWEEN") : QStringLiteral("NOT BETWEEN");
        out.root.items.push_back(FilterCriteriaItem::of(criterion));
    }
    // Going through the columns and not the hash gives the lists a fixed order, and leaves out
    // ticks whose field has no column.
    for (const Column& column : m_columns) {
        const QVariantList ticked = m_ticked.value(column.fieldName.toUpper());
        if (ticked.isEmpty())
            continue;
        FilterCriteriaList list;
        list.op = FilterListOperator::Or;
        for (const QVariant& value : ticked)
            list.items.push_back(FilterCriteriaItem::of(FilterCriterion{column.fieldName, QStringLiteral("="), false, value}));
        out.root.items.push_back(FilterCriteriaItem::of(std::move(list)));
    }
    return out;
}

void FilterRow::setTickedValues(const QString& fieldName, const QVariantList& values)
{
    // No ticked values means no limit on the column, so its entry goes. The new filter is sent at
    // once, even when typed values wait for Enter.
    if (values.isEmpty())
        m_ticked.remove(fieldName.toUpper());
    else
        m_ticked.insert(fieldName.toUpper(), values);
    emitChanged();
}

namespace {

QString listText(const FilterCriteriaList& list)
{
    QStringList parts;
    for (const FilterCriteriaItem& item : list.items) {
        if (item.isList) {
            parts.append(QLatin1Char('(') + listText(item.list) + QLatin1Char(')'));
            continue;
        }
        const FilterCriterion& c = item.criterion;
        // The null test is asked first, because it uses "=" and "<>" too but has no value to show.
        // A range of 1 to 5 on ADET reads "ADET ARASINDA 1 İLE 5"; its four texts are filled in by
        // one arg call, so a "%1" inside a value is not taken for a place to fill.
        if (c.expression)
            parts.append(c.fieldName + (c.operatorText == QLatin1String("=") ? QStringLiteral(" BOŞ") : QStringLiteral(" BOŞ DEĞİL")));
        else if (c.isRange())
            parts.append(QStringLiteral("%1 %2 %3 İLE %4")
                             .arg(c.fieldName, c.operatorText == QLatin1String("BETWEEN") ? QStringLiteral("ARASINDA")
                                                                                          : QStringLiteral("DIŞINDA"),
                                  filterValueText(c.first()), filterValueText(c.second())));
        else
            parts.append(c.fieldName + QLatin1Char(' ') + c.operatorText + QLatin1Char(' ') + filterValueText(c.value));
    }
    const bool any = list.op == FilterListOperator::Or || list.op == FilterListOperator::OrNot;
    const bool negated = list.op == FilterListOperator::AndNot || list.op == FilterListOperator::OrNot;
    const QString text = parts.join(any ? QStringLiteral(" VEYA ") : QStringLiteral(" VE "));
    // The negation covers the joined items as a whole, hence the brackets around them.
    return negated ? QStringLiteral("DEĞİL (") + text + QLatin1Char(')') : text;
}

} // namespace

QString FilterRow::filterText() const
{
    // Read from the applied filter and not from the editors, so a refused value does not appear,
    // while criteria without an editor of their own do.
    return listText(m_applied.root);
}

void FilterRow::setFilterActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emitChanged();
}

void FilterRow::clear()
{
    m_ticked.clear();
    for (Cell& cell : cells()) {
        // Without the blocker each reset operator would run edited and send a half-cleared filter;
        // this way one signal follows at the end. The on/off switch keeps its state.
        const QSignalBlocker blockOp(cell.op);
        cell.edit->clear();
        cell.op->setCurrentIndex(0);
        cell.hint.clear();
        cell.valid = true;
        cell.edit->setStyleSheet(QString());
    }
    emitChanged();
}

void FilterRow::setCriteria(const FilterCriteria& criteria)
{
    m_ticked.clear();
    const auto columnOf = [this](const QString& field) {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].fieldName.compare(field, Qt::CaseInsensitive) == 0)
                return static_cast<int>(c);
        }
        return -1;
    };
    for (const FilterCriteriaItem& item : criteria.root.items) {
        if (!item.isList)
            continue;
        QVariantList values;
        QString field;
        bool oneColumn = item.list.op == FilterListOperator::Or && !item.list.items.empty();
        for (const FilterCriteriaItem& sub : item.list.items) {
            // The field is empty until the first item passes, and then the others have to name the
            // same one. "SEHIR = a OR SEHIR = b" becomes ticked values; "SEHIR = a OR ADI = b"
            // stops at its second item and does not.
            oneColumn = oneColumn && !sub.isList && sub.criterion.operatorText == QLatin1String("=")
                && !sub.criterion.expression
                && (field.isEmpty() || field.compare(sub.criterion.fieldName, Qt::CaseInsensitive) == 0);
            if (!oneColumn)
                break;
            field = sub.criterion.fieldName;
            values.append(sub.criterion.value);
        }
        const int column = oneColumn ? columnOf(field) : -1;
        // Stored under the column's own name in upper case, the key that tickedValues and criteria
        // look up. A second list for the same column replaces the first.
        if (column >= 0)
            m_ticked.insert(m_columns[size_t(column)].fieldName.toUpper(), values);
    }
    m_active = criteria.active;
    // Kept whole, with the parts that no editor or ticked list can show. They last until the next
    // emitChanged, which rebuilds the filter from the cells and ticks alone.
    m_applied = criteria;
    m_shown = criteria;
    if (m_cellsMade)
        showInEditors(criteria);
}

void FilterRow::showInEditors(const FilterCriteria& criteria)
{
    // Called only once the cells exist: by cells itself, and by setCriteria behind m_cellsMade.
    // Every cell is emptied first, so a column the filter does not mention keeps nothing of the
    // last one.
    for (Cell& cell : m_cells) {
        const QSignalBlocker blockOp(cell.op);
        const QSignalBlocker blockEdit(cell.edit);
        cell.edit->clear();
        cell.op->setCurrentIndex(0);
        cell.hint.clear();
        cell.valid = true;
        cell.edit->setStyleSheet(QString());
        cell.edit->setToolTip(QString());
    }
    for (const FilterCriteriaItem& item : criteria.root.items) {
        if (item.isList)
            continue;
        const FilterCriterion& c = item.criterion;
        int column = -1;
        // The first column of that name is taken, whatever its case. When the root list names a
        // field twice, the later criterion is the one left in the editor.
        for (size_t i = 0; i < m_columns.size() && column < 0; ++i) {
            if (m_columns[i].fieldName.compare(c.fieldName, Qt::CaseInsensitive) == 0)
                column = static_cast<int>(i);
        }
        if (column < 0)
            continue;
        Cell& cell = m_cells[size_t(column)];
        const QSignalBlocker blockOp(cell.op);
        const QSignalBlocker blockEdit(cell.edit);
        QString op = c.operatorText;
        QString text;
        if (c.expression) {
            op = op == QLatin1String("=") ? QStringLiteral("IS NULL") : QStringLiteral("IS NOT NULL");
        } else if (c.isRange()) {
            // Undoes what criteria did: BETWEEN with 1 and 5 becomes "=" with "1..5", which
            // parseValue splits again.
            op = op == QLatin1String("BETWEEN") ? QStringLiteral("=") : QStringLiteral("<>");
            text = editorText(c.first()) + kRange + editorText(c.second());
        } else {
            text = editorText(c.value);
        }
        cell.op->setCurrentIndex(static_cast<int>(operators().indexOf(op)));
        cell.edit->setText(text);
    }
}

void FilterRow::emitChanged()
{
    // Stored before the signal, because slots read it back: FilterBox::refresh takes its text from
    // m_applied through filterText.
    m_applied = criteria();
    emit filterChanged(m_applied);
}

bool FilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (size_t c = 0; c < m_cells.size(); ++c) {
            const FieldKind kind = m_columns[c].kind;
            if (m_cells[c].edit != watched || (kind != FieldKind::Date && kind != FieldKind::DateTime)
                || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
                continue;
            // Down is the next day, Up the previous one; an empty cell steps from today.
            QDate date = parseShortDate(m_cells[c].edit->text().trimmed());
            if (!date.isValid())
                date = Clock::instance().now().date();
            // addDays carries over month and year ends, so Down on 31 December gives 1 January. In
            // an empty cell Down gives tomorrow and Up yesterday.
            date = date.addDays(key->key() == Qt::Key_Down ? 1 : -1);
            m_cells[c].edit->setText(formatShortDate(date));
            // setText does not emit textEdited, so the check and the filter change are started by
            // hand. Returning true then keeps the key from the line edit.
            edited(static_cast<int>(c), false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
