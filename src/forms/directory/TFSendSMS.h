#pragma once

#include "core/ui/TFormML.h"
#include "forms/directory/SmsGateway.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class TFRehber;

// "Dodaduz SMS": a message to one number, or to every contact selected in the directory,
// through the SMS gateway in the way the settings choose. What goes out in the XML ways is
// recorded in the message log of the bulk send ("Actions\SMS<N>.Txt").
class TFSendSMS : public TFormML {
    Q_OBJECT
public:
    // directory: the contacts of a bulk send (none for a send to one number only).
    explicit TFSendSMS(TFRehber* directory = nullptr, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBox1 = nullptr; // "Mesajınız"
    QPlainTextEdit* memMsg = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Mesajı Gönder"
    QPushButton* BitBtn2 = nullptr; // "&Vazgeç"
    QGroupBox* GroupBox2 = nullptr; // "Kredi - Originator Bilgileri"
    QLineEdit* txtCredit = nullptr;
    QComboBox* cmbOriginator = nullptr;
    QPushButton* btnGetCreditOriginator = nullptr;
    QGroupBox* GroupBox3 = nullptr; // "Kullanıcı Bilgileri"
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPw = nullptr;
    QLineEdit* txtCompany = nullptr;
    QGroupBox* GroupBox4 = nullptr; // "Özel Mesaj"
    QLineEdit* txtGSMNu = nullptr;
    QPushButton* btnSend = nullptr;

    SmsGateway& gateway() { return m_gateway; }

    void FormCreate();
    // "Bilgileri İste": the credit and the originators.
    void btnGetCreditOriginatorClick();
    // "Gönder": the memo to the number of txtGSMNu.
    void btnSendClick();
    // "&Mesajı Gönder": the memo to every selected contact with a mobile number.
    void BitBtn1Click();

    QString URLPostSMS(const QStringList& Parameters) { return m_gateway.URLPostSMS(Parameters); }
    QString XMLPOST(const QString& WStrXMLBody, const QString& address) { return m_gateway.XMLPOST(WStrXMLBody, address); }
    QString GetInfo(const QString& WStrXMLBody) { return m_gateway.GetInfo(WStrXMLBody); }

private:
    // The checks of a send to one number that do not depend on the number.
    enum class AccountCheck { Ready, Account, Credit, Originator };
    AccountCheck accountCheck() const;
    // The directory's selected rows with a mobile number, last selected first.
    QList<int> recipientRows() const;
    // Why a bulk send to recipients contacts would send nothing, with their number; empty
    // when it can go. A missing originator turns to the page where it is typed.
    QString bulkRefusal(qsizetype recipients);
    void buildComponents();
    // The memo's lines, each ended by CR LF; empty when it has none.
    QString message() const;
    void informationBox(const QString& text);

    QPointer<TFRehber> m_directory;
    SmsGateway m_gateway;
};

} // namespace velmora
