// scripts/check-layers on a small tree with one planted include per case, and on the
// repository's own tree, which keeps the layers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "BuildPaths.h"

namespace VELMORA_TEST_FILE {

const QString Script = velmora::buildpaths::sourceDir() + QStringLiteral("/scripts/check-layers");

// The exit code stays -1 when the script did not finish, which matches neither the 0 of a clean
// tree nor the 1 of a fault.
struct CheckRun {
    int exitCode = -1;
    QString out;
};

// Runs the script through bash, so its executable bit does not matter, with the tree to check as
// its only argument. Only standard output is kept.
CheckRun check(const QString& root)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {Script, root});
    CheckRun result;
    // False after two minutes, and also when bash could not be started.
    if (!script.waitForFinished(120000))
        return result;
    result.exitCode = script.exitCode();
    result.out = QString::fromUtf8(script.readAllStandardOutput());
    return result;
}

// Creates missing folders and replaces a file that is already there. The ASSERT macros need a void
// function and leave only this helper: the failure is recorded, but the calling test goes on.
void write(const QString& root, const QString& path, const QByteArray& text)
{
    const QString file = root + QLatin1Char('/') + path;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(text), text.size());
}

// A core that keeps the layers: each folder includes one below it.
void writeLayeredCore(const QString& root)
{
    // Of the headers included in these files only Row.h is written. Notice.h, Log.h, Gate.h and
    // Form.h do not exist in the tree, so a pass must not depend on finding the included file.
    write(root, "src/core/data/Row.h", "#pragma once\n#include <QString>\n");
    write(root, "src/core/feedback/Notice.cpp", "#include \"core/data/Row.h\"\n");
    write(root, "src/core/rights/Gate.cpp", "#include \"core/feedback/Notice.h\"\n#include \"core/logs/Log.h\"\n");
    write(root, "src/core/ui/Form.cpp", "#include <QDialog>\n#include \"core/rights/Gate.h\"\n");
    write(root, "src/core/login/ui/Box.cpp", "#include <QtWidgets/QLineEdit>\n#include \"core/ui/Form.h\"\n");
}

// One planted file and what the script must say about it. The fault is matched as a substring, so
// a case may give the whole line with path and line number or just the name of the rule.
struct Case {
    const char* name;
    const char* path;   // the file planted
    const char* text;   // its content
    const char* fault;  // a part of the fault line; nullptr: the check passes
};

const Case Cases[] = {
    {"layered core", "src/core/data/Extra.cpp", "#include <QSqlQuery>\n#include <QFont>\n", nullptr},
    {"widget in data", "src/core/data/Grid.cpp", "#include <QWidget>\n",
     "src/core/data/Grid.cpp:1: widget-include: <QWidget>"},
    {"widget by module path", "src/core/feedback/Box.h", "#include <QtWidgets/QMessageBox>\n", "widget-include"},
    {"printer dialog in settings", "src/core/settings/Print.cpp", "  #  include <QPrintDialog>\n", "widget-include"},
    {"widget in a ui folder below core", "src/core/net/ui/Progress.cpp", "#include <QProgressBar>\n", nullptr},
    {"feedback includes settings", "src/core/feedback/Ask.cpp", "#include \"core/data/Row.h\"\n#include \"core/settings/Store.h\"\n",
     "src/core/feedback/Ask.cpp:2: core-layers: core/feedback includes core/settings, a higher layer"},
    {"logs include the data module", "src/core/logs/Log.cpp", "#include \"core/datamodule/TFSDM.h\"\n",
     "core/logs includes core/datamodule, a higher layer"},
    {"net includes the login forms", "src/core/net/Ftp.cpp", "#include \"core/login/ui/Box.h\"\n",
     "core/net includes core/login/ui, a higher layer"},
    {"core/ui includes a form below login", "src/core/ui/Opener.cpp", "#include \"core/login/ui/Box.h\"\n",
     "core/ui includes core/login/ui, a higher layer"},
    {"neighbours on one layer", "src/core/rights/Names.cpp", "#include \"core/schema/Tables.h\"\n",
     "core/rights includes core/schema, a neighbour on its layer"},
    {"a folder without a layer", "src/core/extra/Thing.cpp", "#include \"core/data/Row.h\"\n", "core/extra has no layer"},
    {"widget in the platform", "src/platform/report/Page.cpp", "#include <QPrinter>\n",
     "src/platform/report/Page.cpp:1: widget-include: <QPrinter>"},
    {"widget in a platform ui folder", "src/platform/grid/ui/View.cpp", "#include <QTableView>\n", nullptr},
    {"dialect chosen in a form", "src/forms/stddev/List.cpp", "QString top(int n) { return SqlDialect(true).topClause(n); }\n",
     "src/forms/stddev/List.cpp:1: sql-dialect"},
    {"dialect asked of a connection", "src/reports/Run.cpp", "\n  const bool local = db->dialect().isLocal();\n",
     "src/reports/Run.cpp:2: sql-dialect"},
    {"widget in the text reports", "src/reports/text/Window.cpp", "#include <QPlainTextEdit>\n",
     "src/reports/text/Window.cpp:1: widget-include: <QPlainTextEdit>"},
    {"widget in the report tool", "src/reporttool/Designer.h", "#include <QtWidgets/QWidget>\n",
     "src/reporttool/Designer.h:1: widget-include"},
    {"widget in an exchange ui folder", "src/exchange/ui/Panel.cpp", "#include <QLabel>\n", nullptr},
    {"widget in the list forms", "src/forms/stddev/Grid.cpp", "#include <QTableView>\n", nullptr},
    {"ui header in a widget-free report file", "src/reports/mail/Mail.cpp", "#include \"reports/mail/ui/TFMailForm.h\"\n",
     "src/reports/mail/Mail.cpp:1: ui-include: \"reports/mail/ui/TFMailForm.h\""},
    {"platform ui header in the report tool", "src/reporttool/Definition.cpp", "#include \"platform/report/ui/ReportPreview.h\"\n",
     "ui-include"},
    {"list form header in the exchange", "src/exchange/records/Rows.cpp", "#include \"forms/stddev/TFStdDev.h\"\n",
     "src/exchange/records/Rows.cpp:1: ui-include: \"forms/stddev/TFStdDev.h\""},
    {"platform ui header in the data layer", "src/core/data/Rows.cpp", "#include \"platform/grid/ui/GridView.h\"\n",
     "src/core/data/Rows.cpp:1: ui-include: \"platform/grid/ui/GridView.h\""},
    {"ui header in a ui folder", "src/reporttool/ui/Window.cpp",
     "#include \"reports/text/ui/TFCikti.h\"\n#include \"forms/stddev/TFStdDev.h\"\n", nullptr},
    {"ui header in the program", "src/app/main.cpp", "#include \"exchange/ui/TFMain.h\"\n", nullptr},
    {"dialect in the data layer", "src/core/data/Select.cpp", "QString top(int n) { return SqlDialect(true).topClause(n); }\n",
     nullptr},
    {"dialect named in a comment", "src/forms/stddev/Note.cpp", "// SqlDialect(true) is core/data's alone\n", nullptr},
};

TEST(CheckLayers, PlantedIncludes)
{
    for (const Case& c : Cases) {
        // A new folder for each case, removed at the end of the round, so that one planted file
        // cannot add a fault to the next case.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // The base tree has no fault of its own, as the passing cases show, so whatever is
        // reported comes from the planted file.
        writeLayeredCore(root.path());
        write(root.path(), QString::fromLatin1(c.path), c.text);
        const CheckRun run = check(root.path());
        // EXPECT rather than ASSERT from here on, so one failing case does not hide the others;
        // the case name in the message tells them apart.
        if (!c.fault) {
            EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.out.toStdString();
            // A pass must also be silent, so a warning printed with exit code 0 fails the case.
            EXPECT_TRUE(run.out.isEmpty()) << c.name << "\n" << run.out.toStdString();
        } else {
            // Exactly 1, not just non-zero: a script that bash cannot find ends with 127 and must
            // not pass for a detected fault.
            EXPECT_EQ(run.exitCode, 1) << c.name;
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.fault))) << c.name << "\n" << run.out.toStdString();
            // The total shows that the planted include is reported once and that nothing else in
            // the tree is reported with it.
            EXPECT_TRUE(run.out.contains(QStringLiteral("check-layers: 1 fault(s)"))) << c.name << "\n"
                                                                                     << run.out.toStdString();
        }
    }
}

TEST(CheckLayers, TheRepositoryKeepsItsLayers)
{
    // Checks the real source tree, so a forbidden include anywhere the script looks fails this
    // test; the script's output in the message names the place.
    const CheckRun run = check(velmora::buildpaths::sourceDir());
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
}

} // namespace
