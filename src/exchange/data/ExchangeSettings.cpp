/*
 * Collects the exchange settings from the configuration into one ExchangeSettings value. Codes and
 * names are taken as text, switches pass through isOn, and the pulse price and limit are parsed. A
 * number that cannot be parsed raises AppError, so the caller gets no partly filled result.
 */
#include "exchange/data/ExchangeSettings.h"

#include "core/settings/SettingsStore.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace velmora {
namespace {

// Only the exact text "1" means on; "true" or "1 " counts as off, and the default "0" keeps an
// unset switch off.
bool isOn(const QString& section, const QString& key)
{
    return GetConfig(section, key, QStringLiteral("0")) == QLatin1String("1");
}

double readPulsePrice(const QString& text)
{
    double value = 0;
    if (!tryParseFloat(text, &value))
        throw AppError(QStringLiteral("'%1' geçerli bir ondalık sayı değil.").arg(text));
    return value;
}

// Surrounding blanks are accepted, so " 9999 " gives 9999; "12.5", an empty text or a number
// beyond the int range raises.
int readPulseLimit(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(text));
    return value;
}

} // namespace

ExchangeSettings ReadExchangeSettings()
{
    ExchangeSettings s;
    const QString karel = QStringLiteral("Karel");
    RoomStatusCodes& codes = s.roomStatus;
    // Each code read from this section passes its present value as the default, so the initial
    // values in RoomStatusCodes stand where the configuration has none.
    codes.clean = GetConfig(karel, QStringLiteral("Room Status oda temiz kodu"), codes.clean);
    codes.dirty = GetConfig(karel, QStringLiteral("Room Status oda kirli kodu"), codes.dirty);
    codes.outOfOrder = GetConfig(karel, QStringLiteral("Room Status oda kullanim disi kodu"), codes.outOfOrder);
    codes.approved = GetConfig(karel, QStringLiteral("Room Status oda ONAYLANDI kodu"), codes.approved);
    codes.minibarFull = GetConfig(karel, QStringLiteral("Minibar DOLU kodu"), codes.minibarFull);
    codes.minibarEmpty = GetConfig(karel, QStringLiteral("Minibar BOS kodu"), codes.minibarEmpty);
    s.followUpRoom =
        GetConfig(QStringLiteral("Minibar"), QStringLiteral("Çıkan Odalara Ait Minibar Takip Folyosu"), s.followUpRoom);

    const QString genel = QStringLiteral("Genel");
    CallPricingSettings& p = s.pricing;
    // The defaults "1" and "9999" repeat the initial values in CallPricingSettings as text; change
    // both places together.
    p.pulsePrice = readPulsePrice(GetConfig(genel, QStringLiteral("Kontür ücreti"), QStringLiteral("1")));
    p.pulseLimit = readPulseLimit(GetConfig(genel, QStringLiteral("Kontür limiti"), QStringLiteral("9999")));
    p.numberMultiplier = isOn(genel, QStringLiteral("Bazi Telefonlara Carpan Uygula"));
    p.extensionMultiplier = isOn(genel, QStringLiteral("Ichat Carpan Uygula"));
    s.telephoneDepartment = GetConfig(genel, QStringLiteral("Telefon Departman"), s.telephoneDepartment);
    s.chargeCurrency = GetConfig(genel, QStringLiteral("Kontür ücreti doviz kodu"), s.chargeCurrency);

    const QString santral = QStringLiteral("SANTRAL");
    p.useTariff = isOn(santral, QStringLiteral("TELTARIFE Tablosunu Kullan"));
    p.zeroPulsesFree = isOn(santral, QStringLiteral("Kontor Varsa Fiyatlandir"));
    codes.minibarActive = isOn(santral, QStringLiteral("Minibar DOLU/BOS Aktif"));
    return s;
}

} // namespace velmora
