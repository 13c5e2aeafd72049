// The binding generator refuses a faulty .bind file with its line, and writes nothing.
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct GeneratorRun {
    int exitCode;
    QString errors;
};

GeneratorRun generate(const velmora::test::TempProgramFolder& folder, const QString& module, const QByteArray& text)
{
    folder.writeFile(module + QStringLiteral(".bind"), text);
    QProcess process;
    process.start(QStringLiteral(VELMORA_PYTHON),
                  {QStringLiteral(VELMORA_SOURCE_DIR "/tools/soapgen/soapgen.py"), folder.filePath(module + QStringLiteral(".bind")),
                   folder.filePath(QStringLiteral("out"))});
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(SoapgenTest, RefusesFaultyBindFilesNamingTheLine)
{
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
    };
    for (const Case& c : cases) {
        velmora::test::TempProgramFolder folder;
        const GeneratorRun run = generate(folder, QStringLiteral("M"), QByteArray(c.text));
        EXPECT_EQ(run.exitCode, 1) << c.text;
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << c.text << "\n" << run.errors.toStdString();
        EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("out"))).exists(QStringLiteral("M.h"))) << c.text;
    }
}

TEST(SoapgenTest, RegistrationStepsFollowTheFileOrder)
{
    velmora::test::TempProgramFolder folder;
    const GeneratorRun run = generate(folder, QStringLiteral("M"),
                             "module M\nnamespace n \"urn:n\"  # the service\n"
                             "class B n \"Bee\" options xoLiteralParam\n    Type_: string OPTN ext \"Type\"\n"
                             "enum E n\n    a_b \"a:b\"\n    c\n"
                             "extname B Type_ \"[ExtName=\\\"Type\\\"]\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString code = QString::fromUtf8(folder.readFile(QStringLiteral("out/M.cpp")));
    const QStringList expected = {
        QStringLiteral("registerXSClass(B::staticClassInfo(), QStringLiteral(\"urn:n\"), QStringLiteral(\"B\"), QStringLiteral(\"Bee\"))"),
        QStringLiteral("registerExternalPropName(B::staticClassInfo().type(), QStringLiteral(\"Type_\"), QStringLiteral(\"Type\"))"),
        QStringLiteral("registerSerializeOptions(B::staticClassInfo(), 8)"),
        QStringLiteral("registerXSInfo(E_type(), QStringLiteral(\"urn:n\"), QStringLiteral(\"E\"))"),
        QStringLiteral("registerExternalPropName(E_type(), QStringLiteral(\"a_b\"), QStringLiteral(\"a:b\"))"),
        QStringLiteral("registerExternalPropName(soap::classType<::velmora::einvoice::M::B>(), QStringLiteral(\"Type_\"), "
                       "QStringLiteral(\"[ExtName=\\\"Type\\\"]\"))"),
    };
    qsizetype at = 0;
    for (const QString& step : expected) {
        const qsizetype found = code.indexOf(step, at);
        EXPECT_GE(found, at) << "missing or out of order: " << step.toStdString() << "\n" << code.toStdString();
        at = qMax(at, found);
    }
}
