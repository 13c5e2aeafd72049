#include "core/login/CompanyList.h"

#include "core/data/PlainMessage.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/TFSDM.h"
#include "core/login/CompanyConnection.h"
#include "core/logs/ErrorLog.h"
#include "core/schema/SchemaUpkeep.h"
#include "platform/Errors.h"

namespace velmora {

QList<Company> LoadCompanies()
{
    TDDSet& list = FSDM->tSIRKETLER;
    list.close();
    list.setCommandText(QStringLiteral("SELECT  * FROM [SIRKETLER]"));
    list.open();
    QList<Company> companies;
    for (list.first(); !list.eof(); list.next()) {
        companies.append({list.fieldByName(QStringLiteral("SIRKETID")).asInteger(),
                          list.fieldByName(QStringLiteral("SIRKETADI")).asString(),
                          list.fieldByName(QStringLiteral("SIRKETCS")).asString()});
    }
    return companies;
}

void EnsureCompanyTable()
{
    TVelmoraDB& setup = FSDM->DBSetup;
    try {
        if (!SchemaUpkeep::ensureTable(setup, companyListTable()))
            return;
        // Bound: the connection string carries the server password.
        setup.executeStatement(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES (?,?)"),
                               {ActiveDatabaseName, FSDM->DB.connectionString()});
    } catch (const AppError& e) {
        showPlainMessage(e.message());
    }
}

void UseCompanyConnection(const QString& storedText)
{
    const QString text = CompanyConnectionText(storedText);
    TVelmoraDB& db = FSDM->DB;
    const QString previousCompany = CompanyConnectionString;
    const QString previousString = db.connectionString();
    CompanyConnectionString = text;
    try {
        db.close();
        db.setConnectionString(QString());
        // Prepared here as well: the login may run inside the main connection's own connect,
        // where a nested open does not prepare again.
        PrepareMainConnection(db);
        db.open();
    } catch (...) {
        CompanyConnectionString = previousCompany;
        db.close();
        db.setConnectionString(previousString);
        try {
            db.open();
        } catch (const AppError& e) {
            // The company's error is the one to show; the failed return goes to the log.
            WriteErrorLog(e.message());
        }
        throw;
    }
}

} // namespace velmora
