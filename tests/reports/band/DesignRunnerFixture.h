/*
 * Lets report design tests run through previewing, designing and printing with nobody at the
 * screen. The fixture fills a small database and hands its recording services to the screens,
 * whose hooks stand in for the dialogs. A test queues answers and sets flags first, runs the code,
 * then reads what services and screens recorded. writeDesign supplies design files to run, while
 * preparedTexts and pdfText turn the results back into comparable text. The fixture also sets
 * program-wide globals, which its destructor resets for the next test.
 */
#pragma once

// A program with a real SQLite file, the core's report services with their prompts and the
// update server's calls recorded, and the windows' design screens whose dialogs are answered
// at once: previews and designs are counted, prints go into PDF files.

#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "platform/report/PictureObject.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "platform/report/ui/ReportDesigner.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/TFFastReport3.h"
#include "reports/band/ui/WidgetDesignScreens.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>

#include <deque>
#include <gtest/gtest.h>
#include <optional>

namespace velmora::test {

// The core's services with the prompts answered from queues and the transfers recorded; a
// download may be handed to the real transfer routine.
class RecordingServices : public CoreReportServices {
public:
    QStringList messages;
    QStringList confirmations;
    // One standing answer for each ConfirmBox call until the test changes it, unlike inputs, which
    // is used up call by call.
    bool confirmAnswer = true;
    QStringList passwordKeys;
    bool passwordAnswer = true;
    // An entry of std::nullopt answers a prompt just as an empty queue does: no text was given.
    std::deque<std::optional<QString>> inputs;
    QStringList inputPrompts;
    QStringList transfers; // "indir <list>", "yukle <list>", "dizin <remote> <local>"
    // While false, a download is recorded and reported as successful although no file arrives, so
    // a test has to supply files it wants to find.
    bool realDownload = false;
    int systemPasswords = 0;
    bool systemPasswordAnswer = true;

    void ShowMsg(const QString& message) override { messages << message; }
    bool ConfirmBox(const QString& text) override
    {
        confirmations << text;
        return confirmAnswer;
    }
    // Just the key is recorded; the second argument is ignored.
    bool AskPassword(const QString& key, const QString&) override
    {
        passwordKeys << key;
        return passwordAnswer;
    }
    bool AskSystemPassword() override
    {
        ++systemPasswords;
        return systemPasswordAnswer;
    }
    std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& text) override
    {
        // Recorded before the queue is looked at, so a prompt without an answer shows up too. The
        // entry has the form caption|prompt|text.
        inputPrompts << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + text;
        if (inputs.empty())
            return std::nullopt;
        std::optional<QString> answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    bool FtpDosyalariIndir(const QString& list, const QString& folder) override
    {
        transfers << QStringLiteral("indir ") + list;
        // The list is already recorded at this point, so a real transfer that fails still appears
        // in transfers.
        return realDownload ? CoreReportServices::FtpDosyalariIndir(list, folder) : true;
    }
    bool FtpDosyalariYukle(const QString& list, const QString&) override
    {
        transfers << QStringLiteral("yukle ") + list;
        return true;
    }
    bool FtpDiziniIndir(const QString& remote, const QString& local) override
    {
        transfers << QStringLiteral("dizin ") + remote + QLatin1Char(' ') + local;
        return true;
    }
};

// Fixed names in place of the machine's printers keep results the same wherever the tests run; the
// default is one of the two names.
class FixedPrinters final : public report::PrinterCatalog {
public:
    QStringList printerNames() const override { return {QStringLiteral("EPSON"), QStringLiteral("Lazer")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Lazer"); }
};

// The windows' screens with every dialog answered: what was shown is recorded.
class AnsweredScreens : public WidgetDesignScreens {
public:
    // The hooks capture this and Printing keeps the address of catalog, so the object has to stay
    // where it was built: hooks copied elsewhere would go on recording into this one.
    explicit AnsweredScreens(ReportServices& services, const QString& folder)
        : WidgetDesignScreens(services)
        , m_folder(folder)
    {
        // The dialog is never executed; 0 is the result of a rejected one. Other dialogs pass
        // through here too, so the cast picks out the designer, and the path comes from design(),
        // which stores it beforehand.
        RunDialog = [this](QDialog& dialog) {
            if (qobject_cast<report::ReportDesigner*>(&dialog))
                designs << designedPath;
            return 0;
        };
        // Questions are counted even when nothing is queued, in which case the answer is 2.
        AskAction = [this] {
            ++asked;
            return actions.empty() ? 2 : takeAction();
        };
        Printing.catalog = &catalog;
        Printing.askPrinter = [this](QPrinter& printer) {
            ++printDialogs;
            printer.setPrinterName(QStringLiteral("Lazer"));
            return true;
        };
        // The counter is raised before use, so the first job goes to baski1.pdf and the second to
        // baski2.pdf, and no job overwrites an earlier one from the same object.
        Printing.prepareDevice = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_folder + QStringLiteral("/baski%1.pdf").arg(++files));
        };
    }
    void preview(const report::PreparedReport& prepared, const QString& title) override
    {
        // Kept before the base class runs, so the report is on record whatever the base then does
        // with it.
        previews.push_back(prepared);
        WidgetDesignScreens::preview(prepared, title);
    }
    // As the windows' print, with the printer each job went to recorded.
    bool print(const report::PreparedReport& prepared, const QString& printerName) override
    {
        // Works on a copy, so the printer name of this job does not stay in Printing for the next
        // one.
        report::PrintRequest request = Printing;
        request.printerName = printerName;
        const report::PrintOutcome outcome = report::ReportPrinter::print(prepared, request);
        // A job that was not printed leaves no entry. An empty requested name is recorded as
        // "<dialog>", even though the outcome carries the name of a printer.
        if (outcome.printed)
            jobs << (printerName.isEmpty() ? QStringLiteral("<dialog>") : outcome.printerName);
        return outcome.printed;
    }
    void design(TFFastReport3& form, const QString& path) override
    {
        // Has to be set before the base call, because the RunDialog hook reads it while that call
        // is running.
        designedPath = path;
        WidgetDesignScreens::design(form, path);
    }
    bool queryFormOpen() override { return queryForm; }
    // The queue must not be empty, since front() on an empty deque is undefined; the AskAction
    // hook checks this before calling.
    int takeAction()
    {
        const int a = actions.front();
        actions.pop_front();
        return a;
    }

    FixedPrinters catalog;
    std::deque<int> actions;
    int asked = 0;
    int printDialogs = 0;
    int files = 0;
    QStringList jobs; // the printer of each print job, "<dialog>" when the dialog chose it
    std::vector<report::PreparedReport> previews;
    QStringList designs;
    QString designedPath;
    bool queryForm = false;

private:
    QString m_folder;
};

// The text of a PDF, read back by poppler.
inline QString pdfText(const QString& path)
{
    // Needs pdftotext on the search path. If it cannot be started the result is an empty string,
    // which a test sees as missing text. The "-" sends the text to standard output and -layout
    // keeps columns side by side.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every text of a prepared report, one a line.
inline QStringList preparedTexts(const report::PreparedReport& prepared)
{
    QStringList texts;
    for (const report::PreparedPage& page : prepared.pages) {
        for (const report::PreparedItem& item : page.items) {
            // Items of other kinds are skipped; the texts keep the order of the pages and of the
            // items within each page.
            if (item.kind() == report::PreparedItem::Kind::Text)
                texts << item.text;
        }
    }
    return texts;
}

// What a test design holds.
struct DesignOptions {
    bool header = true;     // a title band with the header objects
    QString detailVariable; // "SQLD" or "SQLD2": a detail band over the variable's query
    bool masterField = true; // MFIELD given
    bool detailField = true; // DFIELD given
};

// A derived fixture can add its own tables in its constructor, because this one has already filled
// the database by then.
class DesignRunnerTest : public ::testing::Test {
protected:
    DesignRunnerTest()
    {
        // The context and the globals below outlive a single test, so each test starts by setting
        // them to known values.
        ReportContext::reset();
        UserLevel = 9;
        TranslationActive = false;
        UserLanguage = QStringLiteral("tr");
        // The rows cover three cases of a master with details: person 1 has two items, person 2
        // has one and person 3 has none.
        env.run({QStringLiteral("CREATE TABLE KISI (ID INTEGER, ADI NVARCHAR(40), EMAIL NVARCHAR(60), TUTAR FLOAT)"),
                 QStringLiteral("INSERT INTO KISI VALUES (1, 'Ayşe', 'ayse@x.test', 10.5)"),
                 QStringLiteral("INSERT INTO KISI VALUES (2, 'Burak', 'burak@x.test', 20)"),
                 QStringLiteral("INSERT INTO KISI VALUES (3, 'Cem', 'cem@x.test', 30)"),
                 QStringLiteral("CREATE TABLE KALEM (KISIID INTEGER, MAL NVARCHAR(40))"),
                 QStringLiteral("INSERT INTO KALEM VALUES (1, 'Elma')"), QStringLiteral("INSERT INTO KALEM VALUES (2, 'Armut')"),
                 QStringLiteral("INSERT INTO KALEM VALUES (1, 'Kiraz')")});
        // Sets the query without opening it, so a test can still change it first.
        kisi.setCommandText(QStringLiteral("SELECT * FROM KISI ORDER BY ID"));
    }
    ~DesignRunnerTest() override
    {
        UserLevel = 0;
        TranslationActive = false;
        UserLanguage = QStringLiteral("tr");
        ReportContext::reset();
    }

    // Without a name this gives the path of the design folder itself.
    QString fr3(const QString& name = QString())
    {
        return env.folder().filePath(QStringLiteral("FR3/") + name);
    }

    // A design written by the report writer: title objects, the rows of frDB, and optionally a
    // detail band over a detail query.
    static void writeDesign(const QString& path, const DesignOptions& options = DesignOptions())
    {
        using namespace report;
        Report design;
        ReportPage* page = design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
        if (options.header) {
            ReportBand* title = design.addBand(*page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
            title->setHeight(80);
            double top = 0;
            // Each text is 18 high and 20 below the one before, at 0, 20 and 40, so all three fit
            // the band's 80. A text such as "Kosullar tasarim" lets a test tell an object left as
            // designed from one the run has filled.
            for (const QString& name : {QStringLiteral("Unvan2"), QStringLiteral("Kosullar"), QStringLiteral("Baslik")}) {
                auto* text = static_cast<TextObject*>(design.addObject(*title, NodeKind::Text, name));
                text->setRect(QRectF(0, top, 400, 18));
                text->setText(name + QStringLiteral(" tasarim"));
                top += 20;
            }
            auto* picture = design.addObject(*title, NodeKind::Picture, QStringLiteral("Picture1"));
            picture->setRect(QRectF(500, 0, 40, 40));
        }
        ReportBand* data = design.addBand(*page, BandKind::MasterData, QStringLiteral("MasterData1"));
        data->setDataSetName(QStringLiteral("frDB"));
        data->setHeight(20);
        auto* cell = static_cast<TextObject*>(design.addObject(*data, NodeKind::Text, QStringLiteral("Ad")));
        cell->setRect(QRectF(0, 0, 300, 18));
        cell->setText(QStringLiteral("Kisi [frDB.\"ADI\"]"));
        if (!options.detailVariable.isEmpty()) {
            ReportBand* detail = design.addBand(*page, BandKind::DetailData, QStringLiteral("DetailData1"));
            // "SQLD" ties the band to frDB2; whatever else is given, normally "SQLD2", ties it to
            // frDB3.
            detail->setDataSetName(options.detailVariable == QLatin1String("SQLD") ? QStringLiteral("frDB2")
                                                                                 : QStringLiteral("frDB3"));
            detail->setHeight(20);
            auto* item = static_cast<TextObject*>(design.addObject(*detail, NodeKind::Text, QStringLiteral("Mal")));
            item->setRect(QRectF(20, 0, 300, 18));
            // For "SQLD" this gives Mal [frDB2."MAL"], so the text follows the data set chosen
            // above.
            item->setText(QStringLiteral("Mal [") + detail->dataSetName() + QStringLiteral(".\"MAL\"]"));
            // The inner single quotes are part of the stored value, as with both field variables.
            // Sorting by MAL gives Armut, Elma, Kiraz with owners 2, 1, 1, so the details do not
            // come in the order of the masters.
            design.setVariable(options.detailVariable, QStringLiteral("'SELECT KISIID, MAL FROM KALEM ORDER BY MAL'"));
            // Both field names are written only along with a detail band; without detailVariable
            // the two flags have no effect.
            if (options.masterField)
                design.setVariable(QStringLiteral("MFIELD"), QStringLiteral("'ID'"));
            if (options.detailField)
                design.setVariable(QStringLiteral("DFIELD"), QStringLiteral("'KISIID'"));
        }
        // A fresh test folder may lack the design folder, so it is created before saving.
        QDir().mkpath(QFileInfo(path).path());
        design.saveToFile(path);
    }

    // Must stay the first member: screens and kisi are built from its folder and database, and
    // members are destroyed in reverse order, so it also outlives them.
    FsdmTestEnvironment env;
    RecordingServices services;
    AnsweredScreens screens{services, env.folder().path()};
    // Bound before the constructor body calls reset(), so it relies on reset() clearing the
    // context in place and not putting another object there.
    ReportContext& context = ReportContext::current();
    TDDSet kisi{&env.db()};
};

} // namespace velmora::test
