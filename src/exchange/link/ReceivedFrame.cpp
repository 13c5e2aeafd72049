/*
 * Derives a record's kind from its first letter, found at the start of a frame's text or right
 * after "<STX>" in a logged line.
 */
#include "exchange/link/ReceivedFrame.h"

namespace velmora {
namespace {

RecordKind kindOfLetter(char letter)
{
    switch (letter) {
    case 'O':
        return RecordKind::RoomStatus;
    case 'B':
        return RecordKind::Minibar;
    case 'K':
        return RecordKind::Call;
    case 'A':
        return RecordKind::WakeUpReport;
    default:
        return RecordKind::Other;
    }
}

} // namespace

RecordKind ReceivedFrame::kindOf(QByteArrayView text)
{
    return text.isEmpty() ? RecordKind::Other : kindOfLetter(text.front());
}

RecordKind ReceivedFrame::kindOfLine(const QString& line)
{
    static const QString exchangeSide = QStringLiteral("S: ");
    static const QString stx = QStringLiteral("<STX>");
    if (!line.startsWith(exchangeSide))
        return RecordKind::None;
    const qsizetype at = line.indexOf(stx, exchangeSide.size());
    if (at < 0)
        return RecordKind::None;
    const qsizetype letter = at + stx.size();
    // A line ending right after "<STX>" gives a null character, which falls to Other.
    const QChar c = letter < line.size() ? line.at(letter) : QChar();
    // Checked before narrowing to char: code 0x014F would be cut to 0x4F, 'O', and pass for
    // RoomStatus.
    return c.unicode() < 0x80 ? kindOfLetter(char(c.unicode())) : RecordKind::Other;
}

} // namespace velmora
