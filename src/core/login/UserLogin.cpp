/*
 * Carries a login from the user table to the program's global state. The table is first brought up
 * to date and, when empty, seeded; CheckLogin then finds the row and compares the password, and
 * AcceptLogin spreads that row over FSDM, the rights level, the language, the folders and the
 * branch. The steps share state through FSDM and globals such as UserLanguage, TranslationActive,
 * UserLevel and LoginAccepted, so ResetLoggedInUser has to run before a new attempt and
 * FinishLogin after an accepted one. One-off table changes are guarded by markers kept in the
 * settings.
 */
#include "core/login/UserLogin.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/ConnectionSettings.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/datamodule/DataModuleIdentity.h"
#include "core/logs/ErrorLog.h"
#include "core/util/ProgramFolders.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/Translate.h"
#include "core/login/LoginGlobals.h"
#include "core/login/ResultColumns.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/util/SystemLanguage.h"
#include "core/rights/UserRights.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

const QString Guncelleme = QStringLiteral("Guncelleme");
const QString Login = QStringLiteral("Login");

TVelmoraDB& mainConnection()
{
    return FSDM->DB;
}

} // namespace

void PrepareUserTable()
{
    const QString user = QStringLiteral("USER");
    for (const char* column : {"DEPARTID", "MUHONAY", "USERGRUPID", "COKLUCALISMA"})
        AddColumnIfMissing(user, SchemaUpkeep::column(user, QString::fromLatin1(column)));
    const QString marker = QStringLiteral("User Tablosu CokluCalisma");
    // The marker is written only after the update has returned, so an update that raises is tried
    // again next time. Without the marker, a NULL entered later would be turned into 1 at the next
    // call.
    if (GetConfig(Guncelleme, marker, QStringLiteral("0")) == QLatin1String("0")) {
        RunSQL(QStringLiteral("UPDATE [USER] SET COKLUCALISMA=1 WHERE COKLUCALISMA IS NULL"));
        SetConfig(Guncelleme, marker, QStringLiteral("1"));
    }
    FSDM->User.clear();
    FSDM->UserG.clear();
}

void UpgradeUserTable()
{
    const QString user = QStringLiteral("USER");
    // A scrambled password takes three characters for each one typed: the column is widened
    // on every database that is narrower, whatever the upgrade marker says.
    SchemaUpkeep::ensureTextWidth(mainConnection(), user, SchemaUpkeep::column(user, QStringLiteral("SIFRESI")));
    const QString marker = QStringLiteral("User Tablosu 5Guncellendi");
    if (GetConfig(Guncelleme, marker, QStringLiteral("0")) != QLatin1String("0"))
        return;
    // NEVRA has to exist before the loop below can fill it.
    AddColumnIfMissing(user, SchemaUpkeep::column(user, QStringLiteral("USERID")));
    AddColumnIfMissing(user, SchemaUpkeep::column(user, QStringLiteral("NEVRA")));
    AddMissingColumns(FSDM->tUser);
    // An explicit 0 in one of these flags is kept, as the update touches NULL only.
    for (const char* column : {"NEVRA", "DEZORO", "PERSONEL", "MUHASEBE"}) {
        const QString name = QString::fromLatin1(column);
        RunSQLQuiet(QStringLiteral("UPDATE [USER] SET %1=1 WHERE %1 IS NULL ").arg(name));
    }
    SetConfig(Guncelleme, marker, QStringLiteral("1"));
}

void ResetLoggedInUser()
{
    UserLevel = 0;
    FSDM->User.clear();
    FSDM->UserG.clear();
    FSDM->UserName.clear();
    // TFLogin::FormClose reads this flag to decide whether the program ends; a true left over from
    // an earlier login would make a cancelled form look accepted.
    LoginAccepted = false;
}

QString OfferedUserCode(const QString& shown)
{
    if (!LastLoginCode.isEmpty())
        return LastLoginCode;
    if (!shown.isEmpty())
        return shown;
    return GetConfig(Login, NetworkUserName + QStringLiteral(" Son Kullanici"), QString());
}

QString StoredUserLanguage(const QString& code)
{
    return SQLLookup(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU=") + SQLQuote(code));
}

void FollowLanguageChoice(const QString& boxValue)
{
    // An empty choice keeps the language already in use, unlike ApplyLoginLanguage, where empty
    // means Turkish. "TURKISH" and "TR" become "tr", which switches translation off; "EN" is kept
    // as it is and switches it on.
    if (!boxValue.isEmpty())
        UserLanguage = boxValue;
    if (UserLanguage.isEmpty() || UserLanguage == QLatin1String("TURKISH") || UserLanguage == QLatin1String("TR"))
        UserLanguage = QStringLiteral("tr");
    TranslationActive = UserLanguage != QLatin1String("tr");
}

bool SeedFirstUser()
{
    // A count that cannot be read is no empty table: the login stops with the error rather than
    // add a supervisor without a password to a table that may hold users.
    if (mainConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM [USER] ")).toInt() != 0)
        return false;
    const QString language = IsTurkishSystem() ? QStringLiteral("TR") : QStringLiteral("EN");
    // The group row carries YGRUBU=1, so FindLoginUser passes over it and GENEL is not accepted as
    // a login code. The user row below has YGRUBU=0 and GRUBU GENEL, which makes AcceptLogin read
    // its level, 7, from the group row.
    RunSQLQuiet(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,DEZORO,STOK,SANTRAL,POS,MUHASEBE,"
                               "NEVRA,PERSONEL,RAPORLAR,SATINALMA,TICSET,HALVENTO) VALUES  (")
                + SQLQuote(QStringLiteral("GENEL")) + QLatin1Char(',') + SQLQuote(QStringLiteral("GENEL"))
                + QStringLiteral(",7,1,1,1,1,1,1,1,1,1,1,1,1,1)"));
    RunSQL(QStringLiteral("INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,DEZORO,NEVRA,PERSONEL,YGRUBU) VALUES  (")
           + SQLQuote(QStringLiteral("S")) + QLatin1Char(',') + SQLQuote(QStringLiteral("Supervisor")) + QLatin1Char(',')
           + SQLQuote(language) + QLatin1Char(',') + SQLQuote(QStringLiteral("GENEL")) + QStringLiteral(",7,1,1,1,1,0)"));
    ShowMsg(IsTurkishSystem() ? QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")
                              : QStringLiteral("As the first User Code \"S\" Added!"));
    UserLanguage = language;
    return true;
}

std::optional<LoginUserRow> FindLoginUser(const QString& code)
{
    // SELECT * lets the query work on tables that lack some of the columns read below, since
    // FirstRowValue gives a null QVariant for those: without SIFRESIFRELI, scrambled becomes
    // false, and without MUHONAY, muhOnay becomes 0.
    const QueryResult found = mainConnection().execute(
        QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=?"), {code});
    if (found.rows.empty())
        return std::nullopt;
    LoginUserRow row;
    row.code = FirstRowValue(found, QStringLiteral("KODU")).toString();
    row.name = FirstRowValue(found, QStringLiteral("ADI")).toString();
    row.password = FirstRowValue(found, QStringLiteral("SIFRESI")).toString();
    row.scrambled = FirstRowValue(found, QStringLiteral("SIFRESIFRELI")).toBool();
    row.group = FirstRowValue(found, QStringLiteral("GRUBU")).toString();
    row.branches = FirstRowValue(found, QStringLiteral("SKODU")).toString();
    row.branchId = FirstRowValue(found, QStringLiteral("SUBEID"));
    row.userId = FirstRowValue(found, QStringLiteral("USERID")).toString();
    row.muhOnay = FirstRowValue(found, QStringLiteral("MUHONAY")).toInt();
    return row;
}

QString StoredPassword(const LoginUserRow& row)
{
    return row.scrambled ? UnscramblePassword(row.password) : row.password;
}

LoginCheck CheckLogin(const QString& code, const QString& password, LoginUserRow* row)
{
    const std::optional<LoginUserRow> found = FindLoginUser(code);
    if (!found)
        return LoginCheck::WrongCode;
    // The comparison respects case, so "Abc" does not match "ABC".
    if (StoredPassword(*found) != password)
        return LoginCheck::WrongPassword;
    // The caller's row is filled only on acceptance; after a refusal it keeps its former content.
    if (row)
        *row = *found;
    return LoginCheck::Accepted;
}

void ApplyLoginLanguage(const QString& languageBoxValue)
{
    QString language = languageBoxValue;
    if (language.isEmpty() || language == QLatin1String("TURKISH") || language == QLatin1String("TR"))
        language = QStringLiteral("tr");
    // Two letters are kept, so "ENGLISH" becomes "EN". The long Turkish name has to be replaced
    // before this cut, which would otherwise leave "TU".
    language = language.left(2);
    TranslationActive = language != QLatin1String("tr");
    // The setting outranks the box: with "EN" stored, even a Turkish choice ends in English with
    // translation on. Other values leave the choice alone.
    if (GetConfig(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR"))
        == QLatin1String("EN")) {
        TranslationActive = true;
        language = QStringLiteral("EN");
    }
    UserLanguage = language;
}

namespace {

void takeBranch(const LoginUserRow& row)
{
    TVelmoraDB& db = mainConnection();
    AllowedBranches = row.branches;
    // The former user's branch is wiped first, because both early returns below leave these values
    // as the result: branch 0, no code and the filter 1=1, which excludes nothing.
    db.eSUBEID.clear();
    BranchId = 0;
    BranchCode.clear();
    BranchFilter = QStringLiteral("1=1");
    if (!TableExists(QStringLiteral("SUBELER")))
        return;
    // A user without a branch asks for branch 0 ("0" + an empty SUBEID).
    const QueryResult branch = db.execute(QStringLiteral("SELECT * FROM SUBELER WHERE SUBEID=?"),
                                          {row.branchId.toLongLong()});
    // No such branch exists, so the user's reference is set to NULL and the login goes on without
    // a branch.
    if (branch.rows.empty()) {
        db.executeStatement(QStringLiteral("UPDATE [USER] SET SUBEID=NULL WHERE KODU=?"), {row.code});
        return;
    }
    db.eSUBEID = FirstRowValue(branch, QStringLiteral("SUBEID")).toString();
    BranchId = db.eSUBEID.toInt();
    BranchCode = FirstRowValue(branch, QStringLiteral("SUBEKODU")).toString();
}

void announceUnreadMessages()
{
    if (GetConfig(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), QStringLiteral("0"))
        != QLatin1String("1"))
        return;
    // The login has already been accepted here, so an AppError from the message query is reported
    // and does not stop the remaining steps.
    try {
        const int unread = mainConnection()
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN=? AND OKUNDU = 0 "),
                                       {FSDM->User})
                               .toInt();
        Prompter::instance().hintBalloon(
            -1, -1, QStringLiteral("Mesaj Sistemi"),
            QString::number(unread) + QLatin1Char(' ') + Translate(QStringLiteral("Adet Okunmamış Mesajınız Var")), 10,
            200);
    } catch (const AppError& e) {
        ReportError(e.message());
    }
}

} // namespace

bool AcceptLogin(const LoginUserRow& row, const QString& typedPassword, const QString& languageBoxValue)
{
    TFSDM& dm = *FSDM;
    // The language comes first, since the folder names below are built from UserLanguage and
    // TranslationActive. With "EN" the suffix is "_en" and the name "RPR_en"; in Turkish the
    // suffix is empty and it stays "RPR".
    ApplyLoginLanguage(languageBoxValue);
    dm.DB.eUserLang = UserLanguage;
    LoadDictionary();

    const QString suffix = TranslationActive ? QLatin1Char('_') + UserLanguage.toLower() : QString();
    RprFolderName = QStringLiteral("RPR") + suffix;
    Fr3FolderName = QStringLiteral("FR3") + suffix;
    FrfFolderName = QStringLiteral("FRF") + suffix;
    GetRprFolder();
    GetFr3Folder();
    GetFrfFolder();

    dm.User = row.code;
    dm.UserID = row.userId;
    LastLoginCode = dm.User;
    PrepareUserFolder(dm.User);
    SetAuditUser(dm.DB, dm.User, dm.UserID, dm.HostName);
    // A user without a group stands in as its own group, which gives the level query below a code
    // to look up: for S it reads the row of GENEL, for a user without GRUBU the user's own row.
    dm.UserG = row.group.isEmpty() ? dm.User : row.group;
    dm.UserSifre = row.password;

    UserLevel = dm.DB.scalar(QStringLiteral("SELECT YETKISI FROM [USER] WHERE KODU=?"), {dm.UserG}).toInt();
    takeBranch(row);

    dm.UserName = row.name;
    dm.UserMuhOnay = row.muhOnay;
    if (!dm.User.isEmpty())
        SetPcConfig(Login, QStringLiteral("Son Kullanici"), dm.User);
    // Set once identity, level and branch are in place, so an exception in an earlier step leaves
    // the login unaccepted.
    LoginAccepted = true;
    announceUnreadMessages();
    dm.RecordAccess(QStringLiteral("A"));
    dm.ShowLoginStatus();
    return typedPassword == TemporaryPassword;
}

void FinishLogin()
{
    ClearRightsCache();
    // OfferedUserCode reads this entry back when it has no other code to offer.
    SetConfig(Login, NetworkUserName + QStringLiteral(" Son Kullanici"), FSDM->User);
}

} // namespace velmora
