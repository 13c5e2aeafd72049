// Reading classic report files: statement, output type, layout file, folders, title, fields.

#include "support/ReportTestSupport.h"
#include "core/util/ProgramFolders.h"

#include "platform/Errors.h"
#include "reports/classic/ClassicReportFile.h"
#include "reports/classic/ClassicReportTemplate.h"

#include <QFileInfo>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Field = ClassicReportField;
using FieldKind = ClassicReportField::Kind;

// Checks how a classic report file is taken apart: the first line is the statement, a numeric
// second line is the output type, and the rest is the layout. A test writes a file into the
// fixture's folder, reads it with the fixture's shared context and services, then checks the
// returned object and the copies left in Tsr and Rprs. Reading can change ListOutputType in the
// context, and some tests switch the services or the language between reads, so the order of steps
// inside a test matters. Name, title and template helpers are static and are called without a
// file.
class ClassicReportFileTest : public ReportTest {
protected:
    // The folder is part of the relative path, because tests place the same report name in RPR,
    // RprSS or a language folder.
    void writeReport(const QString& relative, const QStringList& lines) const
    {
        folder.writeFile(relative, fileBytes(lines));
    }
    // A bare name leaves the choice of folder to the reader, which works it out from the context
    // and services; a full path is accepted too.
    ClassicReportFile read(const QString& name) { return ClassicReportFile::read(name, context, services); }

    // The spaces around the type and the title are deliberate, since both must be trimmed. The
    // last line mixes markers that name a column with two that do not, [#SIRA] and [+&03-01].
    const QStringList satis = {
        QStringLiteral("SELECT ODA, ADI, TUTAR, TARIH FROM SATIS WHERE TARIH = BUGUN"),
        QStringLiteral(" 3 "),
        QStringLiteral("Velmora"),
        QStringLiteral("      Satış Listesi  "),
        QStringLiteral(" Oda  Adı     Tutar       Tarih"),
        QStringLiteral("{[>ODA:N] [ADI   ] [$TUTAR:N  ] [TARIH:D   ] [#SIRA] [+&03-01]}"),
    };
};

TEST_F(ClassicReportFileTest, SplitsStatementTypeAndLayoutAndWritesTheLayoutFile)
{
    writeReport(QStringLiteral("RPR/SATIS.RPR"), satis);
    const ClassicReportFile report = read(QStringLiteral("SATIS.RPR"));
    EXPECT_EQ(report.statement(), satis.at(0));
    EXPECT_EQ(report.outputType(), 3);
    // The type is also passed on to the shared context, so a later read starts from what this one
    // left there.
    EXPECT_EQ(context.ListOutputType, 3);
    // Statement and type take indexes 0 and 1, so the layout begins at index 2. The copy in Tsr
    // holds just these lines.
    EXPECT_EQ(report.layout(), satis.mid(2));
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/SATIS.RPR")), fileBytes(satis.mid(2)));
    EXPECT_EQ(folder.readFile(QStringLiteral("Rprs/SATIS.RPR")), fileBytes(satis)); // backup as read
    // The line "Velmora" comes first in the layout but is not taken as the title.
    EXPECT_EQ(report.title(), QStringLiteral("Satış Listesi"));
    EXPECT_EQ(report.baseName(), QStringLiteral("SATIS"));
    // Fields come in layout order. The suffix decides the kind: ":N" gives Numeric, ":D" gives
    // Date and no suffix gives Text. [#SIRA] and [+&03-01] add no field.
    EXPECT_EQ(report.fields(), QList<Field>({{QStringLiteral("ODA"), FieldKind::Numeric},
                                             {QStringLiteral("ADI"), FieldKind::Text},
                                             {QStringLiteral("TUTAR"), FieldKind::Numeric},
                                             {QStringLiteral("TARIH"), FieldKind::Date}}));
}

TEST_F(ClassicReportFileTest, SecondLineIsTheOutputTypeOnlyWhenItIsANumber)
{
    // Spaces and a minus sign still make a number; "3A" and an empty line do not.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {" 3 ", 3}, {"3A", std::nullopt}, {"", std::nullopt}, {"12", 12}, {"-1", -1}};
    for (const auto& [line, type] : cases) {
        // Set again for each case, so that a type left by the case before cannot pass for this
        // one. 9 is none of the expected types and must survive when the line is not a number.
        context.ListOutputType = 9;
        writeReport(QStringLiteral("RPR/T.RPR"), {QStringLiteral("SELECT 1"), QString::fromLatin1(line), QStringLiteral("x")});
        const ClassicReportFile report = read(QStringLiteral("T.RPR"));
        EXPECT_EQ(report.outputType(), type) << line;
        EXPECT_EQ(context.ListOutputType, type.value_or(9)) << line;
        // The file has three lines. With "12" the second is used up and one layout line is left;
        // with "3A" it stays in the layout, which then has two.
        EXPECT_EQ(report.layout().size(), type ? 1 : 2) << line;
    }
}

TEST_F(ClassicReportFileTest, TypeSevenNeedsTheReportDesign)
{
    writeReport(QStringLiteral("RPR/GELIR.rpr"), {QStringLiteral("SELECT 1"), QStringLiteral("7"), QStringLiteral("x")});
    // Without a design file in FR3, type 7 falls back to 2.
    EXPECT_EQ(read(QStringLiteral("GELIR.rpr")).outputType(), 2);
    folder.writeFile(QStringLiteral("FR3/GELIR.FR3"), "<design/>");
    // The same report file now gives 7, so the design is looked for at each read. Its name is the
    // base name plus .FR3.
    EXPECT_EQ(read(QStringLiteral("GELIR.rpr")).outputType(), 7);
    // The workbench's preview file has no extension: its design is its whole name.
    writeReport(QStringLiteral("RPR/Rapor"), {QStringLiteral("SELECT 1"), QStringLiteral("7"), QStringLiteral("x")});
    // GELIR.FR3 exists by now but belongs to another report, so this one still falls back.
    EXPECT_EQ(read(QStringLiteral("Rapor")).outputType(), 2);
    folder.writeFile(QStringLiteral("FR3/RAPOR.FR3"), "<design/>");
    const ClassicReportFile preview = read(QStringLiteral("Rapor"));
    EXPECT_EQ(preview.baseName(), QStringLiteral("RAPOR"));
    EXPECT_EQ(preview.outputType(), 7);
}

TEST_F(ClassicReportFileTest, BaseNameIsTheNameWithoutItsLastExtension)
{
    // Just the last extension goes, whatever it is, and the rest turns to upper case:
    // "rapor.yedek.rpr" becomes "RAPOR.YEDEK".
    const std::pair<const char*, const char*> cases[] = {
        {"GORUSME.RPR", "GORUSME"}, {"satis.rpr", "SATIS"}, {"Rapor", "RAPOR"},
        {"rapor.yedek.rpr", "RAPOR.YEDEK"}, {"KASA.SBL", "KASA"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(ClassicReportFile::baseNameOf(QString::fromLatin1(name)), QString::fromLatin1(base)) << name;
}

TEST_F(ClassicReportFileTest, TooShortOrMissingFileCannotBeOpened)
{
    // A statement alone is refused, as there is no second line to serve as type or layout.
    writeReport(QStringLiteral("RPR/TEK.RPR"), {QStringLiteral("SELECT 1")});
    EXPECT_THROW(read(QStringLiteral("TEK.RPR")), AppError);
    folder.writeFile(QStringLiteral("RPR/BOS.RPR"), QByteArray());
    EXPECT_THROW(read(QStringLiteral("BOS.RPR")), AppError);
    try {
        read(QStringLiteral("YOK.RPR"));
        // Reached only if the read does not throw; without it a missing exception would go
        // unnoticed.
        FAIL();
    } catch (const AppError& error) {
        // The message starts with the full path that was tried, which also proves that a bare name
        // is looked for in RPR.
        EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("RPR/YOK.RPR")) + QStringLiteral(" Rapor Dosyasi Bulunamadi"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Tsr/YOK.RPR"))));

    // Two lines are the least that can be read. The empty second line is no number, so it becomes
    // the only layout line, and fields and title are empty without an error.
    writeReport(QStringLiteral("RPR/IKI.RPR"), {QStringLiteral("SELECT 1"), QString()});
    const ClassicReportFile report = read(QStringLiteral("IKI.RPR"));
    EXPECT_EQ(report.layout(), QStringList({QString()}));
    EXPECT_TRUE(report.fields().isEmpty());
    EXPECT_TRUE(report.title().isEmpty());
}

TEST_F(ClassicReportFileTest, FileThatIsNotTextIsRefusedBeforeAnythingIsWritten)
{
    // A PDF's and a PNG's first bytes: each has a NUL before its second line ends.
    const QByteArray documents[] = {QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 3 >>\nstream\n\x00\x01\x02\nendstream\n", 60),
                                    QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR\x00\x00\x00\x10", 24)};
    // The byte counts are passed explicitly because a QByteArray built from a plain C string would
    // end at its first NUL, and the very bytes under test would be lost.
    for (const QByteArray& bytes : documents) {
        folder.writeFile(QStringLiteral("RPR/BELGE.RPR"), bytes);
        try {
            read(QStringLiteral("BELGE.RPR"));
            FAIL() << bytes.left(8).constData();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), folder.filePath(QStringLiteral("RPR/BELGE.RPR")) + QStringLiteral(" Rapor Dosyasi Hatali"));
        }
        // Rprs receives the file as read and Tsr the layout, so both must be missing to show that
        // the refusal came before either write.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Rprs/BELGE.RPR"))));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Tsr/BELGE.RPR"))));
    }
}

TEST_F(ClassicReportFileTest, FullPathServerCopyAndLanguageFolder)
{
    writeReport(QStringLiteral("baska/DIS.RPR"), {QStringLiteral("SELECT 2"), QStringLiteral("x")});
    // The file is read where it lies, outside RPR, yet its layout still goes to the usual Tsr
    // folder and reportName() drops the path.
    const ClassicReportFile outside = read(folder.filePath(QStringLiteral("baska/DIS.RPR")));
    EXPECT_EQ(outside.reportName(), QStringLiteral("DIS.RPR"));
    EXPECT_EQ(outside.statement(), QStringLiteral("SELECT 2"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Tsr/DIS.RPR"))));

    writeReport(QStringLiteral("RPR/S.RPR"), {QStringLiteral("SELECT local"), QStringLiteral("x")});
    writeReport(QStringLiteral("RprSS/S.RPR"), {QStringLiteral("SELECT server"), QStringLiteral("x")});
    // Both copies exist at this point, so the flag alone decides: RPR while sqlServer is off,
    // RprSS once it is on.
    EXPECT_EQ(read(QStringLiteral("S.RPR")).statement(), QStringLiteral("SELECT local"));
    services.sqlServer = true;
    EXPECT_EQ(read(QStringLiteral("S.RPR")).statement(), QStringLiteral("SELECT server"));

    // The language code is appended to the folder names in lower case, so "EN" gives RPR_en.
    context.applyLanguage(true, QStringLiteral("EN"));
    EXPECT_EQ(context.RprFolderName, QStringLiteral("RPR_en"));
    EXPECT_EQ(context.Fr3FolderName, QStringLiteral("FR3_en"));
    writeReport(QStringLiteral("RPR_en/S.RPR"), {QStringLiteral("SELECT english"), QStringLiteral("x")});
    // Switched off again so that the bare name leads to the language folder and not to the server
    // copy.
    services.sqlServer = false;
    EXPECT_EQ(read(QStringLiteral("S.RPR")).statement(), QStringLiteral("SELECT english"));
}

TEST_F(ClassicReportFileTest, ByteOrderMarkIsKeptInTheLayoutFile)
{
    folder.writeFile(QStringLiteral("RPR/U.RPR"), QByteArray("\xEF\xBB\xBFSELECT 1\r\n2\r\nÇıktı [ADI]\r\n"));
    const ClassicReportFile report = read(QStringLiteral("U.RPR"));
    // The mark belongs to the file and not to its text, so it does not show up in the lines.
    EXPECT_EQ(report.layout(), QStringList({QStringLiteral("Çıktı [ADI]")}));
    // The mark stood before the statement, which is cut off here, so it has to be written anew at
    // the start of the layout.
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/U.RPR")), QByteArray("\xEF\xBB\xBFÇıktı [ADI]\r\n"));
}

TEST_F(ClassicReportFileTest, UnmarkedUtf8IsReadAsUtf8AndKeptInTheLayoutFile)
{
    // Saved by an editor that writes UTF-8 without a mark: its letters had read as "Ã‡Ä±ktÄ±".
    folder.writeFile(QStringLiteral("RPR/U.RPR"), QByteArray("SELECT 1\n2\nÇıktı [ADI]\n"));
    const ClassicReportFile report = read(QStringLiteral("U.RPR"));
    EXPECT_EQ(report.layout(), QStringList({QStringLiteral("Çıktı [ADI]")}));
    // No mark is added when the source had none, while the bare line feeds become CR LF.
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/U.RPR")), QByteArray("Çıktı [ADI]\r\n"));
}

TEST_F(ClassicReportFileTest, FieldNamesAreCleanColumnNames)
{
    // Leading marks go, together with a digit that follows "~" or "|". Text from a later ":" or
    // "*" is cut and inner spaces are removed. A dot is no mark, so "[>.2]" keeps ".2".
    const std::pair<const char*, const char*> cases[] = {
        {"[$TUTAR:N]", "TUTAR"}, {"[~2TUTAR]", "TUTAR"}, {"[>TUTAR:N ]", "TUTAR"}, {"[|3ORAN]", "ORAN"},
        {"[^GRUP   ]", "GRUP"},  {"[_ALT]", "ALT"},     {"[ ADI SOYADI]", "ADISOYADI"}, {"[:KOD]", "KOD"},
        {"[+BORC*M]", "BORC"},   {"[TARIH:D  ]", "TARIH"}, {"[>.2]", ".2"}};
    for (const auto& [marker, name] : cases)
        EXPECT_EQ(ClassicReportFile::fieldNameOf(QString::fromUtf8(marker)), QString::fromUtf8(name)) << marker;
}

TEST_F(ClassicReportFileTest, TitleDetailLinesAndGroupField)
{
    // "Oda Listesi" would do as a title too, but the spaced-out line further down is the one
    // returned, with its inner spaces kept.
    EXPECT_EQ(ClassicReportFile::findTitle({QStringLiteral("  Oda Listesi "), QStringLiteral("x"),
                                            QStringLiteral(" G E L İ R   R A P O R U "), QStringLiteral("{[A]}")}),
              QStringLiteral("G E L İ R   R A P O R U"));
    EXPECT_EQ(ClassicReportFile::findTitle({QStringLiteral("müşteri listesi")}), QStringLiteral("müşteri listesi"));
    // The word "Rapor" on its own does not make a title.
    EXPECT_TRUE(ClassicReportFile::findTitle({QStringLiteral("Rapor"), QStringLiteral("Özet")}).isEmpty());

    writeReport(QStringLiteral("RPR/G.RPR"), {QStringLiteral("SELECT 1"), QStringLiteral("{[^GRUP] [A]}"),
                                              QStringLiteral("x [B]"), QStringLiteral("{[C] [^D:N]}")});
    const ClassicReportFile report = read(QStringLiteral("G.RPR"));
    // Only the two lines in braces count; "x [B]" lies between them and is left out, which is why
    // B is missing from the names below.
    EXPECT_EQ(report.detailLines().size(), 2);
    // Two fields carry the "^" mark, GRUP and D. The later one is returned, without its ":N".
    EXPECT_EQ(report.groupField(), QStringLiteral("D"));
    QStringList names;
    for (const Field& field : report.fields())
        names.append(field.name);
    EXPECT_EQ(names, QStringList({QStringLiteral("GRUP"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));

    // A template report prints once per record: every layout line counts as a detail line.
    writeReport(QStringLiteral("RPR/F.SBL"), {QStringLiteral("SELECT 1"), QStringLiteral("Sayın [ADI]"), QStringLiteral("[TUTAR:N]")});
    const ClassicReportFile sbl = read(QStringLiteral("F.SBL"));
    EXPECT_EQ(sbl.fields(), QList<Field>({{QStringLiteral("ADI"), FieldKind::Text}, {QStringLiteral("TUTAR"), FieldKind::Numeric}}));
}

TEST_F(ClassicReportFileTest, TemplateFromGridColumns)
{
    // Two columns must vanish from the result: GIZLI, whose last argument is false, and DAR, which
    // is too narrow at 7.
    const QStringList lines = ClassicReportTemplate::build({
        {QStringLiteral("ODA"), QStringLiteral("Oda"), 64, ReportFieldKind::Integer},
        {QStringLiteral("GIZLI"), QStringLiteral("Gizli"), 64, ReportFieldKind::Text, false},
        {QStringLiteral("DAR"), QStringLiteral("Dar"), 7, ReportFieldKind::Text},
        {QStringLiteral("ADI"), QStringLiteral("Adı Soyadı"), 200, ReportFieldKind::Text},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 40, ReportFieldKind::Float},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 100, ReportFieldKind::DateTime},
    });
    const QString margin(78, QLatin1Char(' '));
    // Widths turn into characters: 64 gives 8 and 100 gives 12, while 200 yields 20 and 40 yields
    // 10. A marker fills its column with the brackets counted, so [ADI] is padded to 20. Integer
    // gets ">", Float "$", both with ":N", and DateTime gets ":D".
    EXPECT_EQ(lines, QStringList({
                         QString(),
                         QStringLiteral("Velmora"),
                         margin + QStringLiteral("Tarih       : [BUGUN   ]"),
                         margin + QStringLiteral("Saat        :   [BUSAAT]"),
                         margin + QStringLiteral("Alındığı T. : [GTARIH  ]"),
                         QString(),
                         QString(25, QLatin1Char(' ')) + QStringLiteral("............      LİSTESİ  "),
                         QString(),
                         QString(),
                         QStringLiteral("  Oda      Adı Soyadı           Tutar      Tarih       "),
                         QStringLiteral("  -------- -------------------- ---------- ------------"),
                         QStringLiteral("{ [>ODA:N] [ADI               ] [$TUTAR:N] [TARIH:D   ]}"),
                     }));
}

} // namespace
} // namespace velmora::test
