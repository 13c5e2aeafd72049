/*
 * Checks how the names of print layouts are cut from a form's name, how a detail layout is
 * generated from a dataset's fields, and how the record print's choices come from the design file.
 * Layouts live under Tsr and design files under Tnm of a temporary program folder. What the user
 * already has in either place must come through unchanged.
 */
#include "forms/stdado/PrintLayouts.h"

#include "forms/stdado/DesignFile.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(PrintLayouts, NamesAreCutFromTheFormsName)
{
    // N8 is the first eight characters. D7 is a D before the first seven, so FSantralListesi gives
    // FSantral and DFSantra, both eight long. Shorter names are used whole, and an empty one
    // leaves just the D.
    const struct {
        QString form;
        QString n8;
        QString d7;
    } cases[] = {
        {"FSantralListesi", "FSantral", "DFSantra"},
        {"FOda", "FOda", "DFOda"},
        {"", "", "D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintLayouts(c.form).N8(), c.n8);
        EXPECT_EQ(PrintLayouts(c.form).D7(), c.d7);
    }
}

TEST(PrintLayouts, DetailRecordLayoutIsWrittenOnceFromTheFields)
{
    test::TempProgramFolder folder;
    DataSet detail;
    detail.addField("KODU", FieldKind::WideString, 10);
    detail.addField("ŞUBE", FieldKind::Integer);
    const PrintLayouts layouts("FOdalar");
    EXPECT_EQ(layouts.detailRecordLayout(detail), "DFOdalar.Rpf");
    // Compared as code page bytes, not as text, so the Ş of ŞUBE has to be stored in the program's
    // code page. Names are padded until the colons line up.
    const QByteArray written = CodePage::fromUnicode(QStringLiteral("KODU                 : [KODU]\r\n"
                                                                    "ŞUBE                 : [ŞUBE]\r\n"));
    EXPECT_EQ(folder.readFile("Tsr/DFOdalar.Rpf"), written);

    folder.writeFile("Tsr/DFOdalar.Rpf", "own layout\r\n"); // an existing layout is never changed
    EXPECT_EQ(layouts.detailRecordLayout(detail), "DFOdalar.Rpf");
    EXPECT_EQ(folder.readFile("Tsr/DFOdalar.Rpf"), "own layout\r\n");
}

TEST(PrintLayouts, ALayoutThatCannotBeReadIsAnErrorWithItsPath)
{
    test::TempProgramFolder folder;
    // A missing layout is a plain false; only one that exists and cannot be read throws.
    EXPECT_FALSE(PrintLayouts::readable("FOdalar.Lst"));
    QDir(folder.path()).mkpath("Tsr/FOdalar.Lst"); // a folder where the file should be
    try {
        PrintLayouts::readable("FOdalar.Lst");
        // Reached only when nothing was thrown; FAIL() then ends the test.
        FAIL() << "a folder read as a layout";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("FOdalar.Lst")) << error.message().toStdString();
    }
}

TEST(PrintLayouts, RecordEntriesAndDesignChoiceAreWrittenWhenMissing)
{
    const struct {
        const char* file;
        QStringList entries;
        bool design;
        // Null means the file must stay byte for byte as it was given.
        const char* written;
    } cases[] = {
        {"", {}, true, "[Raporlar]\r\nFOdalar Formu=FOdalar\r\n[Yazdır]\r\nFRF Dizaynı Kullan=1\r\n"},
        {"[Raporlar]\r\nFatura=FOdaFat\r\nMakbuz=FOdaMak\r\n[Yazdır]\r\nFRF Dizaynı Kullan=0\r\n",
         {"Fatura", "Makbuz"}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempProgramFolder folder;
        QDir(folder.path()).mkpath("Tnm");
        folder.writeFile("Tnm/FOdalar.tnm", CodePage::encodeText(QString::fromUtf8(c.file)));
        StdAdoDesignFile file("FOdalar");
        // On an empty file the call writes the entry "FOdalar Formu" but still returns an empty
        // list. The call below it adds the [Yazdır] section, so the two run in the order in which
        // the expected text has its sections.
        EXPECT_EQ(PrintLayouts("FOdalar").recordEntries(file), c.entries);
        EXPECT_EQ(PrintLayouts::recordUsesDesign(file), c.design);
        const QByteArray expected = CodePage::encodeText(QString::fromUtf8(c.written ? c.written : c.file));
        EXPECT_EQ(folder.readFile("Tnm/FOdalar.tnm").toStdString(), expected.toStdString());
    }
}

} // namespace
} // namespace velmora
