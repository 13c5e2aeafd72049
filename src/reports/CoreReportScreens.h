#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// What the program's report services show on screen: the wait cursor and the wait form, the
// update server's transfer windows, and the query form the text report engine reads. The
// program installs the windows' version at start; without it nothing is shown, nothing is
// transferred (false) and there is no query form (an empty condition).
class CoreReportScreens {
public:
    virtual ~CoreReportScreens() = default;

    virtual void StartWait();
    virtual void StopWait();
    virtual void ShowWaitForm(const QString& text);
    virtual void SetWaitText(const QString& text);
    virtual void CloseWaitForm();

    virtual bool FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder);
    virtual bool FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder);
    virtual bool FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder);

    // The EkSQL of the open query form "FFilitre".
    virtual QString QueryFormExtraCondition();

    static CoreReportScreens& instance();
    static Replaceable<CoreReportScreens>& replaceable();
    static Replaceable<CoreReportScreens>& userInterface();
};

using ScopedCoreReportScreens = ScopedReplacement<CoreReportScreens>;

} // namespace velmora
