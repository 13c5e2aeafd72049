/*
 * Finds the mail call of a report script without running the script. The text becomes a flat list
 * of tokens, mainBlock narrows that list to the statements of the main block, and find reads the
 * arguments of the first call inside it. Comments disappear and literals become single tokens in
 * the first step, so a call that is commented out or quoted is not taken for a real one.
 */
#include "reports/band/ScriptMailCall.h"

#include <vector>

namespace velmora::ScriptMailCall {

namespace {

struct Token {
    enum class Kind { Word, Text, Char, Symbol };
    Kind kind;
    QString text; // a word upper-cased, a literal's value, a symbol
};

// Pascal tokens, comments and blanks left out.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            // A comment left open swallows the rest of the script; the same holds for the other
            // two comment forms.
            const qsizetype end = s.indexOf(QLatin1Char('}'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('/')) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('(') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*)"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    // Two quotes inside a literal stand for one: 'it''s' gives it's. A single
                    // quote ends the literal.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        value.append(QLatin1Char('\''));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value.append(s.at(i++));
            }
            out.push_back({Token::Kind::Text, value});
        } else if (c == QLatin1Char('#')) {
            qsizetype j = i + 1;
            while (j < n && s.at(j).isDigit())
                ++j;
            // "#65" becomes "A". A number that is missing or too large for 16 bits converts to
            // character 0.
            out.push_back({Token::Kind::Char, QString(QChar(s.mid(i + 1, j - i - 1).toUShort()))});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
                ++j;
            // Pascal ignores case, so words are upper-cased once here and compared with capitals
            // afterwards.
            out.push_back({Token::Kind::Word, s.mid(i, j - i).toUpper()});
            i = j;
        } else {
            out.push_back({Token::Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return out;
}

bool opensBlock(const Token& t)
{
    // CASE and TRY close with END just as BEGIN does; without counting them their END would close
    // the enclosing block too early.
    return t.kind == Token::Kind::Word
           && (t.text == QLatin1String("BEGIN") || t.text == QLatin1String("CASE") || t.text == QLatin1String("TRY"));
}

bool isEnd(const Token& t)
{
    return t.kind == Token::Kind::Word && t.text == QLatin1String("END");
}

// The tokens of the main block: the outermost begin .. end that a "." follows.
std::pair<size_t, size_t> mainBlock(const std::vector<Token>& tokens)
{
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (opensBlock(tokens[i])) {
            if (depth == 0)
                start = i + 1;
            ++depth;
        } else if (isEnd(tokens[i]) && depth > 0) {
            --depth;
            // A procedure's body ends in "end;" and is passed over, while the main block ends in
            // "end.". The range returned leaves out the begin and the end themselves.
            if (depth == 0 && i + 1 < tokens.size() && tokens[i + 1].text == QLatin1String("."))
                return {start, i};
        }
    }
    // An empty range, on which the loop in find does not run.
    return {0, 0};
}

} // namespace

std::optional<QStringList> find(const QString& script)
{
    const std::vector<Token> tokens = tokenize(script);
    const auto [from, to] = mainBlock(tokens);
    for (size_t i = from; i + 1 < to; ++i) {
        if (tokens[i].kind != Token::Kind::Word || tokens[i].text != QLatin1String("SETMAILEXPORTINFO")
            || tokens[i + 1].text != QLatin1String("("))
            continue;
        QStringList args{QString()};
        // True while a literal must come next: at the start and after "+" or ",". This rejects
        // empty arguments and a dangling "+".
        bool expectValue = true;
        for (size_t j = i + 2; j < to; ++j) {
            const Token& t = tokens[j];
            // Literals are tested before the signs, so a text such as ',' is not mistaken for a
            // separator. Neighbouring literals join without a plus: 'a'#65 + 'b' gives "aAb".
            if (t.kind == Token::Kind::Text || t.kind == Token::Kind::Char) {
                args.last().append(t.text);
                expectValue = false;
            } else if (t.text == QLatin1String("+") && !expectValue) {
                expectValue = true;
            } else if (t.text == QLatin1String(",") && !expectValue) {
                args.append(QString());
                expectValue = true;
            } else if (t.text == QLatin1String(")") && !expectValue) {
                if (args.size() == 4)
                    return args;
                return std::nullopt;
            } else {
                // Variables, numbers and nested calls end here. The first call decides, so a later
                // well-formed one is not tried.
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace velmora::ScriptMailCall
