/*
 * Splits SQL text into tokens that keep blanks and comments, then walks them once and builds the
 * SQLite text, copying whatever matches no rule as it stands. Rewriter::run() hands each token to
 * step(), which passes words and signs on to word() and punct(); these look ahead or back over
 * blanks to recognise a form. A handler that swallows tokens leaves m_i on the last one swallowed,
 * since the loop itself moves on by one. A TOP count is stored under its parenthesis depth until
 * that level ends, and a small state tells column names from types in table definitions. No SQL is
 * refused here.
 */
#include "core/data/TsqlRewriter.h"

#include "core/data/SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace velmora {
namespace {

enum class Kind { Space, Comment, Word, Number, String, Bracket, Quoted, Punct };

// Unlike velmora::tsql::Token, the text keeps its delimiters, as in "[int]" or "N'x'", and blanks
// are tokens, so joining all the texts gives the input back.
struct Token {
    Kind kind;
    QString text;
};

bool isWordStart(QChar c)
{
    // "@" and "#" count as letters, so a variable "@id" or a temporary table "#t" is one word.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

// Index past a run closed by `close`, where a doubled close character stays inside.
qsizetype closeOf(const QString& s, qsizetype from, QChar close)
{
    // `from` lies just past the opening sign. In 'it''s' with from = 1, the pair at 3 and 4 is
    // stepped over and the sign at 6 closes, giving 7.
    qsizetype i = from;
    while (i < s.size()) {
        if (s.at(i) == close) {
            if (i + 1 < s.size() && s.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed run takes the rest of the text, so the caller still gets a valid end.
    return s.size();
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        // A token is at least one character long, so the loop always moves forward; a sign that no
        // branch takes stays a one-character Punct.
        qsizetype end = i + 1;
        Kind kind = Kind::Punct;
        if (c.isSpace()) {
            while (end < n && s.at(end).isSpace())
                ++end;
            kind = Kind::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            // The line break is left out of the comment and starts the next Space token.
            end = s.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            kind = Kind::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            int nesting = 1; // T-SQL comments nest
            end = i + 2;
            while (end < n && nesting > 0) {
                if (s.mid(end, 2) == QLatin1String("/*")) {
                    ++nesting;
                    end += 2;
                } else if (s.mid(end, 2) == QLatin1String("*/")) {
                    --nesting;
                    end += 2;
                } else {
                    ++end;
                }
            }
            kind = Kind::Comment;
        } else if (c == QLatin1Char('\'')) {
            end = closeOf(s, i + 1, QLatin1Char('\''));
            kind = Kind::String;
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s.at(i + 1) == QLatin1Char('\'')
                   && (i == 0 || !isWordChar(s.at(i - 1)))) {
            // Tested ahead of the word branch, which would otherwise split N'x' into a word N and
            // a literal. The N stays in the text until step() cuts it off.
            end = closeOf(s, i + 2, QLatin1Char('\''));
            kind = Kind::String;
        } else if (c == QLatin1Char('[')) {
            end = closeOf(s, i + 1, QLatin1Char(']'));
            kind = Kind::Bracket;
        } else if (c == QLatin1Char('"')) {
            end = closeOf(s, i + 1, QLatin1Char('"'));
            kind = Kind::Quoted;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            // Only digits and dots belong here: "1e5" becomes the number "1" and the word "e5",
            // which come out side by side again.
            while (end < n && (s.at(end).isDigit() || s.at(end) == QLatin1Char('.')))
                ++end;
            kind = Kind::Number;
        } else if (isWordStart(c)) {
            while (end < n && isWordChar(s.at(end)))
                ++end;
            kind = Kind::Word;
        }
        tokens.push_back({kind, s.mid(i, end - i)});
        i = end;
    }
    return tokens;
}

class Rewriter {
public:
    explicit Rewriter(const QString& sql) : m_t(tokenize(sql)) {}

    QString run()
    {
        for (m_i = 0; m_i < size(); ++m_i)
            step();
        // Writes the counts of SELECTs that no ")" or ";" has ended.
        flushLimitsFrom(0);
        return m_out;
    }

private:
    int size() const { return static_cast<int>(m_t.size()); }
    const Token& at(int i) const { return m_t[static_cast<size_t>(i)]; }
    bool isPunct(int i, char c) const { return i < size() && at(i).kind == Kind::Punct && at(i).text == QLatin1Char(c); }
    // An index past the end gives an empty text, so look-ahead needs no test of its own.
    // QString::toUpper() follows no locale, so "i" becomes "I" on a Turkish system too.
    QString upper(int i) const { return i < size() ? at(i).text.toUpper() : QString(); }
    bool isString(int i) const { return i >= 0 && i < size() && at(i).kind == Kind::String; }
    bool isWord(int i, const char* word) const
    {
        return i < size() && at(i).kind == Kind::Word && upper(i) == QLatin1String(word);
    }

    // Next token that is not blank or a comment.
    int sig(int from) const
    {
        // Gives size() when nothing but blanks is left; isPunct(), isWord() and upper() accept
        // that index.
        int i = from;
        while (i < size() && (at(i).kind == Kind::Space || at(i).kind == Kind::Comment))
            ++i;
        return i;
    }

    int prevSig(int from) const
    {
        // Gives -1 when nothing stands before.
        int i = from;
        while (i >= 0 && (at(i).kind == Kind::Space || at(i).kind == Kind::Comment))
            --i;
        return i;
    }

    // Index of the ")" matching the "(" at open, or -1.
    int matching(int open) const
    {
        // Parentheses inside literals, quoted names and comments are part of those tokens and do
        // not count.
        int depth = 0;
        for (int i = open; i < size(); ++i) {
            if (isPunct(i, '('))
                ++depth;
            else if (isPunct(i, ')') && --depth == 0)
                return i;
        }
        return -1;
    }

    // "(" hint [, hint]* ")" at open: the index of its ")", else -1.
    int hintList(int open) const
    {
        static const QSet<QString> hints = {
            QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
            QStringLiteral("READPAST"), QStringLiteral("ROWLOCK"), QStringLiteral("PAGLOCK"),
            QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"), QStringLiteral("UPDLOCK"),
            QStringLiteral("XLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("NOWAIT"),
            QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("NOEXPAND"),
        };
        if (!isPunct(open, '('))
            return -1;
        // Empty parentheses are no hint list, so a call such as "GETDATE()" keeps them.
        bool any = false;
        for (int i = sig(open + 1); i < size(); i = sig(i + 1)) {
            if (isPunct(i, ')'))
                return any ? i : -1;
            if (isPunct(i, ','))
                continue;
            // One word outside the set rejects the whole list, so "(NOLOCK, x)" stays as written.
            if (at(i).kind != Kind::Word || !hints.contains(upper(i)))
                return -1;
            any = true;
        }
        return -1;
    }

    void put(int i) { m_out += at(i).text; }
    void putRange(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            put(i);
    }

    void flushLimitsFrom(int depth)
    {
        // keys() is a copy, so take() may remove entries during the loop. Deepest first, because
        // an inner SELECT ends before the one around it.
        QList<int> depths = m_limits.keys();
        std::sort(depths.begin(), depths.end(), std::greater<int>());
        for (int d : depths) {
            if (d >= depth)
                m_out += QStringLiteral(" LIMIT ") + m_limits.take(d);
        }
    }

    bool isTextType(const QString& word) const
    {
        static const QSet<QString> types = {
            QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
            QStringLiteral("NVARCHAR"), QStringLiteral("TEXT"), QStringLiteral("NTEXT"),
            QStringLiteral("SYSNAME"),
        };
        return types.contains(word);
    }

    // At a column's type word: writes the type, its size, and the collation for text types.
    // A type in brackets loses them: SQLite reads "[nvarchar](15)" as the type "nvarchar](15".
    void columnType()
    {
        QString type = upper(m_i);
        const QString inner = at(m_i).text.mid(1, at(m_i).text.size() - 2);
        // Brackets come off only when the name inside is a single plain word; "[my type]" would
        // fall into two words without them.
        const bool bracketed = at(m_i).kind == Kind::Bracket
            && std::all_of(inner.begin(), inner.end(), [](QChar c) { return isWordChar(c); }) && !inner.isEmpty();
        if (at(m_i).kind == Kind::Bracket)
            type = type.mid(1, type.size() - 2);
        const bool text = isTextType(type);
        if (bracketed)
            m_out += inner;
        else
            put(m_i);
        int next = sig(m_i + 1);
        if (isPunct(next, '(')) {
            const int close = matching(next);
            if (close > 0) {
                const int inner = sig(next + 1);
                const bool max = isWord(inner, "MAX") && sig(inner + 1) == close;
                // "nvarchar(15)" keeps its size, while "nvarchar(MAX)" comes out as "nvarchar".
                if (!max)
                    putRange(m_i + 1, close);
                // Jumping to the ")" keeps the size away from punct(): the depth stays balanced,
                // and the comma in "decimal(18, 2)" does not start a new column. A constraint
                // "PRIMARY KEY (a, b)" takes this path as well, with PRIMARY read as the name and
                // KEY as the type, and its list is copied whole.
                m_i = close;
                next = sig(m_i + 1);
            }
        }
        if (text && !isWord(next, "COLLATE"))
            m_out += QStringLiteral(" COLLATE ") + SqlDialect::collationName();
        // What follows the type, such as NOT NULL or DEFAULT, is handled as ordinary tokens until
        // the next column starts.
        m_column = Column::None;
    }

    void step()
    {
        const Token& tk = at(m_i);
        switch (tk.kind) {
        case Kind::String:
            // A literal that does not begin with a quote has the N prefix, which is cut off.
            m_out += tk.text.startsWith(QLatin1Char('\'')) ? tk.text : tk.text.mid(1);
            return;
        case Kind::Space:
        case Kind::Comment:
        case Kind::Number:
            put(m_i);
            return;
        case Kind::Bracket:
        case Kind::Quoted:
            if (tk.kind == Kind::Bracket && tk.text.toUpper() == QLatin1String("[DBO]") && isPunct(m_i + 1, '.')
                && !isPunct(m_i - 1, '.')) {
                // Stops on the dot, so the loop passes over it as well: "[dbo].[T]" becomes "[T]".
                ++m_i;
                return;
            }
            if (m_column == Column::Type && tk.kind == Kind::Bracket) {
                columnType();
                return;
            }
            put(m_i);
            if (m_column == Column::Name)
                m_column = Column::Type;
            return;
        case Kind::Punct:
            punct();
            return;
        case Kind::Word:
            word();
            return;
        }
    }

    void punct()
    {
        const QString& p = at(m_i).text;
        if (p == QLatin1String("(")) {
            const int prev = prevSig(m_i - 1);
            const int close = hintList(m_i);
            // The list must follow a name, since a bare hint stands right after its table or
            // alias.
            if (close > 0 && prev >= 0
                && (at(prev).kind == Kind::Word || at(prev).kind == Kind::Bracket || at(prev).kind == Kind::Quoted)) {
                m_i = close; // a bare table hint: "T (NOLOCK)"
                return;
            }
            ++m_depth;
            if (m_createTable && m_depth == m_createDepth + 1)
                m_column = Column::Name;
        } else if (p == QLatin1String(")")) {
            // Comes before the sign is written and the depth lowered: "(SELECT TOP 1 a FROM t)"
            // becomes "(SELECT a FROM t LIMIT 1)".
            if (m_limits.contains(m_depth))
                m_out += QStringLiteral(" LIMIT ") + m_limits.take(m_depth);
            // This ")" ends the column list, so later commas no longer start a column.
            if (m_createTable && m_depth == m_createDepth + 1)
                m_createTable = false;
            --m_depth;
        } else if (p == QLatin1String(",")) {
            if (m_createTable && m_depth == m_createDepth + 1)
                m_column = Column::Name;
        } else if (p == QLatin1String("+") && (isString(prevSig(m_i - 1)) || isString(sig(m_i + 1)))) {
            // T-SQL joins texts with "+", which SQLite reads as a sum: with a text literal on
            // either side it is a join. A join of two columns stays a sum.
            m_out += QStringLiteral("||");
            return;
        } else if (p == QLatin1String(";")) {
            // The counts must be written before the ";", and the definition state must not reach
            // the next statement.
            flushLimitsFrom(m_depth);
            m_createTable = m_alterTable = false;
            m_column = Column::None;
        }
        put(m_i);
    }

    void word()
    {
        const QString up = upper(m_i);
        if (up == QLatin1String("DBO") && isPunct(m_i + 1, '.') && !isPunct(m_i - 1, '.')) {
            ++m_i;
            return;
        }
        if (up == QLatin1String("WITH")) {
            // A common table expression, "WITH x AS (..)", has a name here instead of "(", so
            // hintList() gives -1 and the word stays.
            const int close = hintList(sig(m_i + 1));
            if (close > 0) {
                m_i = close;
                return;
            }
        }
        if (up == QLatin1String("ON") || up == QLatin1String("TEXTIMAGE_ON")) {
            const int next = sig(m_i + 1);
            const bool bracketed = next < size() && at(next).kind == Kind::Bracket
                && at(next).text.toUpper() == QLatin1String("[PRIMARY]");
            // A join's ON falls through and is copied, as is "ON PRIMARY KEY".
            if (bracketed || (isWord(next, "PRIMARY") && !isWord(sig(next + 1), "KEY"))) {
                m_i = next;
                return;
            }
        }
        // The parenthesis tells the call "LEFT(s, 2)" from "LEFT JOIN", which stays a join.
        if (isPunct(sig(m_i + 1), '(')) {
            // Function names SQLite's grammar keeps for itself.
            if (up == QLatin1String("ISNULL")) {
                m_out += QStringLiteral("IFNULL");
                return;
            }
            if (up == QLatin1String("LEFT") || up == QLatin1String("RIGHT")) {
                m_out += QStringLiteral("TSQL_") + up;
                return;
            }
        }
        if (up == QLatin1String("SELECT")) {
            select();
            return;
        }
        if (up == QLatin1String("TABLE")) {
            const int prev = prevSig(m_i - 1);
            if (isWord(prev, "CREATE")) {
                m_createTable = true;
                // The columns stand one level deeper than this; parentheses further in, as in
                // "DEFAULT (0)", do not touch the column state.
                m_createDepth = m_depth;
            } else if (isWord(prev, "ALTER")) {
                m_alterTable = true;
            }
        }
        if (m_column == Column::Type) {
            columnType();
            return;
        }
        put(m_i);
        if (m_alterTable && up == QLatin1String("ADD")) {
            // In "ADD COLUMN c nvarchar(10)" the word COLUMN leaves the state at Name, so c is
            // taken as the name and nvarchar as the type.
            m_column = Column::Name;
        } else if (m_column == Column::Name && !(up == QLatin1String("COLUMN") && isWord(prevSig(m_i - 1), "ADD"))) {
            m_column = Column::Type;
        }
    }

    void select()
    {
        // Traced: "SELECT DISTINCT TOP (5) a FROM t" writes "SELECT DISTINCT a FROM t" and stores
        // "5", which ends up as " LIMIT 5".
        put(m_i);
        int next = sig(m_i + 1);
        if (isWord(next, "DISTINCT") || isWord(next, "ALL"))
            next = sig(next + 1);
        if (!isWord(next, "TOP"))
            return;
        int countFrom = sig(next + 1);
        int countTo = countFrom;
        QString count;
        if (isPunct(countFrom, '(')) {
            countTo = matching(countFrom);
            if (countTo < 0)
                return;
            // The count is copied as written, so it may be an expression or a variable: "TOP (@n)"
            // gives "LIMIT @n".
            for (int i = countFrom + 1; i < countTo; ++i)
                count += at(i).text;
            count = count.trimmed();
        } else if (countFrom < size() && at(countFrom).kind == Kind::Number) {
            count = at(countFrom).text;
        } else {
            // Without a number or "(" after it, TOP may be a column name and is left alone.
            return;
        }
        int last = countTo;
        bool percent = false;
        if (isWord(sig(last + 1), "PERCENT")) {
            percent = true;
            last = sig(last + 1);
        }
        // LIMIT knows no ties: "TOP 3 WITH TIES" becomes a plain LIMIT 3.
        if (isWord(sig(last + 1), "WITH") && isWord(sig(sig(last + 1) + 1), "TIES"))
            last = sig(sig(last + 1) + 1);
        putRange(m_i + 1, next - 1); // blanks and DISTINCT before TOP
        // The parentheses of "TOP (n)" are jumped over and never reach punct(), so m_depth stays
        // right.
        m_i = last;
        if (m_i + 1 < size() && at(m_i + 1).kind == Kind::Space)
            ++m_i;
        // SQLite takes LIMIT after ORDER BY, so the count waits for the end of this level. A
        // percentage is no row count and stores nothing.
        if (!percent)
            m_limits.insert(m_depth, count);
    }

    // What the next name-like token of a table definition is. In "a int NOT NULL, b text" the
    // state is Name at a, Type at int, None up to the comma, then Name again.
    enum class Column { None, Name, Type };

    // Unchanged after construction, so references to a token stay valid while m_i moves.
    std::vector<Token> m_t;
    int m_i = 0;
    QString m_out;
    int m_depth = 0;
    // Parenthesis depth of a SELECT to its TOP count, until the LIMIT is written.
    QHash<int, QString> m_limits;
    bool m_createTable = false;
    // Has a meaning only while m_createTable is set.
    int m_createDepth = 0;
    bool m_alterTable = false;
    Column m_column = Column::None;
};

} // namespace

QString rewriteTsqlForSqlite(const QString& sql)
{
    // A new Rewriter for each call, so no depth, count or column state carries over from one text
    // to the next.
    return Rewriter(sql).run();
}

} // namespace velmora
