#pragma once

#include "core/ui/TFormML.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QWidget;

namespace velmora {

class TfrmFilter;

// "Raporu Yenile": a filter frame over a report's definition, closed with OK or Cancel, or,
// with the output-type choice, run as a report ("&Raporla") or opened for design
// ("&Tasarla") as often as the user asks.
class TFReportingToolFilter : public TFormML {
    Q_OBJECT
public:
    explicit TFReportingToolFilter(QWidget* parent = nullptr);
    ~TFReportingToolFilter() override;

    // Prepares a dialog on AFilter's definition with AFilter's entries and shows it modally;
    // with OK (1) AFilter takes the dialog's entries. Whether it closed with OK.
    static bool ShowFilterForm(TfrmFilter* AFilter, bool AShowReportFormat);

    TfrmFilter* frmFilter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QWidget* pnlReportFormats = nullptr;
    QGroupBox* rbOption = nullptr;
    QButtonGroup* rbOptionItems = nullptr; // ids are the output-type codes
    QPushButton* btnDesign = nullptr;
    QPushButton* btnShowReport = nullptr;
    QPushButton* btnClose = nullptr;
    TfrmFilter* FFilter = nullptr;

    // The output-type code chosen; -1 for none.
    int reportTypeCode() const;
    void setReportTypeCode(int code);
    void setShowReportFormat(bool show);

    // "&Raporla": the chosen output type runs in the preview on this dialog's entries.
    void btnRType1Click();
    // "&Tasarla": the design window, then the report afresh.
    void btnDesignClick();
    // The frame's hotel button, handled by the dialog: the frame's hotel pick.
    void frmFilter1txtOtelAdiPropertiesButtonClick();
};

} // namespace velmora
