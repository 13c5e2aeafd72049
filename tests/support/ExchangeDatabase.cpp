/*
 * Builds a small hotel database for tests of the record handlers, then lets a test query it, break
 * it and make record text for it. Construction adds the run-time tables and columns, inserts the
 * fixed rows and only then creates the data module with its handlers. Test statements run on the
 * environment's connection, while the handlers are built on the exchange module.
 */
#include "support/ExchangeDatabase.h"

#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaDefinitions.h"
#include "core/settings/SettingsStore.h"
#include "platform/Errors.h"
#include "support/ReceivedFrameLine.h"

#include <gtest/gtest.h>

namespace velmora::test {

ExchangeDatabase::ExchangeDatabase()
{
    for (const TableDef& table : frontOfficeRunTimeTables())
        for (const QString& sql : SchemaDdl::createTableStatements(table))
            exec(sql);
    for (const AddedColumn& added : frontOfficeRunTimeColumns())
        exec(SchemaDdl::addColumnSql(added.table, added.column));
    exec(QStringLiteral("INSERT INTO ICHAT (KODU,YERI,CARPAN) VALUES ('1111','101',1.5),('2222','102',1)"));
    exec(QStringLiteral("INSERT INTO ODALAR (ODANO,DURUM) VALUES ('101','KIRLI'),('102','TEMIZ')"));
    exec(QStringLiteral("INSERT INTO RES (KNO,ODANO,MADI1,DURUM,ACENTAID,EK2,CCTYPE,GRUP,RGUEST) "
                        "VALUES (5001,'101','Ayşe Kaya','I',12,'WEB','VISA','',0)"));
    exec(QStringLiteral("INSERT INTO DEPART (KODU,STDGELIRGRUBU) VALUES ('07','TEL'),('4700','TEL2'),('44','MB')"));
    recreateModule();
}

ExchangeDatabase::~ExchangeDatabase()
{
    m_handlers.reset();
    m_fdm.reset();
}

// Also does the first creation. The old module is destroyed before the new one is made, since the
// last reset alone would keep both alive for a moment; the handlers go first because they were
// built on that module. References taken earlier from fdm() or handlers() are dead afterwards.
void ExchangeDatabase::recreateModule()
{
    m_handlers.reset();
    m_fdm.reset();
    m_fdm.reset(createExchangeDataModule());
    m_handlers = std::make_unique<ExchangeRecordHandlers>(*m_fdm, m_dayLists);
}

void ExchangeDatabase::setConfig(const QString& section, const QString& key, const QString& value)
{
    SetConfig(section, key, value);
}

// The failure is non-fatal, so the test runs on; exceptions other than AppError pass through.
void ExchangeDatabase::exec(const QString& sql, const QVariantList& values)
{
    try {
        m_env.db().executeStatement(sql, values);
    } catch (const AppError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.what();
    }
}

// An empty list means the query gave no row; a row always yields one entry per column.
QStringList ExchangeDatabase::row(const QString& sql)
{
    const QueryResult result = m_env.db().execute(sql);
    QStringList values;
    if (!result.rows.empty()) {
        for (const QVariant& v : result.rows.front()) {
            switch (v.typeId()) {
            case QMetaType::QDateTime:
                values.append(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                break;
            case QMetaType::Bool:
                values.append(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            case QMetaType::Double:
                // Six significant digits: 1.50 becomes "1.5".
                values.append(QString::number(v.toDouble()));
                break;
            default:
                values.append(v.toString());
            }
        }
    }
    return values;
}

void ExchangeDatabase::failInsertsInto(const QString& table)
{
    // A second call for the same table before allowInsertsInto() fails the test, because the
    // trigger name is taken.
    exec(QStringLiteral("CREATE TRIGGER FAIL_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'kayıt reddedildi'); END")
             .arg(table));
}

void ExchangeDatabase::allowInsertsInto(const QString& table)
{
    exec(QStringLiteral("DROP TRIGGER FAIL_%1").arg(table));
}

QString ExchangeDatabase::frameLine(const QString& recordText)
{
    return receivedFrameLine(recordText, QStringLiteral("39"));
}

QString ExchangeDatabase::callRecord(const QString& time, const QString& duration, const QString& extension,
                                     const QString& pulses, const QString& number, const QString& date)
{
    QString text = QStringLiteral("K") + QString(82, QLatin1Char(' '));
    const auto place = [&text](int position, int width, const QString& field) {
        // Positions count from 1, so extension "1111" at 39 fills indexes 38 to 41. Padding or
        // cutting to width keeps the text at 83 characters, where the last field ends (69 + 15 -
        // 1).
        text.replace(position - 1, width, field.leftJustified(width, QLatin1Char(' '), true));
    };
    place(3, 8, date);
    place(12, 8, time);
    place(30, 8, duration);
    place(39, 4, extension);
    place(54, 4, pulses);
    place(69, 15, number);
    return text;
}

} // namespace velmora::test
