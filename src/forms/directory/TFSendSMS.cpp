/*
 * Builds a two-page dialog that sends a text message to one typed number or to the contacts
 * selected in the directory form, over one of three routes taken from the gateway settings. The
 * edit fields are the shared state: the bulk send writes account, credit, originator and number
 * into them, and the credit query and single send read them back. Bulk sending therefore runs in a
 * fixed order: fill the account, query credit, collect recipients, test for a refusal, name the
 * log, then call the single send once per contact. Both XML routes record each number once a log
 * name is set.
 */
#include "forms/directory/TFSendSMS.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "core/i18n/Translate.h"
#include "core/settings/IniRoutines.h"
#include "core/settings/SettingsStore.h"
#include "core/util/Launchers.h"
#include "forms/directory/TFRehber.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The parent owns the widget under Qt's rules, so nothing here is deleted by hand. The object name
// lets the field be found with findChild.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Qt makes push buttons inside a dialog auto-default, so Enter in one of the line edits could
    // press one and start a send.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// buildComponents must run before FormCreate, which dereferences the widgets created there. The
// directory is kept only as a link to the selection; recipientRows copes with its absence.
TFSendSMS::TFSendSMS(TFRehber* directory, QWidget* parent)
    : TFormML(parent)
    , m_directory(directory)
{
    setObjectName(QStringLiteral("FSendSMS"));
    setWindowTitle(QStringLiteral("Dodaduz SMS"));
    buildComponents();
    FormCreate();
}

void TFSendSMS::buildComponents()
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The first page is what the user sees; the second, with the originator a form post needs
    // typed in, is one readable tab away.
    layout->addWidget(PageControl1);

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Mesaj"));
    auto* first = new QVBoxLayout(TabSheet1);
    GroupBox1 = new QGroupBox(QStringLiteral("Mesajınız"), TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    first->addWidget(GroupBox1);
    auto* messageBox = new QVBoxLayout(GroupBox1);
    memMsg = new QPlainTextEdit(GroupBox1);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    messageBox->addWidget(memMsg);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = button(GroupBox1, "BitBtn1", QStringLiteral("&Mesajı Gönder"));
    BitBtn2 = button(GroupBox1, "BitBtn2", QStringLiteral("&Vazgeç"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    // The row was created without a parent; adding it here hands it to the group box's layout,
    // which then owns it.
    messageBox->addLayout(buttons);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Kredi - Originator"));
    auto* second = new QVBoxLayout(TabSheet2);
    GroupBox2 = new QGroupBox(QStringLiteral("Kredi - Originator Bilgileri"), TabSheet2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* credit = new QFormLayout(GroupBox2);
    txtCredit = lineEdit(GroupBox2, "txtCredit");
    credit->addRow(QStringLiteral("Kredi"), txtCredit);
    cmbOriginator = new QComboBox(GroupBox2);
    cmbOriginator->setObjectName(QStringLiteral("cmbOriginator"));
    // Typed by hand in the form post, whose query lists no originator.
    cmbOriginator->setEditable(true);
    // Keeps a typed originator as the current text only. Qt's default policy would also append it
    // to the list on Enter, mixing it with the names the gateway returned.
    cmbOriginator->setInsertPolicy(QComboBox::NoInsert);
    credit->addRow(QStringLiteral("Originator"), cmbOriginator);
    btnGetCreditOriginator = button(GroupBox2, "btnGetCreditOriginator", QStringLiteral("Bilgileri İste"));
    credit->addRow(btnGetCreditOriginator);
    second->addWidget(GroupBox2);

    GroupBox3 = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"), TabSheet2);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* account = new QFormLayout(GroupBox3);
    txtUser = lineEdit(GroupBox3, "txtUser");
    account->addRow(QStringLiteral("Kullanıcı"), txtUser);
    txtPw = lineEdit(GroupBox3, "txtPw");
    txtPw->setEchoMode(QLineEdit::Password);
    account->addRow(QStringLiteral("Şifre"), txtPw);
    txtCompany = lineEdit(GroupBox3, "txtCompany");
    account->addRow(QStringLiteral("Şirket"), txtCompany);
    second->addWidget(GroupBox3);

    GroupBox4 = new QGroupBox(QStringLiteral("Özel Mesaj"), TabSheet2);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto* single = new QFormLayout(GroupBox4);
    txtGSMNu = lineEdit(GroupBox4, "txtGSMNu");
    single->addRow(QStringLiteral("GSM Numarası"), txtGSMNu);
    btnSend = button(GroupBox4, "btnSend", QStringLiteral("Gönder"));
    single->addRow(btnSend);
    second->addWidget(GroupBox4);

    // BitBtn1Click rethrows when a send fails, and Qt does not support exceptions leaving a slot,
    // so the handlers that talk to the gateway are connected through guard. Cancel only closes the
    // dialog and needs no wrapper.
    connect(BitBtn1, &QPushButton::clicked, this, guard([this](auto&&...) { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    connect(btnGetCreditOriginator, &QPushButton::clicked, this,
            guard([this](auto&&...) { btnGetCreditOriginatorClick(); }));
    connect(btnSend, &QPushButton::clicked, this, guard([this](auto&&...) { btnSendClick(); }));
}

// Puts the dialog in its starting state: empty fields, so accountCheck cannot answer Ready yet,
// and a gateway built from the settings as they are now. The handlers below take their route and
// templates from this one reading.
void TFSendSMS::FormCreate()
{
    for (QLineEdit* edit : {txtUser, txtPw, txtCompany, txtGSMNu, txtCredit})
        edit->clear();
    memMsg->clear();
    cmbOriginator->clear();
    cmbOriginator->setCurrentText(QString());
    m_gateway = SmsGateway(SmsSettings::read());
}

// Returns the text with every line ended by CR LF, the last one included: "a\nb" becomes
// "a\r\nb\r\n". Empty text must return early, because splitting it still yields one empty line and
// the result would be "\r\n", which the isEmpty tests of both send handlers would let through.
QString TFSendSMS::message() const
{
    const QString text = memMsg->toPlainText();
    if (text.isEmpty())
        return QString();
    QString result;
    for (const QString& line : text.split(QLatin1Char('\n')))
        result += line + QStringLiteral("\r\n");
    return result;
}

void TFSendSMS::informationBox(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Information;
    request.text = text;
    request.originalText = text;
    Prompter::instance().messageDialog(request);
}

// Fills txtCredit, and on the XML request route the originator list too, from the account fields.
// BitBtn1Click also calls it directly, so what it leaves in those fields decides what accountCheck
// answers next.
void TFSendSMS::btnGetCreditOriginatorClick()
{
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || txtCompany->text().isEmpty()) {
        ShowMsg(QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz"));
        return;
    }
    const SmsSettings& settings = m_gateway.settings();
    switch (settings.way()) {
    case SmsWay::FormPost:
        // On this route and the next the gateway's answer goes into the credit field unparsed, and
        // the originator box is left as the user typed it.
        txtCredit->setText(URLPostSMS({QStringLiteral("apiNo=2"), QStringLiteral("user=") + txtUser->text(),
                                       QStringLiteral("pass=") + txtPw->text()}));
        return;
    case SmsWay::XmlPost:
        txtCredit->setText(XMLPOST(SmsGateway::fillTemplate(settings.creditTemplate,
                                                            {{QStringLiteral("UNAME"), txtUser->text()},
                                                             {QStringLiteral("PWD"), txtPw->text()}}),
                                   settings.creditAddress));
        return;
    case SmsWay::XmlRequest:
        break;
    }
    // User and company travel as one name joined by a hyphen, so "ali" and "X1" give "ali-X1".
    // Escaping keeps a character such as & or < in a password from breaking the document.
    const QString document = QStringLiteral("<MainReportRoot><UserName>")
        + SmsGateway::xmlEscaped(txtUser->text() + QLatin1Char('-') + txtCompany->text())
        + QStringLiteral("</UserName><PassWord>") + SmsGateway::xmlEscaped(txtPw->text())
        + QStringLiteral("</PassWord><Action>4</Action></MainReportRoot>");
    QString answer;
    try {
        answer = GetInfo(document);
    } catch (const SilentAbort&) {
        ShowError(QStringLiteral("Sunucudan bilgi alınamıyor. (393)"));
    } catch (const AppError&) {
        ShowError(QStringLiteral("Sunucudan bilgi alınamıyor. (393)"));
    }
    // Without an answer the earlier credit and originators stay untouched. On a fresh form they
    // are empty, so accountCheck then reports the credit as missing.
    if (answer.isEmpty())
        return;
    SmsCredit credit;
    try {
        credit = SmsGateway::parseCredit(answer);
    } catch (const AppError&) {
        ShowError(QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
    }
    txtCredit->setText(credit.credit);
    // A new answer replaces the list; it is not added to the last one.
    cmbOriginator->clear();
    cmbOriginator->addItems(credit.originators);
    // value(0) gives an empty string for an empty list instead of failing, and accountCheck then
    // reports the originator as missing.
    cmbOriginator->setCurrentText(credit.originators.value(0));
}

// Names the first thing missing, in the order account, credit, originator. The XML post route
// needs only user and password; the other two also need company, credit and originator. For
// example, user and password without a company give Ready on the XML post route and Account on the
// others.
TFSendSMS::AccountCheck TFSendSMS::accountCheck() const
{
    const SmsWay way = m_gateway.settings().way();
    if (txtUser->text().isEmpty() || txtPw->text().isEmpty()
        || (way != SmsWay::XmlPost && txtCompany->text().isEmpty()))
        return AccountCheck::Account;
    if (way != SmsWay::XmlPost && txtCredit->text().isEmpty())
        return AccountCheck::Credit;
    if (way != SmsWay::XmlPost && cmbOriginator->currentText().isEmpty())
        return AccountCheck::Originator;
    return AccountCheck::Ready;
}

// Sends the message to the number in txtGSMNu, for the button and for each step of the bulk loop.
// A failed check shows a box and returns normally, so the loop would count that contact as sent.
// BitBtn1Click must therefore settle message, account and number before it starts looping.
void TFSendSMS::btnSendClick()
{
    const SmsSettings& settings = m_gateway.settings();
    const SmsWay way = settings.way();
    const AccountCheck account = accountCheck();
    if (account == AccountCheck::Account) {
        informationBox(QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz"));
        return;
    }
    // Missing credit and missing originator share one text, since the same query button is the
    // place to get both.
    if (account != AccountCheck::Ready) {
        informationBox(QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi "
                                      "ayarlayınız"));
        return;
    }
    const QString text = message();
    if (text.isEmpty()) {
        informationBox(QStringLiteral("Lütfen mesajınızı giriniz"));
        return;
    }
    if (txtGSMNu->text().isEmpty()) {
        informationBox(QStringLiteral("Lütfen telefon numarasını giriniz"));
        return;
    }
    const QString number = txtGSMNu->text();
    switch (way) {
    case SmsWay::FormPost:
        URLPostSMS({QStringLiteral("apiNo=1"), QStringLiteral("user=") + txtUser->text(),
                    QStringLiteral("pass=") + txtPw->text(), QStringLiteral("mesaj=") + text,
                    QStringLiteral("numaralar=") + number, QStringLiteral("baslik=") + cmbOriginator->currentText()});
        return;
    case SmsWay::XmlPost:
        // The company fills KONU here. accountCheck does not ask for a company on this route, so
        // it can be blank.
        XMLPOST(SmsGateway::fillTemplate(settings.messageTemplate, {{QStringLiteral("UNAME"), txtUser->text()},
                                                                    {QStringLiteral("PWD"), txtPw->text()},
                                                                    {QStringLiteral("KONU"), txtCompany->text()},
                                                                    {QStringLiteral("MESAJ"), text},
                                                                    {QStringLiteral("TELNO"), number}}),
                settings.postAddress);
        break;
    case SmsWay::XmlRequest: {
        const QString document = QStringLiteral("<MainmsgBody><UserName>")
            + SmsGateway::xmlEscaped(txtUser->text() + QLatin1Char('-') + txtCompany->text())
            + QStringLiteral("</UserName><PassWord>") + SmsGateway::xmlEscaped(txtPw->text())
            + QStringLiteral("</PassWord><Action>0</Action><Mesgbody>") + SmsGateway::xmlEscaped(text)
            + QStringLiteral("</Mesgbody><Numbers>") + SmsGateway::xmlEscaped(number)
            + QStringLiteral("</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>");
        try {
            GetInfo(document);
        } catch (const SilentAbort&) {
            ShowError(QString());
        } catch (const AppError&) {
            ShowError(QString());
        }
        break;
    }
    }
    // Before any bulk send there is no log to record in.
    if (!SmsLogName().isEmpty())
        WriteActionLog(SmsLogName(), number);
}

// Sends the message to every selected contact that has a mobile number. The account fields are
// overwritten from the settings, so whatever was typed on the second page is replaced.
void TFSendSMS::BitBtn1Click()
{
    if (message().isEmpty()) {
        informationBox(QStringLiteral("Lütfen mesajınızı giriniz"));
        return;
    }
    if (!Confirm(QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir")))
        return;
    txtUser->setText(
        CurrentSmsSetting(QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"), QStringLiteral("VELMORA")));
    txtCompany->setText(CurrentSmsSetting(QStringLiteral("SMS"), QStringLiteral("SMS Şirket"), QStringLiteral("ZW3965")));
    QString password = CurrentSmsSetting(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString());
    if (password.isEmpty()) {
        const std::optional<QString> asked
            = Prompter::instance().askPassword(Translate(QStringLiteral("Şifre")), Translate(QStringLiteral("Şifre")));
        // Cancelling the prompt ends the run before anything is queried or logged. An empty
        // password that was confirmed goes on and counts as missing account data.
        if (!asked)
            return;
        password = *asked;
    }
    txtPw->setText(password);
    btnGetCreditOriginatorClick();

    // What every contact would fail alike is checked once, before anything is sent.
    const QList<int> recipients = recipientRows();
    // Each path of bulkRefusal gives a text when there are no recipients. A missing directory
    // yields an empty list, so this return also protects the dereference of m_directory below.
    const QString refusal = bulkRefusal(recipients.size());
    if (!refusal.isEmpty()) {
        informationBox(refusal);
        return;
    }
    // The name has to be set before the loop, because btnSendClick records a number only when a
    // log name exists. The message text becomes the first entry of this run.
    SmsLogName() = SmsGateway::logName(Clock::instance().now());
    WriteActionLog(SmsLogName(), memMsg->toPlainText());
    TDDSet& contacts = *m_directory->tDBG;
    int sent = 0;
    try {
        for (const int row : recipients) {
            // Moving the focus makes this row current, so that fieldByName reads this contact's
            // number; the number then reaches btnSendClick through txtGSMNu.
            m_directory->FocusRow(row);
            txtGSMNu->setText(contacts.fieldByName(QStringLiteral("CEPTEL")).asString());
            btnSendClick();
            // Counted only after btnSendClick returns, so the contact whose send threw is left
            // out. If the third of five fails, the box reports 2 of 5.
            ++sent;
        }
    } catch (const std::exception&) {
        // The exchange's failure was shown; how far the send came is said once.
        informationBox(QStringLiteral("SMS gönderimi durdu: %1 kişiden %2 kişiye gönderildi.")
                           .arg(recipients.size())
                           .arg(sent));
        // Passing the exception on skips the two lines below: the log is not opened and the dialog
        // does not close with Ok.
        throw;
    }
    OpenInNotepad(programPath(QStringLiteral("Actions\\") + SmsLogName()));
    done(ModalResult::Ok);
}

// Lists the selected rows whose CEPTEL is not empty, last selected first: rows selected as 2, 5, 7
// with no number in 5 give 7, 2. Two contacts sharing a number are both kept.
QList<int> TFSendSMS::recipientRows() const
{
    QList<int> recipients;
    if (!m_directory)
        return recipients;
    // Read in place: moving the focus would change the selection the send then visits.
    const TDDSet& contacts = *m_directory->tDBG;
    // The column is looked up once; rowValue then reads any row by index without moving the
    // dataset.
    const int mobile = contacts.fieldByName(QStringLiteral("CEPTEL")).index();
    const QList<int> rows = m_directory->SelectedRows();
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (!contacts.rowValue(rows.at(i), mobile).toString().isEmpty())
            recipients << rows.at(i);
    }
    return recipients;
}

// Returns the reason why a bulk send cannot start, or an empty string when it can. Account
// problems come before an empty recipient list, so with both present the user is told about the
// account. It is not const because a missing originator also changes the visible page.
QString TFSendSMS::bulkRefusal(qsizetype recipients)
{
    QString reason;
    switch (accountCheck()) {
    case AccountCheck::Account:
        reason = QStringLiteral("kullanıcı bilgileri eksik (\"SMS\" ayarları \"SMS Kullanıcı Kodu\" ve \"SMS Şirket\").");
        break;
    case AccountCheck::Credit:
        reason = QStringLiteral("ağ geçidi kredi bilgisi vermedi.");
        break;
    case AccountCheck::Originator:
        reason = QStringLiteral("gönderen adı (Originator) yok; \"Kredi - Originator\" sayfasında yazınız.");
        // The originator box sits on the second page, so that page is brought forward before the
        // box takes the focus.
        PageControl1->setCurrentWidget(TabSheet2);
        cmbOriginator->setFocus();
        break;
    case AccountCheck::Ready:
        if (recipients == 0)
            return QStringLiteral("Hiç SMS gönderilmedi: seçili kişilerin hiçbirinin cep telefonu yok.");
        return QString();
    }
    // Reached only for an incomplete account. With three recipients the text begins "Hiç SMS
    // gönderilmedi (3 kişi): " and the reason follows.
    return QStringLiteral("Hiç SMS gönderilmedi (%1 kişi): %2").arg(recipients).arg(reason);
}

} // namespace velmora
