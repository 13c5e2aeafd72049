// The parts of a report definition on their own: how its row holds values as text, the
// connection opened for one call, and the lookup data sets of its grid.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "reporttool/OpenedForCall.h"
#include "reporttool/ReportDataSets.h"
#include "reporttool/ReportRowText.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Tests the helpers below a report definition without the definition itself. ReportRowText turns
// byte streams and SQL lines into row values and back, and checks database names; OpenedForCall
// keeps a connection open for one scope; ReportLookupDataSets hands out query and source pairs
// found by name. The row text tests need no database and use plain TEST, while the other two run
// on the fixture's connection.
TEST(ReportRowTextTest, AStreamReadsBackByteForByte)
{
    // The length is given because the zero byte in the middle would end the text: 18 written bytes
    // and the literal's closing zero make 19.
    QByteArray bytes("\x01\xff\x80 design \x00 bytes", 19);
    const QVariant stored = ReportRowText::streamValue(bytes);
    EXPECT_EQ(stored.typeId(), QMetaType::QString);
    EXPECT_EQ(ReportRowText::streamOf(stored), bytes);
    EXPECT_EQ(ReportRowText::streamOf(QVariant(bytes)), bytes);
    // A stream under 10 bytes is emptied and stored as a NULL text.
    QByteArray shortStream("kısa");
    const QVariant none = ReportRowText::streamValue(shortStream);
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(shortStream.isEmpty());
    EXPECT_TRUE(ReportRowText::streamOf(QVariant()).isEmpty());
    // A text with a character past one byte came from another tool as UTF-8.
    EXPECT_EQ(ReportRowText::streamOf(QStringLiteral("ğ")), QByteArray("\xc4\x9f"));
}

TEST(ReportRowTextTest, LinesEndAtCrLfLfOrCr)
{
    // A break ends a line and does not begin another, so a closing CR LF adds nothing, a lone one
    // gives one empty line and an empty text gives none.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"SELECT 1", {"SELECT 1"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportRowText::linesOf(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(ReportRowTextTest, ADatabaseNameIsAPlainIdentifier)
{
    for (const char* name : {"RAVUVIRIVA", "STD_REPORTS", "_x1"})
        EXPECT_EQ(ReportRowText::databaseName(QString::fromLatin1(name)), QString::fromLatin1(name));
    for (const char* name : {"", "1DB", "DB..X", "DB;DROP", "DB]", "A B"})
        EXPECT_THROW(ReportRowText::databaseName(QString::fromLatin1(name)), AppError) << name;
}

class ReportDefinitionPartsTest : public ReportToolTest {};

TEST_F(ReportDefinitionPartsTest, AConnectionIsClosedAgainOnlyWhenTheCallOpenedIt)
{
    // Closed first, so the helper has to open it and close it at the end of the block; in the
    // second block it finds it open and leaves it so.
    db.close();
    {
        OpenedForCall opened(&db);
        EXPECT_TRUE(db.connected());
    }
    EXPECT_FALSE(db.connected());
    db.open();
    {
        OpenedForCall opened(&db);
    }
    EXPECT_TRUE(db.connected());
    // Without a connection the helper has nothing to open or close, and must not fail.
    OpenedForCall none(nullptr);
}

TEST_F(ReportDefinitionPartsTest, ALookupQueryAndItsSourceAreMadeOnceByName)
{
    ReportLookupDataSets sets;
    DataSet* query = nullptr;
    ReportDataSource* source = nullptr;
    sets.create(query, source, QStringLiteral("ODA"), &db);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->name(), QStringLiteral("Q_ODA"));
    EXPECT_EQ(source->name, QStringLiteral("DS_ODA"));
    EXPECT_EQ(source->dataSet, query);
    EXPECT_EQ(query->connection(), &db);
    query->setCommandText(QStringLiteral("SELECT 1 AS A"));
    query->open();
    DataSet* again = nullptr;
    ReportDataSource* sourceAgain = nullptr;
    sets.create(again, sourceAgain, QStringLiteral("ODA"), &db);
    EXPECT_EQ(again, query);
    EXPECT_EQ(sourceAgain, source);
    EXPECT_FALSE(query->isActive()) << "made again, the query is closed";
    EXPECT_EQ(sets.findDataSet(QStringLiteral("Q_ODA")), query);
    EXPECT_EQ(sets.findDataSource(QStringLiteral("DS_ODA")), source);
    // Names are compared with letter case.
    EXPECT_EQ(sets.findDataSet(QStringLiteral("q_oda")), nullptr);
    sets.clear();
    EXPECT_EQ(sets.findDataSet(QStringLiteral("Q_ODA")), nullptr);
    EXPECT_EQ(sets.findDataSource(QStringLiteral("DS_ODA")), nullptr);
}

} // namespace
} // namespace velmora::test
