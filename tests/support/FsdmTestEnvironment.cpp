/*
 * Sets up and takes down the surroundings of a standard data module for one test. The constructor
 * fixes clock, prompts and machine names, resets the globals, writes the ini file, loads it,
 * builds the database file and creates the module last. The module, the globals and the current
 * folder are shared by the process or depend on each other, so the order of these steps matters.
 */
#include "support/FsdmTestEnvironment.h"

#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/settings/ProgramGlobals.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsStore.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/MainWindowStatusOutput.h"
#include "core/ui/SkinLook.h"
#include "core/ui/WidgetProgramLook.h"
#include "core/feedback/StatusOutput.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/MachineIdentity.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// One value for the whole process: a second environment alive at the same time would overwrite the
// folder the first one goes back to.
QString& savedWorkingFolder()
{
    static QString folder;
    return folder;
}

} // namespace

FsdmTestEnvironment::FsdmTestEnvironment()
    : FsdmTestEnvironment(Options())
{
}

FsdmTestEnvironment::FsdmTestEnvironment(const Options& options)
    : m_options(options)
    , m_clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))
    , m_lookScope(WidgetProgramLook::shared())
    , m_statusScope(MainWindowStatusOutput::shared())
{
    savedWorkingFolder() = QDir::currentPath();
    m_clockScope = std::make_unique<ScopedClock>(m_clock);
    m_prompterScope = std::make_unique<ScopedPrompter>(m_prompter);
    MachineIdentity::setComputerNameOverride(QStringLiteral("RESEPSIYON"));
    MachineIdentity::setUserNameOverride(QStringLiteral("resepsiyon"));
    // Must come before the ini file is loaded, or it would wipe what LoadConnectionSettings()
    // sets. It also sets DbIniSection to "Hotel", the section name written below.
    resetGlobals();
    m_folder.writeFile(QStringLiteral("Database.Ini"),
                       CodePage::fromUnicode(QStringLiteral("[Database]\r\nSQL Server 2000=0\r\n"
                                                            "[Hotel]\r\nVeri Tabanı Dosyası=DB\\VELMORA.MDB\r\n")));
    LoadConnectionSettings(); // as the start-up does first: the local file, not SQL Server
    // Set after resetGlobals(), which clears it. It is true just when no file is made here;
    // createTables then has no effect.
    LocalFileFirstStart = !m_options.createFile;
    if (m_options.createFile) {
        // A connection of its own, closed before createModule(), so the module meets a finished
        // file.
        TVelmoraDB creator(QStringLiteral("FsdmTestSchema"));
        creator.createLocalFile = true;
        creator.setConnectionString(connectionString());
        creator.open();
        if (m_options.createTables) {
            creator.beginTransaction(); // one write of the file, not one per statement
            for (const QString& sql : EmbeddedSchemaStatements())
                creator.executeStatement(sql);
            creator.commitTransaction();
        }
        creator.close();
    }
    createModule();
}

FsdmTestEnvironment::~FsdmTestEnvironment()
{
    // The module goes first, while the clock, prompter, look and status scopes still stand; as
    // members they are destroyed after this body.
    m_fsdm.reset();
    resetGlobals();
    MachineIdentity::setComputerNameOverride(QString());
    MachineIdentity::setUserNameOverride(QString());
    QDir::setCurrent(savedWorkingFolder());
}

void FsdmTestEnvironment::resetGlobals()
{
    ProgName = QStringLiteral("ZOVER");
    DbIniSection = QStringLiteral("Hotel");
    CompanyConnectionString.clear();
    ChosenDatabase.clear();
    DatabaseName.clear();
    // Only a starting value: in the constructor the ini file loaded afterwards selects the local
    // file.
    IsSqlServer = true;
    LocalFileFirstStart = false;
    ConfigCacheActive = false;
    ConfigTraceActive = false;
    ClearConfigCache();
    SQLTraceActive = false;
    UserLanguage = QStringLiteral("tr");
    TranslationActive = false;
    UserG.clear();
    UserLevel = 0;
    BranchId = 0;
    RightsActive = true;
    MdiMode = true;
    SaveFormCaptions = false;
    NoRightMessage.clear();
    DefaultMaxRecords = QStringLiteral("1000");
    LocalCurrencyCode = QStringLiteral("TL");
    BaseCurrency = QStringLiteral("TL");
    FormatSettings::reset();
    // The start-up applies a skin from the settings; the next test starts with the default.
    if (CurrentSkinName() != QLatin1String("Blue") || NativeStyleActive())
        ApplySkin(QStringLiteral("Blue"), false);
}

void FsdmTestEnvironment::createModule()
{
    m_fsdm = std::make_unique<TFSDM>();
    if (m_options.runStartUp)
        m_fsdm->DataModuleCreate();
}

// The old module must be gone first, since the assignment in createModule() would build the new
// one while the old still lived. Only the settings cache is cleared; other globals, such as user
// and language, stay as the test left them. References from fsdm() or db() taken before are dead
// afterwards.
void FsdmTestEnvironment::restart()
{
    m_fsdm.reset();
    ClearConfigCache();
    ConfigCacheActive = false;
    createModule();
}

// The path matches the one written to Database.Ini, so the creator and second connections reach
// the module's file.
QString FsdmTestEnvironment::connectionString()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB;Persist Security Info=False");
}

std::unique_ptr<TVelmoraDB> FsdmTestEnvironment::openSecondConnection(const QString& componentName) const
{
    auto db = std::make_unique<TVelmoraDB>(componentName);
    db->setConnectionString(connectionString());
    db->open();
    return db;
}

void FsdmTestEnvironment::run(const QStringList& statements)
{
    for (const QString& sql : statements) {
        // Caught per statement, so the remaining ones still run after a failure.
        try {
            db().executeStatement(sql);
        } catch (const AppError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        }
    }
}

// Errors are not caught here, unlike in run(). Since count() converts this text, no row, NULL and
// text that is no number all count as 0.
QString FsdmTestEnvironment::text(const QString& sql)
{
    return db().scalar(sql).toString();
}

} // namespace velmora::test
