#pragma once

#include "core/ui/TFormML.h"

#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace velmora {

// Shows the help window for a file name; the help window plugs itself in here.
inline std::function<void(const QString& fileName)> ShowHelpFile;

// The base of the small dialogs with a save and a cancel button: "&Kaydet" gives 1,
// "&Vazgeç" (and Escape, and the window button) gives 2. A header repeats the caption; the
// descendant's controls go into Panel3. Enter moves to the next field, except in a grid or
// on a button. With [Sipmle Formlar] "Yetkilendirme" on, the add right of the user's group
// on the dialog decides whether it may save.
class TFSimple : public TFormML {
    Q_OBJECT
public:
    explicit TFSimple(QWidget* parent = nullptr);

    // Runs modally; set by the form opener. A dialog that does not run modally frees itself
    // on close.
    bool Modal = false;

    // The rights check of code UG on the dialog captioned FC (only while rights are active):
    // saving, and every data-aware control, is allowed exactly when the group may add.
    void Yetkilendirme(const QString& UG, const QString& FC);
    // Records the caption in "Users.Cfg" unless [Sistem] "Form Adı Kaydet Modu" is "0".
    void CaptionKaydet();

    QLabel* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* BtnPost = nullptr;
    QPushButton* BtnVazgec = nullptr;
    QToolButton* SBHelp = nullptr;

protected:
    // Descendants extend these and call them first.
    virtual void BtnPostClick();
    virtual void BtnVazgecClick();

    void FormShow() override;
    bool freesOnClose() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SBHelpClick();
};

} // namespace velmora
