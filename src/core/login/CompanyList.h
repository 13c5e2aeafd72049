#pragma once

#include <QList>
#include <QString>

namespace velmora {

// The company list SIRKETLER of the setup database (SQL Server only): the databases a user
// may choose at login.
struct Company {
    int id = 0;          // SIRKETID
    QString name;        // SIRKETADI
    QString storedText;  // SIRKETCS: the connection string as stored
};

// The rows of SIRKETLER through FSDM->tSIRKETLER; AppError when the list cannot be read.
QList<Company> LoadCompanies();

// Creates SIRKETLER on FSDM->DBSetup when it is missing and registers the current database in
// it (its name and the main connection's string, bound). An error is shown in a plain message
// box.
void EnsureCompanyTable();

// Puts the main connection on a company's database: CompanyConnectionString takes the
// stored text in the program's form (CompanyConnectionText), and FSDM->DB is closed and
// opened on it. When that fails the previous connection is restored and the error passes on.
void UseCompanyConnection(const QString& storedText);

} // namespace velmora
