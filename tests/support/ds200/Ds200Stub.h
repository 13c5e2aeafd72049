#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

namespace velmora::test {

// A stand-in for the DS200 exchange on the master side of a pseudo-terminal. It answers the
// program's handshake, acknowledges the program's command frames, sends records (queued or
// generated at a rate), records what it received and can inject line faults. step() does
// one pass; Ds200StubRunner calls it from a thread. Every public member is thread-safe.
class Ds200Stub {
public:
    using SteadyClock = std::chrono::steady_clock;

    enum class Handshake { Answer, Silence, AckWithoutEnq };
    enum class CommandReply { Ack, Nak, None };
    // LostAck: the record goes out whole, but the stand-in acts as though the program's first
    // answer to it never arrived.
    enum class Fault { None, WrongChecksum, LowerCaseChecksum, CutOff, Oversize, LostAck };

    struct Options {
        Handshake handshake = Handshake::Answer;
        QByteArray noiseBeforeAck; // sent between the program's ENQ and the ACK
        QByteArray noiseBetween;   // sent between the ACK and the ENQ
        CommandReply commandReply = CommandReply::Ack;
        int bytesPerSecond = 0;    // pacing of everything sent; 0: as fast as the pty takes it
        bool waitForReply = true;  // the next record only after ACK or NAK (or the time-out)
        int replyTimeoutMs = 2000;
        // As the exchange keeps a record until it is acknowledged: a record answered NAK, left
        // unanswered for replyTimeoutMs or cut short by a new handshake is sent again, whole
        // and without its fault, before the next one. Needs waitForReply.
        bool resendUnacknowledged = false;
        // The date of each generated record when it is made; unset: the fixed days of
        // Ds200Records.
        std::function<QDate()> generatedDate;
    };

    struct Item {
        enum class Kind { Record, Stray, Pause };
        Kind kind = Kind::Record;
        QByteArray bytes; // record text with CR LF, or the stray bytes
        Fault fault = Fault::None;
        int pauseMs = 0;
    };

    Ds200Stub(int masterFd, Options options);

    void enqueue(const Item& item);
    void sendRecord(const QByteArray& text, Fault fault = Fault::None);
    void sendStray(const QByteArray& bytes);
    // Generates records of the given letters in turn, recordsPerSecond of them, once linked;
    // every faultEvery-th record (when > 0) carries the fault.
    void generate(double recordsPerSecond, const QByteArray& kinds, Fault fault = Fault::None,
                  int faultEvery = 0);

    // Waits up to waitMs for input, handles it and sends what is due.
    void step(int waitMs);

    // The frame bytes a record item puts on the line.
    static QByteArray frameBytes(const QByteArray& text, Fault fault);

    // What it saw.
    bool linked() const;
    int enqCount() const;
    QByteArray received() const;           // every byte from the program
    QList<QByteArray> commands() const;    // text (with CR LF) of each command frame received
    QByteArray replies() const;            // ACK and NAK bytes received for its records
    QByteArray sentAfterHandshake() const; // every byte it sent while linked
    int acknowledgedRecords() const;       // records the program answered ACK (lost answers not counted)
    int resentRecords() const;             // records sent again (resendUnacknowledged)
    // Nothing queued, nothing unsent and no record waiting for its answer.
    bool drained() const;

private:
    void handleByte(char byte);
    void answerHandshake();
    void queueNextItem(SteadyClock::time_point now);
    void writeOut(SteadyClock::time_point now);
    void takeReply(char byte);
    void resendPending();

    const int m_fd;
    const Options m_options;
    mutable std::mutex m_mutex;

    std::deque<Item> m_items;
    QByteArray m_out;
    double m_budget = 0;
    SteadyClock::time_point m_lastWrite{};
    SteadyClock::time_point m_pauseUntil{};
    bool m_awaitingReply = false;
    SteadyClock::time_point m_replyDeadline{};
    Item m_pending;             // the record waiting for its answer
    bool m_loseNextReply = false;
    int m_acknowledged = 0;
    int m_resent = 0;

    double m_rate = 0;
    QByteArray m_kinds;
    Fault m_generatedFault = Fault::None;
    int m_faultEvery = 0;
    int m_generated = 0;
    SteadyClock::time_point m_nextGenerated{};

    bool m_inFrame = false;
    QByteArray m_frame;
    bool m_awaitingHandshakeAck = false;
    bool m_linked = false;
    int m_enqCount = 0;
    QByteArray m_received;
    QList<QByteArray> m_commands;
    QByteArray m_replies;
    QByteArray m_sentAfterHandshake;
};

} // namespace velmora::test
