#pragma once

#include "core/settings/SettingsSeams.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/ListForm.h"
#include "core/rights/RightsSource.h"
#include "core/ui/TFormML.h"
#include "core/rights/SqlRightsSource.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// The user interface's prompter and wait status (the real dialogs) installed as the running
// program installs them, for the life of the object.
class ScopedUserInterfaceFeedback {
public:
    ScopedUserInterfaceFeedback();
    ~ScopedUserInterfaceFeedback();
    ScopedUserInterfaceFeedback(const ScopedUserInterfaceFeedback&) = delete;
    ScopedUserInterfaceFeedback& operator=(const ScopedUserInterfaceFeedback&) = delete;
};

// Settings answered from a table for the life of the object; a key not in it reads as its
// default. Restores the stand-ins afterwards.
class ScopedSettings {
public:
    ScopedSettings();
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    void set(const QString& section, const QString& key, const QString& value);

private:
    std::shared_ptr<QHash<QString, QString>> m_values;
    SettingsSeams m_seams;
    std::unique_ptr<ScopedReplacement<SettingsSeams>> m_installed;
};

// A real SQLite file with the rights table USERD, installed as the rights source (with a
// count of the reads) for the life of the object. The rights cache is emptied on both ends.
class RightsDatabase : public RightsSource {
public:
    explicit RightsDatabase(const TempProgramFolder& folder);
    ~RightsDatabase() override;

    // A USERD row granting the digits given ("15": list and choose).
    void addRow(const QString& code, const QString& form, const QString& digits);
    void setDigits(const QString& code, const QString& form, const QString& digits);
    void dropTable();

    std::optional<QString> readRights(const QString& code, const QString& form) override;
    int reads = 0;

private:
    QString m_connection;
    std::unique_ptr<SqlRightsSource> m_source;
    RightsSource* m_previousSource = nullptr;
};

// Runs whileShown on the window that runs modally once run() has shown it; whileShown must
// end it. A late timer closes a window left open, so a faulty test fails instead of hanging.
template <class Run>
auto whileModal(std::function<void(QWidget&)> whileShown, Run run) -> decltype(run())
{
    bool reached = false;
    QTimer inspect;
    inspect.setSingleShot(true);
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            reached = true;
            whileShown(*shown);
        }
    });
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (QWidget* left = QApplication::activeModalWidget())
            left->close();
    });
    inspect.start(0);
    rescue.start(5000);
    struct Check {
        bool& reached;
        ~Check() { EXPECT_TRUE(reached) << "nothing was shown modally"; }
    } check{reached};
    return run();
}

// A list form as the opener sees one: its data operations are written to a log.
class FakeList : public TFormML, public ListForm {
public:
    explicit FakeList(Kind kind, const QString& caption)
        : m_kind(kind)
    {
        setWindowTitle(caption);
        auto* pages = new QTabWidget(this);
        pages->setObjectName(QStringLiteral("PC"));
        pages->addTab(new QWidget, QStringLiteral("Liste"));
        pages->addTab(new QWidget, QStringLiteral("Kayıt"));
        if (creating)
            creating(this);
    }

    Kind listKind() const override { return m_kind; }
    QString eFilter() const override { return filter; }
    void setEFilter(const QString& value) override { filter = value; }
    void closeData() override { log << QStringLiteral("close"); }
    void reopenData() override { log << QStringLiteral("reopen ") + filter; }
    void insertRow() override { log << QStringLiteral("insert"); }
    void editRow() override { log << QStringLiteral("edit"); }
    bool hasRows() const override { return rows > 0; }
    QString commandText() const override { return QStringLiteral("SELECT * FROM SANTRAL WHERE ") + filter; }
    void setTableSource(const QString& tableOrSql) override { source = tableOrSql; }

    int page() const { return findChild<QTabWidget*>(QStringLiteral("PC"))->currentIndex(); }

    static inline std::function<void(FakeList*)> creating;
    QString filter;
    QStringList log;
    int rows = 1;
    QString source;

private:
    Kind m_kind;
};

// A list form that does nothing and has no rows: the seam for parts tested without a form.
class IdleListForm : public ListForm {
public:
    explicit IdleListForm(Kind kind) : m_kind(kind) {}
    Kind listKind() const override { return m_kind; }
    QString eFilter() const override { return {}; }
    void setEFilter(const QString&) override {}
    void closeData() override {}
    void reopenData() override {}
    void insertRow() override {}
    void editRow() override {}
    bool hasRows() const override { return false; }
    QString commandText() const override { return {}; }
    void setTableSource(const QString&) override {}

private:
    Kind m_kind;
};

// A list form registered under a form's class name: records the filter of each opening and
// closes at once, cancelled.
class FilterRecordingList : public QDialog, public ListForm {
public:
    static inline QStringList filters;
    int exec() override
    {
        filters << m_filter;
        return ModalResult::Cancel;
    }
    Kind listKind() const override { return Kind::StdDev; }
    QString eFilter() const override { return m_filter; }
    void setEFilter(const QString& filter) override { m_filter = filter; }
    void closeData() override {}
    void reopenData() override {}
    void insertRow() override {}
    void editRow() override {}
    bool hasRows() const override { return true; }
    QString commandText() const override { return {}; }
    void setTableSource(const QString&) override {}

private:
    QString m_filter;
};

class PlainForm : public TFormML {
public:
    explicit PlainForm(const QString& caption) { setWindowTitle(caption); }
};

// Lets deleteLater() take effect.
void processDeferredDeletes();

} // namespace velmora::test

