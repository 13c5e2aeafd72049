#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/RowReadingParts.h"

#include <functional>

namespace velmora {

class DataSet;

// Reading a list's rows in batches, for a list that shows its first screen at once: the read
// waits for the first rows; the rest come from the event loop in parts, added at the end,
// until a close or a new read stops them. Used where the connection has a background reader
// and the rows are not held for cached updates.
class BatchReading {
public:
    using Visible = std::function<bool(const DataRow&)>;
    using Progress = std::function<void()>; // after each part from the event loop, and at the end
    BatchReading(const DataSet& owner, RowReadingParts parts, Visible visible, Progress progress)
        : m_owner(owner)
        , m_parts(std::move(parts))
        , m_visible(std::move(visible))
        , m_progress(std::move(progress))
    {
    }

    void setSizes(int firstRows, int batchRows);
    int firstRows() const { return m_first; }
    bool fetching() const { return m_fetching; }

    // Starts the read and waits for the first part; false where batches cannot serve (off, no
    // background reader, or a statement the reader cannot run), the rows then read whole.
    bool start();
    // The read ended (close or a new read): nothing is coming any more.
    void stop();
    // Waits for the rest of the rows; raises the error of a read that failed.
    void fetchAll();

private:
    void append(const QueryResult& part);
    void end(const QString& error);

    const DataSet& m_owner;
    RowReadingParts m_parts;
    Visible m_visible;
    Progress m_progress;
    int m_first = 0;
    int m_batch = 5000;
    bool m_fetching = false;
    bool m_opening = false; // waiting for the first part inside start
    bool m_columnsBound = false;
    QString m_error;
};

} // namespace velmora
