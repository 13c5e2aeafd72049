#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QTimer;

namespace velmora {

// The wait overlay: a small borderless window on top of everything with a picture and one
// line of text. One at a time, held with a nesting count: ShowWait with inc counts a level,
// CloseWait counts one down and closes the overlay at zero. A double-click on it closes one
// level. Everything runs on the user-interface thread.
class TFLoadingForm : public QWidget {
    Q_OBJECT
public:
    explicit TFLoadingForm(QWidget* parent = nullptr);

    // Shows the overlay, or updates its text, with the translation of text; inc counts one
    // nesting level.
    static void ShowWait(const QString& text, bool inc);
    // Counts down one level; closes the overlay at zero. Nothing when none is shown.
    static void CloseWait();
    // Starts the overlay's timer: every two seconds one level is closed.
    static void IdleApp();
    // An overlay is held.
    static bool isShowing();
    // While showing: keeps the overlay above every window, or not.
    static void SetOnTop(bool onTop);
    // The overlay held, or nullptr.
    static TFLoadingForm* current();

    QGroupBox* cxGroupBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblMessage = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora
