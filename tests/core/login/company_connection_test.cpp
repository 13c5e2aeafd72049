/*
 * Checks both readings of a stored company connection text: the ODBC string for FreeTDS and the
 * rewritten OLE DB text. Two tests compare complete strings, so the order of the keys, the quoting
 * and the defaults all count. The third expects an AppError whose message keeps the password out.
 * Plain text goes in and comes out, so no fixture or database is needed.
 */
#include "core/login/CompanyConnection.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The keys come out in one order however the stored text orders them: server, port if given,
// database, user, password. A missing password still gives PWD={}, and a comma in the server name
// splits off the port.
TEST(CompanyConnection, AStoredOleDbStringBecomesTheFreeTdsString)
{
    struct Case {
        const char* stored;
        const char* odbc;
    };
    // Common end of the expected strings, appended after the password part in the comparison
    // below.
    const char* tail = ";TDS_Version=auto;ClientCharset=UTF-8";
    const Case cases[] = {
        // as stored company rows hold them
        {"Provider=SQLOLEDB.1;Password=gizli;Persist Security Info=True;User ID=sa;Initial Catalog=OTEL2;Data Source=SRV",
         "DRIVER={FreeTDS};SERVER={SRV};DATABASE={OTEL2};UID={sa};PWD={gizli}"},
        {"Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=H1;Data Source=S",
         "DRIVER={FreeTDS};SERVER={S};DATABASE={H1};UID={SA};PWD={}"},
        // with the application name the main connection had when it was registered
        {"Provider=SQLOLEDB;User ID=sa;Password=x;Persist Security Info=True;Initial Catalog=H1;Data Source=S;"
         "Application Name = Velmora 1.0.0.0 RESEPSIYON\\resepsiyon",
         "DRIVER={FreeTDS};SERVER={S};DATABASE={H1};UID={sa};PWD={x}"},
        // newer providers, an instance, a port, other spellings of the keys
        {"Provider=SQLNCLI10.1;Data Source=OTEL\\ZIVRASQL;Initial Catalog=MERKEZ;User ID=sa;Password=73958364",
         "DRIVER={FreeTDS};SERVER={OTEL\\ZIVRASQL};DATABASE={MERKEZ};UID={sa};PWD={73958364}"},
        {"Provider=MSOLEDBSQL;Server=tcp:10.0.0.5,1433;Database=SUBE2;UID=otel;PWD=p",
         "DRIVER={FreeTDS};SERVER={10.0.0.5};PORT={1433};DATABASE={SUBE2};UID={otel};PWD={p}"},
        {"Data Source=(local);Initial Catalog=H1;User ID=sa;Password=p",
         "DRIVER={FreeTDS};SERVER={localhost};DATABASE={H1};UID={sa};PWD={p}"},
        // a password that holds the separators, quoted in the stored text
        {"Provider=SQLOLEDB.1;Password=\"a;b}c\";User ID=sa;Initial Catalog=H1;Data Source=S",
         "DRIVER={FreeTDS};SERVER={S};DATABASE={H1};UID={sa};PWD={a;b}}c}"},
        {"  provider=sqloledb.1 ; user id = sa ; password = 'it''s' ; initial catalog = H 1 ; data source = S  ",
         "DRIVER={FreeTDS};SERVER={S};DATABASE={H 1};UID={sa};PWD={it's}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(CompanyOdbcConnectionString(QString::fromUtf8(c.stored)), QString::fromUtf8(c.odbc) + QLatin1String(tail));
    }
}

TEST(CompanyConnection, TheConnectionTakesTheRewrittenText)
{
    // The version suffix of the provider is dropped and the keys are put in a fixed order.
    EXPECT_EQ(CompanyConnectionText("Provider=SQLOLEDB.1;Password=gizli;Persist Security Info=True;User ID=sa;"
                                    "Initial Catalog=OTEL2;Data Source=SRV"),
              "Provider=SQLOLEDB;User ID=sa;Password=gizli;Persist Security Info=True;Initial Catalog=OTEL2;"
              "Data Source=SRV");
    // Server and Database are accepted as other spellings. With no password the Password key is
    // left out and Persist Security Info=False is written, although the input names neither.
    EXPECT_EQ(CompanyConnectionText("Provider=SQLOLEDB;Server=S;Database=H1;UID=sa"),
              "Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=H1;Data Source=S");
    const QString file = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\SUBE.MDB;Persist Security Info=False");
    EXPECT_EQ(CompanyConnectionText(file), file) << "a local file stays as it is";
    // Blank text gives empty text here, while the ODBC function refuses an empty one.
    EXPECT_EQ(CompanyConnectionText(QStringLiteral("  ")), "");
}

TEST(CompanyConnection, TextsTheProgramCannotUseAreRefusedWithoutShowingThem)
{
    for (const char* stored : {
             "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=H1;Data Source=S",
             "Provider=SQLOLEDB;Trusted_Connection=Yes;Initial Catalog=H1;Data Source=S;Password=gizli",
             "Provider=SQLOLEDB;Initial Catalog=H1;User ID=sa;Password=gizli",
             "Provider=MSDASQL;DSN=OTEL;Password=gizli",
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\SUBE.MDB;Jet OLEDB:Database Password=gizli",
             "",
         }) {
        SCOPED_TRACE(stored);
        try {
            // The result is dropped because the call has to throw; returning at all is the
            // failure.
            CompanyOdbcConnectionString(QString::fromUtf8(stored));
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Şirket bağlantı bilgisi kullanılamıyor: ")));
            // This has force for the four texts that carry the password; the other two pass it
            // trivially.
            EXPECT_FALSE(e.message().contains(QStringLiteral("gizli")));
        }
    }
}

} // namespace
} // namespace velmora
