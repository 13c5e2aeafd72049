/*
 * The report services are answered here by the application core: settings, messages and password
 * gates by its free functions, text input and error boxes by Prompter, and the wait display,
 * transfers and query form condition by CoreReportScreens. Members that need the standard data
 * module test FSDM on each call and fall back to a plain answer while it is null. Layout
 * statements take their own path: DbReportQuery runs one on a connection and copies the result
 * into m_rows, which rows() then hands to the report.
 */
#include "reports/CoreReportServices.h"

#include "reports/CoreReportScreens.h"
#include "reports/text/DataSetRowSource.h"

#include "core/data/TVelmoraDB.h"
#include "core/settings/ConnectionSettings.h"
#include "core/util/Launchers.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/util/AmountInWords.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/UserRights.h"
#include "core/feedback/Prompter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

namespace velmora {


CoreReportServices& CoreReportServices::program()
{
    // Built on the first call and kept until the program ends, so callers share one object and
    // must not delete the reference they get.
    static CoreReportServices services;
    return services;
}

QString CoreReportServices::GetConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    // The velmora:: prefix is needed here and in the other forwarding members of the same name:
    // without it the call would find this member again and recurse without end.
    return velmora::GetConfig(section, key, defaultValue);
}

QString CoreReportServices::GetPcConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    return velmora::GetPcConfig(section, key, defaultValue);
}

void CoreReportServices::SetConfig(const QString& section, const QString& key, const QString& value)
{
    velmora::SetConfig(section, key, value);
}

void CoreReportServices::SetPcConfig(const QString& section, const QString& key, const QString& value)
{
    velmora::SetPcConfig(section, key, value);
}

bool CoreReportServices::ClearConfigCache()
{
    return velmora::ClearConfigCache();
}

QDate CoreReportServices::ProgramDate()
{
    // Before the data module exists the date is the clock's, which is also the base class's
    // answer.
    return FSDM ? FSDM->ProgramDate() : Clock::instance().now().date();
}

QString CoreReportServices::SQLProgramDate() { return velmora::SQLProgramDate(); }

bool CoreReportServices::DatabaseSupports(DatabaseFeature feature)
{
    // The connection in use decides, not the settings file's last word.
    return FSDM ? FSDM->DB.supports(feature) : ReportServices::DatabaseSupports(feature);
}

QString CoreReportServices::UserCode() { return FSDM ? FSDM->User : QString(); }

QString CoreReportServices::ConnectionDatabaseName()
{
    // The name is read from the connection in use; without a data module it is empty, so callers
    // must accept an empty name.
    return FSDM ? velmora::ConnectionDatabaseName(FSDM->DB) : QString();
}

QString CoreReportServices::Translate(const QString& text) { return velmora::Translate(text); }

void CoreReportServices::ShowMsg(const QString& message) { velmora::ShowMsg(message); }

bool CoreReportServices::ConfirmBox(const QString& text) { return velmora::ConfirmBox(text); }

bool CoreReportServices::AskPassword(const QString& key, const QString& defaultValue)
{
    return velmora::AskPassword(key, defaultValue);
}

void CoreReportServices::OpenInNotepad(const QString& fileName) { velmora::OpenInNotepad(fileName); }

void CoreReportServices::ShowErrorBox(const QString& message)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Error;
    request.text = message;
    // Both texts carry the message as it was given, because no translation takes place here.
    request.originalText = message;
    Prompter::instance().messageDialog(request);
}

// The wait display calls ask for the screens object each time and keep no pointer to it here.
void CoreReportServices::StartWait() { CoreReportScreens::instance().StartWait(); }

void CoreReportServices::StopWait() { CoreReportScreens::instance().StopWait(); }

void CoreReportServices::ShowWaitForm(const QString& text) { CoreReportScreens::instance().ShowWaitForm(text); }

void CoreReportServices::SetWaitText(const QString& text) { CoreReportScreens::instance().SetWaitText(text); }

void CoreReportServices::CloseWaitForm() { CoreReportScreens::instance().CloseWaitForm(); }

QString CoreReportServices::SayiyiYaziyaCevir(double amount) { return velmora::SayiyiYaziyaCevir(amount); }

bool CoreReportServices::FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder)
{
    return CoreReportScreens::instance().FtpDosyalariIndir(fileList, defaultFolder);
}

bool CoreReportServices::FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder)
{
    return CoreReportScreens::instance().FtpDosyalariYukle(fileList, defaultFolder);
}

bool CoreReportServices::FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder)
{
    return CoreReportScreens::instance().FtpDiziniIndir(remoteFolder, localFolder);
}

bool CoreReportServices::AskSystemPassword() { return velmora::AskSystemPassword(); }

bool CoreReportServices::HasListRight(const QString& group, const QString& form)
{
    return velmora::HasListRight(group, form);
}

std::optional<QString> CoreReportServices::InputBox(const QString& caption, const QString& prompt,
                                                    const QString& defaultText)
{
    return Prompter::instance().askText(caption, prompt, defaultText);
}

void DbReportQuery::RunSQL(const QString& statement)
{
    // A connection given to the constructor wins over the main one. The choice is made on each
    // run, so a query object built without a connection may exist before the data module does. The
    // connection is borrowed: it is not deleted here and must live as long as statements are run
    // on it.
    TVelmoraDB* db = m_connection ? m_connection : (FSDM ? &FSDM->DB : nullptr);
    if (!db)
        throw AppError(QStringLiteral("Veritabanı bağlantısı yok."));
    // The statement runs before the old rows are cleared, so if execute throws, the rows of the
    // previous run are still there.
    const QueryResult result = db->execute(statement);
    m_rows.clear();
    // A statement without a result set, such as an UPDATE, ends here with the old rows already
    // cleared.
    if (!result.isSelect)
        return;
    // Fields go in before the rows because row values are matched to them by position. The last
    // argument is true for currency columns only: a text column followed by a currency column
    // passes false, then true.
    for (const ColumnInfo& column : result.columns)
        m_rows.addField(column.name, reportFieldKindOf(column.kind), column.kind == FieldKind::Currency);
    // The values are copied into m_rows, so the rows outlive the local result and stay readable
    // until the next run.
    for (const QVector<QVariant>& row : result.rows)
        m_rows.addRow(QList<QVariant>(row.begin(), row.end()));
}

QString CoreReportServices::QueryFormExtraCondition()
{
    return CoreReportScreens::instance().QueryFormExtraCondition();
}

} // namespace velmora
