/*
 * Translates a text with one HTTP GET and takes the result out of the answer. TranslateViaWeb
 * builds the address from the current endpoint, a shared value that starts as the built-in one and
 * can be replaced or restored. Missing input and a NetError both give an empty string, so the
 * caller sees no difference between them.
 */
#include "core/i18n/MachineTranslation.h"

#include "core/util/Web2.h"
#include "core/feedback/StatusOutput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <velmora/DeploymentValues.h>

namespace velmora {

namespace {

struct Endpoint {
    QString baseUrl;
    QString key;
};

Endpoint builtInEndpoint()
{
    const QString host = QStringLiteral(VELMORA_TRANSLATE_HOST_VALUE);
    return Endpoint{host.isEmpty() ? QString() : QStringLiteral("https://") + host,
                    QStringLiteral(VELMORA_TRANSLATE_KEY_VALUE)};
}

Endpoint& endpoint()
{
    static Endpoint current = builtInEndpoint();
    return current;
}

const QString Marker = QStringLiteral("\"translatedText\": \"");

} // namespace

void SetMachineTranslationEndpoint(const QString& baseUrl, const QString& key)
{
    endpoint() = Endpoint{baseUrl, key};
}

void ResetMachineTranslationEndpoint()
{
    endpoint() = builtInEndpoint();
}

QString UrlEncodeTurkish(const QString& Text)
{
    // Percent-encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing: "ı" becomes
    // "%C4%B1".
    return QString::fromLatin1(QUrl::toPercentEncoding(Text));
}

QString ParseTranslatedText(const QString& Answer)
{
    if (Answer.isEmpty())
        return QString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(Answer.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        // No level needs a check of its own: in Qt a missing member or array element reads as an
        // undefined value, which converts to an empty object, array or string.
        const QJsonValue first = document.object().value(QLatin1String("data")).toObject().value(
            QLatin1String("translations")).toArray().at(0);
        return first.toObject().value(QLatin1String("translatedText")).toString();
    }
    // An answer that does not parse as a JSON object is searched as plain text. If the closing
    // quote is missing, the rest of the answer is taken.
    const qsizetype start = Answer.indexOf(Marker);
    if (start < 0)
        return QString();
    const qsizetype from = start + Marker.size();
    const qsizetype end = Answer.indexOf(QLatin1Char('"'), from);
    return end < 0 ? Answer.mid(from) : Answer.mid(from, end - from);
}

QString TranslateViaWeb(const QString& Source, const QString& Target, const QString& Text)
{
    const Endpoint& service = endpoint();
    if (Source.isEmpty() || Target.isEmpty() || Text.trimmed().isEmpty() || service.baseUrl.isEmpty()
        || service.key.isEmpty())
        return QString();
    // Each value is encoded by itself, so a "&" in the text cannot start a new parameter: "A & B"
    // is sent as "A%20%26%20B".
    const QString url = service.baseUrl + QStringLiteral("/language/translate/v2?format=text&key=")
        + UrlEncodeTurkish(service.key) + QStringLiteral("&source=") + UrlEncodeTurkish(Source)
        + QStringLiteral("&target=") + UrlEncodeTurkish(Target) + QStringLiteral("&q=") + UrlEncodeTurkish(Text);
    TraceSQL(url, false);
    try {
        const HttpResponse response = Web2().get(
            url, {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}});
        return ParseTranslatedText(QString::fromUtf8(response.body));
    } catch (const NetError& error) {
        // The caller leaves its row as it is; the trace says why.
        TraceSQL(QStringLiteral("TranslateViaWeb: ") + error.message(), true);
        return QString();
    }
}

} // namespace velmora
