#pragma once

#include "core/data/TVelmoraDB.h"
#include "support/FsdmTestEnvironment.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A program on its local database file ("DB\VELMORA.MDB" with every table) on a Turkish
// system, with the login's outward steps answered by the test: opening the login dialog
// counts loginsOpened, ending the program counts programEnds.
class LoginTest : public ::testing::Test {
protected:
    LoginTest();
    ~LoginTest() override;

    // The text of the last message dialog shown; empty when none was.
    QString lastMessage() const;
    // A value of "Database.Ini" as the file holds it; empty when missing.
    QString ini(const QString& section, const QString& key) const;
    // A user row of USER (a group row with group = true).
    void addUser(const QString& code, const QVariant& password, bool scrambled, const QString& group = QString(),
                 int level = 1, const QVariant& branch = QVariant(), bool isGroup = false);
    // A local database file "DB\<fileName>" with the embedded schema.
    static void createLocalFile(const QString& fileName);

    FsdmTestEnvironment env;
    int loginsOpened = 0;
    int programEnds = 0;
};

// A form shown as a modal run shows it, so that closing it does not free it, without
// running it: the test drives it and checks it afterwards.
template <class Form>
std::unique_ptr<Form> showAsModal()
{
    auto form = std::make_unique<Form>();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

// Every statement text run on a connection while it listens.
class StatementRecorder : public ConnectionObserver {
public:
    explicit StatementRecorder(TVelmoraDB& db);
    ~StatementRecorder() override;
    void willExecute(TVelmoraDB&, const QString& sql) override { statements << sql; }
    // The statements that contain text.
    QStringList containing(const QString& text) const;

    QStringList statements;

private:
    TVelmoraDB& m_db;
};

} // namespace velmora::test
