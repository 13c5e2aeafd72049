#pragma once

namespace velmora {

// Registers the classic report forms with the form opener by class name ("TFFilitre").
void InstallClassicReportForms();

} // namespace velmora
