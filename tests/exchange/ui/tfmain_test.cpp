// The main window: its components, its first show, connecting and disconnecting, closing.
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/RecordDispatcher.h"
#include "support/MainWindowFixture.h"
#include "exchange/frontoffice/OperationsLog.h"
#include "exchange/frontoffice/StatusSocket.h"
#include "exchange/ui/TlogForm.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "platform/FileWriter.h"
#include "support/ReceivedFrameLine.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDevice>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::Ds200Stub;

// Adds nothing to the shared fixture. The tests call startExchange() before openWindow() because
// the first show already tries to connect, and they steer it beforehand through setConfig().
class TFMainTest : public test::MainWindowTest {};

TEST_F(TFMainTest, EveryComponentCarriesItsName)
{
    // Built directly instead of through openWindow(), so the window is never shown here. The
    // expectations below describe its state before the first show: no link, no status text,
    // settings not yet acted on.
    TFMain window{test::windowOptions([](DayListStore&) { return std::unique_ptr<RecordHandlers>(); })};
    EXPECT_EQ(window.objectName(), QStringLiteral("FMain"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora - Karel Entegrasyon Sistemi"));
    // The global FMain points at the window as soon as it is constructed, without waiting for a
    // show.
    EXPECT_EQ(FMain, &window);

    const struct {
        const char* name;
        const char* className;
    } components[] = {
        {"Label10", "QLabel"},          {"PageControl1", "QTabWidget"}, {"TabSheet1", "QWidget"},
        {"TabSheet2", "QWidget"},       {"TabSheet3", "QWidget"},       {"cbPort", "QComboBox"},
        {"btnConnect", "QPushButton"},  {"btnDisconnect", "QPushButton"}, {"lblMesg", "QLabel"},
        {"Panel6", "QWidget"},          {"btnAlarm", "QPushButton"},    {"btnDDisturb", "QPushButton"},
        {"btnSbscAut", "QPushButton"},  {"btnCheckIO", "QPushButton"},  {"btnSendBStr", "QPushButton"},
        {"cbDefStr", "QComboBox"},      {"btnDefStr", "QPushButton"},   {"btnLogWnd", "QPushButton"},
        {"Panel5", "QWidget"},          {"tLog", "QListView"},          {"mmGenel", "velmora::ListMemo"},
        {"mmMinibar", "velmora::ListMemo"}, {"mmRoomStatus", "velmora::ListMemo"},
        {"mmKonusmalar", "velmora::ListMemo"}, {"StatusBar1", "QStatusBar"}, {"btnRunStop", "QPushButton"},
        {"dataTimer", "QTimer"},        {"TimerGenelDosya", "velmora::ClockTimer"}, {"tmData", "velmora::ClockTimer"},
        {"UDPServer", "velmora::UdpListener"}, {"UDPAntifreeze", "QObject"},
        {"SSocket", "velmora::StatusSocket"}, {"logForm", "velmora::TlogForm"},
    };
    // inherits() compares meta-object class names, which is why the program's own types are
    // spelled with their namespace. It also accepts subclasses, so a part may become a more
    // special type without breaking its row.
    for (const auto& c : components) {
        SCOPED_TRACE(c.name);
        // findChild() searches the whole object tree below the window by object name. The timers,
        // the sockets and the log form must therefore stay descendants of the window and keep
        // these names, although they are not widgets laid out on it.
        const QObject* found = window.findChild<QObject*>(QLatin1String(c.name));
        // A missing component ends the test here, since the next line dereferences the pointer.
        // The trace above tells which name was sought.
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->inherits(c.className)) << found->metaObject()->className();
    }

    EXPECT_EQ(window.Label10->text(), QStringLiteral("VELMORA KAREL"));
    QStringList tabs;
    for (int i = 0; i < window.PageControl1->count(); ++i)
        tabs << window.PageControl1->tabText(i);
    // ElementsAre checks order and number as well as the texts. Other tests here select tabs by
    // index, for example 2 for "Log", so the order matters.
    EXPECT_THAT(tabs, ElementsAre(QStringLiteral("Santral"), QStringLiteral("İşlemler"), QStringLiteral("Log")));
    // An assertion, because itemText(9) below needs ten entries. Index n holds COM n+1: index 9 is
    // "COM10" and the preselected "COM2" sits at index 1.
    ASSERT_EQ(window.cbPort->count(), 10);
    EXPECT_EQ(window.cbPort->itemText(9), QStringLiteral("COM10"));
    EXPECT_EQ(window.cbPort->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(window.btnConnect->text(), QStringLiteral("Santrale Bağlan"));
    EXPECT_EQ(window.btnDisconnect->text(), QStringLiteral("Bağlantıyı Kes"));
    EXPECT_FALSE(window.btnDisconnect->isEnabled());
    EXPECT_FALSE(window.btnRunStop->isEnabled());
    EXPECT_TRUE(window.lblMesg->text().isEmpty());
    EXPECT_TRUE(window.Panel6->isHidden());
    EXPECT_TRUE(window.Panel5->isHidden());
    EXPECT_TRUE(window.logForm().isHidden());
    EXPECT_TRUE(window.mmGenel->isReadOnly());
    EXPECT_FALSE(window.mmGenel->wordWrap());
    // Three panels and the pending records' red label.
    EXPECT_EQ(window.StatusBar1->findChildren<QLabel*>().size(), 4);
    EXPECT_EQ(window.lblPendingStatus->parent(), window.StatusBar1);

    // The receiver's timer has its 10 ms interval set but waits for a connection, while the two
    // clock timers already run from construction at 5 and 60 seconds.
    EXPECT_FALSE(window.runtime().linkSession().dataTimer().isActive());
    EXPECT_EQ(window.runtime().linkSession().dataTimer().interval(), 10);
    EXPECT_TRUE(window.runtime().TimerGenelDosya().isActive());
    EXPECT_EQ(window.runtime().TimerGenelDosya().interval(), 5000);
    EXPECT_TRUE(window.runtime().tmData().isActive());
    EXPECT_EQ(window.runtime().tmData().interval(), 60000);
    EXPECT_FALSE(window.runtime().statusSocket().isListening());
    EXPECT_EQ(window.Ptarih(), Today);
}

// One pass through a first show with nothing configured. The user level, the written defaults, the
// schema additions and the connection all come from openWindow(), without a click.
TEST_F(TFMainTest, FirstShowReadsTheSettingsAddsTheSchemaAndConnects)
{
    startExchange();
    TFMain& window = openWindow();

    EXPECT_EQ(window.lblMesg->text(), QStringLiteral("DS200 e bağlanıldı."));
    EXPECT_TRUE(window.runtime().linkUp());
    // The stub learns of the link only as events are processed, so its side is pumped for, while
    // the window's own state can be read at once.
    EXPECT_TRUE(test::pumpUntil([&] { return stub->linked(); }));
    EXPECT_TRUE(window.runtime().linkSession().dataTimer().isActive());
    EXPECT_FALSE(window.btnConnect->isEnabled());
    EXPECT_TRUE(window.btnDisconnect->isEnabled());
    for (QPushButton* button : {window.btnAlarm, window.btnDDisturb, window.btnSbscAut, window.btnCheckIO,
                                window.btnSendBStr, window.btnLogWnd})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(window.btnDefStr->isEnabled()); // no "pbxlink.ini"
    EXPECT_EQ(window.btnRunStop->text(), QStringLiteral("Working..."));
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    // Follows from the default "0" of "Dezorodan kontrol aktif", checked further down.
    // StatusSocketOpensWhenSwitchedOn covers the value "1".
    EXPECT_FALSE(window.runtime().statusSocket().isListening());
    EXPECT_EQ(FSDM->UserG, QStringLiteral("S"));
    EXPECT_EQ(UserLevel, 7);

    // Every setting of the first show is written with its default.
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("Karel Comport")), QStringLiteral("2"));
    EXPECT_EQ(config(QStringLiteral("Karel"), QStringLiteral("Minibar BOS kodu")), QStringLiteral("09"));
    EXPECT_EQ(config(QStringLiteral("SANTRAL"), QStringLiteral("Minibar DOLU/BOS Aktif")), QStringLiteral("0"));
    EXPECT_EQ(config(QStringLiteral("Karel"), QStringLiteral("Dezorodan kontrol aktif")), QStringLiteral("0"));
    EXPECT_EQ(fdm->settings.pricing.pulseLimit, 9999);

    // These markers record that a schema step is done. The statements after them prove the steps
    // themselves, since a marker alone could be written without its table or column.
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("RES SCIN Eklendi")), QStringLiteral("1"));
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("SANTRALCIN Tablosu Eklendi")), QStringLiteral("1"));
    // Each statement names something the first show must have added: the SANTRALCIN table, the
    // SCIN column of RES and the MINIBARDURUM column of ODALAR.
    env.run({QStringLiteral("INSERT INTO SANTRALCIN (KNO, ODANO, MADI, UYRUK) VALUES (1, '101', 'GUEST', 'TR')"),
             QStringLiteral("UPDATE RES SET SCIN = 1"), QStringLiteral("UPDATE ODALAR SET MINIBARDURUM = 'DOLU'")});
    // The defaults and the schema steps must go through silently; a dialog would hold up an
    // unattended start.
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

TEST_F(TFMainTest, SchemaStepsFindingTheirPartsThereGoOnAndConnect)
{
    // A database that has the column and the table while the markers still read "0".
    env.run({QStringLiteral("ALTER TABLE RES ADD SCIN SMALLINT"),
             QStringLiteral("ALTER TABLE ODALAR ADD MINIBARDURUM NVARCHAR(10)"),
             QStringLiteral("CREATE TABLE SANTRALCIN (KNO INT NOT NULL, ODANO NVARCHAR(15))")});
    setConfig(QStringLiteral("Santral"), QStringLiteral("RES SCIN Eklendi"), QStringLiteral("0"));
    setConfig(QStringLiteral("Santral"), QStringLiteral("SANTRALCIN Tablosu Eklendi"), QStringLiteral("0"));
    startExchange();

    // This local reference hides the fixture member of the same name, which is why the member is
    // reached through this-> below.
    TFMain& window = openWindow();
    EXPECT_TRUE(window.runtime().linkUp());
    EXPECT_TRUE(env.prompter().dialogs.empty());
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("RES SCIN Eklendi")), QStringLiteral("1"));
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("SANTRALCIN Tablosu Eklendi")), QStringLiteral("1"));

    // A second start finds everything done.
    window.close();
    // Destroys the first window so that the next openWindow() goes through a first show again. The
    // local reference dangles from here on, hence the direct use of openWindow() below.
    this->window.reset();
    startExchange();
    EXPECT_TRUE(openWindow().runtime().linkUp());
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

// Each row starts a window of its own, because the port is chosen during the first show. The list
// index is the setting minus one: "2" selects index 1 and "1" index 0, while "11" lies beyond the
// ten entries and leaves index -1, with no port to open.
TEST_F(TFMainTest, ComPortSettingChoosesThePort)
{
    const struct {
        const char* setting;
        int index;
        const char* message;
    } cases[] = {
        {"2", 1, "DS200 e bağlanıldı."},
        {"x", 1, "DS200 e bağlanıldı."}, // not a number: 2
        {"1", 0, "Com Portu Açılamıyor !"},
        {"11", -1, "Com Portu Açılamıyor !"},
    };
    // Points COM1 at a device that does not exist, so the "1" row fails on opening the port
    // although its list entry is valid. The scope covers the whole loop.
    test::ScopedEnv noCom1{"VELMORA_COM1", "/nonexistent/tty"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The previous row's setting is deleted by plain SQL, which goes past the settings cache.
        // The cache is cleared below so that the new window reads the value of this row.
        env.run({QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='Karel Comport'")});
        setConfig(QStringLiteral("Santral"), QStringLiteral("Karel Comport"), QString::fromLatin1(c.setting));
        ClearConfigCache();
        startExchange();
        TFMain& window = openWindow();
        EXPECT_EQ(window.cbPort->currentIndex(), c.index);
        EXPECT_EQ(window.lblMesg->text(), QString::fromUtf8(c.message));
        window.close();
        // Without this the next pass would not get a new first show, and the port setting would
        // not be read again.
        this->window.reset();
    }
}

// Covers both the failed handshake and the recovery from it: the window must remain usable, with
// the connect button enabled, after the exchange stayed silent.
TEST_F(TFMainTest, AnExchangeThatDoesNotAnswerIsShownInTheStatusLabel)
{
    Ds200Stub::Options options;
    options.handshake = Ds200Stub::Handshake::Silence;
    startExchange(options);
    TFMain& window = openWindow(true, 1000); // the 5000 ms wait passes after a few looks
    EXPECT_EQ(window.lblMesg->text(), QStringLiteral("Santral Dinleme Modunda Değil !"));
    EXPECT_FALSE(window.runtime().linkUp());
    EXPECT_TRUE(window.btnConnect->isEnabled());
    EXPECT_FALSE(window.btnAlarm->isEnabled());

    // Starts an exchange with default options in place of the silent one. The same window then
    // connects through its button, so nothing of the failed attempt may block the second.
    startExchange();
    // The connection waits on the test clock, so time has to move by itself during the click. It
    // is stopped again afterwards to keep the rest of the test in control of it.
    env.clock().setAutoAdvance(1);
    window.btnConnect->click();
    env.clock().setAutoAdvance(0);
    EXPECT_TRUE(window.runtime().linkUp());
}

class BadPulsePriceTest : public test::MainWindowTest, public ::testing::WithParamInterface<const char*> {};

// "0.250" has the number format's thousands separator: it does not read, and is never 250.
INSTANTIATE_TEST_SUITE_P(Texts, BadPulsePriceTest, ::testing::Values("bir lira", "0.250", "1.000,5"));

// The price is read before the schema steps and before the connection. An unreadable text gives
// one error dialog and ends the first show there: the label stays empty, the stub sees no link,
// and the schema marker was never written, so it reads as an empty string.
TEST_P(BadPulsePriceTest, StopsTheFirstShowBeforeTheConnection)
{
    setConfig(QStringLiteral("Genel"), QStringLiteral("Kontür ücreti"), QString::fromUtf8(GetParam()));
    startExchange();
    TFMain& window = openWindow();

    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_EQ(env.prompter().dialogs.front().kind, MessageKind::Error);
    EXPECT_TRUE(window.lblMesg->text().isEmpty());
    EXPECT_FALSE(stub->linked());
    EXPECT_EQ(config(QStringLiteral("Santral"), QStringLiteral("SANTRALCIN Tablosu Eklendi")), QString());
}

// The counterpart of the default case: with the switch at "1" the first show opens the status
// socket and still goes on to connect.
TEST_F(TFMainTest, StatusSocketOpensWhenSwitchedOn)
{
    setConfig(QStringLiteral("Karel"), QStringLiteral("Dezorodan kontrol aktif"), QStringLiteral("1"));
    setConfig(QStringLiteral("Karel"), QStringLiteral("Socket Port"), QStringLiteral("0")); // any free port
    startExchange();
    TFMain& window = openWindow();
    EXPECT_TRUE(window.runtime().statusSocket().isListening());
    EXPECT_TRUE(window.runtime().linkUp());
}

TEST_F(TFMainTest, CommandListFillsItsDropDownFromTheWorkingFolder)
{
    // Byte FD is the dotless i of the Turkish single-byte code page. The escape ends before the
    // "r", which is no hex digit. The blank middle line must not become an entry, so three lines
    // give two items.
    env.folder().writeFile(QStringLiteral("pbxlink.ini"), "Uyand\xFDr (G 101 07:30)\r\n\r\nABC\r\n");
    // The list is looked up relative to the current directory, so this has to come before the
    // window opens.
    QDir::setCurrent(env.folder().path());
    startExchange();
    TFMain& window = openWindow();
    ASSERT_EQ(window.cbDefStr->count(), 2);
    EXPECT_EQ(window.cbDefStr->itemText(0), QStringLiteral("Uyandır (G 101 07:30)"));
    EXPECT_EQ(window.cbDefStr->currentIndex(), 0);
    // With commands to offer and a link up, the send button is enabled. The first-show test has
    // the link but no file, and there the button stays off.
    EXPECT_TRUE(window.btnDefStr->isEnabled());
}

TEST_F(TFMainTest, ACommandListAnEditorSavedAsUtf8ReadsItsTurkishLetters)
{
    // In UTF-8 the dotless i takes the two bytes C4 B1, which the single-byte code page would show
    // as two wrong characters. The reader must tell the two encodings apart, since the test above
    // feeds it the other one.
    env.folder().writeFile(QStringLiteral("pbxlink.ini"), QStringLiteral("Uyandır Şükrü (G 101 07:30)\r\n").toUtf8());
    QDir::setCurrent(env.folder().path());
    startExchange();
    TFMain& window = openWindow();
    ASSERT_EQ(window.cbDefStr->count(), 1);
    EXPECT_EQ(window.cbDefStr->itemText(0), QStringLiteral("Uyandır Şükrü (G 101 07:30)"));
}

TEST_F(TFMainTest, DisconnectStopsTheReceiverAndTheCommandButtons)
{
    startExchange();
    TFMain& window = openWindow();
    window.btnDisconnect->click();

    // A deliberate disconnect clears the label instead of leaving the connected message or showing
    // an error.
    EXPECT_TRUE(window.lblMesg->text().isEmpty());
    EXPECT_FALSE(window.runtime().linkUp());
    EXPECT_FALSE(window.runtime().linkSession().dataTimer().isActive());
    EXPECT_FALSE(window.runtime().driver().isPortOpen());
    EXPECT_TRUE(window.btnConnect->isEnabled());
    EXPECT_FALSE(window.btnDisconnect->isEnabled());
    EXPECT_FALSE(window.btnAlarm->isEnabled());
    EXPECT_FALSE(window.btnDefStr->isEnabled());
    // The log window is no command to the exchange, so its button outlives the link, unlike the
    // command buttons above.
    EXPECT_TRUE(window.btnLogWnd->isEnabled());
}

TEST_F(TFMainTest, ShowsTheRuntimesState)
{
    startExchange();
    TFMain& window = openWindow();
    ExchangeRuntime& runtime = window.runtime();
    // The view shows the runtime's own model, not a copy. The cast brings the derived pointer to
    // the type that model() returns, so that the two compare.
    EXPECT_EQ(window.tLog->model(), static_cast<QAbstractItemModel*>(&runtime.operationsLog()));
    EXPECT_EQ(window.lblMesg->text(), runtime.statusMessage());

    runtime.reportError(QStringLiteral("Kayıt yazılamadı"));
    EXPECT_EQ(window.statusPanel(1), QStringLiteral("Kayıt yazılamadı"));
    runtime.appendLog({QStringLiteral("satır")});
    EXPECT_EQ(window.tLog->model()->rowCount(), runtime.operationsLog().rowCount());

    // The link went down under the window, its label unchanged: the tab guard asks the
    // driver, not the label.
    runtime.driver().tDisconnect();
    EXPECT_EQ(window.lblMesg->text(), ExchangeRuntime::ConnectedText);
    // The switch to the log tab is refused: the guard returns to tab 0 and leaves one warning
    // dialog.
    window.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_EQ(env.prompter().dialogs.front().text, TFMain::NotConnectedWarning);

    // A connect from the runtime shows in the label.
    startExchange();
    env.clock().setAutoAdvance(1);
    runtime.connectOn(2);
    env.clock().setAutoAdvance(0);
    EXPECT_EQ(window.lblMesg->text(), ExchangeRuntime::ConnectedText);
    // The same switch as before, now accepted because the driver has its link again.
    window.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(window.PageControl1->currentIndex(), 2);
}

// A writer whose every write to the frame list fails, with a long reason.
class FullDiskWriter : public FileWriter {
public:
    // Only files ending in ".snt" fail. Other writes pass through to the real writer, so the
    // failure under test is the single one that happens.
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        if (file.fileName().endsWith(QStringLiteral(".snt")))
            return false;
        return FileWriter::write(file, bytes);
    }
};

TEST_F(TFMainTest, ALongRecordStateDoesNotWidenTheWindow)
{
    startExchange();
    TFMain& window = openWindow();
    // Lets pending layout work finish, so that the sizes taken next are settled ones and later
    // growth can be put down to the status text.
    QApplication::processEvents();
    const int width = window.width();
    const int minimum = window.minimumSizeHint().width();

    FullDiskWriter writer;
    // Declared after the writer on purpose: locals are destroyed in reverse order, so the scope
    // ends while the writer it refers to still exists.
    ScopedFileWriter scope(writer);
    // One complete received line, closed by CR LF. Storing it needs the frame list file, whose
    // write fails, and that produces the long state text.
    window.runtime().dispatcher().addFrameListText(
        test::receivedFrameLine(QStringLiteral("K 28/12/07 10:06:02 T01      00:01:05 101            3        02124440000"),
                                QStringLiteral("5A"))
        + QStringLiteral("\r\n"));
    QApplication::processEvents();

    const QString state = window.lblPendingStatus->text();
    EXPECT_THAT(state.toStdString(), ::testing::HasSubstr(".snt"));
    // Guards the test itself. A text under 500 pixels might fit without widening anything, and the
    // size checks below would then pass for no reason.
    EXPECT_GT(window.lblPendingStatus->fontMetrics().horizontalAdvance(state), 500);
    // The whole text stays at hand; the window keeps its size.
    EXPECT_EQ(window.lblPendingStatus->toolTip(), state);
    EXPECT_EQ(window.lblPending->toolTip(), state);
    // The status bar only adds the label's spacing (a wide label widened it by 600 pixels,
    // and the offscreen window's buffer with it).
    const int spacing = 10;
    EXPECT_LE(window.minimumSizeHint().width(), minimum + spacing);
    // The bound starts from the larger of the old width and the old minimum, as a window may be
    // brought up to its minimum size by a layout pass.
    EXPECT_LE(window.width(), std::max(width, minimum) + spacing);
}

TEST_F(TFMainTest, ClosingAsksTheExchangePassword)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Karel Sifre"), QStringLiteral("1234"));
    startExchange();
    TFMain& window = openWindow();

    // Each queued text answers one password prompt. The wrong one makes close() return false and
    // the window stays visible; the right one lets it close.
    env.prompter().texts.push_back(QStringLiteral("9999"));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    env.prompter().texts.push_back(QStringLiteral("1234"));
    EXPECT_TRUE(window.close());

    // Removes the password behind the settings cache, so the cache must be emptied too, or the old
    // password could still be asked for.
    env.run({QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='Karel Sifre'")});
    ClearConfigCache();
    window.show();
    EXPECT_TRUE(window.close()); // no password: allowed without asking
    // Still the two prompts from the first two attempts, which shows that the third close asked
    // nothing.
    EXPECT_EQ(env.prompter().asked.size(), 2u);
}

} // namespace
} // namespace velmora
