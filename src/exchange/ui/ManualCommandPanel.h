#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The operator's manual exchange commands (Panel6): wake-up, do-not-disturb, extension
// authorisation, check-in or out, the free lines of memBStream and the listed commands of
// cbDefStr. Each button builds its command text (CommandText, CommandList) from the fields as
// typed and hands it to the send function, one frame per text. The buttons start disabled;
// the main window enables them while it is connected. btnLogWnd is only placed here: the
// window handles it.
class ManualCommandPanel : public QWidget {
    Q_OBJECT
public:
    // Sends one command text (ending in CR LF) to the exchange.
    using SendCommand = std::function<void(const QString& text)>;

    explicit ManualCommandPanel(SendCommand send, QWidget* parent = nullptr);

    void btnAlarmClick();
    void btnDDisturbClick();
    void btnSbscAutClick();
    void btnCheckIOClick();
    void btnSendBStrClick();
    void btnDefStrClick();

    QLineEdit* edtAC_Alarm;
    QLineEdit* medtTime;
    QLineEdit* edtStat_Alarm;
    QPushButton* btnAlarm;
    QLineEdit* edtAC_DDisturb;
    QLineEdit* edtStat_DDisturb;
    QPushButton* btnDDisturb;
    QLineEdit* edtAC_SbscAut;
    QLineEdit* edtStat_SbscAut;
    QPushButton* btnSbscAut;
    QLineEdit* edtAC_CheckIO;
    QLineEdit* edtStat_CheckIO;
    QPushButton* btnCheckIO;
    QPlainTextEdit* memBStream;
    QPushButton* btnSendBStr;
    QComboBox* cbDefStr;
    QPushButton* btnDefStr;
    QPushButton* btnLogWnd;

private:
    void send(const QString& text);

    SendCommand m_send;
};

} // namespace velmora
