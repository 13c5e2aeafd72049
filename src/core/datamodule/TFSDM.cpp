/*
 * Builds, wires up and takes down the shared data module. The constructor publishes the module as
 * FSDM, names the datasets, gives them connections and tables, and attaches the connection events,
 * so that a later opening of DB prepares its connection string, makes sure a local file exists and
 * points the dictionary at the right connection. One list of connections and one of datasets serve
 * the look-ups by name; the dataset list also drives the default assignment and the closing at the
 * end. The destructor withdraws what was registered with the rest of the program.
 */
#include "core/datamodule/TFSDM.h"

#include "core/datamodule/ConnectionPreparation.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/logs/SlowStatementLog.h"
#include "core/logs/TransactionLog.h"
#include "core/data/ConnectionTarget.h"
#include "core/data/DefaultConnection.h"
#include "core/settings/ConnectionSettings.h"
#include "core/i18n/DictionaryTables.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/RightsSource.h"
#include "platform/Errors.h"

#include <QRegularExpression>

namespace velmora {

// findConnection compares with the texts given to the connections here, so changing one breaks
// look-ups by that name.
TFSDM::TFSDM(QObject* parent)
    : QObject(parent)
    , DB(QStringLiteral("DB"))
    , DBSetup(QStringLiteral("DBSetup"))
    , DBEnt(QStringLiteral("DBEnt"))
    , dbVELMORA(QStringLiteral("dbVELMORA"))
    , ADOdb(QStringLiteral("ADOdb"))
    , DBS(QStringLiteral("DBS"))
    , DBD(QStringLiteral("DBD"))
{
    // findDataModule compares with this name.
    setObjectName(QStringLiteral("FSDM"));
    // The global names the module while it is created, so that its start-up finds it.
    FSDM = this;
    // UserG refers to a global, which can hold a value from before this module existed; the
    // module's own user fields start out empty without help.
    UserG.clear(); // no user until a login
    nameComponents();
    configureDataSets();
    wireConnections();
    setDefaultConnectionProvider([this] { return &DB; });
    // User is fetched through a function, so settings read after a login see the new user and not
    // the empty text of this moment. The settings store is given the address of m_configSource,
    // which therefore has to live as long as the module.
    m_configSource = ConfigSource{&DB, &qConfig, [this] { return User; }};
    setConfigSource(&m_configSource);
}

// Withdraws the registrations while the members behind them still exist. The rights source, the
// dictionary connection and FSDM are cleared only if they still belong to this module, so a
// replacement installed meanwhile stays in place.
TFSDM::~TFSDM()
{
    DataModuleDestroy();
    if (m_rightsSource && RightsSource::instance() == m_rightsSource.get())
        RightsSource::replaceable().replace(nullptr);
    // Either connection may be the registered one, depending on the kind of database DB was last
    // connected to, so both are compared.
    if (DictionaryConnection() == &DB || DictionaryConnection() == &DBSetup)
        SetDictionaryConnection(nullptr);
    // Datasets close before their connections go.
    for (TDDSet* dataSet : allDataSets())
        dataSet->close();
    // allDataSets includes the owned sets, so they were closed in the loop above before they are
    // freed here.
    m_owned.clear();
    // Members are destroyed in reverse order of declaration, so the logs go before the
    // connections. Without these two calls the connections would still hold pointers to freed
    // observers.
    DB.removeObserver(m_transactionLog.get());
    DBSetup.removeObserver(m_slowStatementLog.get());
    if (FSDM == this) {
        FSDM = nullptr;
        setDefaultConnectionProvider(nullptr);
        setConfigSource(nullptr);
    }
}

std::vector<TVelmoraDB*> TFSDM::allConnections()
{
    return {&DB, &DBSetup, &DBEnt, &dbVELMORA, &ADOdb, &DBS, &DBD};
}

// A new dataset member has to be entered here and in nameComponents. Left out here, it misses the
// default connection, is not found by findDataSet and is not closed by the destructor.
std::vector<TDDSet*> TFSDM::allDataSets()
{
    std::vector<TDDSet*> sets = {&q,          &q2,        &q3,        &q4,        &q5,       &q6,          &qL,
                                 &qRapor,     &qRapor2,   &qRapor3,   &qRapor4,   &qRaporTarih, &qDummy,  &qCombo,
                                 &qCount,     &qXML,      &qXML2,     &qAktar,    &qFRF,     &qDept,       &qConfig,
                                 &qEnt,       &qConfigEnt, &qSec,     &tS,        &tD,       &ADOq,        &tUser,
                                 &tUserD,     &tLU_User,  &tLog,      &tMesaj,    &tDoviz,   &tDovizD,     &tKurGir,
                                 &tPtarih,    &tSube,     &tCONFIG,   &TSAYACLAR, &TTBL_NOTLAR, &tRehber,  &tHesapKod,
                                 &tFaaliyetPlan, &tSIRKETLER, &TSABITLER, &TILLER, &tLangCode, &TTransLog};
    // m_owned is empty during construction; sets made by newOwnedDataSet join the list from then
    // on.
    for (const auto& owned : m_owned)
        sets.push_back(owned.get());
    return sets;
}

// The texts repeat the member names, which do not exist at run time otherwise; findDataSet relies
// on them.
void TFSDM::nameComponents()
{
    const std::pair<TDDSet*, const char*> names[] = {
        {&q, "q"}, {&q2, "q2"}, {&q3, "q3"}, {&q4, "q4"}, {&q5, "q5"}, {&q6, "q6"}, {&qL, "qL"},
        {&qRapor, "qRapor"}, {&qRapor2, "qRapor2"}, {&qRapor3, "qRapor3"}, {&qRapor4, "qRapor4"},
        {&qRaporTarih, "qRaporTarih"}, {&qDummy, "qDummy"}, {&qCombo, "qCombo"}, {&qCount, "qCount"},
        {&qXML, "qXML"}, {&qXML2, "qXML2"}, {&qAktar, "qAktar"}, {&qFRF, "qFRF"}, {&qDept, "qDept"},
        {&qConfig, "qConfig"}, {&qEnt, "qEnt"}, {&qConfigEnt, "qConfigEnt"}, {&qSec, "qSec"}, {&tS, "tS"},
        {&tD, "tD"}, {&ADOq, "ADOq"}, {&tUser, "tUser"}, {&tUserD, "tUserD"}, {&tLU_User, "tLU_User"},
        {&tLog, "tLog"}, {&tMesaj, "tMesaj"}, {&tDoviz, "tDoviz"}, {&tDovizD, "tDovizD"}, {&tKurGir, "tKurGir"},
        {&tPtarih, "tPtarih"}, {&tSube, "tSube"}, {&tCONFIG, "tCONFIG"}, {&TSAYACLAR, "TSAYACLAR"},
        {&TTBL_NOTLAR, "TTBL_NOTLAR"}, {&tRehber, "tRehber"}, {&tHesapKod, "tHesapKod"},
        {&tFaaliyetPlan, "tFaaliyetPlan"}, {&tSIRKETLER, "tSIRKETLER"}, {&TSABITLER, "TSABITLER"},
        {&TILLER, "TILLER"}, {&tLangCode, "tLangCode"}, {&TTransLog, "TTransLog"}};
    for (const auto& [dataSet, name] : names)
        dataSet->setName(QString::fromLatin1(name));
}

// Order matters: every dataset is put on DB first and the exceptions are moved afterwards. The
// other way round, the loop would pull them back to DB.
void TFSDM::configureDataSets()
{
    // Shared queries on the main connection unless named otherwise.
    for (TDDSet* dataSet : allDataSets())
        dataSet->setDB(&DB);
    qEnt.setDB(&DBEnt);
    qConfigEnt.setDB(&DBEnt);
    qSec.setDB(&ADOdb);
    tS.setDB(&DBS);
    tD.setDB(&DBD);
    for (TDDSet* dataSet : {&tSIRKETLER, &TSABITLER, &TILLER, &tLangCode, &TTransLog})
        dataSet->setDB(&DBSetup);

    tUser.eTableName = QStringLiteral("USER");
    tUserD.eTableName = QStringLiteral("USERD");
    tUserD.setMaster(&tUser);
    // The left KODU is the column of USERD and :KODU a parameter tied to the master, so the detail
    // set follows the user on which tUser stands. tDovizD follows tDoviz in the same way.
    tUserD.eMasterDetayFilter = QStringLiteral("KODU=:KODU");
    tLU_User.eTableName = QStringLiteral("USER");
    // A user whose ADI is NULL is listed under KODU; an ADI that is an empty text stays empty.
    tLU_User.eColumns = QStringLiteral("USERID,KODU,ISNULL(ADI,KODU) AS ADI,GOREVI,GRUBU,DEPT");
    tLog.eTableName = QStringLiteral("LOG");
    tLog.eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    tMesaj.eTableName = QStringLiteral("MESAJ");
    tDoviz.eTableName = QStringLiteral("DOVIZ");
    tDovizD.eTableName = QStringLiteral("DOVIZISL");
    tDovizD.setMaster(&tDoviz);
    tDovizD.eMasterDetayFilter = QStringLiteral("KODU=:KODU");
    tKurGir.eTableName = QStringLiteral("DOVIZISL");
    tPtarih.eTableName = QStringLiteral("PTARIH");
    tSube.eTableName = QStringLiteral("SUBELER");
    tCONFIG.eTableName = QStringLiteral("CONFIG");
    // 1=0 holds for no row, so the table opens with its columns but without records, which is
    // enough for adding new ones. TSAYACLAR, TTBL_NOTLAR and TTransLog use the same condition.
    tCONFIG.eFilter = QStringLiteral("1=0");
    TSAYACLAR.eTableName = QStringLiteral("SAYACLAR");
    TSAYACLAR.eFilter = QStringLiteral("1=0");
    TTBL_NOTLAR.eTableName = QStringLiteral("TBL_NOTLAR");
    TTBL_NOTLAR.eFilter = QStringLiteral("1=0");
    tRehber.eTableName = QStringLiteral("REHBER");
    tRehber.eOrder = QStringLiteral("ADISOYADI");
    tHesapKod.eTableName = QStringLiteral("MUH_HESAP");
    tFaaliyetPlan.eTableName = QStringLiteral("FAALIYET_PLAN");
    tFaaliyetPlan.eOrder = QStringLiteral("KODU");
    // KODAD joins code and description for display: KODU "100" with ACIKLAMA "Kira" gives "100
    // Kira".
    tFaaliyetPlan.eColumns = QStringLiteral("FAALIYETID,KODU,ACIKLAMA,KODU+' '+ACIKLAMA AS KODAD,DOVTURU");
    tSIRKETLER.eTableName = QStringLiteral("SIRKETLER");
    tSIRKETLER.eOrder = QStringLiteral("SIRKETADI");
    TSABITLER.eTableName = QStringLiteral("OPTIONS");
    TSABITLER.eOrder = QStringLiteral("NAME");
    TILLER.eTableName = QStringLiteral("CITIES");
    TILLER.eOrder = QStringLiteral("NAME");
    tLangCode.eTableName = QStringLiteral("LANGCODE");
    TTransLog.setCommandText(QStringLiteral("SELECT * FROM TRANSACTION_SQLS\r\nWHERE 1=0"));
    TTransLog.eNotClrCT = true;

    tUser.events.onNewRecord = [this](DataSet& ds) { tUserNewRecord(ds); };
    tUser.events.beforeDelete = [this](DataSet& ds) { tUserBeforeDelete(ds); };
    tMesaj.events.onNewRecord = [this](DataSet& ds) { tMesajNewRecord(ds); };
    tDoviz.events.afterOpen = [this](DataSet& ds) { tDovizAfterOpen(ds); };
    tSube.events.afterOpen = [this](DataSet& ds) { tSubeAfterOpen(ds); };
    tDovizD.events.onNewRecord = [this](DataSet& ds) { tDovizDNewRecord(ds); };
    tKurGir.events.onNewRecord = [this](DataSet& ds) { tKurGirNewRecord(ds); };
}

// Nothing connects here. The handlers run when a connection is opened, so BranchId and User are
// read at the time of use and not at the time of wiring.
void TFSDM::wireConnections()
{
    DB.beforeConnect = [](TVelmoraDB& db) {
        // Has to come before the next step, which reads the connection string that this call may
        // have changed.
        PrepareMainConnection(db);
        // A local database file that does not exist yet is created with the embedded schema.
        EnsureEmbeddedDatabase(db.connectionString());
    };
    // A database chosen later may be of the other kind; the dictionary follows it.
    DB.afterConnect = [this](TVelmoraDB&) { SetDictionaryConnection(&DictionaryDB()); };
    SetDictionarySchema({&SchemaUpkeep::ensureDictionaryLanguageColumn, &SchemaUpkeep::ensureDictionaryIndex});
    DBSetup.beforeConnect = [](TVelmoraDB& db) { PrepareSetupConnection(db); };
    dbVELMORA.beforeConnect = [](TVelmoraDB& db) { PrepareCentralReportConnection(db); };
    // A BranchId of 0 means no single branch and is passed as an empty text; branch 5 is passed as
    // "5".
    DBEnt.beforeConnect = [this](TVelmoraDB& db) {
        PrepareBranchConnection(db, DB, BranchId == 0 ? QString() : QString::number(BranchId));
    };
    DBEnt.afterConnect = [](TVelmoraDB& db) { BranchConnectionAfterConnect(db); };
    // Each log watches one connection and is also given the other: this one observes DB and gets
    // DBSetup, the slow-statement log the reverse. The observers are registered by raw pointer, so
    // the module keeps ownership and must remove them before they are freed.
    m_transactionLog = std::make_unique<TransactionLog>(DB, DBSetup, [this] { return User; });
    DB.addObserver(m_transactionLog.get());
    m_slowStatementLog = std::make_unique<SlowStatementLog>(DBSetup, DB);
    DBSetup.addObserver(m_slowStatementLog.get());
}

// Compares whole names without regard to case, so "db" finds DB but not DBS.
TVelmoraDB* TFSDM::findConnection(const QString& name)
{
    for (TVelmoraDB* db : allConnections()) {
        if (db->componentName().compare(name, Qt::CaseInsensitive) == 0)
            return db;
    }
    return nullptr;
}

// Names that differ only in case count as equal, and the first in the order of allDataSets wins;
// the module's own members come before the owned sets.
TDDSet* TFSDM::findDataSet(const QString& name)
{
    for (TDDSet* dataSet : allDataSets()) {
        if (dataSet->name().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    }
    return nullptr;
}

// Asks DB on each call and keeps no answer, because a later connection may lead to the other kind
// of database.
TVelmoraDB& TFSDM::DictionaryDB()
{
    return DB.supports(DatabaseFeature::SetupDatabase) ? DBSetup : DB;
}

// The set is held by unique_ptr, so the returned pointer stays valid when the vector grows. It is
// freed with the module; the caller must not delete it.
TDDSet* TFSDM::newOwnedDataSet()
{
    m_owned.push_back(std::make_unique<TDDSet>(&DB));
    return m_owned.back().get();
}

void TFSDM::DataModuleDestroy()
{
    DB.close();
}

// A name other than the module's gives nullptr even while FSDM exists.
TFSDM* findDataModule(const QString& name)
{
    return FSDM && FSDM->objectName().compare(name, Qt::CaseInsensitive) == 0 ? FSDM : nullptr;
}

// Start-up is a second step because it needs the finished constructor: the SQL routines reach DB
// through FSDM. With a parent, Qt deletes the module along with it; with nullptr, deleting it is
// up to the caller.
TFSDM* createStandardDataModule(QObject* parent)
{
    auto* dm = new TFSDM(parent);
    dm->DataModuleCreate();
    return dm;
}

QString TFSDM::ConnectionDataSource() const
{
    return ConnectionDataSourceOf(DB.connectionString());
}

QDate ParseDayMonthYear(const QString& text)
{
    // The shape check guarantees that the fixed positions below hold digits. The dots in the
    // pattern stand for any one character, so "31/01/2024" passes too, and text after the tenth
    // character is ignored.
    static const QRegularExpression shape(QStringLiteral("^\\d\\d.\\d\\d.\\d\\d\\d\\d"));
    if (!shape.match(text).hasMatch())
        throw AppError(QStringLiteral("'%1' geçerli bir tarih değil.").arg(text));
    // "31.01.2024" is cut into 2024, 01 and 31. "31.02.2024" has the right shape but is no
    // calendar day, so the validity test below rejects it with the same message.
    const QDate date(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
    if (!date.isValid())
        throw AppError(QStringLiteral("'%1' geçerli bir tarih değil.").arg(text));
    return date;
}

} // namespace velmora
