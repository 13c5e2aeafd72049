#pragma once

#include "platform/report/PreparedReport.h"
#include "reports/text/TextReportSinks.h"

#include <functional>
#include <memory>

class QDialog;

namespace velmora {

class ReportServices;
class TFFastReport3;
struct ReportContext;

// The text engine's report output: a layout converted by the front end and prepared over the
// report's rows, its design saved, its pages previewed; named designs run through the runner.
class FastReportLayoutOutput : public ReportDesignSink {
public:
    FastReportLayoutOutput(ReportServices& services, ReportContext& context);
    ~FastReportLayoutOutput() override;

    bool prepareFromLayout(ReportRowSource* master, const QString& layoutName) override;
    bool saveDesign(const QString& path) override;
    void showPreview() override;
    void RunFastReportOnQuery(const QString& designName, ReportRowSource* data) override;

    const report::PreparedReport& prepared() const { return m_prepared; }
    TFFastReport3* form() const { return m_form.get(); }

    // Runs the preview window modally; tests answer it instead.
    std::function<int(QDialog&)> RunDialog;
    // The design runner for list layouts (a design of the layout's name run on the rows); the
    // program's runner when not set.
    std::function<void(const QString& designName, ReportRowSource* data)> DesignRunner;

private:
    ReportServices& m_services;
    ReportContext& m_context;
    std::unique_ptr<TFFastReport3> m_form;
    report::PreparedReport m_prepared;
    QString m_title;
};

} // namespace velmora
