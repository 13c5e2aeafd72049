#pragma once

namespace velmora::report {
class Report;
}

namespace velmora {

// The design the report front end carries: a title with the hotel's name, the conditions in
// the page header, a group, column headers, one data band on "frDB", footers and a signature
// line. New designs start from it and the layout conversion builds on it.
namespace BuiltInDesign {

// Replaces whatever the report holds with the built-in design.
void build(report::Report& report);

} // namespace BuiltInDesign
} // namespace velmora
