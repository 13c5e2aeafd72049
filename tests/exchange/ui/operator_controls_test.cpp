// The main window's operator controls on a live line: the manual commands as the exchange
// receives them, the test panel, the dispatcher switch, the log window button, the hidden
// controls' gate and the tab guard.
#include "core/rights/PasswordGates.h"
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/OperationsLogText.h"
#include "exchange/frontoffice/StatusSocket.h"
#include "exchange/frontoffice/UdpListener.h"
#include "exchange/records/RecordDispatcher.h"
#include "support/MainWindowFixture.h"
#include "exchange/ui/ElidedLabel.h"
#include "exchange/ui/MainWindowMenu.h"
#include "exchange/ui/TlogForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::Ds200Stub;
using test::pumpUntil;

// The same constant is stored as the setting and typed at the prompt, so the two cannot drift
// apart.
const QString SystemPassword = QStringLiteral("4321");

class OperatorControlsTest : public test::MainWindowTest {
protected:
    // The window connected to the stand-in, its hidden controls opened with the system
    // password.
    TFMain& openUnlocked(Ds200Stub::Options options = {})
    {
        // The password row and the exchange have to be there before the window opens: the window
        // is expected to be linked as soon as openWindow() returns.
        setConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), SystemPassword);
        startExchange(options);
        TFMain& window = openWindow();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a reference.
        EXPECT_TRUE(window.runtime().linkUp());
        env.prompter().texts.push_back(SystemPassword);
        // Calls the handler directly. Tests that also want the label's own mouse handling use
        // clickLabel10().
        window.Label10Click();
        return window;
    }

    // The command frames the exchange has received once the queue is empty.
    QList<QByteArray> receivedCommands()
    {
        // A click only queues its command. Without waiting for the queue to drain, the list could
        // lack a command still under way.
        EXPECT_TRUE(pumpUntil([&] { return window->runtime().commandQueue().size() == 0; }));
        return stub->commands();
    }

    QStringList dialogTexts(MessageKind kind) { return env.prompter().shownTexts(kind); }

    void clickLabel10()
    {
        // A press and a release at the same point inside the label make one click. The release
        // carries NoButton as the held buttons, as Qt reports it once the last button is up.
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->Label10, &press);
        QCoreApplication::sendEvent(window->Label10, &release);
    }
};

TEST_F(OperatorControlsTest, EachButtonSendsItsCommandExactly)
{
    // The file gives the command list its three entries, in this order. It is written as single
    // bytes and not as UTF-8. The letter after \xFD is no hex digit, so the escape ends where it
    // should.
    env.folder().writeFile(QStringLiteral("pbxlink.ini"), "Uyand\xFDr (G 101 07:30)\r\nABC\r\nAd (\xD0\t1)\r\n");
    // The file is looked up in the current folder, so both steps come before the window opens.
    QDir::setCurrent(env.folder().path());
    TFMain& w = openUnlocked();
    ManualCommandPanel& panel = *w.Panel6;

    // The fields as the window starts: every row sends its command as it stands.
    EXPECT_EQ(panel.edtAC_Alarm->text(), QStringLiteral("1110"));
    // These start values make up the first case: room 1110 and 10:30 go out as "G 1110 10:30".
    EXPECT_EQ(panel.medtTime->text(), QStringLiteral("10:30"));
    EXPECT_EQ(panel.edtStat_Alarm->maxLength(), 1);
    EXPECT_EQ(panel.edtAC_CheckIO->maxLength(), 4);

    // The cases share one panel and run in this order, each on the fields the earlier ones left.
    // Moving or removing one changes what later ones send.
    const struct {
        const char* what;
        std::function<void()> typeAndClick;
        QByteArray sent;
    } cases[] = {
        {"wake-up", [&] { panel.btnAlarm->click(); }, "G 1110 10:30\r\n"},
        {"wake-up cancelled",
         [&] {
             // State 0 turns the wake-up into its cancellation: another command letter, the room
             // and no time, although the time field still holds 10:30.
             panel.edtAC_Alarm->setText(QStringLiteral("205"));
             panel.edtStat_Alarm->setText(QStringLiteral("0"));
             panel.btnAlarm->click();
         },
         "I 205\r\n"},
        {"wake-up at another time",
         [&] {
             // The room is still 205 from the case before, so only the time and the state are set;
             // without state 1 this would send a second cancellation.
             panel.medtTime->setText(QStringLiteral("07:05"));
             panel.edtStat_Alarm->setText(QStringLiteral("1"));
             panel.btnAlarm->click();
         },
         "G 205 07:05\r\n"},
        {"do not disturb", [&] { panel.btnDDisturb->click(); }, "D 1110 1\r\n"},
        {"do not disturb off",
         [&] {
             panel.edtStat_DDisturb->setText(QStringLiteral("0"));
             panel.btnDDisturb->click();
         },
         "D 1110 0\r\n"},
        {"authorisation",
         [&] {
             panel.edtAC_SbscAut->setText(QStringLiteral("1234"));
             panel.edtStat_SbscAut->setText(QStringLiteral("3"));
             panel.btnSbscAut->click();
         },
         "Y 1234 3\r\n"},
        {"check-in", [&] { panel.btnCheckIO->click(); }, "C 1110 1 DENEME\r\n"},
        {"check-out",
         [&] {
             // The name DENEME goes out with the check-out as well; only the state changes from 1
             // to 0.
             panel.edtStat_CheckIO->setText(QStringLiteral("0"));
             panel.btnCheckIO->click();
         },
         "C 1110 0 DENEME\r\n"},
        {"listed entry", [&] { panel.btnDefStr->click(); }, "G 101 07:30\r\n"},
        {"listed entry without (",
         [&] {
             // What goes out starts after the "(", or at the beginning if there is none, and
             // leaves off the entry's last character. "Uyandır (G 101 07:30)" gives "G 101 07:30",
             // and "ABC" gives "AB".
             panel.cbDefStr->setCurrentIndex(1);
             panel.btnDefStr->click();
         },
         "AB\r\n"},
        {"listed entry with a control character and a letter beyond the line's code page",
         [&] {
             panel.cbDefStr->setCurrentIndex(2);
             panel.btnDefStr->click();
         },
         "??1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stub's list grows over the whole test, so each case counts from here. Exactly one
        // more command is required, which also catches a command sent twice.
        const qsizetype before = stub->commands().size();
        c.typeAndClick();
        const QList<QByteArray> commands = receivedCommands();
        ASSERT_EQ(commands.size(), before + 1);
        EXPECT_EQ(commands.last(), c.sent);
    }
    // None of the commands above was refused or questioned.
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

TEST_F(OperatorControlsTest, AFieldACommandCannotCarryIsRefusedWithAMessageAndNothingGoesOut)
{
    TFMain& w = openUnlocked();
    ManualCommandPanel& panel = *w.Panel6;
    // Each case spoils a single field and names a piece of the message it must cause: the field's
    // label, or for 25:61 the rejected value itself.
    const struct {
        const char* what;
        QLineEdit* field;
        const char* typed;
        QPushButton* button;
        const char* shown; // in the error message
    } cases[] = {
        {"wake-up without a room", panel.edtAC_Alarm, "", panel.btnAlarm, "Oda No"},
        {"wake-up with a blank in the room", panel.edtAC_Alarm, "1 10", panel.btnAlarm, "Oda No"},
        {"wake-up at 25:61", panel.medtTime, "25:61", panel.btnAlarm, "25:61"},
        {"wake-up without a time", panel.medtTime, "", panel.btnAlarm, "Saat"},
        {"do not disturb without an extension", panel.edtAC_DDisturb, "  ", panel.btnDDisturb, "Oda No"},
        {"do not disturb without a state", panel.edtStat_DDisturb, "", panel.btnDDisturb, "Komut"},
        {"authorisation without a state", panel.edtStat_SbscAut, " ", panel.btnSbscAut, "Komut"},
        {"check-in without an extension", panel.edtAC_CheckIO, "", panel.btnCheckIO, "Oda No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old text goes back after the click, so the next case again has just one bad field
        // and its message cannot come from this one.
        const QString kept = c.field->text();
        c.field->setText(QString::fromUtf8(c.typed));
        c.button->click();
        c.field->setText(kept);
        // The messages pile up over the cases, so the last one belongs to this click. Had the
        // click shown nothing, last() would still be the message of the case before; the count
        // after the loop catches that.
        const QStringList errors = dialogTexts(MessageKind::Error);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.last().contains(QString::fromUtf8(c.shown))) << errors.last().toStdString();
    }
    // One error per case, eight in all, so no click stayed silent and none complained twice.
    EXPECT_EQ(dialogTexts(MessageKind::Error).size(), std::size(cases));
    // A cancellation needs no time; blanks around a room are not part of it.
    panel.medtTime->setText(QStringLiteral("99:99"));
    // With state 0 the time is not looked at, so 99:99 does no harm, and " 205" is sent as 205.
    panel.edtStat_Alarm->setText(QStringLiteral("0"));
    panel.edtAC_Alarm->setText(QStringLiteral(" 205"));
    panel.btnAlarm->click();
    // The stub keeps what it received since the start, so this single element also proves that
    // none of the eight refused commands went out.
    EXPECT_THAT(receivedCommands(), ElementsAre(QByteArray("I 205\r\n")));
}

TEST_F(OperatorControlsTest, FreeLinesGoOutAsFramesOfTheirOwnInOrder)
{
    TFMain& w = openUnlocked();
    // The text mixes line ends, holds an empty line and ends in a line with a tab and a \x01.
    // Three frames come out, each closed with \r\n whatever ended the line here; the empty line
    // sends nothing, and the tab and the \x01 become question marks.
    w.Panel6->memBStream->setPlainText(QStringLiteral("G 101 07:30\nI 102\r\n\nA\tB\x01\n"));
    w.btnSendBStr->click();
    EXPECT_THAT(receivedCommands(), ElementsAre(QByteArray("G 101 07:30\r\n"), QByteArray("I 102\r\n"),
                                                QByteArray("A?B?\r\n")));
}

class ManualCommandLogTest : public OperatorControlsTest,
                             public ::testing::WithParamInterface<Ds200Stub::CommandReply> {};

INSTANTIATE_TEST_SUITE_P(Replies, ManualCommandLogTest,
                         ::testing::Values(Ds200Stub::CommandReply::Ack, Ds200Stub::CommandReply::Nak));

TEST_P(ManualCommandLogTest, AManualCommandEndsInTheOperationsLogAsDeliveredOrNot)
{
    Ds200Stub::Options options;
    options.commandReply = GetParam();
    TFMain& w = openUnlocked(options);
    env.clock().setAutoAdvance(100); // a refused command's tries end on the clock
    // The fields are as the window starts them, room 1110 and state 1, hence the "D 1110 1" in the
    // log.
    w.btnDDisturb->click();
    ASSERT_TRUE(pumpUntil([&] { return w.runtime().commandQueue().size() == 0; }));
    env.clock().setAutoAdvance(0);

    const bool delivered = GetParam() == Ds200Stub::CommandReply::Ack;
    // The block the command left (a port in use may have a line before it).
    const QStringList log = w.runtime().logLines();
    // The block is five lines long; with a shorter log the start position for mid() would be
    // negative.
    ASSERT_GE(log.size(), 5);
    // The block is a line of dashes, the heading, the command without its line end, the outcome
    // and an empty line. Only the outcome differs between the two replies.
    EXPECT_THAT(log.mid(log.size() - 5), ElementsAre(OperationsLogText::Dashes, QStringLiteral("Elle komut gönderildi...."),
                                          QStringLiteral("    Komut   : D 1110 1"),
                                          delivered ? OperationsLogText::Sent : OperationsLogText::NotSent,
                                          QString()));
}

TEST_F(OperatorControlsTest, TheHiddenControlsOpenOnlyWithTheSystemPassword)
{
    // Set up by hand, since openUnlocked() would already have passed the gate that is tested here.
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), SystemPassword);
    startExchange();
    TFMain& w = openWindow();

    env.prompter().texts.push_back(QStringLiteral("1111"));
    clickLabel10();
    EXPECT_TRUE(w.Panel5->isHidden());
    EXPECT_TRUE(w.Panel6->isHidden());
    EXPECT_FALSE(w.btnRunStop->isEnabled());
    EXPECT_EQ(dialogTexts(MessageKind::Information), QStringList{NoPermissionMessage});

    env.prompter().texts.push_back(SystemPassword);
    clickLabel10();
    EXPECT_FALSE(w.Panel5->isHidden());
    EXPECT_FALSE(w.Panel6->isHidden());
    EXPECT_TRUE(w.btnRunStop->isEnabled());

    env.prompter().texts.push_back(std::nullopt); // a cancel changes nothing
    clickLabel10();
    EXPECT_FALSE(w.Panel5->isHidden());

    env.prompter().texts.push_back(SystemPassword);
    // The same click with the same password closes the controls again. Hiding them needs the
    // password just as showing them does.
    clickLabel10();
    EXPECT_TRUE(w.Panel5->isHidden());
    EXPECT_TRUE(w.Panel6->isHidden());
    EXPECT_FALSE(w.btnRunStop->isEnabled());
    // Four clicks and four prompts: wrong, right, cancelled, right.
    EXPECT_EQ(env.prompter().asked.size(), 4u);
}

TEST_F(OperatorControlsTest, TheSwitchStopsAndRestartsTheDispatchOfTheTestLine)
{
    TFMain& w = openUnlocked();
    EXPECT_EQ(w.btnRunStop->text(), QStringLiteral("Working..."));

    w.btnRunStop->click();
    EXPECT_FALSE(w.runtime().TimerGenelDosya().isActive());
    EXPECT_EQ(w.btnRunStop->text(), QStringLiteral("Sleeping..."));

    // The \r\n in this line are written-out backslashes and letters and not control characters,
    // just like the <STX> and <ETX> around them.
    EXPECT_EQ(w.Panel5->Edit1->text(), QStringLiteral("S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>"));
    w.Panel5->Button1->click();
    // With the dispatch stopped the test line is still taken in: it stands last in the frame list
    // and in the memo, without a mark.
    EXPECT_EQ(w.runtime().dispatcher().frameList().last(), w.Panel5->Edit1->text());
    EXPECT_TRUE(w.mmGenel->toPlainText().endsWith(w.Panel5->Edit1->text()));
    // One full tick passes on the test clock, so a timer still running would be due now.
    env.clock().advance(RecordDispatcher::TickIntervalMs);
    // The condition never holds, so this runs its whole time and gives a wrongly active timer the
    // chance to hand the line over before the next check.
    pumpUntil([] { return false; }, 30);
    EXPECT_TRUE(handlers->records.isEmpty());

    w.btnRunStop->click();
    EXPECT_TRUE(w.runtime().TimerGenelDosya().isActive());
    EXPECT_EQ(w.btnRunStop->text(), QStringLiteral("Working..."));
    // The same tick as before, now with the timer active. The line that waited in the list is
    // dispatched and need not be entered again.
    env.clock().advance(RecordDispatcher::TickIntervalMs);
    ASSERT_TRUE(pumpUntil([&] { return !handlers->records.isEmpty(); }));
    // The handler gets only the record, the part between <STX> and the written-out \r\n.
    EXPECT_THAT(handlers->records, ElementsAre(QStringLiteral("O 00 1111 28/12/07 10:06:02")));
    // The dispatched line keeps its place in the list and gets ">>" in front, which tells it from
    // a waiting one.
    EXPECT_EQ(w.runtime().dispatcher().frameList().last(), QStringLiteral(">>") + w.Panel5->Edit1->text());
}

TEST_F(OperatorControlsTest, TheTestConnectButtonConnectsOnItsOwnPort)
{
    // Points COM1 at a device that does not exist, so the attempt on COM1 below fails on any
    // machine, whatever ports it has.
    test::ScopedEnv noCom1{"VELMORA_COM1", "/nonexistent/tty"};
    TFMain& w = openUnlocked();
    // openUnlocked() leaves the link up. It has to go first, or linkUp() at the end would prove
    // nothing about the test button.
    w.btnDisconnect->click();
    TestPanel& panel = *w.Panel5;

    panel.MaskEdit1->setText(QStringLiteral(" "));
    panel.btnTestConnect->click();
    EXPECT_EQ(dialogTexts(MessageKind::Error), QStringList{QStringLiteral("Test için port numarası girin")});
    // A blank port number stops before any attempt to connect, so the message label stays empty.
    EXPECT_TRUE(w.lblMesg->text().isEmpty());

    panel.MaskEdit1->setText(QStringLiteral("x")); // not a number: COM1
    panel.btnTestConnect->click();
    EXPECT_EQ(w.lblMesg->text(), QStringLiteral("Com Portu Açılamıyor !"));

    panel.MaskEdit1->setText(QStringLiteral("2"));
    startExchange();
    // The connection is made inside click(), where the test has no chance to advance the clock, so
    // the clock moves by itself for just that call.
    env.clock().setAutoAdvance(1);
    panel.btnTestConnect->click();
    env.clock().setAutoAdvance(0);
    EXPECT_TRUE(w.runtime().linkUp());
    // After a connection by the test button the buttons stand as after an ordinary one: connecting
    // is locked, disconnecting and the commands are free.
    EXPECT_FALSE(w.btnConnect->isEnabled());
    EXPECT_TRUE(w.btnDisconnect->isEnabled());
    EXPECT_TRUE(w.btnAlarm->isEnabled());
}

TEST_F(OperatorControlsTest, TheLogWindowButtonShowsAndHidesTheRawLog)
{
    startExchange();
    TFMain& w = openWindow();
    // No password was given here, so the log window button is usable while the hidden controls are
    // still closed.
    ASSERT_TRUE(w.btnLogWnd->isEnabled());
    w.btnLogWnd->click();
    EXPECT_TRUE(w.logForm().isVisible());
    w.btnLogWnd->click();
    EXPECT_FALSE(w.logForm().isVisible());
}

TEST_F(OperatorControlsTest, TabsNeedTheLinkUnlessTheTestPanelIsOpen)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), SystemPassword);
    startExchange();
    TFMain& w = openWindow();
    // Connected: every tab.
    w.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    // Back to the first tab, so that the next choice is a real change; QTabWidget signals nothing
    // when the current index is set again.
    w.PageControl1->setCurrentIndex(0);

    // The test panel is open: every tab also without the link.
    env.prompter().texts.push_back(SystemPassword);
    w.Label10Click();
    w.btnDisconnect->click();
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    w.PageControl1->setCurrentIndex(0);
    // Without the link, the open test panel alone was enough: the tab stayed and no warning came
    // up.
    EXPECT_TRUE(env.prompter().dialogs.empty());

    // Closed again: back to the first tab, with one warning each time.
    env.prompter().texts.push_back(SystemPassword);
    w.Label10Click();
    for (int tab : {1, 2}) {
        w.PageControl1->setCurrentIndex(tab);
        EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    }
    // Two tries and two warnings. The jump back to tab 0 is a tab change as well and must not
    // raise a warning of its own.
    EXPECT_EQ(dialogTexts(MessageKind::Warning),
              (QStringList{QStringLiteral("Santrale bağlanamadınız..."), QStringLiteral("Santrale bağlanamadınız...")}));
}

TEST_F(OperatorControlsTest, TheMenuEndsTheProgramOnlyWithTheExchangePassword)
{
    setConfig(QStringLiteral("Sistem"), QStringLiteral("Karel Sifre"), QStringLiteral("1234"));
    startExchange();
    TFMain& w = openWindow();
    const QList<QAction*> items = w.MainMenu1->Sistem1->actions();
    QStringList captions;
    // Separators are left out, so the captions can be compared as one ordered list.
    for (const QAction* item : items) {
        if (!item->isSeparator())
            captions << item->text();
    }
    EXPECT_EQ(w.MainMenu1->Sistem1->title(), QStringLiteral("Sistem"));
    EXPECT_EQ(captions, (QStringList{"Konfigurasyon Tablosu", "Ürünler", "Görüşmeler", "İç Hatlar", "Tarife Tanımları",
                                     "Ekstra Ücretlendirilecek Numaralar", "Çıkış"}));

    env.prompter().texts.push_back(QStringLiteral("9999"));
    w.MainMenu1->k1->trigger();
    // The wrong password leaves the window open.
    EXPECT_TRUE(w.isVisible());

    env.prompter().texts.push_back(QStringLiteral("1234"));
    w.MainMenu1->k1->trigger();
    // The window is closed and not destroyed, so it can still be asked whether it is visible.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(env.prompter().asked.size(), 2u); // closing did not ask again
}

TEST_F(OperatorControlsTest, TheStatusSocketAndTheUdpListenerServeFromTheWindow)
{
    // The status socket is switched on by this setting, which has to be stored before the window
    // opens.
    setConfig(QStringLiteral("Karel"), QStringLiteral("Dezorodan kontrol aktif"), QStringLiteral("1"));
    setConfig(QStringLiteral("Karel"), QStringLiteral("Socket Port"), QStringLiteral("0")); // any free port
    // Whoever holds the UDP port first, the window goes on without it and says so: the test
    // holds a port the system gives and hands it to the window.
    QUdpSocket holder;
    // Port 0 lets the system pick a free port, and DontShareAddress keeps it for this socket, so
    // the window's own bind to it has to fail.
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    udpPort = holder.localPort();
    const QString port = QString::number(udpPort);
    startExchange();
    TFMain& w = openWindow();
    // The status socket listens although the UDP listener could not bind: one failing does not
    // stop the other.
    ASSERT_TRUE(w.runtime().statusSocket().isListening());

    QTcpSocket client;
    // The setting was 0, so the real port is known only to the listening socket.
    client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(w.runtime().statusSocket().port()));
    ASSERT_TRUE(client.waitForConnected(5000));
    QByteArray answers;
    // The request is matched with its case: "DezoroKontrol" is answered OK and the lower-case form
    // NO.
    for (const QByteArray& request : {QByteArray("DezoroKontrol"), QByteArray("dezorokontrol")}) {
        client.write(request);
        // Both answers are two bytes long. Waiting for the first before writing the second keeps
        // the requests apart; TCP is a stream and could deliver them as one piece.
        const qsizetype wanted = answers.size() + 2;
        ASSERT_TRUE(pumpUntil([&] {
            // Appended, because one read may bring only part of an answer.
            answers += client.readAll();
            return answers.size() >= wanted;
        }));
    }
    EXPECT_EQ(answers, QByteArray("OKNO"));

    // The whole text in the log and the panel's tool tip; the panel says what failed and why
    // in short, and where even that does not fit it ends in "…".
    const QString whole = QStringLiteral("UDP dinleyicisi %1 portunda açılamadı: "
                                         "port başka bir program tarafından kullanılıyor.").arg(port);
    EXPECT_FALSE(w.runtime().udpListener().isBound());
    EXPECT_TRUE(w.runtime().logLines().join(QLatin1Char('\n')).contains(whole));
    EXPECT_EQ(w.statusPanel(1), QStringLiteral("UDP dinleyicisi %1 açılamadı: port kullanımda").arg(port));
    w.resize(1024, 700);
    w.show();
    // The layout has to be done first, as the text shown depends on the label's width.
    QApplication::processEvents();
    ElidedLabel* panel = nullptr;
    // The label is picked by its full text: text() returns that even when it is cut on screen,
    // while shownText() returns what is visible.
    for (auto* label : w.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->findChildren<ElidedLabel*>())
        if (label->text() == w.statusPanel(1))
            panel = label;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->toolTip(), whole);
    EXPECT_EQ(panel->shownText(), w.statusPanel(1)) << "the whole short text at the usual size";
    // Half the width the text needs, so it cannot fit and has to be shortened at its end.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(w.statusPanel(1)) / 2);
    QApplication::processEvents();
    EXPECT_TRUE(panel->shownText().endsWith(QStringLiteral("…"))) << panel->shownText().toStdString();
    EXPECT_TRUE(panel->shownText().startsWith(QStringLiteral("UDP dinleyicisi"))) << panel->shownText().toStdString();
    // The occupied UDP port costs only the listener; the link to the exchange stays up.
    EXPECT_TRUE(w.runtime().linkUp());
}

} // namespace
} // namespace velmora
