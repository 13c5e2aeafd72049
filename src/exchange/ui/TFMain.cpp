/*
 * Builds the main window and ties it to the ExchangeRuntime it owns. Clicks become calls on the
 * runtime, and signals of the runtime, its link session and its dispatcher come back to the
 * labels, lists and buttons. Construction creates the runtime first, then the widgets, and
 * connects the signals before the runtime is started. The first show applies the settings and
 * tries the configured port. A close needs the password unless the menu's exit has already allowed
 * it, and destruction cuts the signals before the runtime goes.
 */
#include "exchange/ui/TFMain.h"

#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "exchange/frontoffice/OperationsLog.h"
#include "exchange/link/LinkSession.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/ui/ElidedLabel.h"
#include "exchange/ui/ListMemo.h"
#include "exchange/ui/MainWindowMenu.h"
#include "exchange/ui/ManualCommandPanel.h"
#include "exchange/ui/TestPanel.h"
#include "exchange/ui/TlogForm.h"
#include "forms/stdado/StdAdoComponents.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace velmora {
namespace {

// Entry 0 of cbPort is COM1 and entry 9 is COM10, so a port is the index plus one. FormShow and
// btnConnectClick rely on this.
constexpr int PortCount = 10;

ListMemo* listMemo(const char* name, QWidget* parent)
{
    auto* memo = new ListMemo(parent);
    memo->setObjectName(QLatin1String(name));
    return memo;
}

// Only the handlers are set; the other options keep their defaults.
ExchangeRuntime::Options withHandlers(TFMain::RecordHandlersFactory recordHandlers)
{
    ExchangeRuntime::Options options;
    options.recordHandlers = std::move(recordHandlers);
    return options;
}

} // namespace

TFMain::TFMain(RecordHandlersFactory recordHandlers, QWidget* parent)
    : TFMain(withHandlers(std::move(recordHandlers)), parent)
{
}

TFMain::TFMain(ExchangeRuntime::Options options, QWidget* parent)
    : QMainWindow(parent)
{
    // A child, so its timers and sockets are found under the window by name.
    m_runtime = std::make_unique<ExchangeRuntime>(std::move(options), this);
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Velmora - Karel Entegrasyon Sistemi"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // FormCreate fills and connects the widgets made here, so they must exist before it runs.
    buildComponents();
    MainMenu1 = new MainWindowMenu(*this, [this] { endProgram(); });
    FormCreate();
    // Set after FormCreate, so code that runs during construction does not find this window
    // through FMain yet.
    FMain = this;
}

TFMain::~TFMain()
{
    // FormDestroy. Pages removed while the widgets go must not reach the tab guard, and the
    // runtime's last signals no view.
    disconnect(PageControl1, nullptr, this, nullptr);
    // FMain is cleared only if it points to this window; a pointer to another instance stays.
    if (FMain == this)
        FMain = nullptr;
    disconnect(m_runtime.get(), nullptr, this, nullptr);
    // The runtime is both held by the unique_ptr and a child of the window. Deleting it here takes
    // it off the list of children, so QObject's own clean-up does not delete it a second time. The
    // same holds for the log form below.
    m_runtime.reset(); // disconnects and closes the traffic files
    delete m_logForm;
    m_logForm = nullptr;
}

void TFMain::buildComponents()
{
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    Label10 = new QLabel(QStringLiteral("VELMORA KAREL"), central);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignCenter);
    btnRunStop = new QPushButton(central);
    btnRunStop->setObjectName(QStringLiteral("btnRunStop"));
    btnRunStop->setEnabled(false);
    connect(btnRunStop, &QPushButton::clicked, this, [this] { guarded([this] { btnRunStopClick(); }); });
    // A QLabel has no clicked signal, so eventFilter watches the label for mouse releases.
    Label10->installEventFilter(this);
    top->addWidget(Label10, 1);
    top->addWidget(btnRunStop);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildSantralTab();
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    tLog = new QListView(TabSheet2);
    tLog->setObjectName(QStringLiteral("tLog"));
    tLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tLog->setUniformItemSizes(true);
    tLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(TabSheet2))->addWidget(tLog);
    TabSheet3 = buildLogTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("Santral"));
    PageControl1->addTab(TabSheet2, QStringLiteral("İşlemler"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Log"));
    // Connected after the tabs are added, because the first addTab makes a page current and emits
    // currentChanged, which would call the tab guard while the window is still being built.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int width : {300, 250, 50}) {
        auto* panel = new ElidedLabel(StatusBar1);
        m_statusPanels << panel;
        // The size is taken after the append, so 2 means the second panel, index 1. Panels 0 and 2
        // get the fixed widths 300 and 50, while panel 1 has 250 as its minimum and stretches.
        if (m_statusPanels.size() != 2) {
            panel->setFixedWidth(width);
            StatusBar1->addWidget(panel);
            continue;
        }
        // The messages panel takes the room the window has without widening the window for a
        // long text; what does not fit ends in "…", and the whole text is its tool tip.
        panel->setMinimumWidth(width);
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        StatusBar1->addWidget(panel, 1);
    }
    lblPendingStatus = new QLabel(StatusBar1);
    lblPendingStatus->setObjectName(QStringLiteral("lblPendingStatus"));
    lblPendingStatus->setStyleSheet(QStringLiteral("color: red;"));
    // Like the messages panel: shares the room left, never widens the window (a disk fault
    // names a whole path); shown only while there is something to say.
    lblPendingStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblPendingStatus->hide();
    // A permanent widget sits at the right end and is not covered by the status bar's temporary
    // messages.
    StatusBar1->addPermanentWidget(lblPendingStatus, 1);
    setStatusBar(StatusBar1);

    // The event loop keeps the window painting while sockets wait; this stands for the
    // network library's component that did so.
    UDPAntifreeze = new QObject(this);
    UDPAntifreeze->setObjectName(QStringLiteral("UDPAntifreeze"));
}

QWidget* TFMain::buildSantralTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    cbPort = new QComboBox(tab);
    cbPort->setObjectName(QStringLiteral("cbPort"));
    for (int port = 1; port <= PortCount; ++port)
        cbPort->addItem(QStringLiteral("COM%1").arg(port));
    btnConnect = new QPushButton(QStringLiteral("Santrale Bağlan"), tab);
    btnConnect->setObjectName(QStringLiteral("btnConnect"));
    btnDisconnect = new QPushButton(QStringLiteral("Bağlantıyı Kes"), tab);
    btnDisconnect->setObjectName(QStringLiteral("btnDisconnect"));
    btnDisconnect->setEnabled(false);
    connect(btnConnect, &QPushButton::clicked, this, [this] { guarded([this] { btnConnectClick(); }); });
    connect(btnDisconnect, &QPushButton::clicked, this, [this] { guarded([this] { btnDisconnectClick(); }); });

    lblMesg = new QLabel(tab);
    lblMesg->setObjectName(QStringLiteral("lblMesg"));
    lblMesg->setAlignment(Qt::AlignCenter);
    lblMesg->setWordWrap(true);
    lblMesg->setStyleSheet(QStringLiteral("color: red;"));

    lblPending = new QLabel(tab);
    lblPending->setObjectName(QStringLiteral("lblPending"));
    lblPending->setWordWrap(true);
    lblPending->setStyleSheet(QStringLiteral("color: red;"));
    lblPending->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a path does not wrap
    btnRetryPending = new QPushButton(QStringLiteral("Bekleyenleri Şimdi İşle"), tab);
    btnRetryPending->setObjectName(QStringLiteral("btnRetryPending"));
    btnRetryPending->setEnabled(false);
    connect(btnRetryPending, &QPushButton::clicked, this,
            [this] { guarded([this] { m_runtime->retryPending(); }); });

    // The function looks up m_runtime at each call, so the panel keeps no pointer to the runtime
    // itself. The panel stays hidden until Label10Click shows it.
    Panel6 = new ManualCommandPanel([this](const QString& text) { m_runtime->sendCommand(text); }, tab);
    Panel6->hide();
    // These are second pointers to widgets that Panel6 owns; they must not be deleted or used
    // after the panel is gone.
    btnAlarm = Panel6->btnAlarm;
    btnDDisturb = Panel6->btnDDisturb;
    btnSbscAut = Panel6->btnSbscAut;
    btnCheckIO = Panel6->btnCheckIO;
    btnSendBStr = Panel6->btnSendBStr;
    cbDefStr = Panel6->cbDefStr;
    btnDefStr = Panel6->btnDefStr;
    btnLogWnd = Panel6->btnLogWnd;
    connect(btnLogWnd, &QPushButton::clicked, this, [this] { guarded([this] { btnLogWndClick(); }); });

    // The test panel's lines go to the runtime's addFrameLine, and its port goes through the same
    // connectOn as the connect button, so labels and buttons follow in both cases.
    Panel5 = new TestPanel({[this](const QString& line) { m_runtime->addFrameLine(line); },
                            [this](int port) { connectOn(port); }},
                           tab);
    Panel5->hide();

    auto* connection = new QHBoxLayout;
    connection->addWidget(cbPort);
    connection->addWidget(btnConnect);
    connection->addWidget(btnDisconnect);
    connection->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(connection);
    layout->addWidget(lblMesg);
    auto* pending = new QHBoxLayout;
    pending->addWidget(lblPending, 1);
    pending->addWidget(btnRetryPending);
    layout->addLayout(pending);
    layout->addWidget(Panel6);
    layout->addWidget(Panel5);
    layout->addStretch();
    return tab;
}

QWidget* TFMain::buildLogTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet3"));
    mmGenel = listMemo("mmGenel", tab);
    mmMinibar = listMemo("mmMinibar", tab);
    mmRoomStatus = listMemo("mmRoomStatus", tab);
    mmKonusmalar = listMemo("mmKonusmalar", tab);

    auto* lists = new QSplitter(Qt::Vertical, tab);
    lists->addWidget(mmMinibar);
    lists->addWidget(mmRoomStatus);
    lists->addWidget(mmKonusmalar);
    auto* split = new QSplitter(Qt::Horizontal, tab);
    split->addWidget(mmGenel);
    split->addWidget(lists);
    (new QVBoxLayout(tab))->addWidget(split);
    return tab;
}

void TFMain::FormCreate()
{
    // A first choice only: FormShow replaces it with the configured port.
    cbPort->setCurrentIndex(1); // COM2
    m_logForm = new TlogForm(this);
    m_logForm->hide();
    // The order matters: the log form must exist because showRuntime connects to it, and the
    // signals must be connected before start so that what the runtime emits while starting reaches
    // the views.
    showRuntime();
    loadCommandList();
    m_runtime->start();
}

void TFMain::showRuntime()
{
    ExchangeRuntime& runtime = *m_runtime;
    // The log form is the context object, so the connection ends when the form is deleted.
    connect(&runtime.linkSession(), &LinkSession::rawLogText, m_logForm,
            [this](const QByteArray& bytes) { m_logForm->tAppend(bytes); });
    connect(&runtime, &ExchangeRuntime::statusMessageChanged, lblMesg, &QLabel::setText);
    // As after a disconnect: the operator connects again once the line is back.
    connect(&runtime, &ExchangeRuntime::lineLost, this, [this] {
        btnConnect->setEnabled(true);
        btnDisconnect->setEnabled(false);
        setManualCommandsEnabled(false);
    });
    connect(&runtime, &ExchangeRuntime::statusTextChanged, this,
            [this](int panel, const QString& text, const QString& toolTip) {
                // A panel number outside the status bar's panels is ignored, since showStatus does
                // no check of its own.
                if (panel >= 0 && panel < m_statusPanels.size())
                    showStatus(panel, text, toolTip);
            });
    // What the runtime said before the window listened (a port that could not be bound).
    lblMesg->setText(runtime.statusMessage());
    for (int panel = 0; panel < m_statusPanels.size(); ++panel)
        showStatus(panel, runtime.statusText(panel), runtime.statusToolTip(panel));

    tLog->setModel(&runtime.operationsLog());
    connect(&runtime.operationsLog(), &QAbstractItemModel::rowsInserted, tLog, &QAbstractItemView::scrollToBottom);

    // The memos show the dispatcher's lists; they keep no copy.
    RecordDispatcher& dispatcher = runtime.dispatcher();
    // The two functions hold a reference to the dispatcher, so they may be called only while the
    // runtime lives.
    mmGenel->setSource([&dispatcher] { return dispatcher.frameListSize(); },
                       [&dispatcher](qsizetype i) { return dispatcher.frameListLine(i); });
    connect(&dispatcher, &RecordDispatcher::frameListChanged, mmGenel, &ListMemo::linesChanged);
    connect(&dispatcher, &RecordDispatcher::frameListAppended, mmGenel, &ListMemo::linesAppended);
    // Calls and Minibar are named and everything else falls to mmRoomStatus, so a new DayList
    // value would show up there until it gets its own branch.
    const auto memoOf = [this](DayList list) {
        return list == DayList::Calls ? mmKonusmalar : list == DayList::Minibar ? mmMinibar : mmRoomStatus;
    };
    for (DayList list : {DayList::Calls, DayList::Minibar, DayList::RoomStatus}) {
        // The list is captured by value because the loop variable is gone when the memo asks for
        // its lines later.
        memoOf(list)->setSource([&dispatcher, list] { return dispatcher.dayListSize(list); },
                                [&dispatcher, list](qsizetype i) { return dispatcher.dayListLine(list, i); });
    }
    // memoOf is copied into the slot, as the local one ends with this function.
    connect(&dispatcher, &RecordDispatcher::dayListChanged, this, [memoOf](DayList list) { memoOf(list)->linesChanged(); });
    connect(&dispatcher, &RecordDispatcher::dayListPrepended, this,
            [memoOf](DayList list) { memoOf(list)->linesPrepended(); });
    connect(&dispatcher, &RecordDispatcher::pendingChanged, this, [this] { showRecordState(); });
    connect(&dispatcher, &RecordDispatcher::diskFaultChanged, this, [this] { showRecordState(); });
    mmGenel->linesChanged(); // the frame list the runtime loaded
}

void TFMain::loadCommandList()
{
    cbDefStr->addItems(m_runtime->commandList());
    if (cbDefStr->count() > 0)
        cbDefStr->setCurrentIndex(0);
}

void TFMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event again whenever the window is shown anew, for example after it was
    // hidden. The flag is set before FormShow runs, so a start that fails halfway is not repeated
    // at the next show.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void TFMain::FormShow()
{
    UserG = QStringLiteral("S"); // FSDM->UserG is the same value
    UserLevel = 7;

    const int port = ExchangeRuntime::configuredPort();
    // Port 3 selects index 2, which btnConnectClick turns back into 3. A port outside 1 to 10,
    // such as 12, selects nothing (-1), and the connect click then passes 0.
    cbPort->setCurrentIndex(port >= 1 && port <= PortCount ? port - 1 : -1);

    // The settings are applied before the connection is tried further down.
    m_runtime->applySettings();
    btnRunStop->setText(QStringLiteral("Working..."));

    {
        // The link is not up yet, so a tab change that reached PageControl1Change here would bring
        // up the not-connected warning.
        const QSignalBlocker noTabGuard(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    btnConnectClick();
    // The lists' fonts are loaded ahead of the first list, once the start and the exchange's
    // handshake are done.
    QTimer::singleShot(500, this, [] { StdAdoComponents::preloadListFonts(); });
}

void TFMain::btnConnectClick()
{
    connectOn(cbPort->currentIndex() + 1);
}

void TFMain::connectOn(int port)
{
    lblMesg->clear();
    // repaint draws at once, whereas update would wait for the event loop; the old message is thus
    // gone from the screen before the connection attempt starts.
    repaint();
    // The status label follows the runtime's message.
    if (m_runtime->connectOn(port) != 0)
        return;
    btnConnect->setEnabled(false);
    btnDisconnect->setEnabled(true);
    setManualCommandsEnabled(true);
    // Disconnecting does not disable this button again, so the log window can still be opened
    // after the link has gone.
    btnLogWnd->setEnabled(true);
}

void TFMain::btnDisconnectClick()
{
    lblMesg->clear();
    repaint();
    m_runtime->disconnectLink();
    btnConnect->setEnabled(true);
    btnDisconnect->setEnabled(false);
    setManualCommandsEnabled(false);
}

void TFMain::setManualCommandsEnabled(bool enabled)
{
    for (QPushButton* button : {btnAlarm, btnDDisturb, btnSbscAut, btnCheckIO, btnSendBStr})
        button->setEnabled(enabled);
    // This button also needs an entry in the list: with an empty command list it stays disabled
    // even while connected.
    btnDefStr->setEnabled(enabled && cbDefStr->count() > 0);
}

bool TFMain::FormClose()
{
    return AskPassword(MainWindowMenu::ExchangePasswordKey, QString());
}

void TFMain::closeEvent(QCloseEvent* event)
{
    // The permission is read and reset in one step, so it covers a single close; the next one asks
    // for the password again.
    bool allowed = std::exchange(m_closeAllowed, false);
    // allowed becomes true only when FormClose returns true. If FormClose throws, the assignment
    // never happens and it is still false.
    if (!allowed)
        guarded([&] { allowed = FormClose(); });
    if (allowed)
        event->accept();
    else
        event->ignore();
}

void TFMain::endProgram()
{
    // With the main window closed the event loop ends and the program block destroys it.
    m_closeAllowed = true;
    close();
}

bool TFMain::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast because only a mouse event may be read as QMouseEvent.
    // The event is still passed on below, so the label handles it as usual.
    if (watched == Label10 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        guarded([this] { Label10Click(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::Label10Click()
{
    if (!AskSystemPassword())
        return;
    // Each of the three is flipped from its own state. From the start, the first accepted password
    // shows both panels and unlocks btnRunStop, and the second hides and locks them again.
    Panel5->setHidden(!Panel5->isHidden());
    btnRunStop->setEnabled(!btnRunStop->isEnabled());
    Panel6->setHidden(!Panel6->isHidden());
}

void TFMain::btnRunStopClick()
{
    m_runtime->setDispatcherRunning(!m_runtime->isDispatcherRunning());
    // The caption is read back from the runtime after the switch, so it shows the state the
    // dispatcher is really in.
    btnRunStop->setText(m_runtime->isDispatcherRunning() ? QStringLiteral("Working...") : QStringLiteral("Sleeping..."));
}

void TFMain::btnLogWndClick()
{
    m_logForm->setVisible(!m_logForm->isVisible());
}

void TFMain::PageControl1Change()
{
    // The test panel lets the operator see every tab without a link.
    if (!Panel5->isHidden() || m_runtime->linkUp())
        return;
    {
        // Going back is a tab change too; without the blocker it would call this method again
        // while the link is still down.
        const QSignalBlocker noGuardAgain(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    // Shown after the return, so the first tab is already current behind the warning.
    ShowWarning(NotConnectedWarning);
}

void TFMain::showStatus(int panel, const QString& text, const QString& toolTip)
{
    // The caller must pass a valid panel number, as QList::at does not accept one out of range.
    m_statusPanels.at(panel)->setText(text);
    m_statusPanels.at(panel)->setToolTip(toolTip);
}

QString TFMain::statusPanel(int index) const
{
    // An index outside the panels gives an empty string, unlike showStatus, which expects a valid
    // one.
    return index >= 0 && index < m_statusPanels.size() ? m_statusPanels.at(index)->text() : QString();
}

void TFMain::showRecordState()
{
    const RecordDispatcher& dispatcher = m_runtime->dispatcher();
    QStringList parts;
    // Each part appears only when it applies. Three pending records and a disk fault give
    // "İşlenemeyen santral kaydı: 3 - Disk hatası: " followed by the fault; with neither, the text
    // is empty and both labels are cleared.
    if (const int pending = dispatcher.pendingCount(); pending > 0)
        parts << QStringLiteral("İşlenemeyen santral kaydı: %1").arg(pending);
    if (!dispatcher.diskFault().isEmpty())
        parts << QStringLiteral("Disk hatası: ") + dispatcher.diskFault();
    const QString text = parts.join(QStringLiteral(" - "));
    for (QLabel* label : {lblPending, lblPendingStatus}) {
        label->setText(text);
        label->setToolTip(text);
    }
    lblPendingStatus->setVisible(!text.isEmpty());
    // A disk fault alone does not enable the button, because there is no pending record to hand
    // on.
    btnRetryPending->setEnabled(dispatcher.pendingCount() > 0);
}

} // namespace velmora
