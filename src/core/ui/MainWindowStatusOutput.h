#pragma once

#include "core/feedback/StatusOutput.h"

namespace velmora {

// The status output of the running program: the panels of the status bar "SB" of the
// top-level forms "FMain" and "FMainS", and the SQL trace memos of "FMain".
class MainWindowStatusOutput : public StatusOutput {
public:
    void setStatusText(const QString& text, int index) override;
    void traceSql(const QString& line, bool isError) override;

    // The program's one instance, as the user interface installs it.
    static MainWindowStatusOutput& shared();
};

} // namespace velmora
