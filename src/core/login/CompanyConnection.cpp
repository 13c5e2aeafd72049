/*
 * Rewrites a stored connection text into the one form the program connects with. The text is split
 * into keys, the provider decides between a local file and a SQL Server, and an unknown provider,
 * a missing server or file, or an integrated login ends in an AppError. The ODBC variant goes
 * through the same rewriting first, so both entry points judge a server text alike.
 */
#include "core/login/CompanyConnection.h"

#include "core/data/ConnectionTarget.h"
#include "platform/Errors.h"

#include <QMap>
#include <initializer_list>

namespace velmora {
namespace {

// The first non-empty value among the spellings of one key.
QString valueOf(const QMap<QString, QString>& keys, std::initializer_list<const char*> spellings)
{
    // The order of the spellings is their priority, and an empty value counts as absent: with
    // "Server=;Address=SRV" the search goes on to ADDRESS and gives "SRV".
    for (const char* key : spellings) {
        const QString value = keys.value(QString::fromLatin1(key));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool isServerProvider(const QString& provider)
{
    // A text without a provider is read as a SQL Server one. The prefix test lets versioned names
    // such as "SQLOLEDB.1" pass; it is case-sensitive, so the caller passes the name in upper
    // case.
    return provider.isEmpty() || provider.startsWith(QLatin1String("SQLOLEDB"))
        || provider.startsWith(QLatin1String("SQLNCLI")) || provider.startsWith(QLatin1String("MSOLEDBSQL"));
}

bool isFileProvider(const QString& provider)
{
    return provider.startsWith(QLatin1String("MICROSOFT.JET")) || provider.startsWith(QLatin1String("MICROSOFT.ACE"));
}

// The messages never repeat the text: it may hold a password.
[[noreturn]] void refuse(const QString& why)
{
    throw AppError(QStringLiteral("Şirket bağlantı bilgisi kullanılamıyor: %1").arg(why));
}

} // namespace

QString CompanyConnectionText(const QString& storedText)
{
    const QString text = storedText.trimmed();
    if (text.isEmpty())
        return QString();
    const QMap<QString, QString> keys = parseConnectionString(text);
    const QString provider = keys.value(QStringLiteral("PROVIDER")).toUpper();
    if (isFileProvider(provider)) {
        if (keys.value(QStringLiteral("DATA SOURCE")).isEmpty())
            refuse(QStringLiteral("veritabanı dosyası yazılmamış."));
        return text;
    }
    // An empty provider has already passed as a server, so the message has a name to show, in its
    // stored spelling.
    if (!isServerProvider(provider))
        refuse(QStringLiteral("tanınmayan sağlayıcı %1.").arg(keys.value(QStringLiteral("PROVIDER"))));

    // Other values, such as "no" or "false", and a missing key go on to the SQL Server login.
    const QString integrated = valueOf(keys, {"INTEGRATED SECURITY", "TRUSTED_CONNECTION"}).toLower();
    if (integrated == QLatin1String("sspi") || integrated == QLatin1String("true") || integrated == QLatin1String("yes"))
        refuse(QStringLiteral("Windows kimlik doğrulaması desteklenmiyor; bir SQL Server kullanıcısı yazılmalı."));
    const QString server = valueOf(keys, {"DATA SOURCE", "SERVER", "ADDRESS", "ADDR", "NETWORK ADDRESS"});
    if (server.isEmpty())
        refuse(QStringLiteral("sunucu adı yazılmamış."));
    const QString database = valueOf(keys, {"INITIAL CATALOG", "DATABASE"});
    const QString user = valueOf(keys, {"USER ID", "UID", "USER"});
    const QString password = valueOf(keys, {"PASSWORD", "PWD"});

    // Only the keys read above survive. "Server=SRV;Database=OTEL2;UID=sa" becomes
    // "Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=OTEL2;Data
    // Source=SRV".
    QString result = QStringLiteral("Provider=SQLOLEDB;User ID=") + connectionStringValue(user);
    result += password.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                                 : QStringLiteral(";Password=") + connectionStringValue(password)
            + QStringLiteral(";Persist Security Info=True;");
    result += QStringLiteral("Initial Catalog=") + connectionStringValue(database) + QStringLiteral(";Data Source=")
        + connectionStringValue(server);
    return result;
}

QString CompanyOdbcConnectionString(const QString& storedText)
{
    const ConnectionTarget target = ConnectionTarget::fromConnectionString(CompanyConnectionText(storedText));
    // A local-file text passes the rewriting unchanged, so it is turned away here by its kind.
    if (target.kind != ConnectionTarget::Kind::SqlServer)
        refuse(QStringLiteral("bir SQL Server veritabanı değil."));
    return target.odbcConnectionString();
}

} // namespace velmora
