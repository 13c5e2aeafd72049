#pragma once

#include "core/data/TsqlTokenizer.h"

#include <optional>
#include <vector>

// Token helpers shared by the stored-statement editing and the condition check.
namespace velmora::stored {

inline bool isWord(const tsql::Token& t, const char* word)
{
    return t.kind == tsql::Token::Word && t.text == QLatin1String(word);
}

inline bool isPunct(const tsql::Token& t, const char* sign)
{
    return t.kind == tsql::Token::Punct && t.text == QLatin1String(sign);
}

// The tokens of a statement written for the server (binary literals read); none when the
// text cannot be read (an unclosed literal, name or comment).
inline std::optional<std::vector<tsql::Token>> tokens(const QString& text)
{
    try {
        return tsql::tokenize(text, true);
    } catch (const tsql::Refusal&) {
        return std::nullopt;
    }
}

} // namespace velmora::stored
