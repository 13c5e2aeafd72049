#pragma once

#include "core/ui/TFSimple.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace velmora {

class ReportServices;
struct ReportContext;

// This computer's screen and printer settings of the text outputs (section "Printer") and
// the standard output type for the rest of the run. Saving stores what the user filled in,
// sets the output type, empties the settings cache once and hands the new screen font and
// printing values to the text report window that opened it.
class TFPrnSetup : public TFSimple {
    Q_OBJECT
public:
    TFPrnSetup(ReportServices& services, ReportContext& context, QWidget* parent = nullptr);

    QLineEdit* EkranFontName = nullptr;
    QComboBox* EkranFontSize = nullptr;
    QComboBox* WinSatS = nullptr;
    QLineEdit* WinFontName = nullptr;
    QComboBox* WinFontSize = nullptr;
    QComboBox* DosSatS = nullptr;
    QLineEdit* DosKoyu = nullptr;
    QLineEdit* DosDar = nullptr;
    QGroupBox* RGCikti = nullptr;
    QButtonGroup* RGCiktiItems = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;

    // The chosen item of RGCikti: 0 "Ekran I" to 3 "Dosya".
    int OutputTypeIndex() const;
    void SetOutputTypeIndex(int index);

protected:
    void FormShow() override;
    void BtnPostClick() override;

private:
    void chooseFont(QLineEdit* name, QComboBox* size);

    ReportServices& m_services;
    ReportContext& m_context;
};

} // namespace velmora
