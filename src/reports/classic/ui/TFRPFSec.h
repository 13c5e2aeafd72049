#pragma once

#include "core/ui/TFSimple.h"

class QLabel;
class QListWidget;
class QToolButton;

namespace velmora {

// The choice among the layouts of a form ("Formu Seçiniz"): the opener fills LB and reads
// its selected entry after "Seçili Olanı &Hazırla" (result 11); every other way out, the
// window's close box included, is the cancel result 10. "+" opens the layout file that the
// opener names, behind the system password.
class TFRPFSec : public TFSimple {
    Q_OBJECT
public:
    static constexpr int Chosen = 11;
    static constexpr int Cancelled = 10;

    explicit TFRPFSec(QWidget* parent = nullptr);

    // The file "+" opens; none: "+" does nothing.
    void setLayoutFile(const QString& path);
    QString layoutFile() const;
    // "+".
    void YeniRaporEkle();

    void reject() override;

    QListWidget* LB = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LDosya = nullptr;
    QToolButton* BtnEkle = nullptr;

protected:
    void BtnPostClick() override;
    void BtnVazgecClick() override;
    void FormShow() override;
};

} // namespace velmora
