#pragma once

#include "reports/band/AlanR.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace velmora {

// The reading half of a text layout's conversion into a report page: the layout's lines, its
// title line and the fields of its detail line, with the scale from layout characters to
// page units. The state outlives a run, as the front end keeps it for all its forms.
class LayoutConversion {
public:
    static constexpr int kMaxFields = 51;
    // Page width in report units for a portrait and a landscape page; a detail line of more
    // than kPortraitLimit characters turns the page.
    static constexpr int kPortraitWidth = 718;
    static constexpr int kLandscapeWidth = 1060;
    static constexpr int kPortraitLimit = 139;

    // The field name of a ".NN" marker: the name of the bound data's field of that index,
    // empty when there is none.
    using FieldNameAt = std::function<QString(int index)>;

    std::array<AlanR, kMaxFields> Alanlar;
    QStringList DizaynSatirlari;
    QString RaporBasligi;
    QString GrupAlani;
    int SonAlan = -1;
    double GenislikOrani = 0;

    // The layout's lines from the file; AppError "<path> Form Dosyasi Bulunamadi" (the tail
    // translated) when it cannot be read, leaving the earlier lines as they were.
    void DizayniOku(const QString& path, const std::function<QString(const QString&)>& translate);
    void AlanlariSifirla();
    // Title and fields from DizaynSatirlari, up to the line of the data marker.
    void AlanlariBelirle(const FieldNameAt& fieldNameAt);
    // Parses one detail line against its heading line into the field table from entry 0.
    // Markers past the table's end are left out.
    void ParseTsrLine(QString detail, QString heading, const FieldNameAt& fieldNameAt);

    // Sum of the widths of the named fields.
    int totalWidth() const;
    bool landscape() const { return totalWidth() > kPortraitLimit; }
    // Sets GenislikOrani from the named fields' widths.
    void computeScale();
    // A column's width on the page: its characters times the scale, halves to the even neighbour.
    int columnWidth(const AlanR& field) const;

    // The single front-end instance.
    static LayoutConversion& shared();
};

} // namespace velmora
