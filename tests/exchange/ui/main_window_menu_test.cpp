// Menu "Sistem": its gates, the lists it opens through the form opener, and the tables the
// tariff menus create.
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ListForm.h"
#include "core/rights/PasswordGates.h"
#include "exchange/ui/MainWindowMenu.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A list form that records how the menu opened it and closes at once.
class StandInList : public QDialog, public ListForm {
public:
    // One entry is written per exec(), after the opener has set the list up, so class, caption,
    // filter and table can be checked together. A filter or source the menu never set stays empty.
    struct Opening {
        QString formClass;
        QString caption;
        QString filter;
        QString source;
        int page = -1;
    };
    // Static because the registry creates the form and the test never holds a pointer to it, so
    // the entries have to outlive the form. The fixture's destructor clears them, otherwise one
    // test's openings would count in the next.
    static inline std::vector<Opening> openings;

    StandInList(QString formClass, QString caption)
        : m_formClass(std::move(formClass))
    {
        setWindowTitle(caption);
        auto* pages = new QTabWidget(this);
        pages->setObjectName(QStringLiteral("PC"));
        pages->addTab(new QWidget, QStringLiteral("Liste"));
        pages->addTab(new QWidget, QStringLiteral("Kayıt"));
        // The form starts on its second page on purpose. A recorded page of 0 then proves that the
        // opening moved it to the list page; left at Qt's default of 0 the check would pass by
        // itself.
        pages->setCurrentIndex(1);
    }

    int exec() override
    {
        // QDialog::exec is not called, so no modal loop starts and item->trigger() returns to the
        // test at once. The pages are found by the object name given in the constructor.
        const auto* pages = findChild<QTabWidget*>(QStringLiteral("PC"));
        openings.push_back({m_formClass, windowTitle(), m_filter, m_source, pages->currentIndex()});
        return 2;
    }

    Kind listKind() const override { return Kind::StdDev; }
    QString eFilter() const override { return m_filter; }
    void setEFilter(const QString& filter) override { m_filter = filter; }
    // No data set stands behind this form, so the data calls do nothing and hasRows answers true
    // without a row.
    void closeData() override {}
    void reopenData() override {}
    void insertRow() override {}
    void editRow() override {}
    bool hasRows() const override { return true; }
    QString commandText() const override { return QString(); }
    void setTableSource(const QString& tableOrSql) override { m_source = tableOrSql; }

private:
    QString m_formClass;
    QString m_filter;
    QString m_source;
};

class MainWindowMenuTest : public ::testing::Test {
protected:
    ~MainWindowMenuTest() override
    {
        // The registry outlives the fixture. A class left registered would reach later tests, and
        // the tariff test starts from the state where TFStdDev is missing.
        for (const QString& formClass : registered)
            FormRegistry::unregisterClass(formClass);
        StandInList::openings.clear();
    }

    void registerStandIn(const QString& formClass, const QString& caption)
    {
        // The factory runs later, when a menu item is triggered, so it captures both strings by
        // value; references to the parameters would dangle by then.
        FormRegistry::registerClass(formClass, [=] { return new StandInList(formClass, caption); });
        registered << formClass;
    }

    void setConfig(const QString& section, const QString& key, const QString& value)
    {
        // Deleting first keeps one row per key however often a test sets it: a marker the program
        // stored as 1 and the test sets to 0 leaves a single row with 0.
        env.run({QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR='%1' AND KEYNAME='%2'").arg(section, key),
                 QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('ZOVER', '%1', '%2', '%3')")
                     .arg(section, key, value)});
        // Settings are read through a cache, so a row changed by direct SQL could go unnoticed
        // without this.
        ClearConfigCache();
    }
    QString config(const QString& section, const QString& key)
    {
        // Reads the table itself and not the cached settings, so the test sees what was really
        // stored.
        return env.text(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='ZOVER' AND SECTIONSTR='%1' AND KEYNAME='%2'")
                            .arg(section, key));
    }

    // Chooses the item, answering its password prompt.
    void triggerWith(QAction* item, const std::optional<QString>& password)
    {
        // The answer has to be queued before trigger(), because the prompt comes up and is
        // answered inside that call. An empty optional is a cancelled prompt.
        env.prompter().texts.push_back(password);
        item->trigger();
    }

    QStringList dialogTexts() { return env.prompter().shownTexts(); }

    // Declared before the window and the menu, so it is built before them and destroyed after
    // them.
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    QMainWindow window;
    int programEnded = 0;
    // The callback only counts, so choosing the exit item leaves the test program running.
    MainWindowMenu menu{window, [this] { ++programEnded; }};
    QStringList registered;
};

TEST_F(MainWindowMenuTest, TariffMenusCreateTheirTablesOnceAndOpenThemForEveryone)
{
    const struct {
        QAction* item;
        const char* table;
        const char* marker;
        const char* caption;
        const char* insert;
    } cases[] = {
        {menu.elefonTarifesi1, "TELTARIFE", "TELTARIFE Tablosu Olusturuldu", "Telefon Tarife Tanımları",
         "INSERT INTO TELTARIFE (ULKEADI, ULKEKODU, FIYAT, DOVIZKODU) VALUES ('ALMANYA', '49', 2.5, 'TL')"},
        {menu.hatarpanlar1, "EXTRATEL", "EXTRATEL Tablosu Olusturuldu", "İçhat Çapanları Tanımları",
         "INSERT INTO EXTRATEL (TELNO, CARPAN) VALUES ('0212', 1.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        env.prompter().dialogs.clear();
        // Set to true first, so the check after the trigger proves that the item itself switched
        // it off.
        RightsActive = true;

        // Without the standard list form the table is made all the same, and the item says
        // why nothing opens.
        c.item->trigger();
        EXPECT_FALSE(RightsActive);
        EXPECT_EQ(config(QStringLiteral("SANTRAL"), QString::fromUtf8(c.marker)), QStringLiteral("1"));
        EXPECT_EQ(dialogTexts(), QStringList{MainWindowMenu::notAvailableText(c.item->text())});
        ASSERT_EQ(env.prompter().dialogs.front().kind, MessageKind::Warning);

        // Again, and again after its marker was lost: no second CREATE, no error.
        c.item->trigger();
        // The table exists while its marker says 0, so the item cannot rely on the marker alone.
        // It has to come through without an error and store 1 again.
        setConfig(QStringLiteral("SANTRAL"), QString::fromUtf8(c.marker), QStringLiteral("0"));
        c.item->trigger();
        EXPECT_EQ(config(QStringLiteral("SANTRAL"), QString::fromUtf8(c.marker)), QStringLiteral("1"));
        // Three triggers with one "not available" warning each. A failed CREATE would show up as a
        // further dialog or as one of another kind.
        EXPECT_EQ(env.prompter().dialogs.size(), 3u);
        for (const MessageDialogRequest& dialog : env.prompter().dialogs)
            EXPECT_EQ(dialog.kind, MessageKind::Warning);
        // The same row goes in twice: the table accepts repeated values, the count becomes 2, and
        // TELTARIFE gives the rows the numbers 1 and 2, whose maximum is checked below.
        env.run({QString::fromUtf8(c.insert), QString::fromUtf8(c.insert)});
        EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(c.table)), 2);
    }
    // The tariff table numbers its rows itself.
    EXPECT_EQ(env.text(QStringLiteral("SELECT MAX(TARIFEID) FROM TELTARIFE")), QStringLiteral("2"));

    // With the standard list form: the table in choose mode with its caption.
    registerStandIn(QStringLiteral("TFStdDev"), QStringLiteral("Standart Liste"));
    env.prompter().dialogs.clear();
    for (const auto& c : cases)
        c.item->trigger();
    // Fatal on purpose, since the loop below indexes the entries by the order of the cases.
    ASSERT_EQ(StandInList::openings.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(StandInList::openings[i].source, QString::fromUtf8(cases[i].table));
        EXPECT_EQ(StandInList::openings[i].caption, QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(StandInList::openings[i].page, 0);
    }
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

TEST_F(MainWindowMenuTest, ExchangeListsAreBehindTheExchangePassword)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Karel Sifre"), QStringLiteral("1234"));
    // The password is demanded even with RightsActive off.
    RightsActive = false;

    const struct {
        QAction* item;
        const char* formClass;
    } cases[] = {
        {menu.rnler2, "TFMinibarYeni"},
        {menu.Grmeler1, "TFGorusmeler"},
        {menu.Hatlar1, "TFIcHatlar"},
    };
    // The forms are registered before the first trigger, so an empty list of openings after a
    // wrong password is the gate's doing and not that of a missing form.
    for (const auto& c : cases)
        registerStandIn(QString::fromLatin1(c.formClass), c.item->text());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formClass);
        env.prompter().dialogs.clear();
        StandInList::openings.clear();

        triggerWith(c.item, QStringLiteral("9999"));
        EXPECT_EQ(dialogTexts(), QStringList{NoPermissionMessage});
        EXPECT_TRUE(StandInList::openings.empty());

        triggerWith(c.item, QStringLiteral("1234"));
        ASSERT_EQ(StandInList::openings.size(), 1u);
        EXPECT_EQ(StandInList::openings[0].formClass, QString::fromLatin1(c.formClass));
        EXPECT_EQ(StandInList::openings[0].page, 0);
        // The dialogs were cleared at the start of this round, so the one text left is the refusal
        // of 9999; the right password added none.
        EXPECT_EQ(dialogTexts().size(), 1) << "no warning beside the password's refusal";
    }

    // Without a stored password nothing is asked.
    env.run({QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='Karel Sifre'")});
    // The row was deleted without setConfig, so the cache has to be cleared by hand or the old
    // 1234 could still be asked for.
    ClearConfigCache();
    const size_t asked = env.prompter().asked.size();
    menu.Grmeler1->trigger();
    EXPECT_EQ(env.prompter().asked.size(), asked);
}

TEST_F(MainWindowMenuTest, SettingsEditorIsBehindTheSystemPasswordAndShowsThisProgramsRows)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("4321"));
    RightsActive = false;

    // The right password without a registered TFConfig ends in the "not available" text, which
    // shows that the gate was passed and only the form was missing.
    triggerWith(menu.KonfigurasyonTablosu1, QStringLiteral("4321"));
    EXPECT_EQ(dialogTexts(), QStringList{MainWindowMenu::notAvailableText(QStringLiteral("Konfigurasyon Tablosu"))});

    registerStandIn(QStringLiteral("TFConfig"), QStringLiteral("Konfigürasyon"));
    env.prompter().dialogs.clear();
    triggerWith(menu.KonfigurasyonTablosu1, QStringLiteral("1"));
    EXPECT_EQ(dialogTexts(), QStringList{NoPermissionMessage});
    EXPECT_TRUE(StandInList::openings.empty());

    triggerWith(menu.KonfigurasyonTablosu1, QStringLiteral("4321"));
    ASSERT_EQ(StandInList::openings.size(), 1u);
    EXPECT_EQ(StandInList::openings[0].formClass, QStringLiteral("TFConfig"));
    // ZOVER is the PROGNAME that setConfig writes too, so the editor is limited to the rows of
    // this program.
    EXPECT_EQ(StandInList::openings[0].filter, QStringLiteral("PROGNAME='ZOVER'"));
}

TEST_F(MainWindowMenuTest, ExitNeedsTheExchangePassword)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Karel Sifre"), QStringLiteral("1234"));
    // A cancelled prompt must not end the program; only the stored password raises the counter to
    // 1.
    triggerWith(menu.k1, std::nullopt);
    EXPECT_EQ(programEnded, 0);
    triggerWith(menu.k1, QStringLiteral("1234"));
    EXPECT_EQ(programEnded, 1);
}

} // namespace
} // namespace velmora
