/*
 * Finds report definitions and brings them from a central report database into the local one.
 * GetReportByRprName handles one report by name: it tries the local database first and falls back
 * to the central one only when asked, saving what it finds locally before returning it.
 * DownloadReportsFromServer handles a whole module: it reads both tables up front, then inserts or
 * updates row by row, matching on GUID. The first works on the connections held by FSDM, which
 * must exist; the second uses the connections it is given.
 */
#include "reporttool/ReportEntry.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "core/settings/IniRoutines.h"
#include "platform/Errors.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QHash>

namespace velmora {

std::unique_ptr<TVlmReportDesigner> GetReportByRprName(const QString& ARprName, bool ACopyFromMaster)
{
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    TVelmoraDB* db = &FSDM->DB;
    if (auto found = TVlmReportDesigner::GetByRprName(ProgramType, db, ARprName, QStringLiteral("RAVUVIRIVA"), true))
        return found;
    if (!ACopyFromMaster)
        return nullptr;
    // Without a central database the caller imports the file itself.
    if (GetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"), QString()).trimmed().isEmpty())
        return nullptr;
    // A central database no maintenance has run on yet has no report table: it holds no
    // reports, and the caller imports the file, as with none at all.
    TVelmoraDB& server = FSDM->dbVELMORA;
    // Read before the table check so that the connection is left as it was found: one closed
    // beforehand is closed again, one already open stays open for its other users.
    const bool wasConnected = server.connected();
    const bool hasReports = server.tableExists(QStringLiteral("RT_REPORTS"));
    if (!wasConnected)
        server.close();
    if (!hasReports)
        return nullptr;
    auto central = TVlmReportDesigner::GetByRprName(ProgramType, &server, ARprName, QStringLiteral("STD_REPORTS"), true);
    if (!central)
        return nullptr;
    // The definition was loaded through the server connection. Both connections and the database
    // name have to be switched before SaveReport, or the save would still be directed at the
    // central database.
    central->SetCnn(db);
    central->SetCnnList(db);
    central->FDBName = QStringLiteral("RAVUVIRIVA");
    central->SetNew(true);
    central->SaveReport();
    return central;
}

ReportDownloadResult DownloadReportsFromServer(TVelmoraDB& ServerCnn, TVelmoraDB& LocalCnn, int Aktif_Modul)
{
    ReportDownloadResult done;
    if (Prompter::instance().questionBox(QStringLiteral("Tüm raporlar sunucudan güncellenecek. Emin misiniz ?"))
        != ModalResult::Yes)
        return done;
    ServerCnn.ensureConnected();
    LocalCnn.ensureConnected();
    const QueryResult server =
        ServerCnn.execute(QStringLiteral("SELECT * FROM STD_REPORTS..RT_REPORTS WHERE MODULEID = ?"), {Aktif_Modul});
    const QueryResult local =
        LocalCnn.execute(QStringLiteral("SELECT GUID, MASTERGUID FROM RAVUVIRIVA..RT_REPORTS WHERE MODULEID = ?"),
                         {Aktif_Modul});
    // Maps each local GUID to its MASTERGUID. NULL is held as a null QString, which compares equal
    // to an empty one, so NULL on one side and empty text on the other do not count as a move.
    QHash<QString, QString> localMaster;
    for (const auto& r : local.rows)
        localMaster.insert(r.value(0).toString(), r.value(1).isNull() ? QString() : r.value(1).toString());

    // The local columns the server result also has, REPORTID (the identity) left out.
    QHash<QString, int> serverColumn;
    for (int c = 0; c < server.columns.size(); ++c)
        serverColumn.insert(server.columns[c].name.toUpper(), c);
    QStringList names, marks;
    QList<int> from;
    // names, marks and from grow together, so the nth "?" takes the server value of the nth
    // column. With local columns REPORTID, GUID, CAPTION and server columns GUID, REPORTID,
    // CAPTION, from becomes 0, 2.
    for (const QString& name : LocalCnn.columnNames(QStringLiteral("RT_REPORTS"))) {
        const auto it = serverColumn.constFind(name.toUpper());
        if (it == serverColumn.cend() || name.compare(QLatin1String("REPORTID"), Qt::CaseInsensitive) == 0)
            continue;
        names << QStringLiteral("[%1]").arg(name);
        marks << QStringLiteral("?");
        from << *it;
    }
    const int guidAt = serverColumn.value(QStringLiteral("GUID"), -1);
    const int masterAt = serverColumn.value(QStringLiteral("MASTERGUID"), -1);
    // Checked before the first write, because the loop below cannot match rows without both
    // columns.
    if (guidAt < 0 || masterAt < 0)
        throw AppError(QStringLiteral("Sunucu rapor tablosunda GUID yok."));
    const QString insert = QStringLiteral("INSERT INTO RAVUVIRIVA..RT_REPORTS (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const auto& row : server.rows) {
        const QString guid = row.value(guidAt).toString();
        const QString master = row.value(masterAt).isNull() ? QString() : row.value(masterAt).toString();
        const auto it = localMaster.constFind(guid);
        if (it == localMaster.cend()) {
            QVariantList values;
            for (int c : from)
                values << row.value(c);
            LocalCnn.execute(insert, values);
            // Remembers the new row, so a second server row with the same GUID is compared with it
            // instead of being inserted again.
            localMaster.insert(guid, master);
            ++done.inserted;
        } else if (*it != master) {
            // Binds the server's own value rather than the master text, so that a NULL stays NULL.
            LocalCnn.execute(QStringLiteral("UPDATE RAVUVIRIVA..RT_REPORTS SET MASTERGUID = ? WHERE GUID = ?"),
                             {row.value(masterAt), guid});
            ++done.moved;
        }
    }
    return done;
}

} // namespace velmora
