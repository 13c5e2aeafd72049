#pragma once

#include "reporttool/ReportDataSets.h"
#include "reporttool/TVlmGridSumItem.h"
#include "reporttool/TVlmReportTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

namespace velmora {

class DataSet;
class ReportFilter;
class TVelmoraDB;

namespace report {
class Report;
} // namespace report

// A default value text of a filter field (a script expression) and the column it belongs to.
struct ReportDefaultValue {
    QString columnName;
    QString text;
    bool operator==(const ReportDefaultValue&) const = default;
};

// One report definition of the report tool: a row of RT_REPORTS in memory (its SQL text,
// grid design, custom design, print-page design, pivot design, five grid views, output type
// and place in the tree). Loads and saves the row, imports a classic report file, sends a
// definition to the central report database, and owns the lookup data sets of its grid.
//
// Streams are byte arrays kept byte for byte in the text columns (each byte one character).
// Every value reaches SQL bound, never in the text.
class TVlmReportDesigner {
public:
    TVlmReportDesigner();
    ~TVlmReportDesigner();
    TVlmReportDesigner(const TVlmReportDesigner&) = delete;
    TVlmReportDesigner& operator=(const TVlmReportDesigner&) = delete;

    // A new definition titled AReportTitle with a new GUID; AMasterGuid, when not empty, must
    // be a GUID text (else AppError).
    static std::unique_ptr<TVlmReportDesigner> CreateNewReport(int AAktif_Modul, const QString& AReportTitle,
                                                               const QString& AMasterGuid);
    // Imports a classic report file (an empty name asks for one, "*.rpr" in "RPR"). Null when
    // nothing was chosen; AppError "Rpr dosyası okunamadı." when the file cannot be read or a
    // ruler line has no marker line under it.
    static std::unique_ptr<TVlmReportDesigner> CreateNewReportFromRprFile(int AAktif_Modul, const QString& AFileName,
                                                                          const QString& AMasterGuid);
    // The definition imported from the classic file ARprName (any module), loaded from ADBName
    // on ADB; null when there is none or it cannot be loaded.
    static std::unique_ptr<TVlmReportDesigner> GetByRprName(int AAktif_Modul, TVelmoraDB* ADB, const QString& ARprName,
                                                            const QString& ADBName, bool AForPreview);
    // Makes RT_USERRIGHTS and RT_REPORTS with their indexes in the database ADatabaseName (the
    // setup database, or the central one) through Cnn, from their one definition, where the
    // catalogue lacks them (SchemaUpkeep); what is there stays as it is, so it can run at every
    // opening.
    static void DBBakim(TVelmoraDB& Cnn, const QString& ADatabaseName = QStringLiteral("RAVUVIRIVA"));

    // Fills the definition from the row of AReportId (a braced GUID text); with AForPreview
    // also the views and their captions. A GUID text of another form, a missing row or a
    // database error shows its message and returns false, the definition left as it was.
    bool LoadReport(const QString& AReportId, bool AForPreview);
    // Writes the row (inserts when New), then clears New and Designed.
    void SaveReport();
    // Asks the send password and writes the definition into the central report database.
    void SaveReportToZivraServer();
    // Whether the central report database has a row of this GUID.
    bool isThereServerCopy();
    void CopyFrom(const TVlmReportDesigner& Source);

    bool isNew() const { return FNew; }
    bool isDesigned() const { return FDesigned; }
    void SetDesigned(bool AValue) { FDesigned = AValue; }

    // SQL and data.
    void SetReportSql(const QString& Value);
    QString ReportSqlText() const; // the lines, each followed by CR LF
    const QStringList& ReportSql() const { return FReportSql; }
    // The SQL text with the BUGUN comparisons turned into the latest program date.
    QString GetSql() const;
    // The replacement itself, for any report SQL, by the definitions' rule
    // (ProgramDateRule::Definition): "=BUGUN", ">BUGUN", "<BUGUN", "(BUGUN", "BUGUN)" and the
    // token in double quotes become the latest date of PTARIH; never inside a literal or name.
    static QString ReplaceBugun(const QString& sql);
    // The main query, created on first use on the data connection; while closed its text is
    // the raw SQL text.
    DataSet* AdoQuery();
    void SetAdoQuery(std::unique_ptr<DataSet> query);
    void PrepareAdoQuery();
    // The lookup query "Q_" + AName and its data source "DS_" + AName, made when missing; the
    // query is put on the data connection and closed.
    void CreateDataset(DataSet*& Q, ReportDataSource*& DS, const QString& AName);
    DataSet* FindDataSetByName(const QString& AName) const;
    ReportDataSource* FindDataSourceByName(const QString& AName) const;
    void FreeAllDatasets();

    // The design's data link over the main query ("MasterDataSet").
    ReportDataLink* FRDataSet();
    // Puts the custom design into frx, with FRDataSet as its one data set.
    void LoadFRDesign(report::Report& frx);
    // The definition's own report for the preview, made when missing.
    report::Report* frxR();

    // Properties.
    bool New() const { return FNew; }
    void SetNew(bool value) { FNew = value; }
    const QUuid& ReportId() const { return FReportId; }
    void SetReportId(const QUuid& value) { FReportId = value; }
    const QUuid& MasterGuid() const { return FMasterGuid; }
    void SetMasterGuid(const QUuid& value);
    const QString& ReportCaption() const { return FReportCaption; }
    void SetReportCaption(const QString& value);
    const QString& ReportDescription() const { return FReportDescription; }
    void SetReportDescription(const QString& value);
    TVlmReportTypes DefaultReportType() const { return FDefaultReportType; }
    void SetDefaultReportType(TVlmReportTypes value);
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& value);
    const QString& GridStyleName() const { return FGridStyleName; }
    void SetGridStyleName(const QString& value);
    const QString& RprName() const { return FRprName; }
    void SetRprName(const QString& value) { FRprName = value; }
    QByteArray& GridDesign() { return FGridDesign; }
    const QByteArray& GridDesign() const { return FGridDesign; }
    QByteArray& PreviewDesign() { return FPreviewDesign; }
    const QByteArray& PreviewDesign() const { return FPreviewDesign; }
    QByteArray& FastReportDesign() { return FFastReportDesign; }
    const QByteArray& FastReportDesign() const { return FFastReportDesign; }
    QByteArray& PivotDesign() { return FPivotDesign; }
    const QByteArray& PivotDesign() const { return FPivotDesign; }
    // Views 1..5 and their captions.
    QByteArray& Preview(int n) { return FPreview[index(n)]; }
    const QByteArray& Preview(int n) const { return FPreview[index(n)]; }
    const QString& PreviewCaption(int n) const { return FPreviewCaption[index(n)]; }
    void SetPreviewCaption(int n, const QString& value) { FPreviewCaption[index(n)] = value; }
    TVelmoraDB* Cnn() const { return FCnn; }
    void SetCnn(TVelmoraDB* value) { FCnn = value; }
    // The list connection, or the data connection when none is set.
    TVelmoraDB* CnnList() const { return FCnnList ? FCnnList : FCnn; }
    void SetCnnList(TVelmoraDB* value) { FCnnList = value; }
    ReportFilter* FrameFilter() const { return FFrameFilter.get(); }
    void SetFrameFilter(std::unique_ptr<ReportFilter> filter);
    // Expires when the definition is freed: a window that borrows it checks before writing.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Public fields.
    // The first and second default value of each filter field, by the grid column's name.
    std::vector<ReportDefaultValue> FDefaultValues;
    std::vector<ReportDefaultValue> FDefaultValues2;
    std::vector<TVlmGridSumItem> SummaryItems;
    bool FForPreview = false;
    TVlmReportTypes SelectedReportType = TVlmReportTypes::tvlmRTGrid;
    int Aktif_Modul = -1;
    QString FDBName = QStringLiteral("RAVUVIRIVA");
    bool FLoading = false;

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>(0);
    static int index(int n) { return n < 1 ? 0 : (n > 5 ? 4 : n - 1); }
    struct Row;
    void applyRow(const Row& row, bool forPreview);

    QStringList FReportSql;
    QByteArray FFastReportDesign;
    QUuid FReportId;
    QString FReportCaption;
    QByteArray FGridDesign;
    QByteArray FPivotDesign;
    QByteArray FPreviewDesign;
    TVlmReportTypes FDefaultReportType = TVlmReportTypes::tvlmRTGrid;
    TVelmoraDB* FCnn = nullptr;
    QString FReportDescription;
    QString FGridStyleName;
    QUuid FMasterGuid;
    bool FDesigned = false;
    QString FKeyFields;
    std::unique_ptr<DataSet> FAdoQuery;
    std::unique_ptr<ReportDataLink> FFRDataSet;
    QByteArray FPreview[5];
    QString FPreviewCaption[5];
    std::unique_ptr<ReportFilter> FFrameFilter;
    QString FRprName;
    bool FNew = false;
    TVelmoraDB* FCnnList = nullptr;
    ReportLookupDataSets FDatasets;
    std::unique_ptr<report::Report> FfrxR;
};

} // namespace velmora
