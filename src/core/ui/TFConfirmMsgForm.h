#pragma once

#include "core/feedback/Prompter.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velmora {

// The message dialog of every information, warning, error and yes/no question. Children
// carry the names code and tests look for: lblmsg, Image1..Image4, BtnPost, btnNo,
// btnCancel, Panel1, BitBtn1, cxScrollBox1, cxScrollBox2, pTop, pBottom, pLeft, pRight.
class TFConfirmMsgForm : public QDialog {
    Q_OBJECT
public:
    explicit TFConfirmMsgForm(QWidget* parent = nullptr);

    // Creates the dialog, shows it modally, frees it; returns the modal result.
    static int execute(const MessageDialogRequest& request);

    // Text, buttons, icon and frame for one request.
    void prepare(const MessageDialogRequest& request);

    // The message as the caller passed it; the caption editor keys the dictionary by it.
    QString OrgMsg;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void fitToMessage();
    void arrange();
    void copyMessage();

    QScrollArea* m_outerBox = nullptr;
    QWidget* m_content = nullptr;
    QScrollArea* m_messageBox = nullptr;
    QWidget* m_messageHost = nullptr;
    QLabel* m_lblmsg = nullptr;
    QLabel* m_images[4] = {};
    QPushButton* m_btnPost = nullptr;
    QPushButton* m_btnNo = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QFrame* m_panel1 = nullptr;
    QToolButton* m_copyButton = nullptr;
    QFrame* m_edges[4] = {};
    int m_outerRange = 0;
    bool m_bringToFront = false;
};

} // namespace velmora
