/*
 * Checks the per-form design file, from its name and the parsing of a column entry to the defaults
 * written on first use and the replacement of a column section, and then the split of a grid's
 * width among chosen columns. Reading is not passive: a reader that misses a key writes it with
 * its default, so the order of the read calls decides the layout of a new file. The tests that
 * touch a file create the temporary program folder first, because the design file is opened by
 * form name alone. Stored results are checked through the raw bytes or a second object on the same
 * form name.
 */
#include "forms/stdado/DesignFile.h"
#include "forms/stdado/ChooserWidths.h"

#include "platform/CodePage.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Longer names are cut, so two forms whose first eight characters agree share one file; a shorter
// name is used whole.
TEST(StdAdoDesignFile, NameIsTheFirstEightCharactersInTnm)
{
    EXPECT_EQ(StdAdoDesignFile::relativePath("TFGorusmeler"), "Tnm\\TFGorusm.tnm");
    EXPECT_EQ(StdAdoDesignFile::relativePath("TFIc"), "Tnm\\TFIc.tnm");
}

TEST(StdAdoDesignFile, ColumnValuesSplitAtTheFirstComma)
{
    struct Case {
        const char* value;
        const char* caption;
        int width;
    };
    // Everything after the first comma must be a number, or the width falls back to 30: "A,B,12"
    // leaves "B,12", which is none. Without a comma the caption is empty, and "Oda No" is not
    // taken as one.
    const Case cases[] = {
        {"Tarih,80", "Tarih", 80}, {"A,B,12", "A", 30}, {"Oda No", "", 30},
        {"Tutar,", "Tutar", 30},   {",45", "", 45},     {"", "", 30},
    };
    for (const Case& c : cases) {
        const DesignColumn column = StdAdoDesignFile::parseColumn("F", QString::fromUtf8(c.value));
        EXPECT_EQ(column.caption, QString::fromUtf8(c.caption)) << c.value;
        EXPECT_EQ(column.width, c.width) << c.value;
    }
}

// Creation and a first show on a form without a detail grid leave this file.
TEST(StdAdoDesignFile, FirstShowWritesTheDefaultsInOrder)
{
    test::TempProgramFolder folder;
    {
        // The object is gone before the bytes are compared. The calls in this block follow the
        // order of the expected sections: Gorunum, Max, then those of readSettings.
        StdAdoDesignFile file("TFGorusmeler");
        EXPECT_FALSE(file.readMaximised());
        EXPECT_EQ(file.readMaxRecords("1000"), "1000");
        const DesignSettings s = file.readSettings("Görüşmeler", false);
        EXPECT_FALSE(s.dateFilterActive);
        EXPECT_EQ(s.listCaption, "Görüşmeler");
        EXPECT_TRUE(s.tabField.isEmpty());
    }
    // Encoded as Cp1254, since the comparison is byte by byte and the Turkish letters would differ
    // in UTF-8. The one caption passed in fills all three caption keys. The key for entering data
    // in the detail list is absent because the form was read as one without a detail grid.
    const QByteArray expected = CodePage::encodeText(
        QStringLiteral("[Gorunum]\r\nIlk Form Buyuklugu (1:Normal,2:Max)=1\r\n"
                       "[Max]\r\nAçılırken Max Kayıt=1000\r\n"
                       "[Genel]\r\nTarih Filitresi Aktif=0\r\nListeden Bilgi Girilemesin=0\r\n"
                       "[Başlık]\r\nListe Başlığı=Görüşmeler\r\nKart Başlığı=Görüşmeler\r\n"
                       "Detay Başlığı=Görüşmeler\r\n"
                       "[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=\r\n"),
        CodePage::TextEncoding::Cp1254);
    EXPECT_EQ(folder.readFile("Tnm/TFGorusm.tnm").toStdString(), expected.toStdString());
}

// A limit that is no count is kept in the file but the list opens with the default.
TEST(StdAdoDesignFile, AMaxRecordsThatIsNoCountGivesTheDefault)
{
    test::TempProgramFolder folder;
    QDir(folder.path()).mkpath("Tnm");
    // The value begins with a digit, so a reader that stopped at the first non-digit would accept
    // 1. The whole text has to be a count.
    const QByteArray text = CodePage::encodeText(
        QStringLiteral("[Max]\r\nAçılırken Max Kayıt=1 * FROM SANTRAL; DELETE FROM QA_X; SELECT TOP 5\r\n"),
        CodePage::TextEncoding::Cp1254);
    folder.writeFile("Tnm/TFGorusm.Tnm", text);
    StdAdoDesignFile file("TFGorusmeler");
    EXPECT_EQ(file.readMaxRecords("1000"), "1000");
    QFile stored(folder.path() + "/Tnm/TFGorusm.Tnm");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The default is returned without being written back, so the user's text stays byte for byte.
    EXPECT_EQ(stored.readAll(), text);
}

TEST(StdAdoDesignFile, ConfiguredValuesAreReadAndTheirKeysFilled)
{
    test::TempProgramFolder folder;
    QDir(folder.path()).mkpath("Tnm");
    // Saved with the extension .Tnm while relativePath() gives .tnm, so the file has to be found
    // in either spelling. The tab values skip number 2 on purpose.
    folder.writeFile("Tnm/TFMiniba.Tnm",
                     CodePage::encodeText(QStringLiteral("[Max]\r\nAçılırken Max Kayıt=50\r\n"
                                                     "[Gorunum]\r\nIlk Form Buyuklugu (1:Normal,2:Max)=2\r\n"
                                                     "[Genel]\r\nTarih Filitresi Aktif=1\r\n"
                                                     "Tablodaki Tarih Alaninin Adi=tarih\r\n"
                                                     "[Zorunlu Alanlar]\r\nODA=Oda\r\nTUTAR=Tutar\r\n"
                                                     "[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=ODA\r\n"
                                                     "1=101\r\n3=Mavi: mavi odalar\r\n"
                                                     "[Alanlar]\r\nTARIH=Tarih,80\r\nODA=Oda No\r\nX=,abc\r\n"),
                                      CodePage::TextEncoding::Cp1254));
    StdAdoDesignFile file("TFMinibarYeni");
    EXPECT_TRUE(file.readMaximised());
    EXPECT_EQ(file.readMaxRecords("1000"), "50");
    // Starts as true so that the false checked below can only come from readSettings().
    bool detailReadOnly = true;
    const DesignSettings s = file.readSettings("Minibar", true, &detailReadOnly);
    EXPECT_TRUE(s.dateFilterActive);
    // The file has "tarih"; field names come back in capitals.
    EXPECT_EQ(s.dateField, "TARIH");
    EXPECT_FALSE(s.dateFieldHasTime);
    // The required fields are the keys of the section, not the captions on the right-hand side.
    EXPECT_EQ(s.requiredFields, QStringList({"ODA", "TUTAR"}));
    EXPECT_FALSE(detailReadOnly);
    EXPECT_EQ(s.tabField, "ODA");
    EXPECT_EQ(s.tabWidth, 0);
    // The gap at number 2 neither ends the list nor leaves an empty entry.
    EXPECT_EQ(s.tabValues, QStringList({"101", "Mavi: mavi odalar"}));

    const std::vector<DesignColumn> columns = file.columns("Alanlar");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1].field, "ODA");
    EXPECT_EQ(columns[1].width, 30);
    // "abc" is no number, so the width is the fallback of 30.
    EXPECT_EQ(columns[2].width, 30);

    StdAdoDesignFile again("TFMinibarYeni");
    // These keys were not in the file; the first object filled them with 0 while reading.
    EXPECT_EQ(again.ini().readString("Genel", "Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"), "0");
    EXPECT_EQ(again.ini().readString("Genel", "Detay Listeden Bilgi Girilemesin"), "0");
    EXPECT_EQ(again.ini().readString("Ilk Formdaki Tab Ayarlari", "Tab Genisligi"), "0");
    // The SQL key was missing too, but unlike the others it is not filled in.
    EXPECT_FALSE(again.ini().valueExists("Ilk Formdaki Tab Ayarlari", "SQL"));
}

TEST(StdAdoDesignFile, WrittenColumnsReplaceTheSection)
{
    test::TempProgramFolder folder;
    StdAdoDesignFile file("TFIcHatlar");
    file.writeColumns("Alanlar", {{"KODU", "Kod", 60}, {"YERI", "Yeri", 120}});
    // The second call names only YERI, so KODU must vanish. Merging with the old section would
    // leave a column the user had taken out.
    file.writeColumns("Alanlar", {{"YERI", "Yer", 100}});
    StdAdoDesignFile again("TFIcHatlar");
    EXPECT_EQ(again.ini().keys("Alanlar"), QStringList({"YERI"}));
    EXPECT_EQ(again.ini().readString("Alanlar", "YERI"), "Yer,100");
}

TEST(ChooserWidths, ChosenEntriesShareTheGridWidth)
{
    // 45 is taken off first, leaving 764. A tenth of that is 76.4, rounded up to 77; nine columns
    // take 693 and the last gets the remaining 71.
    const std::vector<int> ten = ChooserWidths(809, 10);
    EXPECT_EQ(ten, std::vector<int>({77, 77, 77, 77, 77, 77, 77, 77, 77, 71}));
    EXPECT_TRUE(ChooserWidths(809, 0).empty());
    const std::vector<int> seventeen = ChooserWidths(809, 17);
    ASSERT_EQ(seventeen.size(), 17u);
    EXPECT_EQ(seventeen.front(), 45);
    // 764 shared by 17 rounds up to 45, so the last column gets 764 - 720 = 44.
    EXPECT_EQ(seventeen.back(), 809 - 16 * 45 - 45);
    // More than 20 entries are cut to 20.
    EXPECT_EQ(ChooserWidths(809, 25).size(), 20u);
    EXPECT_EQ(ChooserWidths(809, 1), std::vector<int>({764}));
}

} // namespace
} // namespace velmora
