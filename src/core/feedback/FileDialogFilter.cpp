/*
 * Rewrites a file dialog's filter into entries of the form "description (patterns)" joined by
 * ";;". A "|" anywhere selects the paired form; otherwise the text is split at ";;" and treated as
 * Qt's own form or as bare patterns. Both ways end in entry(), which normalises the patterns and
 * settles which parentheses stay in the description.
 */
#include "core/feedback/FileDialogFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {

namespace {

QStringList qtPatterns(const QStringList& patterns)
{
    QStringList out;
    for (QString pattern : patterns) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // Tested after "*.*" has become "*", so "*.*;*" yields a single "*".
        if (!pattern.isEmpty() && !out.contains(pattern))
            out << pattern;
    }
    return out;
}

// One entry: the description with its patterns in parentheses at its end, where Qt reads them.
QString entry(QString description, const QStringList& given)
{
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    description = description.trimmed();
    QStringList patterns = qtPatterns(given);
    const QRegularExpressionMatch shown = shownPatterns.match(description);
    if (shown.hasMatch()) {
        const QStringList inDescription = qtPatterns(shown.captured(1).split(QRegularExpression(QStringLiteral("[ ;]"))));
        description.truncate(shown.capturedStart());
        // With no patterns given, those in the description are used: "Metin (*.*)" becomes "Metin
        // (*)". When both exist and differ, the description's own parentheses are put back before
        // the real list: "Rapor (A4)|*.rpt" gives "Rapor (A4) (*.rpt)". When they are equal, the
        // list appears once.
        if (patterns.isEmpty())
            patterns = inDescription;
        else if (!inDescription.isEmpty() && inDescription != patterns)
            description += QStringLiteral(" (") + inDescription.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (patterns.isEmpty())
        return description;
    const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return description.isEmpty() ? list : description + QLatin1Char(' ') + list;
}

} // namespace

QString qtFileDialogFilter(const QString& filter)
{
    QStringList entries;
    if (filter.contains(QLatin1Char('|'))) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        // Parts are taken in twos; a last description without a partner gets an empty pattern
        // list, so entry() falls back on the patterns in its text.
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            const QStringList patterns = i + 1 < parts.size() ? parts.at(i + 1).split(QLatin1Char(';')) : QStringList();
            const QString one = entry(parts.at(i), patterns);
            if (!one.isEmpty())
                entries << one;
        }
        return entries.join(QStringLiteral(";;"));
    }
    for (const QString& given : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // Without parentheses Qt reads the whole entry as patterns separated by blanks.
        const QString one = given.contains(QLatin1Char('('))
            ? entry(given, {})
            : entry(QString(), given.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!one.isEmpty())
            entries << one;
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace velmora
