// The binding generator refuses a faulty .bind file with its line, and writes nothing.
#include "support/TempProgramFolder.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

// What one run of the generator leaves to check besides its files: the exit status and the text of
// standard error. Standard output is not kept, and the tests read generated files from the folder
// afterwards.
struct GeneratorRun {
    int exitCode;
    QString errors;
};

// Puts the text into the folder under the module's name and lets Python run soapgen.py with two
// arguments: the path of the .bind file and the directory out beside it. The text is passed as
// bytes, so a case sets its own encoding. Whatever else the .bind file names, such as a code list
// or a header, has to be in the folder before this call.
GeneratorRun generate(const velmora::test::TempProgramFolder& folder, const QString& module, const QByteArray& text)
{
    folder.writeFile(module + QStringLiteral(".bind"), text);
    QProcess process;
    process.start(velmora::buildpaths::python(),
                  {velmora::buildpaths::sourceDir() + QStringLiteral("/tools/soapgen/soapgen.py"), folder.filePath(module + QStringLiteral(".bind")),
                   folder.filePath(QStringLiteral("out"))});
    // The exit code has a meaning only once the process has ended, so the wait comes before the
    // result is built.
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Runs the generator once for each row and checks three things: the exit code, the message, and
// that no M.h was written. The checks are EXPECT, not ASSERT, so one failing row does not hide the
// rows after it.
TEST(SoapgenTest, RefusesFaultyBindFilesNamingTheLine)
{
    // The text is the whole .bind file; the message is a part of standard error, not all of it.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"module M\nclass A - \"A\"\n    x: string OPTN WRONG\n", "M.bind:3: unknown flag: WRONG"},
        {"module M\nclass A nowhere \"A\"\n", "M.bind:2: unknown namespace role: nowhere"},
        {"module M\nclass A - \"A\"\n    x: Missing\n", "unknown type: Missing"},
        {"module M\nnamespace n \"urn:n\"\ninterface I n \"utf-8\"\ninvoke ioFast\n", "M.bind:4: unknown invoke option: ioFast"},
        {"module M\nclass A - \"A\" options xoNothing\n", "unknown serialization option: xoNothing"},
        {"module M\n    x: string\n", "M.bind:2: an indented line without a step above"},
        {"module M\nregister A\n", "M.bind:2: unknown step: register"},
        {"module Other\n", "the file must be named after its module Other"},
        {"module M\nclass A - \"A\"\n    x: string ref\n", "ref: string is no registered class of this module"},
        {"module M\nclass A - \"A\"\n    x: Integer transient\n", "M.bind:3: a transient member is a string without flags"},
        {"module M\nbasic E : TextType n type\n", "M.bind:2: "},
        {"module M\nclass A - \"A\"\n    x\u00e9: string\n", "no C++ spelling for the identifier: x\u00e9"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so that output of one run cannot be taken for output of the
        // next.
        velmora::test::TempProgramFolder folder;
        const GeneratorRun run = generate(folder, QStringLiteral("M"), QByteArray(c.text));
        EXPECT_EQ(run.exitCode, 1) << c.text;
        // Python also ends with exit code 1 on an uncaught exception, so it is this text that
        // tells a deliberate refusal from a crash.
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << c.text << "\n" << run.errors.toStdString();
        // This holds as well when the generator has not even made the directory out.
        EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("out"))).exists(QStringLiteral("M.h"))) << c.text;
    }
}

// Looks for the registration calls in M.cpp in the order of the lines that cause them. The order
// is part of what is tested: the extname line names the same property as the class above, yet its
// call is expected after those of the enumeration, because it stands last in the file.
TEST(SoapgenTest, RegistrationStepsFollowTheFileOrder)
{
    velmora::test::TempProgramFolder folder;
    const GeneratorRun run = generate(folder, QStringLiteral("M"),
                             "module M\nnamespace n \"urn:n\"  # the service\n"
                             "class B n \"Bee\" options xoLiteralParam\n    Type_: string OPTN ext \"Type\"\n"
                             "enum E n\n    a_b \"a:b\"\n    c\n"
                             "extname B Type_ \"[ExtName=\\\"Type\\\"]\"\n");
    // The rest reads generated files, so a failed run ends the test here and shows the generator's
    // own message.
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString code = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.cpp")));
    // Class B gives three calls in a row: the class, the external name of its member, then its
    // options, where xoLiteralParam is expected as the number 8. Next come the enumeration and its
    // renamed value a_b, and at the end the call of the extname line.
    const QStringList expected = {
        QStringLiteral("registerXSClass(B::staticClassInfo(), QStringLiteral(\"urn:n\"), QStringLiteral(\"B\"), QStringLiteral(\"Bee\"))"),
        QStringLiteral("registerExternalPropName(B::staticClassInfo().type(), QStringLiteral(\"Type_\"), QStringLiteral(\"Type\"))"),
        QStringLiteral("registerSerializeOptions(B::staticClassInfo(), 8)"),
        QStringLiteral("registerXSInfo(E_type(), QStringLiteral(\"urn:n\"), QStringLiteral(\"E\"))"),
        QStringLiteral("registerExternalPropName(E_type(), QStringLiteral(\"a_b\"), QStringLiteral(\"a:b\"))"),
        QStringLiteral("registerExternalPropName(soap::classType<::velmora::einvoice::M::B>(), QStringLiteral(\"Type_\"), "
                       "QStringLiteral(\"[ExtName=\\\"Type\\\"]\"))"),
    };
    // Each search starts where the step before was found, so a call that stands too early in the
    // file is not seen and counts as missing.
    qsizetype at = 0;
    for (const QString& step : expected) {
        const qsizetype found = code.indexOf(step, at);
        EXPECT_GE(found, at) << "missing or out of order: " << step.toStdString() << "\n" << code.toStdString();
        // indexOf gives -1 for a missing step. qMax then keeps the last good position, so the
        // steps after it are still checked in order instead of from the top.
        at = qMax(at, found);
    }
    // a module that reads no other file still names its .bind file: ninja takes an empty
    // dependency file for a missing one and would run the generator on every build
    const QByteArray depends = folder.readFile(QStringLiteral("out/M.d"));
    // The path of the .bind file is expected in its absolute form and as the last entry; trimmed()
    // takes off the line end behind it.
    EXPECT_TRUE(depends.trimmed().endsWith(QFileInfo(folder.filePath(QStringLiteral("M.bind"))).absoluteFilePath().toUtf8()))
        << depends.toStdString();
}

// First a code list that is accepted, with the identifiers made from its codes, then four lists
// that are refused. The class R is there for its member called return, a C++ keyword, whose
// accessor must become return_.
TEST(SoapgenTest, CodeListsBecomeEnumerationsWithTheirCodesAsExternalNames)
{
    velmora::test::TempProgramFolder folder;
    // The first line of a list carries its namespace and the number of codes, and both are checked
    // against the rest: five codes follow here, and urn:u is the namespace given on the codelist
    // line.
    folder.writeFile(QStringLiteral("units.txt"), "# urn:u (5 codes)\n04\n5Q\nAS\nC62\nSET\n");
    const GeneratorRun run = generate(folder, QStringLiteral("M"),
                                      "module M\nnamespace u \"urn:u\"\n"
                                      "codelist Unit u \"units.txt\" escape digits reserved AS,SET\n"
                                      "class R u\n    return: string\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString header = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.h")));
    // With escape digits a code starting with a digit gets an underscore in front, so 04 becomes
    // _04. A code listed as reserved gets one behind, so AS becomes AS_. C62 needs neither and
    // stays as it is.
    EXPECT_TRUE(header.contains(QStringLiteral("_04, _5Q, AS_, C62, SET_,"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("QString return_() const"))) << "a keyword member's read accessor";
    const QString code = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.cpp")));
    // The second half of a pair is the code as written in the list. It is nullptr where the
    // identifier already equals the code, as for C62.
    for (const char* pair : {"{\"_04\", \"04\"}", "{\"_5Q\", \"5Q\"}", "{\"AS_\", \"AS\"}", "{\"C62\", nullptr}", "{\"SET_\", \"SET\"}"})
        EXPECT_TRUE(code.contains(QLatin1String(pair))) << pair;

    // Each fault pairs a list with the codelist line that reads it. The last one uses the code 04
    // again, which was accepted above: without escape digits it must be refused. In the third, the
    // message has to name the second code, a.b.
    const struct {
        const char* list;
        const char* bind;
        const char* message;
    } faults[] = {
        {"# urn:u (3 codes)\n04\n05\n", "codelist Unit u \"units.txt\"", "2 codes where the first line says 3"},
        {"# urn:other (1 codes)\n04\n", "codelist Unit u \"units.txt\"", "does not name the namespace urn:u"},
        {"# urn:u (2 codes)\na/b\na.b\n", "codelist Unit u \"units.txt\" escape media", "the code a.b gives no identifier"},
        {"# urn:u (1 codes)\n04\n", "codelist Unit u \"units.txt\"", "the code 04 gives no identifier"},
    };
    for (const auto& f : faults) {
        velmora::test::TempProgramFolder faulty;
        faulty.writeFile(QStringLiteral("units.txt"), QByteArray(f.list));
        const GeneratorRun refused = generate(faulty, QStringLiteral("M"),
                                              QByteArray("module M\nnamespace u \"urn:u\"\n") + f.bind + "\n");
        EXPECT_EQ(refused.exitCode, 1) << f.bind;
        EXPECT_TRUE(refused.errors.contains(QString::fromUtf8(f.message))) << refused.errors.toStdString();
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("M.bind:3:"))) << refused.errors.toStdString();
    }
}

// One module that uses namespaces read from a C++ header, basic elements, arrays, members
// referring to another namespace, a transient member and Turkish names. It checks the order of the
// registrations first, then single entries of the source and the header.
TEST(SoapgenTest, ElementsOfAStandardAndTurkishNames)
{
    velmora::test::TempProgramFolder folder;
    // The constant Agg is split over two lines on purpose: the generator has to find its value
    // across the line break.
    folder.writeFile(QStringLiteral("Roles.h"),
                     "inline const QString Basic = QStringLiteral(\"urn:basic\");\n"
                     "inline const QString Agg\n    = QStringLiteral(\"urn:agg\");\n");
    // The Turkish names are spelled as UTF-8 bytes. A hex escape in C++ runs on as long as hex
    // digits follow, so keep a letter that is no hex digit behind each name's last escaped byte,
    // or split the literal.
    const GeneratorRun run = generate(folder, QStringLiteral("M"),
                             "module M\nnamespaces \"Roles.h\"\nnamespace cbc Basic\nnamespace cac Agg\n"
                             "interface I cbc \"utf-8\"\noperation op(p: Line)\n    param p ns cac\n"
                             "class TextType cbc\n    Text: string TEXT\n"
                             "basic Note : TextType cbc\nbasic Name : TextType cbc type NameType2 \"NameType\" class Name_ \"Name\"\n"
                             "basic Flag : Boolean cbc\narray Notes of Note cbc\n"
                             "class Line cac customread\n    Note: Note ref\n    Name_: Name_ ref ext \"Name\"\n"
                             "    Notes: Notes ref\n    \xc3\x9cnvan\xc4\xb1: string OPTN\n    Kept: string transient\n"
                             "enum Durum cac\n    \xc4\xb0\xc5\x9flendi\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString code = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.cpp")));
    const QString header = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.h")));
    // A basic element gives two classes, first NoteType and then Note; the type and class words on
    // the Name line replace both names and keep the original as external name. Line is in urn:agg
    // while its ref members are in urn:basic, so each of them carries a Namespace entry, and Name_
    // has its ExtName in the same brackets.
    const QStringList steps = {
        QStringLiteral("registerParamInfo(IInfo(), QStringLiteral(\"op\"), QStringLiteral(\"p\"), QStringLiteral(\"\"), "
                       "QStringLiteral(\"[Namespace=\\\"urn:agg\\\"]\"), 0)"),
        QStringLiteral("registerXSClass(NoteType::staticClassInfo(), QStringLiteral(\"urn:basic\"), QStringLiteral(\"NoteType\"), QStringLiteral(\"\"))"),
        QStringLiteral("registerXSClass(Note::staticClassInfo(), QStringLiteral(\"urn:basic\"), QStringLiteral(\"Note\"), QStringLiteral(\"\"))"),
        QStringLiteral("registerXSClass(NameType2::staticClassInfo(), QStringLiteral(\"urn:basic\"), QStringLiteral(\"NameType2\"), QStringLiteral(\"NameType\"))"),
        QStringLiteral("registerXSClass(Name_::staticClassInfo(), QStringLiteral(\"urn:basic\"), QStringLiteral(\"Name_\"), QStringLiteral(\"Name\"))"),
        QStringLiteral("registerXSClass(FlagType::staticClassInfo()"),
        QStringLiteral("registerXSClass(Line::staticClassInfo(), QStringLiteral(\"urn:agg\")"),
        QStringLiteral("registerExternalPropName(Line::staticClassInfo().type(), QStringLiteral(\"Note\"), "
                       "QStringLiteral(\"[Namespace=\\\"urn:basic\\\"]\"))"),
        QStringLiteral("registerExternalPropName(Line::staticClassInfo().type(), QStringLiteral(\"Name_\"), "
                       "QStringLiteral(\"[Namespace=\\\"urn:basic\\\", ExtName=\\\"Name\\\"]\"))"),
        QStringLiteral("registerExternalPropName(Line::staticClassInfo().type(), QStringLiteral(\"Notes\"), "
                       "QStringLiteral(\"[Namespace=\\\"urn:basic\\\"]\"))"),
    };
    qsizetype at = 0;
    for (const QString& step : steps) {
        const qsizetype found = code.indexOf(step, at);
        EXPECT_GE(found, at) << "missing or out of order: " << step.toStdString() << "\n" << code.toStdString();
        at = qMax(at, found);
    }
    // a basic element of a scalar holds its own text; ref members are IS_OPTN and IS_REF,
    // an array of them IS_UNBD too (1 + 128, 1 + 2 + 128)
    EXPECT_TRUE(code.contains(QStringLiteral("{QStringLiteral(\"Text\"), &soap::types::boolean, 32}")));
    // The type entry points to the class itself for a single ref member, but to Notes_type for the
    // array in the next check.
    EXPECT_TRUE(code.contains(QStringLiteral("{QStringLiteral(\"Note\"), &soap::classType<::velmora::einvoice::M::Note>, 129}")));
    EXPECT_TRUE(code.contains(QStringLiteral("{QStringLiteral(\"Notes\"), &Notes_type, 131}")));
    // The registration keeps the Turkish spelling, while the C++ setter checked below is written
    // in plain ASCII letters: Ünvanı becomes setUnvani. The enumeration value İşlendi is treated
    // the same way.
    EXPECT_TRUE(code.contains(QString::fromUtf8("{QStringLiteral(\"Ünvanı\"), &soap::types::string, 1}")));
    // A transient member must not be registered, yet the class still has its accessor, which the
    // header check below looks for.
    EXPECT_FALSE(code.contains(QStringLiteral("\"Kept\"")));
    EXPECT_TRUE(header.contains(QStringLiteral("void setUnvani(const QString& v)")));
    EXPECT_TRUE(header.contains(QStringLiteral("const QString& Kept() const")));
    EXPECT_TRUE(header.contains(QStringLiteral("enum class Durum { Islendi };")));
    EXPECT_TRUE(code.contains(QString::fromUtf8("{QStringLiteral(\"İşlendi\")}")));
    // The word customread on the line of class Line is what asks for this override.
    EXPECT_TRUE(header.contains(QStringLiteral("void soapToObject(soap::ObjectReader& reader, const soap::XmlElement& element) override;")));
    // the header of namespaces is a dependency of the generated files
    EXPECT_TRUE(folder.readFile(QStringLiteral("out/M.d")).contains("Roles.h"));
}

} // namespace
