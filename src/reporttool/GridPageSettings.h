#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

struct GridPrintSettings;

// The page of the report grid's print: paper, orientation, margins and header and footer
// distances in thousandths of a millimetre, and the titles of the page header and footer.
// Kept in a definition's PAGEDESIGN as a text of ours.
struct GridPageSettings {
    int paperWidth = 210000; // as for portrait
    int paperHeight = 297000;
    bool landscape = true;
    int marginLeft = 8000;
    int marginTop = 8000;
    int marginRight = 8000;
    int marginBottom = 8000;
    int headerDistance = 6350;
    int footerDistance = 6350;
    QString headerLeft, headerCenter, headerRight;
    QString footerLeft, footerCenter, footerRight;

    // The paper's width as it is turned, in thousandths of a millimetre.
    int orientedWidth() const { return landscape ? paperHeight : paperWidth; }

    // The grid printer's page: these margins, or all four at margin when one is given.
    GridPrintSettings printSettings(double margin = -1) const;

    QByteArray toBytes() const;
    // Reads a text written by toBytes; false (and nothing changed) for any other stream.
    bool fromBytes(const QByteArray& bytes);
    bool operator==(const GridPageSettings&) const = default;
};

} // namespace velmora
