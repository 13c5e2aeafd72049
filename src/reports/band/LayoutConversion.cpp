/*
 * Turns the lines of a text layout into a title, a group field and a table of columns, then scales
 * character widths to page units. A run goes through DizayniOku, AlanlariBelirle and computeScale
 * before columnWidth means anything. The steps hand over to each other through public members:
 * DizaynSatirlari feeds the parser, the parser fills Alanlar and SonAlan, and the scale is worked
 * out from those. Positions in the parser count from 1, with 0 for not found.
 */
#include "reports/band/LayoutConversion.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QFile>

#include <cmath>

namespace velmora {

namespace {

// Upper case of the letters a to z only, as the layouts' titles are matched.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

bool containsAny(const QString& text, std::initializer_list<const char16_t*> needles)
{
    for (const char16_t* needle : needles) {
        if (text.contains(QString::fromUtf16(needle)))
            return true;
    }
    return false;
}

// Columns from..to (from 1, both included) of text; blanks past its end.
QString columns(const QString& text, int from, int to)
{
    if (to < from)
        return QString();
    return text.mid(from - 1, to - from + 1);
}

// Replaces columns from..to of text, padding a short text with blanks so the columns exist.
void replaceColumns(QString& text, int from, int to, const QString& with)
{
    if (text.size() < to)
        text = text.leftJustified(to, QLatin1Char(' '));
    text.replace(from - 1, to - from + 1, with);
}

bool rightAligned(QChar c)
{
    return QStringLiteral(">+~$€|").contains(c);
}

QString fieldNameOfMarker(QString marker)
{
    const bool precision = marker.contains(QLatin1Char('~')) || marker.contains(QLatin1Char('|'));
    // The digit after the sign is a count of decimals, not part of the name: "[|3PRICE]" becomes
    // "[|PRICE]" here and "PRICE" at the end.
    if (precision && marker.size() > 2 && marker.at(2) >= QLatin1Char('1') && marker.at(2) <= QLatin1Char('9'))
        marker.remove(2, 1);
    // Only an underscore in the first two positions goes, so one inside a name such as
    // "[STOK_ADI]" stays. Running downwards keeps a removal from shifting the position still to be
    // tested.
    for (int i = std::min<int>(1, int(marker.size()) - 1); i >= 0; --i) {
        if (marker.at(i) == QLatin1Char('_'))
            marker.remove(i, 1);
    }
    marker.remove(QLatin1Char('$'));
    marker.remove(QChar(0x20AC));
    // A colon goes together with the character after it, so "[NAME:3]" yields "NAME".
    for (qsizetype i = marker.indexOf(QLatin1Char(':')); i >= 0; i = marker.indexOf(QLatin1Char(':')))
        marker.remove(i, 2);
    QString name;
    for (QChar c : marker) {
        if (!QStringLiteral(">~|^+ []").contains(c))
            name.append(c);
    }
    return name;
}

} // namespace

LayoutConversion& LayoutConversion::shared()
{
    static LayoutConversion conversion;
    return conversion;
}

void LayoutConversion::DizayniOku(const QString& path, const std::function<QString(const QString&)>& translate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(path + translate(QStringLiteral(" Form Dosyasi Bulunamadi")));
    const QString text = CodePage::decodeFileText(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A file ending in a line break splits into one extra empty string; just that one is dropped,
    // and blank lines before it stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    DizaynSatirlari = lines;
}

void LayoutConversion::AlanlariSifirla()
{
    Alanlar.fill(AlanR());
}

void LayoutConversion::AlanlariBelirle(const FieldNameAt& fieldNameAt)
{
    RaporBasligi.clear();
    for (int i = 0; i < DizaynSatirlari.size(); ++i) {
        const QString& line = DizaynSatirlari.at(i);
        // The heading stands two lines above its detail line: a detail at index 5 takes index 3.
        // The first three lines get an empty heading.
        const QString heading = i < 3 ? QString() : DizaynSatirlari.at(i - 2);
        const QString upper = asciiUpper(line);
        const bool braces = line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
        // The last matching line before the stop wins, since each match overwrites RaporBasligi. A
        // line holding both braces is a detail line and is kept out of this test, as a field name
        // might contain one of the words.
        if (!braces
            && containsAny(upper, {u"LİSTESİ", u"R A P O R U", u"RAPORU", u"L İ S T E S İ", u"L I S T", u"LIST",
                                   u"R E P O R T", u"REPORT"}))
            RaporBasligi = line.trimmed();
        if (containsAny(upper, {u"A N A L İ Z İ", u"ANALİZİ", u"A N A L Y ", u"ANALY"}))
            RaporBasligi = line.trimmed();
        if (braces)
            ParseTsrLine(line, heading, fieldNameAt);
        // Tested last, so the marker's own line is still read for a title and for fields.
        if (line.contains(QLatin1String(">>>>>>>>>")))
            break;
    }
}

void LayoutConversion::ParseTsrLine(QString detail, QString heading, const FieldNameAt& fieldNameAt)
{
    // Both lines are cut to the same columns, braces included, so that a position found in the
    // detail line is valid in the heading line too.
    const int b = int(detail.indexOf(QLatin1Char('{'))) + 1;
    const int a = int(detail.indexOf(QLatin1Char('}'))) + 1;
    detail = columns(detail, b, a);
    heading = columns(heading, b, a);

    int r = 0;
    GrupAlani.clear();
    for (;;) {
        const int p = int(detail.indexOf(QLatin1Char('['))) + 1;
        // The "]" closing this marker: one standing before the "[" closes nothing.
        const int q = p > 0 ? int(detail.indexOf(QLatin1Char(']'), p)) + 1 : 0;
        if (p == 0 || q == 0 || r >= kMaxFields)
            break;
        AlanR& field = Alanlar[r];

        // A heading may begin left of its marker, so the start moves back to the nearest blank.
        // With the "[" at column 10 and the word starting at column 8, s goes 10, 9, 8 and stops
        // because column 7 is blank.
        int s = p;
        while (s > 1 && s - 2 < heading.size() && heading.at(s - 2) != QLatin1Char(' '))
            --s;
        field.KolonBaslik = columns(heading, s, q);

        const QString marker = columns(detail, p, q);
        const QChar c = marker.size() > 1 ? marker.at(1) : QChar();
        const QChar third = marker.size() > 2 ? marker.at(2) : QChar();
        field.Alignment = rightAligned(c) ? QStringLiteral("Right") : QStringLiteral("Left");
        if (QStringLiteral(">+~|").contains(c))
            field.DFormat = QStringLiteral("###,###");
        // The digit picks the decimals: "[~3KDV]" gives three, "[~KDV]" falls to the default of
        // two.
        if (c == QLatin1Char('~') || c == QLatin1Char('|')) {
            if (third == QLatin1Char('1'))
                field.DFormat = QStringLiteral("###,###.#");
            else if (third == QLatin1Char('3'))
                field.DFormat = QStringLiteral("###,###.###");
            else if (third == QLatin1Char('4'))
                field.DFormat = QStringLiteral("###,###.####");
            else
                field.DFormat = QStringLiteral("###,###.##");
        }
        if (c == QLatin1Char('$') || c == QChar(0x20AC))
            field.DFormat = QStringLiteral("###,###.##");
        field.AltToplam = c == QLatin1Char('+') || c == QLatin1Char('~') || c == QLatin1Char('$');
        // The brackets count towards the width, so "[>TUTAR ]" is a column of nine characters.
        field.GenisLik = q - p + 1;

        QString name = fieldNameOfMarker(marker);
        // ".05" asks for the field at index 5; characters that are no number ask for index 0. A
        // lookup that finds nothing leaves the name empty, and such an entry gets no column.
        if (name.startsWith(QLatin1Char('.'))) {
            bool ok = false;
            const int index = name.mid(1, 2).toInt(&ok);
            name = fieldNameAt ? fieldNameAt(ok ? index : 0) : QString();
        }
        field.AlanAdi = name;
        if (c == QLatin1Char('^'))
            GrupAlani = name;

        // Overwriting the marker removes its "[", which lets the next search find the following
        // one. Both lines get the same text, so a looked-up name longer than its marker shifts
        // them equally and their columns still correspond.
        const QString padded = name.leftJustified(q - p + 1, QLatin1Char(' '));
        replaceColumns(detail, p, q, padded);
        replaceColumns(heading, p, q, padded);
        SonAlan = r;
        ++r;
    }
}

int LayoutConversion::totalWidth() const
{
    int sum = 0;
    for (int i = 0; i <= SonAlan && i < kMaxFields; ++i) {
        if (!Alanlar[i].AlanAdi.isEmpty())
            sum += Alanlar[i].GenisLik;
    }
    return sum;
}

void LayoutConversion::computeScale()
{
    const int sum = totalWidth();
    const int page = sum <= kPortraitLimit ? kPortraitWidth : kLandscapeWidth;
    // Three units are set aside for each gap between columns, the same three AlanlariYarat adds.
    // With 100 characters and SonAlan 4 the scale is (718 - 12) / 100 = 7.06. A sum of 0 gives
    // scale 0 instead of a division by zero.
    GenislikOrani = sum > 0 ? double(page - 3 * SonAlan) / sum : 0;
}

int LayoutConversion::columnWidth(const AlanR& field) const
{
    const double x = field.GenisLik * GenislikOrani;
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest > 0.5)
        return int(down) + 1;
    if (rest < 0.5)
        return int(down);
    // Only an exact half arrives here: 10.5 becomes 10 and 11.5 becomes 12.
    return std::fmod(down, 2) == 0 ? int(down) : int(down) + 1;
}

} // namespace velmora
