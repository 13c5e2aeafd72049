/*
 * Narrows the inherited field chooser to a plain column picker that OK ends with ModalResult::Ok,
 * and shows itself through TFormML's step, not TFAlanSec's.
 */
#include "forms/stdado/TFKolonD.h"

#include "core/feedback/ModalResult.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace velmora {

TFKolonD::TFKolonD(QWidget* parent)
    : TFAlanSec(parent)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    Label1->hide();
    cbSiralama->hide();
    Hepsi->hide();
}

void TFKolonD::OKBtnClick()
{
    done(ModalResult::Ok);
}

void TFKolonD::FormShow()
{
    TFormML::FormShow();
}

} // namespace velmora
