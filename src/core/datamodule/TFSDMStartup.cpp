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
namespace {

const QString Sistem = QStringLiteral("Sistem");

bool on(const QString& value)
{
    return value == QLatin1String("1");
}

// A key read only so that its row exists with its default.
void seed(const QString& section, const QString& key, const QString& defaultValue)
{
    GetConfig(section, key, defaultValue);
}

} // namespace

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

    readFirstSettingsGroup();
    prepareMenuFile();
    ProgramDate();
    seedLocalCurrency();

    if (UserLanguage.isEmpty())
        UserLanguage = QStringLiteral("tr");
    TranslationActive = UserLanguage.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;

    prepareFolders();
    CompanyTitle = HotelName();
    SecondTitle = GetDatabaseIni(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());

    readSecondSettingsGroup();
    CreateStartupTables();
    prepareDictionary();
    CreateMenuTables();
    readThirdSettingsGroup();

    if (!TranslationActive) {
        // The Turkish texts of the grid suite's own captions: Qt's widgets need none, so the
        // setting is only seeded.
        seed(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1"));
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

void TFSDM::readFirstSettingsGroup()
{
    ExcelBackgroundColors = on(GetConfig(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                                         QStringLiteral("1")));
    ListOutputType = GetPcConfig(QStringLiteral("Printer"),
                                 QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                                 QStringLiteral("0"))
                         .toInt();
    m_menuByNetworkUser = on(GetConfig(QStringLiteral("Menu"),
                                       QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                                       QStringLiteral("0")));
    StdFormBoldText = on(GetConfig(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Koyu "), QStringLiteral("0")));
    ConfigTraceActive = on(ReadConfigValue(Sistem, QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"),
                                           QStringLiteral("0"), QString()));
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

void TFSDM::seedLocalCurrency()
{
    try {
        LocalCurrencyCode = GetConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        BaseCurrency = GetConfig(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
        if (!OpenReportQueryQuiet(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + SQLQuote(LocalCurrencyCode)))
            RunSQLQuiet(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + SQLQuote(LocalCurrencyCode)
                        + QLatin1Char(',') + SQLQuote(QStringLiteral("TURK LIRASI")) + QLatin1Char(')'));
    } catch (const std::exception&) {
        // the start goes on without the seed
    }
}

void TFSDM::prepareFolders()
{
    GetRprFolder();
    GetTsrFolder();
    PrepareUserFolder(User);
}

void TFSDM::readSecondSettingsGroup()
{
    ReportSqlWithFilters = on(GetConfig(QStringLiteral("Rapor Tasarım"),
                                        QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"),
                                        QStringLiteral("0")));
    NoRightMessage = GetConfig(Sistem, QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    RightsActive = true;
    // The cache is on while its own switch is read, then follows it.
    ConfigCacheActive = true;
    ConfigCacheActive = on(GetConfig(Sistem, QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1")));
    DefaultMaxRecords = GetConfig(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"),
                                  QStringLiteral("1000"));
    seed(Sistem, QStringLiteral("Log Tutma Aktif"), QStringLiteral("1"));
    SaveFormCaptions = on(GetConfig(Sistem, QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")));
    TrialBalanceByDifference = on(GetConfig(QStringLiteral("Genel Tanimlar"),
                                            QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                                            QStringLiteral("0")));
    ScreenOutputLocked = on(GetConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"),
                                      QStringLiteral("1")));
    seed(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
    seed(QStringLiteral("Fatura"), QStringLiteral("Tutar alanlari kusurat basamak sayisi"), QStringLiteral("2"));
    seed(QStringLiteral("TL"), QStringLiteral("Borc Gosterim Simgesi"), QStringLiteral("B"));
    seed(QStringLiteral("TL"), QStringLiteral("Alacak Gosterim Simgesi"), QStringLiteral("A"));
    MdiMode = on(GetConfig(Sistem, QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1")));
}

void TFSDM::readThirdSettingsGroup()
{
    SlowStatementLog& slow = slowStatementLog();
    slow.SlowSqlLogActive = on(GetConfig(Sistem, QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0")));
    bool ok = false;
    const int threshold = GetConfig(Sistem, QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), QStringLiteral("3"))
                              .toInt(&ok);
    slow.SlowSqlThreshold = ok ? threshold : 3;
    ListsBoldContent = on(GetConfig(Sistem, QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), QStringLiteral("0")));
    seed(QStringLiteral("Dezoro Indexleri"),
         QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
         QStringLiteral("0"));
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
