#include "platform/SpreadsheetText.h"

namespace velmora::SpreadsheetText {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A sign, then digits in groups joined by single "." or "," (either may be the decimal
// separator): a number whichever separators the program's formats use.
bool isNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digitBefore = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            digitBefore = true;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && digitBefore && i + 1 < text.size()
                   && isDigit(text.at(i + 1))) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

} // namespace

bool readsAsFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.at(0).unicode()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-':
        return !isNumber(text);
    default:
        return false;
    }
}

namespace {

// A formula-like text behind any number of "'": these get one more, so that taking one off
// always gives the text back.
bool needsMark(QStringView text)
{
    while (text.startsWith(QLatin1Char('\'')))
        text = text.mid(1);
    return readsAsFormula(text);
}

} // namespace

QString defused(const QString& text)
{
    return needsMark(text) ? QLatin1Char('\'') + text : text;
}

QString undefused(const QString& text)
{
    return text.startsWith(QLatin1Char('\'')) && needsMark(QStringView(text).mid(1)) ? text.mid(1) : text;
}

} // namespace velmora::SpreadsheetText
