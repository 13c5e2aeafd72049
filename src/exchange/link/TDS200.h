#pragma once

#include "exchange/link/ReceivedFrame.h"

#include <QByteArrayView>
#include <QFile>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace velmora {

class ProgramDateSource;

// The serial driver of the DS200 link: the port, the opening handshake, framed sending and
// the two traffic files of the day in "Actions". Reading and answering frames is the
// receiver's work (FrameReceiver, wired by LinkSession); the driver tells it when to run.
class TDS200 : public QObject {
    Q_OBJECT
public:
    // Create: opens the day's traffic files and writes the traffic log header.
    explicit TDS200(const ProgramDateSource& programDate, QObject* parent = nullptr);
    ~TDS200() override;

    // Opens "COM<n>" when not open and runs the handshake. 0 connected, -1 the port cannot
    // be opened, -2 no handshake answer, -5 a handshake byte was not written.
    int tConnect(quint8 comPortNo);
    // Stops the receiver, closes the traffic files and the port.
    void tDisconnect();
    // Sends a command text that ends in CR LF as one frame and logs it.
    void tSend(const QString& buf);
    // Writes one traffic line. count -1: ACK line, -2: NAK line (buf not read); otherwise
    // the frame bytes in buf: from the STX to the ETX when tx, text and checksum when not.
    void tLog(QByteArrayView buf, int count, bool tx);
    // The traffic line of a frame the receiver accepted, written as tLog(text and checksum,
    // their count, false) writes it; the frame goes on typed with its line (frameReceived).
    void tLog(const ReceivedFrame& frame);

    // The last traffic line written.
    const QString& fszLog() const { return m_fszLog; }

    // The port and the raw receive file the receiver reads and appends to.
    QSerialPort& thComPort() { return m_port; }
    QFile& thLogFile() { return m_rawFile; }
    bool isPortOpen() const { return m_port.isOpen(); }
    // The link is up from a connect that completed its handshake until the next connect or
    // disconnect: this is the state every other part tests.
    bool isConnected() const { return m_connected; }

    // The device of COM port n: $VELMORA_COM<n> when set, else /dev/ttyS<n-1>.
    static QString comPortDevice(int comPortNo);

    static constexpr qint64 HandshakeWaitMs = 5000;

signals:
    // One traffic line (with its CR LF) for the frame list.
    void frameListLine(const QString& line);
    // The traffic line (with its CR LF) of a frame the exchange sent, for the frame list.
    void frameReceived(const ReceivedFrame& frame, const QString& line);
    // A successful connect with the raw receive file open: start the receive timer.
    void startReceiving();
    // tDisconnect: stop the receive timer.
    void stopReceiving();
    // isConnected() changed.
    void connectedChanged(bool connected);
    // The port failed under the link (the device went away or its reads fail): the port is
    // closed and the link is down until the next connect.
    void lineLost();

private:
    void openTrafficFiles();
    bool openPort(quint8 comPortNo);
    void prepareLine();
    bool writeHandshakeByte(char byte);
    bool waitForByte(char wanted, qint64 waitMs);
    void setConnected(bool connected);
    void portFailed(QSerialPort::SerialPortError error);
    // Writes one traffic line as tLog describes it, keeps it in fszLog and returns it.
    const QString& writeTrafficLine(QByteArrayView buf, int count, bool tx);

    const ProgramDateSource& m_programDate;
    QSerialPort m_port;
    QFile m_rawFile;     // "<date>_ds200_velmora_rx.bin"
    QFile m_trafficFile; // "<date>_ds200_velmora.log"
    QString m_fszLog;
    bool m_connected = false;
    bool m_closingFailedPort = false;
};

} // namespace velmora
