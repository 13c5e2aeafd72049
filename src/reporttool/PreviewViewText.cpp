/*
 * Packs the preview's layout text and its page settings into one stream and splits them again at
 * the settings' section line.
 */
#include "reporttool/PreviewViewText.h"

namespace velmora {
namespace {

const QByteArray kMarker = QByteArrayLiteral("VelmoraPreviewView 1\r\n");
// Where the print settings begin: GridPageSettings' own section line.
const QByteArray kPageStart = QByteArrayLiteral("\r\n[VelmoraGridPage]");
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

QByteArray PreviewViewText::toBytes() const
{
    QByteArray page = this->page.toBytes();
    // Left in, the mark would stand between the line break and the section name, and kPageStart
    // would not be found.
    if (page.startsWith(kBom))
        page.remove(0, kBom.size());
    QByteArray text = layout.toUtf8();
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    return kMarker + text + "\r\n" + page;
}

std::optional<PreviewViewText> PreviewViewText::fromBytes(const QByteArray& bytes)
{
    if (!bytes.startsWith(kMarker))
        return std::nullopt;
    // The last match is taken, as the layout before it may hold the same line.
    const qsizetype pageAt = bytes.lastIndexOf(kPageStart);
    if (pageAt < kMarker.size())
        return std::nullopt;
    PreviewViewText view;
    // Skips the line break and puts back the mark that GridPageSettings::fromBytes requires.
    if (!view.page.fromBytes(kBom + bytes.mid(pageAt + 2)))
        return std::nullopt;
    // A layout saved without a final line break comes back with one.
    view.layout = QString::fromUtf8(bytes.mid(kMarker.size(), pageAt - kMarker.size()));
    return view;
}

} // namespace velmora
