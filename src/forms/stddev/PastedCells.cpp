#include "forms/stddev/PastedCells.h"

#include "platform/SpreadsheetText.h"

namespace velmora {

namespace {

bool endsCell(QChar c)
{
    return c == u'\t' || c == u'\r' || c == u'\n';
}

// A quoted cell starting at pos: its text and the position after its closing quote, or
// false when the quotes do not enclose a whole cell.
bool readQuoted(const QString& text, qsizetype pos, QString* cell, qsizetype* next)
{
    QString value;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        if (text.at(i) != u'"') {
            value += text.at(i);
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == u'"') {
            value += u'"';
            ++i;
            continue;
        }
        if (i + 1 < text.size() && !endsCell(text.at(i + 1)))
            return false;
        *cell = value;
        *next = i + 1;
        return true;
    }
    return false;
}

} // namespace

QList<QStringList> PastedCells::lines(const QString& text)
{
    QList<QStringList> result;
    QStringList line;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    const auto endLine = [&] {
        if (line.size() > 1 && line.last().isEmpty())
            line.removeLast();
        result.append(line);
        line.clear();
    };
    while (pos < n) {
        QString cell;
        qsizetype next = pos;
        if (text.at(pos) != u'"' || !readQuoted(text, pos, &cell, &next)) {
            next = pos;
            while (next < n && !endsCell(text.at(next)))
                ++next;
            cell = text.mid(pos, next - pos);
        }
        // Rows copied from a list carry "'" before a text a spreadsheet would read as a formula.
        line.append(SpreadsheetText::undefused(cell));
        pos = next;
        if (pos >= n)
            break;
        const QChar separator = text.at(pos++);
        if (separator == u'\t') {
            if (pos >= n)
                line.append(QString()); // the empty cell after a final TAB
            continue;
        }
        if (separator == u'\r' && pos < n && text.at(pos) == u'\n')
            ++pos;
        endLine();
    }
    if (!line.isEmpty())
        endLine();
    return result;
}

} // namespace velmora
