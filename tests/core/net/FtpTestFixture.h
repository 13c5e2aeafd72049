#pragma once

#include "core/net/FtpTransferHooks.h"
#include "core/net/UpdateServer.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "support/UiTestSupport.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/net/FtpStandIn.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora::test {

// A program folder, the update server (pyftpdlib) named by [ftp params], the clock at
// 05.03.2024 14:07:09, scripted prompts, waits recorded instead of waited, the workstation
// online unless a test says otherwise. Transfer windows left open are freed afterwards.
class FtpTestFixture : public ::testing::Test {
protected:
    FtpTestFixture()
    {
        settings.set(QStringLiteral("ftp params"), QStringLiteral("host II"), server.host());
        settings.set(QStringLiteral("ftp params"), QStringLiteral("username II"), server.options().user);
        ftpTransferHooks().wait = [this](int ms) { waits.push_back(ms); };
        ftpTransferHooks().connectedState = [this] { return connectedState; };
    }
    ~FtpTestFixture() override
    {
        resetFtpTransferHooks();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("FStdFtp"))
                delete widget;
        }
    }

    static FtpStandIn::Options serverOptions()
    {
        FtpStandIn::Options options;
        options.password = UpdateServerPassword();
        return options;
    }

    bool localExists(const QString& relative) const { return QFileInfo::exists(program.filePath(relative)); }
    // Names of the program folder's sub-folder that start with "temp_".
    QStringList tempFiles(const QString& relativeFolder) const
    {
        return QDir(program.filePath(relativeFolder)).entryList({QStringLiteral("temp_*")}, QDir::AllEntries);
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageDialogRequest& dialog : prompter.dialogs)
            texts << dialog.text;
        return texts;
    }

    TempProgramFolder program;
    FtpStandIn server{serverOptions()};
    ScopedSettings settings;
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    ScopedClock clockScope{clock};
    ScriptedPrompter prompter;
    ScopedPrompter prompterScope{prompter};
    std::vector<int> waits;
    ConnectedState connectedState = ConnectedState::Unknown;
};

} // namespace velmora::test
