/*
 * Turns the raw text of an FTP folder listing into FtpEntry values. Both parsers take their lines
 * from textLines(), pass over lines they cannot read instead of failing, and drop the "." and ".."
 * entries. Empty text gives an empty list.
 */
#include "platform/net/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {

namespace {

// Accepts both CRLF and bare LF line ends and leaves out empty lines, such as the one after the
// final break.
QStringList textLines(const QByteArray& text)
{
    QStringList lines;
    for (const QByteArray& raw : text.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

bool isDotEntry(const QString& name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace

QList<FtpEntry> ParseMlsdListing(const QByteArray& text)
{
    QList<FtpEntry> entries;
    for (const QString& line : textLines(text)) {
        // The first blank ends the facts; later ones belong to the name. "type=dir;size=0; my
        // docs" gives the name "my docs".
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        FtpEntry entry;
        entry.name = line.mid(blank + 1);
        QString type;
        for (const QString& fact : line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Lowered because fact names are case-insensitive: "Type=dir" counts as well.
            const QString key = fact.section(QLatin1Char('='), 0, 0).toLower();
            const QString value = fact.section(QLatin1Char('='), 1);
            if (key == QLatin1String("type"))
                type = value.toLower();
            else if (key == QLatin1String("size"))
                entry.size = value.toLongLong();
        }
        // The type is tested besides the name, since a server may list the folder itself under its
        // full path instead of ".".
        if (type == QLatin1String("cdir") || type == QLatin1String("pdir") || isDotEntry(entry.name))
            continue;
        entry.isFolder = type == QLatin1String("dir");
        entries << entry;
    }
    return entries;
}

QList<FtpEntry> ParseListListing(const QByteArray& text)
{
    // Captures kind, size and name. "-rw-r--r-- 1 u g 512 Jan 01 12:00 a b.txt" gives "-", "512"
    // and "a b.txt". One blank separates time and name, so further leading blanks stay in the
    // name.
    static const QRegularExpression unixLine(
        QStringLiteral(R"(^([-dlbcps])[-rwxsStT]{9}\S*\s+\d+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+\S+\s+\S+\s(.+)$)"));
    // Captures "<DIR>" or the size, then the name.
    static const QRegularExpression dosLine(
        QStringLiteral(R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:[AP]M)?\s+(<DIR>|\d+)\s+(.+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<FtpEntry> entries;
    for (const QString& line : textLines(text)) {
        FtpEntry entry;
        if (const QRegularExpressionMatch m = unixLine.match(line); m.hasMatch()) {
            const QChar kind = m.captured(1).at(0);
            entry.isFolder = kind == QLatin1Char('d');
            entry.size = m.captured(2).toLongLong();
            entry.name = m.captured(3);
            // Only links are cut at the arrow, as an ordinary file name may contain " -> ". A link
            // is listed as a file, whatever it points to.
            if (kind == QLatin1Char('l')) {
                const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
                if (arrow >= 0)
                    entry.name.truncate(arrow);
            }
        } else if (const QRegularExpressionMatch d = dosLine.match(line); d.hasMatch()) {
            entry.isFolder = d.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
            entry.size = entry.isFolder ? -1 : d.captured(1).toLongLong();
            entry.name = d.captured(2);
        } else {
            continue;
        }
        if (!isDotEntry(entry.name))
            entries << entry;
    }
    return entries;
}

} // namespace velmora
