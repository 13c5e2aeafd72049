#pragma once

namespace velmora {

// The pricing switches, as the settings give them.
struct CallPricingSettings {
    double pulsePrice = 1;          // [Genel] "Kontür ücreti"
    int pulseLimit = 9999;          // [Genel] "Kontür limiti"
    bool numberMultiplier = false;  // [Genel] "Bazi Telefonlara Carpan Uygula"
    bool extensionMultiplier = false; // [Genel] "Ichat Carpan Uygula"
    bool useTariff = false;         // [SANTRAL] "TELTARIFE Tablosunu Kullan"
    bool zeroPulsesFree = false;    // [SANTRAL] "Kontor Varsa Fiyatlandir"
};

} // namespace velmora
