#include "core/rights/SqlRightsSource.h"

#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velmora {

namespace {

// A BIT column as the drivers hand it over: a number, or a text such as "1" or "True".
bool isTrue(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return value.toLongLong() != 0;
}

} // namespace

SqlRightsSource::SqlRightsSource(QString connectionName)
    : m_connectionName(std::move(connectionName))
{
}

std::optional<QString> SqlRightsSource::readRights(const QString& code, const QString& form)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    const bool ran = query.prepare(QStringLiteral("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY "
                                                  "FROM USERD WHERE KODU = ? AND FORM = ?"))
        && (query.addBindValue(code), query.addBindValue(form), query.exec());
    if (!ran) {
        // Rights that cannot be read are none: the level's rights stand only for a missing row.
        const QString error = query.lastError().text();
        ReportError(error);
        throw AppError(QStringLiteral("Kullanıcı yetkileri okunamadı: %1").arg(error));
    }
    if (!query.next())
        return std::nullopt;
    QString digits;
    for (int column = 0; column < 9; ++column) {
        if (isTrue(query.value(column)))
            digits.append(QChar(u'1' + column));
    }
    return digits;
}

} // namespace velmora
