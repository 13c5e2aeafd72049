/*
 * Keeps one RT_REPORTS row as an editable definition and carries it between the database, the
 * query that runs its SQL and the report that shows its design. LoadReport reads through the list
 * connection and hands the row to applyRow; SaveReport writes through the same connection, while
 * the main query and the lookup sets use the data connection, so a connection must be set before
 * any of them. Property setters such as SetReportCaption raise FDesigned, and a load or a save
 * clears it. AdoQuery, FRDataSet and frxR create their objects on first use, and FRDataSet follows
 * whichever query AdoQuery returns.
 */
#include "reporttool/TVlmReportDesigner.h"

#include "core/data/StoredStatement.h"
#include "core/data/TVelmoraDB.h"
#include "core/feedback/Messages.h"
#include "core/schema/SchemaUpkeep.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/Report.h"
#include "reporttool/OpenedForCall.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportRowText.h"

namespace velmora {
namespace {

using ReportRowText::databaseName;
using ReportRowText::linesOf;
using ReportRowText::streamOf;
using ReportRowText::streamValue;

// Serves for a malformed GUID, a missing row and a missing connection alike, so the message alone
// does not tell which of them happened.
const QString kNoReport = QStringLiteral("Rapor yüklemedi. (Rapor Yok)");

// The columns a load reads; the views only with their captions, for a preview.
const QString kLoadColumns = QStringLiteral(
    "SELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE,       PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, "
    "PIVOTDESIGN,        [GUID], MASTERGUID, KEYFIELDS, MODULEID, RPRNAME");
// Begins with a comma because it is appended directly to kLoadColumns.
const QString kViewColumns = QStringLiteral(
    ",        VIEW1, VIEW2, VIEW3, VIEW4, VIEW5,        VIEW1_TITLE, VIEW2_TITLE, VIEW3_TITLE, VIEW4_TITLE, "
    "VIEW5_TITLE");

// An unreadable text and the all-zero GUID both parse to a null id, so null alone is no error; the
// form of the text decides. Surrounding blanks are ignored, but the message quotes the text as
// given.
QUuid parsedMasterGuid(const QString& text)
{
    const QUuid id = QUuid::fromString(text.trimmed());
    if (id.isNull() && !isReportGuidText(text.trimmed()))
        throw AppError(QStringLiteral("'%1' geçerli bir GUID değil.").arg(text));
    return id;
}

} // namespace

// One result row together with its column descriptions, so that applyRow can ask by name and the
// order of the SELECT list does not matter.
struct TVlmReportDesigner::Row {
    QVector<ColumnInfo> columns;
    QVector<QVariant> values;
    // Letter case is ignored. An absent column, or a row shorter than its column list, gives an
    // invalid QVariant, which reads as an empty text or 0 and raises no error.
    QVariant value(const char* name) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return values.value(i);
        }
        return {};
    }
};

// Defined here and not in the header because the unique_ptr members own types such as DataSet and
// ReportFilter that the header merely declares.
TVlmReportDesigner::TVlmReportDesigner() = default;

TVlmReportDesigner::~TVlmReportDesigner()
{
    FreeAllDatasets();
}

// No connection is set here, so the caller must provide one before SaveReport, which otherwise
// throws. FNew makes that first save an insert; with an empty AMasterGuid the master id stays
// null.
std::unique_ptr<TVlmReportDesigner> TVlmReportDesigner::CreateNewReport(int AAktif_Modul, const QString& AReportTitle,
                                                                       const QString& AMasterGuid)
{
    auto definition = std::make_unique<TVlmReportDesigner>();
    definition->FReportCaption = AReportTitle;
    definition->FReportId = QUuid::createUuid();
    if (!AMasterGuid.isEmpty())
        definition->FMasterGuid = parsedMasterGuid(AMasterGuid);
    definition->FNew = true;
    definition->FDesigned = false;
    definition->Aktif_Modul = AAktif_Modul;
    return definition;
}

// An unknown name returns null silently, while a failed load has already shown its message. An
// error in the lookup query itself is not caught here and reaches the caller.
std::unique_ptr<TVlmReportDesigner> TVlmReportDesigner::GetByRprName(int /*AAktif_Modul*/, TVelmoraDB* ADB,
                                                                    const QString& ARprName, const QString& ADBName,
                                                                    bool AForPreview)
{
    if (!ADB)
        return nullptr;
    QString guid;
    {
        // The block ends this guard before LoadReport sets up its own on the same connection.
        OpenedForCall opened(ADB);
        const QueryResult found = ADB->execute(
            QStringLiteral("SELECT [GUID] FROM %1..RT_REPORTS WHERE RPRNAME = ? ").arg(databaseName(ADBName)),
            {ARprName});
        if (found.rows.empty())
            return nullptr;
        guid = found.rows.front().value(0).toString();
    }
    auto definition = std::make_unique<TVlmReportDesigner>();
    // Database name and connection must be in place before LoadReport, which builds its statement
    // from the one and runs it on the other.
    definition->FDBName = ADBName;
    definition->FCnn = ADB;
    if (!definition->LoadReport(guid, AForPreview))
        return nullptr;
    return definition;
}

void TVlmReportDesigner::DBBakim(TVelmoraDB& Cnn, const QString& ADatabaseName)
{
    OpenedForCall opened(&Cnn);
    SchemaUpkeep::ensureReportToolTables(Cnn, ADatabaseName);
}

bool TVlmReportDesigner::LoadReport(const QString& AReportId, bool AForPreview)
{
    if (!isReportGuidText(AReportId)) {
        ShowMsg(kNoReport);
        return false;
    }
    // The row is collected in a local and applied after the try block, so a failure on the way
    // leaves the definition untouched. Just AppError is turned into a message; other exceptions
    // pass through.
    Row row;
    try {
        OpenedForCall data(FCnn);
        // CnnList() falls back to the data connection, and the comparison avoids guarding that
        // same connection twice.
        OpenedForCall list(CnnList() == FCnn ? nullptr : CnnList());
        TVelmoraDB* db = CnnList();
        if (!db)
            throw AppError(kNoReport);
        const QString sql = QStringLiteral("--- Rapor yükle toplam 1 kayıt \r") + kLoadColumns
            + (AForPreview ? kViewColumns : QString())
            + QStringLiteral(" FROM %1..RT_REPORTS  WHERE [GUID] = ? ").arg(databaseName(FDBName));
        const QueryResult result = db->execute(sql, {AReportId});
        if (result.rows.empty())
            throw AppError(kNoReport);
        row.columns = result.columns;
        row.values = result.rows.front();
    } catch (const AppError& e) {
        ShowMsg(e.message());
        return false;
    }
    applyRow(row, AForPreview);
    return true;
}

void TVlmReportDesigner::applyRow(const Row& row, bool forPreview)
{
    FForPreview = forPreview;
    FReportId = reportGuidOf(row.value("GUID").toString());
    FMasterGuid = reportGuidOf(row.value("MASTERGUID").toString());
    FReportCaption = row.value("TITLE").toString();
    FRprName = row.value("RPRNAME").toString();
    FKeyFields = row.value("KEYFIELDS").toString();
    const QVariant module = row.value("MODULEID");
    // A NULL module becomes -1, the value SaveReport refuses, so such a report needs a module
    // before it can be saved.
    Aktif_Modul = module.isNull() ? -1 : module.toInt();
    // The lookup sets, the data link and the preview report belong to the previous definition, so
    // they are dropped and made again on demand. The main query object is kept.
    FreeAllDatasets();
    FfrxR.reset();
    FReportSql = linesOf(row.value("SQL").toString());
    FGridDesign = streamOf(row.value("GRIDDESIGN"));
    FFastReportDesign = streamOf(row.value("FRDESIGN"));
    FPreviewDesign = streamOf(row.value("PAGEDESIGN"));
    FPivotDesign = streamOf(row.value("PIVOTDESIGN"));
    FGridStyleName = row.value("STYLESNAME").toString();
    FDefaultReportType = reportTypeOfCode(row.value("DEFAULTFORMAT").toInt());
    // Without forPreview the view fields keep their former contents; as FForPreview is then false,
    // SaveReport does not write them.
    if (forPreview) {
        static const char* const views[] = {"VIEW1", "VIEW2", "VIEW3", "VIEW4", "VIEW5"};
        static const char* const titles[] = {"VIEW1_TITLE", "VIEW2_TITLE", "VIEW3_TITLE", "VIEW4_TITLE", "VIEW5_TITLE"};
        for (int i = 0; i < 5; ++i) {
            FPreview[i] = streamOf(row.value(views[i]));
            FPreviewCaption[i] = row.value(titles[i]).toString();
        }
    }
    // The fields above are assigned directly, not through the setters, and the definition now
    // equals its row, so there is nothing to save.
    FDesigned = false;
}

void TVlmReportDesigner::SaveReport()
{
    if (Aktif_Modul == -1)
        throw AppError(QStringLiteral("Aktif modül atanmamış."));
    TVelmoraDB* db = CnnList();
    if (!db)
        throw AppError(kNoReport);
    const QString database = databaseName(FDBName);
    const QString table = database + QStringLiteral("..RT_REPORTS");
    const QString guid = reportGuidText(FReportId);
    OpenedForCall opened(db);
    const bool exists
        = !db->execute(QStringLiteral("SELECT [GUID] FROM %1 WHERE [GUID] = ? ").arg(table), {guid}).rows.empty();
    // In STD_REPORTS a definition that is not new may still lack a row, and it is then inserted.
    // In another database the missing row means the report is gone, and saving stops instead of
    // bringing it back.
    const bool central = database.compare(QLatin1String("STD_REPORTS"), Qt::CaseInsensitive) == 0;
    if (!FNew && !exists && !central)
        throw AppError(kNoReport);

    // This list and the values below run in parallel, 13 entries each, and must be changed
    // together. ORDERNO is not among them, so an update keeps the report's place among its
    // siblings.
    QStringList columns{QStringLiteral("MASTERGUID"), QStringLiteral("TITLE"),       QStringLiteral("KEYFIELDS"),
                        QStringLiteral("MODULEID"),   QStringLiteral("SQL"),         QStringLiteral("REPORTTYPE"),
                        QStringLiteral("RPRNAME"),    QStringLiteral("GRIDDESIGN"),  QStringLiteral("FRDESIGN"),
                        QStringLiteral("PAGEDESIGN"), QStringLiteral("PIVOTDESIGN"), QStringLiteral("STYLESNAME"),
                        QStringLiteral("DEFAULTFORMAT")};
    // REPORTTYPE is always written as 1, the value ReportTreeNode::isCategory() tells reports from
    // categories by.
    QVariantList values{reportGuidText(FMasterGuid),
                        FReportCaption,
                        FKeyFields,
                        Aktif_Modul,
                        ReportSqlText(),
                        1,
                        FRprName,
                        streamValue(FGridDesign),
                        streamValue(FFastReportDesign),
                        streamValue(FPreviewDesign),
                        streamValue(FPivotDesign),
                        FGridStyleName,
                        static_cast<int>(FDefaultReportType)};
    // The view columns are written just when the definition carries its views. Otherwise an update
    // would replace the stored views with fields that were never loaded.
    if (FForPreview) {
        for (int n = 1; n <= 5; ++n) {
            columns << QStringLiteral("VIEW%1").arg(n) << QStringLiteral("VIEW%1_TITLE").arg(n);
            values << streamValue(FPreview[n - 1]) << FPreviewCaption[n - 1];
        }
    }
    if (FNew || !exists) {
        // The insert takes the GUID as its first column and value, giving 14 marks without the
        // views and 24 with them. The update below appends it instead, because its mark is in the
        // WHERE clause at the end.
        columns.prepend(QStringLiteral("[GUID]"));
        values.prepend(guid);
        const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(QLatin1Char(','));
        db->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks),
                    values);
    } else {
        QStringList sets;
        for (const QString& column : columns)
            sets.append(column + QStringLiteral(" = ?"));
        values.append(guid);
        db->execute(QStringLiteral("UPDATE %1 SET %2 WHERE [GUID] = ?").arg(table, sets.join(QStringLiteral(", "))),
                    values);
    }
    // Reached after the statement has succeeded; when it throws, both flags keep their state and
    // the save can be tried again.
    FNew = false;
    FDesigned = false;
}

// The GUID and the New flag are copied too, so the copy stands for the same row as Source and is
// no new report. The connections are shared pointers to the same objects in the plain sense, not
// duplicates, while the queries, data sets and frame filter of this object stay its own.
void TVlmReportDesigner::CopyFrom(const TVlmReportDesigner& Source)
{
    if (&Source == this)
        return;
    FLoading = Source.FLoading;
    FReportSql = Source.FReportSql;
    FForPreview = Source.FForPreview;
    Aktif_Modul = Source.Aktif_Modul;
    FNew = Source.FNew;
    FRprName = Source.FRprName;
    FDesigned = Source.FDesigned;
    FMasterGuid = Source.FMasterGuid;
    FGridStyleName = Source.FGridStyleName;
    FReportDescription = Source.FReportDescription;
    FCnn = Source.FCnn;
    FCnnList = Source.FCnnList;
    FDBName = Source.FDBName;
    FDefaultReportType = Source.FDefaultReportType;
    FReportCaption = Source.FReportCaption;
    FReportId = Source.FReportId;
    FKeyFields = Source.FKeyFields;
    // A design of 10 bytes or fewer counts as empty and leaves the target's design in place; from
    // 11 bytes on it is copied.
    const auto copy = [](QByteArray& to, const QByteArray& from) {
        if (from.size() > 10)
            to = from;
    };
    copy(FFastReportDesign, Source.FFastReportDesign);
    for (int i = 0; i < 5; ++i)
        copy(FPreview[i], Source.FPreview[i]);
    copy(FPreviewDesign, Source.FPreviewDesign);
    copy(FPivotDesign, Source.FPivotDesign);
    copy(FGridDesign, Source.FGridDesign);
}

void TVlmReportDesigner::SetReportSql(const QString& Value)
{
    // The comparison uses the form in which every line ends with CR LF, so "SELECT 1" without a
    // line end differs from the stored "SELECT 1\r\n" and marks the definition as changed.
    if (Value == ReportSqlText())
        return;
    FReportSql = linesOf(Value);
    FDesigned = true;
}

QString TVlmReportDesigner::ReportSqlText() const
{
    // The last line gets its CR LF too: the lines "SELECT 1" and "FROM T" give "SELECT 1\r\nFROM
    // T\r\n", and no lines give an empty text.
    QString text;
    for (const QString& line : FReportSql)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString TVlmReportDesigner::GetSql() const
{
    return ReplaceBugun(ReportSqlText());
}

QString TVlmReportDesigner::ReplaceBugun(const QString& text)
{
    // As a subquery the date is looked up when the statement runs, not when the text is replaced.
    // With no rows in PTARIH it is NULL, and comparisons with it match nothing.
    static const QString latestDay = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
    return StoredStatement(text).replaceProgramDate(ProgramDateRule::Definition, latestDay).text();
}

DataSet* TVlmReportDesigner::AdoQuery()
{
    if (!FAdoQuery) {
        FAdoQuery = std::make_unique<DataSet>();
        FAdoQuery->setName(QStringLiteral("AdoQuery"));
    }
    // A query handed in with its own connection keeps it; the data connection is a fallback.
    if (!FAdoQuery->connection())
        FAdoQuery->setConnection(FCnn);
    // The text of an open query is left alone, so an SQL change takes effect after the query is
    // closed.
    if (!FAdoQuery->isActive())
        FAdoQuery->setCommandText(ReportSqlText());
    return FAdoQuery.get();
}

void TVlmReportDesigner::SetAdoQuery(std::unique_ptr<DataSet> query)
{
    if (FFRDataSet)
        FFRDataSet->dataSet = query.get();
    // Takes ownership and frees the previous query, so pointers obtained earlier from AdoQuery()
    // are no longer valid. After a null query, the next AdoQuery() call creates a new one.
    FAdoQuery = std::move(query);
}

void TVlmReportDesigner::PrepareAdoQuery()
{
    DataSet* query = AdoQuery();
    query->close();
    // Set again after closing because AdoQuery() skips the text while the query is open, and the
    // old SQL would otherwise run once more.
    query->setCommandText(ReportSqlText());
    query->open();
}

// Q and DS are filled in as borrowed pointers; FDatasets keeps the objects, so they must not be
// used after FreeAllDatasets().
void TVlmReportDesigner::CreateDataset(DataSet*& Q, ReportDataSource*& DS, const QString& AName)
{
    FDatasets.create(Q, DS, AName, FCnn);
}

DataSet* TVlmReportDesigner::FindDataSetByName(const QString& AName) const
{
    return FDatasets.findDataSet(AName);
}

ReportDataSource* TVlmReportDesigner::FindDataSourceByName(const QString& AName) const
{
    return FDatasets.findDataSource(AName);
}

// Runs at each load and in the destructor. The main query is not touched, and the data link is
// rebuilt by the next FRDataSet() call.
void TVlmReportDesigner::FreeAllDatasets()
{
    FDatasets.clear();
    FFRDataSet.reset();
}

ReportDataLink* TVlmReportDesigner::FRDataSet()
{
    if (!FFRDataSet)
        FFRDataSet = std::make_unique<ReportDataLink>();
    DataSet* query = AdoQuery();
    if (FFRDataSet->dataSet != query) {
        FFRDataSet->dataSet = query;
        // When the main query has been exchanged, a source made for the former one must not be
        // used again.
        FFRDataSet->source.reset();
    }
    return FFRDataSet.get();
}

void TVlmReportDesigner::LoadFRDesign(report::Report& frx)
{
    frx.loadFromBytes(FFastReportDesign);
    // Checked after loading because the design may already bring the name with it; adding it
    // regardless would list it twice.
    if (!frx.dataSetNames().contains(FRDataSet()->userName))
        frx.addDataSetName(FRDataSet()->userName);
}

// The new report is empty: the design gets into it through LoadFRDesign(). The pointer is valid
// until the next successful load, which discards the report.
report::Report* TVlmReportDesigner::frxR()
{
    if (!FfrxR)
        FfrxR = std::make_unique<report::Report>();
    return FfrxR.get();
}

// Like the setters after it, this compares before assigning, so writing back an unchanged value
// does not mark the definition as changed. A flag already set stays set.
void TVlmReportDesigner::SetMasterGuid(const QUuid& value)
{
    if (value != FMasterGuid)
        FDesigned = true;
    FMasterGuid = value;
}

void TVlmReportDesigner::SetReportCaption(const QString& value)
{
    if (value != FReportCaption)
        FDesigned = true;
    FReportCaption = value;
}

void TVlmReportDesigner::SetReportDescription(const QString& value)
{
    if (value != FReportDescription)
        FDesigned = true;
    FReportDescription = value;
}

void TVlmReportDesigner::SetDefaultReportType(TVlmReportTypes value)
{
    if (value != FDefaultReportType)
        FDesigned = true;
    FDefaultReportType = value;
}

void TVlmReportDesigner::SetKeyFields(const QString& value)
{
    if (value != FKeyFields)
        FDesigned = true;
    FKeyFields = value;
}

void TVlmReportDesigner::SetGridStyleName(const QString& value)
{
    if (value != FGridStyleName)
        FDesigned = true;
    FGridStyleName = value;
}

// Takes ownership and frees the former filter. FDesigned stays as it is, since the filter is not
// part of the saved row.
void TVlmReportDesigner::SetFrameFilter(std::unique_ptr<ReportFilter> filter)
{
    FFrameFilter = std::move(filter);
}

} // namespace velmora
