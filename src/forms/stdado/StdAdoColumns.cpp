/*
 * Turns a list form's design file into what stands on the screen: grid columns, filter boxes, the
 * date picker and the tabs. readDesign() is the centre: it learns the list's fields, has the
 * layout complete the file, copies the settings into the form's own variables through the
 * references in Design, and then lets applyColumns(), readGridSection() and readTabs() build from
 * them. applyChosen() and saveVisibleColumns() change the file and then read it again, so the
 * screen follows the file. The date settings must be in place before styleColumn() runs, and the
 * header must have its columns before placeFilterBoxes() measures it.
 */
#include "forms/stdado/StdAdoColumns.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/StatusOutput.h"
#include "core/rights/PasswordGates.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stdado/DesignColumnLook.h"
#include "forms/stdado/StdAdoComponents.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>

namespace velmora {

namespace {

const char* const kDateBoxTag = "tag";

// Taken from the Clock instance, not from QDate, so that the date box and its picker follow the
// same clock as the rest of the program.
QDate today()
{
    return Clock::instance().now().date();
}

} // namespace

// The other members are bound to parts of m_form, not to the argument, which has been moved from.
// This works because the class declares m_form first; moving its declaration below them would bind
// them to an object not yet built.
StdAdoColumns::StdAdoColumns(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.ui)
    , m_design(m_form.design)
    , m_list(m_form.list)
{
}

// The tab at index 0 stands for all rows, so the value at index n sits on tab n + 1: the values A
// and B give "&0 HEPSI", "&1 A", "&2 B". Code that maps a tab back to its value has to take off
// that one.
QStringList StdAdoColumns::tabTitles(const QStringList& values)
{
    QStringList titles{QStringLiteral("&0 HEPSI")};
    for (int n = 0; n < values.size(); ++n)
        titles << QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') + values[n];
    return titles;
}

// The null test in the loop condition skips a grid the form does not have.
void StdAdoColumns::showBooleanTexts()
{
    // Fields made as a dataset is read lose their texts on close: each open sets them again.
    for (const GridView* grid : {static_cast<const GridView*>(m_ui.DBG), static_cast<const GridView*>(m_ui.RDBD),
                                 static_cast<const GridView*>(m_ui.DBD)})
        for (int i = 0; grid && i < static_cast<int>(grid->columns().size()); ++i)
            DesignColumnLook::yesNoTexts(grid, i);
}

// The key is the upper-case name while the box keeps the name as the field spells it, so a lookup
// must upper-case its text first. Two fields whose names differ only in case share one entry, and
// the later one wins.
QHash<QString, BoxField> StdAdoColumns::fieldsOf(const DataSet& list)
{
    QHash<QString, BoxField> fields;
    for (int i = 0; i < list.fieldCount(); ++i) {
        const DataField& field = list.field(i);
        BoxField box;
        box.name = field.fieldName();
        box.kind = field.kind();
        box.role = field.role();
        if (field.role() == FieldRole::Lookup) {
            box.keyFields = field.keyFields;
            box.lookupKeyFields = field.lookupKeyFields;
            box.lookupResultField = field.lookupResultField;
            // The cast gives null for a missing lookup dataset as well as for one of another
            // class; the table name then stays empty.
            if (const auto* source = dynamic_cast<const TDDSet*>(field.lookupDataSet))
                box.lookupTable = source->TableNameFind();
        }
        fields.insert(field.fieldName().toUpper(), box);
    }
    return fields;
}

// Replaces the whole map, so it has to run while the list still has its fields. The map then
// answers for a closed list, which is how styleColumn() uses it.
void StdAdoColumns::learnFields()
{
    m_fields = fieldsOf(m_list);
}

// A closed list is opened for a moment just to learn its fields, and its filter is put back
// afterwards; a list that is already open keeps its rows and stays open.
void StdAdoColumns::readDesign()
{
    if (!m_layout.isOpen())
        m_layout.open(m_form.widget.objectName());
    const bool wasOpen = m_list.isActive();
    const QString savedFilter = m_list.eFilter;
    if (!wasOpen && !m_list.eTableName.isEmpty()) {
        // A condition that no row meets: the open brings the field definitions without loading any
        // records.
        m_list.eFilter = QStringLiteral("1=0");
        const bool keep = m_list.eNotClrCT;
        m_list.eNotClrCT = false;
        m_list.setCommandText(QString());
        try {
            m_list.open();
        } catch (const AppError&) {
            // Fields stay as declared; opening the list tells the failure (and offers the repair).
        }
        m_list.eNotClrCT = keep;
    }
    learnFields();
    // The form's creation may have written the file already, with its settings but no columns:
    // the columns go in now (its other sections as they are), so that the list shows them with
    // their filter boxes.
    std::vector<DesignColumn> fields, required;
    // A field has no pixel width of its own, so each column offered to the file starts at the
    // header's default section size.
    const int width = m_ui.DBG->table()->horizontalHeader()->defaultSectionSize();
    for (int i = 0; i < m_list.fieldCount(); ++i) {
        const DataField& field = m_list.field(i);
        fields.push_back(DesignColumn{field.fieldName(), field.displayLabel(), width});
        if (field.isRequired())
            required.push_back(fields.back());
    }
    m_layout.writeMissingListColumns(fields, required);
    // Asked after the write above, so false means there is still no file; the form then gets
    // default columns and the settings below are not read.
    const bool fileExisted = m_layout.file().exists();
    // Closes only what this method opened. The command text is emptied with it, so nothing of the
    // empty read stays behind in the list.
    if (!wasOpen && m_list.isActive()) {
        m_list.close();
        m_list.setCommandText(QString());
    }
    m_list.eFilter = savedFilter;
    // Done before the test for the file, so that without one applyColumns() does not show columns
    // left from an earlier read.
    m_layout.clearListColumns();
    if (!fileExisted) {
        applyColumns();
        return;
    }

    // Switched off before the file is read: if reading the settings throws, the date filter stays
    // off.
    m_design.dateFilterActive = false;
    bool detailReadOnly = false;
    const DesignSettings s = m_layout.file().readSettings(m_form.caption(), m_ui.detailData() != nullptr, &detailReadOnly);
    m_design.dateFilterActive = s.dateFilterActive;
    m_design.dateField = s.dateField;
    m_design.dateFieldHasTime = s.dateFieldHasTime;
    m_ui.cbTarihFiltreVar->setVisible(m_design.dateFilterActive);
    m_design.requiredFields = s.requiredFields;
    // The test upper-cases the name because m_fields is keyed that way; a column whose name
    // differs from the field's only in case is still known.
    m_layout.readListColumns([this](const QString& field) { return m_fields.contains(field.toUpper()); });
    m_form.mode.CTSG = s.listCaption;
    m_design.recordCaption = s.recordCaption;
    m_design.detailCaption = s.detailCaption;
    m_ui.DBG->table()->setEditTriggers(s.listReadOnly ? QAbstractItemView::NoEditTriggers
                                                 : QAbstractItemView::DoubleClicked
                                                       | QAbstractItemView::EditKeyPressed);
    // Has to follow the date settings above: styleColumn() compares each column with dateField and
    // makes the picker only when dateFilterActive is set.
    applyColumns();

    // The grid must also still be found by its name under the form; otherwise there is no detail
    // to show and its button is switched off.
    if (!m_ui.DBD || !m_form.widget.findChild<GridView*>(QStringLiteral("DBD"))) {
        m_ui.BtnDetay->setEnabled(false);
    } else if (m_ui.detailData()) {
        m_ui.DBD->table()->setEditTriggers(detailReadOnly ? QAbstractItemView::NoEditTriggers
                                                     : QAbstractItemView::DoubleClicked
                                                           | QAbstractItemView::EditKeyPressed);
        readGridSection(m_ui.DBD, QStringLiteral("Detay Alanlar"), false);
    }
    // recordData() is tested here because readGridSection() uses the grid's dataset without a null
    // test of its own.
    if (m_ui.RDBD && m_ui.recordData())
        readGridSection(m_ui.RDBD, QStringLiteral("Record Form Detay Alanlar"), true);
    // Set before readTabs(), which leaves the tab bar hidden when this field is empty.
    m_design.tabField = s.tabField;
    readTabs();
}

void StdAdoColumns::applyChosen(const QStringList& chosen)
{
    m_layout.applyChosen(chosen, m_ui.DBG->width());
    readDesign();
    m_form.widget.update();
}

void StdAdoColumns::saveVisibleColumns()
{
    // The password is asked only when the setting is "1"; a refused password leaves the file and
    // the grids as they are.
    if (GetConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !AskSystemPassword())
        return;
    const auto visibleColumns = [](GridView* grid, int narrowest) {
        std::vector<DesignColumn> columns;
        QHeaderView* header = grid->table()->horizontalHeader();
        // Walks the sections from left to right and translates each to its column index, since
        // dragging a header moves the section but not the entry in columns(). With A, B, C and C
        // dragged to the front, the indexes come as 2, 0, 1 and are saved as C, A, B.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int c = header->logicalIndex(visual);
            if (c < 0 || c >= static_cast<int>(grid->columns().size()) || header->isSectionHidden(c))
                continue;
            const GridColumn& column = grid->columns()[size_t(c)];
            const int width = header->sectionSize(c);
            // The limit itself is left out: on the list a width of 10 is dropped and 11 is kept.
            if (width > narrowest)
                columns.push_back(DesignColumn{column.fieldName, column.caption, width});
        }
        return columns;
    };
    // Only the page in front is saved. On another page, or on a record page without a dataset,
    // nothing is written and the design is not read again.
    QWidget* page = m_ui.PC->currentWidget();
    if (page == m_ui.TSG)
        m_layout.file().writeColumns(QStringLiteral("Alanlar"), visibleColumns(m_ui.DBG, 10));
    else if (m_ui.TSD && page == m_ui.TSD && m_ui.DBD)
        m_layout.file().writeColumns(QStringLiteral("Detay Alanlar"), visibleColumns(m_ui.DBD, 20));
    else if (m_ui.TSR && page == m_ui.TSR && m_ui.recordData())
        m_layout.file().writeColumns(QStringLiteral("Record Form Detay Alanlar"), visibleColumns(m_ui.RDBD, 20));
    else
        return;
    readDesign();
    m_form.widget.update();
}

// The grid must have a dataset, since the function below uses it at once; readDesign() checks this
// before each call.
void StdAdoColumns::readGridSection(GridView* grid, const QString& section, bool recordGrid)
{
    // Written once from the grid's own columns, read from its dataset.
    const std::vector<DesignColumn> designed = m_layout.gridColumns(section, [&] {
        DataSet* data = grid->dataSet();
        const bool wasOpen = data->isActive();
        // The dataset is opened only to learn its columns and goes back to the state it was in.
        if (!wasOpen)
            data->open();
        if (recordGrid)
            m_design.recordGridWasOpen = wasOpen;
        // Columns the grid already has are kept; they are made from the dataset only when there
        // are none.
        if (grid->columns().empty())
            grid->syncColumns();
        std::vector<DesignColumn> own;
        for (const GridColumn& column : grid->columns())
            own.push_back(DesignColumn{column.fieldName, column.caption, column.width});
        if (!wasOpen)
            data->close();
        return own;
    });
    if (recordGrid) {
        const FormLayout::RecordGridKeys keys = m_layout.recordGridKeys(section);
        m_design.editButtonField = keys.editButton;
        m_design.autoOpenField = keys.autoOpen;
    }
    // The grid's columns are replaced as a whole, then styled one by one by index, and the view is
    // told last so that it shows them finished.
    grid->columns() = DesignColumnLook::columns(designed, recordGrid ? DesignColumnLook::Grid::Record
                                                                      : DesignColumnLook::Grid::Detail);
    for (int i = 0; i < static_cast<int>(grid->columns().size()); ++i)
        styleColumn(grid, i);
    grid->columnsChanged();
}

void StdAdoColumns::applyColumns()
{
    std::vector<GridColumn>& columns = m_ui.DBG->columns();
    columns.clear();
    const std::vector<DesignColumn>& designed = m_layout.listColumns();
    // Without designed columns the grid shows one per field at the default width. They are not
    // passed to styleColumn() below, so they get no filter boxes.
    if (designed.empty()) {
        m_ui.DBG->syncColumns(); // default columns, one per field
        for (GridColumn& column : columns)
            column.width = m_ui.DBG->table()->horizontalHeader()->defaultSectionSize();
    }
    for (const GridColumn& column : DesignColumnLook::columns(designed, DesignColumnLook::Grid::List))
        columns.push_back(column);
    // Only direct children are looked at, because a date edit holds a line edit of its own that
    // goes with it. The list of children is a copy, so deleting while walking it does no harm, and
    // PFilitreSil stays since it is neither kind.
    for (QWidget* old : m_ui.PFilter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit*>(old) || qobject_cast<QDateEdit*>(old))
            delete old;
    m_design.boxMargin = 13;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        DesignColumnLook::styleTitle(columns[size_t(i)], DesignColumnLook::Grid::List);
        if (!designed.empty())
            styleColumn(m_ui.DBG, i);
        // Set after the styling so that white wins over a title colour given there.
        columns[size_t(i)].titleColor = Qt::white;
    }
    // The header must take the new columns first: placeFilterBoxes() reads its sections.
    m_ui.DBG->columnsChanged();
    placeFilterBoxes();
}

// For the list this must be called in column order from 0, as each box starts where the one before
// it ended. For the other grids it sets only the look and the yes/no texts.
void StdAdoColumns::styleColumn(GridView* grid, int index)
{
    GridColumn& column = grid->columns()[size_t(index)];
    const bool list = grid == m_ui.DBG;
    // The list takes kind and role from the learnt fields, because readDesign() may have closed it
    // again by now. The other grids ask their dataset, and a field not found there counts as wide
    // text data.
    const BoxField known = list ? m_fields.value(column.fieldName.toUpper()) : BoxField{};
    const DataField* field = grid->dataSet() ? grid->dataSet()->findField(column.fieldName) : nullptr;
    const FieldRole role = list ? known.role : field ? field->role() : FieldRole::Data;
    const FieldKind kind = list ? known.kind : field ? field->kind() : FieldKind::WideString;
    try {
        DesignColumnLook::styleByField(column, kind, role);
        DesignColumnLook::yesNoTexts(grid, index);
        if (!list)
            return;
        // With widths 80 and 120 the first box starts at 13, the second at 13 + 80 + 1 = 94 and a
        // third at 94 + 120 + 1 = 215.
        if (index == 0)
            m_design.boxMargin = 13;
        else
            m_design.boxMargin += grid->columns()[size_t(index - 1)].width + 1;
        auto* box = new QLineEdit(m_ui.PFilter);
        box->setObjectName(column.fieldName);
        box->setFrame(false);
        // Only data and lookup fields can be searched; a box for another role is still made, so
        // that its column has one, but it is disabled.
        const bool enabled = role == FieldRole::Data || role == FieldRole::Lookup;
        box->setEnabled(enabled);
        box->setStyleSheet(enabled ? QStringLiteral("background: #FCFDC8") : QString());
        if (enabled)
            box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + column.fieldName);
        if (FieldKinds::isDateTime(kind) && column.width > 55)
            box->setProperty(kDateBoxTag, 99);
        box->setGeometry(m_design.boxMargin, 5, column.width + 1, 22);
        m_form.keyPreview(box);
        box->show();
        if (m_form.mode.AP == 0 && m_design.dateFilterActive && column.fieldName.toUpper() == m_design.dateField) {
            box->setText(formatShortDate(today()));
            auto* picker = new QDateEdit(today(), m_ui.PFilter);
            // StdAdoComponents::datePicker() finds the picker by exactly this name, so the two
            // must change together.
            picker->setObjectName(QStringLiteral("dtp") + column.fieldName.toUpper());
            picker->setCalendarPopup(true);
            picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            picker->setGeometry(box->geometry());
            picker->setEnabled(enabled);
            picker->setVisible(m_ui.cbTarihFiltreVar->isChecked());
            picker->raise();
            m_form.keyPreview(picker);
            // Queued, so that the form's handler runs after the calendar has finished with its
            // click. The function uses this object, which therefore has to live as long as the
            // form's widget receives clicks.
            QObject::connect(picker->calendarWidget(), &QCalendarWidget::clicked, &m_form.widget,
                             [this] { guarded(m_form.datePicked); }, Qt::QueuedConnection);
        }
    } catch (const AppError& error) {
        // The column stays; its box is a disabled light-red one.
        SetStatusText(error.message(), 0);
        if (!list)
            return;
        auto* box = new QLineEdit(m_ui.PFilter);
        box->setObjectName(column.fieldName);
        box->setEnabled(false);
        box->setStyleSheet(QStringLiteral("background: #FF8080"));
        box->setGeometry(m_design.boxMargin, 1, column.width, 22);
        box->show();
    }
}

// Moves the boxes onto the header's real sections, replacing the positions styleColumn() worked
// out from the widths. Section positions take scrolling into account, so calling it again after a
// scroll, a resize or a moved column lines the boxes up.
void StdAdoColumns::placeFilterBoxes()
{
    QHeaderView* header = m_ui.DBG->table()->horizontalHeader();
    // Sections are measured from the table's viewport, which begins after the frame and the row
    // header: with a frame of 1 and a row header of 20, an unscrolled first section of 80 gives a
    // box at 21 that is 81 wide.
    const int origin = m_ui.DBG->table()->frameWidth() + m_ui.DBG->table()->verticalHeader()->width();
    const std::vector<GridColumn>& columns = m_ui.DBG->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        QLineEdit* box = m_ui.filterBox(columns[size_t(c)].fieldName);
        if (!box)
            continue;
        const bool hidden = header->isSectionHidden(c) || c >= header->count();
        box->setVisible(!hidden);
        if (hidden)
            continue;
        box->setGeometry(origin + header->sectionViewportPosition(c), 5, header->sectionSize(c) + 1, 22);
        if (QDateEdit* picker = m_ui.datePicker(m_design.dateField); picker && box->objectName().toUpper() == m_design.dateField)
            picker->setGeometry(box->geometry());
    }
}

void StdAdoColumns::readTabs()
{
    // Held until the method returns, so that removing and adding tabs does not look like the user
    // changing the tab.
    const QSignalBlocker block(m_ui.TabG);
    while (m_ui.TabG->count() > 0)
        m_ui.TabG->removeTab(0);
    // Hidden until the titles are in; each early return below therefore leaves the form without
    // tabs.
    m_ui.TabG->setVisible(false);
    if (m_design.tabField.isEmpty())
        return;
    const DesignSettings s = m_layout.file().readSettings(m_form.caption(), false);
    m_ui.TabG->setExpanding(s.tabWidth < 2);
    if (s.tabWidth >= 2)
        m_ui.TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(s.tabWidth));
    QStringList values = s.tabValues;
    // The SQL's rows take the place of the values in the file. No rows means no tabs at all,
    // whereas an empty list of values without SQL still gives the "&0 HEPSI" tab.
    if (!s.tabSql.isEmpty()) {
        values.clear();
        if (!FSDM)
            return;
        try {
            WaitCursorScope wait;
            TDDSet& query = FSDM->qDummy;
            // This query belongs to the shared data module, so whatever it had open is closed
            // before its text is changed.
            query.close();
            query.setCommandText(s.tabSql);
            query.open();
            for (query.first(); !query.eof(); query.next())
                values << query.field(0).asString();
            query.close();
        } catch (const AppError&) {
            return; // the tabs are left out
        }
        if (values.isEmpty())
            return;
        m_ui.TabG->setFixedHeight(24);
    }
    for (const QString& title : tabTitles(values))
        m_ui.TabG->addTab(title);
    m_ui.TabG->setVisible(true);
}

} // namespace velmora
