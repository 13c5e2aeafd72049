/*
 * Turns the dataset's SQL with named parameters into positional SQL plus a value list and runs it
 * on the dataset's connection. Reads that must finish at once go through run(), which binds
 * through bound(). Background reads go to a reader kept between calls, or through run() when the
 * connection offers none.
 */
#include "platform/dataset/DataSetCommand.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/SqlParameters.h"

namespace velmora {

DataSetCommand::~DataSetCommand() = default;

void DataSetCommand::setParam(const QString& name, const QVariant& value)
{
    // Keys are upper-cased here and on every lookup, so names match regardless of case.
    m_params.insert(name.toUpper(), value);
}

QVariant DataSetCommand::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

DataConnection& DataSetCommand::connection() const
{
    if (!m_owner.connection())
        throw AppError(QStringLiteral("%1: Veri kümesinin bağlantısı yok.").arg(m_owner.name()));
    return *m_owner.connection();
}

std::pair<QString, QVariantList> DataSetCommand::bound(const QString& sql, const QVariantList& extra) const
{
    const PositionalSql positional = toPositionalParameters(sql);
    const DataSet* master = m_owner.master();
    QVariantList values;
    for (const QString& name : positional.names) {
        const QString key = name.toUpper();
        // Tests for presence, not for a value: a parameter set to NULL binds NULL even if an
        // active master has a field of that name.
        if (m_params.contains(key))
            values.append(m_params.value(key));
        else if (master && master->isActive() && master->findField(name))
            values.append(master->findField(name)->value());
        else
            values.append(QVariant());
    }
    // Extra values follow the named ones, so their placeholders must come after every named
    // parameter in the SQL.
    values.append(extra);
    return {positional.sql, values};
}

QueryResult DataSetCommand::run(const QString& sql, const QVariantList& extra) const
{
    DataConnection& db = connection();
    db.ensureConnected();
    const auto [positional, values] = bound(sql, extra);
    return db.read(positional, values);
}

QueryResult DataSetCommand::runCommandText() const
{
    // Called only for its exception, so a missing connection is reported before an empty command
    // text.
    connection();
    if (m_owner.commandText().trimmed().isEmpty())
        throw AppError(QStringLiteral("%1: Komut metni boş.").arg(m_owner.name()));
    return run(m_owner.commandText());
}

BackgroundReader* DataSetCommand::reader()
{
    // A reader is kept once obtained; while there is none, each call asks the connection again.
    if (!m_reader && m_owner.connection())
        m_reader = m_owner.connection()->backgroundReader();
    return m_reader.get();
}

void DataSetCommand::readInBackground(const QString& slot, const QString& sql, const QVariantList& values,
                                      BackgroundReader::Done done, BackgroundReader::Failed failed)
{
    BackgroundReader* background = reader();
    if (!background) {
        QueryResult result;
        try {
            result = run(sql, values);
        } catch (const AppError& e) {
            if (failed)
                failed(e.message());
            return;
        }
        // Runs outside the try, so an AppError thrown by done reaches the caller instead of
        // triggering failed.
        if (done)
            done(result);
        return;
    }
    try {
        // failed is copied, not moved, because the catch below may still call it.
        background->start(slot, sql, values, std::move(done), failed);
    } catch (const AppError& e) { // the statement could not be made for the reader
        if (failed)
            failed(e.message());
    }
}

void DataSetCommand::cancel(const QString& slot)
{
    if (m_reader)
        m_reader->cancel(slot);
}

} // namespace velmora
