/*
 * Plain calculations on the arguments: no widget is moved here, the caller applies the rectangle
 * and the texts it gets back.
 */
#include "forms/stddev/FormPlacement.h"

#include <algorithm>

namespace velmora {

QRect FormPlacement::overHost(QSize form, const QRect& control, QPoint anchor, int captionHeight, bool fillHost)
{
    if (fillHost) {
        return QRect(control.left(), control.top() + captionHeight, std::max(form.width(), control.width()),
                     std::max(form.height(), control.height()));
    }
    int left = anchor.x() + (control.width() - form.width()) / 2;
    int top = (control.height() - form.height()) / 2 + anchor.y() / 2;
    // True just when the form is wider than the control. A control 800 wide with the anchor at x
    // 100 and a form 1000 wide give left 0; 1000 passes 900, so left becomes 100.
    if (left + form.width() > anchor.x() + control.width())
        left = anchor.x();
    if (top + form.height() > anchor.y() + control.height())
        top = anchor.y();
    return QRect(QPoint(left, top), form);
}

FormPlacement::PrintTexts FormPlacement::printTexts(bool turkishSystem)
{
    if (turkishSystem)
        return {{QStringLiteral("[Tarih Yazdırma]"), QStringLiteral("[Saat Yazdırma]")},
                QStringLiteral("[Sayfa #] / [Toplam Sayfalar]")};
    return {{QStringLiteral("[Date Printed]"), QStringLiteral("[Saat Yazdırma]")},
            QStringLiteral("[Page #] / [Total Pages]")};
}

} // namespace velmora
