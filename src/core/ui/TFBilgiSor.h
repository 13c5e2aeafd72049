#pragma once

#include "core/ui/TFormML.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace velmora {

// The name prompt "Bilgi Sor": a title panel, a text box, "&Vazgeç" (Cancel, 2) and
// "&Onayla" (the default button: OK, 1, once a name is typed; an empty box is refused with
// "Lütfen Veritabanı Adını Giriniz." and the prompt stays open).
class TFBilgiSor : public TFormML {
    Q_OBJECT
public:
    explicit TFBilgiSor(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString text() const;

    QGroupBox* GBBaslik = nullptr;
    QLineEdit* EBilgi = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QPushButton* BtnOnayla = nullptr;

protected:
    // Replaces the form base's show step: no caption translation; the text box takes the focus.
    void FormShow() override;

private:
    void BtnOnaylaClick();
};

} // namespace velmora
