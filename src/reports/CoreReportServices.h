#pragma once

#include "reports/ReportServices.h"
#include "reports/text/MemoryRowSource.h"
#include "reports/text/ReportQuery.h"

namespace velmora {

class TVelmoraDB;

// The report output's services over the application core: the settings store, the program
// date of the standard data module, the logged-in user, the message dialog and the password
// gate; the wait display, the update server's transfers and the query form through the
// windows installed as CoreReportScreens. Installed once the standard data module exists.
class CoreReportServices : public ReportServices {
public:
    // The program's one instance.
    static CoreReportServices& program();

    QString GetConfig(const QString& section, const QString& key, const QString& defaultValue) override;
    QString GetPcConfig(const QString& section, const QString& key, const QString& defaultValue) override;
    void SetConfig(const QString& section, const QString& key, const QString& value) override;
    void SetPcConfig(const QString& section, const QString& key, const QString& value) override;
    bool ClearConfigCache() override;
    QDate ProgramDate() override;
    QString SQLProgramDate() override;
    bool DatabaseSupports(DatabaseFeature feature) override;
    QString UserCode() override;
    QString ConnectionDatabaseName() override;
    QString Translate(const QString& text) override;
    void ShowMsg(const QString& message) override;
    bool ConfirmBox(const QString& text) override;
    bool AskPassword(const QString& key, const QString& defaultValue) override;
    void OpenInNotepad(const QString& fileName) override;
    void ShowErrorBox(const QString& message) override;
    void StartWait() override;
    void StopWait() override;
    void ShowWaitForm(const QString& text) override;
    void SetWaitText(const QString& text) override;
    void CloseWaitForm() override;
    QString SayiyiYaziyaCevir(double amount) override;
    bool FtpDosyalariIndir(const QString& fileList, const QString& defaultFolder) override;
    bool FtpDosyalariYukle(const QString& fileList, const QString& defaultFolder) override;
    bool FtpDiziniIndir(const QString& remoteFolder, const QString& localFolder) override;
    bool AskSystemPassword() override;
    bool HasListRight(const QString& group, const QString& form) override;
    std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;
    // The EkSQL of the open query form "FFilitre"; empty without one.
    QString QueryFormExtraCondition() override;
};

// A layout's statement run on a framework connection (by default the main connection of the
// standard data module), its rows read to the end into memory.
class DbReportQuery : public ReportQuery {
public:
    explicit DbReportQuery(TVelmoraDB* connection = nullptr) : m_connection(connection) {}
    void RunSQL(const QString& statement) override;
    ReportRowSource& rows() override { return m_rows; }

private:
    TVelmoraDB* m_connection;
    MemoryRowSource m_rows;
};

} // namespace velmora
