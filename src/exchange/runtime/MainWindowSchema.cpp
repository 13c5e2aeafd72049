/*
 * Brings the hotel database up to what the exchange interface needs, with the column and table
 * definitions taken from SchemaUpkeep. Both entry points work on FSDM's connection and return at
 * once without it. A marked part is ensured while its marker reads "0", and the marker becomes "1"
 * only after that call has returned, so a raise leaves the part due.
 */
#include "exchange/runtime/MainWindowSchema.h"

#include "core/datamodule/TFSDM.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/SettingsStore.h"
#include "platform/Errors.h"

namespace velmora::MainWindowSchema {
namespace {

const QString Section = QStringLiteral("Santral");
const QString ScinMarker = QStringLiteral("RES SCIN Eklendi");
const QString SantralcinMarker = QStringLiteral("SANTRALCIN Tablosu Eklendi");

// A marker that was never written reads as the default "0" and is therefore due.
bool markerDue(const QString& section, const QString& key)
{
    return GetConfig(section, key, QStringLiteral("0")) == QLatin1String("0");
}

} // namespace

void addMissingParts()
{
    if (!FSDM)
        return;
    TVelmoraDB& db = FSDM->DB;

    const auto ensure = [&db](const QString& table, const QString& column) {
        SchemaUpkeep::ensureColumns(db, table, {SchemaUpkeep::column(table, column)});
    };
    // No marker guards this column, so it is checked on each call.
    ensure(QStringLiteral("ODALAR"), QStringLiteral("MINIBARDURUM"));
    if (markerDue(Section, ScinMarker)) {
        ensure(QStringLiteral("RES"), QStringLiteral("SCIN"));
        SetConfig(Section, ScinMarker, QStringLiteral("1"));
    }

    addTable(Section, SantralcinMarker, QStringLiteral("SANTRALCIN"));
}

void addTable(const QString& section, const QString& marker, const QString& table)
{
    if (!FSDM)
        return;
    TVelmoraDB& db = FSDM->DB;
    if (!markerDue(section, marker))
        return;
    const TableDef* definition = SchemaUpkeep::findTable(table);
    if (!definition)
        throw AppError(QStringLiteral("Şemada tanımlı olmayan tablo: %1").arg(table));
    SchemaUpkeep::ensureTable(db, *definition);
    SetConfig(section, marker, QStringLiteral("1"));
}

} // namespace velmora::MainWindowSchema
