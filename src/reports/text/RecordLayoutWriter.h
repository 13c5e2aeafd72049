#pragma once

#include <QString>

namespace velmora {

class ReportRowSource;
class ReportServices;

// Writes the default record layout of a form ("Tsr\" + the first 8 characters of the form
// name + ".Rpf"): one line per field, its name and a placeholder as wide as the name plus
// its brackets. An existing layout is never changed; errors are shown, not raised.
void CreateRpfFromDataSet(const ReportRowSource& dataSet, const QString& formName, ReportServices& services);

} // namespace velmora
