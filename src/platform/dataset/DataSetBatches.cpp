// Reading a list's rows in batches from the event loop.
#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"

#include <exception>

namespace velmora {

namespace {

const QString kSlot = QStringLiteral("batches");

} // namespace

void DataSet::setReadInBatches(int firstRows, int batchRows)
{
    m_batchFirst = std::max(0, firstRows);
    m_batchRows = std::max(1, batchRows);
}

bool DataSet::startBatches()
{
    if (m_batchFirst <= 0 || m_cachedUpdates || !m_connection)
        return false;
    if (!m_background)
        m_background = m_connection->backgroundReader();
    if (!m_background)
        return false;
    if (m_commandText.trimmed().isEmpty())
        throw AppError(QStringLiteral("%1: Komut metni boş.").arg(m_name));
    const auto [sql, values] = boundStatement(m_commandText);
    m_rows.clear();
    m_deletedRows.clear();
    m_view.clear();
    m_batchColumnsBound = false;
    m_fetchError.clear();
    m_fetching = true;
    m_batchOpening = true;
    struct Opening {
        bool& waiting;
        ~Opening() { waiting = false; }
    } opening{m_batchOpening};
    try {
        m_background->startBatches(
            kSlot, sql, values, m_batchFirst, m_batchRows,
            [this](QueryResult& part) {
                // Nothing may leave here: parts come from the event loop.
                QString error;
                try {
                    appendBatch(part);
                    return;
                } catch (const AppError& e) {
                    error = e.message();
                } catch (const std::exception& e) {
                    error = QString::fromLocal8Bit(e.what());
                }
                cancelBackgroundReads(kSlot);
                endBatches(error);
            },
            [this](const QueryResult&) { endBatches(QString()); },
            [this](const QString& message) { endBatches(message); });
        // The first screen.
        m_background->waitFor(kSlot, false);
    } catch (const AppError& e) { // the statement could not be made for the reader
        m_fetchError = e.message();
    }
    if (!m_fetchError.isEmpty()) {
        // What the reader's connection cannot run (a routine of the local file, say) is read
        // whole on the dataset's own, which raises the error when it has one too.
        m_fetching = false;
        m_fetchError.clear();
        cancelBackgroundReads(kSlot);
        m_rows.clear();
        m_view.clear();
        return false;
    }
    return true;
}

void DataSet::appendBatch(const QueryResult& part)
{
    if (!m_batchColumnsBound) {
        bindColumns(part.columns);
        m_batchColumnsBound = true;
    }
    const int before = recordCount();
    m_rows.reserve(m_rows.size() + part.rows.size());
    for (const QVector<QVariant>& source : part.rows) {
        m_rows.push_back(makeRow(source));
        if (rowVisible(m_rows.back()))
            m_view.push_back(static_cast<int>(m_rows.size() - 1));
    }
    if (m_batchOpening)
        return;
    const int after = recordCount();
    if (after > before && m_disableCount == 0) {
        for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
            o->rowsCounted(before, after);
    }
    fire(events.onFetchProgress);
}

void DataSet::endBatches(const QString& error)
{
    m_fetching = false;
    m_fetchError = error;
    if (m_batchOpening)
        return; // open raises it
    if (!error.isEmpty()) {
        for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
            o->readFailed(error);
    }
    fire(events.onFetchProgress);
}

void DataSet::fetchAll()
{
    if (m_fetching && m_background)
        m_background->waitFor(kSlot, true);
    if (!m_fetchError.isEmpty())
        throw AppError(m_fetchError);
}

} // namespace velmora
