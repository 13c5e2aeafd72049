#pragma once

#include <QString>

namespace velmora {

// What the report tool asks of the filter attached to a definition: the WHERE text its
// conditions make, and their description for the printed title.
class ReportFilter {
public:
    virtual ~ReportFilter() = default;
    virtual QString GetWhere() const = 0;
    virtual QString description() const = 0;
};

} // namespace velmora
