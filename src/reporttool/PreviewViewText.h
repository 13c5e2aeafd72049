#pragma once

#include "reporttool/GridPageSettings.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

// A saved view of the preview's grid, as one UTF-8 text: a marker line, the grid layout (an
// INI text with the view's sections, its filter and summaries) and the print settings.
struct PreviewViewText {
    QString layout;
    GridPageSettings page;

    QByteArray toBytes() const;
    // Reads a text written by toBytes; none for any other stream.
    static std::optional<PreviewViewText> fromBytes(const QByteArray& bytes);
};

// A stored view counts as present when it is longer than 10 bytes.
inline bool isViewFilled(const QByteArray& stream)
{
    return stream.size() > 10;
}

} // namespace velmora
