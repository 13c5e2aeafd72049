#pragma once

#include "core/data/TDDSet.h"
#include "core/datamodule/CheckComboItem.h"
#include "core/data/TVelmoraDB.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/ConfigSource.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace velmora {

class RightsSource;
class SlowStatementLog;
class TransactionLog;

// The standard data module: the program's shared service object. One instance, reached
// through the global FSDM (or findDataModule("FSDM")). It owns the connections, the shared
// query datasets on which the settings store and the SQL routines run, the framework's table
// datasets with their handlers, and the logged-in user's fields.
//
// Construction builds and names the components and wires the connections' events; it reads
// nothing. DataModuleCreate() then runs the start-up sequence (settings, view, folders,
// program date, currency seed, start-up tables, skin); it also installs the rights source
// over DB and points the translation dictionary at DictionaryDB(), and the destructor takes
// both away again. createStandardDataModule() does both, as the program block needs it.
class TFSDM : public QObject {
public:
    explicit TFSDM(QObject* parent = nullptr);
    ~TFSDM() override;
    TFSDM(const TFSDM&) = delete;
    TFSDM& operator=(const TFSDM&) = delete;

    // The logged-in user; empty, 0 or false until a login fills them.
    QString User;          // KODU
    QString UserID;        // USERID
    int UserMuhOnay = 0;   // MUHONAY
    // GRUBU, or the user's own code: the program's one group code, the global UserG that the
    // form opener and the rights gates ask for.
    QString& UserG = velmora::UserG;
    QString UserName;      // ADI
    QString UserSifre;     // SIFRESI as stored
    QString SecilenDonemID;
    QString RaporuMaileEmailAt;
    bool DeletingItems = false;
    bool LogAktif = false;

    // The computer's host name and first IPv4 address; empty when they cannot be read.
    QString HostName;
    QString HostAddress;
    // The e-invoice working mode: 0 none, 1 integrator, 2 portal, 3 direct.
    int EFaturaMode = 0;

    // Connections. DB is the main connection; DBSetup the setup database (SQL Server only);
    // DBEnt a branch database; the others are built and stay closed on the local file.
    TVelmoraDB DB;
    TVelmoraDB DBSetup;
    TVelmoraDB DBEnt;
    TVelmoraDB dbVELMORA;
    TVelmoraDB ADOdb;
    TVelmoraDB DBS;
    TVelmoraDB DBD;

    // Shared query datasets.
    TDDSet q, q2, q3, q4, q5, q6, qL;
    TDDSet qRapor, qRapor2, qRapor3, qRapor4, qRaporTarih;
    TDDSet qDummy, qCombo, qCount, qXML, qXML2, qAktar, qFRF, qDept;
    TDDSet qConfig;          // the settings store's reads
    TDDSet qEnt, qConfigEnt; // on DBEnt
    TDDSet qSec;             // on ADOdb
    TDDSet tS, tD;           // on DBS, DBD
    TDDSet ADOq;

    // Table datasets.
    TDDSet tUser, tUserD, tLU_User, tLog, tMesaj, tDoviz, tDovizD, tKurGir, tPtarih, tSube;
    TDDSet tCONFIG, TSAYACLAR, TTBL_NOTLAR, tRehber, tHesapKod, tFaaliyetPlan;
    TDDSet tSIRKETLER, TSABITLER, TILLER, tLangCode, TTransLog; // on DBSetup

    // The items of the branch check combo, one per branch of tSube, rebuilt whenever tSube opens.
    std::vector<CheckComboItem> repSubeSec;

    // A component by its name ("DB", "q", "tUser"); nullptr when there is none.
    TVelmoraDB* findConnection(const QString& name);
    TDDSet* findDataSet(const QString& name);
    // A fresh dataset on DB that the module owns (OpenQueryDataSet without a dataset).
    TDDSet* newOwnedDataSet();

    // The start-up sequence (the module's OnCreate) and the module's OnDestroy.
    void DataModuleCreate();
    void DataModuleDestroy();

    // The hotel's business date: the day of PTARIH's row, written with today when the table
    // is empty (with a LOG row "SETPROGDATE").
    QDate ProgramDate();
    // Writes the access row of the logged-in user into ERISIM (SQL Server only).
    void RecordAccess(const QString& status);
    // The access row itself, on either database: updated when the user has one, else inserted.
    void WriteAccessRow(const QString& status);
    // The login line into panel 1 of the main window's status bar.
    void ShowLoginStatus();
    // The line ShowLoginStatus writes, and the database picture's name.
    QString LoginStatusText(QString* pictureName = nullptr);
    // Registers a form name in "Users.Cfg" while SaveFormCaptions is on.
    void RecordFormName(const QString& name);
    // Applies the skin from the settings.
    void GorunumuAyarla();
    // The skin name GorunumuAyarla applies: [Gorunum] User + " Tema", whose default is
    // [Gorunum] "Varsayilan Tema" or the current skin; an empty name picks the skin of the day.
    QString SkinName();
    // First field of the first row as a date-time (invalid when there is none).
    QDateTime SQLLookupDate(const QString& sql, TVelmoraDB* connection = nullptr);
    // First field of the first row as an integer, 0 when there is none.
    int SQLCount(const QString& sql);
    // The part of DB's connection string after "Data Source=" up to the next ";".
    QString ConnectionDataSource() const;

    // The connection that holds the dictionary tables: DBSetup on SQL Server, DB on the local
    // file (there the setup database stays closed and its tables live in the file itself).
    TVelmoraDB& DictionaryDB();

    // The slow-statement log of DBSetup and the transaction log of DB.
    SlowStatementLog& slowStatementLog() { return *m_slowStatementLog; }
    TransactionLog& transactionLog() { return *m_transactionLog; }

    // Dataset handlers.
    void tUserNewRecord(DataSet& dataSet);
    void tUserBeforeDelete(DataSet& dataSet);
    void tMesajNewRecord(DataSet& dataSet);
    void tDovizAfterOpen(DataSet& dataSet);
    void tSubeAfterOpen(DataSet& dataSet);
    void tDovizDNewRecord(DataSet& dataSet);
    void tKurGirNewRecord(DataSet& dataSet);

private:
    std::vector<TVelmoraDB*> allConnections();
    std::vector<TDDSet*> allDataSets();
    void nameComponents();
    void configureDataSets();
    void wireConnections();
    void prepareMenuFile();
    void prepareFolders();
    void installRightsSource();
    void prepareDictionary();

    std::unique_ptr<SlowStatementLog> m_slowStatementLog;
    std::unique_ptr<TransactionLog> m_transactionLog;
    std::unique_ptr<RightsSource> m_rightsSource;
    // The settings store reads through DB and qConfig while this module is FSDM.
    ConfigSource m_configSource;
    std::vector<std::unique_ptr<TDDSet>> m_owned;
    bool m_menuByNetworkUser = false;
};

// The one instance; nullptr before it is created and after it is destroyed.
inline TFSDM* FSDM = nullptr;

// The data module named name ("FSDM"); nullptr when none exists.
TFSDM* findDataModule(const QString& name);

// Creates FSDM and runs its start-up sequence; the program block calls it before anything
// that reads settings, the program date or a connection string.
TFSDM* createStandardDataModule(QObject* parent = nullptr);

// The skin of a day when none is set: Caramel, Lilian, Office2010Blue, MoneyTwins,
// Xmas2008Blue by the day's number modulo 5.
QString SkinOfDay(const QDate& date);
// A date written "dd.mm.yyyy", read by position; AppError when it is not one.
QDate ParseDayMonthYear(const QString& text);

} // namespace velmora
