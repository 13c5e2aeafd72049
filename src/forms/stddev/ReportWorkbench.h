#pragma once

#include <QString>

namespace velmora {

// The report workbench ("TFRaporTas", reached by its registered name, component name
// "FRaporTas"): the application's one when there is one, else a new one freed afterwards;
// statement is added as a line of its memo MM and it is shown modally. While the program has
// no workbench: "Rapor tasarımı bu sürümde henüz kullanılamıyor." and nothing else.
void OpenReportWorkbench(const QString& statement);

} // namespace velmora
