#pragma once

#include "exchange/frontoffice/BindFailure.h"
#include "exchange/frontoffice/FrontOfficePollHost.h"
#include "exchange/link/ProgramDateSource.h"
#include "exchange/records/RecordHandlers.h"
#include "platform/ClockTimer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace velmora {

class CommandQueue;
class DayFiles;
class FrontOfficePoll;
class LinkSession;
class OperationsLog;
class RecordDispatcher;
class StatusSocket;
class TDS200;
class UdpListener;

struct ExchangeRuntimeOptions {
    // Builds the record handlers on the dispatcher's day lists.
    using RecordHandlersFactory = std::function<std::unique_ptr<RecordHandlers>(DayListStore& dayLists)>;

    // Without one the handlers are the exchange data module's (none without it).
    RecordHandlersFactory recordHandlers;
    // Without one the standard data module's program date.
    std::unique_ptr<ProgramDateSource> programDate;
    int udpPort = 4150; // 0: any free port
};

// The exchange interface at work, without a window: the serial driver and its receiver, the
// record dispatcher with its handlers and day files, the command queue, the front-office
// poll, the operations log, the status socket and the UDP listener, and the two timers on the
// injected clock that drive the dispatcher (TimerGenelDosya, 5 s) and the poll (tmData, 60 s). The members end in
// the reverse order of their declaration: the queue before the poll its commands call back
// into, the driver before the dispatcher it lists its traffic in.
//
// The main window is a view on it: it shows the link state, the status message and texts, the
// lists and the operations log, and its buttons call the operations below. Timer work runs
// unattended: what it would show goes to the error log and status text 1.
class ExchangeRuntime : public QObject, public FrontOfficePollHost {
    Q_OBJECT
public:
    using RecordHandlersFactory = ExchangeRuntimeOptions::RecordHandlersFactory;
    using Options = ExchangeRuntimeOptions;

    static inline const QString ConnectedText = QStringLiteral("DS200 e bağlanıldı.");
    // The status message once the port failed under a connected link.
    static inline const QString LineLostText = QStringLiteral("Santral Bağlantısı Koptu !");

    // Builds everything and loads the day's frame list; nothing runs before start().
    explicit ExchangeRuntime(Options options = {}, QObject* parent = nullptr);
    // stop(), then the members go in their order.
    ~ExchangeRuntime() override;

    // Starts the dispatcher's and the poll's timers.
    void start();
    // The settings of the first show: Ptarih, the exchange settings (into the exchange data
    // module), the schema additions and the status socket when it is switched on. Raises
    // on a setting that does not read; the later steps then do not run.
    void applySettings();
    // Disconnects, stops the timers and closes the status socket.
    void stop();

    // [Santral] "Karel Comport": the COM port number, 2 when it is not a number.
    static int configuredPort();

    // Connects on COM<port>: tConnect's result, and the status message that says it.
    int connectOn(int port);
    void disconnectLink();
    // The status message of the last connect: ConnectedText, a failure, or "".
    const QString& statusMessage() const { return m_statusMessage; }
    static QString connectResultText(int result);

    // The entries of the command list "pbxlink.ini", read from the working directory when
    // the runtime was built; empty when the file cannot be read.
    const QStringList& commandList() const { return m_commandList; }

    // A manual command (ending in CR LF) through the queue, logged as delivered or not.
    void sendCommand(const QString& text);
    // A traffic line put into the frame list by hand (the test panel).
    void addFrameLine(const QString& line);

    // The dispatcher's timer, switched by the operator.
    bool isDispatcherRunning() const { return m_dispatchTimer.isActive(); }
    void setDispatcherRunning(bool running);
    // Hands every pending record on at once.
    void retryPending();

    // The timers' handlers; they never raise and never ask anything.
    void TimerGenelDosyaTimer();
    void tmDataTimer();

    // The status bar's texts: 0 the status message (copied every dispatcher tick), 1 the
    // last error of unattended work, 2 the poll's link text. A panel's tool tip is its whole
    // text where the text is a short form of it (a port that could not be opened).
    QString statusText(int panel) const;
    QString statusToolTip(int panel) const;
    QString Ptarih() const;

    // FrontOfficePollHost. The link is the driver's (TDS200::isConnected).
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
    const RecordDispatcher& dispatcher() const { return *m_dispatcher; }
    CommandQueue& commandQueue() { return *m_commandQueue; }
    // nullptr without the standard data module's connection.
    FrontOfficePoll* frontOfficePoll() { return m_frontOfficePoll.get(); }
    OperationsLog& operationsLog() { return *m_operationsLog; }
    StatusSocket& statusSocket() { return *m_statusSocket; }
    UdpListener& udpListener() { return *m_udpListener; }
    ClockTimer& TimerGenelDosya() { return m_dispatchTimer; }
    ClockTimer& tmData() { return m_pollTimer; }

signals:
    // The driver's link went up or down.
    void linkChanged(bool up);
    // The port failed under the link; it is closed and the link is down.
    void lineLost();
    void statusMessageChanged(const QString& message);
    void statusTextChanged(int panel, const QString& text, const QString& toolTip);

private:
    void setStatusMessage(const QString& message);
    // toolTip: the text's whole form; the text itself when empty.
    void setStatusPanel(int panel, const QString& text, const QString& toolTip = {});
    void reportPortFailure(const PortFailure& failure);
    // Work with nobody to answer: messages go to the error log and status text 1.
    void runUnattended(const std::function<void()>& work);

    std::array<QString, 3> m_statusTexts;
    std::array<QString, 3> m_statusToolTips;
    QStringList m_commandList;
    QString m_statusMessage;
    std::unique_ptr<ProgramDateSource> m_programDate;
    std::unique_ptr<DayFiles> m_dayFiles;
    std::unique_ptr<OperationsLog> m_operationsLog;
    std::unique_ptr<RecordHandlers> m_recordHandlers;
    std::unique_ptr<RecordDispatcher> m_dispatcher;
    std::unique_ptr<TDS200> m_driver;
    std::unique_ptr<LinkSession> m_linkSession;
    std::unique_ptr<FrontOfficePoll> m_frontOfficePoll;
    std::unique_ptr<CommandQueue> m_commandQueue;
    std::unique_ptr<UdpListener> m_udpListener;
    std::unique_ptr<StatusSocket> m_statusSocket;
    ClockTimer m_dispatchTimer;
    ClockTimer m_pollTimer;
};

} // namespace velmora
