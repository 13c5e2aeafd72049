#pragma once

#include "core/net/FtpTransfer.h"
#include "core/ui/TFormML.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class BusyAnimation;

// The transfer window: files transferred in mmGeldi, failures in mmGelmedi, the current step
// in pnlStatus. The transfers themselves are those of its FtpTransfer (ftp()), which may run
// on a worker thread while the window waits; the window does not touch it then. Closing it
// hides it, so a later download finds it again by name ("FStdFtp").
class TFStdFtp : public TFormML {
    Q_OBJECT
public:
    explicit TFStdFtp(QWidget* parent = nullptr);
    // Disconnects when connected.
    ~TFStdFtp() override;

    FtpTransfer& ftp() { return m_ftp; }

    // Disconnects when connected and closes the window.
    void btnKapatClick();
    // Empties both memos and the status.
    void clearOutput();

    QPlainTextEdit* mmGeldi = nullptr;
    QPlainTextEdit* mmGelmedi = nullptr;
    BusyAnimation* Image1 = nullptr;
    QLabel* pnlStatus = nullptr;
    QPushButton* btnKapat = nullptr;

protected:
    bool freesOnClose() const override { return false; }

private:
    FtpTransfer m_ftp;
};

} // namespace velmora
