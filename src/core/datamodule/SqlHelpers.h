#pragma once

#include "core/data/SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace velmora {

class TDDSet;
class TVelmoraDB;

// The SQL routines of the standard data module. Statements run on FSDM's shared datasets,
// whose rows the caller reads right after the call (the next call on the same dataset
// replaces them). A connection argument of nullptr means FSDM->DB.
//
// A text counts as a query when "SELECT" (upper case) starts at its first, second or third
// character; any other text is executed and returns no rows.

// Whether the main database (FSDM->DB) has the feature; before it has a connection string,
// whether the server has it.
bool MainDatabaseSupports(DatabaseFeature feature);

QString SQLQuote(const QString& text);
// General number format (up to 15 significant digits) with "." as the decimal separator,
// whatever the format settings say: 1234.5 -> "1234.5".
QString SQLFloat(double value);
// value rounded to digits decimals, exact halves to the even neighbour.
double RoundDecimals(int digits, double value);
// Literals are written in T-SQL, which the local file's translator reads as well (it gives a
// literal compared with or stored into a date column the stored form).
// A day: '20240131', which the server reads the same whatever its language.
QString SQLDate(const QDate& date);
QString SQLToday();
QString SQLProgramDate();
QString ProgramDateSQL();
// A time: value formatted with format (a date-time display pattern, see formatDateTimeText),
// '07:05:03'; the local file stores such a time on the day zero of stored times, 1899-12-30.
QString SQLTime(const QString& format, const QDateTime& value);
QDate FirstDayOfMonth(const QDate& date);
QDate LastDayOfMonth(const QDate& date);
QDate FirstDayOfYear(const QDate& date);
QDate LastDayOfYear(const QDate& date);

// Whether text is opened (a query) rather than executed.
bool IsQueryText(const QString& sql);

// The query family. See each routine's failure handling in SqlHelpers.cpp.
void RunSQL(const QString& sql, TVelmoraDB* connection = nullptr);        // rows in FSDM->q
void RunLookupSQL(const QString& sql, TVelmoraDB* connection = nullptr);  // rows in FSDM->qL
void RunSQLQuiet(const QString& sql, TVelmoraDB* connection = nullptr);   // rows in FSDM->q
void RunSQL2(const QString& sql); // rows in FSDM->q2
void RunSQL3(const QString& sql); // q3
void RunSQL5(const QString& sql); // q5
void RunSQL6(const QString& sql); // q6
// Whether the query returned a row; rows in qRapor, qRapor4, qRaporTarih, qRapor.
bool OpenReportQuery(const QString& sql);
bool OpenReportQuery4(const QString& sql);
bool OpenReportDateQuery(const QString& sql);
bool OpenReportQueryQuiet(const QString& sql);
// Opens sql on dataset (a new TDDSet owned by FSDM when it is null); whether it has a row.
bool OpenQueryDataSet(TDDSet*& dataSet, const QString& sql, TVelmoraDB* connection = nullptr);

// The first column of the first row as text; empty when there is none or on an error.
QString SQLLookup(const QString& sql, TVelmoraDB* connection = nullptr);

// The next number of the counter name in SAYACLAR (SIRANO holds the next number to hand
// out): 1 for a new name, which then holds 2. Reads and increments in one statement inside one
// transaction on connection (a savepoint when it has one open), so two workstations never get
// the same number. A failure is reported and ends the action (SilentAbort).
qint64 NextCounter(const QString& name, TVelmoraDB& connection);
qint64 NextCounter(const QString& name);
// The counter statements of each dialect (bound: the name).
QString NextCounterInsertText();

// The rate of a currency on a day from DOVIZISL; rateColumn "KUR1".."KUR7" (empty: "KUR3").
// 1 when there is none.
double GetCurrencyRate(const QString& code, const QString& rateColumn, const QDate& date);

// Appends one row to LOG (values bound). Errors are shown with ShowMsg.
void WriteAuditLog(const QString& table, const QString& kayitNo, const QString& islem,
                   const QString& degisiklik);

} // namespace velmora
