// The list page of TFStdAdo: reading the design, the filter boxes, the list SELECT and keys.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "forms/stdado/DesignColumnModel.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ErrorHandler.h"
#include "core/i18n/Translate.h"
#include "core/ui/StatusOutput.h"
#include "forms/stdado/FilterBoxSql.h"
#include "forms/stddev/ListRestrictions.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace velmora {

namespace {

// Name of the property that marks a date box. AlanlariOku sets it to 99, and FormKeyDown steps the
// day with Up and Down only in boxes that carry this value.
const char* const kDateBoxTag = "tag";

// Goes through the program's Clock, so the date preset in a box, the arrow keys and the box
// conditions all take the day from one source.
QDate today()
{
    return Clock::instance().now().date();
}

} // namespace

// The design is looked up by object name, so the form must be named before this runs. The record
// limit read here becomes the TOP of the list SELECT whenever no box or tab narrows the list.
void TFStdAdo::FormCreate()
{
    m_design = std::make_unique<StdAdoDesignFile>(objectName());
    if (m_design->readMaximised())
        setWindowState(windowState() | Qt::WindowMaximized);
    m_maxRecords = m_design->readMaxRecords(DefaultMaxRecords);
}

// The order matters: AlanlariOku builds the filter boxes and may preset a date in one of them, and
// Filitrele then reads those boxes for the first query. A dataset that was already open is left as
// it is and noted in tAcik.
void TFStdAdo::FormShow()
{
    TFormML::FormShow();
    TabFilitresi.clear();
    BtnVazgec->setVisible(true);
    AlanlariOku();
    if (tDBG->isActive()) {
        tAcik = true;
    } else {
        tAcik = false;
        if (!tDBG->eNotClrCT && tDBG->eFilter != QLatin1String(" 1=1 "))
            tDBG->setCommandText(QString());
        Filitrele();
    }
    Secildi = false;
    // AP is the start page, clamped to the pages that exist: with three pages, -1 gives page 0 and
    // 5 gives page 2.
    PC->setCurrentIndex(qBound(0, AP, PC->count() - 1));
    // Called by hand because setCurrentIndex raises no change signal when the page is already the
    // current one, and the title would then stay unset.
    PCChange();
    if (!m_columns.empty()) {
        LBul->setText(m_columns.front().field);
        BBul->setText((TranslationActive ? QStringLiteral("&Find ") : QStringLiteral("&Bul  "))
                      + m_columns.front().caption);
    }
    // The tab bar shrinks to a single pixel, so pages change through the form's buttons and keys
    // and not by clicking tabs.
    PC->tabBar()->setFixedSize(1, 1);
    if (TranslationActive)
        setWindowTitle(Translate(windowTitle()));
    if (AP == 0 && EAra->isVisible())
        EAra->setFocus();
}

// Keeps a copy of each field's kind and role under its upper-case name. The copy outlives closing
// the dataset, so boxes and conditions can still look fields up; lookups must use the upper-case
// name too.
void TFStdAdo::learnFields()
{
    m_fields.clear();
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const DataField& field = tDBG->field(i);
        m_fields.insert(field.fieldName().toUpper(), KnownField{field.kind(), field.role()});
    }
}

// Starts a design from the dataset itself: each field is its own caption and gets the grid's
// default width. Required fields go into a second list as well, so the dataset's fields must be
// known before the call.
void TFStdAdo::writeDefaultColumns()
{
    std::vector<DesignColumn> columns, required;
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const DataField& field = tDBG->field(i);
        const DesignColumn column{field.fieldName(), field.fieldName(),
                                  DBG->horizontalHeader()->defaultSectionSize()};
        columns.push_back(column);
        if (field.isRequired())
            required.push_back(column);
    }
    m_design->writeColumns(QStringLiteral("Alanlar"), columns);
    m_design->writeRequired(required);
}

// Reads the design and rebuilds everything that hangs on it: known fields, columns, captions, tabs
// and filter boxes. It leaves the dataset open or closed as it found it.
void TFStdAdo::AlanlariOku()
{
    if (!m_design)
        m_design = std::make_unique<StdAdoDesignFile>(objectName());
    const bool wasOpen = tDBG->isActive();
    const QString savedFilter = tDBG->eFilter;
    // A closed list is opened with the condition 1=0, which brings the field definitions without
    // fetching a row. The caller's filter is kept aside and put back after the close.
    if (!wasOpen && !tDBG->eTableName.isEmpty()) {
        tDBG->eFilter = QStringLiteral("1=0");
        tDBG->setCommandText(QString());
        tDBG->open();
    }
    learnFields();
    // Asked before the defaults are written, since afterwards a file created just now could not be
    // told from one that was there before.
    const bool fileExisted = m_design->exists();
    if (!fileExisted)
        writeDefaultColumns();
    if (!wasOpen && tDBG->isActive()) {
        tDBG->close();
        tDBG->eFilter = savedFilter;
    }
    m_columns.clear();
    if (!fileExisted)
        return;

    TarihFiltresiAktif = false;
    const DesignSettings s = m_design->readSettings(windowTitle(), false);
    TarihFiltresiAktif = s.dateFilterActive;
    TarihFilitrelemeAlani = s.dateField;
    TarihFiltreAlanSaatIceriyor = s.dateFieldHasTime;
    cbTarihFiltreVar->setVisible(TarihFiltresiAktif);
    ZorunluAlanlar = s.requiredFields;
    for (const DesignColumn& column : m_design->columns(QStringLiteral("Alanlar")))
        if (m_fields.contains(column.field.toUpper())) // an unknown field is skipped
            m_columns.push_back(column);
    CTSG = s.listCaption;
    CTSR = s.recordCaption;
    CTSD = s.detailCaption;
    DBG->setEditTriggers(s.listReadOnly ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FilitrelemeAlani = s.tabField;
    TabAyarlariniOku();

    // Deleted at once and not with deleteLater, because the new boxes take the same object names
    // and a search by name could otherwise still find an old one.
    for (QLineEdit* old : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    for (const DesignColumn& column : m_columns) {
        const KnownField field = m_fields.value(column.field.toUpper());
        auto* box = new QLineEdit(PFilter);
        box->setObjectName(column.field);
        box->setFrame(false);
        box->setStyleSheet(QStringLiteral("background: #FCFDC8"));
        // A calculated field keeps its place in the row of boxes, but nothing can be typed there.
        const bool enabled = field.role != FieldRole::Calculated;
        box->setEnabled(enabled);
        if (enabled)
            box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + column.field);
        // Date columns of width 55 or less get no mark, so Up and Down do not step a day in them.
        if (FieldKinds::isDateTime(field.kind) && column.width > 55)
            box->setProperty(kDateBoxTag, 99);
        // The column name is put in upper case but the setting is compared as it stands, so the
        // preset appears only when TarihFilitrelemeAlani holds upper case. Forms that start on
        // another page get no preset.
        if (AP == 0 && TarihFiltresiAktif && column.field.toUpper() == TarihFilitrelemeAlani)
            box->setText(formatShortDate(today()));
        // Sends the box's key presses through eventFilter to FormKeyDown before the line edit can
        // use them itself.
        box->installEventFilter(this);
        box->show();
    }
    applyColumns();
}

void TFStdAdo::applyColumns()
{
    QHeaderView* header = DBG->horizontalHeader();
    m_columnModel->captions.clear();
    for (const DesignColumn& column : m_columns)
        m_columnModel->captions.insert(column.field.toUpper(), column.caption);
    if (!m_columns.empty() && tDBG->isActive()) {
        // Hides all sections first, so that dataset fields missing from the design stay out of
        // sight.
        for (int logical = 0; logical < header->count(); ++logical)
            header->setSectionHidden(logical, true);
        int visual = 0;
        for (const DesignColumn& column : m_columns) {
            const DataField* field = tDBG->findField(column.field);
            if (!field)
                continue;
            const int logical = field->index();
            header->setSectionHidden(logical, false);
            // The visual index is asked again for each column because every move shifts the
            // others. With fields A, B and a design order B, A, B moves from 1 to 0, and A, now at
            // 1, stays there. A skipped column uses up no position.
            header->moveSection(header->visualIndex(logical), visual++);
            header->resizeSection(logical, column.width);
        }
    }
    placeFilterBoxes();
}

// Lines the boxes up with the grid columns. A visible column gives its real position and width, so
// scrolling and resizing count. Otherwise the design width is used and the box follows its
// neighbour: widths 80 and 100 with the list closed give boxes at 13 and 94, since 13 + 80 + 1 =
// 94.
void TFStdAdo::placeFilterBoxes()
{
    QHeaderView* header = DBG->horizontalHeader();
    PMargin = 13;
    int previousWidth = -1;
    for (const DesignColumn& column : m_columns) {
        QLineEdit* box = filterBox(column.field);
        if (!box)
            continue;
        const DataField* field = tDBG->isActive() ? tDBG->findField(column.field) : nullptr;
        int width = column.width;
        if (field && !header->isSectionHidden(field->index())) {
            width = header->sectionSize(field->index());
            PMargin = DBG->frameWidth() + DBG->verticalHeader()->width() + header->sectionViewportPosition(field->index());
        } else if (previousWidth >= 0) {
            PMargin += previousWidth + 1;
        }
        box->setGeometry(PMargin, 5, width + 1, 22);
        previousWidth = width;
    }
}

void TFStdAdo::TabAyarlariniOku()
{
    // Removing and adding tabs changes the current index; blocked signals keep that from reaching
    // TabGChange and running a query for each step.
    TabG->blockSignals(true);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    TabG->setVisible(false);
    if (!FilitrelemeAlani.isEmpty()) {
        const QStringList values = m_design->readSettings(windowTitle(), false).tabValues;
        // Tab 0 stands for no choice, and the design's values are numbered from 1: two values A
        // and B give "&0 HEPSI", "&1 A" and "&2 B". TabGChange passes this whole text on, prefix
        // included.
        TabG->addTab(QStringLiteral("&0 HEPSI"));
        for (int n = 0; n < values.size(); ++n)
            TabG->addTab(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') + values[n]);
        TabG->setVisible(true);
    }
    TabG->blockSignals(false);
}

// Builds one condition for each filled box and joins them with AND. Columns without a box, lookup
// fields and boxes that yield no condition add nothing, so the result may be empty.
QString TFStdAdo::boxConditions() const
{
    BoxContext context;
    context.dialect = tDBG->db() ? tDBG->db()->dialect() : SqlDialect(true);
    context.dateFilterActive = TarihFiltresiAktif;
    context.dateField = TarihFilitrelemeAlani;
    context.dateFieldHasTime = TarihFiltreAlanSaatIceriyor;
    context.today = today();
    // Both are needed: a field MADI2 in the list and the value "1" in the settings.
    context.searchBothNames
        = m_fields.contains(QStringLiteral("MADI2"))
          && GetConfig(QStringLiteral("Dezoro"), QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                       QStringLiteral("1"))
                 == QLatin1String("1");
    QStringList conditions;
    for (const DesignColumn& column : m_columns) {
        // The HESAPKODU column takes its text from the box named KODU; without such a box it adds
        // no condition.
        const QString boxName = column.field.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("KODU")
                                    : column.field;
        const QLineEdit* box = filterBox(boxName);
        if (!box)
            continue;
        const KnownField known = m_fields.value(column.field.toUpper());
        BoxField field;
        field.name = column.field;
        field.kind = known.kind;
        field.role = known.role;
        if (field.role == FieldRole::Lookup)
            continue; // lookup details are not known to the dataset's fields
        const QString condition = FilterBoxCondition(box->text(), field, context);
        if (!condition.isEmpty())
            conditions << condition;
    }
    return conditions.join(QStringLiteral(" AND "));
}

void TFStdAdo::Filitrele()
{
    // The dataset is closed further down, so a row still being edited is posted first. If the post
    // fails, the error leaves here and the list stays as it was.
    if (AP == 0 && (tDBG->isEditing() || tDBG->isInserting())) {
        try {
            tDBG->post();
        } catch (const AppError& error) {
            throw AppError(Translate(QStringLiteral("Kayıt yapılamadı : ")) + error.message());
        }
    }
    QString boxAndTab = boxConditions();
    if (!TabFilitresi.isEmpty())
        boxAndTab += (boxAndTab.isEmpty() ? QString() : QStringLiteral(" AND ")) + TabFilitresi;
    AllFilter = ComposeAllFilter(tDBG->eFilter, boxAndTab, EkFilitre->text());
    // The limit holds only while neither a box nor a tab narrows the list. The text in EkFilitre
    // does not count: with it alone, the limit still applies.
    tDBG->eTop = boxAndTab.isEmpty() ? m_maxRecords : QString();

    ListSelect select;
    select.distinct = tDBG->eDistinct;
    select.top = tDBG->eTop;
    select.columns = tDBG->eColumns;
    select.table = tDBG->eTableName;
    select.where = AllFilter;
    select.order = tDBG->eOrder;
    const QString statement = ListSelectText(select);
    SetStatusText(statement, 0);
    // An open list with the same statement is not queried again, so pressing Enter twice in a box
    // costs one query.
    if (statement == tDBG->commandText() && tDBG->isActive())
        return;
    // Empty when the list was closed, which tells the failure path that there is nothing to
    // reopen.
    const QString previous = tDBG->isActive() ? tDBG->commandText() : QString();
    tDBG->close();
    tDBG->eNotClrCT = true;
    tDBG->setCommandText(statement);
    try {
        tDBG->open();
    } catch (const std::exception&) {
        // A refused statement keeps the previous list.
        tDBG->close();
        tDBG->setCommandText(previous);
        if (!previous.isEmpty())
            tDBG->open();
        throw;
    }
    // Runs only after a successful open; the header is then laid out again from the design, for
    // the fields just learnt.
    learnFields();
    applyColumns();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow()
{
    LCount->setText(RecordCounterText(tDBG->isActive() ? tDBG->recordCount() : 0, tDBG->eTop, TranslationActive));
}

void TFStdAdo::PCChange()
{
    switch (PC->currentIndex()) {
    case 0:
        Panel1->setTitle(CTSG);
        break;
    case 1:
        Panel1->setTitle(CTSR);
        break;
    default:
        Panel1->setTitle(CTSD);
        break;
    }
}

// Empties the boxes only; the tab condition and the extra filter stay in force. The list is
// queried once, after the last box is cleared.
void TFStdAdo::SBSilClick()
{
    for (QLineEdit* box : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        box->clear();
    Filitrele();
}

void TFStdAdo::TabGChange(int index)
{
    // QTabBar reports -1 when no tab is left.
    if (index < 0)
        return;
    TabFilitresi = TabCondition(TabG->tabText(index), FilitrelemeAlani,
                                tDBG->db() ? tDBG->db()->dialect() : SqlDialect(true));
    Filitrele();
}

// EkFilitre is both the display and the store of the condition, so its text must be set before
// Filitrele reads it. An unchanged condition starts no query.
void TFStdAdo::setExtraFilter(const QString& condition)
{
    if (condition == EkFilitre->text())
        return;
    EkFilitre->setText(condition);
    EkFilitre->setVisible(!condition.isEmpty());
    Filitrele();
}

// Returns true when the key is used up. Both keyPressEvent and eventFilter come here; the focus
// widget decides whether the filter-box rules apply.
bool TFStdAdo::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    auto* box = qobject_cast<QLineEdit*>(focus);
    const bool inFilter = box && box->parentWidget() == PFilter;
    if (key == Qt::Key_Delete && modifiers.testFlag(Qt::ControlModifier))
        return true;
    // While a row is being edited, Escape is swallowed and nothing closes. Otherwise it closes the
    // form from the list page, or from any page when the form started on a later one, and else
    // goes back to the list.
    if (key == Qt::Key_Escape) {
        if (tDBG->isEditing() || tDBG->isInserting())
            return true;
        if (PC->currentIndex() == 0 || AP >= 1)
            close();
        else
            PC->setCurrentIndex(0);
        return true;
    }
    if ((key == Qt::Key_End || key == Qt::Key_Home) && PC->currentIndex() == 0 && !inFilter && focus != EAra) {
        if (tDBG->isActive())
            key == Qt::Key_End ? tDBG->last() : tDBG->first();
        return true;
    }
    // Up goes back a day and Down goes forward: the 15th becomes the 14th or the 16th. An empty
    // box gets today without a step, and text that is no date stays unchanged.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && inFilter && box->property(kDateBoxTag).toInt() == 99) {
        if (box->text().isEmpty()) {
            box->setText(formatShortDate(today()));
        } else {
            const QDate day = parseShortDate(box->text());
            if (day.isValid())
                box->setText(formatShortDate(day.addDays(key == Qt::Key_Up ? -1 : 1)));
        }
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && inFilter) {
        Filitrele();
        // With text in the box the focus stays, so the search can be refined; an empty box passes
        // the focus on.
        if (!box->text().isEmpty())
            return true;
        if (QWidget* next = box->nextInFocusChain())
            next->setFocus();
        return true;
    }
    return false;
}

void TFStdAdo::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    guarded([&] { taken = FormKeyDown(focusWidget(), event->key(), event->modifiers()); });
    if (taken)
        event->accept();
    else
        TFormML::keyPressEvent(event);
}

// Keys meant for a filter box arrive here first. Returning true keeps them from the box, so a
// stepped date or a filter run is not followed by the line edit's own handling.
bool TFStdAdo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        guarded([&] { taken = FormKeyDown(qobject_cast<QWidget*>(watched), key->key(), key->modifiers()); });
        if (taken)
            return true;
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
