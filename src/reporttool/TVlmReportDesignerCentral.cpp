// Sending a definition to the central report database and asking it for a copy.
#include "reporttool/TVlmReportDesigner.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "reporttool/ReportGuid.h"

namespace velmora {
namespace {

// A connection of its own to the central report database, by the one connection string.
std::unique_ptr<TVelmoraDB> openCentral(const QString& name)
{
    auto central = std::make_unique<TVelmoraDB>(name);
    PrepareCentralReportConnection(*central);
    central->open();
    return central;
}

} // namespace

void TVlmReportDesigner::SaveReportToZivraServer()
{
    const std::optional<QString> typed = Prompter::instance().askText(
        QStringLiteral("Rapor Şifresi"), QStringLiteral("Lütfen sunucuya göndermek için şifreyi girin."), QString());
    if (!typed)
        return;
    if (*typed != QLatin1String("8647")) {
        ShowMsg(QStringLiteral("Hatalı şifre girildi!"));
        return;
    }
    // Whatever happens, the definition goes back to its own connections and flags.
    struct Restore {
        TVlmReportDesigner& d;
        TVelmoraDB* cnn = d.FCnn;
        TVelmoraDB* cnnList = d.FCnnList;
        QString dbName = d.FDBName;
        bool isNew = d.FNew;
        bool designed = d.FDesigned;
        ~Restore()
        {
            d.FCnn = cnn;
            d.FCnnList = cnnList;
            d.FDBName = dbName;
            d.FNew = isNew;
            d.FDesigned = designed;
        }
    } restore{*this};
    std::unique_ptr<TVelmoraDB> central = openCentral(QStringLiteral("ZivraServer"));
    FCnn = central.get();
    FCnnList = central.get();
    FDBName = QStringLiteral("STD_REPORTS");
    SaveReport();
    central->close();
}

bool TVlmReportDesigner::isThereServerCopy()
{
    const QString guid = reportGuidText(FReportId);
    if (!isReportGuidText(guid))
        throw AppError(QStringLiteral("Rapor yüklemedi. (Rapor Yok)"));
    std::unique_ptr<TVelmoraDB> central = openCentral(QStringLiteral("ZivraServerCopy"));
    return !central->execute(QStringLiteral("SELECT [GUID] FROM STD_REPORTS..RT_REPORTS WHERE GUID = ? "), {guid})
                .rows.empty();
}

} // namespace velmora
