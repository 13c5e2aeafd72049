#include "exchange/ui/TFMain.h"

#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/ui/ErrorHandler.h"
#include "core/ui/FormGlobals.h"
#include "core/ui/Messages.h"
#include "core/ui/PasswordGates.h"
#include "exchange/folio/TFDM.h"
#include "exchange/frontoffice/CommandList.h"
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/FrontOfficePoll.h"
#include "exchange/frontoffice/OperationsLogText.h"
#include "exchange/frontoffice/StatusSocket.h"
#include "exchange/frontoffice/UdpListener.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/DataModuleProgramDate.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/ExchangeSettings.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/UnattendedPrompter.h"
#include "exchange/ui/ListMemo.h"
#include "exchange/ui/MainWindowMenu.h"
#include "exchange/ui/MainWindowSchema.h"
#include "exchange/ui/ManualCommandPanel.h"
#include "exchange/ui/TestPanel.h"
#include "exchange/ui/TlogForm.h"
#include "platform/CodePage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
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

constexpr int PortCount = 10;

ListMemo* listMemo(const char* name, QWidget* parent)
{
    auto* memo = new ListMemo(parent);
    memo->setObjectName(QLatin1String(name));
    return memo;
}

int configInteger(const QString& section, const QString& key, const QString& defaultValue, int fallback)
{
    bool ok = false;
    const int value = GetConfig(section, key, defaultValue).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Work of a timer: nobody is there to answer, so nothing is shown. What it would have shown
// goes to the error log and the status bar.
template <class Fn>
void runUnattended(TFMain& window, Fn&& work)
{
    QStringList messages;
    {
        UnattendedPrompter unattended;
        guarded(std::forward<Fn>(work));
        messages = unattended.messages();
    }
    for (const QString& message : std::as_const(messages)) {
        WriteErrorLog(message);
        window.setStatusPanel(1, message);
    }
}

} // namespace

TFMain::TFMain(RecordHandlersFactory recordHandlers, QWidget* parent)
    : QMainWindow(parent)
    , m_recordHandlersFactory(std::move(recordHandlers))
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Velmora - Karel Entegrasyon Sistemi"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildComponents();
    MainMenu1 = new MainWindowMenu(*this, [this] { endProgram(); });
    FormCreate();
    FMain = this;
}

TFMain::~TFMain()
{
    // FormDestroy. Pages removed while the widgets go must not reach the tab guard.
    disconnect(PageControl1, nullptr, this, nullptr);
    if (FMain == this)
        FMain = nullptr;
    if (btnDisconnect->isEnabled())
        m_driver->tDisconnect();
    TimerGenelDosya->stop();
    tmData->stop();
    delete m_commandQueue; // its pending commands call back into the poll
    m_commandQueue = nullptr;
    m_frontOfficePoll.reset();
    delete m_linkSession;
    m_linkSession = nullptr;
    delete m_driver;
    m_driver = nullptr;
    delete m_logForm;
    m_logForm = nullptr;
    delete m_dispatcher; // before the handlers and the day files it uses
    m_dispatcher = nullptr;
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
    Label10->installEventFilter(this);
    top->addWidget(Label10, 1);
    top->addWidget(btnRunStop);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildSantralTab();
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    tLog = new QPlainTextEdit(TabSheet2);
    tLog->setObjectName(QStringLiteral("tLog"));
    tLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    tLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(TabSheet2))->addWidget(tLog);
    TabSheet3 = buildLogTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("Santral"));
    PageControl1->addTab(TabSheet2, QStringLiteral("İşlemler"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Log"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int width : {300, 250, 50}) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFixedWidth(width);
        StatusBar1->addWidget(panel);
        m_statusPanels << panel;
    }
    lblPendingStatus = new QLabel(StatusBar1);
    lblPendingStatus->setObjectName(QStringLiteral("lblPendingStatus"));
    lblPendingStatus->setStyleSheet(QStringLiteral("color: red;"));
    StatusBar1->addPermanentWidget(lblPendingStatus);
    setStatusBar(StatusBar1);

    TimerGenelDosya = new QTimer(this);
    TimerGenelDosya->setObjectName(QStringLiteral("TimerGenelDosya"));
    TimerGenelDosya->setInterval(RecordDispatcher::TickIntervalMs);
    connect(TimerGenelDosya, &QTimer::timeout, this, [this] { guarded([this] { TimerGenelDosyaTimer(); }); });
    tmData = new QTimer(this);
    tmData->setObjectName(QStringLiteral("tmData"));
    tmData->setInterval(FrontOfficePoll::IntervalMs);
    connect(tmData, &QTimer::timeout, this, [this] { guarded([this] { tmDataTimer(); }); });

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
    btnRetryPending = new QPushButton(QStringLiteral("Bekleyenleri Şimdi İşle"), tab);
    btnRetryPending->setObjectName(QStringLiteral("btnRetryPending"));
    btnRetryPending->setEnabled(false);
    connect(btnRetryPending, &QPushButton::clicked, this,
            [this] { guarded([this] { runUnattended(*this, [this] { m_dispatcher->retryPending(); }); }); });

    Panel6 = new ManualCommandPanel([this](const QString& text) { sendCommand(text); }, tab);
    Panel6->hide();
    btnAlarm = Panel6->btnAlarm;
    btnDDisturb = Panel6->btnDDisturb;
    btnSbscAut = Panel6->btnSbscAut;
    btnCheckIO = Panel6->btnCheckIO;
    btnSendBStr = Panel6->btnSendBStr;
    cbDefStr = Panel6->cbDefStr;
    btnDefStr = Panel6->btnDefStr;
    btnLogWnd = Panel6->btnLogWnd;
    connect(btnLogWnd, &QPushButton::clicked, this, [this] { guarded([this] { btnLogWndClick(); }); });

    Panel5 = new TestPanel({[this](const QString& line) { m_dispatcher->addFrameListText(line); },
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
    cbPort->setCurrentIndex(1); // COM2

    m_programDate = std::make_unique<DataModuleProgramDate>();
    m_dayFiles = std::make_unique<DayFiles>(*m_programDate);
    m_dispatcher = new RecordDispatcher(*m_dayFiles, this);
    wireDispatcher();
    // The frame list of the day as the last run left it: what it accepted but did not hand
    // on goes out at the first tick.
    m_dispatcher->loadFrameList();

    m_driver = new TDS200(*m_programDate, this);
    m_linkSession = new LinkSession(*m_driver, this);
    m_logForm = new TlogForm(this);
    m_logForm->hide();
    connect(m_driver, &TDS200::frameListLine, m_dispatcher, &RecordDispatcher::addFrameListText);
    m_linkSession->setAcknowledgeGate([this] { return m_dispatcher->secureReceivedLines(); });
    connect(m_linkSession, &LinkSession::rawLogText, m_logForm,
            [this](const QByteArray& bytes) { m_logForm->tAppend(bytes); });

    loadCommandList();

    m_commandQueue = new CommandQueue(*m_driver, *m_linkSession, [this] { return linkUp(); }, this);
    if (FSDM)
        m_frontOfficePoll = std::make_unique<FrontOfficePoll>(*this, FSDM->DB, *m_commandQueue);

    UDPServer = new UdpListener(UdpListener::DefaultPort, [this](const QString& m) { reportPortFailure(m); }, this);
    UDPServer->setObjectName(QStringLiteral("UDPServer"));
    SSocket = new StatusSocket([this](const QString& m) { reportPortFailure(m); }, {}, this);
    SSocket->setObjectName(QStringLiteral("SSocket"));

    TimerGenelDosya->start();
    tmData->start();
}

void TFMain::wireDispatcher()
{
    if (m_recordHandlersFactory)
        m_recordHandlers = m_recordHandlersFactory(*m_dispatcher);
    else if (FDM)
        m_recordHandlers = std::make_unique<ExchangeRecordHandlers>(*FDM, *m_dispatcher);
    m_dispatcher->setHandlers(m_recordHandlers.get());
    m_dispatcher->setOperationsLog([this] { return logLines(); });

    // The memos show the dispatcher's lists; they keep no copy.
    mmGenel->setSource([this] { return m_dispatcher->frameListSize(); },
                       [this](qsizetype i) { return m_dispatcher->frameListLine(i); });
    connect(m_dispatcher, &RecordDispatcher::frameListChanged, mmGenel, &ListMemo::linesChanged);
    connect(m_dispatcher, &RecordDispatcher::frameListAppended, mmGenel, &ListMemo::linesAppended);
    const auto memoOf = [this](DayList list) {
        return list == DayList::Calls ? mmKonusmalar : list == DayList::Minibar ? mmMinibar : mmRoomStatus;
    };
    for (DayList list : {DayList::Calls, DayList::Minibar, DayList::RoomStatus}) {
        memoOf(list)->setSource([this, list] { return m_dispatcher->dayListSize(list); },
                                [this, list](qsizetype i) { return m_dispatcher->dayListLine(list, i); });
    }
    connect(m_dispatcher, &RecordDispatcher::dayListChanged, this, [memoOf](DayList list) { memoOf(list)->linesChanged(); });
    connect(m_dispatcher, &RecordDispatcher::dayListPrepended, this,
            [memoOf](DayList list) { memoOf(list)->linesPrepended(); });
    connect(m_dispatcher, &RecordDispatcher::recordFailed, this, [this](const QString&, const QString& message) {
        setStatusPanel(1, QStringLiteral("Santral kaydı işlenemedi: ") + message);
    });
    connect(m_dispatcher, &RecordDispatcher::pendingChanged, this, [this] { showRecordState(); });
    connect(m_dispatcher, &RecordDispatcher::diskFaultChanged, this, [this] { showRecordState(); });
}

void TFMain::loadCommandList()
{
    // Read from the working directory, as the operator's shortcut starts the program there.
    QFile file(QDir::current().filePath(CommandListFileName));
    if (file.open(QIODevice::ReadOnly))
        cbDefStr->addItems(CommandList::entries(CodePage::decodeText(file.readAll())));
    if (cbDefStr->count() > 0)
        cbDefStr->setCurrentIndex(0);
}

void TFMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void TFMain::FormShow()
{
    UserG = QStringLiteral("S"); // FSDM->UserG is the same value
    UserLevel = 7;

    const int port = configInteger(QStringLiteral("Santral"), QStringLiteral("Karel Comport"), QStringLiteral("2"), 2);
    cbPort->setCurrentIndex(port >= 1 && port <= PortCount ? port - 1 : -1);

    setStatusPanel(0, lblMesg->text());
    m_dayFiles->updatePtarih();

    const ExchangeSettings settings = ReadExchangeSettings();
    if (FDM)
        FDM->settings = settings;

    MainWindowSchema::addMissingParts();

    btnRunStop->setText(QStringLiteral("Working..."));

    if (GetConfig(QStringLiteral("Karel"), QStringLiteral("Dezorodan kontrol aktif"), QStringLiteral("0"))
        == QLatin1String("1")) {
        SSocket->start(configInteger(QStringLiteral("Karel"), QStringLiteral("Socket Port"),
                                     QStringLiteral("9898"), StatusSocket::DefaultPort));
    }

    {
        const QSignalBlocker noTabGuard(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    btnConnectClick();
}

void TFMain::btnConnectClick()
{
    connectOn(cbPort->currentIndex() + 1);
}

void TFMain::connectOn(int port)
{
    lblMesg->clear();
    repaint();
    const int result = m_driver->tConnect(static_cast<quint8>(port));
    switch (result) {
    case 0:
        lblMesg->setText(ConnectedText);
        btnConnect->setEnabled(false);
        btnDisconnect->setEnabled(true);
        setManualCommandsEnabled(true);
        btnLogWnd->setEnabled(true);
        break;
    case -5:
        lblMesg->setText(QStringLiteral("Com Portuna Komut Yazılamıyor !"));
        break;
    case -2:
        lblMesg->setText(QStringLiteral("Santral Dinleme Modunda Değil !"));
        break;
    case -1:
        lblMesg->setText(QStringLiteral("Com Portu Açılamıyor !"));
        break;
    default:
        break;
    }
}

void TFMain::btnDisconnectClick()
{
    lblMesg->clear();
    repaint();
    m_driver->tDisconnect();
    btnConnect->setEnabled(true);
    btnDisconnect->setEnabled(false);
    setManualCommandsEnabled(false);
}

void TFMain::setManualCommandsEnabled(bool enabled)
{
    for (QPushButton* button : {btnAlarm, btnDDisturb, btnSbscAut, btnCheckIO, btnSendBStr})
        button->setEnabled(enabled);
    btnDefStr->setEnabled(enabled && cbDefStr->count() > 0);
}

bool TFMain::FormClose()
{
    return AskPassword(MainWindowMenu::ExchangePasswordKey, QString());
}

void TFMain::closeEvent(QCloseEvent* event)
{
    bool allowed = std::exchange(m_closeAllowed, false);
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

void TFMain::sendCommand(const QString& text)
{
    // In the operations log as delivered or not, as the poll's commands are.
    const QStringList lines = OperationsLogText::manualCommand(text);
    m_commandQueue->enqueue({text, {},
                             [this, lines] { appendLog(lines + QStringList{OperationsLogText::Sent, QString()}); },
                             [this, lines] { appendLog(lines + QStringList{OperationsLogText::NotSent, QString()}); }});
}

bool TFMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label10 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        guarded([this] { Label10Click(); });
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::Label10Click()
{
    if (!AskSystemPassword())
        return;
    Panel5->setHidden(!Panel5->isHidden());
    btnRunStop->setEnabled(!btnRunStop->isEnabled());
    Panel6->setHidden(!Panel6->isHidden());
}

void TFMain::btnRunStopClick()
{
    if (TimerGenelDosya->isActive()) {
        TimerGenelDosya->stop();
        btnRunStop->setText(QStringLiteral("Sleeping..."));
    } else {
        TimerGenelDosya->start();
        btnRunStop->setText(QStringLiteral("Working..."));
    }
}

void TFMain::btnLogWndClick()
{
    m_logForm->setVisible(!m_logForm->isVisible());
}

void TFMain::PageControl1Change()
{
    // The test panel lets the operator see every tab without a link.
    if (!Panel5->isHidden() || linkUp())
        return;
    {
        const QSignalBlocker noGuardAgain(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    ShowWarning(NotConnectedWarning);
}

bool TFMain::linkUp() const
{
    return lblMesg->text() == ConnectedText;
}

QString TFMain::Ptarih() const
{
    return m_dayFiles->Ptarih();
}

void TFMain::setStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < m_statusPanels.size())
        m_statusPanels.at(index)->setText(text);
}

QString TFMain::statusPanel(int index) const
{
    return index >= 0 && index < m_statusPanels.size() ? m_statusPanels.at(index)->text() : QString();
}

void TFMain::TimerGenelDosyaTimer()
{
    runUnattended(*this, [this] {
        m_dispatcher->tick();
        setStatusPanel(0, lblMesg->text());
    });
}

void TFMain::tmDataTimer()
{
    if (m_frontOfficePoll)
        runUnattended(*this, [this] { m_frontOfficePoll->tmDataTimer(); });
}

void TFMain::reportPortFailure(const QString& message)
{
    tLog->appendPlainText(message);
    setStatusPanel(1, message);
}

void TFMain::showRecordState()
{
    QStringList parts;
    if (const int pending = m_dispatcher->pendingCount(); pending > 0)
        parts << QStringLiteral("İşlenemeyen santral kaydı: %1").arg(pending);
    if (!m_dispatcher->diskFault().isEmpty())
        parts << QStringLiteral("Disk hatası: ") + m_dispatcher->diskFault();
    const QString text = parts.join(QStringLiteral(" - "));
    lblPending->setText(text);
    lblPendingStatus->setText(text);
    btnRetryPending->setEnabled(m_dispatcher->pendingCount() > 0);
}

void TFMain::setStatusText(const QString& text)
{
    setStatusPanel(2, text);
}

void TFMain::appendLog(const QStringList& lines)
{
    for (const QString& line : lines)
        tLog->appendPlainText(line);
}

QStringList TFMain::logLines() const
{
    const QString text = tLog->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFMain::clearLog()
{
    tLog->clear();
}

QString TFMain::config(const QString& section, const QString& key, const QString& defaultValue)
{
    return GetConfig(section, key, defaultValue);
}

void TFMain::reportError(const QString& message)
{
    // Reported from a timer: written down, never asked about.
    WriteErrorLog(message);
    setStatusPanel(1, message);
}

} // namespace velmora
