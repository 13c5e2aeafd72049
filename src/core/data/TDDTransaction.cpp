/*
 * Writes the held changes of a group of datasets as one database transaction, or drops them. A
 * post ends the pending edits, unlinks the members from their masters, writes master before
 * detail, commits, reads the written rows back and links the members again. Each dataset keeps
 * pending and written lists; an entry moves from one to the other once it is dealt with, so the
 * pending lists can be rebuilt after a rollback.
 */
#include "core/data/TDDTransaction.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/ErrorLogSink.h"
#include "platform/Errors.h"

#include <QScopeGuard>

namespace velmora {
namespace {

// Posting a pending edit writes nothing while cached updates are on; the master goes first,
// so a detail row finds its master's key.
void postWithMasters(DataSet* dataSet)
{
    if (!dataSet)
        return;
    postWithMasters(dataSet->master());
    if (dataSet->isEditingOrInserting())
        dataSet->post();
}

// The dataset's controls detached, and its row restored afterwards, while the transaction
// moves through its rows.
class DetachedPosition {
public:
    explicit DetachedPosition(DataSet& dataSet)
        : m_dataSet(dataSet)
        , m_position(dataSet.bookmark())
    {
        m_dataSet.disableControls();
    }
    ~DetachedPosition()
    {
        // An exception leaving a destructor ends the program, and this one also runs while a
        // failed write unwinds.
        try {
            if (m_dataSet.bookmarkValid(m_position))
                m_dataSet.gotoBookmark(m_position);
        } catch (const std::exception&) {
            // a row that cannot be reached again leaves the cursor where the work left it
        }
        m_dataSet.enableControls();
    }
    DetachedPosition(const DetachedPosition&) = delete;
    DetachedPosition& operator=(const DetachedPosition&) = delete;

private:
    DataSet& m_dataSet;
    QByteArray m_position;
};

} // namespace

TDDTransaction::TDDTransaction() = default;

// The datasets are not owned and may live on, so their pointers back to this object are cleared.
TDDTransaction::~TDDTransaction()
{
    for (TDDSet* dataSet : std::as_const(m_dataSets))
        dataSet->m_transaction = nullptr;
}

void TDDTransaction::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    m_cachedUpdates = on;
    for (TDDSet* dataSet : std::as_const(m_dataSets))
        dataSet->setCachedUpdates(on);
}

void TDDTransaction::AddDataSet(TDDSet* dataSet)
{
    if (!dataSet)
        return;
    // A dataset that points elsewhere is handed to setETransaction and the list stays untouched
    // here; only a call made once m_transaction is this object reaches the append below.
    if (dataSet->m_transaction != this) {
        dataSet->setETransaction(this);
        return;
    }
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
    // The mode is only switched on here; with CachedUpdates off the dataset keeps the mode it came
    // with.
    if (m_cachedUpdates)
        dataSet->setCachedUpdates(true);
}

void TDDTransaction::removeDataSet(TDDSet* dataSet)
{
    m_dataSets.removeAll(dataSet);
}

TDDSet* TDDTransaction::FindDataSet(const QString& name) const
{
    for (TDDSet* dataSet : m_dataSets) {
        if (dataSet->name() == name)
            return dataSet;
    }
    return nullptr;
}

// Looks in m_masters instead of asking the dataset, because Post has set its master to null by the
// time this runs. A master outside the group gives null, as does having none.
TDDSet* TDDTransaction::memberMaster(TDDSet* dataSet) const
{
    const DataSet* master = m_masters.value(dataSet);
    for (TDDSet* member : m_dataSets) {
        if (member == master)
            return member;
    }
    return nullptr;
}

bool TDDTransaction::HasChanges() const
{
    if (m_readOnly)
        return false;
    return std::any_of(m_dataSets.begin(), m_dataSets.end(), [](const TDDSet* d) { return d->HasChanges(); });
}

bool TDDTransaction::HasUncommittedChanges() const
{
    if (m_readOnly)
        return false;
    return std::any_of(m_dataSets.begin(), m_dataSets.end(),
                       [](const TDDSet* d) { return d->HasUncommittedChanges(); });
}

bool TDDTransaction::Post()
{
    if (m_readOnly)
        return false;
    Commiting = true;
    const auto done = qScopeGuard([this] { Commiting = false; });
    // A copy, so a dataset that joins or leaves while edits are posted does not disturb the loops.
    const QList<TDDSet*> members = m_dataSets;
    for (TDDSet* dataSet : members)
        postWithMasters(dataSet);
    // With CachedUpdates off the posts above were the whole work. An empty group ends here too,
    // since first() below needs a member.
    if (!m_cachedUpdates || members.isEmpty())
        return true;

    // The transaction is begun and ended on the first member's connection, while writeDataSet uses
    // each member's own, so one transaction covers the group only when the members share a
    // connection.
    members.first()->ensureConnection();
    DataConnection* connection = members.first()->connection();
    if (!connection)
        throw AppError(QStringLiteral("Değişiklikler yazılamadı; veri kümesinin bağlantısı yok."));

    // Writing moves through the rows; a detail would read its rows again at every move of its
    // master and lose what it holds, so the links are undone while the transaction writes.
    m_masters.clear();
    for (TDDSet* dataSet : members) {
        m_masters.insert(dataSet, dataSet->master());
        dataSet->setMaster(nullptr);
    }
    // Runs at every later exit, after the read-back as well, so rows are moved with the links
    // still undone. Declared after the Commiting guard, it runs while Commiting is still true.
    const auto relink = qScopeGuard([this] {
        for (auto it = m_masters.cbegin(); it != m_masters.cend(); ++it)
            it.key()->setMaster(it.value());
        m_masters.clear();
    });
    try {
        // A transaction the caller has already begun is joined, and it is then committed or rolled
        // back here too.
        if (!connection->inTransaction())
            connection->beginTransaction();
        QList<TDDSet*> written;
        for (TDDSet* dataSet : members)
            writeMember(dataSet, written);
        // A refused commit (a deferred constraint, a busy file) leaves the transaction open:
        // it is rolled back below like any other write error.
        if (connection->inTransaction())
            connection->commitTransaction();
    } catch (...) {
        try {
            if (connection->inTransaction())
                connection->rollbackTransaction();
        } catch (const std::exception& e) {
            // The write error is the one to report; the failed rollback goes to the log.
            ErrorLogSink::log(QString::fromUtf8(e.what()));
        }
        restorePendingLists();
        throw;
    }
    for (TDDSet* dataSet : members) {
        // readBack takes its rows from the written lists, so clearChangeLists has to come after
        // it.
        readBack(dataSet);
        dataSet->clearChangeLists();
        dataSet->m_changes.modifiedFields.clear();
    }
    for (TDDSet* dataSet : members)
        dataSet->clearModified();
    return true;
}

// Writes the master before the dataset. With members in the order detail, master, the detail's
// turn writes the master first, and the master's own turn then finds it in written and returns.
void TDDTransaction::writeMember(TDDSet* dataSet, QList<TDDSet*>& written)
{
    if (written.contains(dataSet) || !dataSet->HasUncommittedChanges())
        return;
    // Noted before the recursion, so a chain of masters that leads back here ends instead of
    // recursing forever.
    written.append(dataSet);
    if (TDDSet* master = memberMaster(dataSet))
        writeMember(master, written);
    writeDataSet(dataSet);
}

void TDDTransaction::writeDataSet(TDDSet* dataSet)
{
    if (!dataSet->isActive() || dataSet->fieldCount() == 0)
        return;
    dataSet->ensureConnection();
    TVelmoraDB* db = dataSet->db();
    DataConnection* connection = dataSet->connection();
    const SqlDialect dialect = db ? db->dialect() : SqlDialect(true);
    const QString table = dataSet->TableNameFind();
    // Field 0 serves as the key: it names the row in the DELETE, UPDATE and identity statements
    // below.
    const DataField& first = dataSet->field(0);
    const QString key = dialect.quoteIdentifier(first.fieldName());
    TDDSet::ChangeTracking& changes = dataSet->m_changes;

    const DetachedPosition detached(*dataSet);

    // Deletes come first, so a unique value they free can be used by the inserts and updates. An
    // entry whose statement throws is still in its pending list.
    while (!changes.deletedIds.isEmpty()) {
        const qint32 id = changes.deletedIds.first();
        connection->execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + key
                            + QLatin1Char('=') + QString::number(id));
        changes.writtenDeletes.append(changes.deletedIds.takeFirst());
    }

    // The fields a row had changed, quoted, with their current values.
    const auto changedFields = [&](QStringList* names, QVariantList* values) {
        // The entry is a comma-separated list of field names; names and values are filled in the
        // same order, which the placeholders rely on.
        const QStringList fields = changes.modifiedFields.value(dataSet->GetBookmarkValue())
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : fields) {
            names->append(dialect.quoteIdentifier(name));
            values->append(dataSet->fieldByName(name).value());
        }
    };
    // Moves to the row and tells whether it has changed fields on record. A row without them is
    // not written, yet its entry still moves to the written list, so the loops end.
    const auto rowToWrite = [&](const QByteArray& bookmark) {
        if (!dataSet->bookmarkValid(bookmark))
            return false;
        dataSet->gotoBookmark(bookmark);
        return changes.modifiedFields.contains(dataSet->GetBookmarkValue());
    };

    while (!changes.insertedRows.isEmpty()) {
        const QByteArray bookmark = changes.insertedRows.first();
        if (rowToWrite(bookmark)) {
            QStringList names;
            QVariantList values;
            changedFields(&names, &values);
            const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
            if (!first.isAutoIncrement()) {
                connection->execute(sql, values);
            } else if (dialect.isSqlServer()) {
                const QueryResult identity = connection->execute(sql + QStringLiteral("\rSELECT @@IDENTITY"), values);
                if (!identity.rows.empty())
                    dataSet->setReadValue(0, identity.rows.front().value(0));
            } else {
                connection->execute(sql, values);
                // last_insert_rowid() belongs to the connection and changes with its next insert,
                // so it is asked on the same connection right away.
                const QueryResult identity = connection->execute(QStringLiteral("SELECT ") + key
                                                                 + QStringLiteral(" FROM ") + table
                                                                 + QStringLiteral(" WHERE rowid = last_insert_rowid()"));
                if (!identity.rows.empty())
                    dataSet->setReadValue(0, identity.rows.front().value(0));
            }
        }
        changes.writtenInserts.append(changes.insertedRows.takeFirst());
    }

    while (!changes.updatedRows.isEmpty()) {
        const QByteArray bookmark = changes.updatedRows.first();
        if (rowToWrite(bookmark)) {
            QStringList names;
            QVariantList values;
            changedFields(&names, &values);
            QStringList sets;
            for (const QString& name : std::as_const(names))
                sets.append(name + QStringLiteral(" = ?"));
            // The row is named by the key it has in the database.
            const QVariant keyValue = first.oldValue().isNull() ? first.value() : first.oldValue();
            // The key value is bound last, behind the new values. If the key itself changed from 5
            // to 8, SET carries 8 and WHERE still looks for 5.
            connection->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
                                    + QStringLiteral(" WHERE ") + key + QStringLiteral("=?"),
                                values << keyValue);
        }
        changes.writtenUpdates.append(changes.updatedRows.takeFirst());
    }
}

// Puts the written entries back in front of those left, which restores the order. With deletes 4,
// 7, 9 and a failure at 7, written holds 4 and pending 7, 9; joined they are 4, 7, 9 again.
void TDDTransaction::restorePendingLists()
{
    for (TDDSet* dataSet : std::as_const(m_dataSets)) {
        TDDSet::ChangeTracking& changes = dataSet->m_changes;
        changes.deletedIds = changes.writtenDeletes + changes.deletedIds;
        changes.insertedRows = changes.writtenInserts + changes.insertedRows;
        changes.updatedRows = changes.writtenUpdates + changes.updatedRows;
        changes.writtenDeletes.clear();
        changes.writtenInserts.clear();
        changes.writtenUpdates.clear();
    }
}

void TDDTransaction::readBack(TDDSet* dataSet)
{
    const QList<QByteArray> rows = dataSet->m_changes.writtenInserts + dataSet->m_changes.writtenUpdates;
    if (!dataSet->isActive() || dataSet->fieldCount() == 0 || rows.isEmpty()) {
        if (dataSet->isActive())
            dataSet->acceptUpdates();
        return;
    }
    TVelmoraDB* db = dataSet->db();
    const SqlDialect dialect = db ? db->dialect() : SqlDialect(true);
    const QString select = QStringLiteral("SELECT ")
        + (dataSet->eColumns.isEmpty() ? QStringLiteral("*") : dataSet->eColumns) + QStringLiteral(" FROM ")
        + dataSet->TableNameFind() + QStringLiteral(" WHERE ") + dialect.quoteIdentifier(dataSet->field(0).fieldName())
        + QStringLiteral("=?");
    const DetachedPosition detached(*dataSet);
    for (const QByteArray& bookmark : rows) {
        if (!dataSet->bookmarkValid(bookmark))
            continue;
        dataSet->gotoBookmark(bookmark);
        // The row is looked up by its current key, which is the new one after an insert or a key
        // change.
        const QueryResult result = dataSet->connection()->execute(select, {dataSet->field(0).value()});
        if (result.rows.empty())
            continue;
        for (int c = 0; c < result.columns.size(); ++c) {
            const DataField* f = dataSet->findField(result.columns.at(c).name);
            if (f && f->isData())
                dataSet->setReadValue(f->index(), result.rows.front().value(c));
        }
    }
    dataSet->acceptUpdates();
}

bool TDDTransaction::Cancel()
{
    if (m_readOnly)
        return false;
    Rollbacking = true;
    const auto done = qScopeGuard([this] { Rollbacking = false; });
    const QList<TDDSet*> members = m_dataSets;
    for (TDDSet* dataSet : members) {
        if (!dataSet->isActive())
            continue;
        dataSet->clearChangeLists();
        dataSet->m_changes.modifiedFields.clear();
        dataSet->m_changes.pendingFieldNames.clear();
        dataSet->cancel();
    }
    // A second pass, so every open member has lost its change lists and its pending edit before
    // any rows are reverted.
    for (TDDSet* dataSet : members) {
        if (!dataSet->isActive())
            continue;
        dataSet->disableControls();
        const auto enable = qScopeGuard([dataSet] { dataSet->enableControls(); });
        dataSet->cancelUpdates();
    }
    return true;
}

void TDDTransaction::openMember(TDDSet* dataSet)
{
    if (dataSet->eTableName.trimmed().isEmpty() || (dataSet->eNotClrCT && dataSet->commandText().isEmpty()))
        return;
    // A master that is a TDDSet goes through the same checks, so it can be skipped, and its own
    // master is opened first; any other dataset is simply opened.
    if (DataSet* master = dataSet->master(); master && !master->isActive()) {
        if (auto* member = dynamic_cast<TDDSet*>(master))
            openMember(member);
        else
            master->open();
    }
    dataSet->open();
}

void TDDTransaction::Open()
{
    for (TDDSet* dataSet : std::as_const(m_dataSets))
        openMember(dataSet);
}

void TDDTransaction::Close()
{
    for (TDDSet* dataSet : std::as_const(m_dataSets))
        dataSet->close();
}

} // namespace velmora
