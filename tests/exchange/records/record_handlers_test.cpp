// The record text a handler cuts from its frame-list line.
#include "exchange/records/RecordHandlers.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RecordText, IsCutFromTheLineWithControlCharactersAsQuestionMarks)
{
    // The backslashes are doubled because the line holds \r\n as four visible characters, not as
    // control bytes. The text stops before them, or at the line's end if they are missing.
    const struct {
        const char* line;
        char letter;
        const char* text;
    } cases[] = {
        {"S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>", 'O', "O 00 1111 28/12/07 10:06:02"},
        {">>S: <STX>K 1\\r\\n22<ETX>", 'K', "K 1"},
        {"S: <STX>B 11\t01\x7F 5\x01\\r\\n00<ETX>", 'B', "B 11?01? 5?"},
        {"S: <STX>B without its end", 'B', "B without its end"},
        {"S: <STX>K 1\\r\\n22<ETX>", 'B', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A letter other than the one after <STX> gives empty text, as with B asked of a K record.
        EXPECT_EQ(recordTextOf(QString::fromLatin1(c.line), QLatin1Char(c.letter)), QString::fromLatin1(c.text));
    }
}

} // namespace
} // namespace velmora
