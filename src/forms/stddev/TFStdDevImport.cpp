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
#include "forms/stddev/PastedRowsImport.h"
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
    PastedRowsImport import(*data, view->gridView()->columns());
    import.mayAdd = [this] {
        QAction* insert = action(QStringLiteral("AEkle"));
        return insert && insert->isEnabled();
    };
    import.add = [this] { AEkleExecute(); };
    import.save = [this, view, data] { view == DBG ? AKaydetExecute() : data->post(); };
    import.afterFailed = [this, view] {
        if (view == DBG && onRecordPage())
            showListPage();
    };
    import.beforeError = [] { CloseWaitForm(); };
    import.progress = [](int line, int count) {
        SetWaitText(QStringLiteral("Excelden Satırlar Alınıyor %1/%2").arg(line).arg(count));
        // Repaints and timers only: a click in the form must not start another action mid-import.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    import.run(lines, hasHeader);
}

} // namespace velmora
