/*
 * Checks that generated records of four kinds carry the date they are given, or a default one, at
 * the position belonging to their kind.
 */
#include "support/ds200/Ds200Records.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora::test;

TEST(Ds200Records, GeneratedRecordsCarryTheDayTheyAreGiven)
{
    const struct {
        char kind;
        int datePosition; // 1-based, where the record handlers cut the date
    } kinds[] = {{'K', 3}, {'B', 8}, {'O', 11}, {'A', 8}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        for (int n : {0, 27, 400}) {
            EXPECT_EQ(Ds200Records::ofKind(k.kind, n, QDate(2026, 3, 9)).mid(k.datePosition - 1, 8), "09/03/26");
            // Skips the two day digits: for 'K', 3 - 1 + 2 = 4.
            EXPECT_EQ(Ds200Records::ofKind(k.kind, n).mid(k.datePosition - 1 + 2, 6), "/12/07") << "the tests' days";
        }
    }
}

} // namespace
