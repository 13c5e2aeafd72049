// The comparer behind every expected-file test: it must be exactly as lenient as promised.
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

// The expected text comes first in each case and the actual one second. Prefixes, attribute order
// and blanks around text are free, while names, values and the order and number of children are
// binding.
TEST(XmlCompareTest, EqualAsNamespaceAwareTrees)
{
    struct Case {
        const char* expected;
        const char* actual;
        bool equal;
    };
    // A type name in i:type is compared by what its prefix stands for: p:T equals q:T when both
    // prefixes mean urn:t, but p:T differs from p:T once p means urn:t on one side and urn:u on
    // the other. Actual text that cannot be parsed counts as unequal.
    const Case cases[] = {
        {"<a:r xmlns:a=\"urn:a\"><a:x>1</a:x></a:r>", "<r xmlns=\"urn:a\"><x>1</x></r>", true},
        {"<r>\n  <x>1</x>\n  <y/>\n</r>", "<r><x>1</x><y></y></r>", true},
        {"<r k=\"1\" j=\"2\"/>", "<r j=\"2\" k=\"1\"/>", true},
        {"<r xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:p=\"urn:t\" i:type=\"p:T\"/>",
         "<r xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:q=\"urn:t\" x:type=\"q:T\"/>", true},
        {"<r xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:p=\"urn:t\" i:type=\"p:T\"/>",
         "<r xmlns:x=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:p=\"urn:u\" x:type=\"p:T\"/>", false},
        {"<a:r xmlns:a=\"urn:a\"/>", "<a:r xmlns:a=\"urn:b\"/>", false},
        {"<r><x>1</x></r>", "<r><x>2</x></r>", false},
        {"<r><x> 1</x></r>", "<r><x>1 </x></r>", true},
        {"<r><x/></r>", "<r><x/><x/></r>", false},
        {"<r><x/><y/></r>", "<r><y/><x/></r>", false},
        {"<r k=\"1\"/>", "<r/>", false},
        {"<r a:k=\"1\" xmlns:a=\"urn:a\"/>", "<r k=\"1\"/>", false},
        {"<r>t<x/></r>", "<r>u<x/></r>", false},
        {"<r/>", "<r", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(velmora::test::xmlEqual(c.expected, c.actual)), c.equal) << c.expected << " | " << c.actual;
}

} // namespace
