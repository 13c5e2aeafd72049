#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace velmora::test {

// Files of tests/data/report.
// __FILE__ may be relative to the build folder; tests run there or one folder below it.
inline QString reportDataPath(const QString& name)
{
    const QString relative = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../data/report/"));
    if (QDir::isAbsolutePath(relative))
        return QDir::cleanPath(relative + name);
    for (const QString& base : {QDir::currentPath(), QDir::currentPath() + QStringLiteral("/..")}) {
        const QString folder = QDir::cleanPath(base + QLatin1Char('/') + relative);
        if (QFileInfo::exists(folder))
            return folder + QLatin1Char('/') + name;
    }
    return relative + name;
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
