#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/TextObject.h"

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

// A band on the design's page (made at the first call) with, when text is given, one text
// object "<band>Text" of 100 pixels as tall as the band; a data band runs over "frDB".
inline report::ReportBand* addTextBand(report::Report& report, report::ReportPage*& page, report::BandKind kind,
                                       double height, const QString& text = QString())
{
    using namespace report;
    if (!page)
        page = report.addPage(NodeKind::ReportPage);
    ReportBand* b = report.addBand(*page, kind);
    b->setHeight(height);
    if (kind == BandKind::MasterData)
        b->setDataSetName(QStringLiteral("frDB"));
    if (!text.isEmpty()) {
        auto* memo = static_cast<TextObject*>(report.addObject(*b, NodeKind::Text, b->name() + QStringLiteral("Text")));
        memo->setRect(QRectF(0, 0, 100, height));
        memo->setText(text);
    }
    return b;
}

// The texts a named object printed, page by page.
inline QStringList textsOf(const report::PreparedReport& out, const QString& object)
{
    QStringList texts;
    for (const report::PreparedPage& page : out.pages) {
        for (const report::PreparedItem& item : page.items) {
            if (item.objectName() == object)
                texts.append(item.text);
        }
    }
    return texts;
}

} // namespace velmora::test
