/*
 * Cuts SQL text into tokens in one pass from left to right. Each turn of the loop skips a blank or
 * a comment, or picks a token kind from the character at hand and the one after it, then resumes
 * where that token ends. Tokens keep their start and end index in the source, and UserCondition
 * finds dropped comments by the gaps these leave. A Refusal carries the index where the refused
 * piece began, from which TsqlTranslator works out line and column.
 */
#include "core/data/TsqlTokenizer.h"

#include <cctype>

namespace velmora::tsql {
namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

// Digits, $ and @ may continue a word but not start one, so 1A splits into a Number and a Word
// while A1 is one Word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

// Index past a run closed by `close`, where a doubled close character stays inside; the
// text between, with the doubling undone, goes to value. -1 when it is not closed.
qsizetype closeOf(const QString& s, qsizetype from, QChar close, QString* value)
{
    qsizetype i = from;
    while (i < s.size()) {
        if (s.at(i) == close) {
            // Read from index 1 of 'a''b', the pair at 2 and 3 adds one quote and the scan goes
            // on; the quote at 5 ends it, giving a'b and index 6.
            if (i + 1 < s.size() && s.at(i + 1) == close) {
                value->append(close);
                i += 2;
                continue;
            }
            return i + 1;
        }
        value->append(s.at(i));
        ++i;
    }
    return -1;
}

} // namespace

std::vector<Token> tokenize(const QString& s, bool binaryLiterals)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Past the end this gives a null character, which matches none of the characters tested, so
    // looking one or two places ahead needs no bounds check.
    const auto at = [&s, n](qsizetype k) { return k < n ? s.at(k) : QChar(); };
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && at(i + 1) == u'-') {
            // A line comment also ends at a lone CR: stored statements begin with a comment
            // line ended by CR alone ("--- ... kayıt \r").
            qsizetype end = i + 2;
            while (end < n && s.at(end) != u'\n' && s.at(end) != u'\r')
                ++end;
            // With CR LF the comment stops at the CR, and the LF left over is skipped as a blank
            // on the next turn.
            i = end < n ? end + 1 : n;
            continue;
        }
        if (c == u'/' && at(i + 1) == u'*') {
            int nesting = 1;
            qsizetype k = i + 2;
            while (k < n && nesting > 0) {
                if (s.at(k) == u'/' && at(k + 1) == u'*') {
                    ++nesting;
                    k += 2;
                } else if (s.at(k) == u'*' && at(k + 1) == u'/') {
                    --nesting;
                    k += 2;
                } else {
                    ++k;
                }
            }
            if (nesting > 0)
                throw Refusal{QStringLiteral("kapanmayan açıklama"), int(i)};
            i = k;
            continue;
        }
        Token t;
        t.pos = int(i);
        qsizetype end = i + 1;
        // Must come before the word branch, or N'abc' would split into the Word N and a String.
        if (c == u'\'' || ((c == u'N' || c == u'n') && at(i + 1) == u'\'')) {
            t.kind = Token::String;
            t.unicode = c != u'\'';
            end = closeOf(s, c == u'\'' ? i + 1 : i + 2, QLatin1Char('\''), &t.text);
            if (end < 0)
                throw Refusal{QStringLiteral("kapanmayan metin"), int(i)};
        } else if (c == u'[' || c == u'"') {
            t.kind = Token::Name;
            end = closeOf(s, i + 1, c == u'[' ? QLatin1Char(']') : QLatin1Char('"'), &t.text);
            if (end < 0)
                throw Refusal{QStringLiteral("kapanmayan ad"), int(i)};
            // A quoted name keeps its case in text as well, unlike a Word, whose text is
            // upper-cased.
            t.raw = t.text;
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            t.kind = Token::Number;
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
                if (!binaryLiterals)
                    throw Refusal{QStringLiteral("onaltılık sayı"), int(i)};
                end = i + 2;
                // toLatin1 gives 0 for a character outside Latin-1, which ends the run, and the
                // cast keeps the argument within the range isxdigit accepts.
                while (end < n && std::isxdigit(static_cast<unsigned char>(s.at(end).toLatin1())))
                    ++end;
            }
            while (end < n && (s.at(end).isDigit() || s.at(end) == u'.'))
                ++end;
            // The e is taken only when a digit follows, directly or after a sign: 1e+5 is one
            // Number, while 1e gives the Number 1 and the Word E.
            if ((at(end) == u'e' || at(end) == u'E')
                && (at(end + 1).isDigit() || ((at(end + 1) == u'+' || at(end + 1) == u'-') && at(end + 2).isDigit()))) {
                end += 2;
                while (end < n && s.at(end).isDigit())
                    ++end;
            }
            t.text = s.mid(i, end - i);
        } else if (c == u'@') {
            t.kind = Token::Variable;
            while (end < n && (isWordChar(s.at(end)) || s.at(end) == u'@'))
                ++end;
            t.text = s.mid(i, end - i).toUpper();
            t.raw = s.mid(i, end - i);
        } else if (c == u'?' || (c == u':' && isWordStart(at(i + 1)))) {
            // A colon gets here only with a word start after it; any other colon becomes Punct.
            t.kind = Token::Parameter;
            if (c == u':') {
                while (end < n && isWordChar(s.at(end)))
                    ++end;
            }
            t.text = s.mid(i, end - i);
        } else if (isWordStart(c)) {
            t.kind = Token::Word;
            while (end < n && isWordChar(s.at(end)))
                ++end;
            t.raw = s.mid(i, end - i);
            t.text = t.raw.toUpper();
        } else {
            t.kind = Token::Punct;
            static const char* const pairs[] = {"<>", "!=", "!<", "!>", "<=", ">=", "||"};
            t.text = QString(c);
            // When no pair fits, the single character stands as the token: <= is one token, =< is
            // two.
            for (const char* p : pairs) {
                if (c == QLatin1Char(p[0]) && at(i + 1) == QLatin1Char(p[1])) {
                    t.text = QString::fromLatin1(p);
                    end = i + 2;
                    break;
                }
            }
        }
        t.end = int(end);
        tokens.push_back(std::move(t));
        i = end;
    }
    Token last;
    // The closing token is empty and sits at the text's length, so the list always has an element:
    // blank text gives this one alone.
    last.pos = int(n);
    last.end = int(n);
    tokens.push_back(last);
    return tokens;
}

} // namespace velmora::tsql
