// TFStdAdo's grids from the design file: the columns of the three grids, their colours, the
// filter boxes over the list's columns, the date picker and the tabs.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stdado/DesignColumnLook.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace velmora {

namespace {

// Dynamic property that marks the filter box of a date column.
const char* const kDateBoxTag = "tag";

// The program's Clock gives the date that the date filter's box and picker start with.
QDate today()
{
    return Clock::instance().now().date();
}

} // namespace

// Goes through the columns the grids have at the moment; a null grid is skipped by the test in the
// inner loop's condition.
void TFStdAdo::showBooleanTexts()
{
    // Fields made as a dataset is read lose their texts on close: each open sets them again.
    for (const GridView* grid : {static_cast<const GridView*>(DBG), static_cast<const GridView*>(RDBD),
                                 static_cast<const GridView*>(DBD)})
        for (int i = 0; grid && i < static_cast<int>(grid->columns().size()); ++i)
            DesignColumnLook::yesNoTexts(grid, i);
}

// Copies what the filter needs to know of each field, so that columns and boxes can be made while
// the list dataset is closed. It has to run while the fields are there, which is why AlanlariOku
// calls it before closing. Names are stored in upper case, and look-ups have to use upper case
// too.
void TFStdAdo::learnFields()
{
    m_fields.clear();
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const DataField& field = tDBG->field(i);
        BoxField box;
        box.name = field.fieldName();
        box.kind = field.kind();
        box.role = field.role();
        if (field.role() == FieldRole::Lookup) {
            box.keyFields = field.keyFields;
            box.lookupKeyFields = field.lookupKeyFields;
            box.lookupResultField = field.lookupResultField;
            // A missing lookup source or one of another class gives null here, and lookupTable
            // stays empty.
            if (const auto* source = dynamic_cast<const TDDSet*>(field.lookupDataSet))
                box.lookupTable = source->TableNameFind();
        }
        m_fields.insert(field.fieldName().toUpper(), box);
    }
}

// Reads the list's structure, completes the design file from it, then applies the file to the form
// and its three grids. A dataset that was open on entry stays open; one opened here for its fields
// is closed again.
void TFStdAdo::AlanlariOku()
{
    if (!m_layout.isOpen())
        m_layout.open(objectName());
    const bool wasOpen = tDBG->isActive();
    const QString savedFilter = tDBG->eFilter;
    if (!wasOpen && !tDBG->eTableName.isEmpty()) {
        // A condition no row meets: the query brings the fields without reading data.
        tDBG->eFilter = QStringLiteral("1=0");
        const bool keep = tDBG->eNotClrCT;
        tDBG->eNotClrCT = false;
        // Emptied so that opening does not reuse an earlier statement; eNotClrCT is off for the
        // same span and gets its value back below, also after a failed open, since the catch ends
        // the error.
        tDBG->setCommandText(QString());
        try {
            tDBG->open();
        } catch (const AppError&) {
            // Fields stay as declared; opening the list tells the failure (and offers the repair).
        }
        tDBG->eNotClrCT = keep;
    }
    learnFields();
    // The form's creation may have written the file already, with its settings but no columns:
    // the columns go in now (its other sections as they are), so that the list shows them with
    // their filter boxes.
    std::vector<DesignColumn> fields, required;
    const int width = DBG->table()->horizontalHeader()->defaultSectionSize();
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const DataField& field = tDBG->field(i);
        fields.push_back(DesignColumn{field.fieldName(), field.displayLabel(), width});
        if (field.isRequired())
            required.push_back(fields.back());
    }
    m_layout.writeMissingListColumns(fields, required);
    // Asked after the write, so false means that there is still no file even now.
    const bool fileExisted = m_layout.file().exists();
    if (!wasOpen && tDBG->isActive()) {
        tDBG->close();
        // The statement that matches no row must not be left for the next opening of the list.
        tDBG->setCommandText(QString());
    }
    tDBG->eFilter = savedFilter;
    // Cleared before the early return, so that without a file applyColumns finds no designed
    // columns and falls back to one default column per field.
    m_layout.clearListColumns();
    if (!fileExisted) {
        applyColumns();
        return;
    }

    // Off while the settings are read, so an error in reading leaves the form without a date
    // filter and not with the previous one.
    TarihFiltresiAktif = false;
    bool detailReadOnly = false;
    const DesignSettings s = m_layout.file().readSettings(ownCaption(), detailData() != nullptr, &detailReadOnly);
    TarihFiltresiAktif = s.dateFilterActive;
    TarihFilitrelemeAlani = s.dateField;
    TarihFiltreAlanSaatIceriyor = s.dateFieldHasTime;
    cbTarihFiltreVar->setVisible(TarihFiltresiAktif);
    ZorunluAlanlar = s.requiredFields;
    // The callback tells the layout which names the dataset knows, whatever their case in the
    // file.
    m_layout.readListColumns([this](const QString& field) { return m_fields.contains(field.toUpper()); });
    CTSG = s.listCaption;
    CTSR = s.recordCaption;
    CTSD = s.detailCaption;
    // These triggers are also what editRow asks before it lets a row be edited.
    DBG->table()->setEditTriggers(s.listReadOnly ? QAbstractItemView::NoEditTriggers
                                                 : QAbstractItemView::DoubleClicked
                                                       | QAbstractItemView::EditKeyPressed);
    // Must follow the date settings above: KolonAyarla goes by them when it decides which column
    // gets the date picker.
    applyColumns();

    // Without a detail grid the button is disabled. A grid that is there but has no data leaves
    // the button alone and its section unread.
    if (!DBD || !findChild<GridView*>(QStringLiteral("DBD"))) {
        BtnDetay->setEnabled(false);
    } else if (detailData()) {
        DBD->table()->setEditTriggers(detailReadOnly ? QAbstractItemView::NoEditTriggers
                                                     : QAbstractItemView::DoubleClicked
                                                           | QAbstractItemView::EditKeyPressed);
        readGridSection(DBD, QStringLiteral("Detay Alanlar"), false);
    }
    if (RDBD && recordData())
        readGridSection(RDBD, QStringLiteral("Record Form Detay Alanlar"), true);
    FilitrelemeAlani = s.tabField;
    // Needs FilitrelemeAlani from the line before; when it is empty no tabs are shown.
    TabAyarlariniOku();
}

void TFStdAdo::readGridSection(GridView* grid, const QString& section, bool recordGrid)
{
    // Written once from the grid's own columns, read from its dataset.
    const std::vector<DesignColumn> designed = m_layout.gridColumns(section, [&] {
        // Not tested for null: AlanlariOku calls this only after detailData() or recordData() has
        // answered for the grid.
        DataSet* data = grid->dataSet();
        const bool wasOpen = data->isActive();
        if (!wasOpen)
            data->open();
        // Remembers whether the record grid's data was open before this method touched it. It is
        // set only when this callback runs.
        if (recordGrid)
            tAcikRD = wasOpen;
        if (grid->columns().empty())
            grid->syncColumns();
        std::vector<DesignColumn> own;
        for (const GridColumn& column : grid->columns())
            own.push_back(DesignColumn{column.fieldName, column.caption, column.width});
        // The columns have been copied by now, so closing the dataset cannot take them away; one
        // that was open before is left open.
        if (!wasOpen)
            data->close();
        return own;
    });
    if (recordGrid) {
        const FormLayout::RecordGridKeys keys = m_layout.recordGridKeys(section);
        FieldEditButton = keys.editButton;
        FieldDown = keys.autoOpen;
    }
    grid->columns() = DesignColumnLook::columns(designed, recordGrid ? DesignColumnLook::Grid::Record
                                                                      : DesignColumnLook::Grid::Detail);
    for (int i = 0; i < static_cast<int>(grid->columns().size()); ++i)
        KolonAyarla(grid, i);
    // Told once, after the styling, so the grid takes over finished columns.
    grid->columnsChanged();
}

void TFStdAdo::applyColumns()
{
    std::vector<GridColumn>& columns = DBG->columns();
    columns.clear();
    const std::vector<DesignColumn>& designed = m_layout.listColumns();
    if (designed.empty()) {
        DBG->syncColumns(); // default columns, one per field
        for (GridColumn& column : columns)
            column.width = DBG->table()->horizontalHeader()->defaultSectionSize();
    }
    for (const GridColumn& column : DesignColumnLook::columns(designed, DesignColumnLook::Grid::List))
        columns.push_back(column);
    // Old boxes are deleted at once, so a search by field name cannot find one of them beside its
    // successor. Only direct children are taken: a QDateEdit holds a line edit of its own, which
    // goes with it and must not be deleted separately. Other controls on the panel stay.
    for (QWidget* old : PFilter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit*>(old) || qobject_cast<QDateEdit*>(old))
            delete old;
    PMargin = 13;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        DesignColumnLook::styleTitle(columns[size_t(i)], DesignColumnLook::Grid::List);
        // Default columns are not sent through KolonAyarla and so have no filter box.
        if (!designed.empty())
            KolonAyarla(DBG, i);
        columns[size_t(i)].titleColor = Qt::white;
    }
    // Before placeFilterBoxes, which reads the positions from the header that this call brings up
    // to date.
    DBG->columnsChanged();
    placeFilterBoxes();
}

// Styles one column by its field and, for the list, creates its filter box. The list's columns go
// by the copy in m_fields, as tDBG may be closed; the other grids ask their dataset and treat an
// unknown field as plain text data. Call it for the list in ascending index order, since each
// box's place builds on the one before.
void TFStdAdo::KolonAyarla(GridView* grid, int index)
{
    GridColumn& column = grid->columns()[size_t(index)];
    const bool list = grid == DBG;
    const BoxField known = list ? m_fields.value(column.fieldName.toUpper()) : BoxField{};
    const DataField* field = grid->dataSet() ? grid->dataSet()->findField(column.fieldName) : nullptr;
    const FieldRole role = list ? known.role : field ? field->role() : FieldRole::Data;
    const FieldKind kind = list ? known.kind : field ? field->kind() : FieldKind::WideString;
    try {
        DesignColumnLook::styleByField(column, kind, role);
        DesignColumnLook::yesNoTexts(grid, index);
        if (!list)
            return;
        // Running left edge of the boxes. With widths 100 and 60 the first box stands at 13, the
        // second at 13 + 101 = 114 and a third at 114 + 61 = 175.
        if (index == 0)
            PMargin = 13;
        else
            PMargin += grid->columns()[size_t(index - 1)].width + 1;
        auto* box = new QLineEdit(PFilter);
        // The field name ties the box to its column; placeFilterBoxes finds it again by this name.
        box->setObjectName(column.fieldName);
        box->setFrame(false);
        // Fields of other roles still get a box, so the row has no gap, but it takes no input.
        const bool enabled = role == FieldRole::Data || role == FieldRole::Lookup;
        box->setEnabled(enabled);
        box->setStyleSheet(enabled ? QStringLiteral("background: #FCFDC8") : QString());
        if (enabled)
            box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + column.fieldName);
        // The limit is exclusive: a date column 55 wide is not marked, one of 56 is.
        if (FieldKinds::isDateTime(kind) && column.width > 55)
            box->setProperty(kDateBoxTag, 99);
        box->setGeometry(PMargin, 5, column.width + 1, 22);
        installKeyPreview(box);
        box->show();
        // Only the column's name is put in upper case, so TarihFilitrelemeAlani has to be in upper
        // case already for the two to match.
        if (AP == 0 && TarihFiltresiAktif && column.fieldName.toUpper() == TarihFilitrelemeAlani) {
            box->setText(formatShortDate(today()));
            auto* picker = new QDateEdit(today(), PFilter);
            picker->setObjectName(QStringLiteral("dtp") + column.fieldName.toUpper());
            picker->setCalendarPopup(true);
            picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            picker->setGeometry(box->geometry());
            picker->setEnabled(enabled);
            // The picker lies exactly over the box; while the check box is off it is hidden and
            // the plain box shows instead.
            picker->setVisible(cbTarihFiltreVar->isChecked());
            picker->raise();
            installKeyPreview(picker);
            // Queued, so the filtering starts after the calendar has finished with the click and
            // not in the middle of it.
            connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
                    [this] { guarded([this] { dtpEFiltreCloseUp(); }); }, Qt::QueuedConnection);
        }
    } catch (const AppError& error) {
        // The column stays; its box is a disabled light-red one.
        SetStatusText(error.message(), 0);
        // The other grids have no filter boxes, so the status text is their only sign of the
        // error.
        if (!list)
            return;
        auto* box = new QLineEdit(PFilter);
        box->setObjectName(column.fieldName);
        box->setEnabled(false);
        box->setStyleSheet(QStringLiteral("background: #FF8080"));
        box->setGeometry(PMargin, 1, column.width, 22);
        box->show();
    }
}

void TFStdAdo::placeFilterBoxes()
{
    QHeaderView* header = DBG->table()->horizontalHeader();
    // Section positions count from the header's viewport, the boxes from the panel; frame and row
    // header make up the difference. With a frame of 1, a row header of 20 and a section at 100
    // that is 80 wide, the box gets x 121 and width 81.
    const int origin = DBG->table()->frameWidth() + DBG->table()->verticalHeader()->width();
    const std::vector<GridColumn>& columns = DBG->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        QLineEdit* box = filterBox(columns[size_t(c)].fieldName);
        if (!box)
            continue;
        const bool hidden = header->isSectionHidden(c) || c >= header->count();
        // Scrolling moves a box with its section, even to a negative x, while a hidden column
        // takes its box out of sight.
        box->setVisible(!hidden);
        if (hidden)
            continue;
        box->setGeometry(origin + header->sectionViewportPosition(c), 5, header->sectionSize(c) + 1, 22);
        // The picker belongs to no column entry of its own, so it is moved along with the box it
        // covers.
        if (QDateEdit* picker = datePicker(); picker && box->objectName().toUpper() == TarihFilitrelemeAlani)
            picker->setGeometry(box->geometry());
    }
}

void TFStdAdo::TabAyarlariniOku()
{
    // Removing and adding tabs changes the current index; unblocked, each change would reach
    // TabGChange and filter the list while the tabs are still being built.
    const QSignalBlocker block(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    // Hidden until the end, so each early return below leaves the form without a tab row.
    TabG->setVisible(false);
    if (FilitrelemeAlani.isEmpty())
        return;
    const DesignSettings s = m_layout.file().readSettings(ownCaption(), false);
    // A width of 0 or 1 means that the tabs share the whole row; from 2 on it is a fixed width in
    // pixels.
    TabG->setExpanding(s.tabWidth < 2);
    if (s.tabWidth >= 2)
        TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(s.tabWidth));
    QStringList values = s.tabValues;
    // A statement takes the place of the listed values, and the first field of each row becomes a
    // tab.
    if (!s.tabSql.isEmpty()) {
        values.clear();
        if (!FSDM)
            return;
        try {
            WaitCursorScope wait;
            // This query belongs to the data module and may be open from another use, so it is
            // closed before it gets its statement.
            TDDSet& query = FSDM->qDummy;
            query.close();
            query.setCommandText(s.tabSql);
            query.open();
            for (query.first(); !query.eof(); query.next())
                values << query.field(0).asString();
            query.close();
        } catch (const AppError&) {
            return; // the tabs are left out
        }
        // Applies to the statement only: an empty fixed list still shows the HEPSI tab by itself.
        if (values.isEmpty())
            return;
        TabG->setFixedHeight(24);
    }
    TabG->addTab(QStringLiteral("&0 HEPSI"));
    // Value n stands at tab n + 1, after HEPSI at 0. Values A and B give &0 HEPSI, &1 A and &2 B,
    // the ampersand making the digit the tab's shortcut.
    for (int n = 0; n < values.size(); ++n)
        TabG->addTab(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') + values[n]);
    TabG->setVisible(true);
}

} // namespace velmora
