#pragma once

#include "reporttool/GridPageSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

namespace velmora {

// "Sayfa Ayarları": the paper, orientation, margins, header and footer distances and the six
// titles of the grid's print.
class GridPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridPageSetupDialog(const GridPageSettings& page, QWidget* parent = nullptr);

    // The settings as the dialog holds them.
    GridPageSettings settings() const;

    // Runs the dialog on page; false (page unchanged) when cancelled.
    static bool edit(GridPageSettings& page, QWidget* parent);

private:
    GridPageSettings m_start;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
    QDoubleSpinBox* m_header = nullptr;
    QDoubleSpinBox* m_footer = nullptr;
    QLineEdit* m_titles[6] = {};
};

} // namespace velmora
