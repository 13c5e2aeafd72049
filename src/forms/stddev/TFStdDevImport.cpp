// Standard list form: rows copied from a spreadsheet, added one by one through the add and save
// actions.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/ui/ClipboardText.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PastedCells.h"
#include "forms/stddev/PastedRows.h"
#include "forms/stddev/PostErrorText.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

namespace velmora {

namespace {

// The wait form goes on every way out of the import.
struct WaitFormScope {
    explicit WaitFormScope(const QString& text) { ShowWaitForm(text); }
    ~WaitFormScope() { CloseWaitForm(); }
    WaitFormScope(const WaitFormScope&) = delete;
    WaitFormScope& operator=(const WaitFormScope&) = delete;
};

// The dataset's post error handler is set aside for the scope, so that a refused row reaches
// the import with the database's message instead of ending it through the list's own dialog.
class PostErrorsPassScope {
public:
    explicit PostErrorsPassScope(DataSet& dataSet) : m_dataSet(dataSet), m_handler(dataSet.events.onPostError)
    {
        m_dataSet.events.onPostError = nullptr;
    }
    ~PostErrorsPassScope() { m_dataSet.events.onPostError = m_handler; }
    PostErrorsPassScope(const PostErrorsPassScope&) = delete;
    PostErrorsPassScope& operator=(const PostErrorsPassScope&) = delete;

private:
    DataSet& m_dataSet;
    std::function<bool(DataSet&, const AppError&)> m_handler;
};

} // namespace

DataField* TFStdDev::KolonAlaniBul(const ListGridView& view, const QString& heading) const
{
    return PastedRows::fieldOf(view.dataSet(), view.gridView()->columns(), heading);
}

void TFStdDev::ExceldenOku()
{
    if (!Confirm(QStringLiteral("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ") + mnuFormCaption->text()
                 + QStringLiteral(" ne  Kopyalacaktır ; Emin misiniz ?")))
        return;
    // The record grid only while it is shown with its rows: that is where the add action
    // appends on the record page.
    ListGridView* view = DBG;
    if (onRecordPage() && RDBD && cxStdRGrid && !cxStdRGrid->isHidden() && RDBD->dataSet() && tRec())
        view = RDBD;
    const QString text = ReadClipboardText();
    if (text.trimmed().isEmpty())
        ShowError(QStringLiteral(
            "Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!"));
    const QList<QStringList> lines = PastedCells::lines(text);
    const bool hasHeader = Confirm(QStringLiteral("İlk satırda kolon başlıkları var mı?"));
    WaitFormScope wait(QStringLiteral("Excelden Veriler Okunuyor"));
    DataSet* data = view->dataSet();
    if (!data)
        return;
    // Headings are matched against the fields of the open dataset.
    if (!data->isActive())
        data->open();
    PostErrorsPassScope postErrorsPass(*data);
    const PastedRows rows(*data, view->gridView()->columns());

    // A line that fails leaves no pending row behind; the rows saved before it stay.
    const auto stopAt = [&](int line, const QString& reason, int saved) {
        if (view->dataSet() && view->dataSet()->isEditingOrInserting())
            view->dataSet()->cancel();
        if (view == DBG && onRecordPage())
            showListPage();
        CloseWaitForm();
        const QString rest = QStringLiteral("\r\r%1 satır kaydedildi; bu satır ve sonrakiler aktarılmadı.").arg(saved);
        if (reason.isEmpty())
            ShowError(QStringLiteral("Satır %1 kaydedilemedi.").arg(line) + rest);
        ShowError(QStringLiteral("Satır %1: %2").arg(line).arg(reason) + rest);
    };

    QStringList headings;
    int saved = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& cells = lines.at(i);
        const bool headingLine = hasHeader && i == 0;
        if (headingLine)
            headings = cells;
        if (hasHeader) {
            const QString missing = rows.missingHeadings(headings, static_cast<int>(cells.size()));
            if (!missing.isEmpty()
                && !Confirm(QStringLiteral("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\r\r")
                            + missing)) {
                CloseWaitForm();
                ShowError(QStringLiteral("Kullanıcı İsteği İle İptal Edildi."));
            }
        }
        QAction* insert = action(QStringLiteral("AEkle"));
        if (!headingLine && insert && insert->isEnabled()) {
            try {
                AEkleExecute();
                // No new row: the add refused (a read-only list, a question answered No), and
                // the line is skipped.
                if (view->dataSet() && view->dataSet()->isInserting()) {
                    rows.fill(hasHeader ? &headings : nullptr, cells);
                    if (view == DBG)
                        AKaydetExecute();
                    else
                        view->dataSet()->post();
                    ++saved;
                }
            } catch (const SilentAbort&) {
                stopAt(i + 1, QString(), saved);
            } catch (const AppError& e) {
                stopAt(i + 1, PostErrorText::userText(e.message(), false).trimmed(), saved);
            }
        }
        SetWaitText(QStringLiteral("Excelden Satırlar Alınıyor %1/%2").arg(i + 1).arg(lines.size()));
        // Repaints and timers only: a click in the form must not start another action mid-import.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace velmora
