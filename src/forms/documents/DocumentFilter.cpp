/*
 * Converts "|"-separated filter pairs to the form a Qt file dialog reads, and splits ";" lists
 * into single patterns.
 */
#include "forms/documents/DocumentFilter.h"

namespace velmora {

const QString& DocumentFilter::defaultFilter()
{
    static const QString filter = QStringLiteral(
        "Word Belge|*.doc*|Excel Belge|*.xls*|Resim Belge|*.jpg|Resim Belge|*.png|Text Belge|*.txt|PDF|*.pdf");
    return filter;
}

QString DocumentFilter::toDialogFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList entries;
    // The i + 1 bound passes over a last part that has no partner: "PDF|*.pdf|Text" gives one
    // entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = nameFilters(parts[i + 1]);
        // A mask such as " ; " holds no pattern, and its entry would end in "()".
        if (patterns.isEmpty())
            continue;
        entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

QStringList DocumentFilter::nameFilters(const QString& mask)
{
    QStringList result;
    for (const QString& pattern : mask.split(u';')) {
        if (!pattern.trimmed().isEmpty())
            result << pattern.trimmed();
    }
    return result;
}

} // namespace velmora
