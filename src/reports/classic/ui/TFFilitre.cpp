/*
 * Builds the classic report query form and drives one report from reading to output. RaporuOku has
 * m_query read the report file, then refreshes the rows, boxes, editor and output choice from it.
 * Raporla passes what the user entered to m_query for the conditions and the run, while Kaydet
 * writes the design editor back to the file and starts again with RaporuOku. The flag
 * m_changingTab marks tab switches made by the code, so that they do not re-enter selectTab. The
 * title and conditions line live in the shared ReportContext and are cleared when the form closes.
 */
#include "reports/classic/ui/TFFilitre.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/PasswordGates.h"
#include "core/rights/UserRights.h"
#include "core/ui/FormRegistry.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/text/TextLinesFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kLinesPerPage = QStringLiteral("Windows Çıktısında Satır Sayısı");

} // namespace

// Members are made in the order of the header: the services before the references to them, and q
// before m_query, which receives it. m_rows takes this form as its QueryConditionControls; that
// base exists by then, but its pointers stay null until buildReportTab calls m_rows.build.
TFFilitre::TFFilitre(QWidget* parent, ReportServices* services)
    : TFormML(parent),
      q(&FSDM->DB),
      m_ownServices(services ? nullptr : std::make_unique<CoreReportServices>()),
      m_services(services ? *services : *m_ownServices),
      m_context(ReportContext::current()),
      m_query(m_services, m_context, q),
      m_rows(*this, m_query, m_services)
{
    q.setName(QStringLiteral("q"));
    setObjectName(QStringLiteral("FFilitre"));
    setWindowTitle(QStringLiteral("Sorgu"));
    // The global is a QPointer, so it turns null by itself when the form is destroyed. A second
    // form would take it over from the first.
    FFilitre = this;
    // Controls come before connections: connectControls uses their pointers, and adding the first
    // tab changes the current index, which must not reach selectTab yet.
    buildControls();
    connectControls();
    installProgramOutputs();
}

// Defined here because the header just forward-declares ReportServices, and unique_ptr needs the
// complete type to delete it.
TFFilitre::~TFFilitre() = default;

void TFFilitre::buildControls()
{
    auto* titlePanel = new QFrame(this);
    titlePanel->setObjectName(QStringLiteral("Panel1"));
    PanelBaslik = new QLabel(titlePanel);
    PanelBaslik->setObjectName(QStringLiteral("PanelBaslik"));
    QFont bold = PanelBaslik->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    PanelBaslik->setFont(bold);
    BtnYetkiler = new QPushButton(QStringLiteral("Yetkiler"), titlePanel);
    BtnYetkiler->setObjectName(QStringLiteral("BtnYetkiler"));
    BtnGuncelle = new QPushButton(QStringLiteral("Güncelle"), titlePanel);
    BtnGuncelle->setObjectName(QStringLiteral("BtnGuncelle"));
    // Out of sight; its accelerator reaches it.
    BtnUpload = new QPushButton(QStringLiteral("&Upload"), titlePanel);
    BtnUpload->setObjectName(QStringLiteral("BtnUpload"));
    // Zero size instead of hide(), because Qt does not fire the accelerator of a hidden button.
    BtnUpload->setFixedSize(0, 0);
    BtnUpload->setFlat(true);
    cb1 = new QCheckBox(QStringLiteral("Satır Kaydır"), titlePanel);
    cb1->setObjectName(QStringLiteral("cb1"));
    // Shown by selectTab with the design tab, as is BtnYeniRapor.
    cb1->hide();
    auto* titleRow = new QHBoxLayout(titlePanel);
    titleRow->addWidget(PanelBaslik, 1);
    titleRow->addWidget(cb1);
    titleRow->addWidget(BtnYetkiler);
    titleRow->addWidget(BtnGuncelle);
    titleRow->addWidget(BtnUpload);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildReportTab(), QStringLiteral("Rapor"));
    PageControl1->addTab(buildDesignTab(), QStringLiteral("&Tasarım"));

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    BtnMenuyeEkle = new QPushButton(QStringLiteral("&Menüye Ekle"), bottom);
    BtnMenuyeEkle->setObjectName(QStringLiteral("BtnMenuyeEkle"));
    BtnDizayn = new QPushButton(QStringLiteral("&Dizayn"), bottom);
    BtnDizayn->setObjectName(QStringLiteral("BtnDizayn"));
    BtnYeniRapor = new QPushButton(QStringLiteral("Yeni Rapor Formatı"), bottom);
    BtnYeniRapor->setObjectName(QStringLiteral("BtnYeniRapor"));
    BtnYeniRapor->hide();
    BtnRaporla = new QPushButton(QStringLiteral("&Raporla"), bottom);
    BtnRaporla->setObjectName(QStringLiteral("BtnRaporla"));
    BtnRaporla->setDefault(true);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), bottom);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addWidget(BtnMenuyeEkle);
    buttons->addWidget(BtnDizayn);
    buttons->addWidget(BtnYeniRapor);
    buttons->addStretch();
    buttons->addWidget(BtnRaporla);
    buttons->addWidget(BtnKapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titlePanel);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottom);
}

QWidget* TFFilitre::buildReportTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabRapor"));
    // The form passes itself as the key filter, so keys typed in the value boxes arrive in
    // eventFilter.
    QGroupBox* conditions = m_rows.build(*page, *this);

    GBEkKosul = new QGroupBox(QStringLiteral("Ek Koşullar"), page);
    GBEkKosul->setObjectName(QStringLiteral("GBEkKosul"));
    GBEkKosul->installEventFilter(this);
    EkWhere = new QLineEdit(GBEkKosul);
    EkWhere->setObjectName(QStringLiteral("EkWhere"));
    auto* free = new QVBoxLayout(GBEkKosul);
    free->addWidget(EkWhere);
    auto* hint = new QLabel(QStringLiteral("Örnek : AND KODU LIKE 'AHMET*' AND YASI>21"), GBEkKosul);
    hint->setObjectName(QStringLiteral("LOrnek"));
    free->addWidget(hint);

    auto* options = new QGridLayout;
    OrderByEdit = new QComboBox(page);
    OrderByEdit->setObjectName(QStringLiteral("OrderByEdit"));
    OrderByEdit->setEditable(true);
    GruplaE = new QComboBox(page);
    GruplaE->setObjectName(QStringLiteral("GruplaE"));
    GruplaE->setEditable(true);
    ESS = new QLineEdit(page);
    ESS->setObjectName(QStringLiteral("ESS"));
    // "&" marks the key that reaches the sort box, and shows only with a partner to reach.
    auto* sortLabel = new QLabel(QStringLiteral("Göre &Sırala"));
    sortLabel->setObjectName(QStringLiteral("LSirala"));
    sortLabel->setBuddy(OrderByEdit);
    options->addWidget(sortLabel, 0, 0);
    options->addWidget(OrderByEdit, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Göre Grupla")), 1, 0);
    options->addWidget(GruplaE, 1, 1);
    options->addWidget(new QLabel(QStringLiteral("Sayfadaki Satır Sayısı")), 2, 0);
    options->addWidget(ESS, 2, 1);

    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), page);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    Cikti = new QButtonGroup(RGCiktiTuru);
    auto* choices = new QGridLayout(RGCiktiTuru);
    const QStringList captions = {QStringLiteral("&1 Ekran I"),       QStringLiteral("&2 Ekran II"),
                                  QStringLiteral("&3 Excele Gönder"), QStringLiteral("&4 Dosyaya Ekle"),
                                  QStringLiteral("&5 Grafik Çiz"),    QStringLiteral("&6 XML Oluştur"),
                                  QStringLiteral("&7 Fast Report"),   QStringLiteral("&8 Fast Report3")};
    // The button id is the output choice itself and runs from 0, one below the digit in the
    // caption: "&7 Fast Report" has id 6 and "&8 Fast Report3" id 7. The grid fills downwards in
    // two columns of four, so id 5 lands in row 1, column 1. Reordering the captions would change
    // what each choice means to the run.
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions.at(i), RGCiktiTuru);
        button->setObjectName(QStringLiteral("RGCiktiTuru%1").arg(i));
        Cikti->addButton(button, i);
        choices->addWidget(button, i % 4, i / 4);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(conditions);
    layout->addWidget(GBEkKosul);
    // Labels created above without a parent become children of page here, when their grid joins
    // its layout.
    layout->addLayout(options);
    layout->addWidget(RGCiktiTuru);
    layout->addStretch();
    return page;
}

QWidget* TFFilitre::buildDesignTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabTasarim"));
    LDosyaAdi = new QLabel(page);
    LDosyaAdi->setObjectName(QStringLiteral("LDosyaAdi"));
    MMTasarim = new QPlainTextEdit(page);
    MMTasarim->setObjectName(QStringLiteral("MMTasarim"));
    MMTasarim->setFont(QFont(QStringLiteral("Courier New")));
    // Matches the unchecked state of cb1, whose toggling switches the wrap mode from then on.
    MMTasarim->setLineWrapMode(QPlainTextEdit::NoWrap);
    MMTasarim->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MMTasarim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Dosya Adi :"), page));
    head->addWidget(LDosyaAdi, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(head);
    layout->addWidget(MMTasarim, 1);
    return page;
}

void TFFilitre::connectControls()
{
    // One button serves both tabs: it runs the report on the first and saves the design on the
    // second. selectTab and RaporuOku keep its caption in step with the tab.
    connect(BtnRaporla, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (PageControl1->currentIndex() == 0)
                Raporla();
            else
                Kaydet();
        });
    });
    // Result 2 differs from both QDialog::Accepted (1) and QDialog::Rejected (0).
    connect(BtnKapat, &QPushButton::clicked, this, [this] { done(2); });
    // The signal arrives after the page has changed, so a refused design tab has to be switched
    // back. Changes made under m_changingTab are ignored here.
    connect(PageControl1, &QTabWidget::currentChanged, this, guard([this](int index) {
                if (!m_changingTab)
                    selectTab(index);
            }));
    // idClicked is sent for user clicks, not for setChecked, so code that sets the choice must
    // call outputChoiceClicked itself where it matters.
    connect(Cikti, &QButtonGroup::idClicked, this, guard([this](int) { outputChoiceClicked(); }));
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        MMTasarim->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(BtnDizayn, &QPushButton::clicked, this, [this] { guarded([this] { DizaynClick(); }); });
    connect(BtnYeniRapor, &QPushButton::clicked, this, [this] { guarded([this] { YeniRaporFormatiClick(); }); });
    connect(BtnMenuyeEkle, &QPushButton::clicked, this, [this] { guarded([this] { MenuyeEkleClick(); }); });
    connect(BtnYetkiler, &QPushButton::clicked, this, [this] { guarded([this] { YetkilerClick(); }); });
    connect(BtnGuncelle, &QPushButton::clicked, this, [this] { guarded([this] { GuncelleClick(); }); });
    connect(BtnUpload, &QPushButton::clicked, this, [this] { guarded([this] { UploadClick(); }); });
}

void TFFilitre::FormShow()
{
    // Clears just the two state bits, so the form opens at its normal size even if it was
    // maximized for the design tab.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    ESS->setText(m_services.GetPcConfig(kPrinter, kLinesPerPage, QStringLiteral("75")));
    guarded([this] { RaporuOku(); });
    // A row fixed by a preset has its field box disabled, so the focus goes to the first enabled
    // box of the first two rows. If both are disabled it stays where it is.
    if (TableCB[0]->isEnabled())
        TableCB[0]->setFocus();
    else if (TableCB[1]->isEnabled())
        TableCB[1]->setFocus();
    // RaporuOku set the choice by code, which sends no idClicked, so the design button is brought
    // in line here.
    outputChoiceClicked();
    TFormML::FormShow();
}

// Loads the report named by RaporAdi into the form; used on showing and again after a save. The
// read must come first, since the fields, title, statement and path used below are taken from
// m_query.
void TFFilitre::RaporuOku()
{
    m_query.read(RaporAdi);
    RaporAdi = m_query.reportName();
    BtnDizayn->setVisible(m_context.ListOutputType == 7);
    // The branch is fixed before the field boxes are filled, because filling leaves out the rows a
    // preset has fixed.
    m_rows.presetBranch(FSDM ? FSDM->DB.eSUBEID : QString());
    fillFieldBoxes();
    loadDesignEditor();
    PanelBaslik->setText(m_query.LayoutTitle().trimmed());
    // Without the flag this switch would run selectTab when coming from the design tab. The
    // button's caption is therefore set by hand below.
    m_changingTab = true;
    PageControl1->setCurrentIndex(0);
    m_changingTab = false;
    BtnRaporla->setText(QStringLiteral("&Raporla"));
    setOutputChoice(m_context.ListOutputType);
    // Comes last: it picks TARIH in a row's field box, and filling that box afterwards could undo
    // the choice.
    presetStockCount();
}

void TFFilitre::fillFieldBoxes()
{
    // The leading empty entry stands for no field, so a row, the sort or the grouping can be left
    // blank.
    QStringList names{QString()};
    for (const ClassicReportField& field : m_query.fields())
        names.append(field.name);
    m_rows.fillFieldBoxes(names);
    for (QComboBox* box : {OrderByEdit, GruplaE}) {
        // clear() and addItems() change the text of an editable box, so it is kept aside and put
        // back. This also preserves text that is not among the names, such as a sort over two
        // fields, when the report is read again.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(names);
        box->setCurrentText(typed);
    }
}

// Presets the second condition row with the date of the latest stock count. It applies if the
// statement mentions QMUH_SAYIM2, the layout has a TARIH field and no preset has fixed that row;
// otherwise the form is left as it is.
void TFFilitre::presetStockCount()
{
    if (!m_query.WorkingSql().contains(QLatin1String("QMUH_SAYIM2")))
        return;
    bool hasDate = false;
    for (const ClassicReportField& field : m_query.fields())
        hasDate = hasDate || field.name == QLatin1String("TARIH");
    if (!hasDate || !TableCB[1]->isEnabled())
        return;
    // Set outside the try block, so the row keeps TARIH with its values untouched if the query
    // fails.
    TableCB[1]->setCurrentText(QStringLiteral("TARIH"));
    try {
        // The number is appended to a literal 0: BranchId 5 gives SUBEID=05, which SQL compares as
        // 5.
        RunSQL2(QStringLiteral("SELECT MAX(TARIH) AS MAXTAR FROM SAYIM2 WHERE SUBEID=0") + QString::number(BranchId));
        const QDateTime latest = FSDM->q2.fieldByName(QStringLiteral("MAXTAR")).asDateTime();
        // MAX over no rows is null, which leaves the date invalid and both boxes empty. Otherwise
        // first and last value get the same date, a range of one day.
        const QString text = latest.isValid() ? formatDateTimeText(FormatSettings::current().shortDateFormat, latest)
                                              : QString();
        EDeger[1]->setText(text);
        EDegerS[1]->setText(text);
    } catch (...) {
        // The preset is a convenience: a report without the stock-count table still runs.
    }
}

void TFFilitre::loadDesignEditor()
{
    MMTasarim->clear();
    LDosyaAdi->setText(m_query.ReportFilePath());
    QStringList lines;
    // A file that cannot be loaded leaves the editor empty without a message, while its path is
    // still shown above.
    if (TextLinesFile::load(m_query.ReportFilePath(), &lines))
        MMTasarim->setPlainText(lines.join(QLatin1Char('\n')));
}

int TFFilitre::outputChoice() const
{
    // Qt returns -1 when no button is checked, the state setOutputChoice makes from a negative
    // choice.
    return Cikti->checkedId();
}

void TFFilitre::setOutputChoice(int choice)
{
    if (choice < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the buttons are cleared.
        Cikti->setExclusive(false);
        for (QAbstractButton* button : Cikti->buttons())
            button->setChecked(false);
        Cikti->setExclusive(true);
        return;
    }
    // Choices beyond the last button fall back to it: 9 checks button 7, while 3 checks button 3.
    if (QAbstractButton* button = Cikti->button(std::min(choice, 7)))
        button->setChecked(true);
}

void TFFilitre::outputChoiceClicked()
{
    // Users at level 5 or below keep the visibility RaporuOku gave the button from ListOutputType,
    // whatever they click.
    if (UserLevel > 5)
        BtnDizayn->setVisible(outputChoice() == 7);
}

void TFFilitre::Raporla()
{
    // The conditions are built before the run because run() takes no condition text; it works from
    // what m_query holds. The callback lets the builder ask for the list right of the current user
    // group by form name.
    m_query.buildWhere(m_rows.rows(), EkWhere->text(), OrderByEdit->currentText(), GruplaE->currentText(),
                       [](const QString& form) { return HasListRight(UserG, form); });
    // A blank sort box takes the trimmed grouping text after buildWhere has read both boxes, so
    // the next run passes it as the sort too. A sort that was typed is left alone.
    if (!GruplaE->currentText().trimmed().isEmpty() && OrderByEdit->currentText().trimmed().isEmpty())
        OrderByEdit->setCurrentText(GruplaE->currentText().trimmed());
    m_query.run(outputChoice(), PanelBaslik->text(), ESS->text(), Outputs);
    // Loaded from the setting again, so the box shows the stored number where it differs from the
    // typed one.
    ESS->setText(m_services.GetPcConfig(kPrinter, kLinesPerPage, QStringLiteral("75")));
}

void TFFilitre::Kaydet()
{
    if (!Confirm(QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz")))
        return;
    cb1->setChecked(false);
    CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254;
    QStringList old;
    // The old file is loaded for its encoding, so that saving keeps it; its lines are not used.
    // Cp1254 is the starting value.
    TextLinesFile::load(m_query.ReportFilePath(), &old, &encoding);
    if (!TextLinesFile::save(m_query.ReportFilePath(), TextLinesFile::splitLines(MMTasarim->toPlainText()), encoding))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(m_query.ReportFilePath()));
    ShowMsg(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi."));
    // The full path makes RaporuOku read the very file just written; it then reduces RaporAdi to
    // the report name again.
    RaporAdi = m_query.ReportFilePath();
    RaporuOku();
}

void TFFilitre::EDeger0KeyDown(QLineEdit* box, int key)
{
    m_rows.keyDown(box, key);
}

bool TFFilitre::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        bool last = false;
        // A row number of 0 or more proves that watched is one of the value boxes, which is what
        // permits the cast to QLineEdit below. Which of the two boxes it is does not matter here.
        if (m_rows.rowOf(watched, &last) >= 0) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* box = static_cast<QLineEdit*>(watched);
            guarded([&] { EDeger0KeyDown(box, key); });
            // Up and Down end here; other keys go on to the box after keyDown has seen them, so
            // typing still works.
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == GBEkKosul) {
        // A press on the group box opens the TFRaporTas form on the current report file, or does
        // nothing if no such form is registered. The unique_ptr deletes the form once RunDialog
        // returns.
        guarded([this] {
            if (!FormRegistry::isRegistered(QStringLiteral("TFRaporTas")))
                return;
            std::unique_ptr<QDialog> bench(FormRegistry::create(QStringLiteral("TFRaporTas")));
            bench->setProperty("ReportFilePath", m_query.ReportFilePath());
            RunDialog(*bench);
        });
    }
    return TFormML::eventFilter(watched, event);
}

void TFFilitre::selectTab(int index)
{
    if (index == 1) {
        // The password is asked for only when the setting is "1"; with the default "0" the &&
        // stops before ServiceChallenge.
        if (m_services.GetConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"),
                                 QStringLiteral("0"))
                == QLatin1String("1")
            && !ServiceChallenge()) {
            // After a click the design page is already showing, so the form goes back to the first
            // tab before the throw skips the rest.
            m_changingTab = true;
            PageControl1->setCurrentIndex(0);
            m_changingTab = false;
            throw AppError(m_services.Translate(QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız...")));
        }
        m_changingTab = true;
        // Changes nothing after a click on the tab, but makes the switch when selectTab is called
        // from code.
        PageControl1->setCurrentIndex(1);
        m_changingTab = false;
        setWindowTitle(RaporAdi);
        BtnRaporla->setText(QStringLiteral("Kayde&t"));
        setWindowState(windowState() | Qt::WindowMaximized);
        cb1->show();
        BtnYeniRapor->show();
        return;
    }
    // An index other than 1 ends here and restores the report tab's caption, window size and
    // hidden controls.
    m_changingTab = true;
    PageControl1->setCurrentIndex(0);
    m_changingTab = false;
    BtnRaporla->setText(QStringLiteral("&Raporla"));
    setWindowState(windowState() & ~Qt::WindowMaximized);
    cb1->hide();
    BtnYeniRapor->hide();
}

// The context is shared beyond this form, so texts left in it could show up in a later report.
// Both closing paths call this, and clearing twice does no harm.
void TFFilitre::clearReportTexts()
{
    m_context.ReportConditions.clear();
    m_context.ReportTitle.clear();
}

void TFFilitre::closeEvent(QCloseEvent* event)
{
    clearReportTexts();
    TFormML::closeEvent(event);
}

void TFFilitre::done(int result)
{
    clearReportTexts();
    TFormML::done(result);
}

} // namespace velmora
