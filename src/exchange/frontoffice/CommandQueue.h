#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace velmora {

class LinkSession;
class TDS200;

// Sends command frames to the exchange one at a time and waits for its answer. A command
// counts as delivered only on the exchange's ACK; a NAK, or no answer within AckWaitMs on
// the injected clock, sends it again, up to MaxTries in all. An answer does not say which
// try it answers: once a command that was tried again after a time-out is done, the queue
// stays quiet for AckWaitMs, so a late answer to one of its tries is not taken for the next
// command's. Everything runs on timers and signals of the event loop, so the UI thread never
// waits for the line.
class CommandQueue : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 AckWaitMs = 5000;
    static constexpr int MaxTries = 3;
    // How often the time-out of the command in flight is checked against the clock.
    static constexpr int TimeoutCheckMs = 50;

    struct Command {
        QString text; // the command text, ending in CR LF
        // Not empty: the command is refused while another with the same key waits or is in
        // flight, so a caller that finds the same work again never queues it twice.
        QString key;
        // Called once with the outcome. Must not throw: an exception is dropped here.
        std::function<void()> delivered;
        std::function<void()> undelivered;
    };

    // linkUp, when given, is asked before every try: while it is false nothing is written to
    // the line and the command ends undelivered at once.
    CommandQueue(TDS200& driver, LinkSession& session, std::function<bool()> linkUp = {},
                 QObject* parent = nullptr);

    // Queues the command; false (and nothing queued) when its key is taken.
    bool enqueue(Command command);
    bool contains(const QString& key) const;
    // Commands waiting, the one in flight included.
    int size() const;

private slots:
    void answered(bool acknowledged);
    void checkTimeout();
    void sendNext();

private:
    void tryCurrent();
    void retryOrGiveUp();
    void finishCurrent(bool delivered);

    TDS200& m_driver;
    std::function<bool()> m_linkUp;
    std::deque<Command> m_waiting;
    std::optional<Command> m_current;
    int m_tries = 0;
    bool m_timedOut = false; // the command in flight was tried again after a time-out
    qint64 m_sentAtMs = 0;
    qint64 m_quietUntilMs = 0; // no command goes out before this
    QTimer m_timeoutCheck;
    QTimer m_next; // single shot: the next command goes out from the event loop
};

} // namespace velmora
