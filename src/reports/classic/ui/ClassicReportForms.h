#pragma once

namespace velmora {

// Registers the classic report forms with the form opener by class name ("TFFilitre",
// "TFRaporTas", "TFLCTuru", "TFRPFSec").
void InstallClassicReportForms();

} // namespace velmora
