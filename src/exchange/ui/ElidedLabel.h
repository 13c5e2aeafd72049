#pragma once

#include <QLabel>

namespace velmora {

// A label whose text, where it is wider than the label, ends in "…" at the label's width, so a
// cut text never reads as a whole one. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
