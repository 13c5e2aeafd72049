#pragma once

#include "core/ui/TFormML.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace velmora {

// The output type choice of a list report ("Çıktı Türünü Seçiniz"): six choices whose
// positions are the values of ListOutputType. "&Raporla" stores the choice (result 1),
// "&Kapat" leaves it (result 2).
class TFLCTuru : public TFormML {
    Q_OBJECT
public:
    explicit TFLCTuru(QWidget* parent = nullptr);

    static constexpr int ChoiceCount = 6;

    // The selected choice; -1 for none.
    int choice() const;
    void setChoice(int value);

    QGroupBox* RGCiktiTuru = nullptr;
    QButtonGroup* Cikti = nullptr;
    QPushButton* BtnRaporla = nullptr;
    QPushButton* BtnKapat = nullptr;

protected:
    // Only the choice from ListOutputType: the base form's show steps are not run.
    void FormShow() override;
};

} // namespace velmora
