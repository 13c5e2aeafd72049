#pragma once

#include <QString>

namespace velmora::report {
class PreparedReport;
}

namespace velmora {

// The preview's find: the first page from a page on whose texts a text stands, without case.
namespace PageTextSearch {

// The page index (from 0) at or after fromPage, wrapping to the first page; -1 when no page holds it.
int find(const report::PreparedReport& report, const QString& text, int fromPage);

} // namespace PageTextSearch
} // namespace velmora
