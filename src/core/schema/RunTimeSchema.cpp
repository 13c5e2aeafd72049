#include "core/schema/SchemaColumns.h"
#include "core/schema/SchemaDefinitions.h"

// Tables and columns the framework adds to databases it did not create: a hotel's database
// made by an older program, its setup database on the server, a branch's enterprise database.

namespace velmora {

using namespace schemacolumns;

QList<AddedColumn> loginRunTimeColumns()
{
    const QString user = QStringLiteral("USER");
    return {{user, integer("DEPARTID")},     {user, integer("MUHONAY")},
            {user, integer("USERGRUPID")},   {user, tinyint("COKLUCALISMA")},
            {user, nvarchar("MASRAFMERKEZLERI", 500)}};
}

QList<AddedColumn> branchRunTimeColumns()
{
    return {{QStringLiteral("DEPGGMUH"), integer("FHESAPID")},
            {QStringLiteral("FATISL"), integer("MASMERID")},
            {QStringLiteral("PANDEPTGG"), integer("FHESAPID")}};
}

ColumnDef dictionaryLanguageColumn(const QString& languageCode)
{
    ColumnDef c = nvarchar("", 500);
    c.name = languageCode.toUpper();
    return c;
}

TableDef companyListTable()
{
    // No key: the server's table was always made without one, and the setup database may
    // hold it from an older program.
    ColumnDef id = identity("SIRKETID");
    return {QStringLiteral("SIRKETLER"), {id, nvarchar("SIRKETADI", 50), nvarchar("SIRKETCS", 500)}, {}, {}};
}

} // namespace velmora
