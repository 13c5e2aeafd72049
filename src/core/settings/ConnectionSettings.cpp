/*
 * Keeps the connection settings in program globals and turns them into OLE DB and ODBC connection
 * strings. LoadConnectionSettings fills the globals from the settings file, and
 * BuildConnectionString runs it again before each server string, so a changed file counts at the
 * next build. ConfiguredConnectionString picks server or local file from IsSqlServer as it stands,
 * so the settings must be loaded before it. The last two functions go the other way and read a
 * name back out of a finished string.
 */
#include "core/settings/ConnectionSettings.h"

#include "core/data/ConnectionTarget.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/IniRoutines.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {
namespace {

const QString ServerSection = QStringLiteral("SQL Server Params");

// The settings file must be readable before a default is written into it: writing a
// default into a file that could not be read would replace what it holds.
void checkSettingsFile()
{
    const QString path = programPath(QStringLiteral("Database.Ini"));
    const QFileInfo info(path);
    // A missing file passes: the reads that follow create it with defaults.
    if (!info.exists())
        return;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Bağlantı ayarları dosyası okunamıyor: %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = file.readAll();
    // UTF-16 text holds a zero byte in each plain Latin character, so a byte order mark exempts
    // the file; without one, a zero byte means binary content.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16 && bytes.contains('\0'))
        throw AppError(QStringLiteral("Bağlantı ayarları dosyası bozuk: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void LoadConnectionSettings()
{
    // ReadIniValue turns a read error into the default, so an unreadable file has to stop the load
    // here.
    checkSettingsFile();
    // A first start (no settings file yet) runs on the embedded local database, which the
    // data module creates; a settings file without the key keeps the server as it always did.
    const bool firstStart = !QFileInfo::exists(programPath(QStringLiteral("Database.Ini")));
    // Once true it stays true for the run: the reads below create the file, so a second load no
    // longer sees a first start.
    LocalFileFirstStart = LocalFileFirstStart || firstStart;
    IsSqlServer = GetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                 firstStart ? QStringLiteral("0") : QStringLiteral("1"))
        == QLatin1String("1");
    SqlServerName = GetDatabaseIni(ServerSection, QStringLiteral("Server Name"), LocalServerInstance());
    // The local file uses no password: a damaged stored one must not stop its start.
    if (!IsSqlServer)
        SqlPassword.clear();
    else if (SqlServerName.contains(LocalInstanceName))
        SqlPassword = GetDatabaseIni(ServerSection, QStringLiteral("Numeric Pswd Encrypted"), QStringLiteral("73958364"));
    else
        SqlPassword = StoredSqlPassword();
    SqlLoginName = GetDatabaseIni(ServerSection, QStringLiteral("Login Name"), QStringLiteral("SA"));
    // The result is dropped: the call is made for its side effect of writing "1" when the key is
    // missing.
    GetDatabaseIni(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), QStringLiteral("1"));
    // The leading ";" ends the login value and the trailing one ends this part, so
    // BuildConnectionString joins the pieces without adding any.
    SqlPasswordPart = SqlPassword.isEmpty()
        ? QStringLiteral(";Persist Security Info=False;")
        : QStringLiteral(";Password=") + connectionStringValue(SqlPassword) + QStringLiteral(";Persist Security Info=True;");
    DatabaseName = IsSqlServer
        ? GetDatabaseIni(ServerSection, QStringLiteral("Database Name"), QString())
        : GetDatabaseIni(DbIniSection, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\VELMORA.MDB"));
}

QString StoredSqlPassword()
{
    QString scrambled = GetDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"), QString());
    const QString plain = GetDatabaseIni(ServerSection, QStringLiteral("Numeric Pswd Encrypted"), QString());
    // Runs only while the scrambled key is empty, so a scrambled password already stored wins over
    // the plain one.
    if (scrambled.isEmpty() && !plain.isEmpty()) {
        SetDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"), ScramblePassword(plain));
        scrambled = GetDatabaseIni(ServerSection, QStringLiteral("Pswd Encrypted"), QString());
    }
    return UnscramblePassword(scrambled);
}

QString ComputerName()
{
    const QString name = MachineIdentity::computerName();
    return name.size() < 50 ? name : QString();
}

QString LocalServerInstance()
{
    // No SQL Server instance is ever installed beside this program on this platform.
    return QString();
}

QString ScramblePassword(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        // Codes 23 to 1012 yield the three characters UnscramblePassword cuts by: "a" is 97, gives
        // 84 and becomes "084"; "z" is 122 and gives "109".
        QString piece = QString::number(static_cast<int>(c.unicode()) - 13);
        if (piece.size() < 3)
            piece.prepend(QLatin1Char('0'));
        result.prepend(piece);
    }
    return result;
}

QString UnscramblePassword(const QString& text)
{
    QString result;
    // Groups are read from the left but prepended, which undoes the reversed order: "086085084"
    // gives "c", then "bc", then "abc".
    for (qsizetype i = 0; i + 3 <= text.size(); i += 3) {
        const QString group = text.mid(i, 3);
        bool ok = false;
        const int code = group.toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("'%1' geçerli bir tamsayı değil.").arg(group));
        result.prepend(QChar(static_cast<char16_t>(code + 13)));
    }
    return result;
}

QString BuildConnectionString(const QString& database)
{
    LoadConnectionSettings();
    const QString name = database.isEmpty() ? DatabaseName : database;
    if (SqlLoginName.isEmpty() || name.isEmpty() || SqlServerName.isEmpty())
        return QString();
    // The server name ends the string with no ";" after it, so ConnectionDataSourceOf reads an
    // unquoted server as empty.
    return QStringLiteral("Provider=SQLOLEDB;User ID=") + connectionStringValue(SqlLoginName) + SqlPasswordPart
        + QStringLiteral("Initial Catalog=") + connectionStringValue(name) + QStringLiteral(";Data Source=")
        + connectionStringValue(SqlServerName);
}

QString BuildOdbcConnectionString(const QString& database)
{
    const QString text = BuildConnectionString(database);
    // Derived from the finished OLE DB string, so both forms share one set of settings and one
    // rule for when the result is empty.
    return text.isEmpty() ? QString() : ConnectionTarget::fromConnectionString(text).odbcConnectionString();
}

QString LocalFileConnectionString(const QString& windowsRelativePath)
{
    // Quoted like every other value: a ";" in the folder or the file name stays part of the path.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
        + connectionStringValue(programFolder() + QLatin1Char('/') + windowsRelativePath)
        + QStringLiteral(";Persist Security Info=False");
}

QString ConfiguredConnectionString(const QString& database)
{
    if (IsSqlServer)
        return BuildConnectionString(database);
    return database.isEmpty() ? QString() : LocalFileConnectionString(database);
}

bool ServerConfigured()
{
    return IsSqlServer;
}

void WriteDatabaseKind(bool sqlServer)
{
    SetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                   sqlServer ? QStringLiteral("1") : QStringLiteral("0"));
    // Set after the write: SetDatabaseIni throws when the file cannot be written, and the global
    // then keeps its old value.
    IsSqlServer = sqlServer;
}

QString ConnectionDatabaseName(const TVelmoraDB& connection)
{
    const QString text = connection.connectionString();
    if (text.isEmpty())
        return QString();
    const ConnectionTarget target = connection.target();
    if (target.kind == ConnectionTarget::Kind::SqlServer && !target.database.isEmpty())
        return target.database;
    // Keeps the "No Database Selected" text of ConnectionDataSourceOf from being returned as a
    // file name.
    if (!text.contains(QLatin1String("Data Source=")))
        return QString();
    const QString path = ConnectionDataSourceOf(text);
    // Both separators count, since LocalFileConnectionString joins with "/" while the relative
    // part may use "\". With neither present the maximum is -1 and the whole text is returned.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(slash + 1);
}

QString ConnectionDataSourceOf(const QString& connectionString)
{
    const QString marker = QStringLiteral("Data Source=");
    const qsizetype at = connectionString.indexOf(marker, 0, Qt::CaseInsensitive);
    if (connectionString.isEmpty() || at < 0)
        return QStringLiteral("No Database Selected");
    const qsizetype from = at + marker.size();
    // A quoted value may itself contain ";", so it goes to the full parser instead of being cut at
    // the next one.
    if (from < connectionString.size() && connectionString.at(from) == QLatin1Char('"'))
        return parseConnectionString(connectionString).value(QStringLiteral("DATA SOURCE"));
    const qsizetype end = connectionString.indexOf(QLatin1Char(';'), from);
    // Without a ";" after it the data source reads as empty, as the system has it.
    return end < 0 ? QString() : connectionString.mid(from, end - from);
}

} // namespace velmora
