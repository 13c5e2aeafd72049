/*
 * Pins how text becomes commands for the exchange. entries() splits the file into entries,
 * entryCommand() cuts the command out of one, and listedCommand() makes it ready for the line or
 * gives no value. freeCommands() turns free text into one command per line.
 */
#include "exchange/frontoffice/CommandList.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(CommandList, CommandOfAnEntry)
{
    // The command starts after the first "(" or, without one, at the first character; then the
    // last character is dropped unseen. "X()" leaves ")" and so nothing.
    const struct {
        const char* entry;
        const char* command;
    } cases[] = {
        {"Uyandır (G 101 07:30)", "G 101 07:30"},
        {"ABC", "AB"},                // without "(": all but the last character
        {"A", ""},
        {"", ""},
        {"X(", ""},
        {"X()", ""},
        {"(G 1)", "G 1"},
        {"İki (a(b)c)", "a(b)c"},     // after the first "("
        {"Eksik (G 101 07:30", "G 101 07:3"}, // the last character goes whatever it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(CommandList::entryCommand(QString::fromUtf8(c.entry)), QString::fromUtf8(c.command));
    }
    EXPECT_EQ(CommandList::listedCommand(QStringLiteral("Uyandır (G 101 07:30)")),
              QStringLiteral("G 101 07:30\r\n"));
    EXPECT_EQ(CommandList::listedCommand(QStringLiteral("ABC")), QStringLiteral("AB\r\n"));
    // Replacement is one for one: "Ğ" is outside Latin-1 and the tab is a control character, so
    // each becomes "?".
    EXPECT_EQ(CommandList::listedCommand(QStringLiteral("Ad (Ğ\t1)")), QStringLiteral("??1\r\n"));
    EXPECT_FALSE(CommandList::listedCommand(QStringLiteral("X()")).has_value());
    EXPECT_FALSE(CommandList::listedCommand(QStringLiteral("A")).has_value());
}

TEST(CommandList, EntriesOfTheFile)
{
    // All three line endings split, and blank lines vanish. The blanks after "(I 101)" must go
    // too, or entryCommand() would drop a blank and keep the ")".
    const QString file = QStringLiteral("Uyandır (G 101 07:30)\r\n\r\n   \r\nİptal (I 101)  \nABC\rSon (D 1 1)");
    EXPECT_EQ(CommandList::entries(file),
              (QStringList{"Uyandır (G 101 07:30)", "İptal (I 101)", "ABC", "Son (D 1 1)"}));
    EXPECT_TRUE(CommandList::entries(QString()).isEmpty());
    EXPECT_EQ(CommandList::entries(QStringLiteral("  A (B)\r\n")), QStringList{"  A (B)"});
}

TEST(CommandList, FreeLinesGoOutOneByOne)
{
    EXPECT_EQ(CommandList::freeCommands(QStringLiteral("G 101 07:30\nI 102\r\nD 1110 1")),
              (QStringList{"G 101 07:30\r\n", "I 102\r\n", "D 1110 1\r\n"}));
    EXPECT_EQ(CommandList::freeCommands(QStringLiteral("G 101 07:30\n\nI 102\n")),
              (QStringList{"G 101 07:30\r\n", "I 102\r\n"}));
    // Here a line of one blank is still a command, unlike in entries(); just the empty line is
    // skipped.
    EXPECT_EQ(CommandList::freeCommands(QStringLiteral(" \nA\tB")), (QStringList{" \r\n", "A?B\r\n"}));
    EXPECT_TRUE(CommandList::freeCommands(QString()).isEmpty());
}

} // namespace
} // namespace velmora
