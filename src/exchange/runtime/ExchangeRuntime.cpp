/*
 * Builds the parts of the exchange program, connects them and runs them from two timers. Lines and
 * frames from the driver go by signal to the dispatcher, whose tick works on them; the front
 * office poll and manual commands share one command queue. The constructor only wires things up:
 * start() sets the timers going, applySettings() reads the configuration and may open the status
 * socket, and connectOn() opens the link. Timer work goes through runUnattended(), so its messages
 * end in the error log and on a status panel instead of in a dialog.
 */
#include "exchange/runtime/ExchangeRuntime.h"

#include "core/datamodule/TFSDM.h"
#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ErrorHandler.h"
#include "exchange/data/ExchangeSettings.h"
#include "exchange/data/TFDM.h"
#include "exchange/frontoffice/CommandList.h"
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/FrontOfficePoll.h"
#include "exchange/frontoffice/OperationsLog.h"
#include "exchange/frontoffice/OperationsLogText.h"
#include "exchange/frontoffice/StatusSocket.h"
#include "exchange/frontoffice/UdpListener.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "exchange/records/DataModuleProgramDate.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/UnattendedPrompter.h"
#include "exchange/runtime/MainWindowSchema.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>

namespace velmora {
namespace {

// defaultValue is what GetConfig is given for the setting; fallback serves when the text obtained
// is not an integer, an empty one included.
int configInteger(const QString& section, const QString& key, const QString& defaultValue, int fallback)
{
    bool ok = false;
    const int value = GetConfig(section, key, defaultValue).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

ExchangeRuntime::ExchangeRuntime(Options options, QObject* parent)
    : QObject(parent)
    , m_dispatchTimer(this)
    , m_pollTimer(this)
{
    setObjectName(QStringLiteral("ExchangeRuntime"));
    // Made first, because the day files and the driver are both handed a reference to it.
    m_programDate = options.programDate ? std::move(options.programDate) : std::make_unique<DataModuleProgramDate>();
    m_dayFiles = std::make_unique<DayFiles>(*m_programDate);
    m_operationsLog = std::make_unique<OperationsLog>(OperationsLog::DefaultRowCap, this);
    m_operationsLog->setObjectName(QStringLiteral("OperationsLog"));

    // The dispatcher and its handlers need each other: it is made without them, they are built
    // with a reference to it, and setHandlers() closes the circle.
    m_dispatcher = std::make_unique<RecordDispatcher>(*m_dayFiles, this);
    // Handlers supplied in the options win. Without them the standard ones need FDM, and when that
    // is null too the dispatcher is given a null pointer.
    if (options.recordHandlers)
        m_recordHandlers = options.recordHandlers(*m_dispatcher);
    else if (FDM)
        m_recordHandlers = std::make_unique<ExchangeRecordHandlers>(*FDM, *m_dispatcher);
    m_dispatcher->setHandlers(m_recordHandlers.get());
    // Passed as a function, so the dispatcher gets the lines as they are when it asks and not as
    // they are now.
    m_dispatcher->setOperationsLog([this] { return logLines(); });
    connect(m_dispatcher.get(), &RecordDispatcher::recordFailed, this, [this](const QString&, const QString& message) {
        setStatusPanel(1, QStringLiteral("Santral kaydı işlenemedi: ") + message);
    });
    // The frame list of the day as the last run left it: what it accepted but did not hand
    // on goes out at the first tick.
    m_dispatcher->loadFrameList();
    // The operations log goes on from the day's file, which the first save would otherwise
    // replace with this run's lines only.
    try {
        const QStringList earlier = m_dayFiles->load(DayFiles::OperationsLog);
        if (!earlier.isEmpty())
            m_operationsLog->append(earlier);
    } catch (const AppError& e) {
        // A log that cannot be loaded is only noted; the runtime still comes up, with an empty
        // operations log.
        WriteErrorLog(e.message());
    }

    m_driver = std::make_unique<TDS200>(*m_programDate, this);
    m_linkSession = std::make_unique<LinkSession>(*m_driver, this);
    connect(m_driver.get(), &TDS200::frameListLine, m_dispatcher.get(), &RecordDispatcher::addFrameListText);
    connect(m_driver.get(), &TDS200::frameReceived, m_dispatcher.get(), &RecordDispatcher::addReceivedFrame);
    connect(m_driver.get(), &TDS200::connectedChanged, this, &ExchangeRuntime::linkChanged);
    connect(m_driver.get(), &TDS200::lineLost, this, [this] {
        setStatusMessage(LineLostText);
        // The same text serves as the panel's brief and as the full message for the log and tool
        // tip.
        reportPortFailure({LineLostText, LineLostText});
        emit lineLost();
    });
    // The session's gate answers with what securing the received lines returned, which ties
    // acknowledging to the dispatcher.
    m_linkSession->setAcknowledgeGate([this] { return m_dispatcher->secureReceivedLines(); });

    // From the working directory, as the operator's shortcut starts the program there.
    QFile commandFile(QDir::current().filePath(CommandList::FileName));
    // A file that cannot be opened is no error; the command list then stays as it was initialised.
    if (commandFile.open(QIODevice::ReadOnly))
        m_commandList = CommandList::entries(CodePage::decodeFileText(commandFile.readAll())); // any editor's

    m_commandQueue = std::make_unique<CommandQueue>(*m_driver, *m_linkSession, [this] { return linkUp(); }, this);
    // Without FSDM there is no poll, and tmDataTimer() tests for that. The poll reaches back into
    // this object for the link state, log and status text.
    if (FSDM)
        m_frontOfficePoll = std::make_unique<FrontOfficePoll>(*this, FSDM->DB, *m_commandQueue);

    // Shared by the listener and the status socket, so a failure of either is reported the same
    // way. It captures this, so neither may outlive the runtime.
    const auto portFailure = [this](const PortFailure& failure) { reportPortFailure(failure); };
    m_udpListener = std::make_unique<UdpListener>(options.udpPort, portFailure, this);
    m_udpListener->setObjectName(QStringLiteral("UDPServer"));
    m_statusSocket = std::make_unique<StatusSocket>(portFailure, StatusSocketLimits{}, this);
    m_statusSocket->setObjectName(QStringLiteral("SSocket"));

    m_dispatchTimer.setObjectName(QStringLiteral("TimerGenelDosya"));
    // The intervals are only set here; no tick comes before start().
    m_dispatchTimer.setInterval(RecordDispatcher::TickIntervalMs);
    connect(&m_dispatchTimer, &ClockTimer::timeout, this, [this] { TimerGenelDosyaTimer(); });
    m_pollTimer.setObjectName(QStringLiteral("tmData"));
    m_pollTimer.setInterval(FrontOfficePoll::IntervalMs);
    connect(&m_pollTimer, &ClockTimer::timeout, this, [this] { tmDataTimer(); });
}

ExchangeRuntime::~ExchangeRuntime()
{
    // Runs while the members are still alive, since stop() uses the timers, the driver and the
    // socket.
    stop();
}

void ExchangeRuntime::start()
{
    m_dispatchTimer.start();
    m_pollTimer.start();
}

void ExchangeRuntime::applySettings()
{
    setStatusPanel(0, m_statusMessage);
    m_dayFiles->updatePtarih();

    const ExchangeSettings settings = ReadExchangeSettings();
    // The handlers work with the settings held in FDM, so newly read ones have to be copied there
    // to take effect.
    if (FDM)
        FDM->settings = settings;

    MainWindowSchema::addMissingParts();

    // Only the exact text "1" starts the socket. Its port setting is read when that happens, with
    // DefaultPort for a text that is not an integer.
    if (GetConfig(QStringLiteral("Karel"), QStringLiteral("Dezorodan kontrol aktif"), QStringLiteral("0"))
        == QLatin1String("1")) {
        m_statusSocket->start(configInteger(QStringLiteral("Karel"), QStringLiteral("Socket Port"),
                                            QStringLiteral("9898"), StatusSocket::DefaultPort));
    }
}

void ExchangeRuntime::stop()
{
    // The timers stop first, so no further tick starts work on a link that is being closed.
    m_dispatchTimer.stop();
    m_pollTimer.stop();
    // Closes whatever of the port and the traffic files is open, whether or not the last
    // connect succeeded.
    m_driver->tDisconnect();
    m_statusSocket->stop();
}

int ExchangeRuntime::configuredPort()
{
    // Port 2 is used both when the setting is absent and when it does not read as an integer.
    return configInteger(QStringLiteral("Santral"), QStringLiteral("Karel Comport"), QStringLiteral("2"), 2);
}

QString ExchangeRuntime::connectResultText(int result)
{
    switch (result) {
    case 0:
        return ConnectedText;
    case -5:
        return QStringLiteral("Com Portuna Komut Yazılamıyor !");
    case -2:
        return QStringLiteral("Santral Dinleme Modunda Değil !");
    case -1:
        return QStringLiteral("Com Portu Açılamıyor !");
    // A result not listed gives an empty text, so connectOn() then leaves the status message
    // blank.
    default:
        return QString();
    }
}

int ExchangeRuntime::connectOn(int port)
{
    // Cleared first because setStatusMessage() ignores an unchanged text: a second failure with
    // the same result would otherwise emit no signal.
    setStatusMessage(QString());
    // The port must lie in 0 to 255, the range of the quint8 the driver takes.
    const int result = m_driver->tConnect(static_cast<quint8>(port));
    setStatusMessage(connectResultText(result));
    return result;
}

void ExchangeRuntime::disconnectLink()
{
    setStatusMessage(QString());
    m_driver->tDisconnect();
}

void ExchangeRuntime::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged(message);
}

void ExchangeRuntime::sendCommand(const QString& text)
{
    // In the operations log as delivered or not, as the poll's commands are.
    const QStringList lines = OperationsLogText::manualCommand(text);
    // Exactly which ending the log gets depends on the callback that runs. Each holds its own copy
    // of the lines, since it may run after this method has returned.
    m_commandQueue->enqueue({text, {},
                             [this, lines] { appendLog(lines + QStringList{OperationsLogText::Sent, QString()}); },
                             [this, lines] { appendLog(lines + QStringList{OperationsLogText::NotSent, QString()}); }});
}

void ExchangeRuntime::addFrameLine(const QString& line)
{
    m_dispatcher->addFrameListText(line);
}

void ExchangeRuntime::setDispatcherRunning(bool running)
{
    // Acts on the dispatch timer alone; the front office poll goes on.
    if (running)
        m_dispatchTimer.start();
    else
        m_dispatchTimer.stop();
}

void ExchangeRuntime::retryPending()
{
    // Takes the same path as a timer tick, so a retry asked for by the operator shows no dialogs
    // either.
    runUnattended([this] { m_dispatcher->retryPending(); });
}

void ExchangeRuntime::TimerGenelDosyaTimer()
{
    runUnattended([this] {
        m_dispatcher->tick();
        // Refreshes panel 0 from the stored message after the tick; a tick that raises skips this
        // line.
        setStatusPanel(0, m_statusMessage);
    });
}

void ExchangeRuntime::tmDataTimer()
{
    if (m_frontOfficePoll)
        runUnattended([this] { m_frontOfficePoll->tmDataTimer(); });
}

void ExchangeRuntime::runUnattended(const std::function<void()>& work)
{
    QStringList messages;
    {
        // The inner scope brings the earlier prompter back before anything is written down. The
        // messages are copied out because they go with this one.
        UnattendedPrompter unattended;
        guarded(work);
        messages = unattended.messages();
    }
    for (const QString& message : std::as_const(messages)) {
        WriteErrorLog(message);
        // Each message is logged, but they share panel 1, so the last one stays visible there.
        setStatusPanel(1, message);
    }
}

QString ExchangeRuntime::statusText(int panel) const
{
    return panel >= 0 && panel < int(m_statusTexts.size()) ? m_statusTexts.at(panel) : QString();
}

QString ExchangeRuntime::statusToolTip(int panel) const
{
    return panel >= 0 && panel < int(m_statusToolTips.size()) ? m_statusToolTips.at(panel) : QString();
}

void ExchangeRuntime::setStatusPanel(int panel, const QString& text, const QString& toolTip)
{
    // A panel number outside the array is ignored, just as the two getters answer it with an empty
    // text.
    if (panel < 0 || panel >= int(m_statusTexts.size()))
        return;
    m_statusTexts.at(panel) = text;
    // Without a tool tip of its own the panel repeats its text there.
    m_statusToolTips.at(panel) = toolTip.isEmpty() ? text : toolTip;
    emit statusTextChanged(panel, text, m_statusToolTips.at(panel));
}

QString ExchangeRuntime::Ptarih() const
{
    return m_dayFiles->Ptarih();
}

void ExchangeRuntime::reportPortFailure(const PortFailure& failure)
{
    appendLog({failure.message});
    // The log line above keeps the full message; the panel shows the brief one with the full text
    // as its tool tip.
    setStatusPanel(1, failure.brief, failure.message);
}

bool ExchangeRuntime::linkUp() const
{
    return m_driver->isConnected();
}

void ExchangeRuntime::setStatusText(const QString& text)
{
    // Panel 0 carries the link message and panel 1 the latest failure, so this text has panel 2 to
    // itself.
    setStatusPanel(2, text);
}

void ExchangeRuntime::appendLog(const QStringList& lines)
{
    m_operationsLog->append(lines);
}

QStringList ExchangeRuntime::logLines() const
{
    return m_operationsLog->lines();
}

void ExchangeRuntime::clearLog()
{
    m_operationsLog->clear();
}

QString ExchangeRuntime::config(const QString& section, const QString& key, const QString& defaultValue)
{
    return GetConfig(section, key, defaultValue);
}

void ExchangeRuntime::reportError(const QString& message)
{
    // Reported from a timer: written down, never asked about.
    WriteErrorLog(message);
    // The same two places that runUnattended() uses for its messages.
    setStatusPanel(1, message);
}

} // namespace velmora
