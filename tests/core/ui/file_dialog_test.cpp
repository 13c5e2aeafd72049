// The program's file dialogs list the files they are for: filters as the system writes them
// ("Rapor Dosyaları|*.*") read as Qt's, "*.*" meaning every file, extensions in any case.

#include "core/ui/WidgetPrompter.h"
#include "core/feedback/FileDialogFilter.h"
#include "support/Settle.h"
#include "support/TempProgramFolder.h"
#include "support/UiTestSupport.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Each row pairs a filter as given with the Qt text expected. "Metin|*.txt;*.log|Tümü (*.*)|*.*"
// splits into two label and pattern pairs: semicolons turn into spaces, "*.*" into "*", and ";;"
// joins the pairs. A label that already ends in its pattern, as in "XML Data (*.xml)|*.xml", does
// not get it twice. A bare pattern gains parentheses, and an empty filter stays empty.
TEST(FileDialogFilter, ReadsTheSystemsPairsQtFormsAndBarePatterns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Rapor Dosyaları|*.*", "Rapor Dosyaları (*)"},
        {"*.rpr|*.rpr", "*.rpr (*.rpr)"},
        {"Metin|*.txt;*.log|Tümü (*.*)|*.*", "Metin (*.txt *.log);;Tümü (*)"},
        {"XML Data (*.xml)|*.xml", "XML Data (*.xml)"},
        {"Text (*.txt)", "Text (*.txt)"},
        {"Resimler (*.jpg *.png);;Tümü (*.*)", "Resimler (*.jpg *.png);;Tümü (*)"},
        {"*.*", "(*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(qtFileDialogFilter(QString::fromUtf8(filter)), QString::fromUtf8(expected)) << filter;
}

// The names the shown dialog lists in its folder, once it has read the folder.
QStringList listedNames(QWidget& shown)
{
    // Qt's own widget dialog gives its file list this object name. Without such a child the test
    // fails here and returns an empty list instead of dereferencing null.
    auto* list = shown.findChild<QListView*>(QStringLiteral("listView"));
    EXPECT_NE(list, nullptr);
    if (!list)
        return {};
    QStringList names;
    // The dialog reads its folder in the background, so the rows are read again on each try. The
    // folder "sub" appears whatever the filter, which makes it the sign that the rows have
    // arrived.
    test::settle([&] {
        // Names from an earlier try would otherwise be listed twice.
        names.clear();
        QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
            names << model->index(row, 0, list->rootIndex()).data().toString();
        return names.contains(QStringLiteral("sub"));
    });
    // The sort goes by character code, capitals first, so "Rapor" comes before "notlar.TXT" in the
    // expected lists.
    names.sort();
    return names;
}

TEST(WidgetPrompterFiles, OpenAndSaveDialogsListTheFilesTheirFilterNames)
{
    test::TempProgramFolder folder;
    // The capital extensions must match lower-case patterns, and "Rapor" has no dot, so it is
    // listed only if "*.*" really stands for any name.
    folder.writeFile(QStringLiteral("RPR/GORUSME.RPR"), "SELECT 1\r\n");
    folder.writeFile(QStringLiteral("RPR/satis.rpr"), "SELECT 1\r\n");
    folder.writeFile(QStringLiteral("RPR/Rapor"), "SELECT 1\r\n");
    folder.writeFile(QStringLiteral("RPR/notlar.TXT"), "x");
    QDir(folder.filePath(QStringLiteral("RPR"))).mkdir(QStringLiteral("sub"));
    const QString rpr = folder.filePath(QStringLiteral("RPR"));
    WidgetPrompter prompter;

    struct Case {
        const char* filter;
        bool save;
        QStringList listed;
    };
    const Case cases[] = {
        {"Rapor Dosyaları|*.*", false,
         {QStringLiteral("GORUSME.RPR"), QStringLiteral("Rapor"), QStringLiteral("notlar.TXT"),
          QStringLiteral("satis.rpr"), QStringLiteral("sub")}},
        {"Rapor Dosyaları|*.*", true,
         {QStringLiteral("GORUSME.RPR"), QStringLiteral("Rapor"), QStringLiteral("notlar.TXT"),
          QStringLiteral("satis.rpr"), QStringLiteral("sub")}},
        {"*.rpr|*.rpr", false, {QStringLiteral("GORUSME.RPR"), QStringLiteral("satis.rpr"), QStringLiteral("sub")}},
        {"Metin|*.txt", true, {QStringLiteral("notlar.TXT"), QStringLiteral("sub")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList listed;
        const QString chosen = test::whileModal(
            [&](QWidget& shown) {
                // The list has to be read before reject(), which ends the modal loop and lets the
                // prompter return an empty name.
                listed = listedNames(shown);
                static_cast<QDialog&>(shown).reject();
            },
            [&] {
                return c.save ? prompter.askSaveFileName(QString(), rpr, QString::fromUtf8(c.filter))
                              : prompter.askOpenFileName(QString(), rpr, QString::fromUtf8(c.filter));
            });
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(chosen.isEmpty());
    }
}

} // namespace
} // namespace velmora
