/*
 * Checks how a form's design file under Tnm is read into list and grid columns, and how parts it
 * lacks are written back. Each test works in its own temporary program folder, plants a file there
 * if it needs one, and opens a layout by the form's name. Where a write matters, a second
 * FormLayout opens the same name, so the assertions see what reached the disk and not what the
 * first object still holds.
 */
#include "forms/stdado/FormLayout.h"

#include "platform/CodePage.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The tests open the layout as TFIcHatlar, and the file carries the first eight characters of that
// name, TFIcHatl. A form name with another beginning would not find it. The text is stored in code
// page 1254, so section names such as Başlık must survive the decoding.
void writeDesign(const test::TempProgramFolder& folder, const QString& text)
{
    QDir(folder.path()).mkpath("Tnm");
    folder.writeFile("Tnm/TFIcHatl.tnm", CodePage::encodeText(text, CodePage::TextEncoding::Cp1254));
}

// The columns a list offers when its file has none; their order is the order expected in a newly
// written section.
const std::vector<DesignColumn> kFields{{"KODU", "Kod", 64}, {"YERI", "Yeri", 64}};

TEST(FormLayout, MissingListColumnsAreWrittenOnceAndOtherSectionsStay)
{
    struct Case {
        const char* what;
        const char* file; // null: no file
        QStringList listFields;
        QStringList required;
        const char* caption; // the list caption kept
    };
    // Only the new file gets the required field. With settings alone the columns are added, but
    // the required section stays empty. A section that already holds YERI does not gain KODU.
    const Case cases[] = {
        {"new file", nullptr, {"KODU", "YERI"}, {"KODU"}, ""},
        {"settings only", "[Başlık]\r\nListe Başlığı=Dahililer\r\n", {"KODU", "YERI"}, {}, "Dahililer"},
        {"own columns", "[Başlık]\r\nListe Başlığı=Dahililer\r\n[Alanlar]\r\nYERI=Yer,90\r\n", {"YERI"}, {}, "Dahililer"},
    };
    for (const Case& c : cases) {
        test::TempProgramFolder folder;
        if (c.file)
            writeDesign(folder, QString::fromUtf8(c.file));
        FormLayout layout;
        layout.open("TFIcHatlar");
        // The second argument holds the required columns, here just KODU.
        layout.writeMissingListColumns(kFields, {kFields[0]});
        FormLayout again;
        again.open("TFIcHatlar");
        EXPECT_EQ(again.storedListFields(), c.listFields) << c.what;
        EXPECT_EQ(again.file().ini().keys("Zorunlu Alanlar"), c.required) << c.what;
        EXPECT_EQ(again.file().ini().readString("Başlık", "Liste Başlığı"), QString::fromUtf8(c.caption)) << c.what;
    }
}

TEST(FormLayout, ListColumnsAreThoseTheListKnowsInTheFilesOrder)
{
    test::TempProgramFolder folder;
    writeDesign(folder, "[Alanlar]\r\nYERI=Yer,90\r\nESKI=Eski,40\r\nKODU=Kod,60\r\n");
    FormLayout layout;
    layout.open("TFIcHatlar");
    // The file names YERI, ESKI and KODU; the predicate turns ESKI down, so two columns stay, in
    // file order. "Yer,90" splits into the caption Yer and the width 90.
    layout.readListColumns([](const QString& field) { return field != QLatin1String("ESKI"); });
    ASSERT_EQ(layout.listColumns().size(), 2u);
    EXPECT_EQ(layout.listColumns()[0].field, "YERI");
    EXPECT_EQ(layout.listColumns()[0].width, 90);
    EXPECT_EQ(layout.listColumns()[1].caption, "Kod");
    layout.clearListColumns();
    EXPECT_TRUE(layout.listColumns().empty());
}

// A grid's section is written from the grid's own columns only while it is empty; the record
// grid's key columns default to its first two.
TEST(FormLayout, GridSectionsAndTheRecordGridsKeys)
{
    test::TempProgramFolder folder;
    FormLayout layout;
    layout.open("TFIcHatlar");
    int asked = 0;
    // Counts how often the layout has to ask for the grid's own columns; two calls of gridColumns
    // may ask once, since the first fills the section.
    const auto own = [&] {
        ++asked;
        return std::vector<DesignColumn>{{"ODA", "Oda", 50}, {"tutar", "Tutar", 70}};
    };
    const QString section = "Record Form Detay Alanlar";
    EXPECT_EQ(layout.gridColumns(section, own).size(), 2u);
    // Swaps the order and changes ODA's width from 50 to 55, so index 1 gives 55 from the file but
    // would give 70 from the grid's own columns.
    layout.file().writeColumns(section, {{"tutar", "Tutar", 70}, {"ODA", "Oda", 55}});
    const std::vector<DesignColumn> stored = layout.gridColumns(section, own);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].width, 55);

    const FormLayout::RecordGridKeys keys = layout.recordGridKeys(section);
    // The first stored column, tutar, becomes the edit button's key in upper case, and the second,
    // ODA, the one that opens by itself.
    EXPECT_EQ(keys.editButton, "TUTAR");
    EXPECT_EQ(keys.autoOpen, "ODA");
    FormLayout again;
    again.open("TFIcHatlar");
    EXPECT_EQ(again.file().ini().readString("Record Form Detay Parametreleri", "Otomatik Acilacak Kolon"), "ODA");
}

TEST(FormLayout, ChosenColumnsKeepTheirCaptionsAndShareTheWidth)
{
    test::TempProgramFolder folder;
    writeDesign(folder, "[Alanlar]\r\nKODU=Kod,60\r\nYERI=Yer,90\r\n");
    FormLayout layout;
    layout.open("TFIcHatlar");
    // YERI keeps its caption Yer from the file, ODA has none and takes its own name, and KODU
    // leaves the section because it was not chosen. The widths 385 and 379 add up to 764, which
    // stays below the 809 passed in.
    layout.applyChosen({"YERI", "ODA"}, 809);
    FormLayout again;
    again.open("TFIcHatlar");
    EXPECT_EQ(again.storedListFields(), QStringList({"YERI", "ODA"}));
    EXPECT_EQ(again.file().ini().readString("Alanlar", "YERI"), "Yer,385");
    EXPECT_EQ(again.file().ini().readString("Alanlar", "ODA"), "ODA,379");
}

} // namespace
} // namespace velmora
