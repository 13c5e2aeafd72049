#pragma once

#include "core/ui/TFormML.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// "Zivra Login": user code, password (both upper case) and interface language. OK checks the
// code and the password in the database of the main connection and, on success, sets the
// user everywhere and closes; a failed check keeps the form open with the focus on the field
// in question. Closing it without a login, or Cancel answered Yes, ends the program.
class TFLogin : public TFormML {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);

    QLabel* lblKodu = nullptr;
    QLabel* lblPwd = nullptr;
    QLabel* lblDil = nullptr;
    QLineEdit* EUserKodu = nullptr;
    QLineEdit* ESifre = nullptr;
    QComboBox* DBLLang = nullptr; // LANGNAME shown, LANGCODE as the item's data
    QPushButton* BtnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The language box's value (LANGCODE), kept also while the box is hidden.
    QString languageValue() const { return m_language; }

    // FormClose runs here: whatever closed the form.
    void done(int result) override;
    // Escape and the window's close ask as the cancel button does.
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void BtnOkClick();
    // Runs in OK after the code check, before the user is looked up; the company choice of
    // the descendant switches the database here.
    virtual void beforeUserCheck() {}
    void btnCancelClick();
    void EUserKoduExit();
    void DBLLangPropertiesChange();

    // The rows of labels and boxes; a descendant adds its own.
    QGridLayout* fields() const { return m_fields; }

private:
    void FormClose();
    void fillLanguages();
    void setLanguageValue(const QString& code);

    QGridLayout* m_fields = nullptr;
    QString m_language;
};

} // namespace velmora
