/*
 * Checks that the rows of a dataset can be written as an XML document and read back without loss,
 * and that a bad document is refused with its reason. The fixture fills a table with awkward
 * values; tests save and load it as a file, or write and read it in memory, and compare the
 * result. Loaded rows are then appended to another dataset, where they go in all together or not
 * at all. The refusals cover structure, values, sizes and entities, besides values that cannot be
 * saved and paths that cannot be used.
 */
#include "support/QtPrint.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetXmlFile.h"
#include "support/SqliteTestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Holds three rows: one with difficult values, one mostly NULL, and one with empty or zero values
// that must not turn into NULL.
class DataSetXmlFileTest : public ::testing::Test {
protected:
    DataSetXmlFileTest()
    {
        base.run({"CREATE TABLE KART (NO INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(60), NOTU NTEXT, "
                  "TUTAR FLOAT, ADET INT, AKTIF BIT, TARIH DATETIME, RESIM IMAGE)"});
        QByteArray bytes;
        // Every byte value from 0 to 255, including zero and the control characters, which XML
        // text cannot carry as they are.
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        blob = bytes;
        set.setConnection(&base.db());
        set.setUpdateTableName(QStringLiteral("KART"));
        set.setCommandText(QStringLiteral("SELECT * FROM KART ORDER BY NO"));
        set.open();
        // Each value breaks under careless writing: the line end and markup characters change in
        // plain XML text, the control character is not allowed there, and 0.1 + 0.2 is a double
        // that differs from 0.3 only in its last digits.
        addRow({QStringLiteral("Şükrü Öğütçü İĞÜŞÇÖ ığüşçö"), QStringLiteral("iki\r\nsatır\tve \x01 <&>\""), 0.1 + 0.2,
                -7, true, QDateTime(QDate(2015, 3, 5), QTime(14, 22, 10)), blob});
        // A null QString is stored as NULL, while the empty string in the row after it stays a
        // text.
        addRow({QString(), QString(), QVariant(), QVariant(), false, QVariant(), QVariant()});
        addRow({QStringLiteral(""), QStringLiteral(" "), 12.5, 0, QVariant(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                QByteArray()});
        // Reading again makes the tests compare with what the table stored, not with the values as
        // they were set.
        set.close();
        set.open();
    }

    // Values go to the columns in the order of the names below, so a list may hold at most seven.
    // NO is left out, and the table numbers the rows 1, 2, 3.
    void addRow(const QVariantList& values)
    {
        set.append();
        const char* names[] = {"ADI", "NOTU", "TUTAR", "ADET", "AKTIF", "TARIH", "RESIM"};
        for (int i = 0; i < values.size(); ++i)
            set.fieldByName(QLatin1String(names[i])).setValue(values.at(i));
        set.post();
    }

    test::SqliteTestDatabase base;
    DataSet set;
    QByteArray blob;
};

TEST_F(DataSetXmlFileTest, EveryFieldAndValueComesBackExactly)
{
    const QString path = base.folder().path() + QStringLiteral("/kart.xml");
    DataSetXmlFile::save(set, path);
    const QueryResult back = DataSetXmlFile::load(path);

    ASSERT_EQ(back.columns.size(), set.fieldCount());
    for (int f = 0; f < set.fieldCount(); ++f) {
        EXPECT_EQ(back.columns.at(f).name, set.field(f).fieldName());
        EXPECT_EQ(back.columns.at(f).kind, set.field(f).kind()) << set.field(f).fieldName().toStdString();
    }
    ASSERT_EQ(int(back.rows.size()), set.recordCount());
    for (int r = 0; r < set.recordCount(); ++r) {
        for (int f = 0; f < set.fieldCount(); ++f) {
            const QVariant expected = set.rowValue(r, f);
            const QVariant actual = back.rows.at(size_t(r)).at(f);
            // Nulls are compared separately, so that a NULL read back as an empty value, or the
            // reverse, is seen whatever the conversion makes of it.
            EXPECT_EQ(actual.isNull(), expected.isNull()) << "row " << r << " " << set.field(f).fieldName().toStdString();
            // Both sides are converted to the field's kind, so a different variant type holding
            // the same value does not count as a difference.
            EXPECT_EQ(DataField::convert(actual, set.field(f).kind()), DataField::convert(expected, set.field(f).kind()))
                << "row " << r << " " << set.field(f).fieldName().toStdString();
        }
    }
    // The details that matter most, spelled out.
    EXPECT_EQ(back.rows.at(0).at(1).toString(), QStringLiteral("Şükrü Öğütçü İĞÜŞÇÖ ığüşçö"));
    EXPECT_EQ(back.rows.at(0).at(2).toString(), QStringLiteral("iki\r\nsatır\tve \x01 <&>\""));
    // Compared without a tolerance: the file must carry enough digits to give back the very same
    // double.
    EXPECT_EQ(back.rows.at(0).at(3).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(back.rows.at(0).at(7).toByteArray(), blob);
    EXPECT_TRUE(back.rows.at(1).at(1).isNull());
    EXPECT_FALSE(back.rows.at(2).at(1).isNull()) << "empty text is no NULL";
    EXPECT_EQ(back.rows.at(2).at(1).toString(), QString());
}

// Goes through memory instead of a file. The saved rows are a copy of their own, so emptying the
// table does not touch them.
TEST_F(DataSetXmlFileTest, RowsLoadIntoAnotherDatasetAndReachTheTable)
{
    const QueryResult saved = DataSetXmlFile::read(DataSetXmlFile::write(set));
    base.run({"DELETE FROM KART"});
    DataSet target;
    target.setConnection(&base.db());
    target.setUpdateTableName(QStringLiteral("KART"));
    target.setCommandText(QStringLiteral("SELECT * FROM KART ORDER BY NO"));
    target.open();
    EXPECT_EQ(DataSetXmlFile::appendRows(target, saved), 3);
    // Reopened so that the checks below see the rows of the table and not those the append left in
    // the list.
    target.close();
    target.open();
    ASSERT_EQ(target.recordCount(), 3);
    EXPECT_EQ(target.rowValue(0, 1).toString(), QStringLiteral("Şükrü Öğütçü İĞÜŞÇÖ ığüşçö"));
    EXPECT_EQ(target.rowValue(0, 6).toDateTime(), QDateTime(QDate(2015, 3, 5), QTime(14, 22, 10)));
    EXPECT_EQ(target.rowValue(0, 7).toByteArray(), blob);
    EXPECT_TRUE(target.rowValue(1, 3).isNull());
    // SQLite does not give out an AUTOINCREMENT number again after a delete, so the rows once
    // numbered 1 to 3 now get higher ones. The NO in the file is not carried over.
    EXPECT_GT(target.rowValue(0, 0).toInt(), 3) << "the table gives new numbers";
}

// Each document has one fault, and the message must name it. Field names that differ only in case
// are duplicates, numbers must be finite, so 1e999 fails like nan, and a text's size is checked
// after decoding: the base64 value is refused as abc, three characters for a size of 2.
TEST_F(DataSetXmlFileTest, DocumentsThatAreNoRowListAreRefused)
{
    // Replaces %1 in the cases. It declares one integer field, so a row must hold exactly one
    // value: abc does not fit, two are too many and none is too few.
    const char* head = "<rowset version=\"1\"><fields><field name=\"ADET\" kind=\"Integer\" size=\"0\" role=\"Data\"/></fields>";
    const struct {
        const char* document;
        // A part of the message, not the whole: the common beginning is checked separately.
        const char* why;
    } cases[] = {
        {"not xml at all", "kayıt listesi değil"},
        {"<liste/>", "kayıt listesi değil"},
        {"<rowset version=\"1\"><rows/></rowset>", "alan"},
        {"<rowset version=\"1\"><fields><field name=\"A\" kind=\"Sayı\"/></fields></rowset>", "alan tanımı eksik"},
        {"%1<rows><row><v>abc</v></row></rows></rowset>", "ADET alanının değeri uymuyor: abc"},
        {"%1<rows><row><v>1</v><v>2</v></row></rows></rowset>", "satırda fazla değer"},
        {"%1<rows><row/></rows></rowset>", "satırda eksik değer"},
        {"%1<rows><row><v>1</v></row>", "satır"},
        {"<rowset><fields/></rowset>", "bilinmeyen dosya sürümü \"\""},
        {"<rowset version=\"2\"><fields/></rowset>", "bilinmeyen dosya sürümü \"2\""},
        {"<rowset version=\"1\"><fields><field name=\"ADET\" kind=\"Integer\"/><field name=\"adet\" kind=\"Float\"/>"
         "</fields></rowset>",
         "adet alanı iki kez tanımlı"},
        {"<rowset version=\"1\"><fields><field name=\"T\" kind=\"Float\"/></fields><rows><row><v>nan</v></row></rows></rowset>",
         "T alanının değeri uymuyor: nan"},
        {"<rowset version=\"1\"><fields><field name=\"T\" kind=\"Currency\"/></fields><rows><row><v>-inf</v></row></rows>"
         "</rowset>",
         "T alanının değeri uymuyor: -inf"},
        {"<rowset version=\"1\"><fields><field name=\"T\" kind=\"Float\"/></fields><rows><row><v>1e999</v></row></rows>"
         "</rowset>",
         "T alanının değeri uymuyor: 1e999"},
        // An entity the document does not declare, or one it declares outside itself, read as
        // nothing (an external one is never fetched).
        {"<!DOCTYPE rowset SYSTEM \"rowset.dtd\"><rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" "
         "size=\"5\"/></fields><rows><row><v>&yok;</v></row></rows></rowset>",
         "AD alanında çözülemeyen varlık &yok;"},
        {"<!DOCTYPE rowset [<!ENTITY dis SYSTEM \"file:///etc/hostname\">]><rowset version=\"1\"><fields>"
         "<field name=\"AD\" kind=\"WideString\" size=\"50\"/></fields><rows><row><v>a&dis;</v></row></rows></rowset>",
         "dosyada dış varlık tanımı: dis"},
        {"<rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" size=\"5\"/></fields><rows><row>"
         "<v>0123456789</v></row></rows></rowset>",
         "AD alanının değeri alanın boyundan (5) uzun: 0123456789"},
        {"<rowset version=\"1\"><fields><field name=\"KOD\" kind=\"String\" size=\"2\"/></fields><rows><row>"
         "<v enc=\"base64\">YWJj</v></row></rows></rowset>",
         "KOD alanının değeri alanın boyundan (2) uzun: abc"},
        {"<rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" size=\"5\"/></fields><rows><row>"
         "<v>a<b/></v></row></rows></rowset>",
         "AD alanında beklenmeyen öğe b"},
    };
    for (const auto& c : cases) {
        const QByteArray document = QString::fromUtf8(c.document).replace(QStringLiteral("%1"), QString::fromUtf8(head)).toUtf8();
        try {
            DataSetXmlFile::read(document);
            // Records the failure without leaving the loop, so the remaining documents are still
            // tried.
            ADD_FAILURE() << "read: " << c.document;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kayıt dosyası okunamadı: ")));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << e.message().toStdString();
        }
    }
}

// The other side of the refusals: size limits text in characters, not bytes, so Şükrü fits 5
// although it takes 8 bytes in UTF-8. A memo, a size of 0 and a number are not limited. An entity
// declared inside the document is expanded and a comment dropped, giving "Ali & Veli", exactly the
// 10 allowed.
TEST_F(DataSetXmlFileTest, ValuesThatFitTheirFieldsAreRead)
{
    const struct {
        const char* document;
        QVariant value;
    } cases[] = {
        {"<rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" size=\"5\"/></fields><rows><row>"
         "<v>Şükrü</v></row></rows></rowset>",
         QStringLiteral("Şükrü")},
        {"<rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideMemo\" size=\"5\"/></fields><rows><row>"
         "<v>a longer note</v></row></rows></rowset>",
         QStringLiteral("a longer note")},
        {"<rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" size=\"0\"/></fields><rows><row>"
         "<v>no size given</v></row></rows></rowset>",
         QStringLiteral("no size given")},
        {"<!DOCTYPE rowset [<!ENTITY ad \"Ali\">]><rowset version=\"1\"><fields><field name=\"AD\" kind=\"WideString\" "
         "size=\"10\"/></fields><rows><row><v>&ad; &amp;<!-- not --> Veli</v></row></rows></rowset>",
         QStringLiteral("Ali & Veli")},
        {"<rowset version=\"1\"><fields><field name=\"ADET\" kind=\"Integer\" size=\"1\"/></fields><rows><row>"
         "<v>12345</v></row></rows></rowset>",
         12345},
    };
    for (const auto& c : cases) {
        const QueryResult read = DataSetXmlFile::read(QByteArray(c.document));
        // Stops the test here if there is no row, since front must not be called on an empty list.
        ASSERT_EQ(read.rows.size(), 1u) << c.document;
        EXPECT_EQ(read.rows.front().value(0), c.value) << c.document;
    }
}

// The append is one transaction: a row refused halfway takes back those already inserted. The
// target lacks most of the file's columns, and that alone does not stop the first row.
TEST_F(DataSetXmlFileTest, AFileWithARowTheTableRefusesLoadsNoRowAtAll)
{
    const QueryResult saved = DataSetXmlFile::read(DataSetXmlFile::write(set));
    base.run({"CREATE TABLE KOPYA (NO INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(60), ADET INT NOT NULL)",
              "INSERT INTO KOPYA (ADI, ADET) VALUES ('vardı', 1)"});
    DataSet target;
    target.setConnection(&base.db());
    target.setUpdateTableName(QStringLiteral("KOPYA"));
    target.setCommandText(QStringLiteral("SELECT * FROM KOPYA ORDER BY NO"));
    target.open();
    // The first row goes in; the second has no ADET.
    EXPECT_THROW(DataSetXmlFile::appendRows(target, saved), std::exception);
    // The failed append must close its own transaction, or later work on this connection would
    // fall inside it.
    EXPECT_FALSE(base.db().inTransaction());
    // The refused row must not stay behind as an unfinished insert, and the list must again show
    // just the row that was there before.
    EXPECT_TRUE(target.isBrowsing());
    ASSERT_EQ(target.recordCount(), 1);
    EXPECT_EQ(target.rowValue(0, 1).toString(), QStringLiteral("vardı"));
    // The list could look right while the table does not, so the rows are read once more.
    target.close();
    target.open();
    EXPECT_EQ(target.recordCount(), 1) << "rows of the file were left in the table";
}

TEST_F(DataSetXmlFileTest, ANumberNoFileCanHoldIsRefusedAtSaving)
{
    set.append();
    // The dataset and the table accept infinity; it is the saving that refuses it, because reading
    // would refuse the file.
    set.fieldByName(QStringLiteral("TUTAR")).setValue(std::numeric_limits<double>::infinity());
    set.post();
    const QString path = base.folder().path() + QStringLiteral("/kart.xml");
    try {
        DataSetXmlFile::save(set, path);
        ADD_FAILURE() << "saved a file that cannot be read back";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kayıt dosyası yazılamadı: TUTAR alanında sayı olmayan değer"));
    }
    // The refusal must not leave an empty or half-written file under the name.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DataSetXmlFileTest, AFileThatCannotBeWrittenOrReadIsTold)
{
    // The folder yok does not exist, and saving is not expected to create it. Loading from the
    // same path must throw as well, not give an empty list of rows.
    const QString path = base.folder().path() + QStringLiteral("/yok/kart.xml");
    EXPECT_THROW(DataSetXmlFile::save(set, path), AppError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(DataSetXmlFile::load(path), AppError);
}

} // namespace
} // namespace velmora
