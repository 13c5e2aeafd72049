/*
 * Turns the form's condition rows, free condition, sort and group into the SQL a report runs.
 * BuildReportWhere first lets refuse stop a forbidden statement, then joins the conditions with
 * AND, adds them to the statement and sets the order last. The SQL is put together as text, so
 * field names must pass isColumnName and row values go through valueText, which handles them by
 * the field's kind. Bad input raises AppError, and the caller then gets no partial result.
 */
#include "reports/classic/WhereBuilder.h"

#include "core/data/StoredStatement.h"
#include "core/data/UserCondition.h"
#include "core/datamodule/SqlHelpers.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/text/PlaceholderText.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// A column name as a condition, sort or group may name it: letters, digits, "_", "$", "#",
// an optional table prefix.
bool isColumnName(const QString& name)
{
    // "TUTAR" and "K.TUTAR" match; "A.B.C", "TUTAR DESC" and an empty name do not. The Unicode
    // option lets \w accept Turkish letters such as "Ş".
    static const QRegularExpression pattern(QStringLiteral("^[\\w$#]+(\\.[\\w$#]+)?$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(name).hasMatch();
}

// A sort or group text: column names separated by commas, each with an optional direction.
QStringList checkedOrderItems(const QString& text)
{
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList items;
    for (const QString& part : text.split(QLatin1Char(','))) {
        QString item = part.trimmed();
        QString name = item;
        // The direction is removed only for the test: "TARIH DESC" is checked as "TARIH" and kept
        // whole. An empty part, as in "A,,B", fails the test and raises.
        name.remove(direction);
        if (!isColumnName(name))
            throw AppError(QStringLiteral("Sıralama alanı hatalı: %1").arg(text));
        items.append(item);
    }
    return items;
}

// A number as typed, in the Turkish form or with a decimal point, written with ".".
QString numberLiteral(const QString& value)
{
    // The result enters the SQL without quotes, so both ways out require the plain pattern.
    // "1.250,50" loses its point and becomes "1250.50". Without a comma a point is the decimal
    // point, so "1.250" is returned as typed.
    const QString text = value.trimmed();
    static const QRegularExpression plain(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    if (plain.match(text).hasMatch())
        return text;
    double parsed = 0;
    if (text.contains(QLatin1Char(',')) && tryParseNumber(text, &parsed)) {
        QString normal = text;
        normal.remove(QLatin1Char('.'));
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        if (plain.match(normal).hasMatch())
            return normal;
    }
    throw AppError(QStringLiteral("Sayısal değer hatalı: %1").arg(value));
}

QString dateLiteral(const QString& value, const QString& programDateLiteral)
{
    const QString text = value.trimmed();
    // BUGUN, in any letter case, stands for the program date, which the caller supplies as a
    // finished SQL literal.
    if (text.compare(QLatin1String("BUGUN"), Qt::CaseInsensitive) == 0)
        return programDateLiteral;
    const QDate date = parseShortDate(text);
    if (!date.isValid())
        throw AppError(QStringLiteral("Tarih değeri hatalı: %1").arg(value));
    return SQLDate(date);
}

ClassicReportField::Kind kindOf(const QList<ClassicReportField>& fields, const QString& name)
{
    for (const ClassicReportField& field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.kind;
    }
    // A field the report does not list is treated as text, so its value is quoted.
    return ClassicReportField::Kind::Text;
}

QString valueText(ClassicReportField::Kind kind, const QString& value, const QString& programDateLiteral)
{
    switch (kind) {
    case ClassicReportField::Kind::Numeric:
        return numberLiteral(value);
    case ClassicReportField::Kind::Date:
        return dateLiteral(value, programDateLiteral);
    case ClassicReportField::Kind::Text:
        break;
    }
    return SQLQuote(value);
}

void refuse(const QString& statement, const QString& freeCondition, const std::function<bool(const QString&)>& right)
{
    // The free condition is raw SQL: it may not reach the user and settings tables either.
    if (StoredStatement(statement + QLatin1Char(' ') + freeCondition).namesProtectedTables())
        throw AppError(QStringLiteral("Bu tablolarla rapor alinamaz"));
    const StoredStatement stored(statement);
    // Without a rights test each form counts as allowed.
    const auto allowed = [&right](const char* form) { return !right || right(QString::fromLatin1(form)); };
    if (stored.mentions(QLatin1String("FOLYO")) && !allowed("Folyo Islem Listesi"))
        throw AppError(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
    if (stored.mentions(QLatin1String("GYR")) && !allowed("Gunluk Yonetim Raporu"))
        throw AppError(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
    if (stored.mentions(QLatin1String("DEPISL")) && !allowed("Folyo Islem Listesi"))
        throw AppError(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
}

// The layout with "^" moved to the group field's marker in its last detail line.
std::optional<QStringList> markGroup(QStringList layout, const QString& group)
{
    // Searched from the bottom, as the last line with both braces is the one that carries the
    // group mark.
    qsizetype lineIndex = -1;
    for (qsizetype i = layout.size() - 1; i >= 0; --i) {
        if (layout.at(i).contains(QLatin1Char('{')) && layout.at(i).contains(QLatin1Char('}'))) {
            lineIndex = i;
            break;
        }
    }
    if (lineIndex < 0)
        return std::nullopt;
    QString line = layout.at(lineIndex);
    // Only the "^" goes, the bracket stays. With the group TUTAR, "{[^ADI] [TUTAR]}" becomes
    // "{[ADI] [^TUTAR]}".
    const qsizetype caret = line.indexOf(QLatin1String("[^"));
    if (caret >= 0)
        line.remove(caret + 1, 1);
    qsizetype open = 0;
    qsizetype close = 0;
    // open and close are the positions of the marker's brackets. The search goes on behind each
    // marker, and fieldNameOf strips its options so that "[$TUTAR:N]" matches the group TUTAR.
    for (qsizetype from = 0; PlaceholderText::find(line, from, &open, &close); from = close + 1) {
        const QString marker = line.mid(open, close - open + 1);
        if (ClassicReportFile::fieldNameOf(marker).compare(group, Qt::CaseInsensitive) == 0) {
            line.insert(open + 1, QLatin1Char('^'));
            break;
        }
    }
    layout[lineIndex] = line;
    return layout;
}

} // namespace

QString ResolveReportAlias(const QString& statement, const QString& name)
{
    return StoredStatement(statement).columnExpression(name);
}

// Fills in the program date by the rule for report files. The free condition passes through here
// as well as the working statement.
QString PrepareReportSql(const QString& statement, const QString& programDateLiteral)
{
    return StoredStatement(statement).replaceProgramDate(ProgramDateRule::ReportFile, programDateLiteral).text();
}

bool IsReportQuery(const QString& statement)
{
    return StoredStatement(statement).isQuery();
}

// Finds the neighbouring record of a value. For KOD and "A5", up asks for KOD < 'A5' in descending
// order, so the first row is the nearest smaller one; down uses > in ascending order.
QString SteppingStatement(const QString& reportSql, const QString& field, const QString& value, bool up,
                          const QString& programDateLiteral)
{
    if (!isColumnName(field))
        throw AppError(QStringLiteral("Alan adı hatalı: %1").arg(field));
    // The report becomes a derived table, and SQL Server refuses an ORDER BY there without TOP, so
    // the order is removed.
    const QString sql = StoredStatement(reportSql)
                            .removeOrder()
                            .replaceProgramDate(ProgramDateRule::ReportFile, programDateLiteral)
                            .text()
                            .trimmed();
    // All texts are filled in by one arg call, so a "%1" inside the report's own SQL, as in a LIKE
    // pattern, is not taken for a placeholder.
    return QStringLiteral("SELECT TOP 1 %1 AS XYZALANI, * FROM (%2) AS TBL1 WHERE %1 %3 %4 ORDER BY %1%5")
        .arg(field, sql, up ? QStringLiteral("<") : QStringLiteral(">"), SQLQuote(value),
             up ? QStringLiteral(" DESC") : QString());
}

ReportWhere BuildReportWhere(const ReportWhereInput& input)
{
    refuse(input.statement, input.freeCondition, input.hasListRight);

    ReportWhere result;
    result.workingSql = input.statement;
    for (const ReportConditionRow& row : input.rows) {
        const QString field = row.field.trimmed();
        // A row counts only with a field and at least one value.
        if (field.isEmpty() || (row.first.isEmpty() && row.last.isEmpty()))
            continue;
        if (!isColumnName(field))
            throw AppError(QStringLiteral("Alan adı hatalı: %1").arg(field));
        const bool both = !row.first.isEmpty() && !row.last.isEmpty();
        // For TUTAR, 10 and 20 give BETWEEN 10 AND 20, 10 alone gives >= 10, and 20 alone gives <=
        // 20. BETWEEN includes both ends.
        const QString op = both ? QStringLiteral(" BETWEEN ")
                                : (!row.first.isEmpty() ? QStringLiteral(" >= ") : QStringLiteral(" <= "));
        const ClassicReportField::Kind kind = kindOf(input.fields, field);
        QString values;
        if (both) {
            values = valueText(kind, row.first, input.programDateLiteral) + QStringLiteral(" AND ")
                + valueText(kind, row.last, input.programDateLiteral);
        } else {
            values = valueText(kind, row.first.isEmpty() ? row.last : row.first, input.programDateLiteral);
        }
        if (!result.ekSql.isEmpty())
            result.ekSql += QStringLiteral("  AND  ");
        // The heading is written once, before the first row used. The line shows the values as
        // typed, not their SQL form: " Koşullar : TUTAR: 10 .. 20, ".
        if (result.reportConditions.isEmpty())
            result.reportConditions = QStringLiteral(" Koşullar : ");
        result.reportConditions += field + QStringLiteral(": ") + row.first + QStringLiteral(" .. ") + row.last
            + QStringLiteral(", ");
        // A WHERE clause cannot name an alias of the select list, so the field is resolved to its
        // column expression first.
        result.ekSql += ResolveReportAlias(input.statement, field) + QStringLiteral("  ") + op + values
            + QStringLiteral("  ");
    }
    if (!input.freeCondition.trimmed().isEmpty()) {
        // Typed to follow the rows ("AND X = 1") or on its own; in its own brackets and ANDed,
        // it never widens the rows before it (the branch row among them).
        const QString free =
            UserCondition::checkedContinuation(PrepareReportSql(input.freeCondition, input.programDateLiteral));
        if (!result.ekSql.isEmpty())
            result.ekSql += QStringLiteral("  AND  ");
        result.ekSql += QLatin1Char('(') + free + QLatin1Char(')');
    }
    result.workingSql = StoredStatement(result.workingSql, input.reportName).addConditions(result.ekSql).text();

    QString sort = input.sort.trimmed();
    const QString group = input.group.trimmed();
    if (!group.isEmpty()) {
        if (!isColumnName(group))
            throw AppError(QStringLiteral("Sıralama alanı hatalı: %1").arg(group));
        // The sort is checked on its own here, so that an error quotes the text as typed and not
        // with the group put in front.
        if (!sort.isEmpty())
            checkedOrderItems(sort);
        result.groupedLayout = markGroup(input.layout, group);
        // The group must lead the order, or records of one group would not come together: group
        // CARI with sort TARIH gives "CARI,TARIH".
        if (sort.isEmpty())
            sort = group;
        else if (!sort.contains(group, Qt::CaseInsensitive))
            sort = group + QLatin1Char(',') + sort;
    }
    if (!sort.isEmpty()) {
        QStringList items = checkedOrderItems(sort);
        for (QString& item : items) {
            // "TARIH DESC" is split at the blank: the name is resolved and " DESC" is put back
            // behind it.
            const qsizetype blank = item.indexOf(QLatin1Char(' '));
            const QString name = blank < 0 ? item : item.left(blank);
            item = ResolveReportAlias(input.statement, name) + (blank < 0 ? QString() : item.mid(blank));
        }
        result.workingSql = StoredStatement(result.workingSql).replaceOrder(items.join(QLatin1Char(','))).text();
    }
    return result;
}

} // namespace velmora
