// The XML data file of the report output: a dataset's rows in the rowset persistence form.

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "reports/ReportContext.h"
#include "reports/ui/ProgramTextReport.h"
#include "support/FsdmTestEnvironment.h"
#include "platform/Errors.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/text/MemoryRowSource.h"
#include "reports/text/XmlDataFile.h"
#include "support/SqliteTestDatabase.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Holds a three-row table whose values cover what the file must carry: quotes, an ampersand and
// angle brackets to escape, Turkish letters, a negative amount, NULL in three different columns,
// and a column name with a blank, which cannot be an XML name as it stands.
class XmlDataFileTest : public ::testing::Test {
protected:
    XmlDataFileTest()
    {
        database.run({QStringLiteral("CREATE TABLE KASA (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT, "
                                     "ADET INT, TARIH DATETIME, AKTIF BIT, [ODA NO] NVARCHAR(6))"),
                      QStringLiteral("INSERT INTO KASA VALUES ('A1', 'Şükrü & \"Oğul\"', 12.5, 3, '2024-03-05 10:30:00', 1, '101')"),
                      QStringLiteral("INSERT INTO KASA VALUES ('A2', NULL, 0.1, 0, '2024-03-06 00:00:00', 0, '102')"),
                      QStringLiteral("INSERT INTO KASA VALUES ('A3', '<Çay>', -7, 12, NULL, 1, NULL)")});
        rows.setCommandText(QStringLiteral("SELECT * FROM KASA ORDER BY KODU"));
        rows.open();
    }

    static QByteArray golden(const QString& name)
    {
        QFile file(velmora::buildpaths::testDataDir() + QStringLiteral("/reports/") + name);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. If the file cannot be opened the result is empty and the caller's
        // comparison fails too.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    SqliteTestDatabase database;
    // Declared after the database it points into, so it is built later and destroyed earlier;
    // swapping the two members would leave it with a dead connection.
    TDDSet rows{&database.db()};
};

TEST_F(XmlDataFileTest, ThreeRowsWithANullEqualTheirGoldenFile)
{
    const QString path = database.folder().filePath(QStringLiteral("XMLDosya.XML"));
    DataSetRowSource source(rows);
    // Moves to record 2 before saving. The golden file still has three rows, so saveXml must start
    // from the first record by itself and then return to record 2.
    rows.next();
    XmlDataFile().saveXml(&source, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(golden(QStringLiteral("rowset.xml"))));
    EXPECT_EQ(rows.recNo(), 2); // the cursor stays where it was
}

TEST_F(XmlDataFileTest, AFileThatCannotBeWrittenNamesThePathAndLeavesNothing)
{
    // "Text" is a file here, so no file can be made inside it.
    database.folder().writeFile(QStringLiteral("Text"), "not a folder");
    const QString path = database.folder().filePath(QStringLiteral("Text/XMLDosya.XML"));
    DataSetRowSource source(rows);
    try {
        XmlDataFile().saveXml(&source, path);
        // Reached only when saveXml raised nothing, which would hide a failed save from the user.
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // Only the blocking file itself may be listed: a half-written or temporary file beside it
    // would show up here.
    EXPECT_EQ(QDir(database.folder().path()).entryList(QDir::Files), QStringList{QStringLiteral("Text")});
}

TEST(XmlDataFileRowsTest, AnyRowSourceGivesAWellFormedDocumentWhateverItsText)
{
    MemoryRowSource source;
    source.addField(QStringLiteral("NOT"), ReportFieldKind::Text);
    source.addField(QStringLiteral("2TUTAR"), ReportFieldKind::Currency);
    // The literal is split after \x01 because a hex escape takes as many hex digits as follow, and
    // the "c" would become part of it.
    source.addRow({QStringLiteral("a\tb\x01" "c\r\nd & \"e\""), 1234.5});
    source.addRow({QVariant(), QVariant()});
    const QByteArray document = XmlDataFile::document(source);

    QXmlStreamReader xml(document);
    QStringList rows;
    while (!xml.atEnd()) {
        xml.readNext();
        // name() is the local name without its prefix, so the "z:row" elements match "row".
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            QStringList values;
            for (const QXmlStreamAttribute& a : xml.attributes())
                values << a.name().toString() + QLatin1Char('=') + a.value().toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Control characters XML cannot carry become U+FFFD; a name that is no XML name is "c<n>".
    EXPECT_EQ(rows, QStringList({QStringLiteral("NOT=a\tb\uFFFDc\r\nd & \"e\"|c1=1234.5"), QString()}));
    // Fields are counted from 0, so the second one becomes c1, and rs:name keeps the name it
    // really has.
    EXPECT_TRUE(document.contains("name=\"c1\" rs:name=\"2TUTAR\"")) << document.toStdString();
    EXPECT_TRUE(document.contains("dt:type=\"i8\" rs:dbtype=\"currency\""));
}

TEST(XmlDataFileRowsTest, TheProgramsTextReportWritesTheXmlDataFileForOutputTypeFive)
{
    FsdmTestEnvironment env;
    ReportContext::reset();
    // Set after reset(), which would otherwise be free to undo it; 5 sends an .RPR layout to the
    // XML file.
    ListOutputType = 5;
    env.folder().writeFile(QStringLiteral("Tsr/KASA.RPR"), "Kasa\r\n{[KODU]}\r\n");
    MemoryRowSource rows;
    rows.addField(QStringLiteral("KODU"), ReportFieldKind::Text);
    rows.addRow({QStringLiteral("A1")});
    rows.addRow({QStringLiteral("A2")});
    RunProgramTextReport(QStringLiteral("KASA.RPR"), &rows, &rows);
    QFile file(env.folder().filePath(QStringLiteral("Text/XMLDosya.XML")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("<z:row KODU=\"A1\"/>\n  <z:row KODU=\"A2\"/>")) << xml.toStdString();
    // These globals outlive the test, so they are put back for the tests that run after it in the
    // same process.
    ListOutputType = 0;
    ReportContext::reset();
}

} // namespace
} // namespace velmora::test
