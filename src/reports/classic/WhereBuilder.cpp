#include "reports/classic/WhereBuilder.h"

#include "core/datamodule/SqlHelpers.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/text/LayoutStatement.h"
#include "reports/text/PlaceholderText.h"

#include <QRegularExpression>

namespace velmora {

namespace {

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// A column name as a condition, sort or group may name it: letters, digits, "_", "$", "#",
// an optional table prefix.
bool isColumnName(const QString& name)
{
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
    const QString all = (statement + QLatin1Char(' ') + freeCondition).toUpper();
    if (all.contains(QLatin1String("USER")) || all.contains(QLatin1String("CONFIG")))
        throw AppError(QStringLiteral("Bu tablolarla rapor alinamaz"));
    const QString upper = statement.toUpper();
    const auto allowed = [&right](const char* form) { return !right || right(QString::fromLatin1(form)); };
    if (upper.contains(QLatin1String("FOLYO")) && !allowed("Folyo Islem Listesi"))
        throw AppError(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
    if (upper.contains(QLatin1String("GYR")) && !allowed("Gunluk Yonetim Raporu"))
        throw AppError(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
    if (upper.contains(QLatin1String("DEPISL")) && !allowed("Folyo Islem Listesi"))
        throw AppError(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
}

// The layout with "^" moved to the group field's marker in its last detail line.
std::optional<QStringList> markGroup(QStringList layout, const QString& group)
{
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
    const qsizetype caret = line.indexOf(QLatin1String("[^"));
    if (caret >= 0)
        line.remove(caret + 1, 1);
    qsizetype open = 0;
    qsizetype close = 0;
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
    const QString upper = statement.toUpper();
    const QString wanted = QStringLiteral("AS ") + name.toUpper();
    for (qsizetype at = upper.indexOf(wanted); at >= 0; at = upper.indexOf(wanted, at + 1)) {
        const qsizetype after = at + wanted.size();
        if ((at > 0 && isNameCharacter(upper.at(at - 1))) || (after < upper.size() && isNameCharacter(upper.at(after))))
            continue;
        // Back to the comma that opens this select item, commas inside parentheses skipped,
        // or to the end of SELECT.
        int depth = 0;
        for (qsizetype i = at - 1; i >= 2; --i) {
            const QChar c = upper.at(i);
            if (c == QLatin1Char(')')) {
                ++depth;
            } else if (c == QLatin1Char('(')) {
                --depth;
            } else if (depth == 0 && (c == QLatin1Char(',') || (i >= 5 && upper.mid(i - 5, 6) == QLatin1String("SELECT")))) {
                const QString expression = statement.mid(i + 1, at - i - 1).trimmed();
                return expression.isEmpty() ? name : expression;
            }
        }
        return name;
    }
    return name;
}

QString PrepareReportSql(const QString& statement, const QString& programDateLiteral)
{
    QString out;
    out.reserve(statement.size() + 16);
    const qsizetype n = statement.size();
    qsizetype i = 0;
    // Copies a literal's text, an asterisk at its end as "%", and closes it.
    const auto closeLiteral = [&out](QString text) {
        if (text.endsWith(QLatin1Char('*')))
            text[text.size() - 1] = QLatin1Char('%');
        out += text;
    };
    while (i < n) {
        const QChar c = statement.at(i);
        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (statement.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && statement.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QLatin1Char('\'');
            closeLiteral(statement.mid(i + 1, j - i - 1));
            if (j < n)
                out += QLatin1Char('\'');
            i = j + 1;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = statement.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0)
                j = n;
            QString text = statement.mid(i + 1, j - i - 1);
            text.replace(QLatin1String("'"), QLatin1String("''"));
            out += QLatin1Char('\'');
            closeLiteral(text);
            if (j < n)
                out += QLatin1Char('\'');
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            qsizetype j = statement.indexOf(QLatin1Char(']'), i + 1);
            j = j < 0 ? n : j + 1;
            out += statement.mid(i, j - i);
            i = j;
        } else if (isNameCharacter(c)) {
            qsizetype j = i;
            while (j < n && isNameCharacter(statement.at(j)))
                ++j;
            const QString word = statement.mid(i, j - i);
            out += word.compare(QLatin1String("BUGUN"), Qt::CaseSensitive) == 0 ? programDateLiteral : word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool IsReportQuery(const QString& statement)
{
    const QString upper = statement.toUpper();
    const qsizetype select = upper.indexOf(QLatin1String("SELECT"));
    const qsizetype transform = upper.indexOf(QLatin1String("TRANSFORM"));
    return (select >= 0 && select < 4) || (transform >= 0 && transform < 9);
}

QString SteppingStatement(const QString& reportSql, const QString& field, const QString& value, bool up,
                          const QString& programDateLiteral)
{
    if (!isColumnName(field))
        throw AppError(QStringLiteral("Alan adı hatalı: %1").arg(field));
    QString sql = reportSql;
    const qsizetype order = sql.toUpper().indexOf(QLatin1String(" ORDER BY"));
    if (order >= 0)
        sql.truncate(order);
    sql = PrepareReportSql(sql, programDateLiteral);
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
        if (field.isEmpty() || (row.first.isEmpty() && row.last.isEmpty()))
            continue;
        if (!isColumnName(field))
            throw AppError(QStringLiteral("Alan adı hatalı: %1").arg(field));
        const bool both = !row.first.isEmpty() && !row.last.isEmpty();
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
        if (result.reportConditions.isEmpty())
            result.reportConditions = QStringLiteral(" Koşullar : ");
        result.reportConditions += field + QStringLiteral(": ") + row.first + QStringLiteral(" .. ") + row.last
            + QStringLiteral(", ");
        result.ekSql += ResolveReportAlias(input.statement, field) + QStringLiteral("  ") + op + values
            + QStringLiteral("  ");
    }
    result.ekSql += PrepareReportSql(input.freeCondition, input.programDateLiteral);
    if (!result.ekSql.isEmpty())
        result.workingSql = LayoutStatement::insertAfterWhere(result.workingSql, result.ekSql);

    QString sort = input.sort.trimmed();
    const QString group = input.group.trimmed();
    if (!group.isEmpty()) {
        if (!isColumnName(group))
            throw AppError(QStringLiteral("Sıralama alanı hatalı: %1").arg(group));
        if (!sort.isEmpty())
            checkedOrderItems(sort);
        result.groupedLayout = markGroup(input.layout, group);
        if (sort.isEmpty())
            sort = group;
        else if (!sort.contains(group, Qt::CaseInsensitive))
            sort = group + QLatin1Char(',') + sort;
    }
    if (!sort.isEmpty()) {
        QStringList items = checkedOrderItems(sort);
        if (result.workingSql.toUpper().contains(QLatin1String("ORDER BY")))
            result.workingSql.truncate(result.workingSql.toUpper().indexOf(QLatin1String("ORDER")));
        for (QString& item : items) {
            const qsizetype blank = item.indexOf(QLatin1Char(' '));
            const QString name = blank < 0 ? item : item.left(blank);
            item = ResolveReportAlias(input.statement, name) + (blank < 0 ? QString() : item.mid(blank));
        }
        result.workingSql += QStringLiteral(" ORDER BY ") + items.join(QLatin1Char(','));
    }
    return result;
}

} // namespace velmora
