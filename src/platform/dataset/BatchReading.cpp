/*
 * Fills a dataset's rows from a background read, so that the first rows are there before the rest
 * have arrived. start() waits for the first part only and returns false where the rows have to be
 * read another way; later parts reach append() from the event loop, and fetchAll() waits for the
 * remainder. m_opening tells the callbacks that start() is still running, and m_error carries a
 * failure from them to start() or fetchAll().
 */
#include "platform/dataset/BatchReading.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/DataSetFields.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/RowStore.h"

#include <algorithm>
#include <exception>

namespace velmora {

namespace {

const QString kSlot = QStringLiteral("batches");

} // namespace

void BatchReading::setSizes(int firstRows, int batchRows)
{
    // 0 or less turns reading in batches off: start() then returns false.
    m_first = std::max(0, firstRows);
    m_batch = std::max(1, batchRows);
}

void BatchReading::stop()
{
    m_parts.command.cancel(kSlot);
    m_fetching = false;
    m_error.clear();
}

bool BatchReading::start()
{
    if (m_first <= 0 || m_owner.cachedUpdates() || !m_owner.connection())
        return false;
    BackgroundReader* reader = m_parts.command.reader();
    if (!reader)
        return false;
    if (m_owner.commandText().trimmed().isEmpty())
        throw AppError(QStringLiteral("%1: Komut metni boş.").arg(m_owner.name()));
    const auto [sql, values] = m_parts.command.bound(m_owner.commandText());
    m_parts.rows.clear();
    m_columnsBound = false;
    m_error.clear();
    m_fetching = true;
    m_opening = true;
    struct Opening {
        bool& waiting;
        ~Opening() { waiting = false; }
    } opening{m_opening};
    try {
        reader->startBatches(
            kSlot, sql, values, m_first, m_batch,
            [this](QueryResult& part) {
                // Nothing may leave here: parts come from the event loop.
                QString error;
                try {
                    append(part);
                    return;
                } catch (const AppError& e) {
                    error = e.message();
                } catch (const std::exception& e) {
                    error = QString::fromLocal8Bit(e.what());
                }
                // The rows after a failed part are not wanted, and a cancelled read reports no
                // end, so end() is called directly.
                m_parts.command.cancel(kSlot);
                end(error);
            },
            [this](const QueryResult&) { end(QString()); },
            [this](const QString& message) { end(message); });
        // The first screen.
        reader->waitFor(kSlot, false);
    } catch (const AppError& e) { // the statement could not be made for the reader
        m_error = e.message();
    }
    if (!m_error.isEmpty()) {
        // What the reader's connection cannot run (a routine of the local file, say) is read
        // whole on the dataset's own, which raises the error when it has one too.
        stop();
        // append() may have stored some rows of the part before it failed.
        m_parts.rows.clear();
        return false;
    }
    return true;
}

void BatchReading::append(const QueryResult& part)
{
    if (!m_columnsBound) {
        // Bound before the first row is made; an empty result also gets here, with its columns and
        // no rows.
        m_parts.fields.bind(part.columns);
        m_columnsBound = true;
    }
    const int before = m_parts.rows.count();
    for (const QVector<QVariant>& source : part.rows) {
        DataRow row = m_parts.makeRow(source);
        const bool visible = m_visible(row);
        m_parts.rows.append(std::move(row), visible);
    }
    // During start() the rows are stored silently; observers hear only of parts that come later.
    if (m_opening)
        return;
    m_parts.observers.rowsCounted(before, m_parts.rows.count());
    m_progress();
}

void BatchReading::end(const QString& error)
{
    m_fetching = false;
    m_error = error;
    if (m_opening)
        return; // start raises it
    if (!error.isEmpty())
        m_parts.observers.readFailed(error);
    m_progress();
}

void BatchReading::fetchAll()
{
    if (m_fetching) {
        if (BackgroundReader* reader = m_parts.command.reader())
            reader->waitFor(kSlot, true);
    }
    // The error stays set, so each later call raises it again until stop() or start() clears it.
    if (!m_error.isEmpty())
        throw AppError(m_error);
}

} // namespace velmora
