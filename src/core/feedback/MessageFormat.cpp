/*
 * Expands a message pattern in one pass from left to right: plain characters are copied, and each
 * placeholder is parsed by readSpec, turned into text by render and then padded to its width.
 * Arguments are used strictly in order, one for each placeholder that is accepted. The position
 * moves past whatever was parsed even when it is rejected, so the loop always ends.
 */
#include "core/feedback/MessageFormat.h"

#include "platform/FormatSettings.h"

namespace velmora {

namespace {

struct Spec {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

// Reads "-", width, ".precision" and the type after a '%' at pos; returns false when the
// text there is not a placeholder.
bool readSpec(const QString& pattern, qsizetype& pos, Spec& spec)
{
    // Wider than any message: a width or precision past it (a dictionary entry such as
    // "%2000000000s") is no placeholder, where it would ask for gigabytes of blanks.
    constexpr int MaximumWidth = 1000;
    // Stays false once any number is too large, yet parsing goes on to the type character, so the
    // caller can copy the whole rejected placeholder as written.
    bool fits = true;
    auto readNumber = [&](int& into) {
        const qsizetype start = pos;
        while (pos < pattern.size() && pattern[pos].isDigit())
            ++pos;
        // Without digits the target keeps its earlier value: -1 for an absent width, 0 for a
        // precision given as a bare point.
        if (pos > start) {
            bool ok = false;
            into = pattern.mid(start, pos - start).toInt(&ok);
            fits = fits && ok && into <= MaximumWidth;
        }
    };
    if (pos < pattern.size() && pattern[pos] == QLatin1Char('-')) {
        spec.leftAlign = true;
        ++pos;
    }
    readNumber(spec.width);
    if (pos < pattern.size() && pattern[pos] == QLatin1Char('.')) {
        ++pos;
        spec.precision = 0;
        readNumber(spec.precision);
    }
    if (pos >= pattern.size())
        return false;
    spec.type = pattern[pos].toLower();
    ++pos;
    return fits && QStringLiteral("duxsfng").contains(spec.type);
}

QString render(const Spec& spec, const QVariant& arg)
{
    switch (spec.type.unicode()) {
    case 'd':
    case 'u': {
        // The sign is set aside so that zeros go between it and the digits: "%5.3d" with -7 gives
        // "007", then "-007", and FormatMessage pads that to " -007".
        QString digits = QString::number(qAbs(arg.toLongLong()));
        if (spec.precision > digits.size())
            digits = digits.rightJustified(spec.precision, QLatin1Char('0'));
        return arg.toLongLong() < 0 ? QLatin1Char('-') + digits : digits;
    }
    case 'x': {
        QString digits = QString::number(arg.toULongLong(), 16).toUpper();
        if (spec.precision > digits.size())
            digits = digits.rightJustified(spec.precision, QLatin1Char('0'));
        return digits;
    }
    case 's': {
        const QString text = arg.toString();
        // For text the precision is a maximum length: "%.3s" with "Rapor" gives "Rap".
        return spec.precision >= 0 ? text.left(spec.precision) : text;
    }
    case 'f':
        return formatFixed(arg.toDouble(), spec.precision >= 0 ? spec.precision : 2);
    case 'n':
        return formatNumber(arg.toDouble(), spec.precision >= 0 ? spec.precision : 2);
    // Only 'g' arrives here, as readSpec lets no other type through.
    default:
        return formatGeneral(arg.toDouble());
    }
}

} // namespace

QString FormatMessage(const QString& pattern, const QVariantList& args)
{
    QString out;
    out.reserve(pattern.size());
    qsizetype next = 0;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c != QLatin1Char('%')) {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 < pattern.size() && pattern[pos + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            pos += 2;
            continue;
        }
        const qsizetype start = pos;
        ++pos;
        Spec spec;
        // readSpec runs first and moves pos, so the copy below covers exactly what it read. In
        // "100% tam" the blank is taken as the type and refused, and "% " is copied unchanged. No
        // argument is used up, so the next valid placeholder still gets it.
        if (!readSpec(pattern, pos, spec) || next >= args.size()) {
            out += pattern.mid(start, pos - start);
            continue;
        }
        QString text = render(spec, args[next++]);
        // An absent width is -1 and never exceeds the size; text longer than the width is not cut.
        if (spec.width > text.size())
            text = spec.leftAlign ? text.leftJustified(spec.width) : text.rightJustified(spec.width);
        out += text;
    }
    return out;
}

} // namespace velmora
