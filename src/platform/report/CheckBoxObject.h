#pragma once

#include "platform/report/LibraryObject.h"
#include "platform/report/ReportStyle.h"

namespace velmora::report {

// A check box: checked by its "Checked" flag or by a true value of its expression or field;
// a cross, a check mark, a plus or a line cross in its check colour, inside its frame.
class CheckBoxObject : public LibraryObject {
public:
    enum class Mark { Cross, Check, LineCross, Plus };

    using LibraryObject::LibraryObject;

    bool checked() const { return flag(QStringLiteral("Checked"), true); }
    void setChecked(bool on) { setFlag(QStringLiteral("Checked"), on); }
    Mark checkStyle() const;
    void setCheckStyle(Mark mark);
    QColor checkColor() const { return readColor(*this, QStringLiteral("CheckColor"), Qt::black); }
    ReportFrame frame() const { return ReportFrame::read(*this); }

    // Empty without an expression or field: the flag decides then.
    QString valueText() const override { return boundValueText(); }
    QImage draw(const QString& value, const QSizeF& size, double scale) const override;
    // Whether a value text counts as checked ("1", "True", "Evet"; an empty one: the flag).
    bool isChecked(const QString& value) const;
};

} // namespace velmora::report
