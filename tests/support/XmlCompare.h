#pragma once

#include <QByteArray>
#include <gtest/gtest.h>

namespace velmora::test {

// Two XML texts equal as namespace-aware trees: element and attribute names compared by
// namespace and local name (prefixes free, xsi:type values by the namespace of their
// prefix), namespace declarations ignored, text blank only between elements ignored,
// other text compared trimmed. The failure names the first differing path.
::testing::AssertionResult xmlEqual(const QByteArray& expected, const QByteArray& actual);

} // namespace velmora::test
