#pragma once

#include "core/ui/TFormML.h"

#include <QString>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace velmora {

// The help window "Help" of one form: its help text ("Manual", read-only until "Yazılabilir
// Yap") and the user's own notes ("User Notes"), kept as rich-text files in the folder "Help"
// beside the program: the file named by LDosya's caption, and the same name followed by
// "Ek". Files that are missing or cannot be read or written are passed over silently.
class TFHelp : public TFormML {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    // The help files in use: set by the show step.
    QString helpPath() const { return m_path; }
    QString notesPath() const { return m_path + QStringLiteral("Ek"); }

    QLabel* LDosya = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTextEdit* HelpText = nullptr;
    QTextEdit* KullaniciText = nullptr;
    QPushButton* BtnKapat = nullptr;
    QAction* Kaydet = nullptr;
    QAction* Yazlabilir1 = nullptr;

protected:
    // Replaces the form base's show step (no caption translation): loads both files.
    void FormShow() override;

private:
    void KaydetClick();
    void Yazlabilir1Click();
    void BtnKapatClick();

    QString m_path;
};

// Shows the help window of the form named formName: the open "FHelp" when there is one (its
// file name label changes only), else a new one, shown without a modal run.
void ShowHelp(const QString& formName);

// Plugs ShowHelp into the help button of the simple dialogs.
void InstallHelpWindow();

} // namespace velmora
