// Standard list form: rows copied from a spreadsheet, added one by one through the add and save
// actions.
#include "forms/stddev/TFStdDev.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/schema/SchemaInstaller.h"
#include "core/ui/ClipboardText.h"
#include "core/feedback/Messages.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PastedCells.h"
#include "forms/stddev/PostErrorText.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>

namespace velmora {

namespace {

const QString kStokAdi = QStringLiteral("Stok Adı");
const QString kStokKodu = QStringLiteral("Stok Kodu");

// The stock rows' STOKID by name and by code, read once when the table exists.
class StockLookup {
public:
    StockLookup()
    {
        if (!TableExists(QStringLiteral("STOK")))
            return;
        TDDSet rows;
        TDDSet* query = &rows;
        if (!OpenQueryDataSet(query, QStringLiteral("SELECT * FROM STOK")))
            return;
        const DataField* id = rows.findField(QStringLiteral("STOKID"));
        const DataField* name = rows.findField(QStringLiteral("ADI"));
        const DataField* code = rows.findField(QStringLiteral("KODU"));
        if (!id)
            return;
        for (rows.first(); !rows.eof(); rows.next()) {
            // The first row of a name or code is the one found.
            if (name && !m_byName.contains(name->asString()))
                m_byName.insert(name->asString(), id->value());
            if (code && !m_byCode.contains(code->asString()))
                m_byCode.insert(code->asString(), id->value());
        }
    }
    // The STOKID of the row whose name ("Stok Adı") or code ("Stok Kodu") is cell; NULL when
    // there is none.
    QVariant find(const QString& heading, const QString& cell) const
    {
        return (heading == kStokAdi ? m_byName : m_byCode).value(cell);
    }

private:
    QHash<QString, QVariant> m_byName;
    QHash<QString, QVariant> m_byCode;
};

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

// Headings among the first count that name no field, as the question lists them.
QString missingHeadings(const TFStdDev& form, const ListGridView& view, const QStringList& headings, int count)
{
    QString missing;
    for (int j = 0; j < count && j < headings.size(); ++j) {
        if (!form.KolonAlaniBul(view, headings.at(j)))
            missing += QStringLiteral(", [") + headings.at(j) + u']';
    }
    return missing.mid(1);
}

// A cell into its field whole: text longer than the field holds is refused, never cut.
void setCell(DataField& field, const QString& cell)
{
    if (FieldKinds::isText(field.kind()) && field.size() > 0 && cell.size() > field.size())
        throw AppError(QStringLiteral("%1 alanı en çok %2 karakter alır; hücrede %3 karakter var.")
                           .arg(field.fieldName())
                           .arg(field.size())
                           .arg(cell.size()));
    field.setValue(cell);
}

// The cells of a line into the new row: by heading, or without headings into the visible
// columns in their order.
void fillRow(const TFStdDev& form, const ListGridView& view, const QStringList* headings, const QStringList& cells,
             const StockLookup& stock)
{
    DataSet& data = *view.dataSet();
    if (headings) {
        for (int j = 0; j < cells.size() && j < headings->size(); ++j) {
            const QString& heading = headings->at(j);
            DataField* field = form.KolonAlaniBul(view, heading);
            if (!field)
                continue;
            if (field->fieldName().compare(QLatin1String("STOKID"), Qt::CaseInsensitive) == 0
                && (heading == kStokAdi || heading == kStokKodu)) {
                const QVariant id = stock.find(heading, cells.at(j));
                if (!id.isNull())
                    field->setValue(id);
                continue;
            }
            setCell(*field, cells.at(j));
        }
        return;
    }
    qsizetype next = 0;
    for (const GridColumn& column : view.gridView()->columns()) {
        if (next >= cells.size())
            break;
        if (!column.visible)
            continue;
        if (DataField* field = data.findField(column.fieldName))
            setCell(*field, cells.at(next));
        ++next;
    }
}

} // namespace

DataField* TFStdDev::KolonAlaniBul(const ListGridView& view, const QString& heading) const
{
    DataSet* data = view.dataSet();
    if (!data)
        return nullptr;
    for (int i = 0; i < data->fieldCount(); ++i) {
        if (data->field(i).displayLabel() == heading)
            return &data->field(i);
    }
    if (DataField* named = data->findField(heading))
        return named;
    for (const GridColumn& column : view.gridView()->columns()) {
        if (column.caption == heading)
            return data->findField(column.fieldName);
    }
    return nullptr;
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
    const StockLookup stock;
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
            const QString missing = missingHeadings(*this, *view, headings, static_cast<int>(cells.size()));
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
                    fillRow(*this, *view, hasHeader ? &headings : nullptr, cells, stock);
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
