// Sending a definition to the central report database: the gate, the one connection string,
// and the definition's own state kept whatever happens.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "reporttool/ReportGuid.h"

#include <QFileInfo>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Covers copying a report definition into a separate central database. A test makes the central
// file and its connection string through the fixture, queues the prompter's answers, then sends;
// stateOf takes a StateSeen before the send and the test compares it with one taken afterwards, so
// a definition left on the central connection or with changed flags is noticed. The answers have
// to be queued before the send that asks for them. Two further tests cover the data module's own
// central connection and repeated maintenance of the tables.
struct StateSeen {
    TVelmoraDB* cnn;
    TVelmoraDB* cnnList;
    QString dbName;
    bool isNew;
    bool designed;
    bool operator==(const StateSeen&) const = default;
};

StateSeen stateOf(const TVlmReportDesigner& r)
{
    // The values go in by position, so they must follow the order of the members; the two
    // pointers, or the two flags, could change places without a compile error.
    return {r.Cnn(), r.CnnList(), r.FDBName, r.isNew(), r.isDesigned()};
}

TEST_F(ReportToolTest, SendingWritesTheCentralRowOnlyBehindThePassword)
{
    makeCentralDatabase();
    auto report = newReport();
    report->SetReportCaption(QStringLiteral("Gönderilen"));
    const QString guid = reportGuidText(report->ReportId());
    const StateSeen before = stateOf(*report);
    EXPECT_FALSE(report->isThereServerCopy());

    // Two answers for two sends: a wrong text, then nullopt for a prompt without an answer. Only
    // the first gives a message, so one text is shown for two prompts.
    env.prompter().texts = {QStringLiteral("1234"), std::nullopt};
    report->SaveReportToZivraServer();
    report->SaveReportToZivraServer();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Hatalı şifre girildi!"});
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[0].caption, "Rapor Şifresi");
    EXPECT_EQ(env.prompter().asked[0].prompt, "Lütfen sunucuya göndermek için şifreyi girin.");
    EXPECT_EQ(openCentral()->scalar("SELECT COUNT(*) FROM STD_REPORTS..RT_REPORTS").toInt(), 0);

    env.prompter().texts = {QStringLiteral("8647")};
    report->SaveReportToZivraServer();
    auto central = openCentral();
    EXPECT_EQ(stored(*central, "STD_REPORTS..RT_REPORTS", "TITLE", guid).toString(), "Gönderilen");
    // The SQL is written as lines, so the stored text ends with a line break that newReport did
    // not pass.
    EXPECT_EQ(stored(*central, "STD_REPORTS..RT_REPORTS", "SQL", guid).toString(), "SELECT * FROM CARI\r\n");
    // The definition was new and still is: the central row does not count as its local save.
    EXPECT_EQ(stateOf(*report), before);
    EXPECT_TRUE(report->isThereServerCopy());
    // Nothing reached the local file.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 0);

    // A second send of a definition that is not new updates the central row.
    report->SetNew(false);
    report->SetReportCaption(QStringLiteral("İkinci"));
    env.prompter().texts = {QStringLiteral("8647")};
    report->SaveReportToZivraServer();
    EXPECT_EQ(central->scalar("SELECT COUNT(*) FROM STD_REPORTS..RT_REPORTS").toInt(), 1);
    EXPECT_EQ(stored(*central, "STD_REPORTS..RT_REPORTS", "TITLE", guid).toString(), "İkinci");
}

TEST_F(ReportToolTest, WithoutAReachableCentralDatabaseSendingFailsAndRestoresTheDefinition)
{
    struct Case {
        const char* name;
        QString setting; // "Baglanti"
        QString message; // the start of the error
    };
    const Case cases[] = {
        {"no string", QString(), "Merkez rapor veritabanı tanımlı değil."},
        {"blank string", QStringLiteral("   "), "Merkez rapor veritabanı tanımlı değil."},
        {"missing file", centralString(QStringLiteral("Yok\\STD.DB")), "Veritabanı dosyası"},
    };
    for (const Case& c : cases) {
        SetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"), c.setting);
        auto report = newReport();
        // Set to true so that a send which resets the flag, instead of putting it back, would
        // show.
        report->SetDesigned(true);
        const StateSeen before = stateOf(*report);
        // The gate has to open here, otherwise the send would stop before it uses the connection
        // string.
        env.prompter().texts = {QStringLiteral("8647")};
        try {
            report->SaveReportToZivraServer();
            ADD_FAILURE() << c.name << ": sent";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << c.name << ": " << e.what();
        }
        EXPECT_EQ(stateOf(*report), before) << c.name;
        // An unreachable database raises here; a false would read as a reachable one without the
        // row.
        EXPECT_THROW(report->isThereServerCopy(), AppError) << c.name;
    }
    // The central file is opened, never made.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath("Yok/STD.DB")));
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath("Yok")));
}

TEST_F(ReportToolTest, TheDataModulesCentralConnectionTakesTheSameString)
{
    makeCentralDatabase();
    TVelmoraDB& central = env.fsdm().dbVELMORA;
    central.open();
    EXPECT_TRUE(central.target().sameDatabase(ConnectionTarget::fromConnectionString(centralString())));
    EXPECT_EQ(central.scalar("SELECT COUNT(*) FROM STD_REPORTS..RT_REPORTS").toInt(), 0);
    // The same database written otherwise is the same connection: it stays open.
    SetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"),
                   QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; Data Source = merkez/std_reports.db ;"
                                  "Initial Catalog=std_reports"));
    central.close();
    central.open();
    // The second string differs in spaces, letter case and slash, and the connection keeps its
    // first text.
    EXPECT_EQ(central.connectionString(), centralString());
}

// The maintenance reads the catalogue: what is there stays as it is, what is missing is made,
// and running it again raises nothing.
TEST_F(ReportToolTest, TheMaintenanceMakesWhatTheCatalogueLacksAndKeepsWhatIsThere)
{
    makeCentralDatabase();
    TVelmoraDB maker(QStringLiteral("Again"));
    maker.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Merkez\\STD_REPORTS.DB"));
    maker.open();
    EXPECT_TRUE(maker.tableExists(QStringLiteral("RT_USERRIGHTS")));
    EXPECT_EQ(maker.columnNames(QStringLiteral("RT_REPORTS")).size(), 46);
    // This row has to outlast the two maintenance runs, which shows that the table is not made
    // anew.
    maker.execute(QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', 'Kalan')"));
    maker.execute(QStringLiteral("DROP TABLE RT_USERRIGHTS"));
    maker.execute(QStringLiteral("DROP INDEX IX_RT_REPORTS"));

    EXPECT_NO_THROW(TVlmReportDesigner::DBBakim(maker));
    EXPECT_NO_THROW(TVlmReportDesigner::DBBakim(maker));
    EXPECT_TRUE(maker.tableExists(QStringLiteral("RT_USERRIGHTS")));
    EXPECT_EQ(maker.scalar(QStringLiteral("SELECT TITLE FROM RT_REPORTS")).toString(), QStringLiteral("Kalan"));
    EXPECT_EQ(maker.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = "
                                          "'IX_RT_REPORTS'"))
                  .toInt(),
              1);
    // After the repair a second {A} is still refused, so the GUID stays unique in this table.
    EXPECT_THROW(maker.execute(QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', 'İkinci')")),
                 AppError);
}

} // namespace
} // namespace velmora::test
