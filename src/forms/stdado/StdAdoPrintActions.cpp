/*
 * Prints the current record, the list or the detail rows of a list form, and opens the tools
 * around that printing. Each print picks a layout named after the form, asks its questions, and
 * ends in runFastReport for a design or runTextReport for a text layout. Both use the form's own
 * runner when one is set and the program's report engine otherwise. While a record or the list
 * prints, the datasets' controls are off, and scope objects turn them on again even when an
 * exception ends the print. Clicks on the header images arrive through an event filter that
 * followHeader installs.
 */
#include "forms/stdado/StdAdoPrintActions.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/rights/PasswordGates.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ListForm.h"
#include "core/util/Launchers.h"
#include "core/util/ProgramFolders.h"
#include "forms/stdado/PrintLayouts.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/ReportWorkbench.h"
#include "forms/stddev/WholeListScope.h"
#include "platform/FormatSettings.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/grid/ui/GridView.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/DesignRunners.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/ui/ProgramTextReport.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <memory>

namespace velmora {

namespace {

// Shown when the dialog that a print depends on is not registered; the print then ends before that
// dialog is created.
const QString kUnavailable = QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor.");

// The controls of the datasets off for the scope, on again on every way out; the datasets
// opened for it are closed again.
class PrintingScope {
public:
    // Null is accepted, so callers can pass a page's dataset without testing it. Each call
    // recorded here is matched by one enableControls in the destructor.
    void disable(DataSet* dataSet)
    {
        if (!dataSet)
            return;
        dataSet->disableControls();
        m_disabled.push_back(dataSet);
    }
    void openAndDisable(DataSet* dataSet)
    {
        if (!dataSet)
            return;
        if (!dataSet->isActive())
            dataSet->open();
        m_opened.push_back(dataSet);
        disable(dataSet);
    }
    // The datasets close while their controls are still off, so the grids do not follow the
    // closing. Each close goes through guarded, because an exception that leaves a destructor ends
    // the program.
    ~PrintingScope()
    {
        for (DataSet* dataSet : m_opened)
            guarded([dataSet] { dataSet->close(); });
        for (DataSet* dataSet : m_disabled)
            dataSet->enableControls();
    }

private:
    std::vector<DataSet*> m_disabled;
    std::vector<DataSet*> m_opened;
};

// Clicks on the header's images.
class HeaderClicks : public QObject {
public:
    HeaderClicks(StdAdoPrintActions& actions, StdAdoComponents& ui) : m_actions(actions), m_ui(ui) {}

protected:
    // Acts on the release of the button. Returning true consumes the event for the two images;
    // everything else returns false and reaches the label as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (watched == m_ui.LOGO)
            guarded([this] { m_actions.showStatements(); });
        else if (watched == m_ui.RapImg)
            guarded([this] { m_actions.openWorkbench(); });
        else
            return false;
        return true;
    }

private:
    StdAdoPrintActions& m_actions;
    StdAdoComponents& m_ui;
};

} // namespace

StdAdoPrintActions::StdAdoPrintActions(Form form)
    : m_form(std::move(form))
    , m_ui(m_form.ui)
    , m_list(m_form.list)
{
}

// Defined here and not in the header, where QObject is only declared: the unique_ptr needs the
// complete type to delete it.
StdAdoPrintActions::~StdAdoPrintActions() = default;

// The filter is owned by this object, and Qt drops a destroyed filter from the labels it watched.
// A second call therefore replaces the first instead of doubling the clicks. Either label may be
// null.
void StdAdoPrintActions::followHeader()
{
    m_headerClicks = std::make_unique<HeaderClicks>(*this, m_ui);
    for (QLabel* label : {m_ui.LOGO, m_ui.RapImg})
        if (label)
            label->installEventFilter(m_headerClicks.get());
}

// This name is the key to the layouts: printRecord uses it as the layout's file name, and
// PrintLayouts is built from it.
QString StdAdoPrintActions::formName() const
{
    return m_form.widget.objectName();
}

// The runners are held by reference, so one that is set after this object was made is still used
// here.
void StdAdoPrintActions::runFastReport(const QString& design, DataSet* list, DataSet* record, DataSet* detail)
{
    if (m_form.run.fastReport)
        m_form.run.fastReport(design, list, record, detail);
    else
        RunFastReport(design, list, record, detail, nullptr, nullptr, nullptr, false, false);
}

void StdAdoPrintActions::runTextReport(const QString& layout, DataSet* master, DataSet* detail)
{
    if (m_form.run.textReport) {
        m_form.run.textReport(layout, master, detail);
        return;
    }
    // The row sources only wrap the datasets for the length of the call. A null dataset stays a
    // null source, and the same dataset given twice, as printList does, gets two separate
    // wrappers.
    std::unique_ptr<DataSetRowSource> masterRows = master ? std::make_unique<DataSetRowSource>(*master) : nullptr;
    std::unique_ptr<DataSetRowSource> detailRows = detail ? std::make_unique<DataSetRowSource>(*detail) : nullptr;
    RunProgramTextReport(layout, masterRows.get(), detailRows.get(), QString());
}

// Prints the current row with its record and detail data. All checks and the choice of a layout
// come before any dataset is touched, so an early return leaves the form as it was.
void StdAdoPrintActions::printRecord()
{
    // Without the design file nothing is printed.
    const QString tnm = PathResolver::resolve(GetProgramSubFolder(QString()), QStringLiteral("Tnm"));
    if (!QFileInfo(tnm).isDir() || !m_form.columns.layout().file().exists())
        return;
    const QStringList keys = PrintLayouts(formName()).recordEntries(m_form.columns.layout().file());
    // The layout: the form's own, or the chosen entry's.
    QString layout = formName();
    // The chooser appears only from two entries on. With none or one the form's own name stays the
    // layout, and the single entry is not read.
    if (keys.size() >= 2) {
        if (!FormRegistry::isRegistered(QStringLiteral("TFRPFSec"))) {
            ShowWarning(kUnavailable);
            return;
        }
        std::unique_ptr<QDialog> chooser(FormRegistry::create(QStringLiteral("TFRPFSec")));
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("LB"));
        if (!list)
            throw AppError(QStringLiteral("Form seçme penceresinde liste (LB) yok."));
        list->addItems(keys);
        // "+" opens the text layout of the entry chosen, in "Tsr".
        if (auto* file = chooser->findChild<QLabel*>(QStringLiteral("LDosya"))) {
            // Connected before the first row is selected below, so the label is already filled
            // when the dialog appears. The label is also the connection's context, which ends the
            // connection when the dialog is deleted.
            QObject::connect(list, &QListWidget::currentTextChanged, file, [this, file](const QString& key) {
                const QString layout = m_form.columns.layout().file().ini().readString(QStringLiteral("Raporlar"), key);
                file->setText(PrintLayouts::path(layout + QStringLiteral(".Rpf")));
            });
        }
        list->setCurrentRow(0);
        const int result = m_form.run.dialog ? m_form.run.dialog(*chooser) : chooser->exec();
        // A result of 10, or no current entry, ends the method without printing.
        if (result == 10 || !list->currentItem())
            return;
        layout = m_form.columns.layout().file().ini().readString(QStringLiteral("Raporlar"), list->currentItem()->text());
    }
    // Through the design, or the text layout.
    const bool useDesign = PrintLayouts::recordUsesDesign(m_form.columns.layout().file());
    DataSet* record = m_ui.recordData();
    DataSet* detail = m_ui.detailData();
    PrintingScope scope;
    scope.disable(&m_list);
    scope.openAndDisable(record);
    scope.openAndDisable(detail);
    if (useDesign)
        runFastReport(layout + QStringLiteral(".FR3"), &m_list, record, detail);
    else
        runTextReport(layout + QStringLiteral(".Rpf"), &m_list, detail ? detail : record ? record : &m_list);
}

// Saves the row first and prints only when the save succeeded, so the paper does not show values
// that were refused.
void StdAdoPrintActions::saveAndPrint()
{
    // A browsed row is put into edit mode before the save. A row already being inserted or edited
    // is left in its state, since calling edit() is only meant for browsing, and an empty list has
    // no row to edit.
    if (m_list.isActive() && m_list.state() == DataSetState::Browse && !m_list.isEmpty())
        m_list.edit();
    if (!m_form.save())
        return;
    printRecord();
    m_form.widget.unsetCursor();
}

// Asks for the output type, makes sure there are rows, prepares the layout, asks for confirmation
// and then prints with only the grid's columns visible. The list's fields are changed only after
// the last question, so a refusal has nothing to undo.
void StdAdoPrintActions::printList()
{
    // The output type first.
    if (!FormRegistry::isRegistered(QStringLiteral("TFLCTuru"))) {
        ShowWarning(kUnavailable);
        return;
    }
    int result = 0;
    if (m_form.run.dialog) {
        std::unique_ptr<QDialog> dialog(FormRegistry::create(QStringLiteral("TFLCTuru")));
        result = m_form.run.dialog(*dialog);
    } else {
        QPointer<QDialog> dialog;
        result = ShowFormModal(QStringLiteral("TFLCTuru"), dialog, 0, nullptr);
    }
    // 0 is what Qt returns for a rejected dialog; 2 stops the print as well.
    if (result == 2 || result == 0)
        return;
    if (!m_form.mode.hasRows())
        throw AppError(Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    // Done before the confirmation, so the layout is prepared even when the user then declines to
    // print.
    PrintLayouts(formName()).writeListLayout(m_ui.DBG, m_form.mode.CTSG);
    if (!ConfirmBox(m_ui.Panel1->title() + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))
                    + cutListNote()))
        return;
    // Only the grid's fields print; all of them are visible again afterwards.
    struct Restore {
        TDDSet& list;
        ~Restore()
        {
            for (int i = 0; i < list.fieldCount(); ++i)
                list.field(i).setVisible(true);
            list.enableControls();
        }
    } restore{m_list};
    // The restoring object already exists at this point, so an exception in the lines below still
    // brings the fields and controls back.
    m_list.disableControls();
    ReportContext::current().ReportTitle = m_ui.Panel1->title();
    // Everything is hidden first, then the grid's columns are shown: with 12 fields and 5 columns,
    // 5 fields print. A column whose field the list does not have is passed over.
    for (int i = 0; i < m_list.fieldCount(); ++i)
        m_list.field(i).setVisible(false);
    for (const GridColumn& column : m_ui.DBG->columns())
        if (DataField* field = m_list.findField(column.fieldName))
            field->setVisible(true);
    runTextReport(PrintLayouts(formName()).N8() + QStringLiteral(".Lst"), &m_list, &m_list);
}

// Empty unless the list was cut and the full result really has more rows. The text is added to
// printList's confirmation, so the user learns of the missing rows before agreeing.
QString StdAdoPrintActions::cutListNote()
{
    if (!WholeListScope::isCut(m_list))
        return QString();
    int shown = 0;
    int whole = 0;
    {
        // The inner block ends the counting scope as soon as both numbers are copied out, before
        // the question is put to the user.
        const WholeListScope counted(m_list, m_form.wholeStatement);
        shown = counted.shownRows();
        whole = counted.wholeRows();
    }
    if (whole <= shown)
        return QString();
    // With 200 rows shown out of 950, the note names 200 and 950. Both numbers go into one arg
    // call, and the lone percent sign before a space is not a place marker, so it stays in the
    // text.
    return QStringLiteral("\n\n")
           + Translate(QStringLiteral("Yalnız listede gösterilen ilk %1 kayıt yazdırılacak; sonuçta %2 kayıt var. "
                                      "Hepsi İçin % İle Filitreleyiniz..."))
                 .arg(formatNumber(shown, 0), formatNumber(whole, 0));
}

void StdAdoPrintActions::redesignListLayout()
{
    if (!Confirm(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak")))
        return;
    // Replaces the layout the form already has, including changes made to it by hand, which is why
    // the question comes first.
    PrintLayouts(formName()).rewriteListLayout(*m_ui.DBG, m_form.mode.CTSG);
    ShowMsg(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
}

void StdAdoPrintActions::openLayout(const QString& fileName)
{
    if (!AskSystemPassword())
        return;
    // The folder is created before the editor starts, so a new layout file can be saved in it.
    PrintLayouts::makeFolder();
    OpenInNotepad(PrintLayouts::path(fileName));
}

// The detail row is handed over as the master with no detail source, so the layout describes a
// single record. A closed detail dataset is opened for this and is not closed here.
void StdAdoPrintActions::printDetailRecord()
{
    DataSet* detail = m_ui.detailData();
    if (!m_form.mode.hasRows() || !detail)
        return;
    if (!detail->isActive())
        detail->open();
    const QString fileName = PrintLayouts(formName()).detailRecordLayout(*detail);
    if (!Confirm(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))
        return;
    runTextReport(fileName, detail, nullptr);
}

// Exports the detail rows as a spreadsheet or prints them as a list, depending on a setting.
// Having no rows is an error with a message here, while printDetailRecord just returns.
void StdAdoPrintActions::exportDetails()
{
    DataSet* detail = m_ui.detailData();
    if (!detail || !detail->isActive() || detail->isEmpty())
        throw AppError(Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    // Only the value "0" switches to the printed list. A missing setting counts as "1", and any
    // other text exports too.
    if (GetConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"), QStringLiteral("1"))
        != QLatin1String("0")) {
        if (m_form.run.excel) {
            m_form.run.excel(*detail, m_ui.Panel1->title());
            return;
        }
        DataSetRowSource rows(*detail);
        SpreadsheetExport(CoreReportServices::program(), ReportContext::current()).ExportDataSetToExcel(rows, m_ui.Panel1->title());
        return;
    }
    const QString fileName = PrintLayouts(formName()).detailListLayout(*m_ui.DBD, m_ui.Panel1->title() + QStringLiteral(" Raporu"));
    if (!ConfirmBox(m_ui.Panel1->title() + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    runTextReport(fileName, detail, detail);
}

void StdAdoPrintActions::openWorkbench()
{
    if (!AskPassword(QStringLiteral("Jzgpz Nikskvnp Cfwsu Tzxakzm"), QString()))
        return;
    // The workbench receives the statement the list has at this moment, so it follows the filter
    // last applied.
    OpenReportWorkbench(m_list.commandText());
}

void StdAdoPrintActions::showStatements()
{
    QString text = m_list.commandText();
    bool hasDetail = false;
    // The search covers all levels of child objects and ignores case. Without a control of that
    // name the detail line is left out; with one but no dataset, the line reads as closed and has
    // no statement.
    for (QObject* child : m_form.widget.findChildren<QObject*>())
        if (child->objectName().compare(QLatin1String("dbd"), Qt::CaseInsensitive) == 0)
            hasDetail = true;
    if (hasDetail) {
        DataSet* detail = m_ui.detailData();
        text += QLatin1Char('\n')
            + (detail && detail->isActive() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) "))
            + (detail ? detail->commandText() : QString());
    }
    ShowMsg(text);
}

void StdAdoPrintActions::showDirectory()
{
    QPointer<QDialog> directory;
    ShowFormModal(QStringLiteral("TFRehber"), directory, 0, &m_form.widget);
}

void StdAdoPrintActions::showParameters()
{
    // The form's own settings rows, as "Form Çalışma Parametreleri" of the standard list form.
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFConfig"), form, 0, ConfigFilterOfForm(m_form.widget.windowTitle()), true, &m_form.widget);
    // Cleared after the settings form returns, so that values changed there are read anew instead
    // of coming from the cache.
    ClearConfigCache();
}

} // namespace velmora
