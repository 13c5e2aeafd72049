/*
 * Drives the password change dialog against a test database and then checks the stored row, the
 * messages shown and whether a login works. A test opens the dialog with its three password fields
 * filled, queues an answer for the confirmation where one is expected, and clicks the post button.
 * The outcome is read back from the [USER] row of AHMET, which the fixture creates before each
 * test. The answer has to be queued before the click, because the click runs the checks, the
 * question and the update in one go.
 */
#include "support/LoginTestSupport.h"

#include "core/settings/ConnectionSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/login/LoginGlobals.h"
#include "core/login/ui/TFLogin2.h"
#include "core/login/ui/TFSifreD.h"
#include "core/feedback/ModalResult.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

class PasswordChangeTest : public test::LoginTest {
protected:
    PasswordChangeTest()
    {
        // The row starts with the password as plain text, so an untouched row reads back as
        // {"ESKI", "0"}.
        addUser(QStringLiteral("AHMET"), QStringLiteral("ESKI"), false, QString(), 3);
        // The dialog takes its user from here, so this has to be set before the dialog is shown.
        FSDM->User = QStringLiteral("AHMET");
    }

    std::unique_ptr<TFSifreD> showChange(const QString& oldPassword, const QString& newPassword,
                                         const QString& repeated)
    {
        auto dialog = test::showAsModal<TFSifreD>();
        dialog->EESifre->setText(oldPassword);
        dialog->EYSifre->setText(newPassword);
        dialog->EYSifre2->setText(repeated);
        return dialog;
    }

    // Returns the password text and its scrambled flag as "1" or "0"; a NULL flag also gives "0".
    // The AHMET row must exist, since the first row is read without a check.
    QStringList storedPassword()
    {
        const QueryResult row = env.db().execute(
            QStringLiteral("SELECT SIFRESI, SIFRESIFRELI FROM [USER] WHERE KODU='AHMET'"));
        return {row.rows.front().at(0).toString(), row.rows.front().at(1).toBool() ? QStringLiteral("1") : QStringLiteral("0")};
    }

    // Runs a whole login as AHMET through the login form and reports the outcome from the global
    // LoginAccepted, which is read after the click.
    bool logsIn(const QString& password)
    {
        auto form = test::showAsModal<TFLogin2>();
        form->EUserKodu->setText(QStringLiteral("AHMET"));
        form->ESifre->setText(password);
        form->ESifre->setFocus();
        form->BtnOk->click();
        return LoginAccepted;
    }
};

TEST_F(PasswordChangeTest, TheNewPasswordIsStoredScrambledAndTheNextLoginTakesIt)
{
    auto dialog = showChange(QStringLiteral("ESKI"), QStringLiteral("YENİ5"), QStringLiteral("YENİ5"));
    EXPECT_EQ(dialog->windowTitle(), "Şifre Değiştirme");
    EXPECT_EQ(dialog->BtnPost->text(), "&Değiştir");
    EXPECT_EQ(dialog->EUser->text(), "AHMET") << "the logged-in user";
    env.prompter().results.push_back(ModalResult::Ok);

    dialog->BtnPost->click();

    // The confirmation is the first dialog the prompter saw, while the success text is the last
    // message.
    EXPECT_EQ(env.prompter().dialogs.front().text, "Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?");
    EXPECT_EQ(lastMessage(), "Şifreniz başarı ile değiştirildi.");
    EXPECT_EQ(dialog->result(), ModalResult::Ok);
    // The flag must change together with the text: a scrambled value still marked "0" would be
    // compared as plain text at the next login.
    EXPECT_EQ(storedPassword(), (QStringList{ScramblePassword(QStringLiteral("YENİ5")), QStringLiteral("1")}));
    EXPECT_FALSE(FSDM->tUser.isActive());
    EXPECT_FALSE(logsIn(QStringLiteral("ESKI")));
    EXPECT_TRUE(logsIn(QStringLiteral("YENİ5")));
}

TEST_F(PasswordChangeTest, AFailedCheckChangesNothingAndKeepsTheDialogOpen)
{
    struct Case {
        const char* user;
        const char* oldPassword;
        const char* newPassword;
        const char* repeated;
        const char* message;
    };
    const Case cases[] = {
        {"AHMET", "ESKI", "YENI", "YENİ", "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen "
                                          "düzeltiniz."},
        {"MEHMET", "ESKI", "YENI", "YENI", "Kullanıcı kodu geçersiz!"},
        {"AHMET", "ESK", "YENI", "YENI", "Eski şifreniz hatalı!"},
        {"AHMET", "ESKI", "YENI😀", "YENI😀", "Yeni şifrede kullanılamayan bir karakter var."},
    };
    // The passes share one database row. That works because every pass must leave it untouched,
    // and a pass that did change it would also make the later ones fail. No answer is queued, as
    // none of these cases should get as far as the confirmation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto dialog = showChange(QString::fromUtf8(c.oldPassword), QString::fromUtf8(c.newPassword),
                                 QString::fromUtf8(c.repeated));
        // Has to follow showChange, because showing the dialog fills in the logged-in user.
        dialog->EUser->setText(QString::fromUtf8(c.user));
        dialog->BtnPost->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog->isVisible());
        // A result of 0 means the dialog has not been closed with an answer, so the user can
        // correct the entry.
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_EQ(storedPassword(), (QStringList{QStringLiteral("ESKI"), QStringLiteral("0")}));
        EXPECT_FALSE(FSDM->tUser.isActive());
    }
    EXPECT_TRUE(env.prompter().results.empty());
}

TEST_F(PasswordChangeTest, DecliningTheConfirmationChangesNothing)
{
    auto dialog = showChange(QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI"));
    // All checks pass here, so the refusal alone keeps the row plain and the dialog open.
    env.prompter().results.push_back(ModalResult::No);
    dialog->BtnPost->click();
    EXPECT_EQ(storedPassword(), (QStringList{QStringLiteral("ESKI"), QStringLiteral("0")}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PasswordChangeTest, ATemporaryPasswordStoredPlainCanBeChanged)
{
    // A NULL flag must count as "not scrambled": the old password is compared as plain text, and
    // the change then sets the flag to 1.
    env.run({QStringLiteral("UPDATE [USER] SET SIFRESI='817', SIFRESIFRELI=NULL WHERE KODU='AHMET'")});
    auto dialog = showChange(TemporaryPassword, QStringLiteral("KALICI"), QStringLiteral("KALICI"));
    env.prompter().results.push_back(ModalResult::Ok);
    dialog->BtnPost->click();
    EXPECT_EQ(storedPassword(), (QStringList{ScramblePassword(QStringLiteral("KALICI")), QStringLiteral("1")}));
}

TEST_F(PasswordChangeTest, TheMonthlyChangeIsRecordedWhenRequired)
{
    SetConfig(QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"), QStringLiteral("1"));
    auto dialog = showChange(QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI"));
    env.prompter().results.push_back(ModalResult::Ok);
    dialog->BtnPost->click();
    // The key holds the two-digit month and the user code, so each user has a separate entry for
    // each month. The expected "03" needs the test clock to stand in March.
    EXPECT_EQ(GetConfig(QStringLiteral("Login"), QStringLiteral("03. Ayda AHMET Sifresi Degisti"), QString()), "1");
}

TEST_F(PasswordChangeTest, NeitherPasswordReachesSqlTextOrTheAuditLog)
{
    env.db().eUserCode = QStringLiteral("AHMET (RESEPSIYON)"); // audit rows are written
    // Records from before the dialog opens, so the statements that check the old password are
    // covered as well as the update.
    test::StatementRecorder recorder(env.db());
    auto dialog = showChange(QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI"));
    env.prompter().results.push_back(ModalResult::Ok);
    dialog->BtnPost->click();
    // Stops here if the change did not happen, since the searches below would then find nothing
    // and prove nothing.
    ASSERT_EQ(storedPassword().at(1), "1");
    // The scrambled form counts as a secret too, so it must reach the database as a bound value
    // like the plain ones.
    for (const QString& secret : {QStringLiteral("ESKI"), QStringLiteral("YENI"), ScramblePassword(QStringLiteral("YENI"))}) {
        EXPECT_EQ(recorder.containing(secret), QStringList()) << secret.toStdString();
        // The search text is bound as well, which keeps this query from putting the secret into
        // the recorded SQL itself.
        EXPECT_EQ(env.db().scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE DEGISIKLIK LIKE ? OR ICERIK1 LIKE ?"),
                                  {u'%' + secret + u'%', u'%' + secret + u'%'})
                      .toInt(),
                  0);
    }
}

TEST_F(PasswordChangeTest, APasswordLongerThanItsColumnHoldsIsRefusedAndOneThatFitsLogsIn)
{
    // SIFRESI holds 60 characters: 20 typed ones scrambled.
    const struct {
        QString password;
        bool taken;
    } cases[] = {
        {QString(20, QChar(0x15E)), true},
        {QString(21, QLatin1Char('A')), false},
        {QString(1000, QLatin1Char('A')), false},
        {QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.size());
        // Puts the old password back, because an accepted case has replaced it.
        env.run({QStringLiteral("UPDATE [USER] SET SIFRESI='ESKI', SIFRESIFRELI=NULL WHERE KODU='AHMET'")});
        auto dialog = showChange(QStringLiteral("ESKI"), c.password, c.password);
        // A refused password must not lead to a question, so no answer is queued for it. An answer
        // left unread would be used by the next pass, which the check at the end of the loop
        // guards against.
        if (c.taken)
            env.prompter().results.push_back(ModalResult::Ok);
        dialog->BtnPost->click();
        if (c.taken) {
            EXPECT_EQ(lastMessage(), "Şifreniz başarı ile değiştirildi.");
            EXPECT_TRUE(logsIn(c.password));
        } else {
            EXPECT_EQ(lastMessage(), "Yeni şifre en çok 20 karakter olabilir.");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(storedPassword(), (QStringList{QStringLiteral("ESKI"), QStringLiteral("0")}));
        }
        EXPECT_TRUE(env.prompter().results.empty());
    }
}

} // namespace
} // namespace velmora
