/*
 * Shows prepared pages in a window of its own, with a find row inserted above the viewer. The
 * constructor builds that row and routes raw print requests to the text printing; setReport
 * supplies the pages and exec shows the window maximized through RunDialog. The button and the
 * Enter key both lead to findNext, which moves the viewer to the next matching page.
 */
#include "reports/band/ui/FastReportPreview.h"

#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reports/band/PageTextSearch.h"
#include "reports/text/RawTextPrint.h"
#include "reports/text/TTranPrn.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

FastReportPreview::FastReportPreview(ReportServices& services, const QString& title)
    : m_services(services)
    , m_window(new report::ReportPreviewWindow(title))
{
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Bul:"), m_window);
    auto* edit = new QLineEdit(m_window);
    edit->setObjectName(QStringLiteral("edFind"));
    auto* button = new QPushButton(QStringLiteral("Sonrakini Bul"), m_window);
    button->setObjectName(QStringLiteral("btnFind"));
    bar->addWidget(label);
    bar->addWidget(edit, 1);
    bar->addWidget(button);
    if (auto* layout = qobject_cast<QBoxLayout*>(m_window->layout()))
        layout->insertLayout(0, bar);
    QObject::connect(button, &QPushButton::clicked, m_window, [this] { findNext(); });
    QObject::connect(edit, &QLineEdit::returnPressed, m_window, [this] { findNext(); });

    // The pages are joined in order into one list of lines, so no page boundary is passed on. The
    // lambda captures this, which holds because the window is deleted in the destructor.
    m_window->preview().printRequest().printRaw = [this](const QString& printer, const QList<QStringList>& pages) {
        QStringList lines;
        for (const QStringList& page : pages)
            lines += page;
        PrintTextRaw(lines, QString(), QString(), printer, m_services, TranPrn1());
    };
}

FastReportPreview::~FastReportPreview()
{
    // The window is created without a parent, so it is deleted here, and its child widgets go with
    // it.
    delete m_window;
}

void FastReportPreview::setReport(report::PreparedReport prepared)
{
    m_window->preview().setReport(std::move(prepared));
}

bool FastReportPreview::findNext()
{
    // Looked up by the object name given in the constructor; the two must match.
    auto* edit = m_window->findChild<QLineEdit*>(QStringLiteral("edFind"));
    report::ReportPreview& preview = m_window->preview();
    // currentPage counts from 1, so it is the index of the page after the current one.
    const int page = PageTextSearch::find(preview.report(), edit ? edit->text() : QString(), preview.currentPage());
    if (page < 0)
        return false;
    // Turns the index back into a page number: on page 3 the search starts at index 3, the fourth
    // page, and a hit at index 5 shows page 6.
    preview.setCurrentPage(page + 1);
    return true;
}

int FastReportPreview::exec()
{
    m_window->setWindowState(Qt::WindowMaximized);
    return RunDialog(*m_window);
}

} // namespace velmora
