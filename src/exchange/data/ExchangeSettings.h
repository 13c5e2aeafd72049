#pragma once

#include "exchange/data/CallPricingSettings.h"
#include "exchange/data/RoomStatusCodes.h"

#include <QString>

namespace velmora {

// The record handlers' settings that the main window reads once, at its first show, and
// keeps for the run.
struct ExchangeSettings {
    RoomStatusCodes roomStatus;
    // [Minibar] "Çıkan Odalara Ait Minibar Takip Folyosu": the pseudo-room of the follow-up folio.
    QString followUpRoom = QStringLiteral("TMINIBAR");
    CallPricingSettings pricing;
    QString telephoneDepartment = QStringLiteral("07"); // [Genel] "Telefon Departman"
    QString chargeCurrency = QStringLiteral("TL");      // [Genel] "Kontür ücreti doviz kodu"
};

// Reads the settings through GetConfig (a missing key is written with its default), in the
// order the main window reads them. A pulse price that is not a decimal number or a pulse
// limit that is not an integer raises AppError before the settings after it are read.
ExchangeSettings ReadExchangeSettings();

} // namespace velmora
