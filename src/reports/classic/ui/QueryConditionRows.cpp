/*
 * Builds the grid of condition rows, fills and presets it, and reads it back as ReportConditionRow
 * values. The widgets sit in the arrays of the QueryConditionControls passed in, with one index
 * per row, so build() has to run before the other methods. The enabled state of a field box also
 * serves as a mark: presetBranch() disables the row it takes, and fillFieldBoxes() passes over
 * disabled ones. Arrow keys in a value box step dates by calendar and other values by a query on
 * the report's own result.
 */
#include "reports/classic/ui/QueryConditionRows.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataField.h"
#include "reports/ReportServices.h"
#include "reports/classic/ClassicReportQuery.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

namespace {

// Monday first, to be indexed with QDate::dayOfWeek() - 1; the bytes are UTF-8, so they are read
// with fromUtf8.
const char* const kWeekdays[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

// Row 1 gives "Edeger1s" and row 2 gives "EDeger2s".
QString lastValueName(int row)
{
    // The first two last-value boxes are spelt "Edeger"; names are matched without case.
    return (row < 2 ? QStringLiteral("Edeger%1s") : QStringLiteral("EDeger%1s")).arg(row);
}

QLabel* smallLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    label->setFont(font);
    return label;
}

} // namespace

QueryConditionRows::QueryConditionRows(QueryConditionControls& controls, const ClassicReportQuery& query,
                                       ReportServices& services)
    : c(controls), m_query(query), m_services(services)
{
}

QGroupBox* QueryConditionRows::build(QWidget& page, QObject& keyFilter)
{
    auto* conditions = new QGroupBox(&page);
    conditions->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(conditions);
    // The headings are made without a parent; the layout hands them to the group box, which then
    // owns them.
    grid->addWidget(new QLabel(QStringLiteral("Alan Adı")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("İlk Değer")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Son Değer")), 0, 3);
    for (int n = 0; n < QueryConditionControls::RowCount; ++n) {
        const int line = 1 + 2 * n;
        c.TableCB[n] = new QComboBox(conditions);
        c.TableCB[n]->setObjectName(QStringLiteral("TableCB%1").arg(n));
        c.EDeger[n] = new QLineEdit(conditions);
        c.EDeger[n]->setObjectName(QStringLiteral("EDeger%1").arg(n));
        c.BtnCopy[n] = new QPushButton(QStringLiteral(">"), conditions);
        c.BtnCopy[n]->setObjectName(QStringLiteral("BtnCopy%1").arg(n));
        c.BtnCopy[n]->setFixedWidth(28);
        c.EDegerS[n] = new QLineEdit(conditions);
        c.EDegerS[n]->setObjectName(lastValueName(n));
        c.EDegerAdi[n] = smallLabel(QStringLiteral("EDeger%1adi").arg(n), conditions);
        c.EDegerSAdi[n] = smallLabel(QStringLiteral("Edeger%1sadi").arg(n), conditions);
        c.RGBaglac[n] = new QComboBox(conditions);
        c.RGBaglac[n]->setObjectName(QStringLiteral("RGBaglac%1").arg(n));
        c.RGBaglac[n]->addItems({QStringLiteral("Ve"), QStringLiteral("Veya")});
        c.RGBaglac[n]->hide();
        c.KosulCB[n] = new QComboBox(conditions);
        c.KosulCB[n]->setObjectName(QStringLiteral("KosulCB%1").arg(n));
        c.KosulCB[n]->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                                QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("LIKE")});
        c.KosulCB[n]->hide();
        grid->addWidget(c.TableCB[n], line, 0);
        grid->addWidget(c.EDeger[n], line, 1);
        grid->addWidget(c.BtnCopy[n], line, 2);
        grid->addWidget(c.EDegerS[n], line, 3);
        grid->addWidget(c.EDegerAdi[n], line + 1, 1);
        grid->addWidget(c.EDegerSAdi[n], line + 1, 3);
        c.EDeger[n]->installEventFilter(&keyFilter);
        c.EDegerS[n]->installEventFilter(&keyFilter);
        // The connection ends with the group box, not with this object, so this object has to live
        // as long as the button can be clicked.
        QObject::connect(c.BtnCopy[n], &QPushButton::clicked, conditions, [this, n] {
            c.EDegerS[n]->setText(c.EDeger[n]->text());
            c.EDegerS[n]->setFocus();
        });
    }
    return conditions;
}

void QueryConditionRows::fillFieldBoxes(const QStringList& names)
{
    for (QComboBox* box : c.TableCB) {
        if (!box->isEnabled())
            continue; // a preset row keeps its field
        // Refilling drops the choice made before: the box then stands at the first of the names.
        box->clear();
        box->addItems(names);
    }
}

void QueryConditionRows::presetBranch(const QString& branch)
{
    // The branch is preset only for a report whose working SQL holds SUBEID in capitals, anywhere
    // in its text.
    if (!m_query.WorkingSql().contains(QLatin1String("SUBEID")) || branch.isEmpty())
        return;
    // A disabled SUBEID row means the branch is already set, so a repeated call does not take a
    // second row.
    for (QComboBox* box : c.TableCB) {
        if (box->currentText() == QLatin1String("SUBEID") && !box->isEnabled())
            return;
    }
    for (int n = 0; n < QueryConditionControls::RowCount; ++n) {
        // The first row still enabled is taken, and whatever was chosen or typed in it is
        // replaced. When no row is enabled, nothing is preset.
        if (!c.TableCB[n]->isEnabled())
            continue;
        c.TableCB[n]->clear();
        c.TableCB[n]->addItem(QStringLiteral("SUBEID"));
        // The same value as first and last narrows the range to this one branch.
        c.EDeger[n]->setText(branch);
        c.EDegerS[n]->setText(branch);
        c.TableCB[n]->setEnabled(false);
        c.EDeger[n]->setEnabled(false);
        c.EDegerS[n]->setEnabled(false);
        return;
    }
}

// Each row is returned in its order, empty ones too, since the builder passes over those. A
// disabled box still gives its text, so the preset branch is among the conditions.
QList<ReportConditionRow> QueryConditionRows::rows() const
{
    QList<ReportConditionRow> rows;
    for (int n = 0; n < QueryConditionControls::RowCount; ++n)
        rows.append({c.TableCB[n]->currentText(), c.EDeger[n]->text(), c.EDegerS[n]->text()});
    return rows;
}

// Sets *last only when the box is found, so the caller gives it a value beforehand and tests for
// -1 first.
int QueryConditionRows::rowOf(const QObject* box, bool* last) const
{
    for (int n = 0; n < QueryConditionControls::RowCount; ++n) {
        if (box == c.EDeger[n] || box == c.EDegerS[n]) {
            *last = box == c.EDegerS[n];
            return n;
        }
    }
    return -1;
}

void QueryConditionRows::keyDown(QLineEdit* box, int key)
{
    bool last = false;
    const int row = rowOf(box, &last);
    if (row < 0)
        return;
    QLabel* label = last ? c.EDegerSAdi[row] : c.EDegerAdi[row];
    const bool up = key == Qt::Key_Up;
    const bool down = key == Qt::Key_Down;
    const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
    // Other keys may change the value, so the caption describing the old one is cleared. Left and
    // right only move the cursor, and the caption stays.
    if (!up && !down) {
        if (!sideways)
            label->clear();
        return;
    }
    const QString field = c.TableCB[row]->currentText().trimmed();
    if (field.isEmpty())
        return;
    // A field counts as a date when the layout text has its name followed by ":D", as in
    // "TARIH:D"; case does not matter.
    if (m_query.LayoutText().toUpper().contains(field.toUpper() + QLatin1String(":D"))) {
        const QString format = FormatSettings::current().shortDateFormat;
        // An empty box starts from the clock's current day and is then stepped, so up gives
        // yesterday and down gives tomorrow. A text that is no short date leaves the box and its
        // caption untouched.
        QDate date = box->text().trimmed().isEmpty() ? Clock::instance().now().date() : parseShortDate(box->text());
        if (!date.isValid())
            return;
        // Calendar days are counted, so up from 1 March 2024 gives 29 February 2024.
        date = date.addDays(up ? -1 : 1);
        box->setText(date.toString(format));
        label->setText(date.toString(format) + QLatin1Char(' ') + QString::fromUtf8(kWeekdays[date.dayOfWeek() - 1]));
        return;
    }
    try {
        // Up asks for the previous value and down for the next. Building this statement can raise
        // too, so it stands inside the try.
        const QString sql =
            SteppingStatement(m_query.ReportSql(), field, box->text(), up, m_services.SQLProgramDate());
        if (!OpenReportQueryQuiet(sql))
            return;
        // The result is read from the data module's shared qRapor, so its values are copied into
        // the box and caption at once. The first column is the new value.
        TDDSet& found = FSDM->qRapor;
        box->setText(found.field(0).asString());
        // The first column found gives the caption: for the field KODU, KODUADI is tried, then
        // KODUNAME, then plain ADI.
        for (const QString& name : {field + QStringLiteral("ADI"), field + QStringLiteral("NAME"), QStringLiteral("ADI")}) {
            if (const DataField* named = found.findField(name)) {
                label->setText(named->asString());
                break;
            }
        }
    } catch (...) {
        // Stepping is a help while typing: a value the report cannot step from stays.
    }
}

} // namespace velmora
