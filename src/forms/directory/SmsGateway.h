#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velmora {

// How messages reach the gateway: HTML form fields, an XML document posted, or the XML request
// with status codes (when neither switch is on).
enum class SmsWay { FormPost, XmlPost, XmlRequest };

// The "CRMSMS" settings, read from the table each time the dialog is made, and the XML request's address,
// which is given when the program is built.
struct SmsSettings {
    bool urlPostActive = false;
    bool xmlPostActive = false;
    QString postAddress;   // "URL Post SMS Adresi"
    QString creditAddress; // "URL Bakiye SMS Adresi"
    QString messageTemplate;
    QString creditTemplate;
    QString requestAddress;

    // The form post wins when both switches are on.
    SmsWay way() const;
    static SmsSettings read();
};

// The credit and originators of a query's answer.
struct SmsCredit {
    QString credit;
    QStringList originators;
};

// The three exchanges with the SMS gateway. Every failure is shown (ShowError) and ends the
// action, except XMLPOST's, which pass to the caller as AppError. An empty address sends
// nothing and names the setting to fill.
class SmsGateway {
public:
    static constexpr int FormPostTimeoutMs = 5000;
    static constexpr int DefaultXmlTimeoutMs = 30000;

    explicit SmsGateway(SmsSettings settings = {});

    const SmsSettings& settings() const { return m_settings; }
    SmsSettings& settings() { return m_settings; }
    void setXmlTimeoutMs(int ms) { m_xmlTimeoutMs = ms; }

    // Lines "name=value" posted as an HTML form to "URL Post SMS Adresi"; the answer text.
    QString URLPostSMS(const QStringList& Parameters);
    // The document posted to address; the answer text.
    QString XMLPOST(const QString& WStrXMLBody, const QString& address);
    // The document as the body of a GET to the request address. A status code shows its
    // message (an information box) and answers empty; any other answer is the result.
    QString GetInfo(const QString& WStrXMLBody);

    // templateText with each [NAME] of its own text replaced by its value, escaped for XML;
    // a value is never searched for placeholders. Names are case-sensitive.
    static QString fillTemplate(const QString& templateText, const QList<QPair<QString, QString>>& values);
    static QString xmlEscaped(const QString& text);
    // The message of a status code ("02" -> "Yetersiz kredi"); empty for any other answer.
    static QString statusMessage(const QString& answer);
    // The credit (text before the first line feed) and every further line ended by a line
    // feed; a last piece without one is dropped. AppError "Rapor bilgisi işlenemiyor. (397)"
    // for an answer that is no text.
    static SmsCredit parseCredit(const QString& answer);
    // "SMS" + the date as days since 30.12.1899 times 1000, truncated, + ".Txt".
    static QString logName(const QDateTime& now);

private:
    SmsSettings m_settings;
    int m_xmlTimeoutMs = DefaultXmlTimeoutMs;
};

// A setting of the SMS sending read from the settings table itself, past the settings cache.
QString CurrentSmsSetting(const QString& section, const QString& key, const QString& defaultValue);

// The message log of the last bulk send of the program's run; empty before the first.
QString& SmsLogName();

} // namespace velmora
