#pragma once

#include "platform/report/ReportStyle.h"

#include <QString>

namespace velmora::report {

// How tall a text is when laid into a width: the engine asks it to grow objects with their text.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap) const = 0;
};

// The text laid out as the painter lays it, in report pixels (96 per inch), gaps included; an
// estimate without a GUI application.
class FontTextMeasurer final : public TextMeasurer {
public:
    double textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap) const override;
};

} // namespace velmora::report
