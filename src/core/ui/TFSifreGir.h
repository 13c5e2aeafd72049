#pragma once

#include "core/ui/TFSimple.h"

class QLineEdit;

namespace velmora {

// The password dialog "Şifre Giriş": one masked edit and "&Tamam" / "&Vazgeç".
class TFSifreGir : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget* parent = nullptr);

    QLineEdit* ESifre = nullptr;
    // OK was pressed; Sifre holds the typed password.
    bool SifreGirildi = false;
    QString Sifre;

protected:
    void BtnPostClick() override;
    void BtnVazgecClick() override;
};

} // namespace velmora
