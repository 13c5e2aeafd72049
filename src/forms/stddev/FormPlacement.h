#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace velmora {

// Where a standard list form goes when it is shown, and the texts of its grid printout.
class FormPlacement {
public:
    // A form of size form shown over a host control of the main window. control is the
    // control's geometry, anchor the screen position of (control's left, control's top plus a
    // caption's height) taken in the control's own coordinates. With fillHost the form is made
    // at least as large as the control and put at its left and its top plus a caption's
    // height; otherwise it is centred on the anchor and brought back to it where it would
    // stick out to the right or below.
    static QRect overHost(QSize form, const QRect& control, QPoint anchor, int captionHeight, bool fillHost);

    // Header lines and footer of the grid printout in the language of the system.
    struct PrintTexts {
        QStringList header;
        QString footer;
    };
    static PrintTexts printTexts(bool turkishSystem);
};

} // namespace velmora
