/*
 * Sends queued commands one at a time, each waiting for its answer before the next goes out. A
 * queued command starts a zero-delay timer, which takes the front one and sends it; a refusal or a
 * timeout repeats it until its tries are used up, and finishing it reports the outcome and starts
 * the timer again. While m_current is set a command is in progress, and nothing else may be sent.
 */
#include "exchange/frontoffice/CommandQueue.h"

#include "core/logs/ErrorLog.h"
#include "exchange/link/LinkSession.h"
#include "exchange/link/TDS200.h"
#include "platform/Clock.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>

namespace velmora {

CommandQueue::CommandQueue(TDS200& driver, LinkSession& session, std::function<bool()> linkUp,
                           QObject* parent)
    : QObject(parent)
    , m_driver(driver)
    , m_linkUp(std::move(linkUp))
{
    m_timeoutCheck.setInterval(TimeoutCheckMs);
    connect(&m_timeoutCheck, &QTimer::timeout, this, &CommandQueue::checkTimeout);
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    // Sending starts from the event loop and not inside enqueue, and several starts before the
    // timer fires lead to one call.
    connect(&m_next, &QTimer::timeout, this, &CommandQueue::sendNext);
    connect(&session, &LinkSession::commandAnswered, this, &CommandQueue::answered);
}

bool CommandQueue::enqueue(Command command)
{
    // Commands without a key are never taken as duplicates; a key is refused while its command
    // waits or is being sent.
    if (!command.key.isEmpty() && contains(command.key))
        return false;
    m_waiting.push_back(std::move(command));
    if (!m_current)
        m_next.start();
    return true;
}

bool CommandQueue::contains(const QString& key) const
{
    if (m_current && m_current->key == key)
        return true;
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Command& command) { return command.key == key; });
}

int CommandQueue::size() const
{
    return static_cast<int>(m_waiting.size()) + (m_current ? 1 : 0);
}

void CommandQueue::sendNext()
{
    if (m_current || m_waiting.empty())
        return;
    // An answer does not say which command it belongs to, so after a timeout a late one could be
    // credited to the next command. While nothing is current, answered drops it.
    if (Clock::instance().tickMs() < m_quietUntilMs) {
        m_timeoutCheck.start(); // sends it once the quiet time is over
        return;
    }
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_tries = 0;
    m_timedOut = false;
    tryCurrent();
}

void CommandQueue::tryCurrent()
{
    // Checked before every try, so a lost link ends the command as undelivered without using its
    // remaining tries.
    if (m_linkUp && !m_linkUp()) {
        finishCurrent(false);
        return;
    }
    ++m_tries;
    m_sentAtMs = Clock::instance().tickMs();
    m_timeoutCheck.start();
    m_driver.tSend(m_current->text);
}

void CommandQueue::answered(bool acknowledged)
{
    if (!m_current)
        return; // an answer nobody waits for: the receiver has logged it
    if (acknowledged)
        finishCurrent(true);
    else
        retryOrGiveUp();
}

void CommandQueue::checkTimeout()
{
    const qint64 now = Clock::instance().tickMs();
    if (!m_current) {
        if (now < m_quietUntilMs)
            return;
        m_timeoutCheck.stop();
        sendNext();
        return;
    }
    if (now - m_sentAtMs >= AckWaitMs) {
        // Stays set through later tries, even an acknowledged one, because the answer to the
        // earlier try may still arrive.
        m_timedOut = true;
        retryOrGiveUp();
    }
}

void CommandQueue::retryOrGiveUp()
{
    // The count includes the first sending, so MaxTries is the total of sendings, not of repeats.
    if (m_tries < MaxTries)
        tryCurrent();
    else
        finishCurrent(false);
}

void CommandQueue::finishCurrent(bool delivered)
{
    m_timeoutCheck.stop();
    if (m_timedOut)
        m_quietUntilMs = Clock::instance().tickMs() + AckWaitMs;
    // Taken out and cleared before the callback runs, so the outcome can queue a command with the
    // same key again.
    const Command command = std::move(*m_current);
    m_current.reset();
    const std::function<void()>& outcome = delivered ? command.delivered : command.undelivered;
    if (outcome) {
        try {
            outcome();
        } catch (const std::exception& e) {
            // The next command goes on; the outcome's failure is the log's.
            WriteErrorLog(QString::fromUtf8(e.what()));
        }
    }
    if (!m_waiting.empty())
        m_next.start();
}

} // namespace velmora
