/*
 * Connects the text report engine to the program's windows, printers and files. The engine
 * receives pointers to this object and its members through sinks() and calls back through them.
 * Dialogs go through RunDialog, so replacing that one function reroutes the report window, the
 * printer choice and the design output's dialogs.
 */
#include "reports/ui/ProgramTextOutputs.h"

#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "platform/print/ui/PrinterList.h"
#include "reports/ReportContext.h"
#include "reports/mail/ReportMail.h"
#include "reports/text/RawTextPrint.h"
#include "reports/text/ui/TFCikti.h"
#include "reports/text/ui/TFDosCikti.h"
#include "reports/text/ui/TPrnComboBox.h"

#include <QComboBox>

#include <memory>

namespace velmora {

ProgramTextOutputs::ProgramTextOutputs(ReportServices& services, ReportContext& context)
    : m_services(services), m_context(context), m_excel(services, context), m_design(services, context),
      m_textFile([](const QString& folder, const QString& defaultExtension, const QString& filter) {
          QString path = Prompter::instance().askSaveFileName(QString(), folder, filter);
          if (!path.isEmpty() && !path.contains(QLatin1Char('.')))
              path += QLatin1Char('.') + defaultExtension;
          return path;
      })
{
    // The lambda looks up RunDialog at each call, so a replacement set later still takes effect.
    // It captures this object, which therefore must not be copied or moved.
    m_design.RunDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
}

TextReportSinks ProgramTextOutputs::sinks()
{
    // The pointers are not owning: this object must outlive whatever uses the returned sinks.
    TextReportSinks s;
    s.textWindow = this;
    s.rawPrint = this;
    s.excel = &m_excel;
    s.reportDesign = &m_design;
    s.textFile = &m_textFile;
    s.xml = &m_xml;
    return s;
}

void ProgramTextOutputs::showTextWindow(const QString& caption, const QStringList& lines)
{
    TFCikti window(m_services, m_context, TranPrn1());
    window.RunDialog = RunDialog;
    window.SendMail = [](const QString& subject, const QString& attachment) {
        ReportMail::instance().MapiSendMail(subject, QString(), attachment, QString(), QString(), QString(), QString());
    };
    window.SetReport(caption, lines);
    window.setWindowState(Qt::WindowMaximized);
    // The window lives on the stack, so RunDialog must return only when the user is done with it.
    RunDialog(window);
}

QStringList ProgramTextOutputs::printerNames()
{
    QStringList names = PrinterList::installed().names;
    names.removeAll(QStringLiteral("Rendering Subsystem"));
    return names;
}

std::optional<QString> ProgramTextOutputs::choosePrinter(const QStringList& names, int preselected)
{
    auto dialog = std::make_unique<TFDosCikti>();
    // Selected by name, not by index, because the combo box reads its own list. A name it lacks
    // leaves the default printer chosen.
    if (preselected >= 0 && preselected < names.size())
        dialog->PCB->setCurrentText(names.at(preselected));
    if (RunDialog(*dialog) != ModalResult::Ok)
        return std::nullopt;
    return dialog->ChosenPrinter();
}

void ProgramTextOutputs::printTextRaw(const QStringList& lines, const QString& printerName, const QString& pageHeading1,
                                      const QString& pageHeading2)
{
    QStringList job = lines;
    PrintTextRaw(job, pageHeading1, pageHeading2, printerName, m_services, TranPrn1());
}

} // namespace velmora
