#pragma once

#include <QString>

namespace velmora {

struct ReportContext;
class ReportServices;

// What one run of the text report engine shares between heading and detail filling.
struct LayoutFillState {
    ReportContext& context;
    ReportServices& services;
    QString layoutName;
    // The currency mark: set by every numeric field read, switched on by a field name with
    // "$" or "€", off by an amount in words; the totals read it for their decimals.
    bool currencyMark = false;
};

} // namespace velmora
