#pragma once

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The raw log window: record texts the receiver accepted and its short messages, typed in
// as they came (one character per byte, Turkish code page). It keeps the last KeptLines
// lines: the whole traffic is in the day's receive file, and a window that keeps every line
// of a program running for months grows without end.
class TlogForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int KeptLines = 2000;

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
