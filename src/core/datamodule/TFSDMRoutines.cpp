/*
 * Holds the data module's routines that work on the database: the business date, the access row,
 * the login line, single-value look-ups and the handlers of the table datasets. They run on shared
 * datasets, so a call replaces the rows its dataset held before; ProgramDate alone may use
 * qRaporTarih, q6 and qL. The login line and new rate records take their day from ProgramDate,
 * which also creates the PTARIH row when there is none. The look-ups report an AppError themselves
 * and return an empty result, so their callers see no exception of that type.
 */
#include "core/datamodule/TFSDM.h"

#include "core/data/StoredStatement.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/logs/ErrorLog.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/datamodule/ProgramLook.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

namespace velmora {
namespace {

// NOLOCK keeps the read from waiting for another session's lock on SQL Server, at the price that
// it may see a date not yet committed.
const QString ProgramDateSelect = QStringLiteral("SELECT TARIH FROM PTARIH WITH (NOLOCK)");

// The day of the first field of an open dataset with a row; invalid otherwise.
QDate firstDay(const TDDSet& dataSet)
{
    // field(0) needs an open set with a row and a column. The invalid date returned otherwise is
    // the sign by which ProgramDate goes on to its next attempt.
    if (!dataSet.isActive() || dataSet.isEmpty() || dataSet.fieldCount() == 0)
        return {};
    return dataSet.field(0).asDateTime().date();
}

} // namespace

// Reads the date on qRaporTarih, then once more on q6, and only when neither gives a valid day
// does it try to insert today.
QDate TFSDM::ProgramDate()
{
    try {
        qRaporTarih.close();
        // The dataset is shared and public, so its connection and text are set anew on each call.
        qRaporTarih.setDB(&DB);
        qRaporTarih.setCommandText(ProgramDateSelect);
        qRaporTarih.open();
    } catch (const AppError& e) {
        // An error whose text contains this word is treated as a connection failure: DB is closed
        // and no message appears. Other errors are reported. In both cases the method continues
        // with the second read. The test depends on the wording of the message.
        if (e.message().contains(QStringLiteral("Bağlantı ")))
            DB.close();
        else
            ReportError(Translate(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + e.message());
    }
    QDate date = firstDay(qRaporTarih);
    if (date.isValid())
        return date;
    RunSQL6(ProgramDateSelect);
    date = firstDay(q6);
    if (date.isValid())
        return date;

    const QDate today = Clock::instance().now().date();
    DB.ensureConnected();
    const QString literal = SQLDate(today);
    // Another workstation may have written the row meanwhile: only an empty table gets one.
    // Bound: the day is stored in the database's own form.
    const int added = DB.executeStatement(
        QStringLiteral("INSERT INTO PTARIH (TARIH) SELECT ? WHERE (SELECT COUNT(*) FROM PTARIH)=0"), {today});
    // Read back instead of returning today, since the row may come from another workstation. If
    // that one stored 2024-01-30 while the clock here says 2024-01-31, added is 0, 2024-01-30 is
    // returned and nothing is logged.
    date = SQLLookupDate(ProgramDateSelect).date();
    // Only the workstation that set the date logs it.
    if (added > 0)
        WriteAuditLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
                      literal + QStringLiteral(" DEZORO"));
    return date;
}

void TFSDM::RecordAccess(const QString& status)
{
    if (MainDatabaseSupports(DatabaseFeature::AccessLog))
        WriteAccessRow(status);
}

void TFSDM::WriteAccessRow(const QString& status)
{
    CreateStartupTables();
    if (GetConfig(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) != QLatin1String("1"))
        return;
    // A leading "0" makes a missing user or branch read as 0.
    const QString id = QLatin1Char('0') + SQLLookup(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + SQLQuote(User));
    // Branch 5 becomes 05, which SQL reads as the number 5; no branch becomes 00, still 0.
    const QString branch = QLatin1Char('0') + QString::number(BranchId);
    // One clock reading serves both literals. Two readings could fall on either side of midnight
    // and join the old day to the new time.
    const QDateTime now = Clock::instance().now();
    const QString date = SQLDate(now.date());
    const QString time = SQLTime(QStringLiteral("HH:MM:SS"), now);
    if (OpenReportQuery(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=") + id)) {
        RunSQL(QStringLiteral("UPDATE ERISIM SET TARIH=") + date + QStringLiteral(",SAAT=") + time
               + QStringLiteral(",SUBEID=") + branch + QStringLiteral(",STATU=") + SQLQuote(status)
               + QStringLiteral(" WHERE USERID=") + id);
    } else {
        RunSQL(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (") + id + QLatin1Char(',')
               + date + QLatin1Char(',') + time + QLatin1Char(',') + branch + QLatin1Char(',') + SQLQuote(status)
               + QStringLiteral(") "));
    }
}

QString TFSDM::LoginStatusText(QString* pictureName)
{
    QString branchText = BranchId != 0 ? QStringLiteral(" Branch : ") + BranchCode + QLatin1Char(' ')
                                       : QStringLiteral(" All Branches ");
    // A list of allowed branches takes precedence over both texts above.
    if (!AllowedBranches.isEmpty())
        branchText = QStringLiteral(" Branches : ") + AllowedBranches;
    // ProgramDate queries DB and, with an empty PTARIH, inserts its row, so building this line can
    // write to the database.
    QString line = formatShortDate(ProgramDate()) + QStringLiteral(" : ") + User + QStringLiteral(" (")
        + QString::number(UserLevel) + QStringLiteral(") Logged In ");
    QString picture;
    // The database shown is ChosenDatabase when set, else the default database of DB where a setup
    // database is supported, else the data source of the local file. The last case leaves out the
    // branch text.
    if (!ChosenDatabase.isEmpty()) {
        line += ChosenDatabase + branchText + BaseCurrency + QLatin1Char(' ') + UserLanguage;
        picture = ChosenDatabase;
    } else if (MainDatabaseSupports(DatabaseFeature::SetupDatabase)) {
        picture = DB.defaultDatabase();
        line += picture + branchText + QLatin1Char(' ') + BaseCurrency + QLatin1Char(' ') + UserLanguage;
    } else {
        picture = ConnectionDataSource();
        line += picture + QLatin1Char(' ') + BaseCurrency + QLatin1Char(' ') + UserLanguage;
    }
    if (pictureName)
        *pictureName = picture;
    return line;
}

void TFSDM::ShowLoginStatus()
{
    QString picture;
    SetStatusText(LoginStatusText(&picture), 1);
    // The picture goes by the database's name: for "HOTEL1" the file is HOTEL1.jpg.
    ProgramLook::instance().loadMainImage(programPath(picture + QStringLiteral(".jpg")));
}

void TFSDM::RecordFormName(const QString& name)
{
    // The qualification is needed: without it the name would mean this member, which would call
    // itself without end.
    velmora::RecordFormName(name);
}

QDateTime TFSDM::SQLLookupDate(const QString& sql, TVelmoraDB* connection)
{
    QDateTime result;
    try {
        qL.close();
        qL.setDB(connection ? connection : &DB);
        qL.setCommandText(sql);
        qL.open();
        if (!qL.isEmpty() && qL.fieldCount() > 0)
            result = qL.field(0).asDateTime();
    } catch (const AppError& e) {
        ReportError(QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + e.message());
    }
    // Reached after an error as well, so qL is not left open with rows for its next user; the
    // value has already been taken out.
    qL.close();
    return result;
}

// A result of 0 can mean a count of zero, no row or a failed query; the caller cannot tell them
// apart. Unlike SQLLookupDate, it runs on DB alone.
int TFSDM::SQLCount(const QString& sql)
{
    int result = 0;
    try {
        qL.close();
        qL.setDB(&DB);
        qL.setCommandText(sql);
        qL.open();
        if (!qL.isEmpty() && qL.fieldCount() > 0)
            result = qL.field(0).asInteger();
    } catch (const AppError& e) {
        ShowMsg(e.message());
        result = 0;
    }
    qL.close();
    return result;
}

void TFSDM::tUserNewRecord(DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("YETKISI")).setValue(7);
}

// Runs before the user's row is removed, while KODU can still be read from the current record to
// find the matching USERD rows.
void TFSDM::tUserBeforeDelete(DataSet& dataSet)
{
    if (!Confirm(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        ShowError(QStringLiteral("İşlem iptal Edildi"));
    RunSQL(QStringLiteral("DELETE FROM USERD WHERE KODU=") + SQLQuote(dataSet.fieldByName(QStringLiteral("KODU")).asString()));
}

void TFSDM::tMesajNewRecord(DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("GONDEREN")).setValue(User);
    // Date and time of the computer's clock, unlike the rate records below, which take the
    // business date.
    dataSet.fieldByName(QStringLiteral("TARIH")).setValue(Clock::instance().now());
    dataSet.fieldByName(QStringLiteral("OKUNDU")).setValue(0);
}

void TFSDM::tDovizAfterOpen(DataSet& dataSet)
{
    // An empty result proves an empty table only without a WHERE; under a filter the currencies
    // may exist unseen, and adding them would make duplicates.
    if (StoredStatement(dataSet.commandText()).hasWhere() || !dataSet.isEmpty())
        return;
    for (const char* code : {"TL", "USD", "EURO", "GBP"}) {
        dataSet.append();
        dataSet.fieldByName(QStringLiteral("KODU")).setValue(QString::fromLatin1(code));
        dataSet.post();
    }
}

void TFSDM::tSubeAfterOpen(DataSet& dataSet)
{
    // The references are taken once and read again after each move, as the fields follow the
    // dataset's current row.
    const DataField& name = dataSet.fieldByName(QStringLiteral("SUBEADI"));
    const DataField& code = dataSet.fieldByName(QStringLiteral("SUBEKODU"));
    const DataField& id = dataSet.fieldByName(QStringLiteral("SUBEID"));
    repSubeSec.clear();
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        repSubeSec.push_back({name.asString(), code.asString(), id.value()});
    // The loop ends behind the last row; this puts the cursor back on the first for whoever opened
    // the set.
    dataSet.first();
}

// When the business date and the computer's day differ, a new rate is filed under the day in
// PTARIH. ProgramDate reads on other datasets, so the record being added is not disturbed.
void TFSDM::tDovizDNewRecord(DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("TARIH")).setValue(ProgramDate());
}

// tKurGir writes to the same table as tDovizD, so both ways of entering rates start from the same
// day.
void TFSDM::tKurGirNewRecord(DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("TARIH")).setValue(ProgramDate());
}

} // namespace velmora
