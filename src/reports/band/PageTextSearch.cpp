/*
 * Looks through the text items of a prepared report page by page and stops at the first page with
 * a match.
 */
#include "reports/band/PageTextSearch.h"

#include "platform/report/PreparedReport.h"

namespace velmora::PageTextSearch {

int find(const report::PreparedReport& report, const QString& text, int fromPage)
{
    const int count = report.pageCount();
    if (text.isEmpty() || count == 0)
        return -1;
    // A start outside the report counts as page 0. From page 3 of 5 the order is 3, 4, 0, 1, 2.
    const int start = fromPage < 0 || fromPage >= count ? 0 : fromPage;
    for (int step = 0; step < count; ++step) {
        const int page = (start + step) % count;
        for (const report::PreparedItem& item : report.pages[size_t(page)].items) {
            if (item.kind() == report::PreparedItem::Kind::Text && item.text.contains(text, Qt::CaseInsensitive))
                return page;
        }
    }
    return -1;
}

} // namespace velmora::PageTextSearch
