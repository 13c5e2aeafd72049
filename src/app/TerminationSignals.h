#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora {

// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C, the terminal closed) end the event loop, so
// the program ends as after its own menu's exit: the link closed, the traffic files flushed and
// the folder's and the serial line's lock files removed, where the default action left them
// for the next start to take over. One object for the program; a second signal of the same
// kind takes its default action.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velmora
