/*
 * Loads stored settings into the program's switches at start-up and leaves rows with default
 * values for keys that other code reads later. Most results land in globals; the menu choice is
 * returned to the caller instead, and the slow-statement limits go into the log object passed in.
 * The currency step also runs SQL through the shared datasets, so the data module must exist
 * before it is called. The functions are meant to run in the order in which they stand here.
 */
#include "core/datamodule/StartupSettings.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "core/logs/SlowStatementLog.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/settings/SettingsStore.h"

namespace velmora::StartupSettings {
namespace {

const QString Sistem = QStringLiteral("Sistem");

// The exact text "1" switches a setting on; "0", an empty value, "true" or "1 " with a blank read
// as off.
bool on(const QString& value)
{
    return value == QLatin1String("1");
}

} // namespace

void seed(const QString& section, const QString& key, const QString& defaultValue)
{
    GetConfig(section, key, defaultValue);
}

// The menu choice is held in a local and returned, while the other values go straight into
// globals, so a caller that drops the result loses that setting.
bool readFirstGroup()
{
    ExcelBackgroundColors = on(GetConfig(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"),
                                         QStringLiteral("1")));
    // toInt gives 0 for text that is no number, so an unreadable value ends up at the same output
    // type as the default.
    ListOutputType = GetPcConfig(QStringLiteral("Printer"),
                                 QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                                 QStringLiteral("0"))
                         .toInt();
    const bool menuByNetworkUser = on(GetConfig(
        QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), QStringLiteral("0")));
    // The blank at the end of the key belongs to it. The text identifies the stored setting, so
    // trimming it would look for a different one.
    StdFormBoldText = on(GetConfig(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Koyu "), QStringLiteral("0")));
    ConfigTraceActive = on(ReadConfigValue(Sistem, QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"),
                                           QStringLiteral("0"), QString()));
    return menuByNetworkUser;
}

void seedLocalCurrency()
{
    try {
        // The code is put in upper case before it is looked up, so a setting of "tl" searches for
        // and inserts "TL"; BaseCurrency keeps its stored case. Both are assigned before DOVIZ is
        // touched, so they keep their values when the SQL below fails.
        LocalCurrencyCode = GetConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        BaseCurrency = GetConfig(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
        // Looking first keeps a start that finds the row from adding a second one.
        if (!OpenReportQueryQuiet(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + SQLQuote(LocalCurrencyCode)))
            RunSQLQuiet(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + SQLQuote(LocalCurrencyCode)
                        + QLatin1Char(',') + SQLQuote(QStringLiteral("TURK LIRASI")) + QLatin1Char(')'));
    } catch (const std::exception&) {
        // the start goes on without the seed
    }
}

void readSecondGroup()
{
    ReportSqlWithFilters = on(GetConfig(QStringLiteral("Rapor Tasarım"),
                                        QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"),
                                        QStringLiteral("0")));
    NoRightMessage = GetConfig(Sistem, QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    // Not read from a setting: this step turns rights on whatever the stored rows say.
    RightsActive = true;
    // The cache is on while its own switch is read, then follows it.
    ConfigCacheActive = true;
    ConfigCacheActive = on(GetConfig(Sistem, QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1")));
    // Taken as it is stored; no check is made here that it is a number.
    DefaultMaxRecords = GetConfig(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"),
                                  QStringLiteral("1000"));
    seed(Sistem, QStringLiteral("Log Tutma Aktif"), QStringLiteral("1"));
    SaveFormCaptions = on(GetConfig(Sistem, QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")));
    TrialBalanceByDifference = on(GetConfig(QStringLiteral("Genel Tanimlar"),
                                            QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                                            QStringLiteral("0")));
    ScreenOutputLocked = on(GetConfig(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"),
                                      QStringLiteral("1")));
    // The results of these four calls are dropped. They leave 2 decimals and the symbols B and A
    // as starting values.
    seed(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
    seed(QStringLiteral("Fatura"), QStringLiteral("Tutar alanlari kusurat basamak sayisi"), QStringLiteral("2"));
    seed(QStringLiteral("TL"), QStringLiteral("Borc Gosterim Simgesi"), QStringLiteral("B"));
    seed(QStringLiteral("TL"), QStringLiteral("Alacak Gosterim Simgesi"), QStringLiteral("A"));
    MdiMode = on(GetConfig(Sistem, QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1")));
}

void readThirdGroup(SlowStatementLog& slow)
{
    slow.SlowSqlLogActive = on(GetConfig(Sistem, QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0")));
    bool ok = false;
    const int threshold = GetConfig(Sistem, QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), QStringLiteral("3"))
                              .toInt(&ok);
    // ok separates a stored 0 from text that is no whole number: "0" gives 0, while "abc", "2.5"
    // or an empty value gives 3.
    slow.SlowSqlThreshold = ok ? threshold : 3;
    ListsBoldContent = on(GetConfig(Sistem, QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), QStringLiteral("0")));
    seed(QStringLiteral("Dezoro Indexleri"),
         QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
         QStringLiteral("0"));
}

} // namespace velmora::StartupSettings
