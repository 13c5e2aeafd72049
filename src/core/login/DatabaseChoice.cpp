/*
 * Moves the program to another database: the choice goes into the settings file, the cached
 * settings are dropped, and FSDM->DB is reopened from what the file now says. The select and
 * create paths meet in ConnectChosenDatabase, which takes no database name but works from the
 * settings and the globals ChosenDatabase and ActiveDatabaseName, so these must be in place before
 * it runs. The checks abort through ShowError and therefore belong before the first write. Whether
 * the current user is valid in the new database is a separate step, CheckUserAfterChoice, to be
 * run once the connection is open.
 */
#include "core/login/DatabaseChoice.h"

#include "core/data/ConnectionTarget.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/CompanyDatabaseCreation.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/Translate.h"
#include "core/login/LoginDialog.h"
#include "core/login/ResultColumns.h"
#include "core/logs/ErrorLog.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/util/SystemLanguage.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace velmora {
namespace {

const QString ServerSection = QStringLiteral("SQL Server Params");

// A choice of a file that cannot be opened puts the settings file back as it was and
// connects again to the database it names: neither the file nor the main connection is left
// on a database nobody can open.
void chooseOrKeepSettings(const std::function<void()>& writeAndConnect)
{
    const QString path = programPath(QStringLiteral("Database.Ini"));
    QFile file(path);
    // Remembered because the way back differs: a file that was there gets its old bytes again, one
    // that was not is removed. The bytes are read before writeAndConnect runs, so an unreadable
    // file stops the choice with nothing changed.
    const bool existed = file.exists();
    QByteArray before;
    if (existed) {
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Dosya okunamadı: %1").arg(QDir::toNativeSeparators(path)));
        before = file.readAll();
        file.close();
    }
    const QString chosenBefore = ChosenDatabase;
    try {
        writeAndConnect();
    } catch (const AppError&) {
        QString reason;
        // A failed restoration is only logged, so that the error which caused it still reaches the
        // caller. The reason stays empty when it was the removal that failed.
        if (existed ? !FileWriter::replaceFile(path, before, true, &reason) : !QFile::remove(path))
            WriteErrorLog(QStringLiteral("Dosyaya yazılamadı: %1 %2").arg(QDir::toNativeSeparators(path), reason));
        ChosenDatabase = chosenBefore;
        try {
            // False keeps the ChosenDatabase restored just above; the default would clear it and
            // connect to the database named in the settings instead.
            ConnectChosenDatabase(false);
        } catch (const AppError& again) {
            WriteErrorLog(again.message());
        }
        // The inner handler has ended by now, so this passes on the first error, not the one from
        // reconnecting.
        throw;
    }
}

QString byLanguage(const char* turkish, const char* english)
{
    // The system language picks the source text, and Translate may still replace it by the user's
    // language. Without a dictionary entry the picked text is shown as it is.
    return Translate(IsTurkishSystem() ? QString::fromUtf8(turkish) : QString::fromUtf8(english));
}

} // namespace

QString MasterConnectionString(const ServerLogin& login)
{
    // Both forms begin and end with ";", so the keys before and after can be joined without
    // separators of their own.
    const QString passwordPart = login.password.isEmpty()
        ? QStringLiteral(";Persist Security Info=False;")
        : QStringLiteral(";Password=") + connectionStringValue(login.password)
            + QStringLiteral(";Persist Security Info=True;");
    return QStringLiteral("Provider=SQLOLEDB;User ID=") + connectionStringValue(login.user) + passwordPart
        + QStringLiteral("Initial Catalog=master;Data Source=") + connectionStringValue(login.server);
}

QString ServerDatabaseListSql()
{
    // The table sysdatabases belongs to "master", so the query is meant for a connection made with
    // MasterConnectionString.
    return QStringLiteral("SELECT TOP 1000 name FROM sysdatabases WHERE name NOT IN "
                          "('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')");
}

void CheckServerLogin(const ServerLogin& login)
{
    if (login.server.isEmpty())
        ShowError(byLanguage("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
    if (login.user.isEmpty())
        ShowError(byLanguage("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.",
                             "Please Enter SQL User Name and Password"));
}

QStringList ListServerDatabases(const ServerLogin& login)
{
    // A connection of its own, so that looking through a server leaves FSDM->DB where it is.
    TVelmoraDB master(QStringLiteral("DBC"));
    master.setConnectionString(MasterConnectionString(login));
    const QueryResult result = master.execute(ServerDatabaseListSql());
    QStringList names;
    for (const auto& row : result.rows)
        names.append(row.value(0).toString());
    return names;
}

QStringList LocalDatabaseFiles()
{
    const QDir folder(programPath(QStringLiteral("DB")));
    // QDir matches name filters without regard to case unless told otherwise, so "OTEL.MDB" is
    // found too. A missing folder gives an empty list.
    return folder.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void CheckServerSelection(const ServerLogin& login, bool databasesListed, const QString& database)
{
    if (login.server.isEmpty())
        ShowError(Translate(QStringLiteral("Önce Server Adını Yazınız")));
    if (login.user.isEmpty())
        ShowError(Translate(QStringLiteral("Önce User Adını Yazınız")));
    // A database name alone is not enough: the list must have been read from the server first.
    if (!databasesListed || database.isEmpty())
        ShowError(Translate(QStringLiteral("Önce Databaseleri Seçiniz")));
}

void CheckLocalSelection(const QString& fileName)
{
    if (fileName.isEmpty())
        ShowError(Translate(QStringLiteral("Önce Veritabanı Dosyasını Seçiniz")));
}

bool ConfirmDefaultDatabase(const QString& name)
{
    return ConfirmBox(Translate(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ")) + name
                      + QLatin1Char('\n')
                      + Translate(QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! "
                                                 "Emin misiniz ?"),
                                  true));
}

void WriteServerChoice(const ServerLogin& login, const QString& database)
{
    WriteDatabaseKind(true);
    SetDatabaseIni(ServerSection, QStringLiteral("Server Name"), login.server);
    // An empty name leaves the key already in the file alone. CreateServerDatabase relies on this,
    // as its database does not exist yet when the login is written.
    if (!database.isEmpty())
        SetDatabaseIni(ServerSection, QStringLiteral("Database Name"), database);
    SetDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"), ScramblePassword(login.password));
    SetDatabaseIni(ServerSection, QStringLiteral("Login Name"), login.user);
}

void WriteLocalChoice(const QString& fileName)
{
    WriteDatabaseKind(false);
    // The path stored next is relative, and relative paths resolve against the current folder.
    QDir::setCurrent(programFolder());
    SetDatabaseIni(DbIniSection, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\") + fileName);
}

void ConnectChosenDatabase(bool clearChosen)
{
    // The cache has to go before LoadConnectionSettings, or the values from before the write could
    // be read again.
    ClearConfigCache();
    CompanyConnectionString.clear();
    if (clearChosen)
        ChosenDatabase.clear();
    LoadConnectionSettings();
    TVelmoraDB& db = FSDM->DB;
    db.close();
    // Prepared here, not left to the connection's own preparation: the dialog usually runs
    // inside that preparation, where a nested open connects with the string as it is.
    ActiveDatabaseName = ChosenDatabase.isEmpty() ? DatabaseName : ChosenDatabase;
    // Incomplete settings are thrown as an AppError, which chooseOrKeepSettings takes as a reason
    // to go back to the earlier file.
    if (!SetDatabaseConnection(db, ActiveDatabaseName))
        throw AppError(QStringLiteral("Seçilen veritabanının bağlantı bilgisi eksik."));
    // Appended after SetDatabaseConnection has set the string and before the open that uses it.
    db.setConnectionString(db.connectionString() + ApplicationNamePart());
    db.open();
    // Reached only when the open did not throw, so a failed connection does not switch the rights
    // on.
    RightsActive = true;
    FSDM->ShowLoginStatus();
}

bool KeepCurrentUser()
{
    QueryResult found;
    try {
        found = FSDM->DB.execute(
            QStringLiteral("SELECT * FROM [USER] WHERE KODU=? AND (SIFRESI=? OR SIFRESI IS NULL)"),
            {FSDM->User, FSDM->UserSifre});
    } catch (const AppError&) {
        return false; // no user table there: the login finds out for itself
    }
    if (found.rows.empty())
        return false;
    const QString group = FirstRowValue(found, QStringLiteral("GRUBU")).toString();
    // A user without a group forms a group of their own, under their user code. These session
    // values are replaced only after a row was found; on false they stay as they were.
    FSDM->UserG = group.isEmpty() ? FSDM->User : group;
    FSDM->UserName = FirstRowValue(found, QStringLiteral("ADI")).toString();
    UserLevel = FirstRowValue(found, QStringLiteral("YETKISI")).toInt();
    return true;
}

void CheckUserAfterChoice(bool onlyForKnownUser)
{
    if (KeepCurrentUser())
        return;
    // With onlyForKnownUser and nobody logged in yet, no dialog opens here.
    if (onlyForKnownUser && FSDM->User.isEmpty())
        return;
    OpenLoginDialog();
}

void ChooseServerDatabase(const ServerLogin& login, const QString& database)
{
    // A server out of reach may be back soon: its keys stay written.
    FSDM->DB.close();
    WriteServerChoice(login, database);
    ConnectChosenDatabase();
}

void ChooseLocalFile(const QString& fileName)
{
    // Closing and writing are inside the guarded step too, so an AppError from the write also
    // brings back the old file and connection.
    chooseOrKeepSettings([&] {
        FSDM->DB.close();
        WriteLocalChoice(fileName);
        ConnectChosenDatabase();
    });
}

void CheckNewDatabaseName(const QString& name, const QStringList& existing)
{
    if (name.isEmpty())
        ShowError(QStringLiteral("Please Enter New Database Name"));
    if (existing.contains(name, Qt::CaseInsensitive))
        ShowError(QStringLiteral("Please Enter A Different Database Name"));
}

QString NewLocalFileName(const QString& name)
{
    // The suffix is what follows the last dot: "Otel" becomes "Otel.MDB", while "Otel.mdb" stays
    // as typed.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".MDB") : name;
}

void CreateLocalDatabase(const QString& name)
{
    const QString trimmed = name.trimmed();
    // The empty list limits this call to the test for an empty name. Duplicates are tested below
    // on the full file name, so "otel" is refused as "otel.MDB" when "Otel.mdb" exists.
    CheckNewDatabaseName(trimmed, {});
    // A plain file name: no folder part, nothing hidden.
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1Char(':'))
        || trimmed.startsWith(QLatin1Char('.')))
        ShowError(QStringLiteral("Please Enter A Different Database Name"));
    const QString fileName = NewLocalFileName(trimmed);
    CheckNewDatabaseName(fileName, LocalDatabaseFiles());
    // The folder must exist before the database file can be created in it.
    ensureProgramSubFolder(QStringLiteral("DB"));
    CreateEmbeddedDatabase(LocalFileConnectionString(QStringLiteral("DB\\") + fileName));
    ChooseLocalFile(fileName);
}

void CreateServerDatabase(const ServerLogin& login, const QString& name)
{
    FSDM->DB.close();
    WriteServerChoice(login, QString());
    ClearConfigCache();
    CompanyConnectionString.clear();
    // The new name is held in memory only at this point, since WriteServerChoice was given no
    // database.
    ChosenDatabase = name;
    LoadConnectionSettings();
    // The creation connects FSDM->DB to the new database; inside the main connection's own
    // preparation that connect takes the string as it stands, so it is set here.
    SetDatabaseConnection(FSDM->DB, name);
    if (!DMDatabaseYarat(name))
        return;
    // False keeps ChosenDatabase on the new name; clearing it would connect to the database named
    // in the settings.
    ConnectChosenDatabase(false);
    try {
        // Needs the connection just opened, as the tables belong in the new database. Only
        // SilentAbort is absorbed; other errors pass on.
        PrepareDictionaryTables();
    } catch (const SilentAbort&) {
        // shown already; the new database is in use
    }
}

void ShowDecodedPassword()
{
    const std::optional<QString> text
        = Prompter::instance().askText(QStringLiteral("Decode Edilecek"), QStringLiteral("Sifre"), QString());
    // A cancelled prompt gives no value and shows nothing.
    if (text)
        ShowMsg(UnscramblePassword(*text));
}

} // namespace velmora
