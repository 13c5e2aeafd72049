#pragma once

#include "reporttool/TfReportToolDM.h"

namespace velmora {

// The "DevExpress" style sheet every report grid wears (Arial 9 points): the slots a
// generated design takes its fills and fonts from.
GridStyles DevExpressGridStyles();

} // namespace velmora
