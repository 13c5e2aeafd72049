#pragma once

#include <QColor>
#include <QFont>
#include <optional>

namespace velmora {

// A look of the grid that a generated design takes over: fill, font and text colour.
struct GridStyle {
    QColor color;
    QFont font;
    QColor textColor;
};

// The grid's style slots the generator reads; an empty slot is no style.
struct GridStyles {
    std::optional<GridStyle> Background, Content, ContentEven, ContentOdd, Footer, Group,
        GroupFooterSortedSummary, Header;
};

// The "DevExpress" style sheet every report grid wears (Arial 9 points): the slots a
// generated design takes its fills and fonts from.
GridStyles DevExpressGridStyles();

} // namespace velmora
