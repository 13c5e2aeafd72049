/*
 * Takes a report design from its file to the preview, a printer, a mail, the designer or an export
 * file. The two interactive runs start with beforeRun, which puts the design file in place and
 * checks the right; they then bind data to the links of a front end, load the design, ask
 * higher-level users what to do, fill the header and lay out the pages. FRExport does this without
 * questions and without beforeRun. The front end is shared through the global FFastReport3, and
 * local guard objects restore it and clear the context's texts when a run ends, also by an
 * exception.
 */
#include "reports/band/DesignRunners.h"

#include "core/datamodule/TFSDM.h"
#include "core/rights/FormGlobals.h"
#include "core/util/ProgramFolders.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/DesignFiles.h"
#include "reports/band/DesignHeader.h"
#include "reports/band/DesignScreens.h"
#include "reports/band/DetailRows.h"
#include "reports/band/TFFastReport3.h"

#include <QFileInfo>

namespace velmora {

namespace {

const QString DesignPasswordKey = QStringLiteral("OP Liiwa Xqimnvd");
const QString DesignRefusal = QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");

// The askAction results the runs tell apart. Screen has no case of its own: like an unlisted
// result it takes the default branch.
enum Action { Screen = 11, Cancel = 12, Design = 13, Print = 14, Mail = 15 };

// The front end of one run: the one there is when the run may take it, else a new one that
// the run frees on every path (the one it stood in for comes back).
class FrontEnd {
public:
    // The global is remembered before it changes. A borrowed front end leaves m_owned empty, which
    // is how the destructor knows to leave both the form and the global alone.
    FrontEnd(ReportServices& services, ReportContext& context, bool takeExisting)
        : m_previous(FFastReport3)
    {
        if (takeExisting && FFastReport3) {
            m_form = FFastReport3;
            return;
        }
        m_owned = std::make_unique<TFFastReport3>(services, context);
        m_form = m_owned.get();
        FFastReport3 = m_form;
    }
    ~FrontEnd()
    {
        if (!m_owned)
            return;
        // The global still points at the form while that is destroyed and gets the earlier one
        // back last, whatever the destruction did to it.
        m_owned.reset();
        FFastReport3 = m_previous;
    }
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    TFFastReport3& operator*() const { return *m_form; }
    TFFastReport3* operator->() const { return m_form; }

private:
    TFFastReport3* m_previous;
    TFFastReport3* m_form = nullptr;
    std::unique_ptr<TFFastReport3> m_owned;
};

// Clears a text when the scope ends.
class ClearOnExit {
public:
    explicit ClearOnExit(std::initializer_list<QString*> texts) : m_texts(texts) {}
    ~ClearOnExit()
    {
        for (QString* text : m_texts)
            text->clear();
    }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    std::vector<QString*> m_texts;
};

// A design variable's text: a quoted string expression without its quotes.
QString variableText(const QString& expression)
{
    const QString text = expression.trimmed();
    // Doubled quotes inside become one: 'A=''X''' gives A='X'. The size test keeps a lone quote
    // from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}

QStringList fieldList(const QString& text)
{
    QStringList fields = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

QString designPath(ReportContext& context, const QString& name)
{
    return PathResolver::resolve(context.fr3Folder(), name);
}

void fillIgnoringErrors(report::Report& design, HeaderFiller filler, const ReportContext& context)
{
    try {
        // The values are gathered inside the try as well, so an AppError from reading them is
        // swallowed too; other exceptions pass through.
        FillDesignHeader(design, filler, HeaderValues::current(context));
    } catch (const AppError&) {
        // A header that cannot be filled leaves the design as drawn.
    }
}

bool branchTableOpen()
{
    return FSDM && FSDM->tSube.isActive();
}

} // namespace

// A detail query bound to its link for one run.
struct DetailBinding {
    // The second member reads through a reference to the first, so it is declared after it and
    // destroyed before it. Both objects live on the heap, so moving a binding leaves their
    // addresses valid.
    std::unique_ptr<report::DataSetBandSource> rows;
    std::unique_ptr<DetailRows> following;
};

DesignRunners::DesignRunners(ReportServices& services, ReportContext& context, DesignScreens& screens)
    : m_services(services)
    , m_context(context)
    , m_screens(screens)
{
}

DesignRunners::DesignRunners() : DesignRunners(CoreReportServices::program(), ReportContext::current(), DesignScreens::instance()) {}

void DesignRunners::beforeRun(const QString& AName)
{
    CopyLanguageReportFile(AName, QStringLiteral("FR3"));
    // The version is fixed at "1.0", so an existing file is fetched again only if its record holds
    // something else.
    UpdateReportFromFtp(m_services, AName, m_context.Fr3FolderName, QStringLiteral("1.0"));
    // The list right is checked only when this setting is "1"; by default it is not.
    if (m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                             QStringLiteral("0"))
            == QLatin1String("1")
        && !m_services.HasListRight(UserG, AName))
        throw AppError(m_services.Translate(QStringLiteral("%s raporunu almaya yetkili degilsiniz."))
                           .replace(QLatin1String("%s"), AName));
}

void DesignRunners::RunFastReport(const QString& AName, DataSet* ADataSet1, DataSet* ADataSet2, DataSet* ADataSet3,
                                  DataSet* ADataSet4, DataSet* ADataSet5, DataSet* ADataSet6, bool ADirectPrint,
                                  bool AMail)
{
    beforeRun(AName);
    // Declared before the front end and so destroyed after it; the printer name lasts until the
    // pages have been printed.
    ClearOnExit clear{&m_context.ReportPrinter};
    FrontEnd form(m_services, m_context, true);

    FastReportDataLink* links[] = {&form->frDB, &form->frDB2, &form->frDB3, &form->frDB4, &form->frDB5};
    DataSet* given[] = {ADataSet1, ADataSet2, ADataSet3, ADataSet4, ADataSet5};
    // A null argument leaves its link as it is, so a front end taken over keeps the data bound to
    // it earlier. The sixth link falls back to the branch table when that is open.
    for (int i = 0; i < 5; ++i) {
        if (given[i])
            links[i]->setDataSet(given[i]);
    }
    if (ADataSet6)
        form->frDB6.setDataSet(ADataSet6);
    else if (branchTableOpen())
        form->frDB6.setDataSet(&FSDM->tSube);

    const QString path = designPath(m_context, AName);
    if (!QFileInfo::exists(path)) {
        // The built-in design is saved before the designer opens, so the file exists even if the
        // user saves nothing there. This run ends without output; the next one finds the file.
        form->loadBuiltInDesign();
        form->fr.saveToFile(path);
        form->fr.loadFromFile(path);
        m_screens.design(*form, path);
        return;
    }
    form->fr.loadFromFile(path);
    m_context.ReportFileName = AName;

    bool print = false;
    bool mail = false;
    if (!ADirectPrint) {
        // A direct print skips the question and ignores AMail. Users up to level 5 are not asked
        // either and get the mail or the preview, as AMail says.
        mail = AMail;
        if (UserLevel > 5) {
            switch (m_screens.askAction()) {
            case Cancel:
                return;
            case Design:
                if (!m_services.AskPassword(DesignPasswordKey, QString()))
                    throw AppError(DesignRefusal);
                m_screens.design(*form, path);
                return;
            case Print:
                print = true;
                break;
            case Mail:
                mail = true;
                break;
            default:
                break;
            }
        }
    }
    fillIgnoringErrors(form->fr, HeaderFiller::Runner, m_context);

    if (mail) {
        // The pages go to the PDF as they are laid out; a cancelled report mails nothing.
        const QString pdf = GetProgramSubFolder(QStringLiteral("Temp")) + QFileInfo(AName).fileName()
                            + QStringLiteral(".pdf");
        // The lambda refers to the local front end, so it must not be called after send has
        // returned.
        form->frxMailExport1.send(pdf, [&](report::PdfPageStream& stream) { form->prepareInto(stream); });
        return;
    }
    report::PreparedReport prepared;
    if (!form->prepare(prepared, {}))
        return;
    if (ADirectPrint || print) {
        m_screens.print(prepared, m_context.ReportPrinter);
    } else {
        m_screens.preview(prepared, AName);
    }
}

void DesignRunners::RunFastReportOnQuery(const QString& AName, DesignData AData)
{
    beforeRun(AName);
    ClearOnExit clear{&m_context.ReportConditions, &m_context.ReportTitle};
    // Turns the dataset's controls on again on each way out from here, and after the front end is
    // gone, because locals are destroyed in reverse order. Nothing in this class turns them off.
    struct EnableControls {
        DataSet* dataSet;
        ~EnableControls()
        {
            if (dataSet)
                dataSet->enableControls();
        }
    } enable{AData.dataSet};
    // The run gets a front end of its own even when one exists, so the data bound to that one
    // stays as it is.
    FrontEnd form(m_services, m_context, false);
    if (AData.dataSet)
        form->frDB.setDataSet(AData.dataSet);
    else if (AData.rows)
        form->frDB.setRows(AData.rows);

    const QString path = designPath(m_context, AName);
    if (!QFileInfo::exists(path)) {
        if (!m_services.ConfirmBox(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")))
            return;
        form->loadBuiltInDesign();
        form->fr.saveToFile(path);
        form->fr.loadFromFile(path);
        m_services.ShowMsg(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
        m_screens.design(*form, path);
        return;
    }
    form->fr.loadFromFile(path);

    // Has to last until the pages are prepared, because the links are handed plain pointers to the
    // sources held here.
    std::vector<DetailBinding> details;
    struct Detail {
        const char* variable;
        TDDSet* query;
        FastReportDataLink* link;
    };
    // Each SQL variable has its own query and link, while MFIELD and DFIELD serve both queries.
    for (const Detail& d : {Detail{"SQLD", &form->qFRD, &form->frDB2}, Detail{"SQLD2", &form->QFRD2, &form->frDB3}}) {
        const QString variable = QString::fromLatin1(d.variable);
        if (!form->fr.hasVariable(variable))
            continue;
        d.query->close();
        // No master is set because DetailRows picks the matching rows itself: the query is opened
        // once for the run, not once per master record.
        d.query->setMaster(nullptr);
        d.query->setCommandText(variableText(form->fr.variable(variable)));
        // Without MFIELD or DFIELD the run goes on after the message, and the empty list makes
        // DetailRows give all rows for each master record.
        QStringList masterFields, detailFields;
        if (form->fr.hasVariable(QStringLiteral("MFIELD")))
            masterFields = fieldList(variableText(form->fr.variable(QStringLiteral("MFIELD"))));
        else
            m_services.ShowMsg(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
        if (form->fr.hasVariable(QStringLiteral("DFIELD")))
            detailFields = fieldList(variableText(form->fr.variable(QStringLiteral("DFIELD"))));
        else
            m_services.ShowMsg(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
        d.query->open();
        DetailBinding binding;
        binding.rows = std::make_unique<report::DataSetBandSource>(*d.query);
        FastReportDataLink* master = &form->frDB;
        // The master is asked for through its link each time the details restart, so it is
        // whatever source the link holds then.
        binding.following = std::make_unique<DetailRows>(
            *binding.rows, [master] { return master->source(); }, masterFields, detailFields);
        d.link->setSource(binding.following.get());
        details.push_back(std::move(binding));
    }
    m_context.ReportFileName = AName;

    // The question is left out while the query form is open. Print and Mail have no case here, so
    // they lead to the preview just as Screen does.
    if (!m_screens.queryFormOpen() && UserLevel > 5) {
        switch (m_screens.askAction()) {
        case Cancel:
            return;
        case Design:
            if (!m_services.AskPassword(DesignPasswordKey, QString()))
                throw AppError(DesignRefusal);
            m_services.StopWait();
            m_screens.design(*form, path);
            return;
        default:
            break;
        }
    }
    // Unlike in RunFastReport, an AppError while filling the header ends the run.
    FillDesignHeader(form->fr, HeaderFiller::QueryRunner, HeaderValues::current(m_context));
    if (branchTableOpen())
        form->frDB6.setDataSet(&FSDM->tSube);
    report::PreparedReport prepared;
    if (form->prepare(prepared, {}))
        m_screens.preview(prepared, AName);
}

void DesignRunners::FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, DataSet* tFR,
                             DataSet* tFR2, DataSet* tFR3, DataSet* tSube)
{
    const QString folder = GetProgramSubFolder(QStringLiteral("Export"));
    FrontEnd form(m_services, m_context, true);
    FastReportDataLink* links[] = {&form->frDB, &form->frDB2, &form->frDB3, &form->frDB6};
    DataSet* given[] = {tFR, tFR2, tFR3, tSube};
    // Null arguments are passed on too, whereas RunFastReport leaves the link as it was.
    for (int i = 0; i < 4; ++i)
        links[i]->setDataSet(given[i]);

    // The base folder is used whatever the language, and the design is neither copied nor
    // refreshed first.
    const QString path = PathResolver::resolve(GetProgramSubFolder(QStringLiteral("FR3")), FRName);
    if (!QFileInfo::exists(path))
        throw AppError(path + QStringLiteral(" Form Dosyasi Bulunamadi"));
    form->fr.loadFromFile(path);
    fillIgnoringErrors(form->fr, HeaderFiller::Export, m_context);

    const QString target = PathResolver::resolve(folder, FlName);
    // The comparison is exact, so "html" in lower case gives a PDF.
    if (ExportType != QLatin1String("HTML")) {
        // A PDF keeps the paper's pages, each written as it is laid out.
        form->exportPdf(target);
        return;
    }
    // HTML reads best as one long page.
    report::PrepareOptions options;
    options.pageHeight = 100000;
    report::PreparedReport prepared;
    if (form->prepare(prepared, options))
        report::HtmlExport::write(prepared, target, QFileInfo(FRName).completeBaseName());
}

void RunFastReport(const QString& AName, DataSet* ADataSet1, DataSet* ADataSet2, DataSet* ADataSet3,
                   DataSet* ADataSet4, DataSet* ADataSet5, DataSet* ADataSet6, bool ADirectPrint, bool AMail)
{
    DesignRunners().RunFastReport(AName, ADataSet1, ADataSet2, ADataSet3, ADataSet4, ADataSet5, ADataSet6,
                                  ADirectPrint, AMail);
}

void RunFastReportOnQuery(const QString& AName, DataSet* ADataSet)
{
    DesignRunners().RunFastReportOnQuery(AName, DesignData{ADataSet, nullptr});
}

void RunFastReportOnQuery(const QString& AName, ReportRowSource* ARows)
{
    DesignRunners().RunFastReportOnQuery(AName, DesignData{nullptr, ARows});
}

void FRExport(TFSDM& dataModule, const QString& FRName, const QString& FlName, const QString& ExportType,
              DataSet* tFR, DataSet* tFR2, DataSet* tFR3)
{
    // The branch table is passed whether or not it is open, where the other runs test that first.
    DesignRunners().FRExport(FRName, FlName, ExportType, tFR, tFR2, tFR3, &dataModule.tSube);
}

} // namespace velmora
