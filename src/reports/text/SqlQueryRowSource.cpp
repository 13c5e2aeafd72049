/*
 * Reads a query's result into memory and settles each column's field kind on the way. Kinds start
 * from the driver's types but can change until the last row is read, so rows are gathered locally,
 * and fields and rows are handed to the base class afterwards. Text columns that hold nothing but
 * stored date-times are converted in a second walk over the gathered rows.
 */
#include "reports/text/SqlQueryRowSource.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora {

namespace {

ReportFieldKind kindOf(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong: // SQLite hands out every integer as 64-bit
    case QMetaType::ULongLong:
        return ReportFieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ReportFieldKind::Float;
    case QMetaType::Bool:
        return ReportFieldKind::Boolean;
    case QMetaType::QDate:
        return ReportFieldKind::Date;
    case QMetaType::QTime:
        return ReportFieldKind::Time;
    case QMetaType::QDateTime:
        return ReportFieldKind::DateTime;
    case QMetaType::QString:
        return ReportFieldKind::Text;
    default:
        return ReportFieldKind::Other;
    }
}

// The cheap test of length and separators comes first, so ordinary text rarely reaches the parser;
// the parser then rejects impossible dates such as 2024-02-30 10:00:00.
bool isStoredDateTime(const QString& text)
{
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return false;
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

} // namespace

void SqlQueryRowSource::load(QSqlQuery& query)
{
    clear();
    const QSqlRecord record = query.record();
    const int count = record.count();
    std::vector<ReportFieldKind> kinds;
    for (int i = 0; i < count; ++i)
        kinds.push_back(kindOf(record.field(i).metaType()));

    std::vector<QList<QVariant>> rows;
    // An entry of storedDates starts true, and one value that does not fit clears it for good;
    // seenValue keeps a text column holding only NULLs from passing as dates.
    std::vector<bool> storedDates(size_t(count), true);
    std::vector<bool> seenValue(size_t(count), false);
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            QVariant v = query.value(i);
            if (!v.isNull()) {
                // A column without a declared type whose first row was NULL takes its kind
                // from the first value that is not.
                if (kinds[size_t(i)] == ReportFieldKind::Other)
                    kinds[size_t(i)] = kindOf(v.metaType());
                seenValue[size_t(i)] = true;
                // Runs after the kind is settled, so the first value of an untyped column is
                // tested too.
                if (kinds[size_t(i)] == ReportFieldKind::Text && storedDates[size_t(i)])
                    storedDates[size_t(i)] = isStoredDateTime(v.toString());
            }
            row.append(std::move(v));
        }
        rows.push_back(std::move(row));
    }

    for (int i = 0; i < count; ++i) {
        ReportFieldKind kind = kinds[size_t(i)];
        const bool dates = kind == ReportFieldKind::Text && seenValue[size_t(i)] && storedDates[size_t(i)];
        if (dates) {
            kind = ReportFieldKind::DateTime;
            for (QList<QVariant>& row : rows) {
                // NULLs stay null. The format has to be the one isStoredDateTime checked, or the
                // values could turn into invalid date-times.
                if (!row[i].isNull())
                    row[i] = QDateTime::fromString(row[i].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            }
        }
        addField(record.fieldName(i), kind);
    }
    for (QList<QVariant>& row : rows)
        addRow(std::move(row));
    first();
}

} // namespace velmora
