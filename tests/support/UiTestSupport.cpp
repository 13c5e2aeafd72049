/*
 * Replaces parts of the program that tests must control: dialogs, settings and the source of user
 * rights. Each replacement is installed by a constructor and taken out by the destructor, so the
 * object's lifetime bounds it. Settings are answered from a table in memory, while rights come
 * from a real SQLite file through the SQL source, with a counter in between.
 */
#include "support/UiTestSupport.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/WaitStatus.h"
#include "core/ui/UserInterfaceFeedback.h"

#include "core/settings/SettingsSeams.h"
#include "core/rights/UserRights.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <gtest/gtest.h>

namespace velmora::test {

ScopedUserInterfaceFeedback::ScopedUserInterfaceFeedback()
{
    InstallUserInterfaceFeedback();
}

// Clears both places instead of putting earlier objects back, so two of these must not overlap.
ScopedUserInterfaceFeedback::~ScopedUserInterfaceFeedback()
{
    Prompter::userInterface().replace(nullptr);
    WaitStatus::userInterface().replace(nullptr);
}

namespace {

// The position is the digit minus one: "1" is LISTE, "5" is SEC, "9" is DETAY. addRow() spells out
// the same order in its INSERT.
const char* const RightColumns[9] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};

// Values bind to the question marks by position. A failed ASSERT leaves this function alone; the
// caller carries on with the test marked as failed.
void run(const QString& connection, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(QSqlDatabase::database(connection));
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant& value : values)
        query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

// One flag for each column of RightColumns. "15" gives 1,0,0,0,1,0,0,0,0; the order of the digits
// and repeated ones make no difference.
QVariantList rightFlags(const QString& digits)
{
    QVariantList flags;
    for (int i = 0; i < 9; ++i)
        flags << (digits.contains(QChar(u'1' + i)) ? 1 : 0);
    return flags;
}

} // namespace

ScopedSettings::ScopedSettings()
    : m_values(std::make_shared<QHash<QString, QString>>())
    , m_seams(SettingsSeams::store())
{
    // The lambda shares the table instead of copying it, so values set() after installation are
    // seen, and the table lives as long as the lambda does. The other seams keep what the store
    // held.
    auto values = m_values;
    m_seams.getConfig = [values](const QString& section, const QString& key, const QString& defaultValue) {
        return values->value(section.toUpper() + u'|' + key.toUpper(), defaultValue);
    };
    m_installed = std::make_unique<ScopedReplacement<SettingsSeams>>(m_seams);
}

ScopedSettings::~ScopedSettings() = default;

void ScopedSettings::set(const QString& section, const QString& key, const QString& value)
{
    // Section and key are upper-cased here and in the lookup, so case does not matter: "Mail" and
    // "Host" become "MAIL|HOST".
    m_values->insert(section.toUpper() + u'|' + key.toUpper(), value);
}

// The random part of the name keeps this connection apart from others in Qt's process-wide list.
RightsDatabase::RightsDatabase(const TempProgramFolder& folder)
    : m_connection(QStringLiteral("rights-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    ClearRightsCache();
    QDir(folder.path()).mkpath(QStringLiteral("DB"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(folder.filePath(QStringLiteral("DB/rights.sqlite")));
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    run(m_connection, QStringLiteral("CREATE TABLE USERD (USERDID INTEGER PRIMARY KEY AUTOINCREMENT, USERID INTEGER, "
                                     "FGRUBU VARCHAR(15), KODU VARCHAR(15), FORM VARCHAR(100), LISTE BIT, EKLE BIT, "
                                     "YENILE BIT, SIL BIT, SEC BIT, COGALT BIT, YAZDIR BIT, RAPOR BIT, DETAY BIT)"));
    m_source = std::make_unique<SqlRightsSource>(m_connection);
    // Installed last, because readRights() needs m_source and the table to exist.
    m_previousSource = RightsSource::replaceable().replace(this);
}

RightsDatabase::~RightsDatabase()
{
    // The earlier source returns first, so no read can reach this object while it is taken apart.
    RightsSource::replaceable().replace(m_previousSource);
    ClearRightsCache();
    m_source.reset();
    // Passing false avoids reopening the connection. The handle is a temporary that is gone before
    // removeDatabase(), which warns about connections still in use.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void RightsDatabase::addRow(const QString& code, const QString& form, const QString& digits)
{
    run(m_connection,
        QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        QVariantList{code, form} + rightFlags(digits));
}

// Overwrites all nine flags, so a right missing from digits is withdrawn. A code and form without
// a row change nothing and raise no failure.
void RightsDatabase::setDigits(const QString& code, const QString& form, const QString& digits)
{
    QString assignments;
    for (const char* column : RightColumns)
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1String(column)
            + QStringLiteral("=?");
    // The flags bind before code and form because SET precedes WHERE.
    run(m_connection, QStringLiteral("UPDATE USERD SET ") + assignments + QStringLiteral(" WHERE KODU=? AND FORM=?"),
        rightFlags(digits) + QVariantList{code, form});
}

void RightsDatabase::dropTable()
{
    run(m_connection, QStringLiteral("DROP TABLE USERD"));
}

std::optional<QString> RightsDatabase::readRights(const QString& code, const QString& form)
{
    // Counts before reading, so a read that fails, as after dropTable(), is counted too.
    ++reads;
    return m_source->readRights(code, form);
}

void processDeferredDeletes()
{
    // Deferred deletes normally wait for an event loop, and processEvents() does not run them;
    // naming the event type sends them now, for all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace velmora::test
