#pragma once

#include "exchange/frontoffice/FrontOfficePollHost.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/ui/ListMemo.h"
#include "exchange/ui/ManualCommandPanel.h"
#include "exchange/ui/TestPanel.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QWidget;

namespace velmora {

class CommandQueue;
class DayFiles;
class FrontOfficePoll;
class LinkSession;
class MainWindowMenu;
class ProgramDateSource;
class RecordDispatcher;
class StatusSocket;
class TDS200;
class TlogForm;
class UdpListener;

// The program's only top-level window: it owns the serial driver, the receiver, the record
// dispatcher and the raw log window, reads the exchange settings and connects at its first
// show. Its three timers drive all work: dataTimer (the receiver, 10 ms while connected),
// TimerGenelDosya (the dispatcher, 5 s) and tmData (the front-office poll, 60 s). Every
// component carries its name as objectName. It hosts the front-office poll: the link state,
// the operations log tLog and the status bar are the window's.
class TFMain : public QMainWindow, public FrontOfficePollHost {
    Q_OBJECT
public:
    // Builds the record handlers on the dispatcher's day lists.
    using RecordHandlersFactory = std::function<std::unique_ptr<RecordHandlers>(DayListStore& dayLists)>;

    static inline const QString ConnectedText = QStringLiteral("DS200 e bağlanıldı.");
    static inline const QString CommandListFileName = QStringLiteral("pbxlink.ini");

    // Runs FormCreate. Without a factory the handlers are the exchange data module's.
    explicit TFMain(RecordHandlersFactory recordHandlers = {}, QWidget* parent = nullptr);
    // FormDestroy.
    ~TFMain() override;

    // The window's life and its buttons.
    void FormShow();
    void btnConnectClick();
    void btnDisconnectClick();
    // Connects on COM<port> and shows the outcome in the status label and the buttons: the
    // connect button with the selected port, and the test panel's.
    void connectOn(int port);
    // The exchange password; false (the window stays open) when it is refused.
    bool FormClose();
    // The handlers of TimerGenelDosya (the dispatcher) and tmData (the front-office poll).
    // They never raise and never show anything: what a handler would show goes to the error
    // log and the status bar.
    void TimerGenelDosyaTimer();
    void tmDataTimer();

    // The operator's controls. Label10Click, behind the system password, shows or hides the
    // test panel and the manual commands and unlocks the dispatcher switch btnRunStop.
    void Label10Click();
    void btnRunStopClick();
    void btnLogWndClick();
    // After the tab has changed: while the link is down and the test panel hidden, back to
    // the first tab with a warning.
    void PageControl1Change();
    static inline const QString NotConnectedWarning = QStringLiteral("Santrale bağlanamadınız...");

    // The link counts as up exactly while the status label reads ConnectedText (linkUp()).
    // The program date as the short date format writes it; the day files are named after it.
    QString Ptarih() const;
    // Text of a panel of StatusBar1 (0, 1 or 2).
    void setStatusPanel(int index, const QString& text);
    QString statusPanel(int index) const;

    // FrontOfficePollHost.
    bool linkUp() const override;
    void setStatusText(const QString& text) override;
    void appendLog(const QStringList& lines) override;
    QStringList logLines() const override;
    void clearLog() override;
    QString config(const QString& section, const QString& key, const QString& defaultValue) override;
    void reportError(const QString& message) override;

    TDS200& driver() { return *m_driver; }
    LinkSession& linkSession() { return *m_linkSession; }
    RecordDispatcher& dispatcher() { return *m_dispatcher; }
    // The commands to the exchange go out one at a time through this queue.
    CommandQueue& commandQueue() { return *m_commandQueue; }
    // The front-office poll; nullptr without the standard data module's connection.
    FrontOfficePoll* frontOfficePoll() { return m_frontOfficePoll.get(); }
    TlogForm& logForm() { return *m_logForm; }
    StatusSocket& statusSocket() { return *SSocket; }
    UdpListener& udpServer() { return *UDPServer; }

    // The form's components.
    QLabel* Label10;
    QPushButton* btnRunStop;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QComboBox* cbPort;
    QPushButton* btnConnect;
    QPushButton* btnDisconnect;
    QLabel* lblMesg;
    // Records waiting for their booking and the day files' disk fault, in red until they
    // clear; the button hands the pending records on at once.
    QLabel* lblPending;
    QPushButton* btnRetryPending;
    QLabel* lblPendingStatus; // the same in the status bar
    ManualCommandPanel* Panel6; // manual commands; the buttons below are its own
    QPushButton* btnAlarm;
    QPushButton* btnDDisturb;
    QPushButton* btnSbscAut;
    QPushButton* btnCheckIO;
    QPushButton* btnSendBStr;
    QComboBox* cbDefStr;
    QPushButton* btnDefStr;
    QPushButton* btnLogWnd;
    TestPanel* Panel5; // test controls
    MainWindowMenu* MainMenu1;
    QPlainTextEdit* tLog;
    ListMemo* mmGenel;
    ListMemo* mmMinibar;
    ListMemo* mmRoomStatus;
    ListMemo* mmKonusmalar;
    QStatusBar* StatusBar1;
    QTimer* TimerGenelDosya;
    QTimer* tmData;
    UdpListener* UDPServer;
    QObject* UDPAntifreeze;
    StatusSocket* SSocket;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    QWidget* buildSantralTab();
    QWidget* buildLogTab();
    void FormCreate();
    void loadCommandList();
    void wireDispatcher();
    void setManualCommandsEnabled(bool enabled);
    void sendCommand(const QString& text);
    // The exit of the menu: the password has been given already.
    void endProgram();
    void reportPortFailure(const QString& message);
    void showRecordState();

    RecordHandlersFactory m_recordHandlersFactory;
    std::unique_ptr<ProgramDateSource> m_programDate;
    std::unique_ptr<DayFiles> m_dayFiles;
    RecordDispatcher* m_dispatcher = nullptr;
    std::unique_ptr<RecordHandlers> m_recordHandlers;
    TDS200* m_driver = nullptr;
    LinkSession* m_linkSession = nullptr;
    TlogForm* m_logForm = nullptr;
    CommandQueue* m_commandQueue = nullptr;
    std::unique_ptr<FrontOfficePoll> m_frontOfficePoll;
    QList<QLabel*> m_statusPanels;
    bool m_shown = false;
    bool m_closeAllowed = false;
};

// The one instance; nullptr before it is created and after it is destroyed.
inline TFMain* FMain = nullptr;

} // namespace velmora
