#pragma once

#include "reports/CoreReportScreens.h"

namespace velmora {

// The report services' windows: the core's wait cursor and wait form, the update server's
// transfer windows, and the query form found by its name.
class WidgetReportScreens : public CoreReportScreens {
public:
    void StartWait() override;
    void StopWait() override;
    void ShowWaitForm(const QString& text) override;
    void SetWaitText(const QString& text) override;
    void CloseWaitForm() override;
    bool FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder) override;
    bool FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder) override;
    bool FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder) override;
    QString QueryFormExtraCondition() override;
};

// The report output's windows, installed once at start: these screens and the mail
// recipients dialog.
void InstallReportScreens();

} // namespace velmora
