#pragma once

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "exchange/data/ExchangeSettings.h"

#include <QObject>
#include <QString>

namespace velmora {

// The settings the exchange data module reads when it is created.
struct FolioSettings {
    // [Folyo] "EvrakNo Artan Numarali": each charge gets the next number of "EVRAKNO".
    bool incrementingDocumentNumbers = false;
    // ICHAT, or ICHAT2 with per-computer [Sistem] "2.Otel icin Ichat2 Tablosunu Kullan".
    QString extensionTable = QStringLiteral("ICHAT");
    // [Santral] "2.Telefon Dep Kullan", "2.Telefon Dep.için Baslangic Oda No", "2.Telefon Dep.Kodu".
    bool secondTelephoneDepartment = false;
    QString secondDepartmentStartRoom = QStringLiteral("2000");
    QString secondDepartmentCode = QStringLiteral("4700");
};

// The exchange data module: a connection of its own and the datasets of the exchange
// interface. Every record the exchange sends is booked on DB, one transaction per record
// (the record handlers and the folio posting run there).
//
// Construction builds the components and reads nothing; DataModuleCreate() reads the
// module's settings. createExchangeDataModule() does both, as the program block needs it
// (after the standard data module, before the main window).
class TFDM : public QObject {
public:
    explicit TFDM(QObject* parent = nullptr);
    ~TFDM() override;
    TFDM(const TFDM&) = delete;
    TFDM& operator=(const TFDM&) = delete;

    // The module's own connection; every connect is prepared as the main connection's
    // (PrepareMainConnection).
    TVelmoraDB DB;
    TDDSet tSantral;  // SANTRAL
    TDDSet tIcHat;    // ICHAT or ICHAT2
    TDDSet tFIsl;     // FOLYOISL
    TDDSet tExtraTel; // EXTRATEL
    TDDSet tFIsl2;    // FOLYOISL, for the call list's manual transfer

    FolioSettings folioSettings;
    // Read by the main window at its first show (ReadExchangeSettings); the defaults until then.
    ExchangeSettings settings;

    // Reads the module's settings; with the second-hotel switch the extension table (and
    // tIcHat) becomes ICHAT2.
    void DataModuleCreate();
    // DB's before-connect step.
    static void DBBeforeConnect(TVelmoraDB& db);

    // The extension table every look-up of a call uses.
    const QString& extensionTable() const { return folioSettings.extensionTable; }
};

// The one instance; nullptr before it is created and after it is destroyed.
inline TFDM* FDM = nullptr;

// Creates FDM and reads its settings.
TFDM* createExchangeDataModule(QObject* parent = nullptr);

} // namespace velmora
