#include "exchange/records/DayCarryOver.h"

#include "core/logs/ErrorLog.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/ExceptionText.h"
#include "exchange/records/FrameJournal.h"
#include "exchange/records/RecordHandlers.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

QString withoutMarker(const QString& line)
{
    if (line.startsWith(FrameList::HandledMarker) || line.startsWith(FrameList::OldFailedMarker))
        return line.mid(2);
    return line;
}

} // namespace

DayCarryOver::DayCarryOver(DayFiles& dayFiles)
    : m_dayFiles(dayFiles)
{
}

QList<DayCarryOver::EarlierDay> DayCarryOver::openEarlierDays(const FrameJournal& journal) const
{
    QList<EarlierDay> earlier;
    if (!m_dayFiles.date().isValid())
        return earlier;
    const QFileInfo todayFile(m_dayFiles.filePath(DayFiles::FrameList));
    const QDir folder = todayFile.dir();
    // Each line of today's list matches one line of equal text from an earlier day: the copy
    // a move left there before its old file was closed.
    QHash<QString, int> present;
    const FrameList& today = journal.list();
    for (qsizetype i = 0; i < today.size(); ++i)
        ++present[withoutMarker(today.textAt(i))];
    QList<std::pair<QDate, QString>> days;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.snt"), QStringLiteral("*.SNT")}, QDir::Files)) {
        const QDate day = parseShortDate(info.completeBaseName());
        if (day.isValid() && day < m_dayFiles.date())
            days.append({day, info.filePath()});
    }
    std::sort(days.begin(), days.end());
    for (const auto& [day, path] : days) {
        QFile file(path);
        // A closed day ends in DayClosedLine; only its last bytes are read.
        const QByteArray closed = DayFiles::fileText({DayClosedLine});
        if (file.open(QIODevice::ReadOnly) && file.size() >= closed.size() && file.seek(file.size() - closed.size())
            && file.read(closed.size()) == closed)
            continue;
        QStringList lines;
        try {
            lines = FrameJournal::fold(DayFiles::loadFile(path));
        } catch (const AppError& e) {
            WriteErrorLog(e.message());
            continue;
        }
        EarlierDay open{day, path, {}, {}};
        for (const QString& line : std::as_const(lines)) {
            const QString text = withoutMarker(line);
            if (ReceivedFrame::kindOfLine(text) == RecordKind::None)
                continue;
            if (line.startsWith(FrameList::HandledMarker)) {
                ++open.marks[text];
                continue;
            }
            if (int& n = present[text]; n > 0) {
                --n;
                continue;
            }
            open.pending.append(text);
        }
        earlier.append(open);
    }
    return earlier;
}

void DayCarryOver::close(const EarlierDay& day)
{
    QStringList lines;
    for (const QString& line : day.pending)
        lines.append(FrameList::HandledMarker + line);
    lines.append(DayClosedLine);
    QString error;
    if (!FileWriter::appendFile(day.path, DayFiles::fileText(lines), true, &error))
        WriteErrorLog(QStringLiteral("%1 dosyası kapatılamadı: %2").arg(day.path, error));
}

bool DayCarryOver::carry(RecordHandlers& handlers, FrameJournal& journal)
{
    const QList<EarlierDay> earlier = openEarlierDays(journal);
    QStringList texts; // as today's file gets them
    QList<bool> booked;
    QStringList bookedKeys;
    for (const EarlierDay& day : earlier) {
        if (day.pending.isEmpty())
            continue;
        QHash<QString, QString> keys; // by text
        for (const QString& text : day.pending)
            keys.insert(text, FrameList::frameKey(text));
        // Each mark in the day's file stands for one booking of the day; rows beyond the
        // marks are bookings whose mark was lost. Equal lines stand for equal records.
        const QHash<QString, int> rows = handlers.bookedFrames(day.day, keys.values());
        QHash<QString, int> lost;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            lost.insert(it.key(), rows.value(it.value()) - day.marks.value(it.key()));
        for (const QString& text : day.pending) {
            const bool wasBooked = lost[text]-- > 0;
            texts.append(text);
            booked.append(wasBooked);
            if (wasBooked)
                bookedKeys.append(keys.value(text));
        }
    }
    if (!texts.isEmpty()) {
        try {
            // Today's file takes them with what is known of them, before anything can book
            // them under today; only then are they marked in the files they came from.
            journal.appendCarried(texts, booked);
        } catch (const AppError&) {
            return false; // the fault is logged and shown; they wait in their files
        }
        try {
            // Today's rows count the bookings whose marks today's file now holds.
            handlers.recordFrames(m_dayFiles.date(), bookedKeys);
        } catch (...) {
            WriteErrorLog(QStringLiteral("Santral kayıtları işlendi olarak yazılamadı: %1").arg(exceptionText(std::current_exception())));
        }
    }
    for (const EarlierDay& day : earlier)
        close(day);
    m_due = false;
    return true;
}

} // namespace velmora
