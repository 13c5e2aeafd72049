#pragma once

#include "core/ui/TFSimple.h"

class QLabel;
class QLineEdit;

namespace velmora {

// "Şifre Değiştirme": the password change of a user (the logged-in user by default). The
// save button "&Değiştir" stores the new password scrambled after the checks and a
// confirmation; a failed check is shown and the dialog stays open.
class TFSifreD : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreD(QWidget* parent = nullptr);

    QLineEdit* EUser = nullptr;
    QLineEdit* EESifre = nullptr;  // the old password
    QLineEdit* EYSifre = nullptr;  // the new password
    QLineEdit* EYSifre2 = nullptr; // the new password again

protected:
    void FormShow() override;
    void BtnPostClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora
