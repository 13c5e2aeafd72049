#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include "BuildPaths.h"

namespace velmora::test {

// Files of tests/data/report, found wherever the test program runs.
inline QString reportDataPath(const QString& name)
{
    return velmora::buildpaths::testDataDir() + QStringLiteral("/report/") + name;
}

inline QByteArray reportDataFile(const QString& name)
{
    QFile file(reportDataPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Compares with a stored expected file; VELMORA_UPDATE_GOLDEN=1 rewrites it from the output.
inline void expectReportGolden(const QString& name, const QString& actual)
{
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        QFile file(reportDataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(reportDataFile(name)).toStdString());
}

} // namespace velmora::test
