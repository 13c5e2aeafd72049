// Older standard list form: printing the row, the list and the detail list through their
// layouts in "Tsr", the layouts written from the grids when missing, their editors, the
// workbench, the SQL view and the tools of the pop-up menu.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/rights/PasswordGates.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/util/Launchers.h"
#include "core/util/ProgramFolders.h"
#include "forms/stdado/PrintLayouts.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/ReportWorkbench.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/grid/ui/GridView.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/DesignRunners.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"
#include "reports/text/ProgramTextReport.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace velmora {

namespace {

// Shown when the dialog a print action needs, TFRPFSec or TFLCTuru, is not registered.
const QString kUnavailable = QStringLiteral("Rapor tasarımı bu sürümde henüz kullanılamıyor.");

// Clicks on the header's images.
class HeaderClicks : public QObject {
public:
    // The form is the Qt parent, so this object is deleted with it and the reference never
    // outlives the form by design of that ownership.
    explicit HeaderClicks(TFStdAdo& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (watched == m_form.LOGO)
            guarded([this] { m_form.LOGOClick(); });
        else if (watched == m_form.RapImg)
            guarded([this] { m_form.RapImgClick(); });
        else
            return false;
        // Only a release on one of the two images is used up; other events go on to the label.
        return true;
    }

private:
    TFStdAdo& m_form;
};

// The controls of the datasets off for the scope, on again on every way out; the datasets
// opened for it are closed again.
class PrintingScope {
public:
    // Null is accepted, so callers can pass a record or detail dataset the form does not have.
    // Each call is noted separately, which gives as many enableControls calls as there were
    // disableControls calls.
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
    // closing. Each close is guarded because an exception leaving a destructor would end the
    // program, and the controls must come on again in any case.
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

} // namespace

// Base name of the form's list and record layouts, without extension: ".Lst" is added for the list
// and ".Rpf" for the record.
QString TFStdAdo::N8() const
{
    return PrintLayouts(objectName()).N8();
}

// The same for the detail grid's layouts, with the same two extensions.
QString TFStdAdo::D7() const
{
    return PrintLayouts(objectName()).D7();
}

// Buttons, labels and menu entries that a form lacks are passed over, so derived forms may leave
// some out. The handlers run inside guarded, since an exception must not travel through Qt's
// signal delivery.
void TFStdAdo::wirePrinting()
{
    const auto onButton = [this](QPushButton* button, void (TFStdAdo::*handler)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onButton(Report, &TFStdAdo::ReportClick);
    onButton(KYaz, &TFStdAdo::KYazClick);
    onButton(BitBtn7, &TFStdAdo::BitBtn7Click);
    onButton(BitBtn8, &TFStdAdo::BitBtn8Click);
    // Menu entries are found by object name. A renamed action is not found and stays unconnected
    // without any message, so the names here and in the menu must change together.
    const auto onEntry = [this](const char* name, void (TFStdAdo::*handler)()) {
        if (QAction* entry = PupM ? PupM->findChild<QAction*>(QLatin1String(name)) : nullptr)
            connect(entry, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onEntry("RaporFormat1", &TFStdAdo::RaporFormat1Click);
    onEntry("ListektsnOtomaikDizaynEt1", &TFStdAdo::ListektsnOtomaikDizaynEt1Click);
    onEntry("YazdrFormat1", &TFStdAdo::YazdrFormat1Click);
    onEntry("DetayRaporFormu1", &TFStdAdo::DetayRaporFormu1Click);
    onEntry("DetayYazdrFormu1", &TFStdAdo::DetayYazdrFormu1Click);
    onEntry("RaporTasarm1", &TFStdAdo::RaporTasarm1Click);
    onEntry("elefonRehberi1", &TFStdAdo::elefonRehberi1Click);
    onEntry("HesapMakinesi1", &TFStdAdo::HesapMakinesi1Click);
    onEntry("AktifParametreler1", &TFStdAdo::AktifParametreler1Click);
    if (RapImg)
        RapImg->setToolTip(QStringLiteral("Rapor Hazırlamak İçin Tıklayınız"));
    auto* clicks = new HeaderClicks(*this);
    for (QLabel* label : {LOGO, RapImg})
        if (label)
            label->installEventFilter(clicks);
}

// FastReportRun, when set, takes the place of the real report run and gets the same design and
// datasets.
void TFStdAdo::runFastReport(const QString& design, DataSet* list, DataSet* record, DataSet* detail)
{
    if (FastReportRun)
        FastReportRun(design, list, record, detail);
    else
        RunFastReport(design, list, record, detail, nullptr, nullptr, nullptr, false, false);
}

// TextReportRun, when set, replaces the run. Otherwise the datasets are wrapped as row sources,
// which live until the report returns; a null dataset stays a null source.
void TFStdAdo::runTextReport(const QString& layout, DataSet* master, DataSet* detail)
{
    if (TextReportRun) {
        TextReportRun(layout, master, detail);
        return;
    }
    std::unique_ptr<DataSetRowSource> masterRows = master ? std::make_unique<DataSetRowSource>(*master) : nullptr;
    std::unique_ptr<DataSetRowSource> detailRows = detail ? std::make_unique<DataSetRowSource>(*detail) : nullptr;
    RunProgramTextReport(layout, masterRows.get(), detailRows.get(), QString());
}

// Prints the current record. It picks a layout name, decides between the design and the text
// layout, and then runs the report with the datasets opened and their controls off. A missing
// folder or design file ends it quietly.
void TFStdAdo::PrintRecClick()
{
    // 1. Without the design file nothing is printed.
    const QString tnm = PathResolver::resolve(GetProgramSubFolder(QString()), QStringLiteral("Tnm"));
    if (!QFileInfo(tnm).isDir() || !m_layout.file().exists())
        return;
    const QStringList keys = PrintLayouts(objectName()).recordEntries(m_layout.file());
    // 3. The layout: the form's own, or the chosen entry's.
    QString layout = objectName();
    // The question is asked only from two entries on. With none or one, the form's own object name
    // remains the layout.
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
            connect(list, &QListWidget::currentTextChanged, file, [this, file](const QString& key) {
                const QString layout = m_layout.file().ini().readString(QStringLiteral("Raporlar"), key);
                file->setText(PrintLayouts::path(layout + QStringLiteral(".Rpf")));
            });
        }
        // Done after the connection above, so that the first entry already fills the file label.
        list->setCurrentRow(0);
        // Result 10 or an empty choice ends the action without printing. Other results go on with
        // the selected entry.
        const int result = PrintDialogRun ? PrintDialogRun(*chooser) : chooser->exec();
        if (result == 10 || !list->currentItem())
            return;
        layout = m_layout.file().ini().readString(QStringLiteral("Raporlar"), list->currentItem()->text());
    }
    // 4. Design or text layout.
    const bool useDesign = PrintLayouts::recordUsesDesign(m_layout.file());
    // 5-7.
    DataSet* record = recordData();
    DataSet* detail = detailData();
    // Declared before the first open, so that a failure while opening the record or detail data
    // still puts back what was done up to then.
    PrintingScope scope;
    scope.disable(tDBG.get());
    scope.openAndDisable(record);
    scope.openAndDisable(detail);
    // Both kinds get the list as master. A text layout takes just one further dataset: the detail,
    // failing that the record grid, and failing that the list itself.
    if (useDesign)
        runFastReport(layout + QStringLiteral(".FR3"), tDBG.get(), record, detail);
    else
        runTextReport(layout + QStringLiteral(".Rpf"), tDBG.get(), detail ? detail : record ? record : tDBG.get());
}

// Saves before printing, so the paper shows stored values. A refused save prints nothing.
// saveRecord may close the record grid, and PrintRecClick opens it again for the report.
void TFStdAdo::KYazClick()
{
    // Only a row that is merely shown is put into edit; one being inserted or edited keeps its
    // state.
    if (tDBG->isActive() && tDBG->state() == DataSetState::Browse && !tDBG->isEmpty())
        tDBG->edit();
    if (!saveRecord())
        return;
    PrintRecClick();
    unsetCursor();
}

// Prints the list as the grid shows it: asks for the output type, makes sure of a layout, asks for
// consent and then runs the text report on the grid's fields alone.
void TFStdAdo::ReportClick()
{
    // 1. The output type.
    if (!FormRegistry::isRegistered(QStringLiteral("TFLCTuru"))) {
        ShowWarning(kUnavailable);
        return;
    }
    int result = 0;
    if (PrintDialogRun) {
        std::unique_ptr<QDialog> dialog(FormRegistry::create(QStringLiteral("TFLCTuru")));
        result = PrintDialogRun(*dialog);
    } else {
        QPointer<QDialog> dialog;
        result = ShowFormModal(QStringLiteral("TFLCTuru"), dialog, 0, nullptr);
    }
    // Both values mean that no output type was chosen. Any other result continues, and the value
    // itself is not used further on.
    if (result == 2 || result == 0)
        return;
    // 2-4.
    if (!hasRows())
        throw AppError(Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    // The layout is written before the question, so it is there for editing even if the answer is
    // no.
    RaporOlustur(DBG);
    if (!ConfirmBox(Panel1->title() + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    // 5-7. Only the grid's fields print; all of them are visible again afterwards.
    struct Restore {
        TDDSet& list;
        ~Restore()
        {
            // Runs on a normal end and on an exception alike. The controls come on last, when the
            // fields are visible again, so the grid never sees the hidden ones.
            for (int i = 0; i < list.fieldCount(); ++i)
                list.field(i).setVisible(true);
            list.enableControls();
        }
    } restore{*tDBG};
    tDBG->disableControls();
    ReportContext::current().ReportTitle = Panel1->title();
    // Everything is hidden first and then the grid's columns are shown: with fields A, B, C and
    // grid columns C and A, B is left out of the report. A grid column without a matching field is
    // passed over.
    for (int i = 0; i < tDBG->fieldCount(); ++i)
        tDBG->field(i).setVisible(false);
    for (const GridColumn& column : DBG->columns())
        if (DataField* field = tDBG->findField(column.fieldName))
            field->setVisible(true);
    // The list serves as master and as detail, so the layout can take both its heading values and
    // its rows from it.
    runTextReport(N8() + QStringLiteral(".Lst"), tDBG.get(), tDBG.get());
}

void TFStdAdo::RaporOlustur(GridView* D)
{
    PrintLayouts(objectName()).writeListLayout(D, CTSG);
}

// Asks first because an existing layout, with any changes made to it by hand, is replaced.
// RaporOlustur goes through writeListLayout and asks nothing.
void TFStdAdo::ListektsnOtomaikDizaynEt1Click()
{
    if (!Confirm(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak")))
        return;
    PrintLayouts(objectName()).rewriteListLayout(*DBG, CTSG);
    ShowMsg(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
}

// The four layout editors end here. The password comes first, and the folder is made before the
// editor starts, so that a new file can be saved in it.
void TFStdAdo::openLayout(const QString& fileName)
{
    if (!AskSystemPassword())
        return;
    PrintLayouts::makeFolder();
    OpenInNotepad(PrintLayouts::path(fileName));
}

void TFStdAdo::RaporFormat1Click()
{
    openLayout(N8() + QStringLiteral(".Lst"));
}

void TFStdAdo::YazdrFormat1Click()
{
    openLayout(N8() + QStringLiteral(".Rpf"));
}

void TFStdAdo::DetayRaporFormu1Click()
{
    openLayout(D7() + QStringLiteral(".Lst"));
}

void TFStdAdo::DetayYazdrFormu1Click()
{
    openLayout(D7() + QStringLiteral(".Rpf"));
}

// Prints the current detail row. The detail must be open before its layout is requested, because
// that layout is drawn from its fields. The detail goes in as master, with no second dataset.
void TFStdAdo::BitBtn7Click()
{
    DataSet* detail = detailData();
    if (!hasRows() || !detail)
        return;
    if (!detail->isActive())
        detail->open();
    const QString fileName = PrintLayouts(objectName()).detailRecordLayout(*detail);
    if (!Confirm(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))
        return;
    runTextReport(fileName, detail, nullptr);
}

void TFStdAdo::BitBtn8Click()
{
    DataSet* detail = detailData();
    if (!detail || !detail->isActive() || detail->isEmpty())
        throw AppError(Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
    // Anything but "0" sends the detail rows to a spreadsheet, and a missing setting counts as
    // "1". Only "0" leads on to the printed list below.
    if (GetConfig(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"), QStringLiteral("1"))
        != QLatin1String("0")) {
        if (DataSetExcelRun) {
            DataSetExcelRun(*detail, Panel1->title());
            return;
        }
        DataSetRowSource rows(*detail);
        SpreadsheetExport(CoreReportServices::program(), ReportContext::current()).ExportDataSetToExcel(rows, Panel1->title());
        return;
    }
    // The layout is made from the detail grid and titled after the current page; as in
    // ReportClick, this happens before the question.
    const QString fileName = PrintLayouts(objectName()).detailListLayout(*DBD, Panel1->title() + QStringLiteral(" Raporu"));
    if (!ConfirmBox(Panel1->title() + QLatin1Char(' ') + Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? "))))
        return;
    runTextReport(fileName, detail, detail);
}

// The workbench starts with the list's current statement, filters included, and opens only after
// the password is accepted.
void TFStdAdo::RaporTasarm1Click()
{
    if (!AskPassword(QStringLiteral("Jzgpz Nikskvnp Cfwsu Tzxakzm"), QString()))
        return;
    OpenReportWorkbench(tDBG->commandText());
}

void TFStdAdo::RapImgClick()
{
    RaporTasarm1Click();
}

// Shows the SQL behind the form: the list's statement and, where a detail grid exists, a second
// line with the detail's state and statement. A grid without a dataset is reported as closed with
// no text.
void TFStdAdo::LOGOClick()
{
    QString text = tDBG->commandText();
    bool hasDetail = false;
    // Compared without regard to case, so a grid named "DBD" or "dbd" counts.
    for (QObject* child : findChildren<QObject*>())
        if (child->objectName().compare(QLatin1String("dbd"), Qt::CaseInsensitive) == 0)
            hasDetail = true;
    if (hasDetail) {
        DataSet* detail = detailData();
        text += QLatin1Char('\r')
            + (detail && detail->isActive() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) "))
            + (detail ? detail->commandText() : QString());
    }
    ShowMsg(text);
}

void TFStdAdo::elefonRehberi1Click()
{
    QPointer<QDialog> directory;
    ShowFormModal(QStringLiteral("TFRehber"), directory, 0, this);
}

void TFStdAdo::HesapMakinesi1Click()
{
    RunCalculator();
}

void TFStdAdo::AktifParametreler1Click()
{
    // The form's own settings rows, as "Form Çalışma Parametreleri" of the standard list form.
    if (!AskSystemPassword())
        return;
    QPointer<QDialog> form;
    OpenForm(QStringLiteral("TFConfig"), form, 0, ConfigFilterOfForm(windowTitle()), true, this);
    // Settings may have been changed in the form just closed; without this GetConfig could go on
    // answering with values read earlier.
    ClearConfigCache();
}

} // namespace velmora
