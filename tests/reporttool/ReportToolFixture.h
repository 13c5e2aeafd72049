#pragma once

#include "core/data/TVelmoraDB.h"
#include "core/settings/IniRoutines.h"
#include "platform/CodePage.h"
#include "reporttool/TVlmReportDesigner.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <memory>

namespace velmora::test {

// The program's local file with its schema (RT_REPORTS included) and FSDM on it, and a
// central report file made once by the maintenance batch, named in "Database.Ini".
class ReportToolTest : public ::testing::Test {
protected:
    FsdmTestEnvironment env;
    TVelmoraDB& db = env.db();

    static QString centralString(const QString& file = QStringLiteral("Merkez\\STD_REPORTS.DB"))
    {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Initial Catalog=STD_REPORTS").arg(file);
    }
    // The central file with its tables (or, before any maintenance, without them), and its
    // string in "Database.Ini".
    void makeCentralDatabase(bool withTables = true)
    {
        TVelmoraDB maker(QStringLiteral("CentralMaker"));
        maker.createLocalFile = true;
        maker.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Merkez\\STD_REPORTS.DB"));
        maker.open();
        if (withTables)
            TVlmReportDesigner::DBBakim(maker);
        maker.close();
        SetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"), centralString());
    }
    std::unique_ptr<TVelmoraDB> openCentral()
    {
        auto central = std::make_unique<TVelmoraDB>(QStringLiteral("CentralReader"));
        central->setConnectionString(centralString());
        central->open();
        return central;
    }
    std::unique_ptr<TVlmReportDesigner> newReport(const QString& sql = QStringLiteral("SELECT * FROM CARI"))
    {
        auto report = TVlmReportDesigner::CreateNewReport(1, QStringLiteral("Yeni Rapor"), QString());
        report->SetReportSql(sql);
        report->SetCnn(&db);
        return report;
    }
    // A column of the row of a GUID, as stored.
    static QVariant stored(TVelmoraDB& on, const QString& table, const QString& column, const QString& guid)
    {
        const QueryResult r = on.execute(QStringLiteral("SELECT %1 FROM %2 WHERE [GUID] = ?").arg(column, table), {guid});
        return r.rows.empty() ? QVariant() : r.rows.front().value(0);
    }
    QVariant stored(const QString& column, const QString& guid)
    {
        return stored(db, QStringLiteral("RT_REPORTS"), column, guid);
    }
};

} // namespace velmora::test
