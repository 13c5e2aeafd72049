#include "core/data/SqlDialect.h"

#include "core/data/TsqlRewriter.h"

#include <QRegularExpression>

namespace velmora {
namespace {

// "25" or "(25)" as a plain count; empty when the top is not one.
QString plainCount(const QString& top)
{
    static const QRegularExpression count(QStringLiteral("^\\s*\\(?\\s*(\\d+)\\s*\\)?\\s*$"));
    const auto match = count.match(top);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString SqlDialect::readHint() const
{
    return m_sqlServer ? QStringLiteral(" WITH(NOLOCK) ") : QString();
}

QString SqlDialect::topClause(const QString& top) const
{
    if (!m_sqlServer || top.isEmpty())
        return QString();
    return QStringLiteral("TOP ") + top + QLatin1Char(' ');
}

QString SqlDialect::limitClause(const QString& top) const
{
    if (m_sqlServer || top.isEmpty())
        return QString();
    const QString count = plainCount(top);
    return count.isEmpty() ? QString() : QStringLiteral(" LIMIT ") + count;
}

QString SqlDialect::quoteIdentifier(const QString& name) const
{
    if (m_sqlServer)
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString SqlDialect::quoteText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString SqlDialect::dateLiteral(const QDate& date) const
{
    if (m_sqlServer)
        return QLatin1Char('\'') + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
    return QLatin1Char('\'') + sqliteDateTimeText(QDateTime(date, QTime(0, 0))) + QLatin1Char('\'');
}

QString SqlDialect::dateTimeLiteral(const QDateTime& value) const
{
    if (m_sqlServer)
        return QLatin1Char('\'') + value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
    return QLatin1Char('\'') + sqliteDateTimeText(value) + QLatin1Char('\'');
}

QString SqlDialect::textColumnType(int size) const
{
    const QString type = QStringLiteral("NVARCHAR(%1)").arg(size);
    return m_sqlServer ? type : type + QStringLiteral(" COLLATE ") + collationName();
}

QString SqlDialect::memoColumnType() const
{
    return m_sqlServer ? QStringLiteral("NTEXT") : QStringLiteral("TEXT COLLATE ") + collationName();
}

QString SqlDialect::identityColumnType(bool isKey) const
{
    if (m_sqlServer)
        return QStringLiteral(" INT IDENTITY(1,1) NOT NULL ");
    return isKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER IDENTITY");
}

QVariant SqlDialect::bindValue(const QVariant& value) const
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return m_sqlServer ? value : QVariant(sqliteDateTimeText(value.toDateTime()));
    case QMetaType::QDate:
        return m_sqlServer ? QVariant(QDateTime(value.toDate(), QTime(0, 0)))
                           : QVariant(sqliteDateTimeText(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QTime: {
        // A time alone is a date-time on the day zero of the original platform.
        const QDateTime dt(QDate(1899, 12, 30), value.toTime());
        return m_sqlServer ? QVariant(dt) : QVariant(sqliteDateTimeText(dt));
    }
    case QMetaType::Bool:
        return m_sqlServer ? value : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

QString SqlDialect::statementText(const QString& sql) const
{
    return m_sqlServer ? sql : rewriteTsqlForSqlite(sql);
}

QString SqlDialect::sqliteDateTimeText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace velmora
