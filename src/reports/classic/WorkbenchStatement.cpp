#include "reports/classic/WorkbenchStatement.h"

#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace velmora::WorkbenchStatement {

bool IsRefused(const QString& statement)
{
    const QString upper = statement.toUpper();
    const auto has = [&](const char* word) { return upper.contains(QLatin1String(word)); };
    return has("USER") || (has("FOLYOISL") && (has("DELETE") || has("UPDATE"))) || has("CONFIG");
}

QString Prepare(const QString& statement, const QString& programDateLiteral)
{
    QString text = statement + QLatin1Char(' ');
    const QLatin1String word("BUGUN");
    for (const char* form : {" BUGUN ", "=BUGUN ", "=BUGUN)", ">BUGUN "}) {
        const QLatin1String pattern(form);
        for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at)) {
            text.replace(at + 1, word.size(), programDateLiteral + QLatin1Char(' '));
            at += 1 + programDateLiteral.size() + 1;
        }
    }
    return text;
}

bool ReadsInPages(const QString& statement)
{
    const QString upper = statement.toUpper();
    for (const char* word : {"JOIN", "UNION", "GROUP BY", "DISTINCT", "TOP ", "TRANSFORM"})
        if (upper.contains(QLatin1String(word)))
            return false;
    const qsizetype from = upper.indexOf(QLatin1String("FROM "));
    if (from < 0)
        return false;
    qsizetype end = upper.indexOf(QLatin1String(" WHERE "), from);
    if (end < 0)
        end = upper.indexOf(QLatin1String(" ORDER BY "), from);
    const QString tables = upper.mid(from, end < 0 ? -1 : end - from);
    return !tables.contains(QLatin1Char(',')) && !tables.contains(QLatin1Char('('));
}

QString TypeName(FieldKind kind, int size)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::WideString: return QStringLiteral("String(%1)").arg(size);
    case FieldKind::SmallInt: return QStringLiteral("SmallInt");
    case FieldKind::Integer: return QStringLiteral("Integer");
    case FieldKind::Word: return QStringLiteral("Word");
    case FieldKind::Boolean: return QStringLiteral("Boolean");
    case FieldKind::Float: return QStringLiteral("Float");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return QStringLiteral("Date");
    case FieldKind::Blob: return QStringLiteral("Byte");
    case FieldKind::AutoInc: return QStringLiteral("AutoNumber");
    case FieldKind::Memo:
    case FieldKind::WideMemo: return QStringLiteral("Memo");
    case FieldKind::LargeInt: return QStringLiteral("LargeInt");
    default: return QStringLiteral("UnKnown");
    }
}

QStringList TableStructure(const QString& table, const DataSet& dataSet)
{
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    for (int f = 0; f < dataSet.fieldCount(); ++f) {
        const DataField& field = dataSet.field(f);
        lines << field.fieldName().leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" :  ")
                     + TypeName(field.kind(), field.size());
    }
    return lines;
}

} // namespace velmora::WorkbenchStatement
