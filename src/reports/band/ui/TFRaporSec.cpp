/*
 * Lets the user pick a design file from a folder and preview, print, mail or edit it.
 * ShowReportChooser creates the front end, binds the caller's datasets to its links and runs the
 * dialog. An output button first loads the selected design through loadForOutput, then prepares it
 * once or per selected list row, and passes the result to the screens or the mail. The file
 * actions work on the same folder and rebuild the list afterwards. FormShow derives setup_altdizin
 * and m_perDesign, on which the printer keys and the server transfers depend.
 */
#include "reports/band/ui/TFRaporSec.h"

#include "core/datamodule/TFSDM.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/SkinLook.h"
#include "core/util/FileContents.h"
#include "core/util/ProgramFolders.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/MachineIdentity.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/print/ui/PrinterList.h"
#include "platform/report/DesignEditing.h"
#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportEngine.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/band/ChooserFiles.h"
#include "reports/band/DesignHeader.h"
#include "reports/band/DesignScreens.h"
#include "reports/band/TFFastReport3.h"
#include "reports/mail/ReportMail.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString PrinterSection = QStringLiteral("StdPrinter");

// The caption is copied once, so later changes to the action's text do not reach the button. A
// click triggers the action, and the work stays in the action's handler.
QPushButton* actionButton(QWidget* parent, QLayout* layout, const QString& name, QAction* action)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    layout->addWidget(button);
    return button;
}

} // namespace

TFRaporSec::TFRaporSec(ReportServices& services, ReportContext& context, DesignScreens& screens, ReportMail& mail,
                       QWidget* parent)
    : TFSimple(parent)
    , m_services(services)
    , m_context(context)
    , m_screens(screens)
    , m_mail(mail)
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QStringLiteral("Rapor Seç"));
    BtnPost->setText(QStringLiteral("&Yazdır"));
    BtnPost->hide();

    auto action = [this](const QString& name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        return a;
    };
    PrnYaziciSabitle = action(QStringLiteral("PrnYaziciSabitle"), QStringLiteral("Seçilen Yazıcıyı Sabitle"));
    YeniRapor = action(QStringLiteral("YeniRapor"), QStringLiteral("Yeni Rapor"));
    Tasarim = action(QStringLiteral("Tasarim"), QStringLiteral("&Tasarla"));
    Kopyala = action(QStringLiteral("Kopyala"), QStringLiteral("K&opyala"));
    RaporSil = action(QStringLiteral("RaporSil"), QStringLiteral("Rapor Sil"));
    YenidenAdlandir = action(QStringLiteral("YenidenAdlandir"), QStringLiteral("&Ad Değiştir"));
    Sec = action(QStringLiteral("Sec"), QStringLiteral("Seç"));
    PrnOnizle = action(QStringLiteral("PrnOnizle"), QStringLiteral("Önizle"));
    PrnDirekyaz = action(QStringLiteral("PrnDirekyaz"), QStringLiteral("Yazdır"));

    auto* layout = new QVBoxLayout(Panel3);
    RFLB = new QListWidget(Panel3);
    RFLB->setObjectName(QStringLiteral("RFLB"));
    layout->addWidget(RFLB);

    auto* printerRow = new QHBoxLayout;
    CBPrinter = new QComboBox(Panel3);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    printerRow->addWidget(CBPrinter, 1);
    auto* fix = new QToolButton(Panel3);
    fix->setObjectName(QStringLiteral("SpeedButton1"));
    fix->setDefaultAction(PrnYaziciSabitle);
    printerRow->addWidget(fix);
    layout->addLayout(printerRow);

    auto* outputs = new QHBoxLayout;
    btnekran = new QPushButton(QStringLiteral("&Ekran"), Panel3);
    btnekran->setObjectName(QStringLiteral("btnekran"));
    btnekran->setDefault(true);
    SBYazdir = new QPushButton(QStringLiteral("&Yazıcı"), Panel3);
    SBYazdir->setObjectName(QStringLiteral("SBYazdir"));
    SBMail = new QPushButton(QStringLiteral("E-&Mail"), Panel3);
    SBMail->setObjectName(QStringLiteral("SBMail"));
    for (QPushButton* b : {btnekran, SBYazdir, SBMail})
        outputs->addWidget(b);
    layout->addLayout(outputs);

    TasPanel = new QWidget(Panel3);
    TasPanel->setObjectName(QStringLiteral("TasPanel"));
    auto* tools = new QHBoxLayout(TasPanel);
    actionButton(TasPanel, tools, QStringLiteral("btnyeni"), YeniRapor);
    actionButton(TasPanel, tools, QStringLiteral("btntasarla"), Tasarim);
    actionButton(TasPanel, tools, QStringLiteral("btnkopyala"), Kopyala);
    actionButton(TasPanel, tools, QStringLiteral("btnraporsil"), RaporSil);
    actionButton(TasPanel, tools, QStringLiteral("btnaddegistir"), YenidenAdlandir);
    btnguncelle = new QPushButton(QStringLiteral("Güncelle"), TasPanel);
    btnguncelle->setObjectName(QStringLiteral("btnguncelle"));
    tools->addWidget(btnguncelle);
    // Below the panel's visible part: reached by its accelerator only.
    btnUpload = new QPushButton(QStringLiteral("&Upload"), TasPanel);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    // Not added to the tools layout, which would move it into view; as a child of TasPanel it is
    // hidden together with the panel.
    btnUpload->setGeometry(0, 2000, 80, 24);
    layout->addWidget(TasPanel);

    connect(RFLB, &QListWidget::currentRowChanged, this, [this] { RFLBChange(); });
    connect(btnekran, &QPushButton::clicked, this, [this] { btnekranClick(); });
    connect(SBYazdir, &QPushButton::clicked, this, [this] { SBYazdirClick(); });
    connect(SBMail, &QPushButton::clicked, this, [this] { SBMailClick(); });
    connect(btnguncelle, &QPushButton::clicked, this, [this] { btnguncelleClick(); });
    connect(btnUpload, &QPushButton::clicked, this, [this] { btnUploadClick(); });
    connect(PrnYaziciSabitle, &QAction::triggered, this, [this] { PrnYaziciSabitleExecute(); });
    connect(YeniRapor, &QAction::triggered, this, [this] { YeniRaporExecute(); });
    connect(Tasarim, &QAction::triggered, this, [this] { TasarimExecute(); });
    connect(Kopyala, &QAction::triggered, this, [this] { KopyalaExecute(); });
    connect(RaporSil, &QAction::triggered, this, [this] { RaporSilExecute(); });
    connect(YenidenAdlandir, &QAction::triggered, this, [this] { YenidenAdlandirExecute(); });
}

// Gives the front end of the current run, and throws an AppError when there is none, so callers
// need no null check.
TFFastReport3& TFRaporSec::form() const
{
    if (!FFastReport3)
        throw AppError(QStringLiteral("Rapor bileşeni hazır değil."));
    return *FFastReport3;
}

void TFRaporSec::setFolder(const QString& folder)
{
    // The folder is kept with a closing slash because paths are built by plain joining:
    // "FR3/Liste/" and "a.fr3" give "FR3/Liste/a.fr3".
    m_folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    refreshList();
    if (RFLB->count() > 0)
        RFLB->setCurrentRow(0);
}

// Rereads the folder and reselects the earlier design by name, since its row may have moved. A
// name that is gone is not replaced by a neighbour.
void TFRaporSec::refreshList()
{
    const QString selected = RFLB->currentItem() ? RFLB->currentItem()->text() : QString();
    // Clearing and refilling would otherwise run RFLBChange for passing rows and switch the
    // printer.
    const QSignalBlocker block(RFLB);
    RFLB->clear();
    const QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    RFLB->addItems(names);
    const int row = names.indexOf(selected);
    if (row >= 0)
        RFLB->setCurrentRow(row);
}

QString TFRaporSec::selectedPath() const
{
    QListWidgetItem* item = RFLB->currentItem();
    return item ? m_folder + item->text() : QString();
}

void TFRaporSec::selectFile(const QString& fileName)
{
    // MatchFixedString ignores case, so a name typed in other capitals is still found; without a
    // match the selection stays as it is.
    const QList<QListWidgetItem*> found = RFLB->findItems(fileName, Qt::MatchFixedString);
    if (!found.isEmpty())
        RFLB->setCurrentItem(found.first());
}

void TFRaporSec::FormShow()
{
    TFSimple::FormShow();
    RFLB->setFocus();
    // Cuts the program folder off the front, which requires m_folder to lie under it. With
    // "C:/app/" (7 characters) and "C:/app/FR3/Liste/" this leaves "FR3/Liste/", which the steps
    // below turn into "FR3\Liste". The leading slash appears when the program folder has no
    // closing one.
    QString relative = m_folder.mid(programFolder().size(), 1000);
    while (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    setup_altdizin = relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    btnguncelle->setToolTip(setup_altdizin + QStringLiteral(" Dizinindeki dosyalar gunceller."));
    m_perDesign = m_services.GetConfig(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                                       QStringLiteral("0"))
                  == QLatin1String("1");
    // Must follow the assignment of setup_altdizin, because the per-design key contains it.
    if (m_perDesign) {
        preselectPrinter(true);
    } else {
        const QString fixed = m_services.GetPcConfig(
            PrinterSection, ChooserFiles::computerPrinterKey(MachineIdentity::computerName()), QString());
        // Index -1 selects no printer; findText gives the same when the saved printer is not in
        // the list.
        CBPrinter->setCurrentIndex(fixed.isEmpty() ? -1 : CBPrinter->findText(fixed));
    }
    // Below level 5 the design tools disappear and the window gives up their height, measured
    // before hiding. The visibility test keeps a second showing from shrinking the window again.
    if (UserLevel < 5 && TasPanel->isVisible()) {
        const int height = TasPanel->height();
        TasPanel->hide();
        resize(width(), this->height() - height);
    }
}

QString TFRaporSec::designPrinterKey() const
{
    return ChooserFiles::designPrinterKey(MachineIdentity::computerName(), setup_altdizin, selectedPath());
}

// Selects the printer stored for the current design. With nothing stored, keepWhenNone decides
// between leaving the present choice and clearing it. A stored printer that is not in the list
// clears the choice in both cases.
void TFRaporSec::preselectPrinter(bool keepWhenNone)
{
    const QString saved = m_services.GetPcConfig(PrinterSection, designPrinterKey(), QString());
    if (saved.isEmpty()) {
        if (!keepWhenNone)
            CBPrinter->setCurrentIndex(-1);
        return;
    }
    CBPrinter->setCurrentIndex(CBPrinter->findText(saved));
}

void TFRaporSec::RFLBChange()
{
    // With one printer for the whole computer, changing the design must not touch the choice.
    if (m_perDesign)
        preselectPrinter(true);
}

void TFRaporSec::PrnYaziciSabitleExecute()
{
    // The key has to be chosen as in FormShow and preselectPrinter, or the stored printer is not
    // found again.
    const QString key = m_perDesign ? designPrinterKey()
                                    : ChooserFiles::computerPrinterKey(MachineIdentity::computerName());
    m_services.SetPcConfig(PrinterSection, key, CBPrinter->currentText());
}

// Loads the selected design into the front end and fills its header; false when no design is
// selected.
bool TFRaporSec::RaporuYukle()
{
    // Cleared first, so that no earlier name remains when nothing is selected or loading throws.
    m_context.ReportFileName.clear();
    const QString path = selectedPath();
    if (path.isEmpty())
        return false;
    TFFastReport3& fr3 = form();
    fr3.fr.loadFromFile(path);
    m_context.ReportFileName = path;
    // Runs after ReportFileName is set, because the header values are taken from the context.
    FillDesignHeader(fr3.fr, HeaderFiller::Chooser, HeaderValues::current(m_context));
    return true;
}

// Gate for the three outputs: when no design could be loaded, it tells the user whether the folder
// has no designs or merely none is selected, and the output stops.
bool TFRaporSec::loadForOutput()
{
    if (RaporuYukle())
        return true;
    const QString folder = QDir::toNativeSeparators(m_folder);
    m_services.ShowMsg(RFLB->count() == 0
                           ? m_services.Translate(QStringLiteral("Bu liste için rapor tasarımı yok: %1"))
                                 .arg(folder)
                           : m_services.Translate(QStringLiteral("Listeden bir rapor tasarımı seçiniz.")));
    return false;
}

void TFRaporSec::keepingSelection(const std::function<void()>& output)
{
    // Preparing walks the list's dataset, and the grid follows its cursor: the user's
    // selection comes back afterwards.
    QItemSelectionModel* selection = DBG && DBG->table() ? DBG->table()->selectionModel() : nullptr;
    const QItemSelection kept = selection ? selection->selection() : QItemSelection();
    output();
    if (selection)
        selection->select(kept, QItemSelectionModel::ClearAndSelect);
}

// Runs the output once for each selected list row, with the list's cursor on that row. Without a
// grid or dataset it runs once as things stand. When no row is selected and none can be taken from
// the cursor, it does not run at all.
void TFRaporSec::forEachRow(bool screen, const std::function<void()>& output)
{
    if (!DBG || !DBG->dataSet()) {
        keepingSelection(output);
        return;
    }
    DataSet& list = *DBG->dataSet();
    QItemSelectionModel* selection = DBG->table()->selectionModel();
    QList<QPair<int, int>> ranges = DBG->selectedRanges();
    int selected = 0;
    // Both ends of a range belong to it: rows 2 to 4 count as 3.
    for (const auto& range : ranges)
        selected += range.second - range.first + 1;
    // With at most one row selected, the cursor's record decides instead. recNo counts from 1 and
    // grid rows from 0, so record 5 selects row 4; a recNo of 0 has no row and is left out.
    if (selected <= 1 && (!screen || list.recordCount() > 0) && list.recNo() > 0 && selection) {
        const QModelIndex focused = DBG->table()->model()->index(list.recNo() - 1, 0);
        selection->select(focused, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ranges = DBG->selectedRanges();
    }
    // The ranges were copied beforehand, so selection changes caused by moving the cursor do not
    // disturb the loop. The selection put back at the end includes the row selected above.
    keepingSelection([&] {
        for (const auto& range : ranges) {
            for (int row = range.first; row <= range.second; ++row) {
                // The detail dataset is closed before the list moves on. For the screen it stays
                // open while rows are selected in the detail grid; print and mail close it
                // regardless.
                if (RDBD && RDBD->dataSet() && (!screen || RDBD->selectedRanges().isEmpty()))
                    RDBD->dataSet()->close();
                // Rows count from 0 and records from 1, so rows 2 to 4 visit records 3, 4 and 5.
                list.setRecNo(row + 1);
                output();
            }
        }
    });
}

void TFRaporSec::btnekranClick()
{
    if (!loadForOutput())
        return;
    const QString title = QFileInfo(m_context.ReportFileName).fileName();
    // A paged list is previewed row by row, one window after another; other lists are prepared
    // once, without moving to each selected row first.
    if (DBG && DBG->dataSet() && DBG->dataSet()->isPaged()) {
        forEachRow(true, [&] {
            report::PreparedReport prepared;
            if (form().prepare(prepared, {}))
                m_screens.preview(prepared, title);
        });
        return;
    }
    keepingSelection([&] {
        report::PreparedReport prepared;
        if (form().prepare(prepared, {}))
            m_screens.preview(prepared, title);
    });
}

void TFRaporSec::SBYazdirClick()
{
    if (!loadForOutput())
        return;
    forEachRow(false, [&] {
        report::PreparedReport prepared;
        // A cancelled preparation skips only this row; the loop goes on with the next.
        if (form().prepare(prepared, {}))
            m_screens.print(prepared, CBPrinter->currentText());
    });
}

void TFRaporSec::SBMailClick()
{
    if (!loadForOutput())
        return;
    forEachRow(false, [&] {
        TFFastReport3& fr3 = form();
        // The row's address, read before preparing moves the list's cursor.
        QString to;
        if (DataSet* data = fr3.frDB.dataSet(); data && data->findField(QStringLiteral("EMAIL")))
            to = data->findField(QStringLiteral("EMAIL"))->asString();
        fr3.fr.setPrinterName(CBPrinter->currentText());
        // The pages go to the PDF as they are laid out; a cancelled report mails nothing.
        if (m_mail.UsesStandardMailProgram()) {
            // The design's own extension stays in the name: "a.fr3" becomes "a.fr3.pdf".
            const QString pdf = GetProgramSubFolder(QStringLiteral("Temp"))
                                + QFileInfo(m_context.ReportFileName).fileName() + QStringLiteral(".pdf");
            fr3.frxMailExport1.send(pdf, [&](report::PdfPageStream& stream) { fr3.prepareInto(stream); });
            // Leaves the lambda only, so the next selected row is still handled.
            return;
        }
        const QString file = ExportPdfForMail();
        if (!file.isEmpty())
            m_mail.SendMail(to, QString(), QString(), 0, file, 1, true);
    });
}

// Exports the loaded report under a name formed from the export folder, the design's name and the
// time of day. An empty result means the export was cancelled, and the caller then sends nothing.
QString TFRaporSec::ExportPdfForMail()
{
    QListWidgetItem* item = RFLB->currentItem();
    const QString name = ChooserFiles::pdfForMail(GetExportFolder(), item ? item->text() : QString(),
                                                  Clock::instance().now().time());
    return form().exportPdf(name) ? name : QString();
}

void TFRaporSec::TasarimExecute()
{
    ApplySkin(CurrentSkinName(), true);
    // Remembered before the path is checked, so closing brings the skin back even when no design
    // was selected.
    m_skinOff = true;
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // Loaded as drawn: a header filled here would be saved into the design.
    form().fr.loadFromFile(path);
    m_screens.design(form(), path);
}

void TFRaporSec::YeniRaporExecute()
{
    // A new design has no file yet: its first save asks a name in the list's folder.
    form().frxDesigner1.SaveDir = m_folder;
    report::DesignEditing::newDesign(form().fr);
    m_screens.design(form(), QString());
    // The designer may have saved a new file into the folder; the list shows it but keeps the
    // earlier selection.
    refreshList();
}

void TFRaporSec::KopyalaExecute()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    const QString target = ChooserFiles::copyTarget(path);
    CopyFileContents(path, target);
    // Selection goes by name, so the original stays selected and not the copy.
    refreshList();
}

void TFRaporSec::moveFile(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite: an existing target makes it fail. The list is reread
    // before the error is thrown, so it matches the disk in that case too.
    if (!QFile::rename(from, to)) {
        refreshList();
        throw AppError(QFileInfo(from).fileName() + QStringLiteral(" taşınamadı"));
    }
    refreshList();
}

void TFRaporSec::RaporSilExecute()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    if (!m_services.ConfirmBox(path + m_services.Translate(QStringLiteral(" Silinecektir; Emin misiniz?"))))
        return;
    // Deleting is a move to the name deleteTarget gives, so the file's content is kept.
    moveFile(path, ChooserFiles::deleteTarget(path));
}

void TFRaporSec::YenidenAdlandirExecute()
{
    QListWidgetItem* item = RFLB->currentItem();
    if (!item)
        return;
    const QString current = item->text();
    const std::optional<QString> answer =
        m_services.InputBox(QStringLiteral("Zivra"), m_services.Translate(QStringLiteral("Yeni adı")), current);
    // A cancelled box, an empty answer and the unchanged name all end without touching the file.
    if (!answer || answer->isEmpty() || *answer == current)
        return;
    // A rename stays in the design's folder: a name with a folder part would move the design
    // elsewhere ("../../kacak.fr3" into the program folder).
    if (answer->contains(QLatin1Char('/')) || answer->contains(QLatin1Char('\\')) || *answer == QLatin1String(".")
        || *answer == QLatin1String(".."))
        throw AppError(QStringLiteral("%1 : yeni ad klasör içeremez, tasarım kendi klasöründe kalır.").arg(*answer));
    moveFile(m_folder + current, m_folder + *answer);
    // moveFile has already reread the list, so the new name can be found; the reread itself looked
    // for the old name and lost the selection.
    selectFile(*answer);
}

void TFRaporSec::btnguncelleClick()
{
    m_services.FtpDiziniIndir(setup_altdizin, setup_altdizin);
    // The download can add or replace designs, so the folder is read again.
    refreshList();
}

void TFRaporSec::btnUploadClick()
{
    const std::optional<QString> code = m_services.InputBox(
        QStringLiteral("Zivra"), m_services.Translate(QStringLiteral("ftp upload şifresi")), QString());
    if (!code || *code != QLatin1String("8647"))
        return;
    QListWidgetItem* item = RFLB->currentItem();
    m_services.FtpDosyalariYukle(setup_altdizin + QLatin1Char('\\') + (item ? item->text() : QString()), QString());
}

void TFRaporSec::BtnVazgecClick()
{
    // close() follows the base handling because it leads to closeEvent, where the skin is
    // restored.
    TFSimple::BtnVazgecClick();
    close();
}

void TFRaporSec::restoreSkin()
{
    // Only a skin switched off by TasarimExecute is put back, and "Native" needs no restoring. The
    // flag is cleared either way, so a second close does nothing.
    if (m_skinOff && CurrentSkinName() != QLatin1String("Native"))
        ApplySkin(CurrentSkinName(), false);
    m_skinOff = false;
}

void TFRaporSec::closeEvent(QCloseEvent* event)
{
    restoreSkin();
    TFSimple::closeEvent(event);
}

// Runs the chooser over the caller's datasets and returns its dialog result; a given run function
// replaces exec().
int ShowReportChooser(const ReportChooserSetup& setup, const std::function<int(QDialog&)>& run)
{
    ReportServices& services = CoreReportServices::program();
    ReportContext& context = ReportContext::current();
    const QString folder = ensureProgramSubFolder(setup.designFolder);

    TFFastReport3* previous = FFastReport3;
    auto form = std::make_unique<TFFastReport3>(services, context);
    FFastReport3 = form.get();
    // Restores the outer run on return and on exceptions. Locals are destroyed in reverse order:
    // the chooser first, then this object, which frees the front end and puts the previous one
    // back. It must therefore stay declared after form and before chooser.
    struct Restore {
        TFFastReport3* previous;
        std::unique_ptr<TFFastReport3>& form;
        ~Restore()
        {
            form.reset();
            FFastReport3 = previous;
        }
    } restore{previous, form};
    form->frDB.setDataSet(setup.list);
    form->frDB2.setDataSet(setup.record);
    form->frDB3.setDataSet(setup.further);
    if (setup.balance)
        form->frDB4.setDataSet(setup.balance);
    // The link is bound only when tSube is already active; it is not opened here.
    if (FSDM && FSDM->tSube.isActive())
        form->frDB6.setDataSet(&FSDM->tSube);
    form->frxDesigner1.OpenDir = folder;
    form->frxDesigner1.SaveDir = folder;

    TFRaporSec chooser(services, context, DesignScreens::instance(), ReportMail::instance());
    chooser.setFolder(folder);
    // Filled before the dialog runs, because FormShow looks up the stored printer in this list.
    chooser.CBPrinter->addItems(PrinterList::installed().names);
    chooser.DBG = setup.DBG;
    chooser.RDBD = setup.RDBD;
    chooser.Modal = true;
    return run ? run(chooser) : chooser.exec();
}

} // namespace velmora
