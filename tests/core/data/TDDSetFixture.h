#pragma once

#include "support/RowsAsText.h"
#include "core/data/TDDSet.h"
#include "core/feedback/Prompter.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora::test {

// A local database with the framework's counter and audit tables, a fixed clock, and a
// prompter that records the data layer's notices.
class TDDSetFixture : public ::testing::Test {
protected:
    TDDSetFixture()
        : clock(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)))
        , scopedClock(clock)
        , scopedPrompter(prompter)
    {
        data.run({QStringLiteral("CREATE TABLE SAYACLAR (TABLENAME NVARCHAR(50), SIRANO INT)"),
                  QStringLiteral("CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, "
                                 "SAAT NVARCHAR(11), [USER] NVARCHAR(15), ISLEM NVARCHAR(50), [TABLE] NVARCHAR(50), "
                                 "KAYITNO NVARCHAR(25), DEGISIKLIK NVARCHAR(100), ICERIK1 NTEXT)")});
    }

    TVelmoraDB& db() { return data.db(); }
    // Every row of a query, each row's columns joined by "|".
    QStringList rows(const QString& sql) { return rowsAsText(db(), sql); }
    QStringList notices() const { return prompter.shownTexts(); }

    ManualClock clock;
    ScopedClock scopedClock;
    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter;
    SqliteTestDatabase data;
};

} // namespace velmora::test
