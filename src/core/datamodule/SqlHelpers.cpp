/*
 * Runs SQL text on the data module's shared datasets or a connection the caller gives, and builds
 * the literals that go into such text. The RunSQL family goes through runOn, except RunSQLQuiet;
 * its routines differ in the dataset used and in where an error goes. The OpenReportQuery family
 * opens its text whatever it is and tells whether rows came. As the datasets are shared, a run
 * closes the earlier result on the same one, so rows must be read before the next call. The rest
 * draws counter numbers, reads currency rates and writes audit rows.
 */
#include "core/datamodule/SqlHelpers.h"

#include "core/data/CounterProcedure.h"

#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/settings/ConnectionSettings.h"
#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <cmath>
#include <functional>

namespace velmora {
namespace {

// Looks the module up on every call and raises AppError when it has not been created, so callers
// use the reference unchecked.
TFSDM& dataModule()
{
    TFSDM* dm = findDataModule(QStringLiteral("FSDM"));
    if (!dm)
        throw AppError(QStringLiteral("Standart veri modülü (FSDM) oluşturulmadı."));
    return *dm;
}

bool isConnectionLoss(const AppError& e)
{
    // A lost connection is recognised by the message text alone, case and trailing blank included.
    // Rewording those messages would turn a loss into an ordinary reported error.
    return e.message().contains(QStringLiteral("Bağlantı "));
}

QString queryFailed(const AppError& e)
{
    return Translate(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + e.message();
}

// [Raporlar] "Zaman Asimi Suresi" in seconds; a value that is not a whole number fails as the
// platform's conversion does. Neither driver takes a per-statement time-out, so the value is
// checked, not applied.
int commandTimeout()
{
    const QString text = ReadConfigValue(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                                         QStringLiteral("300"), QString());
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(text));
    return seconds;
}

// Closes dataSet and gives it the connection and the text.
void prepare(TDDSet& dataSet, TVelmoraDB& db, const QString& sql)
{
    dataSet.close();
    dataSet.setDB(&db);
    dataSet.setCommandText(sql);
}

// The frame of the RunSQL routines: a query is opened on dataSet (an open error goes to
// onOpenError), any other text is executed on db (an execution error goes to onExecError,
// or passes on when there is none).
void runOn(TDDSet& dataSet, TVelmoraDB& db, const QString& sql, bool withTimeout,
           const std::function<void(const AppError&)>& onOpenError,
           const std::function<void(const AppError&)>& onExecError = {})
{
    // Closed even when sql is not a query, so rows of an earlier query cannot be mistaken for its
    // result.
    dataSet.close();
    dataSet.setDB(&db);
    const auto execute = [&] {
        if (withTimeout)
            commandTimeout();
        db.executeStatement(sql);
    };
    if (IsQueryText(sql)) {
        // Outside the try, so a malformed setting reaches the caller and not onOpenError. For an
        // executed text the check is part of execute(), and onExecError gets the error when there
        // is one.
        if (withTimeout)
            commandTimeout();
        try {
            dataSet.setCommandText(sql);
            dataSet.open();
        } catch (const AppError& e) {
            onOpenError(e);
        }
    } else if (!onExecError) {
        execute();
    } else {
        try {
            execute();
        } catch (const AppError& e) {
            onExecError(e);
        }
    }
}

// RunSQL and RunLookupSQL: an execution error is reported with the text.
void runReported(TDDSet& dataSet, TVelmoraDB& db, const QString& sql, bool withTimeout,
                 const std::function<void(const AppError&)>& onOpenError)
{
    runOn(dataSet, db, sql, withTimeout, onOpenError,
          [&](const AppError& e) { ReportError(e.message() + QLatin1Char(' ') + sql); });
}

// The family of RunSQL2..RunSQL6: open errors are shown, execution errors pass on.
void runOnShared(TDDSet& dataSet, const QString& sql, bool withTimeout)
{
    // A failed open does not raise from here, so a normal return does not prove that the query
    // succeeded.
    runOn(dataSet, dataModule().DB, sql, withTimeout, [](const AppError& e) { ShowMsg(queryFailed(e)); });
}

// The OpenReportQuery family: the text is always opened.
bool openReport(TDDSet& dataSet, const QString& sql, bool quiet)
{
    TFSDM& dm = dataModule();
    try {
        prepare(dataSet, dm.DB, sql);
        dataSet.open();
        // False stands for no rows as well as for a failure; the result does not tell them apart.
        return !dataSet.isEmpty();
    } catch (const AppError& e) {
        // The quiet test comes first, so a quiet run leaves even a lost connection as it is and
        // just writes the status text. Otherwise a loss closes the main connection without a
        // message.
        if (quiet)
            SetStatusText(e.message(), 0);
        else if (isConnectionLoss(e))
            dm.DB.close();
        else
            ReportError(queryFailed(e));
        return false;
    }
}

} // namespace

bool MainDatabaseSupports(DatabaseFeature feature)
{
    // Does not use dataModule(), which would raise: the question may come before the module exists
    // or has a connection string, and SQL Server's answer is given then.
    TFSDM* dm = findDataModule(QStringLiteral("FSDM"));
    if (dm && !dm->DB.connectionString().isEmpty())
        return dm->DB.supports(feature);
    return SqlDialect::tsql().supports(feature);
}

QString SQLQuote(const QString& text)
{
    return SqlDialect::quoteText(text);
}

QString SQLFloat(double value)
{
    // A decimal comma would split the number into two values inside an SQL list; 12,5 becomes
    // 12.5.
    return formatGeneral(value).replace(QLatin1Char(','), QLatin1Char('.'));
}

double RoundDecimals(int digits, double value)
{
    // With 2 digits, 0.125 becomes 12.5, rounds to 12 and gives 0.12, while 0.375 becomes 37.5 and
    // gives 0.38. Zero or negative digits round to a whole number, not to tens.
    const double factor = digits > 0 ? std::pow(10.0, digits) : 1.0;
    // nearbyint rounds exact halves to the even neighbour.
    return std::nearbyint(value * factor) / factor;
}

QString SQLDate(const QDate& date)
{
    return SqlDialect::tsql().dateLiteral(date);
}

QString SQLToday()
{
    return SQLDate(Clock::instance().now().date());
}

QString SQLProgramDate()
{
    // Asks the data module and not the clock, so the result can differ from SQLToday().
    return SQLDate(dataModule().ProgramDate());
}

QString ProgramDateSQL()
{
    return SQLProgramDate();
}

QString SQLTime(const QString& format, const QDateTime& value)
{
    return SQLQuote(formatDateTimeText(format, value));
}

QDate FirstDayOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate LastDayOfMonth(const QDate& date)
{
    // Leap years are covered: a day in February 2024 gives the 29th. An invalid date gives an
    // invalid date.
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDate FirstDayOfYear(const QDate& date)
{
    return QDate(date.year(), 1, 1);
}

QDate LastDayOfYear(const QDate& date)
{
    return QDate(date.year(), 12, 31);
}

bool IsQueryText(const QString& sql)
{
    // SELECT must be in capitals and start at index 0, 1 or 2, so "(SELECT" is a query. With three
    // leading blanks, in small letters or after a WITH clause the text counts as a statement:
    // runOn executes it and opens no rows.
    const qsizetype at = sql.indexOf(QLatin1String("SELECT"));
    return at >= 0 && at <= 2;
}

void RunSQL(const QString& sql, TVelmoraDB* connection)
{
    TFSDM& dm = dataModule();
    TVelmoraDB& db = connection ? *connection : dm.DB;
    // The time-out setting is checked only when DatabaseName is set. On a lost connection the one
    // that was used is closed without a message.
    runReported(dm.q, db, sql, !DatabaseName.isEmpty(), [&](const AppError& e) {
        if (isConnectionLoss(e))
            db.close();
        else
            ReportError(queryFailed(e));
    });
}

void RunLookupSQL(const QString& sql, TVelmoraDB* connection)
{
    TFSDM& dm = dataModule();
    // Lookups have the dataset qL to themselves, so they leave the rows open in q untouched.
    runReported(dm.qL, connection ? *connection : dm.DB, sql, false, [&](const AppError& e) {
        if (isConnectionLoss(e))
            dm.DB.close();
        else
            ReportError(queryFailed(e));
        ReportError(e.message());
    });
}

void RunSQLQuiet(const QString& sql, TVelmoraDB* connection)
{
    TFSDM& dm = dataModule();
    TVelmoraDB& db = connection ? *connection : dm.DB;
    TDDSet& q = dm.q;
    q.close();
    q.setDB(&db);
    try {
        if (IsQueryText(sql)) {
            q.setCommandText(sql);
            q.open();
        } else {
            db.executeStatement(sql);
        }
    } catch (const AppError& e) {
        // Nothing is raised in either case: a failed statement is traced with its text, a failed
        // query leaves no trace here.
        if (!IsQueryText(sql))
            TraceSQL(QStringLiteral("***********************          Hata : ") + e.message() + QLatin1Char('\r') + sql,
                     true);
    }
}

// RunSQL2, 3, 5 and 6 have a dataset each, so the rows of one can be walked while another runs.
// The first two also check the time-out setting.
void RunSQL2(const QString& sql)
{
    runOnShared(dataModule().q2, sql, true);
}

void RunSQL3(const QString& sql)
{
    runOnShared(dataModule().q3, sql, true);
}

void RunSQL5(const QString& sql)
{
    runOnShared(dataModule().q5, sql, false);
}

void RunSQL6(const QString& sql)
{
    runOnShared(dataModule().q6, sql, false);
}

bool OpenReportQuery(const QString& sql)
{
    return openReport(dataModule().qRapor, sql, false);
}

bool OpenReportQuery4(const QString& sql)
{
    return openReport(dataModule().qRapor4, sql, false);
}

bool OpenReportDateQuery(const QString& sql)
{
    return openReport(dataModule().qRaporTarih, sql, false);
}

bool OpenReportQueryQuiet(const QString& sql)
{
    // Shares qRapor with OpenReportQuery, so either call replaces the other's rows.
    return openReport(dataModule().qRapor, sql, true);
}

bool OpenQueryDataSet(TDDSet*& dataSet, const QString& sql, TVelmoraDB* connection)
{
    TFSDM& dm = dataModule();
    // A null pointer is set to a new dataset from the data module. It is passed by reference, so
    // the next call with the same variable reuses that dataset.
    if (!dataSet)
        dataSet = dm.newOwnedDataSet();
    else if (dataSet->db())
        dataSet->close();
    TVelmoraDB& db = connection ? *connection : dm.DB;
    try {
        // Inside the try, unlike the check for a query in runOn, so a malformed setting is handled
        // by the catch below.
        commandTimeout();
        prepare(*dataSet, db, sql);
        dataSet->open();
        return !dataSet->isEmpty();
    } catch (const AppError& e) {
        if (dataSet->db())
            dataSet->db()->close();
        ReportError(e.message());
        return false;
    }
}

QString SQLLookup(const QString& sql, TVelmoraDB* connection)
{
    TFSDM& dm = dataModule();
    TVelmoraDB& db = connection ? *connection : dm.DB;
    TDDSet& qL = dm.qL;
    qL.close();
    qL.setDB(&db);
    QString result;
    try {
        RunLookupSQL(sql, &db);
        // RunLookupSQL handles an open error itself, so an inactive dataset is the sign of failure
        // here. Failure and no rows both give an empty text, which looks the same as an empty
        // value.
        if (qL.isActive() && !qL.isEmpty() && qL.fieldCount() > 0)
            result = qL.field(0).asString();
    } catch (const AppError& e) {
        ReportError(QStringLiteral("DB : ") + ConnectionDatabaseName(db) + QStringLiteral(" SQLLookup: ") + sql
                    + QLatin1Char(' ') + e.message());
        result.clear();
    }
    // The value is already in result, so the shared dataset can be released for the next lookup.
    qL.close();
    return result;
}

QString NextCounterInsertText()
{
    // The row starts at 2 because the call that inserts it hands out 1 itself.
    return QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME], SIRANO) VALUES (?, 2)");
}

qint64 NextCounter(const QString& name, TVelmoraDB& connection)
{
    try {
        qint64 number = 0;
        runAtomically(connection, QStringLiteral("NEXTCOUNTER"), [&] {
            const QVariant drawn = CounterProcedure::drawNumber(connection, name);
            // A null draw is taken as a counter that has no row yet: the row is created and this
            // call gets 1. Draw and insert share one atomic block.
            if (drawn.isNull()) {
                connection.executeStatement(NextCounterInsertText(), {name});
                number = 1;
            } else {
                number = drawn.toLongLong();
            }
        });
        return number;
    } catch (const AppError& e) {
        // The user is told here, and the function then leaves without returning a number, so
        // callers need not test for a special value.
        ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + e.message()
                    + QLatin1Char(')'));
        // No stand-in number: it could be handed out twice.
        abortSilently();
    }
}

qint64 NextCounter(const QString& name)
{
    return NextCounter(name, dataModule().DB);
}

double GetCurrencyRate(const QString& code, const QString& rateColumn, const QDate& date)
{
    // No currency code means no conversion, and the database is not asked.
    if (code.isEmpty())
        return 1;
    // An empty name gives KUR3, and a name that does not begin with KUR gives way to the
    // configured one. KUR5 to KUR7 are then mapped to their real columns, so KUR6, passed in or
    // configured, reads MBEFALIS.
    QString column = rateColumn.isEmpty() ? QStringLiteral("KUR3") : rateColumn;
    if (column.left(3).toUpper() != QLatin1String("KUR"))
        column = GetConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3"));
    if (column == QLatin1String("KUR5"))
        column = QStringLiteral("MBDOVSATIS");
    else if (column == QLatin1String("KUR6"))
        column = QStringLiteral("MBEFALIS");
    else if (column == QLatin1String("KUR7"))
        column = QStringLiteral("MBEFSATIS");
    TFSDM& dm = dataModule();
    double rate = 1;
    try {
        // Runs on the shared q, so a result the caller still had open there is lost. The column
        // name cannot be a bound value, so it is quoted as an identifier, and the alias gives a
        // fixed name to read.
        RunSQL(QStringLiteral("SELECT ") + SqlDialect::tsql().quoteIdentifier(column.trimmed())
               + QStringLiteral(" AS SONUC FROM DOVIZISL WHERE TARIH=") + SQLDate(date)
               + QStringLiteral(" AND KODU=") + SQLQuote(code));
        if (dm.q.isActive() && !dm.q.isEmpty())
            rate = dm.q.fieldByName(QStringLiteral("SONUC")).asFloat();
    } catch (const AppError&) {
        rate = 0;
    }
    dm.q.close();
    // Without a row for exactly this date the rate stays 1; no earlier day is tried. A stored 0 or
    // a caught error also ends as 1, so callers can divide by the result.
    return rate == 0 ? 1 : rate;
}

void WriteAuditLog(const QString& table, const QString& kayitNo, const QString& islem, const QString& degisiklik)
{
    TFSDM& dm = dataModule();
    QString change = degisiklik;
    // Quotes go before the text is cut to 100 characters below, so the limit counts what remains.
    change.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    const QDateTime now = Clock::instance().now();
    // At most 15 characters: 5 of the user, 8 of the computer and two brackets. ADMINISTRATOR on
    // RESEPSIYON1 gives ADMIN(RESEPSIY).
    const QString user = dm.User.left(5) + QLatin1Char('(') + ComputerName().left(8) + QLatin1Char(')');
    try {
        dm.DB.ensureConnected();
        // The date is a literal in the text; the six marks are bound in column order from SAAT to
        // DEGISIKLIK, so columns and values must change together.
        dm.DB.executeStatement(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) "
                                              "VALUES  (")
                                   + SQLDate(now.date()) + QStringLiteral(",?,?,?,?,?,?)"),
                               {formatLongTime(now.time()), table, user, islem.left(25), kayitNo, change.left(100)});
    } catch (const AppError& e) {
        // Shown but not raised, so a failed log entry does not stop the work being logged.
        ShowMsg(e.message());
    }
}

} // namespace velmora
