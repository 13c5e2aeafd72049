/*
 * Builds a dialog of radio buttons whose group ids, 0 to 5, double as the values of
 * ListOutputType. Showing the form turns the stored value into a checked button; the report button
 * writes the checked id back and ends with Ok, while the close button ends with Cancel and leaves
 * the stored value alone.
 */
#include "reports/classic/ui/TFLCTuru.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/ModalResult.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

TFLCTuru::TFLCTuru(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    RGCiktiTuru = new QGroupBox(QStringLiteral("Çıktı Şekli"), this);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    Cikti = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(RGCiktiTuru);
    const char* captions[ChoiceCount] = {"&1-Ekran I", "&2-Ekran II", "&3-Excel Çıktısı",
                                         "&4-Dosyaya Ekle", "&5-Tasarımı Göster", "&6-Fast Report 3"};
    // The loop index becomes the button's id, so the caption order fixes the stored numbers: the
    // third caption is value 2. Reordering the captions changes what an already stored value
    // selects.
    for (int i = 0; i < ChoiceCount; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[i]), RGCiktiTuru);
        button->setObjectName(QStringLiteral("RGCiktiTuru%1").arg(i));
        Cikti->addButton(button, i);
        choices->addWidget(button);
    }
    BtnRaporla = new QPushButton(QStringLiteral("&Raporla"), this);
    BtnRaporla->setObjectName(QStringLiteral("BtnRaporla"));
    BtnRaporla->setDefault(true);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    connect(BtnRaporla, &QPushButton::clicked, this, [this] {
        ListOutputType = choice();
        done(ModalResult::Ok);
    });
    // Escape rejects the dialog, which is "&Kapat" too.
    connect(BtnKapat, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRaporla);
    buttons->addWidget(BtnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RGCiktiTuru);
    layout->addLayout(buttons);
}

int TFLCTuru::choice() const
{
    return Cikti->checkedId();
}

void TFLCTuru::setChoice(int value)
{
    // A value past the choices selects the last one, a negative one none.
    if (value >= ChoiceCount)
        value = ChoiceCount - 1;
    // An exclusive group refuses to leave all its buttons unchecked, so exclusivity is lifted
    // while the checked one is cleared.
    if (value < 0) {
        Cikti->setExclusive(false);
        if (QAbstractButton* checked = Cikti->checkedButton())
            checked->setChecked(false);
        Cikti->setExclusive(true);
        return;
    }
    // The value is now within 0 to 5 (9, for example, became 5), and the constructor gave each of
    // these ids a button, so the lookup finds one.
    Cikti->button(value)->setChecked(true);
}

void TFLCTuru::FormShow()
{
    setChoice(ListOutputType);
}

} // namespace velmora
