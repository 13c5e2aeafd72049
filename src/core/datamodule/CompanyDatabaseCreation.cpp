/*
 * Creates a company database in one fixed order: ADOdb, connected to master, checks the name and
 * creates the database, then DB connects to it for the tables and the company record. The refusals
 * rely on ShowError leaving the function, as no return follows them.
 */
#include "core/datamodule/CompanyDatabaseCreation.h"

#include "core/datamodule/TFSDM.h"
#include "core/feedback/Prompter.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"

namespace velmora {

bool DMDatabaseYarat(QString sk)
{
    if (!ServerConfigured())
        ShowError(QStringLiteral("SQL Server Gereklidir."));
    if (sk.isEmpty())
        sk = Prompter::instance()
                 .askText(QStringLiteral("Bilgi Sor"), QStringLiteral("Şirket Adını Giriniz "), QString())
                 .value_or(QString());
    if (sk.trimmed().isEmpty())
        return false;
    if (!FSDM)
        throw AppError(QStringLiteral("Veritabanı oluşturulamadı; standart veri modülü yok."));
    TFSDM& dm = *FSDM;
    LoadConnectionSettings();
    dm.ADOdb.close();
    dm.ADOdb.setConnectionString(BuildConnectionString(QStringLiteral("master")));
    dm.ADOdb.open();
    if (ServerDatabaseExists(dm.ADOdb, sk))
        ShowError(QStringLiteral("Bu veritabanı zaten mevcut!"));
    CreateServerDatabase(dm.ADOdb, sk);
    dm.ADOdb.close();
    dm.DB.close();

    // PrepareConnection takes this string before it looks at ChosenDatabase, so a string left from
    // an earlier login would win over the new name.
    CompanyConnectionString.clear();
    ChosenDatabase = sk; // the next connect of DB goes to the new database
    InstallCompanySchema(dm.DB, dm.TSAYACLAR, dm.tCONFIG);
    RecordCompanyDatabase(dm.DB, sk, dm.DB.connectionString());
    if (DatabaseName.isEmpty()
        || Confirm(QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")))
        SetDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), sk);
    // The choice held only for the installation; with it cleared and DB closed, PrepareConnection
    // goes back to DatabaseName.
    ChosenDatabase.clear();
    dm.DB.close();
    dm.ShowLoginStatus();
    return true;
}

} // namespace velmora
