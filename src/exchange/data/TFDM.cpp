/*
 * Builds the exchange's data module and loads the settings its postings depend on. The constructor
 * ties the datasets to the module's own connection and publishes the instance through the global
 * pointer while the settings still hold their defaults. DataModuleCreate then replaces those from
 * the stores, and createExchangeDataModule runs the two in that order.
 */
#include "exchange/data/TFDM.h"

#include "core/datamodule/ConnectionPreparation.h"
#include "core/datamodule/LiveDataModules.h"
#include "core/settings/SettingsStore.h"

namespace velmora {

TFDM::TFDM(QObject* parent)
    : QObject(parent)
    , DB(QStringLiteral("DB"))
    , tSantral(&DB)
    , tIcHat(&DB)
    , tFIsl(&DB)
    , tExtraTel(&DB)
    , tFIsl2(&DB)
{
    setObjectName(QStringLiteral("FDM"));
    DB.beforeConnect = &TFDM::DBBeforeConnect;
    // A tick's records share one transaction, each under its savepoints.
    DB.journalsInMemory = true;
    tSantral.eTableName = QStringLiteral("SANTRAL");
    tIcHat.eTableName = folioSettings.extensionTable;
    tFIsl.eTableName = QStringLiteral("FOLYOISL");
    tExtraTel.eTableName = QStringLiteral("EXTRATEL");
    tFIsl2.eTableName = QStringLiteral("FOLYOISL");
    FDM = this;
    LiveDataModules::add(this);
}

TFDM::~TFDM()
{
    LiveDataModules::remove(this);
    // Another module may have taken over the pointer since; destroying this one must not clear it.
    if (FDM == this)
        FDM = nullptr;
}

void TFDM::DataModuleCreate()
{
    // Filled as a local copy and assigned at the end, so a read that throws leaves folioSettings
    // as they were.
    FolioSettings s;
    s.incrementingDocumentNumbers =
        GetConfig(QStringLiteral("Folyo"), QStringLiteral("EvrakNo Artan Numarali"), QStringLiteral("0"))
        == QLatin1String("1");
    if (GetPcConfig(QStringLiteral("Sistem"), QStringLiteral("2.Otel icin Ichat2 Tablosunu Kullan"), QStringLiteral("0"))
        == QLatin1String("1"))
        s.extensionTable = QStringLiteral("ICHAT2");
    const QString santral = QStringLiteral("Santral");
    s.secondTelephoneDepartment =
        GetConfig(santral, QStringLiteral("2.Telefon Dep Kullan"), QStringLiteral("0")) == QLatin1String("1");
    s.secondDepartmentStartRoom =
        GetConfig(santral, QStringLiteral("2.Telefon Dep.için Baslangic Oda No"), s.secondDepartmentStartRoom);
    s.secondDepartmentCode = GetConfig(santral, QStringLiteral("2.Telefon Dep.Kodu"), s.secondDepartmentCode);
    folioSettings = s;
    // The constructor named this dataset from the default, so it has to follow the table just
    // read.
    tIcHat.eTableName = s.extensionTable;
}

void TFDM::DBBeforeConnect(TVelmoraDB& db)
{
    PrepareMainConnection(db);
}

TFDM* createExchangeDataModule(QObject* parent)
{
    auto* module = new TFDM(parent);
    module->DataModuleCreate();
    return module;
}

} // namespace velmora
