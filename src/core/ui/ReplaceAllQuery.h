#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// The text dialog of the dictionary's word replacement: a prompt, an edit holding the value
// (all of it selected, at most 255 characters), the check box "Tüm aynı kelimeleri
// değiştir." and the buttons "Tamam" (default) and "İptal". Laid out in dialog units: a
// horizontal unit is a quarter of the average width of the letters A-Z and a-z in the
// dialog's font, a vertical unit an eighth of their height.
class ReplaceAllQueryDialog : public QDialog {
public:
    ReplaceAllQueryDialog(const QString& caption, const QString& prompt, const QString& value);

    QLabel* promptLabel() const { return m_prompt; }
    QLineEdit* edit() const { return m_edit; }
    QCheckBox* replaceAllBox() const { return m_replaceAll; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
    QCheckBox* m_replaceAll;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Runs the dialog and returns its result: exec() unless a runner is installed (tests answer
// the dialog through one). An empty runner restores exec().
using ReplaceAllQueryRunner = std::function<int(ReplaceAllQueryDialog&)>;
void SetReplaceAllQueryRunner(ReplaceAllQueryRunner runner);

// True only when "Tamam" closed the dialog; then value is the edit's text and replaceAll the
// check box's state. Otherwise both are left as they were.
bool InputQueryReplaceAll(const QString& caption, const QString& prompt, QString& value, bool& replaceAll);

} // namespace velmora
