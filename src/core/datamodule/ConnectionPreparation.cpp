#include "core/datamodule/ConnectionPreparation.h"

#include "core/data/ConnectionTarget.h"
#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora {
namespace {

std::function<void()>& databaseChoiceDialog()
{
    static std::function<void()> dialog;
    return dialog;
}

// Times the dialog has been opened, so a connect knows whether it has asked already.
int& databaseChoiceOpenings()
{
    static int openings = 0;
    return openings;
}

void openDatabaseChoice()
{
    if (!databaseChoiceDialog())
        return;
    ++databaseChoiceOpenings();
    databaseChoiceDialog()();
}

} // namespace

void setDatabaseChoiceDialog(std::function<void()> dialog)
{
    databaseChoiceDialog() = std::move(dialog);
}

bool SetDatabaseConnection(TVelmoraDB& db, const QString& database)
{
    db.close();
    QDir::setCurrent(programFolder());
    // The server's string stands even when empty (nothing is known yet, and the choice
    // follows); without a file named, the local connection keeps its string.
    if (ServerConfigured() || !database.isEmpty())
        db.setConnectionString(ConfiguredConnectionString(database));
    return !db.connectionString().isEmpty();
}

void PrepareConnection(TVelmoraDB& db)
{
    if (!CompanyConnectionString.isEmpty()) {
        db.close();
        db.setConnectionString(CompanyConnectionString);
        return;
    }
    LoadConnectionSettings();
    ActiveDatabaseName = ChosenDatabase.isEmpty() ? DatabaseName : ChosenDatabase;
    if (!SetDatabaseConnection(db, ActiveDatabaseName))
        openDatabaseChoice();
}

void ConnectAtStart(TVelmoraDB& db)
{
    const int openings = databaseChoiceOpenings();
    try {
        db.open();
        return;
    } catch (const AppError& e) {
        // The user has already been asked for a database in this connect: the error is the
        // answer to that choice, for the caller to show.
        if (databaseChoiceOpenings() != openings || !databaseChoiceDialog())
            throw;
        ShowMsg(e.message());
    }
    openDatabaseChoice();
    if (!db.connected())
        throw SilentAbort();
}

QString ApplicationNamePart()
{
    QString user = MachineIdentity::userName();
    if (user.isEmpty())
        user = QStringLiteral("Unknown");
    const QString name = QCoreApplication::applicationName() + QLatin1Char(' ') + QStringLiteral(VELMORA_VERSION_TEXT)
        + QLatin1Char(' ') + ComputerName() + QLatin1Char('\\') + user;
    return QStringLiteral(";Application Name = ") + connectionStringValue(name);
}

void PrepareMainConnection(TVelmoraDB& db)
{
    PrepareConnection(db);
    if (!db.connected())
        db.setConnectionString(db.connectionString() + ApplicationNamePart());
}

void PrepareSetupConnection(TVelmoraDB& setup)
{
    if (ServerConfigured())
        SetDatabaseConnection(setup, QStringLiteral("RAVUVIRIVA"));
}

void PrepareCentralReportConnection(TVelmoraDB& central)
{
    const QString text = GetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"), QString()).trimmed();
    if (text.isEmpty())
        throw AppError(QStringLiteral("Merkez rapor veritabanı tanımlı değil."));
    if (!ConnectionTarget::fromConnectionString(text).sameDatabase(central.target()))
        central.setConnectionString(text);
}

void PrepareBranchConnection(TVelmoraDB& branch, TVelmoraDB& main, const QString& branchId)
{
    if (branchId.isEmpty())
        ShowError(QStringLiteral("Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz."));
    branch.setConnectionString(
        main.scalar(QStringLiteral("SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID=?"), {branchId}).toString());
}

void BranchConnectionAfterConnect(TVelmoraDB& branch)
{
    // The enterprise database is the accounting's: a table it does not have is not ours to make.
    for (const AddedColumn& added : branchRunTimeColumns()) {
        if (branch.tableExists(added.table))
            SchemaUpkeep::ensureColumns(branch, added.table, {added.column});
    }
}

} // namespace velmora
