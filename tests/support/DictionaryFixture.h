#pragma once

#include "support/RowsAsText.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/TextDictionary.h"
#include "core/i18n/Translate.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/MainWindowStatusOutput.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A setup database with LANGDICT as the program's setup database holds it, installed as the
// dictionary's connection; the user's language English, translation on; a main window whose
// SQL trace memo collects the trace lines. Everything is put back afterwards.
class DictionaryFixture : public ::testing::Test {
protected:
    DictionaryFixture()
    {
        data.run({QStringLiteral("CREATE TABLE LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, APPNAME NVARCHAR(20), "
                                 "[TYPE] SMALLINT, TR NVARCHAR(300), EN NVARCHAR(500), DE NVARCHAR(500), "
                                 "NL NVARCHAR(500), FR NVARCHAR(500), RU NVARCHAR(500), IT NVARCHAR(500), "
                                 "AR NVARCHAR(500), NOTE NVARCHAR(50))")});
        SetDictionaryConnection(&data.db());
        SetDictionarySchema({&SchemaUpkeep::ensureDictionaryLanguageColumn, &SchemaUpkeep::ensureDictionaryIndex});
        UserLanguage = QStringLiteral("en");
        TranslationActive = true;
        CaptionDictionary().clear();
        MessageCache().clear();

        traceWindow.setObjectName(QStringLiteral("FMain"));
        trace = new QPlainTextEdit;
        trace->setObjectName(QStringLiteral("mmoSQL"));
        traceWindow.setCentralWidget(trace);
        traceWindow.show();
        SQLTraceActive = true;
    }
    ~DictionaryFixture() override
    {
        SQLTraceActive = false;
        TranslationActive = false;
        UserLanguage = QStringLiteral("tr");
        CaptionDictionary().clear();
        MessageCache().clear();
        SetDictionaryConnection(nullptr);
        SetDictionarySchema({});
    }

    // A caption row (TYPE 0, APPNAME empty) or a message row (TYPE 1, APPNAME NULL).
    void caption(const QString& key, const QString& english)
    {
        data.db().executeStatement(QStringLiteral("INSERT INTO LANGDICT (APPNAME, [TYPE], TR, EN) VALUES ('', 0, ?, ?)"),
                                   {key, english});
    }
    void message(const QString& key, const QString& english)
    {
        data.db().executeStatement(QStringLiteral("INSERT INTO LANGDICT ([TYPE], TR, EN) VALUES (1, ?, ?)"),
                                   {key, english});
    }
    // Every row of a query, each row's columns joined by "|" (NULL written as NULL).
    QStringList rows(const QString& sql) { return test::rowsAsText(data.db(), sql); }
    // The trace lines without their time.
    QStringList traced() const
    {
        QStringList lines;
        for (const QString& line : trace->toPlainText().split(u'\n', Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf(QLatin1String(" : ")) + 3);
        return lines;
    }

    ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    SqliteTestDatabase data;
    ScopedStatusOutput statusOutput{MainWindowStatusOutput::shared()};
    QMainWindow traceWindow;
    QPlainTextEdit* trace = nullptr;
};

} // namespace velmora::test
