/*
 * Checks when two parsed connection strings count as one database, with a server string and a file
 * string each held against a table of variants. Each table runs through one loop, which prints the
 * case's name on a mismatch.
 */
#include "core/data/ConnectionTarget.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace velmora;

// Two connection strings name the same database by what they name, not by their text.
TEST(ConnectionTarget, SameDatabaseComparesWhatTheStringsName)
{
    test::TempProgramFolder folder;
    // The file is written in upper case, while a case below spells it db/velmora.mdb, with a
    // forward slash.
    folder.writeFile("DB/VELMORA.MDB", "x");
    const QString server = "Provider=SQLOLEDB.1;Data Source=OTEL\\SQL;Initial Catalog=STD_REPORTS;User ID=a;Password=b";
    const QString file = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB";
    struct Case {
        const char* name;
        QString other;
        bool same;
    };
    // Server and catalog decide, compared without regard to letter case or surrounding blanks;
    // user a against user c still matches.
    const Case serverCases[] = {
        {"same text", server, true},
        {"other case, blanks, user and password",
         "Provider=SQLOLEDB.1; Data Source = otel\\sql ;Initial Catalog=std_reports;User ID=c;Password=d", true},
        {"other server", "Provider=SQLOLEDB.1;Data Source=BASKA;Initial Catalog=STD_REPORTS", false},
        {"other database", "Provider=SQLOLEDB.1;Data Source=OTEL\\SQL;Initial Catalog=RAVUVIRIVA", false},
        {"a file", file, false},
    };
    for (const Case& c : serverCases)
        EXPECT_EQ(ConnectionTarget::fromConnectionString(server).sameDatabase(ConnectionTarget::fromConnectionString(c.other)),
                  c.same)
            << c.name;
    // A catalog added to the same file path makes it a different target, so the path alone does
    // not decide.
    const Case fileCases[] = {
        {"other spelling of the file", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=db/velmora.mdb", true},
        {"the file for another database", file + ";Initial Catalog=STD_REPORTS", false},
        {"another file", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\BASKA.MDB", false},
        {"nothing", "", false},
    };
    for (const Case& c : fileCases)
        EXPECT_EQ(ConnectionTarget::fromConnectionString(file).sameDatabase(ConnectionTarget::fromConnectionString(c.other)),
                  c.same)
            << c.name;
    // Two targets that name nothing do not match, so sameDatabase is not a plain equality test.
    EXPECT_FALSE(ConnectionTarget().sameDatabase(ConnectionTarget()));
}
