#pragma once

#include "platform/dataset/DataConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

namespace velmora {

class DataSet;

// Runs a dataset's statements on its connection. Named parameters (":NAME") take the value
// set for them, else the master's field of the same name, else NULL. Reads that only inform a
// view go to the connection's background reader where it has one.
class DataSetCommand {
public:
    explicit DataSetCommand(const DataSet& owner) : m_owner(owner) {}
    ~DataSetCommand();
    DataSetCommand(const DataSetCommand&) = delete;
    DataSetCommand& operator=(const DataSetCommand&) = delete;

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams() { m_params.clear(); }

    // The dataset's connection; raises when it has none.
    DataConnection& connection() const;
    // The statement with its named parameters as "?" and their values, in order, then extra.
    std::pair<QString, QVariantList> bound(const QString& sql, const QVariantList& extra = {}) const;
    QueryResult run(const QString& sql, const QVariantList& extra = {}) const;
    // The command text; raises when it is empty.
    QueryResult runCommandText() const;

    // The connection's background reader, made at the first call; null where it has none.
    BackgroundReader* reader();
    // Runs a read that only informs the view in the background where the connection can,
    // else at once; done or failed runs either way.
    void readInBackground(const QString& slot, const QString& sql, const QVariantList& values,
                          BackgroundReader::Done done, BackgroundReader::Failed failed);
    // Cancels the background reads of a slot (every slot when empty).
    void cancel(const QString& slot = {});
    // Stops the reader's worker; nothing it reports comes after.
    void stopReader() { m_reader.reset(); }

private:
    const DataSet& m_owner;
    QHash<QString, QVariant> m_params; // keys upper-cased
    std::unique_ptr<BackgroundReader> m_reader;
};

} // namespace velmora
