#pragma once

#include "platform/report/DesignVocabulary.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::report {

class Report;
class ReportBand;
class ReportNode;
class ReportPage;

// What the design editor changes in a design, without widgets: new designs, bands and objects
// added and removed, properties set from their texts (checked first: a bad value changes
// nothing and says why), objects moved, the page's paper and margins, the variables.
class DesignEditing {
public:
    // The properties the editor's table shows, in its order.
    enum class Property {
        Name, Left, Top, Width, Height, Text, FontName, FontSize, FontBold, FontColor, HAlign, VAlign,
        FrameSides, FrameWidth, FillColor, DisplayFormat, Highlight, DataSet, Condition, Visible, StartNewPage
    };
    // The design's own name of a property ("Left"), and the Turkish caption the editor shows
    // for it ("Sol").
    static QString propertyName(Property property);
    static QString propertyCaption(Property property);
    static QList<Property> propertiesOf(const ReportNode& node);
    // A value of a fixed list: the text the design stores and the caption shown for it.
    struct FixedValue {
        QString value;
        QString caption;
    };
    // The fixed values of a property (yes or no, alignments); empty for a free value. setValue
    // takes a stored value or its caption.
    static QList<FixedValue> fixedValues(Property property);

    // The font families a font property may name; the system's when not set.
    using FontFamilies = std::function<bool(const QString& family)>;

    explicit DesignEditing(Report& design, FontFamilies fontKnown = {});

    // A new design: a data page and one A4 portrait page with 10 mm margins, Arial 10 for
    // its objects.
    static void newDesign(Report& design);

    ReportBand* addBand(ReportPage& page, BandKind kind);
    // Text, picture, line and shape objects; a band's width and a default height.
    ReportNode* addObject(ReportNode& band, NodeKind kind);
    bool remove(ReportNode& node);

    QString value(const ReportNode& node, Property property) const;
    // Sets a property from its text; an error text (and nothing changed) when the value does not fit.
    QString setValue(ReportNode& node, Property property, const QString& text);
    // Moves an object by report pixels, never before its band's top left corner.
    void move(ReportNode& node, double dx, double dy);

    // Paper (millimetres), orientation and margins of a page.
    QString setPaper(ReportPage& page, double widthMm, double heightMm, bool landscape);
    QString setMargins(ReportPage& page, double left, double top, double right, double bottom);

    // The variables the editor offers: SQLD, MFIELD, DFIELD and those the design has.
    QStringList variableNames() const;

private:
    Report& m_design;
    FontFamilies m_fontKnown;
};

} // namespace velmora::report
