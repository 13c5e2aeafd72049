// Bringing a dataset's table in line with its fields, and the column defaults of the server.
#include "core/data/TDDSet.h"

#include "core/data/FieldTableUpkeep.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

namespace velmora {

TVelmoraDB& TDDSet::upkeepConnection()
{
    ensureConnection();
    TVelmoraDB* connection = db();
    if (!connection)
        throw AppError(QStringLiteral("%1: Tablo düzenlenemedi; veri kümesinin bağlantısı yok.").arg(name()));
    return *connection;
}

bool TDDSet::OpenFix()
{
    if (isActive())
        return false;
    try {
        open();
        ModifyTable();
        return true;
    } catch (const AppError&) {
        // the missing columns are added below; an error of that passes on
    }
    AlterTable();
    return false;
}

bool TDDSet::ModifyTable()
{
    FieldTableUpkeep::widenTextColumns(upkeepConnection(), TableNameFind(), *this);
    open();
    return true;
}

bool TDDSet::AlterTable()
{
    FieldTableUpkeep::addMissingColumns(upkeepConnection(), TableNameFind(), *this);
    open();
    return true;
}

void TDDSet::InitDefaultValues()
{
    if (!eInitDefaultValues)
        return;
    eInitDefaultValues = false;
    const QString table = TableNameFind();
    if (table.isEmpty())
        return;
    FieldTableUpkeep::readColumnDefaults(upkeepConnection(), table, *this);
}

} // namespace velmora
