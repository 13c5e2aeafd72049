#pragma once

#include "platform/report/LibraryObject.h"

namespace velmora::report {

// A bar code (Code 39, Code 128, EAN, UPC, interleaved 2 of 5, Codabar, ...) or a 2D code (QR,
// PDF417, Data Matrix, Aztec), encoded by libzint and painted from its vector output, scaled
// into the object. A value the code cannot hold prints as a crossed box with zint's reason.
class BarcodeObject : public LibraryObject {
public:
    using LibraryObject::LibraryObject;

    QString barType() const;
    void setBarType(const QString& type) { setAttribute(QStringLiteral("BarType"), type); }
    bool showText() const { return flag(QStringLiteral("ShowText"), true); }
    void setShowText(bool on) { setFlag(QStringLiteral("ShowText"), on); }
    QString text() const { return attribute(QStringLiteral("Text")); }
    void setText(const QString& text) { setAttribute(QStringLiteral("Text"), text); }

    // The bound field or expression, else the text (which may hold "[...]" expressions).
    QString valueText() const override;
    QImage draw(const QString& value, const QSizeF& size, double scale) const override;

    // The libzint symbology of a bar type name; 0 when the name is unknown.
    static int symbology(const QString& barType);
};

} // namespace velmora::report
