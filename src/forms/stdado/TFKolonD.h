#pragma once

#include "core/ui/TFAlanSec.h"

namespace velmora {

// The older list form's column chooser: the field chooser with its order box, its label and
// its "all fields" box hidden; the form fills and reads the lists itself.
class TFKolonD : public TFAlanSec {
    Q_OBJECT
public:
    explicit TFKolonD(QWidget* parent = nullptr);

    void OKBtnClick() override;

protected:
    void FormShow() override;
};

} // namespace velmora
