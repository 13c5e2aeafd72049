/*
 * Tests the documents window on real files: a test opens TFStdBelge with a folder and a mask,
 * clicks its buttons and then looks at the disk, the list or the recorded dialogs. Folder and mask
 * are set between construction and show(), because showing creates the folder and fills the list.
 * The environment's prompter stands in for file and message dialogs; a test gives it the answers
 * before a click and reads the requests from it afterwards. The last test covers the step before
 * that, where DocumentsWindow works out folder and mask from a name, a key and the settings.
 */
#include "core/settings/SettingsStore.h"
#include "forms/documents/DocumentFilter.h"
#include "forms/documents/DocumentsWindow.h"
#include "forms/documents/TFStdBelge.h"
#include "platform/ProgramFolder.h"
#include "support/FsdmTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Holds at most one window at a time. The QPointer turns null when the window deletes itself, so a
// test may close the window or leave it open.
class DocumentsWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Does nothing if the test has already deleted or closed the window, since the pointer is
        // null then.
        delete window;
        // No event loop runs at the end of a test, so objects waiting for deleteLater() are
        // deleted here, while the environment still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns the window unshown, so a test can check its state before show(). The pointer is
    // overwritten without deleting what it held: a test that opens windows in a loop has to delete
    // the previous one first.
    TFStdBelge& open(const QString& folder, const QString& mask = QString())
    {
        window = new TFStdBelge;
        window->HedefDizin = folder;
        window->HdfFilterFileExt = mask;
        return *window;
    }

    // Shows the window and waits until the list has read its folder.
    QStringList shownNames()
    {
        // The loop is connected before show(), so the end of the load cannot be missed. It is also
        // the receiver of both connections, so a late timer or signal finds nothing to call once
        // the function has returned. If the folder is never reported, the wait ends after ten
        // seconds and the names read so far are compared.
        QEventLoop loop;
        QObject::connect(window->ShellModel, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a rescue, not a measure
        window->show();
        loop.exec();
        QStringList names;
        // The model is a tree that also contains the parent folders, so rows are counted below the
        // root index of the list.
        const QModelIndex root = window->ShellDetails->rootIndex();
        for (int row = 0; row < window->ShellModel->rowCount(root); ++row)
            names << window->ShellModel->index(row, 0, root).data().toString();
        // The model's order depends on its sorting, so the names are put in plain character order
        // for the comparison: ".gizli", "123_a.pdf", "b.pdf".
        names.sort();
        return names;
    }

    // Ends in a slash because the tests append file names to it directly.
    QString folder(const QString& name) { return env.folder().filePath(name) + u'/'; }

    // Creates missing parent folders and replaces existing content. It returns void because the
    // ASSERT macros need that; a failed one leaves this helper but does not stop the test that
    // called it.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The marker tells a file that cannot be opened from an empty one, so a comparison with
    // expected content fails visibly.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Declared first and therefore destroyed last: the window and the second folder are gone
    // before the environment is.
    test::FsdmTestEnvironment env;
    QPointer<TFStdBelge> window;
    QTemporaryDir elsewhere;
};

TEST_F(DocumentsWindowTest, ShowsItsParts)
{
    TFStdBelge& w = open(folder(QStringLiteral("docs")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("İlgili Dökümanlar"));
    // The window is not shown yet, so isVisible() would be false for all its buttons. isHidden()
    // tells that this one was hidden itself and stays so when the window appears.
    EXPECT_TRUE(w.BtnPost->isHidden());
    EXPECT_EQ(w.BtnVazgec->text(), QStringLiteral("&Kapat"));
    EXPECT_EQ(w.BBEkle->text(), QStringLiteral("&Ekle"));
    EXPECT_EQ(w.BBSil->text(), QStringLiteral("&Sil"));
    EXPECT_EQ(w.BBTara->text(), QStringLiteral("&Tara"));
    EXPECT_TRUE(w.rbDetay->isChecked());
    EXPECT_EQ(w.ShellListView1->currentWidget(), w.ShellDetails);
}

// The folder is given relative and with backslashes. The directory is created from it below the
// environment's folder, while the tooltip keeps the text as it was given.
TEST_F(DocumentsWindowTest, ShowCreatesTheFolderAndFilesTheFolderSettings)
{
    TFStdBelge& w = open(QStringLiteral("BELGELER\\FKISI\\12\\"));
    w.show();
    EXPECT_TRUE(QFileInfo(env.folder().filePath(QStringLiteral("BELGELER/FKISI/12"))).isDir());
    EXPECT_EQ(w.rgtip->toolTip(), QStringLiteral("BELGELER\\FKISI\\12\\"));
    // Both keys are counted together: a missing one would give 1, a duplicate 3.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = 'Belgeler' AND KEYNAME IN "
                                       "('Belgeler Sabit Bir Klasorde Kullaniliyor', 'Belgeler Klasoru')")),
              2);
}

// The mask is matched against the whole name, so "123*" leaves 123_a.pdf alone. Without a mask
// everything is listed, even the name with a leading dot.
TEST_F(DocumentsWindowTest, TheMaskDecidesWhatTheListShows)
{
    const struct {
        QString mask;
        QStringList shown;
    } cases[] = {
        {QStringLiteral("123*"), {QStringLiteral("123_a.pdf")}},
        {QString(), {QStringLiteral(".gizli"), QStringLiteral("123_a.pdf"), QStringLiteral("b.pdf")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask.toStdString());
        const QString docs = folder(QStringLiteral("docs"));
        for (const QString& name : {QStringLiteral("123_a.pdf"), QStringLiteral("b.pdf"), QStringLiteral(".gizli")})
            write(docs + name, "x");
        open(docs, c.mask);
        EXPECT_EQ(shownNames(), c.shown);
        // The next open() overwrites the pointer, and TearDown() can delete just the window it
        // finds there.
        delete window;
    }
}

TEST_F(DocumentsWindowTest, EkleCopiesTheChosenFileReplacingOneOfThatName)
{
    const QString docs = folder(QStringLiteral("docs"));
    write(docs + QStringLiteral("fatura.pdf"), "old");
    const QString chosen = elsewhere.filePath(QStringLiteral("fatura.pdf"));
    write(chosen, "new content");
    const QString other = elsewhere.filePath(QStringLiteral("b2.pdf"));
    write(other, "b2");
    TFStdBelge& w = open(docs, QStringLiteral("123*"));
    w.show();
    // One name is handed out per file dialog: the first click gets fatura.pdf, which exists in the
    // folder, and the second gets b2.pdf, which does not.
    env.prompter().fileNames = {chosen, other};
    w.BBEkle->click();
    w.BBEkle->click();
    EXPECT_EQ(read(docs + QStringLiteral("fatura.pdf")), "new content");
    // Copied under its own name even where the mask would not list it.
    EXPECT_EQ(read(docs + QStringLiteral("b2.pdf")), "b2");
    ASSERT_EQ(env.prompter().asked.size(), 2u);
    EXPECT_EQ(env.prompter().asked[0].caption, QStringLiteral("Dosyayı Seçiniz"));
    // The existing fatura.pdf was replaced without a question or a message.
    EXPECT_TRUE(env.prompter().dialogs.empty());
    EXPECT_TRUE(w.isVisible()); // the save step does not close a window shown without a modal run
}

TEST_F(DocumentsWindowTest, EkleLeavesTheFolderAloneWhenNothingOrTheSameFileIsChosen)
{
    const QString docs = folder(QStringLiteral("docs"));
    write(docs + QStringLiteral("a.txt"), "keep");
    TFStdBelge& w = open(docs);
    w.show();
    // The empty name is a cancelled dialog. The second name is the file already in the folder: a
    // copy that first removed its target would destroy its own source here.
    env.prompter().fileNames = {QString(), docs + QStringLiteral("a.txt")};
    w.BBEkle->click();
    w.BBEkle->click();
    EXPECT_EQ(QDir(docs).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(read(docs + QStringLiteral("a.txt")), "keep");
}

// The error names the file, and the failed copy leaves no empty or partial file under that name in
// the folder.
TEST_F(DocumentsWindowTest, AFileThatCannotBeReadGivesTheFileSystemsError)
{
    TFStdBelge& w = open(folder(QStringLiteral("docs")));
    w.show();
    env.prompter().fileNames = {elsewhere.filePath(QStringLiteral("yok.pdf"))};
    w.BBEkle->click();
    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_TRUE(env.prompter().dialogs[0].text.contains(QStringLiteral("yok.pdf")));
    EXPECT_TRUE(env.prompter().dialogs[0].text.contains(QStringLiteral("açılamadı")));
    EXPECT_FALSE(QFileInfo::exists(folder(QStringLiteral("docs")) + QStringLiteral("yok.pdf")));
}

TEST_F(DocumentsWindowTest, TheFilterSettingSetsUpTheOpenDialog)
{
    const QString builtIn = DocumentFilter::toDialogFilter(DocumentFilter::defaultFilter());
    EXPECT_EQ(builtIn, QStringLiteral("Word Belge (*.doc*);;Excel Belge (*.xls*);;Resim Belge (*.jpg);;"
                                      "Resim Belge (*.png);;Text Belge (*.txt);;PDF (*.pdf)"));
    // A missing filter means that the setting is not written, which differs from writing an empty
    // one. As settings last for the whole test, that case has to come first. In the second case
    // the text is split at the bars into label and patterns, semicolons become spaces, and the
    // last label is dropped as it has no pattern: "Resim (*.jpg *.png)". The default extension is
    // the mask, or "*" without one.
    const struct {
        std::optional<QString> filter;
        QString mask;
        QString dialogFilter;
        QString defaultExt;
    } cases[] = {
        {std::nullopt, QString(), builtIn, QStringLiteral("*")},
        {QStringLiteral("Resim|*.jpg;*.png|Tümü"), QStringLiteral("123*"), QStringLiteral("Resim (*.jpg *.png)"),
         QStringLiteral("123*")},
        // An empty setting keeps the dialog as it was built.
        {QString(), QString(), builtIn, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogFilter.toStdString());
        if (c.filter)
            SetConfig(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"), *c.filter);
        TFStdBelge& w = open(folder(QStringLiteral("docs")), c.mask);
        w.show();
        // Cancels the dialog: the request is still recorded, and no file is copied.
        env.prompter().fileNames = {QString()};
        env.prompter().asked.clear();
        w.BBEkle->click();
        ASSERT_EQ(env.prompter().asked.size(), 1u);
        EXPECT_EQ(env.prompter().asked[0].filter, c.dialogFilter);
        EXPECT_EQ(w.OpenDialog1.DefaultExt, c.defaultExt);
        EXPECT_EQ(w.OpenDialog1.FilterIndex, 1);
        delete window;
    }
}

// Three buttons share two widgets. Icons and list are modes of ShellList, so the page of the stack
// alone does not tell them apart; details have a widget of their own. Both widgets have to allow
// multiple selection, or it would be lost with a change of view.
TEST_F(DocumentsWindowTest, TheRadioGroupSetsTheView)
{
    TFStdBelge& w = open(folder(QStringLiteral("docs")));
    w.rbResim->click();
    EXPECT_EQ(w.ShellListView1->currentWidget(), w.ShellList);
    EXPECT_EQ(w.ShellList->viewMode(), QListView::IconMode);
    w.rbListe->click();
    EXPECT_EQ(w.ShellListView1->currentWidget(), w.ShellList);
    EXPECT_EQ(w.ShellList->viewMode(), QListView::ListMode);
    w.rbDetay->click();
    EXPECT_EQ(w.ShellListView1->currentWidget(), w.ShellDetails);
    EXPECT_EQ(w.ShellDetails->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w.ShellList->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(DocumentsWindowTest, KapatClosesAndFreesTheWindow)
{
    TFStdBelge& w = open(folder(QStringLiteral("docs")));
    w.show();
    w.BtnVazgec->click();
    // Closing merely schedules the deletion, which is carried out here because the test has no
    // running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DocumentsWindowTest, TheOpenerChoosesFolderAndMaskBySetting)
{
    const QString home = programFolder();
    // The cases build on each other: an empty setting is not written, so the value of an earlier
    // case stays in force. With "0" a folder is made from name and key; an empty key becomes "00",
    // and the slash in "../.." becomes an underscore so that the key cannot lead out of the
    // folder. With "1" all records share one folder, and the number tells their files apart:
    // "A-17" gives the mask "A-17*".
    const struct {
        QString fixed;
        QString fixedFolder;
        QString key;
        QString folder;
        QString mask;
    } cases[] = {
        {QString(), QString(), QStringLiteral("12"), home + QStringLiteral("/BELGELER/FKISI/12/"), QString()},
        {QStringLiteral("0"), QString(), QString(), home + QStringLiteral("/BELGELER/FKISI/00/"), QString()},
        {QStringLiteral("0"), QString(), QStringLiteral("../.."), home + QStringLiteral("/BELGELER/FKISI/.._../"),
         QString()},
        {QStringLiteral("1"), QString(), QStringLiteral("12"), home + QStringLiteral("/BELGELER/"),
         QStringLiteral("A-17*")},
        {QStringLiteral("1"), QStringLiteral("Arsiv\\Belge"), QStringLiteral("12"),
         home + QStringLiteral("/Arsiv/Belge/"), QStringLiteral("A-17*")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        if (!c.fixed.isEmpty())
            SetConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"), c.fixed);
        if (!c.fixedFolder.isEmpty())
            SetConfig(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"), c.fixedFolder);
        const DocumentsWindow::Target target =
            DocumentsWindow::targetFor(QStringLiteral("FKISI"), c.key, QStringLiteral("A-17"));
        EXPECT_EQ(target.folder, c.folder);
        EXPECT_EQ(target.mask, c.mask);
    }
    // The settings of the last case still hold, so the window opens on the shared folder. Keeping
    // it in the fixture's pointer lets TearDown() delete it.
    window = DocumentsWindow::show(QStringLiteral("FKISI"), QStringLiteral("12"), QStringLiteral("A-17"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Arsiv/Belge")).isDir());
    EXPECT_EQ(window->HdfFilterFileExt, QStringLiteral("A-17*"));
    // While a window is open, a call with another key returns that same window instead of a second
    // one.
    EXPECT_EQ(DocumentsWindow::show(QStringLiteral("FKISI"), QStringLiteral("13"), QString()), window.data());
}

} // namespace
} // namespace velmora
