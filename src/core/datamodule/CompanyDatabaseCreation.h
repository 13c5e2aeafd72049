#pragma once

#include <QString>

namespace velmora {

// Creates the company database sk on SQL Server with all its tables (FSDM's ADOdb on master,
// then FSDM->DB on the new database). Refuses on the local file ("SQL Server Gereklidir.")
// and for an existing database ("Bu veritabanı zaten mevcut!"), both with ShowError. Asks for
// the name when sk is empty; false when none is given.
bool DMDatabaseYarat(QString sk);

} // namespace velmora
