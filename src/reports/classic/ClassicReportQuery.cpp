/*
 * Runs a classic report for the query form: read loads the report file and keeps its texts,
 * buildWhere turns the form's boxes into the working statement, and run executes that statement
 * and passes the open result to a callback. The steps build on each other, as buildWhere starts
 * from m_reportSql and run from m_workingSql, both first set by read. The query, the context and
 * the services are references shared with the caller, so they must outlive the object. The output
 * choice travels to the engines through ListOutputType in the context.
 */
#include "reports/classic/ClassicReportQuery.h"

#include "core/data/StatementTimeout.h"
#include "core/data/StoredStatement.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/ErrorHandler.h"
#include "core/util/ProgramFolders.h"
#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>
#include <QObject>

namespace velmora {

namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kLinesPerPage = QStringLiteral("Windows Çıktısında Satır Sayısı");

// The wait cursor for the life of a scope.
class WaitCursor {
public:
    explicit WaitCursor(ReportServices& services) : m_services(services) { m_services.StartWait(); }
    ~WaitCursor() { m_services.StopWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ReportServices& m_services;
};

// True when the line is a whole number once its blanks are removed: " 2 " counts, an empty line or
// "Tarih" does not, so a layout that starts with text keeps its first line.
bool isOutputTypeLine(QString line)
{
    line.remove(QLatin1Char(' '));
    bool ok = false;
    line.toInt(&ok);
    return ok;
}

} // namespace

// m_pendingOpens is a bare QObject that serves as the context of the timers in openAfterPause,
// whose lambdas use this object.
ClassicReportQuery::ClassicReportQuery(ReportServices& services, ReportContext& context, TDDSet& query)
    : m_services(services), m_context(context), m_query(query), m_pendingOpens(std::make_unique<QObject>())
{
}

// Defined here, where QObject is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
ClassicReportQuery::~ClassicReportQuery() = default;

void ClassicReportQuery::read(const QString& raporAdi)
{
    WaitCursor wait(m_services);
    // Read into a local first: if this raises, no member has changed yet.
    ClassicReportFile file = ClassicReportFile::read(raporAdi, m_context, m_services);
    m_reportName = file.reportName();
    m_reportFilePath = file.path();
    m_reportSql = file.statement();
    m_workingSql = file.statement();
    m_layoutText = file.layout().join(QStringLiteral("\r\n"));
    m_layoutTitle = file.title();
    // Moved last, because the lines above still copy from it.
    m_file = std::move(file);
}

QList<ClassicReportField> ClassicReportQuery::fields() const
{
    return m_file ? m_file->fields() : QList<ClassicReportField>();
}

bool ClassicReportQuery::isTemplateReport() const
{
    return m_reportName.contains(QLatin1String(".SBL"), Qt::CaseInsensitive);
}

int ClassicReportQuery::statementTimeout() const
{
    bool ok = false;
    const int seconds =
        m_services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"))
            .trimmed()
            .toInt(&ok);
    // Zero and negative numbers fall back to 300 as well.
    return ok && seconds > 0 ? seconds : 300;
}

void ClassicReportQuery::buildWhere(const QList<ReportConditionRow>& rows, const QString& freeCondition,
                                    const QString& sort, const QString& group,
                                    const std::function<bool(const QString&)>& hasListRight)
{
    m_context.ReportConditions.clear();
    m_context.ReportTitle.clear();
    ReportWhereInput input;
    input.reportName = m_reportName;
    // Starts from the statement as read, not from m_workingSql, so a second call replaces the
    // conditions of the first instead of adding to them.
    input.statement = m_reportSql;
    input.rows = rows;
    input.freeCondition = freeCondition;
    input.sort = sort;
    input.group = group;
    input.fields = fields();
    input.programDateLiteral = m_services.SQLProgramDate();
    input.hasListRight = hasListRight;
    CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254;
    // Only a group needs the layout. It is read again from the report file, so the mark goes into
    // the report's own text and not into a layout marked by an earlier run. The encoding found
    // here is used again for the save.
    if (!group.trimmed().isEmpty()) {
        QStringList lines;
        if (!TextLinesFile::load(m_reportFilePath, &lines, &encoding))
            throw AppError(m_reportFilePath + QLatin1Char(' ')
                           + m_services.Translate(QStringLiteral("Rapor Dosyasi Bulunamadi")));
        if (!lines.isEmpty())
            lines.removeFirst();
        // The layout file never holds the output-type line.
        if (!lines.isEmpty() && isOutputTypeLine(lines.first()))
            lines.removeFirst();
        input.layout = lines;
    }
    const ReportWhere where = BuildReportWhere(input);
    // Without a group, or when no layout line holds both braces, there is no grouped layout and
    // the layout file stays as it is.
    if (where.groupedLayout && m_file) {
        if (!TextLinesFile::save(m_file->layoutPath(), *where.groupedLayout, encoding))
            throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(m_file->layoutPath()));
    }
    // The members change only here, after the build and the save, which can both raise.
    m_ekSql = where.ekSql;
    m_workingSql = where.workingSql;
    m_context.ReportConditions = where.reportConditions;
}

void ClassicReportQuery::openAfterPause(const QString& path)
{
    // The path is captured by value, as the caller's string is gone when the timer fires.
    ClockTimer::singleShot(1000, m_pendingOpens.get(), guard([this, path] {
                               if (!m_services.OpenDocument(path))
                                   m_services.ShowMsg(ReportServices::DocumentNotOpened(path));
                           }));
}

void ClassicReportQuery::run(int choice, const QString& title, const QString& linesPerPage,
                             const ClassicReportOutputs& outputs)
{
    WaitCursor wait(m_services);
    // Stored back, so that WorkingSql() and the message below show the statement with the program
    // date filled in, as it is run.
    m_workingSql = PrepareReportSql(m_workingSql, m_services.SQLProgramDate());
    if (ReportSqlWithFilters)
        m_services.ShowMsg(m_workingSql);
    // A report runs one statement: a second one behind it ("SELECT 1; DROP TABLE X") is
    // refused before anything runs, whether the first reads rows or not.
    const StoredStatement statement(m_workingSql, m_reportName);
    statement.requireSingle();
    if (!statement.isQuery()) {
        TVelmoraDB* db = m_query.db();
        if (!db)
            throw AppError(QStringLiteral("Veritabanı bağlantısı yok."));
        db->executeStatement(m_workingSql);
        return;
    }
    // The result must stay open while runOutput hands it to a callback, so the closing comes after
    // it; the catch does the same for an error and passes the error on.
    try {
        m_query.close();
        m_query.setCommandText(m_workingSql);
        OpenWithTimeout(m_query, statementTimeout());
        runOutput(choice, title, linesPerPage, outputs);
    } catch (...) {
        m_query.close();
        throw;
    }
    m_query.close();
}

// Choice 4 goes to the chart, 6 and 7 to the FR3 design, and 2 to a saved workbook when the Excel
// setting is "1". What is left goes to the text report.
void ClassicReportQuery::runOutput(int choice, const QString& title, const QString& linesPerPage,
                                   const ClassicReportOutputs& outputs)
{
    const int previous = m_context.ListOutputType;
    m_context.ListOutputType = choice;
    // To the text engine these choices mean layout editing or nothing: the setting stays.
    struct Restore {
        ReportContext& context;
        int value;
        bool active;
        ~Restore()
        {
            // Runs on every way out of the function, also when a callback throws. For the other
            // choices the new value stays in the context after the run.
            if (active)
                context.ListOutputType = value;
        }
    } restore{m_context, previous, choice == 4 || choice == 6 || choice == 7};

    if (choice == 4) {
        if (outputs.chart)
            outputs.chart(m_query);
        return;
    }
    if (choice == 6 || choice == 7) {
        m_context.ReportTitle = title;
        if (outputs.fastReport)
            outputs.fastReport(ClassicReportFile::baseNameOf(m_reportName) + QStringLiteral(".FR3"), m_query);
        return;
    }
    if (choice == 2
        && m_services.GetPcConfig(QStringLiteral("Excel"), QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster"),
                                  QStringLiteral("0"))
               == QLatin1String("1")) {
        m_context.ReportTitle = title;
        QString name = m_reportName;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // "Gorusme.rpr" gives "Gorusme.xlsx"; a dot in first place does not start an extension, so
        // ".rpr" would be kept whole.
        if (dot > 0)
            name.truncate(dot);
        const QString path = PathResolver::resolve(UserFolder.isEmpty() ? programFolder() : UserFolder,
                                                   name + QStringLiteral(".xlsx"));
        if (outputs.workbook)
            outputs.workbook(m_query, path);
        openAfterPause(path);
        return;
    }

    m_services.SetPcConfig(kPrinter, kLinesPerPage, linesPerPage);
    if (!outputs.textReport)
        return;
    if (!isTemplateReport()) {
        outputs.textReport(m_reportName, m_query, QString());
        return;
    }
    // A template prints once per record, on its fixed printer.
    const QString printer =
        m_services.GetPcConfig(kPrinter, QStringLiteral("Şablon Standart Printer"), QString());
    // Record numbers start at 1: three records give three calls, each with the query placed on its
    // record, and an empty result gives none.
    const int count = m_query.recordCount();
    for (int record = 1; record <= count; ++record) {
        m_query.setRecNo(record);
        outputs.textReport(m_reportName, m_query, printer);
    }
}

} // namespace velmora
