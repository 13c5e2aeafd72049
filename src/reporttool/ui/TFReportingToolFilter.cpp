/*
 * Shows a report's filter settings in a dialog that holds its own TfrmFilter and works in one of
 * two layouts. The plain layout has OK and cancel; the other offers output types and buttons to
 * show or design the report. ShowFilterForm copies the caller's settings into the dialog's frame
 * and copies them back only after OK. The show and design buttons act on the designer of FFilter
 * and reach the report windows through the functions in reportToolCalls(), which may not be set.
 */
#include "reporttool/ui/TFReportingToolFilter.h"

#include "core/feedback/ErrorHandler.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TfrmFilter.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// The choices in their order on the form, with their output-type codes; three columns filled
// top to bottom.
struct Choice {
    const char* caption;
    // Serves as the button's id in rbOptionItems, so the checked id is the output code itself.
    int code;
};
// The grid fills each column from top to bottom with two rows, so this order makes the captions
// read 1, 2, 3 above 4, 5, 6. The codes do not follow the captions: the choice marked 5 has code
// 2.
constexpr Choice kChoices[] = {
    {"&1- Liste (Grid)", 0},   {"&4- Dinamik (Lazer)", 3}, {"&2- Liste (Önizle)", 1},
    {"&5- Özel Tasarım", 2}, {"&3- Dinamik (Text)", 4},  {"&6- Excel'e Gönder", 5},
};

// Ends a click with an error message when the function it needs is not set in reportToolCalls().
[[noreturn]] void missingWindow()
{
    throw AppError(QStringLiteral("Bu işlem bu programda yok."));
}

} // namespace

TFReportingToolFilter::TFReportingToolFilter(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FReportingToolFilter"));
    setWindowTitle(QStringLiteral("Raporu Yenile"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false);

    frmFilter1 = new TfrmFilter(this);
    frmFilter1->setObjectName(QStringLiteral("frmFilter1"));
    for (QPushButton* copy : frmFilter1->BtnCopy)
        copy->setText(QStringLiteral("..."));
    FFilter = frmFilter1;
    // The hotel button answers to the dialog in place of the frame.
    disconnect(frmFilter1->txtOtelAdiButton, &QAction::triggered, frmFilter1, nullptr);
    connect(frmFilter1->txtOtelAdiButton, &QAction::triggered, this,
            guard([this](auto&&...) { frmFilter1txtOtelAdiPropertiesButtonClick(); }));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnOK = new QPushButton(QStringLiteral("Tamam"), Panel1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Vazgeç"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* okRow = new QHBoxLayout(Panel1);
    okRow->addStretch();
    okRow->addWidget(btnOK);
    okRow->addWidget(btnCancel);
    // The buttons close with ModalResult values because ShowFilterForm compares the result of
    // exec() with them.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(ModalResult::Ok); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    pnlReportFormats = new QWidget(this);
    pnlReportFormats->setObjectName(QStringLiteral("pnlReportFormats"));
    rbOption = new QGroupBox(QStringLiteral("Çıktı Şekli"), pnlReportFormats);
    rbOption->setObjectName(QStringLiteral("rbOption"));
    rbOptionItems = new QButtonGroup(rbOption);
    auto* options = new QGridLayout(rbOption);
    for (int i = 0; i < int(std::size(kChoices)); ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kChoices[i].caption), rbOption);
        item->setObjectName(QStringLiteral("rbOption") + QString::number(i));
        rbOptionItems->addButton(item, kChoices[i].code);
        // Row i % 2, column i / 2: entry 3 stands in row 1 of column 1.
        options->addWidget(item, i % 2, i / 2);
    }
    btnDesign = new QPushButton(QStringLiteral("&Tasarla"), pnlReportFormats);
    btnDesign->setObjectName(QStringLiteral("btnDesign"));
    btnShowReport = new QPushButton(QStringLiteral("&Raporla"), pnlReportFormats);
    btnShowReport->setObjectName(QStringLiteral("btnShowReport"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), pnlReportFormats);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* formatRow = new QHBoxLayout(pnlReportFormats);
    formatRow->addWidget(rbOption, 1);
    formatRow->addWidget(btnDesign);
    formatRow->addWidget(btnShowReport);
    formatRow->addWidget(btnClose);
    connect(btnShowReport, &QPushButton::clicked, this, guard([this](auto&&...) { btnRType1Click(); }));
    connect(btnDesign, &QPushButton::clicked, this, guard([this](auto&&...) { btnDesignClick(); }));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmFilter1, 1);
    layout->addWidget(Panel1);
    layout->addWidget(pnlReportFormats);
    setShowReportFormat(false);
}

TFReportingToolFilter::~TFReportingToolFilter() = default;

// Exactly one of the two button panels is shown. The default button changes with it, so that Enter
// presses one the user can see.
void TFReportingToolFilter::setShowReportFormat(bool show)
{
    pnlReportFormats->setVisible(show);
    Panel1->setVisible(!show);
    btnOK->setDefault(!show);
    btnShowReport->setDefault(show);
}

int TFReportingToolFilter::reportTypeCode() const
{
    // -1 when no choice is checked; btnRType1Click depends on that.
    return rbOptionItems->checkedId();
}

void TFReportingToolFilter::setReportTypeCode(int code)
{
    // A code without a button leaves the current choice as it is.
    if (QAbstractButton* item = rbOptionItems->button(code))
        item->setChecked(true);
}

bool TFReportingToolFilter::ShowFilterForm(TfrmFilter* AFilter, bool AShowReportFormat)
{
    TFReportingToolFilter dialog;
    dialog.setShowReportFormat(AShowReportFormat);
    TVlmReportDesigner* designer = AFilter ? AFilter->Designer() : nullptr;
    // The dialog's frame gets the caller's designer first and the caller's settings after that.
    // The designer is null without a caller's frame, and the report buttons then do nothing.
    dialog.frmFilter1->PrepareFilter(designer);
    dialog.frmFilter1->AssingSettings(AFilter);
    dialog.FFilter = dialog.frmFilter1;
    if (designer) {
        const int code = static_cast<int>(designer->DefaultReportType());
        // These are the codes in kChoices; any other default leaves all choices unchecked.
        if (code >= 0 && code <= 5)
            dialog.setReportTypeCode(code);
    }
    const int result = dialog.exec();
    // Leaving by any other way keeps the caller's frame as it was. The report layout has no OK
    // button, so its close button never copies settings back.
    if (result == ModalResult::Ok && AFilter)
        AFilter->AssingSettings(dialog.frmFilter1);
    // Comes after the copy, which still reads from this frame.
    dialog.frmFilter1->FreeAll();
    return result == ModalResult::Ok;
}

void TFReportingToolFilter::btnRType1Click()
{
    TVlmReportDesigner* designer = FFilter->Designer();
    if (!designer)
        return;
    // With nothing checked the designer keeps the type it already had, and the report is shown
    // with that one. The dialog stays open afterwards, so the user can change the filter and run
    // the report again.
    const int code = reportTypeCode();
    if (code >= 0)
        designer->SelectedReportType = reportTypeOfCode(code);
    if (!reportToolCalls().ShowReport)
        missingWindow();
    reportToolCalls().ShowReport(designer, FFilter, designer->SelectedReportType, true);
}

void TFReportingToolFilter::frmFilter1txtOtelAdiPropertiesButtonClick()
{
    frmFilter1->txtOtelAdiPropertiesButtonClick();
}

void TFReportingToolFilter::btnDesignClick()
{
    TVlmReportDesigner* designer = FFilter->Designer();
    if (!designer)
        return;
    // Both functions are checked before the first is called, so the designer does not open when
    // the report could not be shown after it.
    if (!reportToolCalls().DesignReport || !reportToolCalls().ShowReportByGuid)
        missingWindow();
    // Taken before designing, so the later call does not have to ask the designer object again.
    const QString guid = reportGuidText(designer->ReportId());
    reportToolCalls().DesignReport(designer, QStringLiteral("RAVUVIRIVA"));
    // Hides the dialog and marks its modal loop to end, but exec() returns only after this method
    // does. The report is therefore opened before ShowFilterForm goes on to free the frame, and
    // the Cancel result means that no settings are copied back.
    done(ModalResult::Cancel);
    reportToolCalls().ShowReportByGuid(guid, nullptr, nullptr);
}

} // namespace velmora
