#pragma once

#include <QString>

class QComboBox;

namespace velmora {

// Fills combo's list from its file in the folder "OPT" (named by fileName, or by the combo's
// object name when fileName is empty; see LoadComboItemList). When the file cannot be read,
// the combo keeps its own list, which is written to the file. The text shown is kept.
void LoadComboItems(QComboBox* combo, const QString& fileName = QString());

} // namespace velmora
