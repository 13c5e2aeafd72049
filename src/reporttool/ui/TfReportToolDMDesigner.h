#pragma once

namespace velmora {

class TfReportToolDM;

// The design editor over the module's report in a modal window; its save goes to
// frxDesigner1SaveReport.
void showDesignEditor(TfReportToolDM& module);

// Makes showDesignEditor the design editor of every report tool data module.
void InstallDesignEditor();

} // namespace velmora
