#pragma once

#include "core/ui/TFormML.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

class TPrnComboBox;

// The printer choice shown before raw printing: the chosen printer is the text of PCB.
// "Ya&zdir" gives 1, "&Vazgeç" 2.
class TFDosCikti : public TFormML {
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget* parent = nullptr);

    QString ChosenPrinter() const;

    QLabel* Label1 = nullptr;
    TPrnComboBox* PCB = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    // Opens the form's translation file "Lng\<first 8 characters of its name>.Lng".
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace velmora
