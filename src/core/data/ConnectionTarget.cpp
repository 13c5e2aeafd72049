/*
 * Turns provider-style connection text into a ConnectionTarget and writes that target out again as
 * FreeTDS connection text. fromConnectionString has parseConnectionString split the text into an
 * upper-cased key map, then picks the keys that belong to the provider it finds.
 * odbcConnectionString rewrites the server name into host and port and passes the supplied values
 * through odbcBraced. connectionStringValue is the counterpart of the parser: what it quotes, the
 * parser reads back unchanged. sameDatabase compares two targets, resolving file paths against the
 * program folder first.
 */
#include "core/data/ConnectionTarget.h"

#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace velmora {

// Walks the text with i at the start of the next pair. "Provider=SQLOLEDB;Data Source=SRV" gives
// PROVIDER -> SQLOLEDB and DATA SOURCE -> SRV. A key given twice keeps its last value, since
// insert replaces the earlier one.
QMap<QString, QString> parseConnectionString(const QString& text)
{
    QMap<QString, QString> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // Text left over without a "=", such as blanks after the last ";", ends the parse and is
        // dropped.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        qsizetype v = eq + 1;
        // Blanks before the value are skipped here so that an opening quote is still recognised
        // after "= ".
        while (v < n && text.at(v) == QLatin1Char(' '))
            ++v;
        QString value;
        if (v < n && (text.at(v) == QLatin1Char('"') || text.at(v) == QLatin1Char('\''))) {
            const QChar quote = text.at(v);
            qsizetype j = v + 1;
            while (j < n) {
                if (text.at(j) == quote) {
                    // A doubled quote stands for one quote character: "a""b" is read as a"b. A
                    // single one closes the value. Without a closing quote the value runs to the
                    // end of the text.
                    if (j + 1 < n && text.at(j + 1) == quote) {
                        value.append(quote);
                        j += 2;
                        continue;
                    }
                    break;
                }
                value.append(text.at(j++));
            }
            // The search starts at the closing quote, so a ";" inside the quotes does not end the
            // pair. Anything between the closing quote and the next ";" is ignored.
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), v);
            // An empty value, as in "Password=;", is kept as an empty entry.
            value = text.mid(v, (semi < 0 ? n : semi) - v).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

QString connectionStringValue(const QString& value)
{
    // Blanks at the ends need quotes because the parser trims unquoted values. A quote character
    // needs them because a leading one would be taken as the start of a quoted value.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\'')) && value.trimmed() == value;
    if (plain)
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString odbcBraced(const QString& value)
{
    // Inside ODBC braces "}" is the one character to escape: p}w becomes {p}}w}.
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
}

ConnectionTarget ConnectionTarget::fromConnectionString(const QString& text)
{
    const QMap<QString, QString> keys = parseConnectionString(text);
    ConnectionTarget target;
    const QString provider = keys.value(QStringLiteral("PROVIDER")).toUpper();
    const QString source = keys.value(QStringLiteral("DATA SOURCE"));
    target.applicationName = keys.value(QStringLiteral("APPLICATION NAME"));
    // Compared by prefix, so a version suffix on the provider name does not matter. The literals
    // are in capitals because provider was upper-cased above.
    if (provider.startsWith(QLatin1String("SQLOLEDB")) || provider.startsWith(QLatin1String("SQLNCLI"))
        || provider.startsWith(QLatin1String("MSOLEDBSQL"))) {
        target.server = source;
        target.database = keys.value(QStringLiteral("INITIAL CATALOG"));
        target.user = keys.value(QStringLiteral("USER ID"));
        target.password = keys.value(QStringLiteral("PASSWORD"));
        // Without a server the kind stays None although the other fields are already filled, so
        // callers must look at kind first.
        if (!target.server.isEmpty())
            target.kind = Kind::SqlServer;
    } else if (provider.startsWith(QLatin1String("MICROSOFT.JET")) || provider.startsWith(QLatin1String("MICROSOFT.ACE"))) {
        target.file = source;
        // The database the file stands for, where it is not the setup database.
        target.database = keys.value(QStringLiteral("INITIAL CATALOG"));
        if (!target.file.isEmpty())
            target.kind = Kind::LocalFile;
    }
    return target;
}

QString ConnectionTarget::odbcConnectionString() const
{
    // Splits the server text step by step: "tcp:SRV,1433" loses its prefix, then gives host SRV
    // and port 1433. An instance written as "host\instance" stays in the host part.
    QString host = server.trimmed();
    if (host.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        host = host.mid(4);
    QString port;
    const qsizetype comma = host.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    // Done after the port is cut off, so ".,1433" also becomes localhost. FreeTDS does not know
    // these two SQL Server shorthands for the own machine.
    if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcBraced(host);
    if (!port.isEmpty())
        text += QStringLiteral(";PORT=") + odbcBraced(port);
    if (!database.isEmpty())
        text += QStringLiteral(";DATABASE=") + odbcBraced(database);
    // User and password are written even when empty, unlike the optional attributes around them.
    text += QStringLiteral(";UID=") + odbcBraced(user) + QStringLiteral(";PWD=") + odbcBraced(password);
    if (!applicationName.isEmpty())
        text += QStringLiteral(";APP=") + odbcBraced(applicationName);
    text += QStringLiteral(";TDS_Version=auto;ClientCharset=UTF-8");
    return text;
}

bool ConnectionTarget::sameDatabase(const ConnectionTarget& other) const
{
    if (kind != other.kind || kind == Kind::None
        || database.compare(other.database, Qt::CaseInsensitive) != 0)
        return false;
    if (kind == Kind::SqlServer)
        return server.compare(other.server, Qt::CaseInsensitive) == 0;
    // canonicalFilePath follows symbolic links but is empty for a file that does not exist. The
    // absolute path stands in then, so two targets naming the same absent file still compare
    // equal.
    const auto canonical = [](const QString& file) {
        const QFileInfo info(PathResolver::resolve(programFolder(), file));
        const QString real = info.canonicalFilePath();
        return real.isEmpty() ? info.absoluteFilePath() : real;
    };
    return canonical(file) == canonical(other.file);
}

} // namespace velmora
