#pragma once

#include "exchange/data/TFDM.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordHandlers.h"
#include "support/FsdmTestEnvironment.h"
#include "support/RecordedDayLists.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace velmora::test {

// The standard data module on a SQLite file with every table the record handlers use
// (the run-time tables and columns included), the exchange data module on its own
// connection, and the handlers over recorded day lists. The hotel: extension 1111 in room
// 101 with the in-house guest 5001 "Ayşe Kaya", extension 2222 in room 102 without a guest;
// the telephone department 07 books to revenue group "TEL".
class ExchangeDatabase {
public:
    ExchangeDatabase();
    ~ExchangeDatabase();

    FsdmTestEnvironment& env() { return m_env; }
    TFDM& fdm() { return *m_fdm; }
    ExchangeRecordHandlers& handlers() { return *m_handlers; }
    RecordedDayLists& dayLists() { return m_dayLists; }

    // A setting as the settings store keeps it; call recreateModule() for creation settings.
    void setConfig(const QString& section, const QString& key, const QString& value);
    void recreateModule();

    // Runs a statement on the main connection with bound values; a failure fails the test.
    void exec(const QString& sql, const QVariantList& values = {});
    QString text(const QString& sql) { return m_env.text(sql); }
    int count(const QString& sql) { return m_env.count(sql); }
    double number(const QString& sql) { return m_env.db().scalar(sql).toDouble(); }
    // The first row of a query, each column as text ("" for NULL): date-times
    // "yyyy-MM-dd HH:mm:ss", Booleans 1 or 0, numbers in their shortest form.
    QStringList row(const QString& sql);
    bool isNull(const QString& sql) { return m_env.db().scalar(sql).isNull(); }

    QDate programDate() { return m_env.fsdm().ProgramDate(); }

    // A trigger that makes every insert into table fail, and its removal.
    void failInsertsInto(const QString& table);
    void allowInsertsInto(const QString& table);

    // Frame-list lines as the receiver writes them.
    static QString frameLine(const QString& recordText);
    // A K record with its fields at their positions.
    static QString callRecord(const QString& time, const QString& duration, const QString& extension,
                              const QString& pulses, const QString& number, const QString& date = "15/03/24");

private:
    FsdmTestEnvironment m_env;
    RecordedDayLists m_dayLists;
    std::unique_ptr<TFDM> m_fdm;
    std::unique_ptr<ExchangeRecordHandlers> m_handlers;
};

} // namespace velmora::test
