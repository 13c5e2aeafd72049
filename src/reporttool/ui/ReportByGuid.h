#pragma once

#include <QString>

namespace velmora {

class TVelmoraDB;

// Runs the stored report AGuid through the filter dialog and the preview. ACnn: the data
// connection (null: the program's own); ACnnList: the connection holding RT_REPORTS (null:
// the program's own); a list connection to another database reads "STD_REPORTS".
void ShowReportByGuid(const QString& AGuid, TVelmoraDB* ACnn, TVelmoraDB* ACnnList);

} // namespace velmora
