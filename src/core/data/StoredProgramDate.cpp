/*
 * Replaces the BUGUN placeholder in a stored statement. The text is split into tokens once, each
 * token is tested against the chosen rule and recorded as an edit, and the edits are applied
 * together at the end, so positions and neighbouring characters are always read from the unedited
 * text.
 */
#include "core/data/StoredStatement.h"

#include "core/data/StoredTokens.h"

#include <vector>

namespace velmora {

namespace {

struct Edit {
    int pos = 0;
    int length = 0;
    QString text;
};

// A text in double quotes as a literal in single quotes.
QString quotedLiteral(QString value)
{
    // For example, O'Neil* becomes 'O''Neil%'.
    value.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (value.endsWith(QLatin1Char('*')))
        value[value.size() - 1] = QLatin1Char('%');
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

StoredStatement& StoredStatement::replaceProgramDate(ProgramDateRule rule, const QString& literal)
{
    QString text = m_text;
    // Lets a BUGUN that ends the text meet the rule's need for a blank after it. The blank stays
    // even when the text cannot be read.
    if (rule == ProgramDateRule::Workbench)
        text += QLatin1Char(' ');
    const std::optional<std::vector<tsql::Token>> tokens = stored::tokens(text);
    if (!tokens) {
        m_text = text;
        return *this;
    }
    // Gives a null character beyond either end, which matches none of the neighbours tested below.
    const auto charAt = [&text](int i) { return i >= 0 && i < text.size() ? text.at(i) : QChar(); };
    std::vector<Edit> edits;
    for (const tsql::Token& t : *tokens) {
        const bool placeholder = t.kind == tsql::Token::Word && t.raw == QLatin1String("BUGUN");
        // A Name token may also be a bracketed name; the first character in the source tells them
        // apart.
        const bool doubleQuoted = t.kind == tsql::Token::Name && text.at(t.pos) == QLatin1Char('"');
        const QChar before = charAt(t.pos - 1);
        const QChar after = charAt(t.end);
        switch (rule) {
        case ProgramDateRule::Layout:
            if (placeholder)
                edits.push_back({t.pos, t.end - t.pos, literal});
            break;
        // In a String token, end - 2 is the character before the closing quote: 'AB*' at 10 ends
        // at 15, and the asterisk is at 13.
        case ProgramDateRule::ReportFile:
            if (placeholder)
                edits.push_back({t.pos, t.end - t.pos, literal});
            else if (doubleQuoted)
                edits.push_back({t.pos, t.end - t.pos, quotedLiteral(t.text)});
            else if (t.kind == tsql::Token::String && t.text.endsWith(QLatin1Char('*')))
                edits.push_back({t.end - 2, 1, QStringLiteral("%")});
            break;
        case ProgramDateRule::Workbench: {
            const bool blankAfter = after == QLatin1Char(' ');
            if (placeholder
                && ((before == QLatin1Char(' ') && blankAfter)
                    || (before == QLatin1Char('=') && (blankAfter || after == QLatin1Char(')')))
                    || (before == QLatin1Char('>') && blankAfter)))
                edits.push_back({t.pos, t.end - t.pos, literal + QLatin1Char(' ')});
            break;
        }
        case ProgramDateRule::Definition: {
            // One matching side is enough, so both "(BUGUN" and "BUGUN)" count.
            const bool compared = before == QLatin1Char('=') || before == QLatin1Char('<') || before == QLatin1Char('>')
                || before == QLatin1Char('(') || after == QLatin1Char(')');
            if ((placeholder && compared) || (doubleQuoted && t.text == QLatin1String("BUGUN")))
                edits.push_back({t.pos, t.end - t.pos, literal});
            break;
        }
        }
    }
    // From last to first, since a literal of another length would shift every later position.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        text.replace(it->pos, it->length, it->text);
    m_text = text;
    return *this;
}

} // namespace velmora
