/*
 * Ties together the parts that do a dataset's work (fields, command, row store, edit buffer,
 * writer, page and batch readers, editing, navigation, observers) and hands most calls straight to
 * them. What is decided here is the sequence: opening, closing, refreshing and requerying each
 * stop or run reads, place the cursor, set the bof and eof flags and then tell the observers. The
 * parts call back through small functions given to them at construction. Datasets can also form a
 * chain of masters and details, in which a change in the master makes its open details read their
 * rows again.
 */
#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"
#include "platform/dataset/BatchReading.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/DataSetFields.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/FieldBuffer.h"
#include "platform/dataset/PagedReading.h"
#include "platform/dataset/RowEditing.h"
#include "platform/dataset/RowNavigation.h"
#include "platform/dataset/RowStore.h"
#include "platform/dataset/RowWriter.h"

#include <algorithm>

namespace velmora {

// Raises for work that needs open rows. open() and close() do not use it: called in the state they
// lead to, they simply return.
void checkActive(const DataSet& dataSet)
{
    if (!dataSet.isActive())
        throw AppError(QStringLiteral("%1: Veri kümesi kapalıyken bu işlem yapılamaz.").arg(dataSet.name()));
}

DataSet::DataSet()
    : m_observers(std::make_unique<DataSetObservers>(*this))
    , m_fields(std::make_unique<DataSetFields>(*this))
    , m_command(std::make_unique<DataSetCommand>(*this))
    , m_rows(std::make_unique<RowStore>())
{
    // These statements must keep their order, since each part is handed references to parts made
    // before it: the buffer needs the fields, rows and observers, editing needs the buffer and the
    // writer, and navigation needs the page reader. The functions given along capture this, so
    // they hold only as long as the dataset stays where it is.
    const auto lookup = [this](const DataField& field, const DataRow& row) { return lookupValue(field, row); };
    m_buffer = std::make_unique<FieldBuffer>(*this, FieldBuffer::Parts{*m_fields, *m_rows, *m_observers, lookup});
    m_writer = std::make_unique<RowWriter>(*this, *m_command);
    const auto makeRow = [this](const QVector<QVariant>& source) { return m_buffer->makeRow(source); };
    const RowReadingParts reading{*m_fields, *m_command, *m_rows, *m_observers, makeRow};
    m_pages = std::make_unique<PagedReading>(*this, reading);
    // The handler is looked up each time progress is reported, so one assigned after construction
    // is still called.
    const auto progress = [this] { fire(events.onFetchProgress); };
    m_batches = std::make_unique<BatchReading>(*this, reading, visibility(), progress);
    const auto step = [this](DataSetStep s) { runStep(s); };
    m_editing = std::make_unique<RowEditing>(
        *this, RowEditing::Parts{m_status, *m_buffer, *m_rows, *m_writer, *m_observers, step, visibility()});
    m_navigation =
        std::make_unique<RowNavigation>(*this, RowNavigation::Parts{m_status, *m_rows, *m_pages, *m_observers, step});
}

DataSet::~DataSet()
{
    m_command->stopReader(); // its worker stops before anything it reports to goes
    m_observers->detachAll();
    // Takes this dataset off its master's list, which would otherwise keep a pointer to a
    // destroyed detail.
    setMaster(nullptr);
    // The back pointers are cleared directly because setMaster(nullptr) on a detail would erase it
    // from m_details while this loop walks that list.
    for (DataSet* detail : m_details)
        detail->m_master = nullptr;
}

// Lets the editing and navigation parts trigger the dataset's own hooks without knowing them. The
// last two steps are no hooks: PostPending settles an open edit, and DetailsFollow makes the
// details read again.
void DataSet::runStep(DataSetStep step)
{
    switch (step) {
    case DataSetStep::BeforeInsert: doBeforeInsert(); break;
    case DataSetStep::AfterInsert: doAfterInsert(); break;
    case DataSetStep::NewRecord: doOnNewRecord(); break;
    case DataSetStep::BeforeEdit: doBeforeEdit(); break;
    case DataSetStep::AfterEdit: doAfterEdit(); break;
    case DataSetStep::BeforePost: doBeforePost(); break;
    case DataSetStep::AfterPost: doAfterPost(); break;
    case DataSetStep::BeforeCancel: doBeforeCancel(); break;
    case DataSetStep::AfterCancel: doAfterCancel(); break;
    case DataSetStep::BeforeDelete: doBeforeDelete(); break;
    case DataSetStep::AfterDelete: doAfterDelete(); break;
    case DataSetStep::BeforeScroll: doBeforeScroll(); break;
    case DataSetStep::AfterScroll: doAfterScroll(); break;
    case DataSetStep::PostPending: checkBrowseMode(); break;
    case DataSetStep::DetailsFollow: masterChanged(); break;
    }
}

// Keeps both ends of the link in step: a dataset is on the list of the master it points to and on
// no other. Null only unlinks. Nothing is read here, so an open detail keeps its rows until
// masterChanged next reaches it.
void DataSet::setMaster(DataSet* master)
{
    if (m_master == master)
        return;
    if (m_master) {
        auto& list = m_master->m_details;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_master = master;
    if (m_master)
        m_master->m_details.push_back(this);
}

void DataSet::masterChanged()
{
    // Works on a copy, because a requery runs event handlers, and one that calls setMaster would
    // change m_details during the loop.
    const std::vector<DataSet*> details = m_details;
    for (DataSet* detail : details)
        detail->requeryForMaster();
}

// A closed detail is passed over, as it reads its rows when it is opened. An open edit is settled
// before the rows it belongs to are replaced. The details of this dataset come last, once it has a
// new current row for them to follow, and so a change runs down the whole chain.
void DataSet::requeryForMaster()
{
    if (!isActive())
        return;
    checkBrowseMode();
    readRows();
    startAtFirstRow();
    m_observers->reset();
    doAfterScroll();
    masterChanged();
}

DataField& DataSet::addField(const QString& name, FieldKind kind, int size, FieldRole role)
{
    // Rows keep their values by field index, so the set of fields must not change while rows are
    // loaded.
    if (isActive())
        throw AppError(QStringLiteral("Açık veri kümesine alan eklenemez: %1").arg(name));
    return m_fields->add(name, kind, size, role);
}

DataField& DataSet::fieldByName(const QString& name) const
{
    DataField* field = findField(name);
    if (!field)
        throw AppError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(m_name, name));
    return *field;
}

void DataSet::clearFields()
{
    if (isActive())
        throw AppError(QStringLiteral("Açık veri kümesinin alanları silinemez."));
    m_fields->clear();
}

// The function asks the buffer anew for each row, so the copy given to the batch reader at
// construction need not be replaced when the filter changes.
std::function<bool(const DataRow&)> DataSet::visibility()
{
    return [this](const DataRow& row) { return m_buffer->visible(row); };
}

// Loads the rows in the first way that works: in pages, in batches, or whole. It neither places
// the cursor nor tells the observers; each caller does that afterwards, since open starts at the
// first row while refresh keeps its position.
void DataSet::readRows()
{
    // Everything still running for the former rows is stopped before a new read starts, so that no
    // late count, position or batch is applied to the new rows.
    m_pages->stop();
    m_command->cancel(QStringLiteral("count"));
    m_command->cancel(QStringLiteral("position"));
    m_command->cancel(QStringLiteral("marks"));
    m_batches->stop();
    m_rows->endPages();
    // Batches are tried only when pages decline. When both return false, the statement is run here
    // and read to its end.
    if (m_pages->start() || m_batches->start())
        return;
    const QueryResult result = m_command->runCommandText();
    // The result's values come in the order of its columns, so the fields are bound to those
    // columns before a row is made from them.
    m_fields->bind(result.columns);
    std::vector<DataRow> rows;
    rows.reserve(result.rows.size());
    for (const QVector<QVariant>& source : result.rows)
        rows.push_back(m_buffer->makeRow(source));
    m_rows->load(std::move(rows), visibility());
}

// With rows, the cursor is on index 0 with bof set and eof clear; without, the cursor is -1 and
// both flags are set. No scroll event is raised here, which leaves that to the caller.
void DataSet::startAtFirstRow()
{
    m_rows->setCursor(isEmpty() ? -1 : 0);
    m_status.bof = true;
    m_status.eof = isEmpty();
}

void DataSet::open()
{
    if (isActive())
        return;
    doBeforeOpen();
    // A failed read leaves the dataset closed: the state has not changed yet, so clearing the rows
    // and dropping the fields that are not persistent is enough before the error goes on to the
    // caller.
    try {
        readRows();
    } catch (...) {
        m_rows->clear();
        m_fields->dropUnlessPersistent();
        throw;
    }
    // Becomes Browse only after the rows are in and before observers and handlers run, so they
    // meet an open dataset.
    m_status.state = DataSetState::Browse;
    startAtFirstRow();
    m_buffer->setModified(false);
    m_observers->reset();
    m_observers->stateChanged();
    doAfterOpen();
    // An empty result has no row to scroll to, so only the open event is raised. The details are
    // requeried in either case, since they must also follow a master without rows.
    if (!isEmpty())
        doAfterScroll();
    masterChanged();
}

void DataSet::close()
{
    if (!isActive())
        return;
    doBeforeClose();
    // The state changes before the rows go, so anything that asks from here on finds a closed
    // dataset instead of one that is half emptied. The observers are told last, when nothing is
    // left to show.
    m_status.state = DataSetState::Inactive;
    m_buffer->clear();
    m_rows->clear();
    m_pages->stop();
    m_batches->stop();
    m_command->cancel();
    m_rows->setCursor(-1);
    m_status.bof = m_status.eof = true;
    m_buffer->setModified(false);
    m_writer->forgetKeys();
    m_fields->dropUnlessPersistent();
    m_observers->reset();
    m_observers->stateChanged();
    doAfterClose();
}

void DataSet::refresh()
{
    velmora::checkActive(*this);
    checkBrowseMode();
    const int rec = recNo();
    readRows();
    // The position is kept by number, not by key. recNo counts from 1: at record 5 the index
    // wanted is 4, and if only 3 rows come back, clamp makes it 2, the last one. Rows inserted or
    // deleted before it can thus put another row under the cursor.
    m_rows->setCursor(isEmpty() ? -1 : std::clamp(rec - 1, 0, recordCount() - 1));
    m_status.bof = m_rows->cursor() <= 0;
    m_status.eof = isEmpty();
    m_observers->reset();
}

// Reads just the current row again and leaves the others as they are; without a current row it
// does nothing.
void DataSet::refreshCurrentRow()
{
    velmora::checkActive(*this);
    checkBrowseMode();
    DataRow* row = m_rows->current();
    if (!row)
        return;
    // Noted before the read so that standing at an end survives it. If eof was set and is clear
    // after the observers were told, next() moves against the end again; bof is treated the same
    // way with prior().
    const bool wasEof = m_status.eof;
    const bool wasBof = m_status.bof;
    m_writer->readAgain(*row);
    m_observers->rowChanged(m_rows->cursor());
    if (wasEof && !m_status.eof)
        next();
    else if (wasBof && !m_status.bof)
        prior();
}

// The rows are not read again: the store applies the test anew to those it has. The former current
// row may now be hidden, so the cursor goes to the first visible one.
void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        checkBrowseMode();
        m_rows->refilter(visibility());
        m_observers->reset();
        first();
    }
}

void DataSet::setFilterText(const QString& text)
{
    m_filterText = text;
    // The text is kept in any case, but with the filter off it hides nothing, so the rows are left
    // alone until setFiltered turns it on.
    if (isActive() && m_filtered) {
        checkBrowseMode();
        m_rows->refilter(visibility());
        m_observers->reset();
        first();
    }
}

void DataSet::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Held changes must be applied or cancelled first; turning the mode on has no such condition.
    if (!on && updatesPending())
        throw AppError(QStringLiteral("Bekleyen değişiklikler varken toplu güncelleme kapatılamaz."));
    m_cachedUpdates = on;
}

UpdateStatus DataSet::updateStatus() const
{
    const DataRow* row = m_rows->current();
    return row ? row->status : UpdateStatus::Unmodified;
}

// An index out of range gives a null QVariant instead of an error. The row being edited is
// answered from the buffer, so a list shows what has been typed before it is posted. The other
// rows come from the page reader when reading in pages, otherwise from the store.
QVariant DataSet::rowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == m_rows->cursor() && isEditing())
        return m_buffer->values().value(fieldIndex);
    return m_rows->paged() ? m_pages->value(row, fieldIndex) : m_rows->at(row).values.value(fieldIndex);
}

// The two key lists are paired by position: "A;B" with "X;Y" looks for the first visible source
// row whose X equals this row's A and whose Y equals its B. A missing field, lists of unequal
// length or no match give NULL without an error.
QVariant DataSet::lookupValue(const DataField& field, const DataRow& row) const
{
    const DataSet* source = field.lookupDataSet;
    // The search walks the source's rows in memory, so a source that is closed or read in pages
    // gives NULL.
    if (!source || !source->isActive() || source->m_rows->paged())
        return {};
    const QStringList keys = field.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList lookupKeys = field.lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const DataField* result = source->findField(field.lookupResultField);
    if (!result || keys.size() != lookupKeys.size())
        return {};
    std::vector<const DataField*> theirs;
    QVariantList values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const DataField* ours = findField(keys.at(i).trimmed());
        const DataField* other = source->findField(lookupKeys.at(i).trimmed());
        if (!ours || !other)
            return {};
        theirs.push_back(other);
        // Taken from the row passed in, not from the current one, because lookups are filled while
        // rows are still being made.
        values.append(row.values.value(ours->index()));
    }
    const DataRow* match =
        source->m_rows->findVisible([&](const DataRow& candidate) { return rowMatches(candidate, theirs, values, 0); });
    return match ? match->values.value(result->index()) : QVariant();
}

// The database computes this from the command text, so the filter set here and changes not yet
// written do not count in the result.
QueryResult DataSet::aggregate(const QList<AggregateTerm>& terms, const QStringList& groupBy)
{
    const PagedStatements* writer = statements();
    if (!writer)
        throw AppError(QStringLiteral("%1: Bu bağlantıda özet sorgusu yazılamaz.").arg(m_name));
    return m_command->run(writer->aggregateStatement(m_commandText, terms, groupBy));
}

QList<SortTerm> DataSet::order() const
{
    const PagedStatements* writer = statements();
    return writer ? writer->orderOf(m_commandText) : QList<SortTerm>();
}

// The order is written into the command text itself, which is where order() reads it back, and
// later reads keep it. A closed dataset only has its text changed.
void DataSet::setOrder(const QList<SortTerm>& order, const std::optional<QVariant>& firstValue)
{
    const PagedStatements* writer = statements();
    if (!writer)
        throw AppError(QStringLiteral("%1: Bu bağlantıda sıralama yazılamaz.").arg(m_name));
    m_commandText = writer->orderedStatement(m_commandText, order);
    if (isActive()) {
        checkBrowseMode();
        // Belongs to the first sort term and must be set before readRows, which starts the pages
        // that use it.
        if (firstValue && !order.isEmpty())
            m_pages->setFirstValue(order.front().field, *firstValue);
        readRows();
        startAtFirstRow();
        m_observers->reset();
        doAfterScroll();
    }
}

// Null without a connection as well as for one that has no writer. aggregate and setOrder raise on
// it, while order just returns an empty list.
const PagedStatements* DataSet::statements() const
{
    return m_connection ? m_connection->pagedStatements() : nullptr;
}

// Each of the rest hands the call to the part that does the job.

void DataSet::setParam(const QString& name, const QVariant& value) { m_command->setParam(name, value); }
QVariant DataSet::param(const QString& name) const { return m_command->param(name); }
void DataSet::clearParams() { m_command->clearParams(); }

int DataSet::fieldCount() const { return m_fields->count(); }
DataField& DataSet::field(int index) const { return m_fields->at(index); }
DataField* DataSet::findField(const QString& name) const { return m_fields->find(name); }
bool DataSet::hasPersistentFields() const { return m_fields->persistent(); }
QVariant DataSet::fieldValue(int index) const { return m_buffer->value(index); }
QVariant DataSet::fieldOldValue(int index) const { return m_buffer->oldValue(index); }
void DataSet::setFieldValue(int index, const QVariant& value) { m_buffer->setValue(index, value); }
QStringList DataSet::rowKeyColumns() { return m_writer->keyColumns(); }

int DataSet::recordCount() const { return m_rows->count(); }
int DataSet::recNo() const { return m_navigation->recNo(); }
void DataSet::setRecNo(int recNo) { m_navigation->setRecNo(recNo); }
void DataSet::first() { m_navigation->first(); }
void DataSet::last() { m_navigation->last(); }
void DataSet::next() { m_navigation->next(); }
void DataSet::prior() { m_navigation->prior(); }
void DataSet::moveBy(int distance) { m_navigation->moveBy(distance); }
QByteArray DataSet::bookmark() const { return m_navigation->bookmark(); }
bool DataSet::bookmarkValid(const QByteArray& bookmark) const { return m_navigation->bookmarkValid(bookmark); }
void DataSet::gotoBookmark(const QByteArray& bookmark) { m_navigation->gotoBookmark(bookmark); }
bool DataSet::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    return m_navigation->locate(fieldNames, values, options);
}

void DataSet::insert() { m_editing->insert(false); }
void DataSet::append() { m_editing->insert(true); }
void DataSet::edit() { m_editing->edit(); }
void DataSet::post() { m_editing->post(); }
void DataSet::cancel() { m_editing->cancel(); }
void DataSet::deleteRecord() { m_editing->remove(); }
void DataSet::checkBrowseMode() { m_editing->checkBrowseMode(); }
// Is -1 in every state but inserting.
int DataSet::insertPosition() const { return isInserting() ? m_buffer->insertAt() : -1; }
bool DataSet::isModified() const { return m_buffer->modified(); }
void DataSet::clearModified() { m_buffer->setModified(false); }
bool DataSet::updatesPending() const { return m_rows->changesHeld(); }
void DataSet::applyUpdates() { m_editing->applyHeld(); }
void DataSet::cancelUpdates() { m_editing->cancelHeld(); }
void DataSet::acceptUpdates() { m_editing->acceptHeld(); }
void DataSet::setReadValue(int fieldIndex, const QVariant& value) { m_editing->setReadValue(fieldIndex, value); }

void DataSet::disableControls() { m_observers->disable(); }
void DataSet::enableControls() { m_observers->enable(); }
bool DataSet::controlsDisabled() const { return m_observers->disabled(); }
void DataSet::addObserver(DataSetObserver* observer) { m_observers->add(observer); }
void DataSet::removeObserver(DataSetObserver* observer) { m_observers->remove(observer); }

bool DataSet::isPaged() const { return m_pages->wanted(); }
void DataSet::setPaged(bool paged) { m_pages->setWanted(paged); }
const QString& DataSet::pageKeyFields() const { return m_pages->keyFields(); }
void DataSet::setPageKeyFields(const QString& fields) { m_pages->setKeyFields(fields); }
bool DataSet::pagesWithoutKey() const { return m_pages->withoutKey(); }
void DataSet::setPagesWithoutKey(bool on) { m_pages->setWithoutKey(on); }
void DataSet::setPageSize(int rows, int cachedPages) { m_pages->setPageSize(rows, cachedPages); }
// isPaged tells what was asked for, this what came of it: readRows falls back to batches or a
// whole read where pages cannot start.
bool DataSet::readsInPages() const { return m_rows->paged(); }
bool DataSet::countsInBackground() const { return m_pages->countsInBackground(); }
void DataSet::setCountInBackground(bool on) { m_pages->setCountInBackground(on); }
bool DataSet::countPending() const { return m_pages->countPending(); }
void DataSet::setCountWhenShown(bool on) { m_pages->setHoldCount(on); }
bool DataSet::countHeld() const { return m_pages->countHeld(); }
bool DataSet::marksPending() const { return m_pages->marksPending(); }
void DataSet::waitForCount() { m_pages->waitForCount(); }
bool DataSet::positionPending() const { return m_rows->pages().provisional(); }
void DataSet::readInBackground(const QString& slot, const QString& sql, const QVariantList& values,
                               BackgroundReader::Done done, BackgroundReader::Failed failed)
{
    m_pages->startHeldCount(); // the count goes first
    m_command->readInBackground(slot, sql, values, std::move(done), std::move(failed));
}
void DataSet::cancelBackgroundReads(const QString& slot) { m_command->cancel(slot); }
void DataSet::setReadInBatches(int firstRows, int batchRows) { m_batches->setSizes(firstRows, batchRows); }
int DataSet::batchFirstRows() const { return m_batches->firstRows(); }
// While this is true, rows are still being added at the end, so recordCount can grow between two
// calls; fetchAll waits for the rest.
bool DataSet::fetching() const { return m_batches->fetching(); }
void DataSet::fetchAll() { m_batches->fetchAll(); }

} // namespace velmora
