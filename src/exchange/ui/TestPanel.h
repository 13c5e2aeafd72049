#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace velmora {

// The hidden test controls (Panel5): Button1 puts the frame line typed in Edit1 into the frame
// list, where the dispatcher hands it on at its next tick like a received frame;
// btnTestConnect connects on the one-digit port typed in MaskEdit1.
class TestPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& line)> addFrameLine;
        // Connects on COM<port> and shows the outcome as the connect button does.
        std::function<void(int port)> connectOn;
    };

    static inline const QString SampleFrameLine = QStringLiteral("S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>");

    explicit TestPanel(Actions actions, QWidget* parent = nullptr);

    void Button1Click();
    // Raises AppError when no port is typed; a port that is not a number is 1.
    void btnTestConnectClick();

    QPushButton* Button1;
    QLineEdit* Edit1;
    QPushButton* btnTestConnect;
    QLineEdit* MaskEdit1;

private:
    Actions m_actions;
};

} // namespace velmora
