#pragma once

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The raw log window: record texts the receiver accepted and its short messages, typed in
// as they came (one character per byte, Turkish code page).
class TlogForm : public QDialog {
    Q_OBJECT
public:
    explicit TlogForm(QWidget* parent = nullptr);

    // Appends the first byteCount bytes of buffer to logMem.
    void tAppend(const QByteArray& buffer, int byteCount);
    void tAppend(const QByteArray& buffer) { tAppend(buffer, static_cast<int>(buffer.size())); }

    QPlainTextEdit* logMem() const { return m_logMem; }
    QPushButton* OKBtn() const { return m_okBtn; }

public slots:
    void OKBtnClick();

private:
    QPlainTextEdit* m_logMem;
    QPushButton* m_okBtn;
};

} // namespace velmora
