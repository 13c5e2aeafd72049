#pragma once

#include "core/data/TDDSet.h"
#include "platform/report/MailExport.h"
#include "platform/report/PdfExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRegistry.h"
#include "reports/band/FastReportDataLink.h"
#include "reports/band/LayoutConversion.h"

#include <QObject>
#include <QString>

#include <memory>

namespace velmora {

namespace report {
class BandDataSource;
class PreparedReport;
struct PrepareOptions;
} // namespace report

class ReportServices;
struct ReportContext;

// The report front end: the report `fr` with its design and functions, the data links designs
// read, the detail queries, the exports and the mail export, and the conversion of a text
// layout into a report page. Never shown; created for one run into FFastReport3 and found by
// the name "FFastReport3".
class TFFastReport3 : public QObject {
public:
    // On the program's services and report globals.
    TFFastReport3();
    TFFastReport3(ReportServices& services, ReportContext& context);
    ~TFFastReport3() override;

    // Creates the front end into FFastReport3 when there is none and stores the record number
    // GetRecordId returns.
    static TFFastReport3& PrepareForm(int ACurrentRecordId);

    // The report and the functions it offers.
    report::Report fr;
    report::ReportRegistry frFunctions;

    FastReportDataLink frDB{QStringLiteral("frDB"), false};
    FastReportDataLink frDB2{QStringLiteral("frDB2"), true};
    FastReportDataLink frDB3{QStringLiteral("frDB3"), true};
    FastReportDataLink frDB4{QStringLiteral("frDB4"), true};
    FastReportDataLink frDB5{QStringLiteral("frDB5"), true};
    FastReportDataLink frDB6{QStringLiteral("frDB6"), true};
    FastReportDataLink frDBSube{QStringLiteral("Subeler"), true};
    // Detail queries on the main connection, following the shared query q.
    TDDSet qFRD, QFRD2, QFRD3;

    // The designer's folders: where its "Aç" and "Farklı Kaydet" choices start (empty: the
    // folder of the design being edited).
    struct DesignerFolders {
        QString OpenDir;
        QString SaveDir;
    } frxDesigner1;
    report::PdfExportSettings frxPDFExport1;
    report::MailExport frxMailExport1;

    // The layout file inside "Tsr" that Duzenle converts.
    QString TSRFile;

    // The layout conversion.
    void Duzenle();
    void DizayniOku();
    void AlanlariSifirla();
    void AlanlariBelirle();
    void AlanlariYarat();

    void FormCreate();
    // The report's events: before the first band, and a host variable's value.
    void frBeginDoc(report::Report& design);
    QVariant frGetValue(const QString& name);
    void SetMailExportInfo(const QString& a, const QString& b, const QString& c, const QString& d);

    // Prepares fr over the bound links: the script's mail call is read, the data page's
    // queries run on the main connection. False when cancelled.
    bool prepare(report::PreparedReport& out, const report::PrepareOptions& options);
    // Prepares fr into the stream a page at a time, so no page is held; the stream is
    // abandoned when the preparation is cancelled. Without options, as prepare() with none.
    void prepareInto(report::PdfPageStream& stream, const report::PrepareOptions* options = nullptr);
    // fr prepared into a PDF file a page at a time; false, and no file, when cancelled.
    bool exportPdf(const QString& path, const report::PrepareOptions* options = nullptr);
    // The built-in design into fr.
    void loadBuiltInDesign();
    // Every data link, frDB first.
    std::vector<FastReportDataLink*> dataLinks();

    int currentRecordId() const { return FCurrentRecordId; }

private:
    void registerFunctions();
    void loadTemplate();

    ReportServices& m_services;
    ReportContext& m_context;
    std::unique_ptr<ReportServices> m_ownServices;
    int FCurrentRecordId = 0;
};

// The front end of the current run; null between runs.
inline TFFastReport3* FFastReport3 = nullptr;

} // namespace velmora
