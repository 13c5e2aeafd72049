#include "exchange/link/TDS200.h"

#include "exchange/link/FrameFormat.h"
#include "exchange/link/ProgramDateSource.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

#include <algorithm>

namespace velmora {
namespace {

// How long one handshake read may block before the clock is asked again. Only keeps the
// polling loop from spinning; the 5000 ms waits are measured on the injected clock.
constexpr int PollSliceMs = 10;

QString trafficFilePath(const QDate& programDate, const char* suffix)
{
    return programPath(QStringLiteral("Actions\\") + formatShortDate(programDate)
                       + QLatin1String(suffix));
}

} // namespace

TDS200::TDS200(const ProgramDateSource& programDate, QObject* parent)
    : QObject(parent)
    , m_programDate(programDate)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &TDS200::portFailed);
    openTrafficFiles();
}

void TDS200::portFailed(QSerialPort::SerialPortError error)
{
    // A read that fails, or a device that is gone, fails again at every later read: left
    // open, the port would report it without end while the link still looked up.
    if ((error != QSerialPort::ReadError && error != QSerialPort::ResourceError) || !m_port.isOpen()
        || m_closingFailedPort)
        return;
    // Closed from the event loop: the port reports the error from inside its own reading.
    m_closingFailedPort = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_closingFailedPort = false;
            if (!m_port.isOpen())
                return;
            emit stopReceiving();
            m_port.close();
            setConnected(false);
            emit lineLost();
        },
        Qt::QueuedConnection);
}

TDS200::~TDS200() = default;

QString TDS200::comPortDevice(int comPortNo)
{
    const QString device = qEnvironmentVariable(qPrintable(QStringLiteral("VELMORA_COM%1").arg(comPortNo)));
    if (!device.isEmpty())
        return device;
    return QStringLiteral("/dev/ttyS%1").arg(comPortNo - 1);
}

void TDS200::openTrafficFiles()
{
    if (m_rawFile.isOpen() && m_trafficFile.isOpen())
        return;
    ensureProgramSubFolder(QStringLiteral("Actions"));
    const QDate date = m_programDate.programDate();

    // Appended to, so a restart or a reconnect on the same day keeps the day's bytes.
    if (!m_rawFile.isOpen()) {
        m_rawFile.setFileName(trafficFilePath(date, "_ds200_velmora_rx.bin"));
        m_rawFile.open(QIODevice::Append);
    }
    if (!m_trafficFile.isOpen()) {
        m_trafficFile.setFileName(trafficFilePath(date, "_ds200_velmora.log"));
        if (m_trafficFile.open(QIODevice::Append)) {
            const QString stars(20, QLatin1Char('*'));
            const QString header = QLatin1String("\r\n") + stars + QLatin1String("\r\n")
                + formatDateTime(Clock::instance().now()) + QLatin1String("\r\n") + stars
                + QLatin1String("\r\n");
            m_trafficFile.write(CodePage::fromUnicode(header));
            m_trafficFile.flush();
        }
    }
}

bool TDS200::openPort(quint8 comPortNo)
{
    m_port.setPortName(comPortDevice(comPortNo));
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void TDS200::prepareLine()
{
    // A pseudo-terminal has no modem lines: RTS and DTR fail there and are ignored.
    m_port.setRequestToSend(true);
    m_port.setDataTerminalReady(false);
    m_port.clear(QSerialPort::Output);
    m_port.clear(QSerialPort::Input);
    m_port.clearError();
}

bool TDS200::writeHandshakeByte(char byte)
{
    if (m_port.write(&byte, 1) != 1)
        return false;
    m_port.flush();
    if (m_port.bytesToWrite() == 0)
        return true;
    m_port.clear(QSerialPort::Output);
    return false;
}

bool TDS200::waitForByte(char wanted, qint64 waitMs)
{
    const Clock& clock = Clock::instance();
    const qint64 start = clock.tickMs();
    for (;;) {
        char byte = 0;
        while (m_port.getChar(&byte)) {
            if (byte == wanted)
                return true;
        }
        const qint64 elapsed = clock.tickMs() - start;
        if (elapsed >= waitMs)
            return false;
        m_port.waitForReadyRead(static_cast<int>(std::min<qint64>(waitMs - elapsed, PollSliceMs)));
    }
}

void TDS200::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged(connected);
}

int TDS200::tConnect(quint8 comPortNo)
{
    setConnected(false); // down while the handshake runs, and after it when it fails
    openTrafficFiles(); // after a tDisconnect the day's files are open again
    if (!m_port.isOpen() && !openPort(comPortNo))
        return -1;
    prepareLine();

    int result = -2;
    bool written = writeHandshakeByte(FrameFormat::Enq);
    if (written && waitForByte(FrameFormat::Ack, HandshakeWaitMs)
        && waitForByte(FrameFormat::Enq, HandshakeWaitMs)) {
        written = writeHandshakeByte(FrameFormat::Ack);
        result = 0;
    }
    if (!written)
        result = -5;
    if (result == 0 && m_rawFile.isOpen())
        emit startReceiving();
    setConnected(result == 0);
    return result;
}

void TDS200::tDisconnect()
{
    setConnected(false);
    emit stopReceiving();
    if (m_rawFile.isOpen())
        m_rawFile.close();
    if (m_trafficFile.isOpen())
        m_trafficFile.close();
    if (m_port.isOpen())
        m_port.close();
}

void TDS200::tSend(const QString& buf)
{
    const QByteArray bytes = FrameFormat::frame(FrameFormat::textBytes(buf));
    if (m_port.isOpen()) {
        m_port.write(bytes);
        m_port.flush();
    }
    tLog(bytes, static_cast<int>(bytes.size()), true);
}

void TDS200::tLog(QByteArrayView buf, int count, bool tx)
{
    emit frameListLine(writeTrafficLine(buf, count, tx));
}

void TDS200::tLog(const ReceivedFrame& frame)
{
    const QByteArray bytes = frame.text + frame.checksum;
    emit frameReceived(frame, writeTrafficLine(bytes, int(bytes.size()), false));
}

const QString& TDS200::writeTrafficLine(QByteArrayView buf, int count, bool tx)
{
    QByteArray line = tx ? "F: " : "S: ";
    if (count == -1) {
        line += "<ACK>";
    } else if (count == -2) {
        line += "<NAK>";
    } else {
        // Text and checksum: after the STX up to the ETX when sent, from the start when received.
        const qsizetype offset = tx ? 1 : 0;
        const qsizetype wanted = tx ? count - 2 : count;
        const qsizetype length = std::clamp<qsizetype>(wanted, 0, std::max<qsizetype>(buf.size() - offset, 0));
        const QByteArrayView frame = buf.sliced(std::min(offset, buf.size()), length);
        const QByteArrayView sum = frame.last(std::min<qsizetype>(2, frame.size()));
        const QByteArrayView text = frame.first(frame.size() - sum.size());
        line += "<STX>";
        // The record without its line end: CR LF, or whatever run of CR and LF the text
        // ends in (none included), so a frame with another line end loses no character.
        QByteArrayView recordView = text;
        while (!recordView.isEmpty() && (recordView.back() == '\r' || recordView.back() == '\n'))
            recordView.chop(1);
        // A control byte inside the record would cut or garble the line, and every table
        // and file the record reaches: it is kept as "?".
        QByteArray record = recordView.toByteArray();
        for (char& byte : record) {
            if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
                byte = '?';
        }
        line += record;
        line += "\\r\\n";
        line += sum;
        line += "<ETX>";
    }
    line += "\r\n";

    m_fszLog = CodePage::toUnicode(line);
    if (m_trafficFile.isOpen()) {
        m_trafficFile.write(line);
        m_trafficFile.flush();
    }
    return m_fszLog;
}

} // namespace velmora
