/*
 * Turns the command list file and the operator's memo into command texts, working on strings
 * alone. Both sources share the line splitter but treat blank lines differently.
 */
#include "exchange/frontoffice/CommandList.h"

#include "exchange/frontoffice/CommandText.h"

#include <QRegularExpression>

namespace velmora::CommandList {

namespace {

QStringList splitLines(const QString& text)
{
    // The pair must come first in the pattern, or each CR LF would split twice and add an empty
    // line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

} // namespace

QStringList entries(const QString& fileText)
{
    QStringList result;
    for (const QString& line : splitLines(fileText)) {
        const QString entry = withoutTrailingBlanks(line);
        if (!entry.isEmpty())
            result.append(entry);
    }
    return result;
}

QString entryCommand(const QString& entry)
{
    // Without a bracket indexOf gives -1, so start becomes 0. For "Uyandır (G 101 07:30)" start is
    // 9 and length 21 - 9 - 1 = 11.
    const qsizetype start = entry.indexOf(QLatin1Char('(')) + 1;
    const qsizetype length = entry.size() - start - 1;
    return length > 0 ? entry.mid(start, length) : QString();
}

std::optional<QString> listedCommand(const QString& entry)
{
    const QString command = entryCommand(entry);
    if (command.isEmpty())
        return std::nullopt;
    return CommandText::freeText(command);
}

QStringList freeCommands(const QString& memoText)
{
    QStringList commands;
    for (const QString& line : splitLines(memoText)) {
        // A line holding only spaces is not empty and is sent, whereas entries drops it.
        if (!line.isEmpty())
            commands.append(CommandText::freeText(line));
    }
    return commands;
}

} // namespace velmora::CommandList
