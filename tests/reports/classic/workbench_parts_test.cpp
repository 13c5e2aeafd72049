// The parts of the classic report workbench on their own: the query on a real local database
// file, this computer's output settings, the editor pane, the grid designs' names and files,
// and the translation of one layout text.

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/grid/ui/GridView.h"
#include "reports/classic/LayoutTranslation.h"
#include "reports/classic/WorkbenchOutputSettings.h"
#include "reports/classic/WorkbenchQuery.h"
#include "reports/classic/ui/WorkbenchEditor.h"
#include "reports/classic/ui/WorkbenchGridPanel.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Exercises the helper classes of the workbench without opening its form. The query fixture pairs
// a database environment with faked services, and the tests follow one WorkbenchQuery through its
// life: run() hands a new result to a callback, current() keeps it, and a failed run must leave it
// alone. The settings tests read and write keys of the fake's pcConfig, the editor fixture drives
// real widgets, and the design and translation tests write a file or dictionary rows and read them
// back.
class WorkbenchQueryTest : public ::testing::Test {
protected:
    WorkbenchQueryTest()
    {
        // Two rows with distinct keys, so that a WHERE on KODU gives a record count that differs
        // from the whole table's.
        env.run({QStringLiteral("CREATE TABLE MAL (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(30))"),
                 QStringLiteral("INSERT INTO MAL VALUES ('A', 'Armut')"),
                 QStringLiteral("INSERT INTO MAL VALUES ('B', 'Biber')")});
    }
    // Declared first, so it is built before the query and destroyed after it; the tables must
    // outlive the data sets that read them.
    FsdmTestEnvironment env;
    FakeReportServices services;
    // Takes the services by reference, which is why it stands after them. Tests change
    // services.config later and expect the query to notice.
    WorkbenchQuery query{services};
};

TEST_F(WorkbenchQueryTest, AListIsShownBeforeTheQueryItReplacesGoes)
{
    QList<std::pair<TDDSet*, TDDSet*>> shown; // (new, current at that time)
    // The callback records query.current() while run() is still busy. This pins the order: the
    // view gets the new set while the old one is still current, so a grid is never left pointing
    // at a set that is already gone.
    const auto show = [&](TDDSet* fresh) { shown.append(std::make_pair(fresh, query.current())); };
    EXPECT_TRUE(query.run(QStringLiteral("SELECT KODU FROM MAL"), show));
    // After the second run this pointer serves for comparison alone and is not followed, as its
    // set has been replaced by then.
    TDDSet* first = query.current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->recordCount(), 2);
    EXPECT_TRUE(query.run(QStringLiteral("SELECT KODU FROM MAL WHERE KODU='B'"), show));
    ASSERT_EQ(shown.size(), 2);
    // Before the first run there is nothing to replace, so the callback sees null as the current
    // set.
    EXPECT_EQ(shown.at(0), std::make_pair(first, static_cast<TDDSet*>(nullptr)));
    EXPECT_EQ(shown.at(1).second, first);
    EXPECT_EQ(shown.at(1).first, query.current());
    EXPECT_EQ(query.current()->recordCount(), 1);
}

TEST_F(WorkbenchQueryTest, ACommandIsExecutedAndAFailureOrARefusalKeepsTheCurrentQuery)
{
    int shows = 0;
    const auto show = [&](TDDSet*) { ++shows; };
    // A false result means that the statement was a command: it is carried out, yet it gives no
    // set, so the callback stays silent and current() remains null.
    EXPECT_FALSE(query.run(QStringLiteral("UPDATE MAL SET ADI='Ayva' WHERE KODU='A'"), show));
    EXPECT_EQ(env.text(QStringLiteral("SELECT ADI FROM MAL WHERE KODU='A'")), QStringLiteral("Ayva"));
    EXPECT_EQ(query.current(), nullptr);
    ASSERT_TRUE(query.run(QStringLiteral("SELECT * FROM MAL"), show));
    TDDSet* kept = query.current();
    // The two throws differ in cause. NOSUCH fails in the database, while CONFIG is turned down by
    // the statement rules. Both have to happen before the view is told anything, hence the single
    // show counted below.
    EXPECT_THROW(query.run(QStringLiteral("SELECT NOSUCH FROM MAL"), show), AppError);
    EXPECT_THROW(query.run(QStringLiteral("SELECT * FROM CONFIG"), show), AppError);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(query.current(), kept);
    EXPECT_TRUE(kept->isActive());
}

TEST_F(WorkbenchQueryTest, TheTimeOutIsANumberOfSeconds)
{
    // An absent setting gives 300 seconds, and blanks around a number are ignored, so " 12 " is
    // 12. A setting that is present but empty is an error and does not fall back to the default.
    const struct {
        const char* set; // null: not set
        int seconds;     // -1: an error
    } cases[] = {{nullptr, 300}, {"45", 45}, {" 12 ", 12}, {"beş", -1}, {"", -1}};
    for (const auto& c : cases) {
        // Cleared for each case, since the previous value would otherwise stand in for the "not
        // set" case.
        services.config.clear();
        if (c.set)
            services.config.insert(QStringLiteral("Raporlar|Zaman Asimi Suresi"), QString::fromUtf8(c.set));
        if (c.seconds < 0)
            EXPECT_THROW(query.statementTimeout(), AppError) << c.set;
        else
            EXPECT_EQ(query.statementTimeout(), c.seconds) << (c.set ? c.set : "unset");
    }
}

TEST_F(WorkbenchQueryTest, TheStructureLetsTheViewGoFirstAndBecomesCurrent)
{
    ASSERT_TRUE(query.run(QStringLiteral("SELECT * FROM MAL"), {}));
    QList<TDDSet*> shown;
    // structure() calls back once with null: the view must drop the old set before it is replaced.
    // It does not pass the new set on, so the view stays empty although current() already
    // describes MAL.
    const QStringList lines = query.structure(QStringLiteral("MAL"), [&](TDDSet* q) { shown << q; });
    EXPECT_EQ(shown, QList<TDDSet*>{nullptr});
    EXPECT_EQ(lines.value(0), QStringLiteral("MAL"));
    EXPECT_TRUE(lines.contains(QStringLiteral("KODU            :  String(10)"))) << lines.join(u'|').toStdString();
    EXPECT_EQ(query.current()->eTableName, QStringLiteral("MAL"));
}

TEST_F(WorkbenchQueryTest, TablesAreListedByNameWithoutSqlitesOwn)
{
    const QStringList names = query.tableNames();
    EXPECT_TRUE(names.contains(QStringLiteral("MAL")));
    EXPECT_FALSE(names.filter(QStringLiteral("sqlite_"), Qt::CaseInsensitive).size());
    // The comparison ignores case, as the list does; a case-sensitive sort would put lower-case
    // names after all upper-case ones.
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
}

TEST_F(WorkbenchQueryTest, XmlNeedsAResult)
{
    const QString path = env.folder().filePath(QStringLiteral("Rapor.XML"));
    // Without a current query there is nothing to write, and that is an error, not an empty file.
    EXPECT_THROW(query.saveXml(path), AppError);
    ASSERT_TRUE(query.run(QStringLiteral("SELECT KODU FROM MAL"), {}));
    query.saveXml(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("KODU"));
}

TEST(WorkbenchOutputSettingsTest, TheEditorFontComesFromThisComputersPrinterSettings)
{
    // Name and size fall back separately: with Consolas and size "0" or "büyük" the family stays
    // and the size becomes 9. An unusable size is no error here, unlike the query's time-out.
    const struct {
        const char* name; // null: not set
        const char* size;
        const char* family;
        int points;
    } cases[] = {{nullptr, nullptr, "Courier", 9}, {"Consolas", "11", "Consolas", 11},
                 {"Consolas", "0", "Consolas", 9}, {"Consolas", "büyük", "Consolas", 9}};
    for (const auto& c : cases) {
        FakeReportServices services;
        if (c.name)
            services.pcConfig.insert(QStringLiteral("Printer|Ekran Çıktı Font Adı"), QString::fromUtf8(c.name));
        if (c.size)
            services.pcConfig.insert(QStringLiteral("Printer|Ekran Çıktı Font Büyüklüğü"), QString::fromUtf8(c.size));
        const QFont font = WorkbenchOutputSettings(services).editorFont();
        EXPECT_EQ(font.family(), QString::fromUtf8(c.family));
        EXPECT_EQ(font.pointSize(), c.points) << (c.size ? c.size : "unset");
    }
}

TEST(WorkbenchOutputSettingsTest, WhatTheCommandsSet)
{
    FakeReportServices services;
    WorkbenchOutputSettings settings(services);
    QFont chosen(QStringLiteral("Consolas"));
    chosen.setPointSize(13);
    settings.setEditorFont(chosen);
    EXPECT_EQ(settings.editorFont().family(), QStringLiteral("Consolas"));
    EXPECT_EQ(settings.editorFont().pointSize(), 13);
    // Choosing the screen leaves the DOS key unwritten, whereas DOS mode below writes both keys
    // and switches the screen off. The last command given therefore decides.
    settings.showOnScreen();
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Çıktıyı Ekranda Göster")), QStringLiteral("1"));
    EXPECT_FALSE(services.pcConfig.contains(QStringLiteral("Printer|Dos Çıktısı Kullan")));
    settings.printInDosMode();
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Çıktıyı Ekranda Göster")), QStringLiteral("0"));
    EXPECT_EQ(services.pcConfig.value(QStringLiteral("Printer|Dos Çıktısı Kullan")), QStringLiteral("1"));
}

class WorkbenchEditorTest : public ::testing::Test {
protected:
    // The order matters. Members are destroyed from the last to the first, so the pane goes before
    // its parent window; otherwise the window would delete a child that is not on the heap.
    QWidget window;
    QWidget pane{&window};
    WorkbenchEditor editor{pane, window, QStringLiteral("....1")};

    void select(int from, int to)
    {
        // textCursor() returns a copy, so the selection takes effect only with setTextCursor().
        // The first position sets the anchor and KeepAnchor stretches the selection from there. A
        // line break counts as one position.
        QTextCursor cursor = editor.editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.editor->setTextCursor(cursor);
    }
};

TEST_F(WorkbenchEditorTest, LinesAndTheFirstLine)
{
    // An empty editor gives no lines at all, not one empty line, and replaceFirstLine() must then
    // create the line it is to replace.
    EXPECT_TRUE(editor.lines().isEmpty());
    editor.replaceFirstLine(QStringLiteral("SELECT 1"));
    EXPECT_EQ(editor.lines(), QStringList{QStringLiteral("SELECT 1")});
    editor.setLines({QStringLiteral("SELECT 2"), QString(), QStringLiteral("layout")});
    editor.replaceFirstLine(QStringLiteral("SELECT 3"));
    EXPECT_EQ(editor.lines(), QStringList({QStringLiteral("SELECT 3"), QString(), QStringLiteral("layout")}));
}

TEST_F(WorkbenchEditorTest, SelectionCommandsChangeOnlyTheSelection)
{
    editor.setLines({QStringLiteral("select a,"), QStringLiteral("b from ıç"), QStringLiteral("tail")});
    editor.joinSelectedLines(); // nothing selected
    EXPECT_EQ(editor.lines().size(), 3);
    // "select a," is 9 characters, the break is 1 and "b from ıç" is 9, which makes 19. Joining
    // turns the break into a blank, so the same range covers the joined line afterwards.
    select(0, 19); // the first two lines
    editor.joinSelectedLines();
    EXPECT_EQ(editor.lines(), QStringList({QStringLiteral("select a, b from ıç"), QStringLiteral("tail")}));
    select(0, 19);
    editor.upperCaseSelection();
    // Only a to z: the Turkish letters keep their case.
    EXPECT_EQ(editor.lines(), QStringList({QStringLiteral("SELECT A, B FROM ıç"), QStringLiteral("tail")}));
}

TEST_F(WorkbenchEditorTest, TheRulerKeepsTheEditorsFontAndTheComponentNames)
{
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(17);
    editor.setFont(font);
    EXPECT_EQ(editor.ruler->font().pointSize(), 17);
    EXPECT_EQ(editor.editor->font().pointSize(), 17);
    EXPECT_EQ(editor.ruler->text(), QStringLiteral("....1"));
    EXPECT_EQ(editor.editor->objectName(), QStringLiteral("MM"));
    // The menu belongs to the window and not to the pane, so its lifetime follows the window's.
    EXPECT_EQ(editor.menu->parent(), &window);
    editor.setWrapped(true);
    EXPECT_EQ(editor.editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    editor.setWrapped(false);
    EXPECT_EQ(editor.editor->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(WorkbenchGridPanelTest, ADesignTitleMustBeAFileName)
{
    // The title becomes a file name, so separators and the folder names "." and ".." are refused.
    // " . " shows that blanks around the dot do not help; three dots are an ordinary name and pass
    // below.
    for (const char* refused : {"a/b", "a\\b", "..", " . "})
        EXPECT_THROW(WorkbenchGridPanel::checkDesignTitle(QString::fromUtf8(refused)), AppError) << refused;
    for (const char* taken : {"Kasa", "Kasa.2024", "...", "Gün Sonu"})
        EXPECT_NO_THROW(WorkbenchGridPanel::checkDesignTitle(QString::fromUtf8(taken))) << taken;
}

TEST(WorkbenchGridPanelTest, ADesignFileKeepsTheStatement)
{
    // Needed although it is hardly used by name: designPath() is static and finds its folder
    // through this environment.
    FsdmTestEnvironment env;
    FakeReportServices services;
    GridView grid;
    WorkbenchGridPanel panel(grid, services);
    const QString path = WorkbenchGridPanel::designPath(QStringLiteral("Kasa"));
    EXPECT_EQ(path, env.folder().filePath(QStringLiteral("RprX/Kasa")));
    panel.saveDesign(path, QStringLiteral("SELECT * FROM MAL"));
    EXPECT_EQ(WorkbenchGridPanel::designStatement(IniFile(path)), QStringLiteral("SELECT * FROM MAL"));
    // The grid has no data set here, so there are no rows to work on.
    EXPECT_THROW(panel.requireRows(), AppError);
    EXPECT_TRUE(panel.pendingDocument().isEmpty());
}

TEST(LayoutTranslationTextTest, TheCorrectedTranslationIsFiledAndFitted)
{
    FsdmTestEnvironment env;
    QString asked;
    const auto answer = [&](const char* given) {
        // The text pointer is captured by value because answer() has returned by the time the
        // translation calls this; a reference to the parameter would dangle. The variable asked
        // outlives the calls, so a reference is fine.
        return [&asked, given](const QString& text, QString& value) {
            asked = text;
            value = QString::fromUtf8(given);
        };
    };
    TVelmoraDB& db = FSDM->DictionaryDB();
    EXPECT_EQ(LayoutTranslation::TranslateText(db, QStringLiteral("Kodu"), QStringLiteral("EN"), answer("Code")),
              QStringLiteral("Code"));
    EXPECT_EQ(asked, QStringLiteral("Kodu"));
    // The sentence is filed in upper case as KODU, with its translation in a second table joined
    // by LANGSENTID. A lookup by the text as typed would miss it.
    EXPECT_EQ(env.text(QStringLiteral("SELECT D.TRANSLATION FROM LANGSENT S JOIN LANGSENTD D ON D.LANGSENTID = S.LANGSENTID "
                                      "WHERE S.LANGSENT = 'KODU' AND D.LANGCODE = 'EN'")),
              QStringLiteral("Code"));
    // An empty answer keeps the text; a longer one is cut to the text's length.
    EXPECT_EQ(LayoutTranslation::TranslateText(db, QStringLiteral("Adı"), QStringLiteral("EN"), answer("")),
              QStringLiteral("Adı"));
    // The length is counted in characters: "Adı" has 3, though its UTF-8 form takes 4 bytes, so
    // "Name" becomes "Nam".
    EXPECT_EQ(LayoutTranslation::TranslateText(db, QStringLiteral("Adı"), QStringLiteral("EN"), answer("Name")),
              QStringLiteral("Nam"));
}

} // namespace
} // namespace velmora::test
