#pragma once

#include "exchange/runtime/ExchangeRuntime.h"
#include "exchange/ui/ListMemo.h"
#include "exchange/ui/ManualCommandPanel.h"
#include "exchange/ui/TestPanel.h"

#include <QMainWindow>
#include <QString>
#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace velmora {

class MainWindowMenu;
class TlogForm;

// The program's only top-level window, a view on the exchange runtime it creates: it shows
// the link state and status message, the status texts, the frame and day lists and the
// operations log, and its buttons call the runtime. It connects at its first show. Every
// component carries its name as objectName; the runtime's timers, sockets and receiver are
// found under the window by their names as well.
class TFMain : public QMainWindow {
    Q_OBJECT
public:
    using RecordHandlersFactory = ExchangeRuntime::RecordHandlersFactory;

    static inline const QString ConnectedText = ExchangeRuntime::ConnectedText;

    // Runs FormCreate. Without a factory the handlers are the exchange data module's.
    explicit TFMain(RecordHandlersFactory recordHandlers = {}, QWidget* parent = nullptr);
    // The same with the runtime's options (the UDP listener's port among them).
    explicit TFMain(ExchangeRuntime::Options options, QWidget* parent = nullptr);
    // FormDestroy.
    ~TFMain() override;

    ExchangeRuntime& runtime() { return *m_runtime; }

    // The window's life and its buttons.
    void FormShow();
    void btnConnectClick();
    void btnDisconnectClick();
    // Connects on COM<port> and shows the outcome in the status label and the buttons: the
    // connect button with the selected port, and the test panel's.
    void connectOn(int port);
    // The exchange password; false (the window stays open) when it is refused.
    bool FormClose();

    // The operator's controls. Label10Click, behind the system password, shows or hides the
    // test panel and the manual commands and unlocks the dispatcher switch btnRunStop.
    void Label10Click();
    void btnRunStopClick();
    void btnLogWndClick();
    // After the tab has changed: while the link is down and the test panel hidden, back to
    // the first tab with a warning.
    void PageControl1Change();
    static inline const QString NotConnectedWarning = QStringLiteral("Santrale bağlanamadınız...");

    // The program date as the short date format writes it; the day files are named after it.
    QString Ptarih() const { return m_runtime->Ptarih(); }
    // Text shown in a panel of StatusBar1 (0, 1 or 2).
    QString statusPanel(int index) const;

    TlogForm& logForm() { return *m_logForm; }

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
    QListView* tLog; // the operations log
    ListMemo* mmGenel;
    ListMemo* mmMinibar;
    ListMemo* mmRoomStatus;
    ListMemo* mmKonusmalar;
    QStatusBar* StatusBar1;
    QObject* UDPAntifreeze;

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
    void showRuntime();
    void setManualCommandsEnabled(bool enabled);
    void showStatus(int panel, const QString& text, const QString& toolTip);
    // The exit of the menu: the password has been given already.
    void endProgram();
    void showRecordState();

    std::unique_ptr<ExchangeRuntime> m_runtime;
    TlogForm* m_logForm = nullptr;
    QList<QLabel*> m_statusPanels;
    bool m_shown = false;
    bool m_closeAllowed = false;
};

// The one instance; nullptr before it is created and after it is destroyed.
inline TFMain* FMain = nullptr;

} // namespace velmora
