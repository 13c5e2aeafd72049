#include "core/datamodule/TFSDM.h"
#include "core/feedback/WaitStatus.h"

#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/DataModuleIdentity.h"
#include "core/settings/IniRoutines.h"
#include "core/util/ProgramFolders.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsStore.h"
#include "core/logs/SlowStatementLog.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/StartupSettings.h"
#include "core/datamodule/ProgramLook.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/SqlRightsSource.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/ProgramFolder.h"

namespace velmora {

QString SkinOfDay(const QDate& date)
{
    static const char* const Cycle[] = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins", "Xmas2008Blue"};
    // Whole days since the date-time day zero, 1899-12-30.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    return QString::fromLatin1(Cycle[((days % 5) + 5) % 5]);
}

void TFSDM::DataModuleCreate()
{
    CompanyConnectionString.clear();
    LocalInstanceName = QStringLiteral("ZIVRASQL");
    RprFolderName = QStringLiteral("RPR");
    Fr3FolderName = QStringLiteral("FR3");
    FrfFolderName = QStringLiteral("FRF");
    DefaultMaxRecords = QStringLiteral("1000");
    ReportPrinter.clear();
    UserLevel = 0;
    ChosenDatabase.clear();

    LoadConnectionSettings();
    // Everything below reads the database: a database that cannot be opened is shown once,
    // before the first read, not at every read.
    ConnectAtStart(DB);
    SetDictionaryConnection(&DictionaryDB());

    InstallView(QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
                QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,"
                               "DEGISIKLIK FROM [LOG] WITH(NOLOCK) "),
                false, &DB);
    WaitStatus::instance().close();

    RightsFormColumn = QStringLiteral(" FORM ");
    installRightsSource();
    // The name is kept only below 30 characters; a longer one does not fit.
    const QString windowsUser = MachineIdentity::userName();
    NetworkUserName = windowsUser.size() < 30 ? windowsUser : QString();
    QString hostError;
    if (!GetHostNameAndAddress(HostName, HostAddress, hostError)) {
        HostName.clear();
        HostAddress.clear();
    }

    m_menuByNetworkUser = StartupSettings::readFirstGroup();
    prepareMenuFile();
    ProgramDate();
    StartupSettings::seedLocalCurrency();

    if (UserLanguage.isEmpty())
        UserLanguage = QStringLiteral("tr");
    TranslationActive = UserLanguage.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;

    prepareFolders();
    CompanyTitle = HotelName();
    SecondTitle = GetDatabaseIni(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());

    StartupSettings::readSecondGroup();
    CreateStartupTables();
    prepareDictionary();
    CreateMenuTables();
    StartupSettings::readThirdGroup(slowStatementLog());

    if (!TranslationActive) {
        // The Turkish texts of the grid suite's own captions: Qt's widgets need none, so the
        // setting is only seeded.
        StartupSettings::seed(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1"));
    }
    GorunumuAyarla();
    EFaturaMode = LoadEFaturaMode();
}

void TFSDM::installRightsSource()
{
    // By connection name: the rows are read on whatever database DB is connected to.
    auto source = std::make_unique<SqlRightsSource>(DB.connectionName());
    RightsSource::replaceable().replace(source.get());
    m_rightsSource = std::move(source);
}

void TFSDM::prepareDictionary()
{
    try {
        PrepareDictionaryTables();
    } catch (const SilentAbort&) {
        // a missing language table was shown; the start goes on
    }
}

void TFSDM::prepareMenuFile()
{
    try {
        ensureProgramSubFolder(QStringLiteral("MNU"));
        const QString name = m_menuByNetworkUser ? NetworkUserName : ComputerName();
        MenuFileName = programPath(QStringLiteral("MNU\\") + name + QStringLiteral(".MNU"));
    } catch (const std::exception&) {
        // the menu file is optional
    }
}

void TFSDM::prepareFolders()
{
    GetRprFolder();
    GetTsrFolder();
    PrepareUserFolder(User);
}

QString TFSDM::SkinName()
{
    const QString section = QStringLiteral("Gorunum");
    const QString key = User + QStringLiteral(" Tema");
    const QString standard = GetConfig(section, QStringLiteral("Varsayilan Tema"), QString());
    QString name = GetConfig(section, key, standard.isEmpty() ? ProgramLook::instance().currentSkinName() : standard);
    if (name.isEmpty())
        name = SkinOfDay(Clock::instance().now().date());
    return name;
}

void TFSDM::GorunumuAyarla()
{
    ProgramLook::instance().applySkin(SkinName());
}

} // namespace velmora
