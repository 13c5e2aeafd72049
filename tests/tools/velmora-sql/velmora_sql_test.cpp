// velmora-sql on a local file: rows under a header, the SQLite text with --show, and a refused
// statement on standard error with exit code 1.
#include "support/TempProgramFolder.h"
#include "BuildPaths.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

// The tool is taken from the build directory, so the test runs the binary just built and not an
// installed one.
const QString Tool = velmora::buildpaths::buildDir() + QStringLiteral("/tools/velmora-sql/velmora-sql");

// An exit code of -1 with both texts empty means the tool did not finish in time; neither 0 nor 1
// can match it.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool once, with the input on its standard input. The write channel is closed even
// without input, since a tool reading to the end would otherwise wait for more.
ToolRun run(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess tool;
    tool.start(Tool, arguments);
    if (!input.isEmpty())
        tool.write(input);
    tool.closeWriteChannel();
    ToolRun result;
    if (!tool.waitForFinished(30000))
        return result;
    result.exitCode = tool.exitCode();
    result.out = QString::fromUtf8(tool.readAllStandardOutput());
    result.err = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

TEST(VelmoraSql, RunsTsqlOnALocalFile)
{
    velmora::test::TempProgramFolder folder;
    const QString file = folder.filePath(QStringLiteral("t.db"));
    {
        // SQLite takes a file of zero length as an empty database. The block closes it before the
        // tool opens it.
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(run({file, "CREATE TABLE T (AD NVARCHAR(10), TARIH DATETIME)"}).exitCode, 0);
    ASSERT_EQ(run({file, "INSERT INTO T VALUES (N'ışık', '20261212'); INSERT INTO T VALUES (NULL, '20261211')"}).exitCode, 0);

    // The statement comes from standard input here, with a comment and a line end behind it.
    const ToolRun rows = run({file}, "SELECT TOP 1 UPPER(AD) + '!' AS A, TARIH FROM T WHERE TARIH = '2026-12-12' -- son\n");
    EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
    EXPECT_EQ(rows.out.toStdString(), "A\tTARIH\nIŞIK!\t2026-12-12 00:00:00\n");
    // The NULL row is a day older, so it comes first.
    EXPECT_EQ(run({file, "SELECT AD FROM T ORDER BY TARIH"}).out.toStdString(), "AD\nNULL\nışık\n");

    const ToolRun shown = run({"--show", file, "SELECT TOP 1 AD FROM T WHERE TARIH = '20261212'"});
    EXPECT_EQ(shown.out.toStdString(), "SELECT \"AD\" FROM \"T\" WHERE (\"TARIH\" = '2026-12-12 00:00:00') LIMIT 1\n");

    const ToolRun refused = run({file, "EXEC SPREADID2 'T'"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains(QStringLiteral("çevrilemedi"))) << refused.err.toStdString();
}

} // namespace
