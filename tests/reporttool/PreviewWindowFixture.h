#pragma once

// The report preview window over a real local file, offscreen: the table T_SATIS of four
// sales, a definition over it, and the window's prompts answered by the test.
#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reports/band/PageTextSearch.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/FilterEditors.h"
#include "reporttool/ui/PreviewDesignPage.h"
#include "reporttool/ui/PreviewOutputs.h"
#include "reporttool/ui/PreviewViews.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "reporttool/ui/TfrmFilter.h"
#include "platform/report/ui/ReportPrinter.h"
#include "support/PrivateCupsServer.h"
#include "support/ReportTestSupport.h"
#include "support/Settle.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace velmora::test {

// Names are read as Latin-1, so field and operator should be plain ASCII.
inline FilterCriteriaItem criterion(const char* field, const char* op, QVariant value)
{
    return FilterCriteriaItem::of(FilterCriterion{QString::fromLatin1(field), QString::fromLatin1(op), false, value});
}

// Puts the items side by side under one root operator; a nested group has to be passed in as an
// item.
inline FilterCriteria filterOf(std::vector<FilterCriteriaItem> items, FilterListOperator op = FilterListOperator::And)
{
    FilterCriteria criteria;
    criteria.root.op = op;
    criteria.root.items = std::move(items);
    return criteria;
}

// Keeps the event loop running for the full time, so timers and queued signals are handled; it
// does not return early when the work is done.
inline void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A desktop mail program of the test's own, first on PATH: it writes its arguments, one a
// line, to a file.
class FakeXdgEmail {
public:
    // The old PATH is saved before it is changed, for the destructor to restore.
    FakeXdgEmail() : m_path(qgetenv("PATH"))
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$XDG_FAKE_LOG\"\n");
        // Closed before use, which flushes the text; Linux also refuses to run a file that is
        // still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH now holds this folder alone, so other programs are not found by name while the
        // object lives. The script copes because it names /bin/sh in full and uses shell
        // built-ins.
        qputenv("PATH", m_dir.path().toLocal8Bit());
        qputenv("XDG_FAKE_LOG", m_dir.filePath(QStringLiteral("args")).toLocal8Bit());
    }
    ~FakeXdgEmail()
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_FAKE_LOG");
    }
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // A line break follows each argument, so "a" and "b" split into a, b and an empty piece,
        // which is dropped here. An argument that itself contains a line break would come back as
        // two.
        lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// The queue of a private CUPS scheduler and the device behind it.
struct CupsQueue {
    static constexpr const char* kName = "rapor_yazici";
    PrivateCupsServer cups;
    RawPrintDevice device;
    // Offers this one queue as both the list and the default, so the machine's own printers do not
    // enter a test.
    struct Catalog : report::PrinterCatalog {
        QStringList printerNames() const override { return {QString::fromLatin1(kName)}; }
        QString defaultPrinterName() const override { return QString::fromLatin1(kName); }
    } catalog;

    bool start(QString* error)
    {
        // The queue is added only once the scheduler runs; the first step that fails ends the
        // start and leaves its text in error.
        return cups.start(error) && cups.addRawQueue(QString::fromLatin1(kName), device.port(), error);
    }
    void useFor(TFReportingToolPreview& w)
    {
        report::PrintRequest& request = w.frxPreview1()->printRequest();
        request.printerName = QString::fromLatin1(kName);
        // The request keeps the address of this object's catalog, so the queue has to outlive the
        // window's printing.
        request.catalog = &catalog;
    }
};

inline QString pdfText(const QString& path)
{
    // The lone dash sends the text to standard output and -layout keeps columns in place. If
    // pdftotext cannot be started the result is an empty string, not an error.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

class ReportPreviewWindowTest : public ReportToolTest {
protected:
    static constexpr const char* kSql = "SELECT * FROM T_SATIS";
    FakeReportServices services;
    QTemporaryDir dir;
    QString saveAs;       // what the save dialog answers
    int viewRow = -1;     // what the views dialog answers
    int printPreviews = 0;
    std::unique_ptr<TVlmReportDesigner> report;
    // Turns null by itself when the window is destroyed, so closing it within a test does not lead
    // to a second delete in TearDown.
    QPointer<TFReportingToolPreview> window;

    void SetUp() override
    {
        // The rows share values on purpose of filtering and grouping: Veli, 100.5 and 14:30 each
        // occur twice, Ali is the beginning of Alim, the dates span two months, and the last time
        // is midnight.
        env.run({QStringLiteral("CREATE TABLE T_SATIS (ID INT PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT, "
                                "TARIH DATETIME, SAAT DATETIME)"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (1, 'Ali', 100.5, '2024-01-05 00:00:00', '1899-12-30 14:30:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (2, 'Alim', 20, '2024-01-20 00:00:00', '1899-12-30 09:15:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (3, 'Veli', 100.5, '2024-02-10 00:00:00', '1899-12-30 14:30:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (4, 'Veli', 300, '2024-02-11 00:00:00', '1899-12-30 00:00:00')")});
        // Changed before any window is shown. The answers are read from the fixture's fields when
        // a prompt is called, so a test may still set them after show().
        TFReportingToolPreview::Seams& seams = TFReportingToolPreview::defaultSeams();
        seams.services = &services;
        seams.askSaveFile = [this](const QString&, const QString&) { return saveAs; };
        seams.chooseView = [this](const QStringList&, const QList<bool>&, int) { return viewRow; };
        seams.showPrintPreview = [this](QWidget&) { ++printPreviews; };
        seams.editPage = [](GridPageSettings&) { return true; };
        report = newReport(QString::fromLatin1(kSql));
        report->SetReportCaption(QStringLiteral("Satışlar"));
    }
    void TearDown() override
    {
        // The window goes first, while the fixture objects it was given still exist. The prompts
        // capture this fixture and must not stay behind for the next test.
        delete window.data();
        TFReportingToolPreview::defaultSeams() = TFReportingToolPreview::Seams();
    }

    TFReportingToolPreview& show(TVlmReportTypes type = TVlmReportTypes::tvlmRTGrid)
    {
        window = TFReportingToolPreview::ShowReport(report, nullptr, type, true);
        // Throwing ends the test at this point, as a reference to a missing window could not be
        // returned.
        if (!window)
            throw AppError(QStringLiteral("no window"));
        return *window;
    }
    // The ID of every row the grid shows, in order.
    QList<int> ids() const
    {
        DataSet& data = *window->gridData();
        const int id = data.fieldByName(QStringLiteral("ID")).index();
        QList<int> out;
        for (int row = 0; row < data.recordCount(); ++row)
            out.append(data.rowValue(row, id).toInt());
        return out;
    }
    // Emits the grid's own signal, so the window reacts as it does to a change in the filter row,
    // without any typing.
    void filter(const FilterCriteria& criteria) { emit window->gridView()->filterChanged(criteria); }
    // The record counter under the grid, as it shows.
    QString counter() const { return window->gridView()->navigator()->findChild<QLabel*>("lblInfo")->text(); }
};


} // namespace velmora::test
