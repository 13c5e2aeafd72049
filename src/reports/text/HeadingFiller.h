#pragma once

#include <QString>

namespace velmora {

struct LayoutFillState;
class ReportRowSource;

// Fills the placeholders of a heading or closing line of a text layout from the keywords
// and the current record of the master rows.
class HeadingFiller {
public:
    explicit HeadingFiller(LayoutFillState& state) : m_state(state) {}

    // master may be null: every field then prints "UNDEFINED".
    QString fill(const QString& line, ReportRowSource* master);

private:
    // The value of a keyword; false when the name is not one.
    bool keywordValue(const QString& name, QString* value);

    LayoutFillState& m_state;
};

} // namespace velmora
