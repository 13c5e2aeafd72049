/*
 * Rewrites a statement in one pass from left to right, copying its text and putting "?" in place
 * of each marker while the marker's name goes into the list. Quoted runs, bracketed names and
 * comments are recognised before markers and copied whole, so a colon inside them is not looked
 * at. A run that is never closed reaches to the end of the statement.
 */
#include "platform/dataset/SqlParameters.h"

namespace velmora {
namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run that starts at i with the quote character q ("''" stays inside).
qsizetype skipQuoted(const QString& s, qsizetype i, QChar close)
{
    ++i;
    while (i < s.size()) {
        if (s.at(i) == close) {
            // A doubled quote belongs to the text, so in 'it''s' the scan steps over both and ends
            // at the last one. A bracket ends at its first "]".
            if (close != QLatin1Char(']') && i + 1 < s.size() && s.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

} // namespace

PositionalSql toPositionalParameters(const QString& sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        qsizetype end = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            end = skipQuoted(sql, i, c);
        else if (c == QLatin1Char('['))
            end = skipQuoted(sql, i, QLatin1Char(']'));
        else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? sql.size() : end;
        } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QLatin1String("/*")) {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql.at(i + 1))
                   && (i == 0 || (sql.at(i - 1) != QLatin1Char(':') && !isNameChar(sql.at(i - 1))))) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            // A name used twice is listed twice, which keeps names and marks in step: "A = :ID OR
            // B = :ID" lists ID, ID.
            out.names.append(sql.mid(i + 1, j - i - 1));
            out.sql.append(QLatin1Char('?'));
            i = j;
            continue;
        }
        if (end > i) {
            out.sql.append(QStringView(sql).mid(i, end - i));
            i = end;
        } else {
            out.sql.append(c);
            ++i;
        }
    }
    return out;
}

} // namespace velmora
