/*
 * Talks to an SMS provider over HTTP in one of three ways, chosen by two switches in the settings
 * table: form post, XML post, or XML in the body of a GET. SmsSettings::read collects addresses
 * and templates, fillTemplate turns a template and its values into the XML to send, and the answer
 * comes back as text for statusMessage or parseCredit to interpret. The failure paths differ:
 * XMLPOST throws to its caller, while the other two exchanges report through ShowError.
 */
#include "forms/directory/SmsGateway.h"

#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/settings/SettingsStore.h"
#include "platform/Errors.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"

#include <velmora/DeploymentValues.h>

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

const QString Section = QStringLiteral("CRMSMS");

// Indexed by status code minus one, so the order is part of the protocol: "02" reads entry 1. A
// new text may only be added at the end, and statusMessage takes its upper limit, now 16, from the
// array's size.
const char* const StatusMessages[] = {
    "Hatalı Kullanıcı Adı/Parola",
    "Yetersiz kredi",
    "Tanımsız Action değeri",
    "Gelen XML Yok",
    "XML Düğümü eksik ve ya hatalı",
    "Tanımsız Originator",
    "MsgId yok",
    "Verilen tarihlerde gönderilmiş rapor yok",
    "Tarih alanları boş hatalı",
    "SMS gönderilemedi",
    "Tanımlanamayan hata!!!",
    "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı",
    "Rapor istenen User yok",
    "Eksik bilgi girişi.Yeni User oluşturulamadı",
    "Eklenmeye çalışılan User mevcut",
    "User başarıyla eklendi",
};

// The gateway's own texts go out as they stand, in a plain box with one button.
void informationBox(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Information;
    request.text = text;
    request.originalText = text;
    Prompter::instance().messageDialog(request);
}

// Tells a query that never got out from one whose answer is missing. Any other code, a timeout
// included, is treated as a missing answer, and GetInfo words its message by this.
bool reachedNoServer(const NetError& error)
{
    switch (error.curlCode()) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SEND_ERROR:
        return true;
    default:
        return false;
    }
}

} // namespace

QString CurrentSmsSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    // The gateway's account and addresses change while the program runs (a new password, a
    // new provider): the table's value, never one kept from an earlier read.
    ConfigCacheRemove(section, key);
    return GetConfig(section, key, defaultValue);
}

SmsWay SmsSettings::way() const
{
    if (urlPostActive)
        return SmsWay::FormPost;
    return xmlPostActive ? SmsWay::XmlPost : SmsWay::XmlRequest;
}

SmsSettings SmsSettings::read()
{
    SmsSettings settings;
    // Only the exact text "1" switches a way on; "true" or a blank counts as off.
    settings.urlPostActive = CurrentSmsSetting(Section, QStringLiteral("URL Post SMS Aktif"), QStringLiteral("0")) == u"1";
    settings.xmlPostActive = CurrentSmsSetting(Section, QStringLiteral("XML Post SMS Aktif"), QStringLiteral("0")) == u"1";
    // No provider is built in: the addresses are the operator's to fill.
    settings.postAddress = CurrentSmsSetting(Section, QStringLiteral("URL Post SMS Adresi"), QString());
    settings.creditAddress = CurrentSmsSetting(Section, QStringLiteral("URL Bakiye SMS Adresi"), QString());
    // The bracketed names are the ones a caller has to supply to fillTemplate; one left out stays
    // in the document as written.
    settings.messageTemplate = CurrentSmsSetting(
        Section, QStringLiteral("SMS Mesaj XML Sablon"),
        QStringLiteral("<SMS><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum><mesaj><baslik>[KONU]"
                       "</baslik><metin>[MESAJ]</metin><alicilar>[TELNO]</alicilar></mesaj></SMS>"));
    settings.creditTemplate = CurrentSmsSetting(
        Section, QStringLiteral("SMS Get Kredit XML Sablon"),
        QStringLiteral("<RAPOR><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum></RAPOR>"));
    settings.requestAddress = QStringLiteral(VELMORA_SMS_REQUEST_URL_VALUE);
    return settings;
}

SmsGateway::SmsGateway(SmsSettings settings)
    : m_settings(std::move(settings))
{
}

QString SmsGateway::URLPostSMS(const QStringList& Parameters)
{
    const QString& address = m_settings.postAddress;
    if (address.trimmed().isEmpty())
        ShowError(QStringLiteral("SMS adresi tanımlı değil: \"CRMSMS\" bölümünün \"URL Post SMS Adresi\" ayarını "
                                 "doldurunuz."));
    QList<QPair<QString, QString>> fields;
    for (const QString& line : Parameters) {
        // Split at the first equals sign only, so "MSG=a=b" gives the name MSG and the value a=b;
        // a line without one is sent as a name with an empty value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        fields.append(equals < 0 ? qMakePair(line, QString()) : qMakePair(line.left(equals), line.mid(equals + 1)));
    }
    try {
        HttpClient client;
        client.setConnectTimeoutMs(FormPostTimeoutMs);
        client.setTimeoutMs(FormPostTimeoutMs);
        const HttpResponse response
            = client.post(address, HttpClient::formUrlEncoded(fields), "application/x-www-form-urlencoded");
        return QString::fromUtf8(response.body);
    } catch (const AppError& e) {
        // No return follows because ShowError ends the action by leaving this method.
        ShowError(QStringLiteral("<") + address + QStringLiteral("> Sayfa Açılamadı.") + e.message());
    }
}

QString SmsGateway::XMLPOST(const QString& WStrXMLBody, const QString& address)
{
    // Thrown rather than shown, like whatever post() throws, so the caller decides how to report
    // it.
    if (address.trimmed().isEmpty())
        throw AppError(QStringLiteral("SMS adresi tanımlı değil: \"CRMSMS\" bölümünün \"URL Post SMS Adresi\" ve "
                                      "\"URL Bakiye SMS Adresi\" ayarlarını doldurunuz."));
    HttpClient client;
    client.setConnectTimeoutMs(m_xmlTimeoutMs);
    client.setTimeoutMs(m_xmlTimeoutMs);
    return QString::fromUtf8(client.post(address, WStrXMLBody.toUtf8(), "text/xml; charset=UTF-8").body);
}

QString SmsGateway::GetInfo(const QString& WStrXMLBody)
{
    const QString& address = m_settings.requestAddress;
    if (address.trimmed().isEmpty())
        ShowError(QStringLiteral("SMS istek adresi tanımlı değil: program VELMORA_SMS_REQUEST_URL değeri ile "
                                 "derlenmelidir."));
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        ShowError(QStringLiteral("HTTP isteği yapılamadı. (283)"));
    QByteArray body;
    try {
        HttpClient client;
        client.setConnectTimeoutMs(m_xmlTimeoutMs);
        client.setTimeoutMs(m_xmlTimeoutMs);
        body = client.getWithBody(address, WStrXMLBody.toUtf8(), "text/xml; charset=UTF-8").body;
    } catch (const NetError& e) {
        ShowError(reachedNoServer(e) ? QStringLiteral("Sorgu bilgisi gönderilemedi. (285)")
                                     : QStringLiteral("Dönüş bilgisi alınamadı. (287)"));
    }
    const QString answer = QString::fromUtf8(body);
    const QString status = statusMessage(answer);
    // An empty result therefore has two sources: a status code, already shown to the user, or a
    // server that answered with nothing, for which no box appears.
    if (!status.isEmpty()) {
        informationBox(status);
        return QString();
    }
    return answer;
}

QString SmsGateway::fillTemplate(const QString& templateText, const QList<QPair<QString, QString>>& values)
{
    // One pass over the template's own text: a value that holds "[TELNO]" or "[PWD]" is
    // written as it stands, never filled in turn.
    QString filled;
    filled.reserve(templateText.size());
    qsizetype at = 0;
    while (at < templateText.size()) {
        const qsizetype open = templateText.indexOf(QLatin1Char('['), at);
        if (open < 0)
            break;
        filled += QStringView(templateText).mid(at, open - at);
        const qsizetype close = templateText.indexOf(QLatin1Char(']'), open + 1);
        // A bracket that is never closed ends the search; the text before it is already copied,
        // and the append after the loop writes the rest, bracket included.
        if (close < 0) {
            at = open;
            break;
        }
        const QStringView name = QStringView(templateText).mid(open + 1, close - open - 1);
        const auto value = std::find_if(values.cbegin(), values.cend(),
                                        [name](const QPair<QString, QString>& v) { return v.first == name; });
        if (value == values.cend()) {
            // Not a placeholder: keep the bracket and look again after it ("[[MESAJ]").
            filled += QLatin1Char('[');
            at = open + 1;
            continue;
        }
        // Escaping happens here, so callers pass raw values; one escaped beforehand would come out
        // with its ampersands escaped twice.
        filled += xmlEscaped(value->second);
        at = close + 1;
    }
    filled += QStringView(templateText).mid(at);
    return filled;
}

QString SmsGateway::xmlEscaped(const QString& text)
{
    // A control character but TAB, CR and LF cannot stand in an XML document: the gateway
    // would refuse the whole message.
    QString plain = text;
    for (QChar& c : plain) {
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\r' && c != u'\n')
            c = QLatin1Char(' ');
    }
    QString escaped = plain.toHtmlEscaped(); // & < > "
    // toHtmlEscaped leaves the apostrophe alone. Replacing it before that call would have its own
    // ampersand escaped again.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

QString SmsGateway::statusMessage(const QString& answer)
{
    // Only an answer of exactly two digits is a status; a longer text, even one that starts with a
    // code, is a real answer.
    if (answer.size() != 2 || !answer.at(0).isDigit() || !answer.at(1).isDigit())
        return QString();
    const int code = answer.toInt();
    if (code < 1 || code > int(std::size(StatusMessages)))
        return QString();
    return QString::fromUtf8(StatusMessages[code - 1]);
}

SmsCredit SmsGateway::parseCredit(const QString& answer)
{
    for (const QChar c : answer) {
        const bool allowedControl = c == u'\n' || c == u'\r' || c == u'\t';
        // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so this turns
        // away binary data as well as stray control characters.
        if (c == QChar::ReplacementCharacter || (c.category() == QChar::Other_Control && !allowedControl))
            throw AppError(QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
    }
    SmsCredit result;
    QStringList pieces = answer.split(QLatin1Char('\n'));
    if (pieces.size() < 2)
        return result; // no line feed: no credit and no originator
    pieces.removeLast(); // what follows the last line feed
    for (QString& piece : pieces) {
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
    }
    result.credit = pieces.takeFirst();
    result.originators = pieces;
    return result;
}

QString SmsGateway::logName(const QDateTime& now)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), now.timeSpec());
    // A time 2.5 days after the epoch gives SMS2500.Txt. One step is 86.4 seconds, so calls closer
    // together than that can get the same name. The 1e-6 keeps a product that lands just under a
    // whole number from being cut to the one below.
    const double days = double(epoch.msecsTo(now)) / 86400000.0;
    return QStringLiteral("SMS") + QString::number(qint64(std::floor(days * 1000.0 + 1e-6))) + QStringLiteral(".Txt");
}

// Returned by reference so that callers can set it; the one static string lasts until the program
// ends.
QString& SmsLogName()
{
    static QString name;
    return name;
}

} // namespace velmora
