#pragma once

#include "platform/grid/GridColumn.h"

#include <QVariant>

namespace velmora {

// A column whose editor is a check box ("TcxCheckBoxProperties") shows its value as a tick.
bool isCheckBoxColumn(const GridColumn& column);
// The tick a value shows: ticked or clear when it is the ticked or the clear value, else
// greyed (a null too, unless it shows clear).
Qt::CheckState checkStateOf(const CheckBoxValues& values, const QVariant& value);
// The value written when the box is ticked or cleared.
QVariant checkValueOf(const CheckBoxValues& values, bool ticked);
// What printing and exports write for a tick, as the grid shows it: a tick mark when ticked,
// nothing when clear, a dash when greyed.
QString checkBoxText(Qt::CheckState state);

} // namespace velmora
