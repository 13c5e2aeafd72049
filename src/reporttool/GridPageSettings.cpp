/*
 * Keeps the print page of the report grid as INI text and turns it into the grid printer's
 * settings. toBytes and fromBytes are a pair: they share the section, the key names and a leading
 * mark by which a stream is recognised. printSettings changes the stored thousandths into
 * millimetres and gathers the titles on the right of the page.
 */
#include "reporttool/GridPageSettings.h"

#include "platform/IniFile.h"
#include "platform/grid/GridReport.h"

namespace velmora {
namespace {

const QString kSection = QStringLiteral("VelmoraGridPage");
// The UTF-8 byte order mark and the section line. fromBytes refuses a stream that does not start
// with exactly these bytes, so toBytes has to produce them first, and the name must stay equal to
// kSection.
const QByteArray kMark = QByteArrayLiteral("\xEF\xBB\xBF[VelmoraGridPage]");

} // namespace

QByteArray GridPageSettings::toBytes() const
{
    IniFile ini = IniFile::fromText(QString());
    const auto number = [&](const char* key, int value) { ini.writeInteger(kSection, QString::fromLatin1(key), value); };
    const auto text = [&](const char* key, const QString& value) { ini.writeString(kSection, QString::fromLatin1(key), value); };
    number("PaperWidth", paperWidth);
    number("PaperHeight", paperHeight);
    ini.writeBool(kSection, QStringLiteral("Landscape"), landscape);
    number("MarginLeft", marginLeft);
    number("MarginTop", marginTop);
    number("MarginRight", marginRight);
    number("MarginBottom", marginBottom);
    number("HeaderDistance", headerDistance);
    number("FooterDistance", footerDistance);
    text("HeaderLeft", headerLeft);
    text("HeaderCenter", headerCenter);
    text("HeaderRight", headerRight);
    text("FooterLeft", footerLeft);
    text("FooterCenter", footerCenter);
    text("FooterRight", footerRight);
    return QByteArray("\xEF\xBB\xBF") + ini.text().toUtf8();
}

bool GridPageSettings::fromBytes(const QByteArray& bytes)
{
    if (!bytes.startsWith(kMark))
        return false;
    // Skips the three bytes of the byte order mark, so that the INI text starts at the section
    // line.
    const IniFile ini = IniFile::fromText(QString::fromUtf8(bytes.mid(3)));
    // Reading goes into a fresh object: a missing number falls back to the default page, not to
    // what this object held before.
    GridPageSettings s;
    const auto number = [&](const char* key, int fallback) {
        return ini.readInteger(kSection, QString::fromLatin1(key), fallback);
    };
    const auto text = [&](const char* key) { return ini.readString(kSection, QString::fromLatin1(key)); };
    s.paperWidth = number("PaperWidth", s.paperWidth);
    s.paperHeight = number("PaperHeight", s.paperHeight);
    s.landscape = ini.readBool(kSection, QStringLiteral("Landscape"), s.landscape);
    s.marginLeft = number("MarginLeft", s.marginLeft);
    s.marginTop = number("MarginTop", s.marginTop);
    s.marginRight = number("MarginRight", s.marginRight);
    s.marginBottom = number("MarginBottom", s.marginBottom);
    s.headerDistance = number("HeaderDistance", s.headerDistance);
    s.footerDistance = number("FooterDistance", s.footerDistance);
    s.headerLeft = text("HeaderLeft");
    s.headerCenter = text("HeaderCenter");
    s.headerRight = text("HeaderRight");
    s.footerLeft = text("FooterLeft");
    s.footerCenter = text("FooterCenter");
    s.footerRight = text("FooterRight");
    // A paper without a positive size is refused before the assignment, so a failed read leaves
    // the object as it was.
    if (s.paperWidth <= 0 || s.paperHeight <= 0)
        return false;
    *this = s;
    return true;
}

// A negative margin means the stored ones; 0 is a real margin and sets all four sides to none.
// Dividing by 1000.0 keeps the fraction: 6350 becomes 6.35 mm.
GridPrintSettings GridPageSettings::printSettings(double margin) const
{
    const GridPageSettings& s = *this;
    GridPrintSettings page;
    // The size is passed as for portrait, with the turn in the landscape flag. Swapping the sides
    // here as well would count the turn twice.
    page.paperMm = QSizeF(s.paperWidth / 1000.0, s.paperHeight / 1000.0);
    page.landscape = s.landscape;
    page.marginsMm = margin >= 0 ? QMarginsF(margin, margin, margin, margin)
                                 : QMarginsF(s.marginLeft / 1000.0, s.marginTop / 1000.0, s.marginRight / 1000.0,
                                             s.marginBottom / 1000.0);
    page.headerMm = s.headerDistance / 1000.0;
    page.footerMm = s.footerDistance / 1000.0;
    // The printed page has its texts on the right: the titles over the page one a line, the
    // footer's before the page number.
    for (const QString& title : {s.headerLeft, s.headerCenter, s.headerRight}) {
        if (!title.isEmpty())
            page.headerRight.append(title);
    }
    QStringList footer;
    for (const QString& title : {s.footerLeft, s.footerCenter, s.footerRight}) {
        if (!title.isEmpty())
            footer.append(title);
    }
    // Added last and without a condition, so the footer is never empty. A single title "A" gives
    // "A", three blanks and then the page text.
    footer.append(QStringLiteral("Sayfa : [Sayfa #]/[Toplam Sayfalar]"));
    page.footerRight = footer.join(QStringLiteral("   "));
    return page;
}

} // namespace velmora
