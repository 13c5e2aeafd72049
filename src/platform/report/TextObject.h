#pragma once

#include "platform/report/ReportNode.h"
#include "platform/report/ReportStyle.h"

namespace velmora::report {

// A text object (also the dot-matrix one): text with "[...]" expressions, font, colours,
// alignment, frame, fill, wrapping, growth, display format, hidden zeros and a highlight.
class TextObject : public ReportNode {
public:
    enum class HAlign { Left, Right, Center, Justify };
    enum class VAlign { Top, Bottom, Center };
    // Growth: fixed, grows to fit its text, or grows to the tallest object of its band.
    enum class Stretch { None, ActualHeight, MaxHeight };
    enum class FormatKind { Text, Numeric, DateTime, Boolean };

    using ReportNode::ReportNode;

    bool isDotMatrix() const { return kind() == NodeKind::DotMatrixText; }

    QString text() const { return attribute(QStringLiteral("Text")); }
    void setText(const QString& text) { setAttribute(QStringLiteral("Text"), text); }

    ReportFont font() const { return ReportFont::read(*this); }
    void setFont(const ReportFont& font) { font.write(*this); }
    QColor fillColor() const { return readColor(*this, QStringLiteral("Color")); }
    void setFillColor(const QColor& color) { writeColor(*this, QStringLiteral("Color"), color); }
    ReportFrame frame() const { return ReportFrame::read(*this); }
    void setFrame(const ReportFrame& frame) { frame.write(*this); }

    HAlign hAlign() const;
    void setHAlign(HAlign align);
    VAlign vAlign() const;
    void setVAlign(VAlign align);
    bool wordWrap() const { return flag(QStringLiteral("WordWrap"), true); }
    void setWordWrap(bool on) { setFlag(QStringLiteral("WordWrap"), on); }
    Stretch stretch() const;
    void setStretch(Stretch stretch);

    FormatKind formatKind() const;
    void setFormatKind(FormatKind kind);
    QString formatString() const { return attribute(QStringLiteral("DisplayFormat.FormatStr")); }
    void setFormatString(const QString& format) { setAttribute(QStringLiteral("DisplayFormat.FormatStr"), format); }
    // Separators of numeric formats; a null character: the regional one.
    QChar decimalSeparator() const;
    QChar thousandSeparator() const;
    bool hideZeros() const { return flag(QStringLiteral("HideZeros")); }
    void setHideZeros(bool on) { setFlag(QStringLiteral("HideZeros"), on); }

    // Highlight: while the condition holds, its font and fill colour replace the object's.
    QString highlightCondition() const { return attribute(QStringLiteral("Highlight.Condition")); }
    void setHighlightCondition(const QString& c) { setAttribute(QStringLiteral("Highlight.Condition"), c); }
    ReportFont highlightFont() const { return ReportFont::read(*this, QStringLiteral("Highlight.")); }
    void setHighlightFont(const ReportFont& f) { f.write(*this, QStringLiteral("Highlight.")); }
    QColor highlightColor() const { return readColor(*this, QStringLiteral("Highlight.Color")); }
    void setHighlightColor(const QColor& c) { writeColor(*this, QStringLiteral("Highlight.Color"), c); }
};

} // namespace velmora::report
