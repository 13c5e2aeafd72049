/*
 * Puts the login's process-wide state into a known position before each test and takes it back
 * afterwards. The fixture's constructor resets the globals, installs counting handlers and opens
 * the database; its destructor removes the handlers and resets again. The helpers between them
 * read what the program left behind and prepare users and files. StatementRecorder stands apart
 * and listens on a connection for as long as it lives.
 */
#include "support/LoginTestSupport.h"

#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/util/ProgramFolders.h"
#include "core/schema/SchemaInstaller.h"
#include "core/login/LoginDialog.h"
#include "core/login/LoginGlobals.h"
#include "core/login/ProgramEnd.h"
#include "core/rights/FormGlobals.h"
#include "core/util/SystemLanguage.h"
#include "platform/IniFile.h"

namespace velmora::test {
namespace {

// Run at both ends of a test, because these globals outlive the fixture and would carry one login
// into the next test.
void resetLoginGlobals()
{
    LastLoginCode.clear();
    LoginAccepted = false;
    UserG.clear();
    BranchCode.clear();
    AllowedBranches.clear();
    RprFolderName = QStringLiteral("RPR");
    Fr3FolderName = QStringLiteral("FR3");
    FrfFolderName = QStringLiteral("FRF");
    ActiveDatabaseName.clear();
}

} // namespace

LoginTest::LoginTest()
{
    resetLoginGlobals();
    SetSystemLanguageNameOverride(QStringLiteral("Türkçe (Türkiye)"));
    setLoginDialogOpener([this] { ++loginsOpened; });
    setProgramEndHandler([this] { ++programEnds; });
    env.db().open();
}

LoginTest::~LoginTest()
{
    // The handlers set by the constructor capture this, so they must go before the object does.
    // The database choice dialog is cleared too, in case a test installed one.
    setLoginDialogOpener(nullptr);
    setProgramEndHandler(nullptr);
    setDatabaseChoiceDialog(nullptr);
    SetSystemLanguageNameOverride(QString());
    resetLoginGlobals();
}

QString LoginTest::lastMessage() const
{
    const auto& dialogs = const_cast<FsdmTestEnvironment&>(env).prompter().dialogs;
    return dialogs.empty() ? QString() : dialogs.back().text;
}

QString LoginTest::ini(const QString& section, const QString& key) const
{
    IniFile file(const_cast<FsdmTestEnvironment&>(env).folder().filePath(QStringLiteral("Database.Ini")));
    return file.readString(section, key);
}

void LoginTest::addUser(const QString& code, const QVariant& password, bool scrambled, const QString& group, int level,
                        const QVariant& branch, bool isGroup)
{
    // The password is stored exactly as given; scrambled only sets the flag column, so the caller
    // passes text that is already scrambled. An empty group becomes NULL.
    env.db().executeStatement(
        QStringLiteral("INSERT INTO [USER] (KODU,ADI,SIFRESI,SIFRESIFRELI,GRUBU,YETKISI,YGRUBU,SUBEID) "
                       "VALUES (?,?,?,?,?,?,?,?)"),
        {code, code + QStringLiteral(" Adı"), password, scrambled ? 1 : 0, group.isEmpty() ? QVariant() : group, level,
         isGroup ? 1 : 0, branch});
}

void LoginTest::createLocalFile(const QString& fileName)
{
    ASSERT_TRUE(CreateEmbeddedDatabase(LocalFileConnectionString(QStringLiteral("DB\\") + fileName)));
}

StatementRecorder::StatementRecorder(TVelmoraDB& db)
    : m_db(db)
{
    // Registers this object by address; the destructor takes it out again, so the connection must
    // outlive the recorder.
    m_db.addObserver(this);
}

StatementRecorder::~StatementRecorder()
{
    m_db.removeObserver(this);
}

QStringList StatementRecorder::containing(const QString& text) const
{
    QStringList found;
    for (const QString& sql : statements) {
        if (sql.contains(text, Qt::CaseInsensitive))
            found << sql;
    }
    return found;
}

} // namespace velmora::test
