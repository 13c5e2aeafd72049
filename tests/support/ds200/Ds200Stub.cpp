/*
 * Plays the exchange's end of the line on a file descriptor. Each step() waits for the line, feeds
 * what arrived to handleByte(), turns due items into output bytes and writes as many as the line
 * speed allows. Items flow only after the handshake: the program's ENQ is answered with ACK and
 * ENQ, and its ACK brings the link up. One mutex guards the shared state, so another thread can
 * queue items and read results while step() runs; the private helpers count on step() holding it.
 */
#include "support/ds200/Ds200Stub.h"

#include "support/ds200/Ds200Records.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace velmora::test {
namespace {

// The exchange's side of the line, written apart from the program's code so that each
// side checks the other.
namespace Frame {
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Enq = 0x05;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;

// Sum of the bytes modulo 256 as two upper-case hex digits: "AB" is 65 + 66 = 131, so "83".
// Without the unsigned cast, bytes from 0x80 up could count as negative.
QByteArray checksum(const QByteArray& text)
{
    int sum = 0;
    for (const char c : text)
        sum = (sum + static_cast<unsigned char>(c)) % 256;
    return QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}
} // namespace Frame

// Unsent bytes kept ahead of the line while records are not waiting for their reply.
constexpr qsizetype OutputAhead = 4096;
// A frame longer than the program's 1024-byte buffer.
constexpr qsizetype OversizeLength = 1100;

// A copy that shares no data with the stand-in's own, so the other thread can go on
// appending to its own.
QByteArray detached(const QByteArray& bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

} // namespace

Ds200Stub::Ds200Stub(int masterFd, Options options)
    : m_fd(masterFd)
    , m_options(std::move(options))
{
}

// Only queues the item; its bytes go out in a later step(), once the link is up.
void Ds200Stub::enqueue(const Item& item)
{
    std::lock_guard lock(m_mutex);
    m_items.push_back(item);
}

void Ds200Stub::sendRecord(const QByteArray& text, Fault fault)
{
    enqueue({Item::Kind::Record, text, fault, 0});
}

void Ds200Stub::sendStray(const QByteArray& bytes)
{
    enqueue({Item::Kind::Stray, bytes, Fault::None, 0});
}

void Ds200Stub::generate(double recordsPerSecond, const QByteArray& kinds, Fault fault, int faultEvery)
{
    std::lock_guard lock(m_mutex);
    m_rate = recordsPerSecond;
    m_kinds = kinds.isEmpty() ? QByteArray("KBOA") : kinds;
    m_generatedFault = fault;
    m_faultEvery = faultEvery;
    // The first record is due at once. The running number is not reset, so a second call carries
    // on where the last one stopped.
    m_nextGenerated = SteadyClock::now();
}

QByteArray Ds200Stub::frameBytes(const QByteArray& text, Fault fault)
{
    QByteArray body = text;
    // The line end is taken off, the text padded to 1100 bytes and the line end put back. The
    // checksum is formed afterwards, so length is the frame's only fault.
    if (fault == Fault::Oversize)
        body = text.chopped(std::min<qsizetype>(2, text.size())).leftJustified(OversizeLength, ' ') + "\r\n";
    QByteArray sum = Frame::checksum(body);
    // One extra byte of value 1 raises the sum by one modulo 256, so the result always differs
    // from the right one.
    if (fault == Fault::WrongChecksum)
        sum = Frame::checksum(body + '\x01');
    else if (fault == Fault::LowerCaseChecksum)
        sum = sum.toLower();

    QByteArray bytes = Frame::Stx + body + sum;
    if (fault != Fault::CutOff)
        bytes += Frame::Etx;
    return bytes;
}

void Ds200Stub::step(int waitMs)
{
    short events = POLLIN;
    int timeout = waitMs;
    {
        std::lock_guard lock(m_mutex);
        // Writability is asked for only when a byte may be sent; otherwise poll() would return at
        // once, again and again. With the budget used up, the wait is about one byte's time: 10 ms
        // at 100 bytes a second.
        if (!m_out.isEmpty()) {
            if (m_options.bytesPerSecond <= 0 || m_budget >= 1)
                events |= POLLOUT;
            else
                timeout = std::min(timeout, std::max(1, 1000 / m_options.bytesPerSecond));
        } else if (m_linked && (!m_items.empty() || m_rate > 0)) {
            // A pause running out or a generated record falling due does not wake poll(), so the
            // wait is kept short.
            timeout = std::min(timeout, 1);
        }
    }
    // Waits without the lock, so other threads can queue and read meanwhile.
    pollfd pfd{m_fd, events, 0};
    ::poll(&pfd, 1, timeout);

    std::lock_guard lock(m_mutex);
    char buffer[4096];
    // The loop ends only when read() returns nothing or fails, so it counts on a non-blocking
    // descriptor; a blocking one would wait here with the mutex held.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            handleByte(buffer[i]);
    }
    const auto now = SteadyClock::now();
    // Queued before writing, so an item that is due can leave in the same step.
    queueNextItem(now);
    writeOut(now);
}

void Ds200Stub::handleByte(char byte)
{
    m_received += byte;
    // Inside a frame every byte up to ETX is content, even one that equals a control byte handled
    // below.
    if (m_inFrame) {
        if (byte != Frame::Etx) {
            m_frame += byte;
            return;
        }
        m_inFrame = false;
        const QByteArray text = m_frame.chopped(std::min<qsizetype>(2, m_frame.size()));
        // The last two characters are the checksum of those before them; a frame under four
        // characters counts as invalid. The text is recorded either way, so commands() also holds
        // damaged ones.
        const bool valid = m_frame.size() >= 4 && Frame::checksum(text) == m_frame.right(2);
        m_commands.append(text);
        if (m_options.commandReply == CommandReply::None)
            return;
        m_out += (valid && m_options.commandReply == CommandReply::Ack) ? Frame::Ack : Frame::Nak;
        return;
    }
    switch (byte) {
    case Frame::Enq:
        answerHandshake();
        break;
    case Frame::Ack:
    case Frame::Nak:
        // The ACK that completes the handshake answers no record, so it goes neither into the
        // replies nor into the count.
        if (m_awaitingHandshakeAck && byte == Frame::Ack) {
            m_awaitingHandshakeAck = false;
            m_linked = true;
            // Restarts the generator's clock, so the time without a link does not turn into a
            // burst of overdue records.
            m_nextGenerated = SteadyClock::now();
        } else {
            takeReply(byte);
        }
        break;
    case Frame::Stx:
        m_inFrame = true;
        m_frame.clear();
        break;
    default:
        break;
    }
}

// Records the answer and settles the record under way: ACK closes it, NAK queues it again. An
// answer nobody waited for is still recorded.
void Ds200Stub::takeReply(char byte)
{
    if (m_awaitingReply && m_loseNextReply) {
        // Lost on the line: the exchange never learns the record arrived, so it sends it again.
        m_loseNextReply = false;
        m_awaitingReply = false;
        resendPending();
        return;
    }
    m_replies += byte;
    if (byte == Frame::Ack)
        ++m_acknowledged;
    else if (m_awaitingReply)
        resendPending();
    m_awaitingReply = false;
}

void Ds200Stub::resendPending()
{
    // m_pending stays filled after an ACK, so callers check m_awaitingReply first. With resending
    // switched off the record is given up.
    if (!m_options.resendUnacknowledged || m_pending.bytes.isEmpty())
        return;
    // Goes to the front, so the record keeps its place before later ones.
    m_items.push_front(m_pending);
    m_pending = {};
    m_loseNextReply = false;
    ++m_resent;
}

void Ds200Stub::answerHandshake()
{
    ++m_enqCount;
    // An ENQ can come at any time and takes the link down until the new handshake is complete. A
    // record still without an answer is queued again for the new link.
    m_linked = false;
    m_awaitingHandshakeAck = false;
    if (m_awaitingReply)
        resendPending();
    m_awaitingReply = false;
    m_out.clear(); // the program purges its side of the line before it asks
    if (m_options.handshake == Handshake::Silence)
        return;
    m_out += m_options.noiseBeforeAck;
    m_out += Frame::Ack;
    // Without the ENQ no handshake ACK is awaited, so the link stays down.
    if (m_options.handshake == Handshake::AckWithoutEnq)
        return;
    m_out += m_options.noiseBetween;
    m_out += Frame::Enq;
    m_awaitingHandshakeAck = true;
}

void Ds200Stub::queueNextItem(SteadyClock::time_point now)
{
    if (m_awaitingReply && m_out.isEmpty() && now >= m_replyDeadline) {
        m_awaitingReply = false; // no answer came: send it again, or go on with the next record
        resendPending();
    }
    // When replies are awaited, a queued record ends the loop, so one is under way at a time.
    // Otherwise the loop runs until enough bytes lie ahead.
    while (m_linked && !m_awaitingReply && now >= m_pauseUntil && m_out.size() < OutputAhead) {
        // Generated records come only when the queue is empty, so scripted items and resends go
        // first.
        if (m_items.empty() && m_rate > 0 && now >= m_nextGenerated && !m_kinds.isEmpty()) {
            const int n = m_generated++;
            // With m_faultEvery = 5 the faulty records are n = 4, 9, 14 and so on.
            const bool faulty = m_faultEvery > 0 && (n + 1) % m_faultEvery == 0;
            // Each kind counts its own records, so every kind goes through all its
            // extensions and numbers, whatever the number of kinds.
            const int ofKind = n / static_cast<int>(m_kinds.size());
            const QDate day = m_options.generatedDate ? m_options.generatedDate() : QDate();
            m_items.push_back({Item::Kind::Record, Ds200Records::ofKind(m_kinds.at(n % m_kinds.size()), ofKind, day),
                               faulty ? m_generatedFault : Fault::None, 0});
            // Counted from the due time, not from now, so a late step is made up for and the
            // average rate holds. Four records a second are 250000 microseconds apart.
            m_nextGenerated += std::chrono::microseconds(static_cast<qint64>(1e6 / m_rate));
        }
        if (m_items.empty())
            return;
        const Item item = m_items.front();
        m_items.pop_front();
        switch (item.kind) {
        case Item::Kind::Record:
            m_out += frameBytes(item.bytes, item.fault);
            m_awaitingReply = m_options.waitForReply;
            // No deadline yet: writeOut() sets it when the last byte has left, so a slow line does
            // not use up the reply time.
            m_replyDeadline = SteadyClock::time_point::max();
            // Kept without the fault, so a resend goes out as a correct frame.
            m_pending = {Item::Kind::Record, item.bytes, Fault::None, 0};
            m_loseNextReply = m_awaitingReply && item.fault == Fault::LostAck;
            break;
        case Item::Kind::Stray:
            m_out += item.bytes;
            break;
        case Item::Kind::Pause:
            // Holds back further items only; bytes already in m_out are still written.
            m_pauseUntil = now + std::chrono::milliseconds(item.pauseMs);
            break;
        }
    }
}

void Ds200Stub::writeOut(SteadyClock::time_point now)
{
    if (m_out.isEmpty()) {
        // Idle time earns no budget, so output after a quiet spell does not start with a burst.
        m_lastWrite = now;
        m_budget = 0;
        return;
    }
    qsizetype allowed = m_out.size();
    if (m_options.bytesPerSecond > 0) {
        const double elapsedMs = std::chrono::duration<double, std::milli>(now - m_lastWrite).count();
        // At 960 bytes a second, 5 ms add 4.8 bytes; four may go and 0.8 is carried over. The cap
        // is a tenth of a second's worth, but at least 1, or a very slow line could never send a
        // byte.
        m_budget = std::min(m_budget + elapsedMs * m_options.bytesPerSecond / 1000.0,
                            std::max(1.0, m_options.bytesPerSecond / 10.0));
        m_lastWrite = now;
        allowed = std::min<qsizetype>(allowed, static_cast<qsizetype>(m_budget));
    }
    if (allowed <= 0)
        return;
    const ssize_t n = ::write(m_fd, m_out.constData(), static_cast<size_t>(allowed));
    // A failed write leaves the output and the budget as they are, so a later step tries again. A
    // partial one removes only what was taken.
    if (n <= 0)
        return;
    if (m_linked)
        m_sentAfterHandshake += m_out.first(n);
    m_out.remove(0, n);
    if (m_options.bytesPerSecond > 0)
        m_budget -= static_cast<double>(n);
    if (m_out.isEmpty() && m_awaitingReply && m_replyDeadline == SteadyClock::time_point::max())
        m_replyDeadline = now + std::chrono::milliseconds(m_options.replyTimeoutMs);
}

bool Ds200Stub::linked() const
{
    std::lock_guard lock(m_mutex);
    return m_linked;
}

int Ds200Stub::enqCount() const
{
    std::lock_guard lock(m_mutex);
    return m_enqCount;
}

QByteArray Ds200Stub::received() const
{
    std::lock_guard lock(m_mutex);
    return detached(m_received);
}

QList<QByteArray> Ds200Stub::commands() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> commands;
    for (const QByteArray& command : m_commands)
        commands.append(detached(command));
    return commands;
}

QByteArray Ds200Stub::replies() const
{
    std::lock_guard lock(m_mutex);
    return detached(m_replies);
}

QByteArray Ds200Stub::sentAfterHandshake() const
{
    std::lock_guard lock(m_mutex);
    return detached(m_sentAfterHandshake);
}

int Ds200Stub::acknowledgedRecords() const
{
    std::lock_guard lock(m_mutex);
    return m_acknowledged;
}

int Ds200Stub::resentRecords() const
{
    std::lock_guard lock(m_mutex);
    return m_resent;
}

// Stays false while the generator runs or items wait for a link. A pause already taken from the
// queue does not hold it back.
bool Ds200Stub::drained() const
{
    std::lock_guard lock(m_mutex);
    return m_items.empty() && m_out.isEmpty() && !m_awaitingReply && m_rate <= 0;
}

} // namespace velmora::test
