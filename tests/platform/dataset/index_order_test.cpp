/*
 * Runs indexTieBreak over a table of orders, indexes and keys and compares the columns it returns
 * for breaking ties. Most cases share one set of indexes; the others bring their own to show a
 * single rule. An empty result stands both for an order that no index fits and for an index with
 * nothing left before the key.
 */
#include "platform/dataset/IndexOrder.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// SANTRAL's indexes as the local file holds them, keyed by NO.
const std::vector<QStringList> kSantral = {
    {"TARIH", "ICHAT", "SAAT"}, {"ICHAT", "TARIH"}, {"ARANANNO"}, {"TARIH", "NO"}};

TEST(IndexTieBreak, TheRestOfTheIndexThatBeginsWithTheOrderUpToTheKey)
{
    // An order on TARIH fits {TARIH, ICHAT, SAAT} and {TARIH, NO}: the shorter is taken, and as
    // its next column is the key, nothing is added. Terms in mixed directions get nothing, though
    // the column names match.
    const struct {
        const char* name;
        QList<SortTerm> order;
        std::vector<QStringList> indexes;
        QStringList keys;
        QStringList expected;
    } cases[] = {
        {"index on the column and a date", {{"ICHAT", false}}, kSantral, {"NO"}, {"TARIH"}},
        {"descending, names in other letters", {{"ichat", true}}, kSantral, {"no"}, {"TARIH"}},
        {"an index on the column alone", {{"ARANANNO", false}}, kSantral, {"NO"}, {}},
        {"the index with the fewest columns: one ends at the key", {{"TARIH", true}}, kSantral, {"NO"}, {}},
        {"the index with the fewest columns", {{"A", false}}, {{"A", "B", "C"}, {"A", "D"}}, {"K"}, {"D"}},
        {"two terms the index begins with", {{"TARIH", false}, {"ICHAT", false}}, kSantral, {"NO"}, {"SAAT"}},
        {"no index begins with the column", {{"SURE", false}}, kSantral, {"NO"}, {}},
        {"an index on the second term only", {{"SAAT", false}, {"TARIH", false}}, kSantral, {"NO"}, {}},
        {"terms in two directions", {{"ICHAT", false}, {"TARIH", true}}, kSantral, {"NO"}, {}},
        {"a key in the order", {{"ICHAT", false}, {"NO", false}}, {{"ICHAT", "NO", "TARIH"}}, {"NO"}, {}},
        {"a key inside the index ends its rest", {{"A", false}}, {{"A", "B", "K", "C"}}, {"K"}, {"B"}},
        {"no key", {{"ICHAT", false}}, kSantral, {}, {}},
        {"no order", {}, kSantral, {"NO"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indexTieBreak(c.order, c.indexes, c.keys), c.expected);
    }
}

} // namespace VELMORA_TEST_FILE
