/*
 * Builds and runs the contact directory form: a multi-select list over the REHBER table, an edit
 * page for the current row, and menu commands that print, mail, send SMS or import accounts. The
 * constructor defines the fields first, and the grid columns and editors are then made from or
 * bound to them. Editors reach the dataset through two binders, one for text editors and one for
 * combos, so the handlers read the current row from tDBG and not from the widgets. The SMS and
 * bulk mail commands start from SelectedRows, while printing hands the whole dataset to a report
 * runner that can be replaced.
 */
#include "forms/directory/TFRehber.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/i18n/Translate.h"
#include "core/ui/ComboItems.h"
#include "core/ui/FormRegistry.h"
#include "core/util/Launchers.h"
#include "forms/SelectedGridRows.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/admin/FieldBinder.h"
#include "forms/directory/ComboFieldBinder.h"
#include "forms/directory/DesktopLinks.h"
#include "forms/directory/DirectoryDesigns.h"
#include "forms/directory/TFSendSMS.h"
#include "forms/stddev/ListGridView.h"
#include "reports/band/DesignRunners.h"
#include "platform/ProgramFolder.h"
#include "platform/grid/ui/GridView.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// Holds the replacement for RunFastReport, empty until SetDirectoryReportRunner is called. The
// function-local static makes it ready on first use, whatever the order in which globals are set
// up.
DirectoryReportRunner& reportRunner()
{
    static DirectoryReportRunner runner;
    return runner;
}

// Starting entries of the two combos; FormShow then calls LoadComboItems for both with a file
// name.
const QStringList GenderItems = {QStringLiteral("Bay"), QStringLiteral("Bayan")};
const QStringList GroupItems
    = {QStringLiteral("VIP"),      QStringLiteral("TOP VIP"),  QStringLiteral("BASIN"),    QStringLiteral("PROTOKOL"),
       QStringLiteral("YURTDISI"), QStringLiteral("YONETICI"), QStringLiteral("BLACK"),    QStringLiteral("SAHIBI"),
       QStringLiteral("ÖĞRENCİ"),  QStringLiteral("ÖĞRETMEN"), QStringLiteral("İŞADAMI"), QStringLiteral("MÜHENDİS"),
       QStringLiteral("AKADEMISYEN")};

// A column as wide as its caption and as a value of its field's size (up to a limit).
void giveReadableWidths(GridView& grid, const DataSet& rows)
{
    const QFontMetrics metrics = grid.table()->fontMetrics();
    const int character = metrics.averageCharWidth();
    for (GridColumn& column : grid.columns()) {
        const DataField* field = rows.findField(column.fieldName);
        int characters = 8;
        // Dates come first because they carry no size here and would fall to the default of 8.
        // Text sizes are held between 4 and 30, so CINSIYETI with 1 gets 4 characters and NOT with
        // 1500 gets 30.
        if (field && field->kind() == FieldKind::DateTime)
            characters = 10;
        else if (field && field->size() > 0)
            characters = std::clamp(field->size(), 4, 30);
        // With a character width of 7 pixels, a 15-character field needs 15 * 7 + 12 = 117 pixels;
        // the caption wins where it is wider, with 24 pixels to spare.
        column.width = std::max(metrics.horizontalAdvance(column.caption) + 24, characters * character + 12);
    }
    grid.columnsChanged();
}

// Starts the desktop's handler of a mail or web address.
void openAddress(const QString& program, const QString& address)
{
    if (!StartProgram(program, {address}))
        ShowMsg(QStringLiteral("%1 başlatılamadı.").arg(program));
}

} // namespace

// An empty runner puts RunFastReport back in charge.
void SetDirectoryReportRunner(DirectoryReportRunner runner)
{
    reportRunner() = std::move(runner);
}

// The order matters: fields before the columns made from them, columns before their widths, and
// the record page before anything that uses its buttons and combos. FormCreate comes last, when
// the parts built here all exist.
TFRehber::TFRehber(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFRehber")));
    setWindowTitle(QStringLiteral("Rehber"));
    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("REHBER");
    // The text sizes return as maximum lengths of the line editors in buildRecordPage, so a
    // changed size has to be changed there too; the combos and the two note boxes set no limit.
    AddFields(list, {{"COUNTER", FieldKind::AutoInc, 0, "Counter"},
                     {"ADISOYADI", FieldKind::WideString, 50, "Adı Soyadı"},
                     {"DYERI", FieldKind::WideString, 15, "D.Yeri"},
                     {"BABAADI", FieldKind::WideString, 15, "Baba Adı"},
                     {"DTARIHI", FieldKind::DateTime, 0, "D. Tarihi"},
                     {"CINSIYETI", FieldKind::WideString, 1, "Cins."},
                     {"YAZISMA", FieldKind::WideString, 2, "Yazış Adr."},
                     {"NOT", FieldKind::WideString, 1500, "Notlar"},
                     {"FIRMA", FieldKind::WideString, 100, "Firma"},
                     {"ISADRES", FieldKind::WideString, 55, "İş Adresi"},
                     {"ISADRES2", FieldKind::WideString, 40, "İş Adresi"},
                     {"ISADRES3", FieldKind::WideString, 20, "İş Adresi 2"},
                     {"ISPKODU", FieldKind::WideString, 7, "İş PKodu"},
                     {"EVPKODU", FieldKind::WideString, 7, "Ev P.Kodu"},
                     {"VD", FieldKind::WideString, 25, "Vergi D"},
                     {"VDNO", FieldKind::WideString, 15, "VD No"},
                     {"EMAIL", FieldKind::WideString, 50, "E Mail"},
                     {"ISTEL", FieldKind::WideString, 20, "İş Tel"},
                     {"ISTEL2", FieldKind::WideString, 14, "İş Tel 2"},
                     {"ISTEL3", FieldKind::WideString, 14, "İş Tel 3"},
                     {"ISFAXNO", FieldKind::WideString, 14, "İş Fax No"},
                     {"CEPTEL", FieldKind::WideString, 14, "Cep Tel"},
                     {"EVADRES", FieldKind::WideString, 40, "Ev Adresi"},
                     {"EVADRES2", FieldKind::WideString, 40, "Ev Adresi 2"},
                     {"EVADRES3", FieldKind::WideString, 20, "Ev Adresi 3"},
                     {"EVTEL", FieldKind::WideString, 14, "Ev Tel"},
                     {"EVFAX", FieldKind::WideString, 14, "Ev Fax"},
                     {"ARACTEL", FieldKind::WideString, 14, "Araç Tel"},
                     {"GRUBU", FieldKind::WideString, 10, "Grubu"},
                     {"GOREVI", FieldKind::WideString, 15, "Görevi"},
                     {"NOTLAR", FieldKind::WideString, 255, "Notlar 2"},
                     {"WEB", FieldKind::String, 100, "Web Adresi"},
                     {"OzelKod1", FieldKind::String, 15, "ÖzelKod1"},
                     {"OzelKod2", FieldKind::String, 15, "Özel Kod2"}});
    // The SMS and mail commands work on several rows at once, which needs more than one to be
    // selectable.
    DBG->options().multiSelect = true;
    // Thirty-four columns shared out over the window are too narrow to read: each keeps the
    // width of its values and the list scrolls sideways. A stored column layout still wins.
    DBG->options().columnAutoWidth = false;
    DBG->applyOptions();
    DBG->createColumnsFromFields();
    giveReadableWidths(*DBG->gridView(), list);
    buildRecordPage();
    buildMenu();
    FormCreate();
}

// Defaulted here, where FieldBinder and ComboFieldBinder are complete types, which unique_ptr
// needs in order to delete them.
TFRehber::~TFRehber() = default;

// Lays out the edit page in two parts, a summary box on top and tabs for addresses and notes
// below. Nothing here loads or saves a row: each editor is bound to a field by name, and the
// values travel through the binders.
void TFRehber::buildRecordPage()
{
    TDDSet& list = *tDBG;
    QWidget* panel = AddRecordPanel(*this);
    auto* page = new QVBoxLayout(panel);
    m_binder = std::make_unique<FieldBinder>(list);
    m_combos = std::make_unique<ComboFieldBinder>(list);
    // The object name is "ed" plus the field name, edFIRMA for FIRMA, and maxLength should match
    // the field's size so that no longer text can be typed.
    const auto line = [this](QWidget* parent, const char* field, int maxLength) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        edit->setMaxLength(maxLength);
        m_binder->bind(edit, QLatin1String(field));
        return edit;
    };
    const auto combo = [this](QWidget* parent, const char* field, const QStringList& items) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmb") + QLatin1String(field));
        // Items go in before the binding. Filling an empty combo selects its first entry and
        // signals a text change, which a binding already in place would write into the current
        // row.
        box->addItems(items);
        m_combos->bind(box, QLatin1String(field));
        return box;
    };

    auto* summary = new QGroupBox(QStringLiteral("Özet Bilgi"), panel);
    summary->setObjectName(QStringLiteral("grpOzet"));
    auto* summaryFields = new QGridLayout(summary);
    // Each pair takes two grid columns, label then editor: pair column 1 lands in grid columns 2
    // and 3.
    const auto addPair = [summaryFields](int row, int column, const QString& caption, QWidget* editor) {
        summaryFields->addWidget(new QLabel(caption), row, column * 2);
        summaryFields->addWidget(editor, row, column * 2 + 1);
    };
    addPair(0, 0, QStringLiteral("Adı Soyadı"), line(summary, "ADISOYADI", 50));
    cmbCINSIYETI = combo(summary, "CINSIYETI", GenderItems);
    addPair(0, 1, QStringLiteral("Cins."), cmbCINSIYETI);
    addPair(1, 0, QStringLiteral("İş Tel"), line(summary, "ISTEL", 20));
    addPair(1, 1, QStringLiteral("Görevi"), line(summary, "GOREVI", 15));
    addPair(2, 0, QStringLiteral("Cep Tel"), line(summary, "CEPTEL", 14));
    cmbGRUBU = combo(summary, "GRUBU", GroupItems);
    btnGrupDuzenle = new QPushButton(QStringLiteral("..."), summary);
    btnGrupDuzenle->setObjectName(QStringLiteral("btnGrupDuzenle"));
    auto* group = new QWidget(summary);
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->addWidget(cmbGRUBU, 1);
    groupRow->addWidget(btnGrupDuzenle);
    addPair(2, 1, QStringLiteral("Grubu"), group);
    cmbYAZISMA = combo(summary, "YAZISMA", {QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")});
    addPair(3, 0, QStringLiteral("Yazış Adr."), cmbYAZISMA);
    addPair(3, 1, QStringLiteral("Notlar 2"), line(summary, "NOTLAR", 255));
    addPair(4, 0, QStringLiteral("E Mail"), line(summary, "EMAIL", 50));
    addPair(5, 0, QStringLiteral("ÖzelKod1"), line(summary, "OzelKod1", 15));
    addPair(5, 1, QStringLiteral("Özel Kod2"), line(summary, "OzelKod2", 15));
    page->addWidget(summary);

    auto* pages = new QTabWidget(panel);
    pages->setObjectName(QStringLiteral("pcRehber"));
    auto* addresses = new QWidget(pages);
    addresses->setObjectName(QStringLiteral("tsAdresler"));
    auto* addressRow = new QHBoxLayout(addresses);
    auto* work = new QGroupBox(QStringLiteral("İş Adresi"), addresses);
    auto* workFields = new QFormLayout(work);
    workFields->addRow(QStringLiteral("Firma"), line(work, "FIRMA", 100));
    workFields->addRow(QStringLiteral("İş Adresi"), line(work, "ISADRES", 55));
    workFields->addRow(QString(), line(work, "ISADRES2", 40));
    workFields->addRow(QStringLiteral("İş Adresi 2"), line(work, "ISADRES3", 20));
    workFields->addRow(QStringLiteral("İş PKodu"), line(work, "ISPKODU", 7));
    workFields->addRow(QStringLiteral("Vergi D"), line(work, "VD", 25));
    workFields->addRow(QStringLiteral("VD No"), line(work, "VDNO", 15));
    workFields->addRow(QStringLiteral("İş Tel 2"), line(work, "ISTEL2", 14));
    workFields->addRow(QStringLiteral("İş Tel 3"), line(work, "ISTEL3", 14));
    workFields->addRow(QStringLiteral("İş Fax No"), line(work, "ISFAXNO", 14));
    auto* web = new QWidget(work);
    auto* webRow = new QHBoxLayout(web);
    webRow->setContentsMargins(0, 0, 0, 0);
    webRow->addWidget(line(web, "WEB", 100), 1);
    btnWeb = new QPushButton(QStringLiteral("Web"), web);
    btnWeb->setObjectName(QStringLiteral("btnWeb"));
    // Placed beside the web address, but its handler reads EMAIL, which is edited in the summary
    // box.
    btnEMail = new QPushButton(QStringLiteral("e-mail"), web);
    btnEMail->setObjectName(QStringLiteral("btnEMail"));
    webRow->addWidget(btnWeb);
    webRow->addWidget(btnEMail);
    workFields->addRow(QStringLiteral("Web Adresi"), web);
    addressRow->addWidget(work);
    auto* home = new QGroupBox(QStringLiteral("Ev Adresi"), addresses);
    auto* homeFields = new QFormLayout(home);
    homeFields->addRow(QStringLiteral("Ev Adresi"), line(home, "EVADRES", 40));
    homeFields->addRow(QStringLiteral("Ev Adresi 2"), line(home, "EVADRES2", 40));
    homeFields->addRow(QStringLiteral("Ev Adresi 3"), line(home, "EVADRES3", 20));
    homeFields->addRow(QStringLiteral("Ev P.Kodu"), line(home, "EVPKODU", 7));
    homeFields->addRow(QStringLiteral("Ev Tel"), line(home, "EVTEL", 14));
    homeFields->addRow(QStringLiteral("Ev Fax"), line(home, "EVFAX", 14));
    homeFields->addRow(QStringLiteral("Araç Tel"), line(home, "ARACTEL", 14));
    homeFields->addRow(QStringLiteral("D.Yeri"), line(home, "DYERI", 15));
    homeFields->addRow(QStringLiteral("Baba Adı"), line(home, "BABAADI", 15));
    addressRow->addWidget(home);
    pages->addTab(addresses, QStringLiteral("Adresler"));

    auto* notes = new QWidget(pages);
    notes->setObjectName(QStringLiteral("tsNotlar"));
    auto* notesColumn = new QVBoxLayout(notes);
    auto* note = new QPlainTextEdit(notes);
    note->setObjectName(QStringLiteral("mmNOT"));
    m_binder->bind(note, QStringLiteral("NOT"));
    notesColumn->addWidget(note);
    notesColumn->addWidget(new QLabel(QStringLiteral("Görüşmeler"), notes));
    auto* calls = new QPlainTextEdit(notes);
    calls->setObjectName(QStringLiteral("mmNOTLAR"));
    // The same field as the "Notlar 2" line in the summary box: two editors, one value, and the
    // row keeps a single text.
    m_binder->bind(calls, QStringLiteral("NOTLAR"));
    notesColumn->addWidget(calls);
    pages->addTab(notes, QStringLiteral("Notlar"));
    page->addWidget(pages);

    connect(btnWeb, &QPushButton::clicked, this, guard([this](auto&&...) { btnWebClick(); }));
    connect(btnEMail, &QPushButton::clicked, this, guard([this](auto&&...) { btnEMailClick(); }));
    connect(btnGrupDuzenle, &QPushButton::clicked, this, guard([this](auto&&...) { btnGrupDuzenleClick(); }));
}

void TFRehber::buildMenu()
{
    AdresYazdir1 = StdMenu->addMenu(QStringLiteral("&1 Adres Yazdır"));
    AdresYazdir1->setObjectName(QStringLiteral("AdresYazdir1"));
    // A null menu puts the item straight into StdMenu, where the SMS, account and mail commands
    // go; the print commands pass their submenu.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu ? menu->addAction(caption) : StdMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    EtiketBas1 = item(AdresYazdir1, "EtiketBas1", QStringLiteral("Etiket Bas"));
    KucukZarfBas1 = item(AdresYazdir1, "KucukZarfBas1", QStringLiteral("Küçük Zarf Bas"));
    BuyukZarfBas1 = item(AdresYazdir1, "BuyukZarfBas1", QStringLiteral("Büyük Zarf Bas"));
    SMSGonder1 = item(nullptr, "SMSGonder1", QStringLiteral("F2 SMS Gönder"));
    SMSGonder1->setShortcut(QKeySequence(Qt::Key_F2));
    CariKartlariEkle1 = item(nullptr, "CariKartlariEkle1", QStringLiteral("F3 Cari Kartları Ekle"));
    CariKartlariEkle1->setShortcut(QKeySequence(Qt::Key_F3));
    CariKartlariEkle1->setVisible(false);
    EMailAt1 = item(nullptr, "EMailAt1", QStringLiteral("F4 EMail At"));
    EMailAt1->setShortcut(QKeySequence(Qt::Key_F4));
    // Window context lets F2, F3 and F4 work from whichever editor or list of this window has the
    // focus.
    for (QAction* action : {SMSGonder1, CariKartlariEkle1, EMailAt1})
        action->setShortcutContext(Qt::WindowShortcut);

    connect(EtiketBas1, &QAction::triggered, this, guard([this](auto&&...) {
                // The design name has to be one DirectoryDesign knows, or no design file is
                // prepared before printing.
                AdresYazdir(QStringLiteral("Etiket"),
                            QStringLiteral("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"));
            }));
    connect(KucukZarfBas1, &QAction::triggered, this, guard([this](auto&&...) {
                AdresYazdir(QStringLiteral("KZarf"),
                            QStringLiteral("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"));
            }));
    connect(BuyukZarfBas1, &QAction::triggered, this, guard([this](auto&&...) {
                AdresYazdir(QStringLiteral("BZarf"),
                            QStringLiteral("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"));
            }));
    connect(SMSGonder1, &QAction::triggered, this, guard([this](auto&&...) { SMSGonderClick(); }));
    connect(CariKartlariEkle1, &QAction::triggered, this, guard([this](auto&&...) { CariKartlariEkleClick(); }));
    connect(EMailAt1, &QAction::triggered, this, guard([this](auto&&...) { EMailAtClick(); }));
}

void TFRehber::FormShow()
{
    CariKartlariEkle1->setVisible(true);
    // YAZISMA is not loaded here: its combo keeps the fixed entries EV, IS and EMAIL.
    LoadComboItems(cmbCINSIYETI, QStringLiteral("Cins.txt"));
    LoadComboItems(cmbGRUBU, QStringLiteral("TelGrup.txt"));
    TFStdDev::FormShow();
}

QList<int> TFRehber::SelectedRows() const
{
    return SelectedGridRows(*DBG);
}

void TFRehber::FocusRow(int row)
{
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
    tDBG->setRecNo(row + 1);
}

void TFRehber::SMSGonderClick()
{
    const QList<int> rows = SelectedRows();
    // The count stays outside Translate, so the text looked up is the same for any number of rows.
    if (!ConfirmBox(QString::number(rows.size())
                    + Translate(QStringLiteral(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "))))
        return;
    TFSendSMS FSendSMS(this, this);
    FSendSMS.exec();
}

void TFRehber::CariKartlariEkleClick()
{
    if (!Confirm(QStringLiteral("Rehberde Olmayan Cari Kartlar Eklenecektir; Emin misiniz ?")))
        return;
    TDDSet& list = *tDBG;
    // The list is closed while the insert runs behind its back and opened again afterwards, which
    // is what brings the new rows into view.
    list.close();
    // NOT EXISTS, not NOT IN: one directory row without a name made NOT IN match nothing. An
    // account without a title is matched as an empty one, so it comes in once.
    try {
        // The two column lists pair up by position: UNVANI fills ADISOYADI, GSM fills CEPTEL and
        // STATUSU fills ISADRES3. Accounts are matched by name alone, so a repeated run skips
        // those already copied.
        RunSQL(QStringLiteral(
        "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, ISTEL2,GRUBU,ISADRES3 ) "
        " SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, CARI.GSM, CARI.FAX, CARI.TEL1, CARI.TEL2,"
        "CARI.GRUBU,CARI.STATUSU FROM CARI WHERE NOT EXISTS (SELECT 1 FROM REHBER R WHERE "
        "ISNULL(R.ADISOYADI,'') = ISNULL(CARI.UNVANI,''))"));
    } catch (...) {
        // Reopened on failure too, or the form would be left with a closed list once the insert
        // has failed.
        list.open();
        throw;
    }
    list.open();
}

// Collects the addresses of the selected rows into a single "mailto:" link. Faults are gathered
// over the whole selection before anything is opened, so one message names every address that has
// to be corrected.
void TFRehber::EMailAtClick()
{
    TDDSet& list = *tDBG;
    QString addresses;
    QStringList faults;
    const QList<int> rows = SelectedRows();
    // Runs from the end of the selection to its start, so rows listed as A, B and C give "C;B;A;"
    // and the form ends up on A.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        FocusRow(rows.at(i));
        const QString address = list.fieldByName(QStringLiteral("EMAIL")).asString().trimmed();
        // A contact without an address is passed over in silence; if none has one, the mail
        // program is started with no addressee.
        if (address.isEmpty())
            continue;
        const QString fault = DesktopLinks::mailAddressFault(address);
        if (!fault.isEmpty())
            faults << fault;
        addresses += address + QLatin1Char(';');
    }
    // One address that is not an address could add recipients nobody sees: none is handed over.
    if (!faults.isEmpty()) {
        ShowMsg(QStringLiteral("E-posta açılmadı.\n") + faults.join(QLatin1Char('\n')));
        return;
    }
    openAddress(QStringLiteral("xdg-email"), QStringLiteral("mailto:") + addresses);
}

void TFRehber::AdresYazdir(const QString& designName, const QString& question)
{
    if (!Confirm(question))
        return;
    // After the question, so a refusal writes nothing, and before either runner, because the
    // design file must be there when the report starts.
    EnsureDirectoryDesign(designName);
    if (reportRunner())
        reportRunner()(designName, *tDBG);
    else
        RunFastReport(designName, tDBG.get());
}

void TFRehber::btnWebClick()
{
    // Without an open list and a row there is no address to read, and the click does nothing.
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    const QString address = tDBG->fieldByName(QStringLiteral("WEB")).asString().trimmed();
    if (address.isEmpty())
        return;
    QString fault;
    const QString link = DesktopLinks::webLink(address, &fault);
    // An empty link comes with the reason in fault; otherwise the link is a complete http or https
    // address, http being added to a bare host name.
    if (link.isEmpty()) {
        ShowMsg(fault);
        return;
    }
    openAddress(QStringLiteral("xdg-open"), link);
}

void TFRehber::btnEMailClick()
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    const QString address = tDBG->fieldByName(QStringLiteral("EMAIL")).asString().trimmed();
    const QString fault = DesktopLinks::mailAddressFault(address);
    // An empty EMAIL passes, as mailAddressFault accepts it, and the mail program is then started
    // with the body alone.
    if (!fault.isEmpty()) {
        ShowMsg(QStringLiteral("E-posta açılmadı.\n") + fault);
        return;
    }
    // The body is percent-encoded: a name with "&" or a blank would cut the address short.
    const QString body = FSDM ? FSDM->UserName : QString();
    // "A & B" becomes "A%20%26%20B". The address is not encoded; it relies on the check above,
    // which lets no "?", "&" or "%" through.
    openAddress(QStringLiteral("xdg-email"), QStringLiteral("mailto:") + address + QStringLiteral("?body=")
                                                 + QString::fromLatin1(QUrl::toPercentEncoding(body)));
}

void TFRehber::btnGrupDuzenleClick()
{
    OpenInNotepad(programPath(QStringLiteral("OPT\\TelGrup.txt")));
    LoadComboItems(cmbGRUBU, QStringLiteral("TelGrup.txt"));
}

void InstallDirectoryForms()
{
    // The key matches the name the constructor passes to formName.
    FormRegistry::registerClass<TFRehber>(QStringLiteral("TFRehber"));
}

} // namespace velmora
