/*
 * Drives ReportMail along both of its roads: SendMail, which talks SMTP to a local test server,
 * and MapiSendMail with frxMailExport1SendMail, which start the desktop's xdg-email program. The
 * SMTP tests point the settings at the server's port, send, and compare what the server recorded
 * with what the services were told to show. The desktop tests put a script named xdg-email on
 * PATH, which leaves its arguments in a file. That script is a process of its own, so a test has
 * to let the event loop run until it has ended before it reads the arguments or looks for a late
 * error box.
 */
#include "support/ReportTestSupport.h"

#include "platform/Errors.h"
#include "reports/mail/ReportMail.h"
#include "reports/mail/ui/TFMailForm.h"
#include "support/Settle.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SmtpTestServer;

// The services and the context come from the base class, so they are built before the mail object
// that is given them and outlive it.
class ReportMailTest : public test::ReportTest {
protected:
    // The dialog's runner is not kept in the mail object, so it is taken back here; otherwise one
    // test's lambda could answer the dialog of the next.
    ~ReportMailTest() override { SetMailFormRunner(nullptr); }

    // Call this once the server exists, as its port is read here. TLS is not switched on: a test
    // that wants it adds the SSL settings itself.
    void useServer(const SmtpTestServer& stand)
    {
        services.config.insert("MailServer|Mail Server Host", "127.0.0.1");
        services.config.insert("MailServer|Mail Server Port", QString::number(stand.port()));
        services.config.insert("MailServer|Mail Server UserName", "otel@x.test");
        services.config.insert("MailServer|Mail Server Password", "gizli");
        services.config.insert("MailServer|Standart GÖnderen Email Adresi", "otel@x.test");
        // Names the test server's certificate authority, for the test that goes over TLS.
        mail.setCaInfo(SmtpTestServer::caFile());
    }

    // Counts the commands by how they begin; the comparison is case-sensitive.
    int count(const SmtpTestServer& stand, const QString& start) const
    {
        int n = 0;
        for (const QString& line : stand.commandLines())
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }

    ReportMail mail{services, context};

    // The mail program runs beside the program; its end is heard through the event loop.
    bool mailProgramsEnded() { return test::settle([this] { return mail.openMailPrograms() == 0; }); }
};

TEST(ReportMailTlsTest, TheSettingsChooseTheTlsUse)
{
    struct Case {
        int port;
        const char* sslActive;
        const char* useTls;
        // -1 stands for no type chosen, which leaves the decision to the port.
        int type;
        SmtpTls expected;
    };
    // Either switch at "0" means no TLS, whatever the port or type: 587 with type 3 still gives
    // None. With both at "1", a type from 0 to 3 beats the port, so 465 with type 3 is Explicit.
    // Without a type, 465 gives Implicit, 587 Explicit and another port such as 25 Required.
    const Case cases[] = {
        {465, "1", "1", -1, SmtpTls::Implicit}, {587, "1", "1", -1, SmtpTls::Explicit},
        {25, "1", "1", -1, SmtpTls::Required},  {465, "0", "1", -1, SmtpTls::None},
        {587, "0", "1", 3, SmtpTls::None},      {465, "1", "0", -1, SmtpTls::None},
        {587, "1", "0", 1, SmtpTls::None},      {587, "1", "1", 0, SmtpTls::None},
        {587, "1", "1", 1, SmtpTls::Implicit},  {465, "1", "1", 2, SmtpTls::Required},
        {465, "1", "1", 3, SmtpTls::Explicit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportMail::TlsUse(c.port, c.sslActive, c.useTls, c.type), c.expected)
            << c.port << " " << c.sslActive << " " << c.useTls << " " << c.type;
}

TEST_F(ReportMailTest, TheDesktopMailProgramIsTheDefaultRoad)
{
    // No setting means the desktop program. The setting is read at each call, so the change below
    // takes effect on the same object.
    EXPECT_TRUE(mail.UsesStandardMailProgram());
    services.config.insert("Fast Report Mail|Standart Bir Mail Programi Kullaniliyor", "0");
    EXPECT_FALSE(mail.UsesStandardMailProgram());
}

TEST_F(ReportMailTest, MailsOfARunShareAConnectionPerBatchOfMax)
{
    // Thirty mails at 25 a connection need two connections; at one a connection they need thirty.
    // Zero and negative limits count as one.
    const QList<std::pair<QString, int>> cases = {{"25", 2}, {"1", 30}, {"0", 30}, {"-3", 30}};
    for (const auto& [max, connections] : cases) {
        SCOPED_TRACE(max.toStdString());
        // Each case has a server of its own, so its counts start at zero. The mail object is the
        // same throughout, so index 1 has to open a new connection and not go on with the one to
        // the previous server.
        SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
        useServer(stand);
        services.config.insert("MailServer|Mail Server Max Mail Sayısı", max);
        for (int index = 1; index <= 30; ++index)
            mail.SendMail("misafir@x.test", "Rapor", "Ekte", 0, QString(), index, true);
        EXPECT_EQ(stand.messages().size(), 30);
        EXPECT_EQ(stand.connections(), connections);
    }
}

TEST_F(ReportMailTest, SendsOverStartTlsWithTheSenderOfTheSettingsAndShowsTheSteps)
{
    SmtpTestServer stand({SmtpTestServer::Mode::StartTls, {}});
    useServer(stand);
    // Type 3 selects the explicit kind, which starts in plain text and changes over with STARTTLS;
    // the count below shows that the command was sent once.
    services.config.insert("Rapor Mail|Mail Server SSL Aktif", "1");
    services.config.insert(
        "Rapor Mail|SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)", "3");
    services.config.insert("MailServer|Standart GÖnderen Adı", "Resepsiyon");
    const QStringList body{"satır 1", "satır 2"};
    // The list passed by pointer takes the place of the text argument, and its lines are joined
    // with CRLF, as the last expectation shows.
    mail.SendMail("misafir@x.test", "Folyo", "yok sayılır", 0, QString(), 1, true, &body);

    EXPECT_EQ(count(stand, "STARTTLS"), 1);
    ASSERT_EQ(stand.messages().size(), 1);
    EXPECT_TRUE(stand.messages().first().contains("From: Resepsiyon <otel@x.test>"));
    // The steps are compared in order. "<closed>" records that the wait window was closed, so it
    // has to come last.
    EXPECT_EQ(services.waitTexts, (QStringList{"Mail Gönderimi Başlıyor.", "Sunucuya bağlanılıyor.", "Sunucuya bağlandı.",
                                               "Mesaj Gönderiliyor.", "Mesaj Gönderildi.", "<closed>"}));
    EXPECT_EQ(mail.message().body, "satır 1\r\nsatır 2");
}

TEST_F(ReportMailTest, ARefusedRecipientIsReportedWithTheLibrarysReason)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, QStringLiteral("yok@x.test")});
    useServer(stand);
    // The last argument decides how a failure is told: false shows a message and returns, true
    // throws an AppError with the same opening words.
    mail.SendMail("yok@x.test", "Rapor", "", 0, QString(), 1, false);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.first().startsWith("Mail Gönderilemedi. Nedeni:"));
    // 550 is the SMTP reply for a refused mailbox; finding it here shows that the reason reaches
    // the user and not just the general sentence.
    EXPECT_TRUE(services.messages.first().contains("550")) << services.messages.first().toStdString();
    EXPECT_EQ(services.waitTexts.last(), "<closed>");

    try {
        mail.SendMail("yok@x.test", "Rapor", "", 0, QString(), 2, true);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("Mail Gönderilemedi. Nedeni:"));
    }
    // The wait window has to close on the throwing path too.
    EXPECT_EQ(services.waitTexts.last(), "<closed>");
}

TEST_F(ReportMailTest, AServerThatCannotBeReachedIsReportedAndTheNextMailTriesAgain)
{
    int port = 0;
    {
        // The server lives only in this block. It supplies a port that was just in use and on
        // which nothing listens afterwards, so the connection is refused.
        SmtpTestServer gone({SmtpTestServer::Mode::Plain, {}});
        port = gone.port();
    }
    services.config.insert("MailServer|Mail Server Host", "127.0.0.1");
    services.config.insert("MailServer|Mail Server Port", QString::number(port));
    mail.SendMail("misafir@x.test", "Rapor", "", 0, QString(), 1, false);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.first().startsWith("Mail Gönderilemedi. Nedeni:"));
    // Only the length is checked, since the wording of the reason is the library's: something has
    // to follow the opening.
    EXPECT_GT(services.messages.first().size(), QStringLiteral("Mail Gönderilemedi. Nedeni:").size());

    // The failed attempt must not leave a dead connection behind: the same mail object connects
    // afresh once the settings name a live server.
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    useServer(stand);
    mail.SendMail("misafir@x.test", "Rapor", "", 0, QString(), 1, false);
    EXPECT_EQ(stand.messages().size(), 1);
}

TEST_F(ReportMailTest, WithoutAHostTheSettingsAreAskedFor)
{
    // This text comes without the "Mail Gönderilemedi. Nedeni:" opening that failed sends carry.
    mail.SendMail("misafir@x.test", "Rapor", "", 0, QString(), 1, false);
    EXPECT_EQ(services.messages, QStringList{"Mail Ayarlarınızı Yapınız"});
    try {
        mail.SendMail("misafir@x.test", "Rapor", "", 0, QString(), 1, true);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Mail Ayarlarınızı Yapınız");
    }
}

TEST_F(ReportMailTest, TheAttachmentArrivesAsTheFilesBytesAndAMissingOneIsLeftOut)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    useServer(stand);
    // Control bytes and one above 127 are included, so that an attachment treated as text would
    // not come back the same.
    const QByteArray bytes("%PDF-1.4\n\x01\x02\xff rapor");
    folder.writeFile("EXPORT/rapor.pdf", bytes);
    mail.SendMail("misafir@x.test", "Rapor", "", 0, folder.filePath("EXPORT/rapor.pdf"), 1, true);
    // A missing file is no error here, even with throwing asked for: the mail goes out without it.
    // MapiSendMail differs and refuses to start the mail program.
    mail.SendMail("misafir@x.test", "Rapor", "", 0, folder.filePath("EXPORT/yok.pdf"), 2, true);
    ASSERT_EQ(stand.messages().size(), 2);
    const QString first = stand.messages().at(0);
    // The attachment's headers end at the first blank line after its file name, and the 4 skips
    // that "\r\n\r\n". The content runs up to the "\r\n--" that opens the next boundary. Line
    // breaks inside it do no harm, as fromBase64 skips characters outside its alphabet.
    const qsizetype start = first.indexOf("\r\n\r\n", first.indexOf("filename=\"rapor.pdf\"")) + 4;
    const QString encoded = first.mid(start, first.indexOf("\r\n--", start) - start);
    EXPECT_EQ(QByteArray::fromBase64(encoded.toLatin1()), bytes);
    EXPECT_FALSE(stand.messages().at(1).contains("filename="));
}

TEST_F(ReportMailTest, WithoutRecipientsTheDialogAsksAndItsCopiesDoNotStay)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    useServer(stand);
    // The runner stands in for showing the form: it fills the fields as a user would and returns
    // the dialog's result, where 1 confirms and 2 cancels.
    SetMailFormRunner([](TFMailForm& form) {
        EXPECT_EQ(form.windowTitle(), "Mail Form");
        EXPECT_EQ(form.BtnPost->text(), QStringLiteral("&Gönder"));
        form.eKime->setText("a@x.test");
        form.eCC->setText("b@x.test");
        form.eKonu->setText("Dialog konusu");
        form.eIcerik->setPlainText("Dialog metni");
        return 1;
    });
    mail.SendMail("", "Rapor", "", 0, QString(), 1, true);
    // This mail names its recipient, so no dialog opens. The copy address typed for the first mail
    // must not be used again, hence exactly three RCPT lines for a, b and c.
    mail.SendMail("c@x.test", "Rapor", "", 0, QString(), 2, true);

    const QStringList lines = stand.commandLines();
    EXPECT_EQ(lines.filter("RCPT TO").join(','), "RCPT TO:<a@x.test>,RCPT TO:<b@x.test>,RCPT TO:<c@x.test>");
    ASSERT_EQ(stand.messages().size(), 2);
    EXPECT_TRUE(stand.messages().first().contains("Subject: Dialog konusu"));
}

TEST_F(ReportMailTest, TheRecipientsDialogConfirmedEmptyEndsTheActionAndCancelledSendsNothing)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    useServer(stand);
    // Confirming with no recipient throws although the last argument is false, so this error ends
    // the action in either mode.
    SetMailFormRunner([](TFMailForm&) { return 1; });
    try {
        mail.SendMail("", "Rapor", "", 0, QString(), 1, false);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Gönderilecek Kişi Bilgisi Mevcut Değil!");
    }
    // The recipient is filled in to show that the result alone decides: with 2 nothing is sent,
    // and the cancelling is reported as a message.
    SetMailFormRunner([](TFMailForm& form) {
        form.eKime->setText("a@x.test");
        return 2;
    });
    mail.SendMail("", "Rapor", "", 0, QString(), 2, false);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.first().startsWith("Mail Gönderilemedi. Nedeni:"));
    EXPECT_TRUE(stand.messages().isEmpty());
}

// A fake desktop mail program first on PATH: it writes its arguments, one a line, to a
// file and exits with the code of XDG_FAKE_EXIT.
class FakeXdgEmail {
public:
    // PATH is replaced and not extended, so this folder is its only entry and the desktop's real
    // xdg-email cannot be started. With present false the folder is empty and no program is found.
    // The old value is kept for the destructor.
    explicit FakeXdgEmail(bool present = true) : m_path(qgetenv("PATH"))
    {
        if (present) {
            QFile script(m_dir.filePath("xdg-email"));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$XDG_FAKE_LOG\"\n"
                         "exit \"${XDG_FAKE_EXIT:-0}\"\n");
            script.close();
            // Without the execute bit the script could not be started as a program.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toLocal8Bit());
        qputenv("XDG_FAKE_LOG", m_dir.filePath("args").toLocal8Bit());
        qputenv("XDG_FAKE_EXIT", "0");
    }
    // The variables belong to the whole test process, so they are put back for the tests that
    // follow.
    ~FakeXdgEmail()
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_FAKE_LOG");
        qunsetenv("XDG_FAKE_EXIT");
    }
    // Counts for programs started afterwards; one already running has its own copy of the
    // environment.
    void exitWith(int code) { qputenv("XDG_FAKE_EXIT", QByteArray::number(code)); }
    // "<not run>" means that the script never started, while an empty list means that it ran
    // without arguments. Each argument ends with a line feed, so "--subject\nKonu\n" splits into
    // three parts and the empty last one is dropped. An argument with a line break inside would
    // show up as two.
    QStringList arguments() const
    {
        QFile file(m_dir.filePath("args"));
        if (!file.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

TEST_F(ReportMailTest, MailExportGoesToTheDesktopMailProgram)
{
    FakeXdgEmail xdg;
    context.ReportFileName = QStringLiteral("Fatura.fr3");
    MemoryRowSource invoice;
    invoice.addField("NO", ReportFieldKind::Integer);
    invoice.addField("EMAIL", ReportFieldKind::Text);
    invoice.addRow({1, "g@x.test"});
    MailExportInfo info;
    info.text = QStringLiteral("Faturanız ektedir.");
    folder.writeFile("EXPORT/Fatura.pdf", "%PDF-1 birinci");
    // Entries have the form path=name. Only the first of the two turns up in the expected
    // arguments.
    info.exportedFiles = QStringList{folder.filePath("EXPORT/Fatura.pdf") + "=Fatura", "/baska.pdf="};

    EXPECT_EQ(mail.frxMailExport1SendMail(info, &invoice, nullptr), QString());
    ASSERT_TRUE(mailProgramsEnded());
    // Position 5 is the path after --attach: 0 and 1 hold the subject, 2 and 3 the body, and 4 the
    // switch itself.
    QStringList arguments = xdg.arguments();
    // The mail program gets a copy of its own: the next export of the same name cannot
    // replace what it attaches when the user sends.
    const QString attached = arguments.value(5);
    EXPECT_TRUE(attached.startsWith(folder.filePath("Temp/Mail-"))) << attached.toStdString();
    EXPECT_TRUE(attached.endsWith("/Fatura.pdf")) << attached.toStdString();
    arguments[5] = QStringLiteral("<copy>");
    // With no standard subject set and none in info, the subject is made from the report's file
    // name. The address comes from the EMAIL field of the invoice row.
    EXPECT_EQ(arguments, (QStringList{"--subject", QStringLiteral("Velmora Fatura.fr3 Çıktısı"), "--body",
                                      QStringLiteral("Faturanız ektedir."), "--attach", "<copy>", "g@x.test"}));
    folder.writeFile("EXPORT/Fatura.pdf", "%PDF-1 ikinci");
    MailExportInfo next;
    next.exportedFiles = QStringList{folder.filePath("EXPORT/Fatura.pdf") + "=Fatura"};
    EXPECT_EQ(mail.frxMailExport1SendMail(next, &invoice, nullptr), QString());
    ASSERT_TRUE(mailProgramsEnded());
    QFile first(attached);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("%PDF-1 birinci"));
    EXPECT_NE(xdg.arguments().value(xdg.arguments().indexOf("--attach") + 1), attached);
    EXPECT_TRUE(services.errorBoxes.isEmpty());
    // The call resets the info it was given, so a subject or text set for one export does not
    // carry over to the next.
    EXPECT_EQ(info.address, ".");
    EXPECT_EQ(info.subject, ".");
    EXPECT_EQ(info.fromAddress, ".");
    EXPECT_EQ(info.fromName, ".");
    EXPECT_TRUE(info.text.isEmpty());
}

TEST_F(ReportMailTest, TheStandardSubjectWinsAndTheSecondDataSetOrNobodyIsTheRecipient)
{
    FakeXdgEmail xdg;
    services.config.insert("EMail Export|Standart Konu Bilgisi", "Otel Raporu");
    MemoryRowSource noEmail;
    noEmail.addField("NO", ReportFieldKind::Integer);
    noEmail.addRow({1});
    MemoryRowSource second;
    // The lower-case name shows that the address field is found whatever its case.
    second.addField("email", ReportFieldKind::Text);
    second.addRow({"ikinci@x.test"});

    MailExportInfo info;
    info.subject = QStringLiteral("Betiğin konusu");
    // The first data set has no e-mail field, so the second one supplies the address. Empty text
    // and an empty file list leave out --body and --attach.
    mail.frxMailExport1SendMail(info, &noEmail, &second);
    ASSERT_TRUE(mailProgramsEnded());
    EXPECT_EQ(xdg.arguments(), (QStringList{"--subject", "Otel Raporu", "ikinci@x.test"}));

    // Having no address is not an error: the mail program opens and the user can fill one in.
    MailExportInfo toNobody;
    mail.frxMailExport1SendMail(toNobody, &noEmail, nullptr);
    ASSERT_TRUE(mailProgramsEnded());
    EXPECT_EQ(xdg.arguments(), (QStringList{"--subject", "Otel Raporu"}));
}

TEST_F(ReportMailTest, TheMailProgramsFailureIsShownWithItsCode)
{
    {
        FakeXdgEmail xdg;
        xdg.exitWith(4);
        // 0 says only that the program was started. Its exit code arrives later through the event
        // loop, so the error box is looked for after the wait.
        EXPECT_EQ(mail.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test"), 0);
        ASSERT_TRUE(mailProgramsEnded());
        EXPECT_EQ(services.errorBoxes, QStringList{"Error sending mail (4)."});
    }
    FakeXdgEmail missing(false);
    // A program that cannot be started is known at once: the call returns -1 and the box is there
    // without waiting.
    EXPECT_EQ(mail.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test"), -1);
    EXPECT_EQ(services.errorBoxes.last(), "Error sending mail (-1).");
}

TEST_F(ReportMailTest, WhileTheMailProgramIsOpenTheProgramGoesOn)
{
    // A mail program that stays open until the test lets it go, through a named pipe: the
    // call returns while it is open, and the program's timers (the exchange's frames, the
    // status socket) run in the program's own loop, never inside the call.
    QTemporaryDir dir;
    const QByteArray gate = QFile::encodeName(dir.filePath("gate"));
    ASSERT_EQ(::mkfifo(gate.constData(), 0600), 0);
    FakeXdgEmail xdg;
    qputenv("XDG_FAKE_GATE", gate);
    {
        // PATH holds just the fake's folder, so it can serve as a folder name here. Rewriting the
        // file in place keeps its execute bit.
        QFile script(qEnvironmentVariable("PATH") + "/xdg-email");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // cat blocks until someone opens the pipe for writing and ends when that side closes. It
        // is named by its full path because PATH no longer leads to it.
        script.write("#!/bin/sh\n/bin/cat \"$XDG_FAKE_GATE\" > /dev/null\nexit 0\n");
    }
    // Opening the pipe to write waits for the mail program to read it; once is enough.
    std::atomic<bool> released{false};
    // The timer and the watchdog thread may both call this. The exchange tests and sets in one
    // step, so only the first opens the pipe; a second open could block for good once the reader
    // has gone.
    const auto release = [gate, &released] {
        if (released.exchange(true))
            return;
        // Nothing needs to be written: opening and closing the pipe gives cat its end of file.
        const int fd = ::open(gate.constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
    };
    bool timerRan = false;
    QObject timerScope; // a timer still due when the test ends goes with it
    // Due at once, so it would fire the first time an event loop runs. If MapiSendMail ran one of
    // its own, timerRan would already be true on return.
    QTimer::singleShot(0, &timerScope, [&] {
        timerRan = true;
        release();
    });
    // Should the call wait for the mail program with every timer held up, the pipe is opened
    // from here instead, so the test ends and fails rather than hanging.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // Yields false only when ten seconds pass and done is still false, so a call that returns
        // in time leaves the pipe alone.
        if (!returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            release();
    });
    EXPECT_EQ(mail.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test"), 0);
    {
        // Setting done under the mutex keeps the change from falling between the watchdog's check
        // and its wait, where the notification would be lost.
        const std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watchdog.join();
    EXPECT_FALSE(timerRan) << "events ran inside the call";
    // Still false, so the watchdog did not have to step in either.
    EXPECT_FALSE(released);
    EXPECT_EQ(mail.openMailPrograms(), 1);

    // Only now does the event loop run: the timer fires, opens the pipe and lets the mail program
    // end.
    EXPECT_TRUE(test::settle([&] { return timerRan; }));
    ASSERT_TRUE(mailProgramsEnded());
    // FakeXdgEmail clears only its own two variables, so this one is removed here.
    qunsetenv("XDG_FAKE_GATE");
    EXPECT_TRUE(services.errorBoxes.isEmpty());
}

TEST_F(ReportMailTest, AMailProgramThatEndsAfterItsSenderIsGoneShowsNothing)
{
    FakeXdgEmail xdg;
    // A code other than zero would bring up an error box if the sender were still listening.
    xdg.exitWith(3);
    {
        ReportMail gone(services, context);
        EXPECT_EQ(gone.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test"), 0);
    }
    // Its end comes to a process object that no one listens to any more.
    test::settle([&] { return xdg.arguments() != QStringList{"<not run>"}; });
    // The condition never holds, so settle keeps handling events up to its limit, which gives a
    // late end time to show a box.
    test::settle([] { return false; }, 100);
    EXPECT_TRUE(services.errorBoxes.isEmpty());
}

TEST_F(ReportMailTest, AnAttachmentThatCannotBeCopiedIsAnErrorAndNothingIsHandedOver)
{
    FakeXdgEmail xdg;
    // A failed copy stops the call before the program starts, and the message names the file.
    EXPECT_EQ(mail.MapiSendMail("Konu", "", folder.filePath("EXPORT/yok.pdf"), "", " ", "", "a@x.test"), -1);
    EXPECT_EQ(xdg.arguments(), QStringList{"<not run>"});
    ASSERT_EQ(services.errorBoxes.size(), 1);
    EXPECT_TRUE(services.errorBoxes.first().startsWith(QStringLiteral("Mail Gönderilemedi. Nedeni:")));
    EXPECT_TRUE(services.errorBoxes.first().contains(QStringLiteral("yok.pdf"))) << services.errorBoxes.first().toStdString();
    // The folder meant for the copy must not be left behind after the failure.
    EXPECT_TRUE(QDir(folder.filePath("Temp")).entryList({QStringLiteral("Mail-*")}, QDir::Dirs).isEmpty());
}

TEST_F(ReportMailTest, ARecipientWithALineBreakIsNotHandedToTheMailProgram)
{
    FakeXdgEmail xdg;
    // The address is refused before any program starts. The message shows the break as the visible
    // characters \r\n, so it stays on one line.
    EXPECT_EQ(mail.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test?cc=\r\nBcc: evil@x.example"), -1);
    EXPECT_EQ(xdg.arguments(), QStringList{"<not run>"});
    EXPECT_EQ(services.errorBoxes,
              QStringList{"Mail Gönderilemedi. Nedeni:Adreste kontrol karakteri var: \"a@x.test?cc=\\r\\nBcc: evil@x.example\""});

    EXPECT_EQ(mail.MapiSendMail("Konu", "", "", "", " ", "", "a@x.test\r\n"), 0) << "a line end after it is no part of it";
    ASSERT_TRUE(mailProgramsEnded());
    EXPECT_EQ(xdg.arguments(), (QStringList{"--subject", "Konu", "a@x.test"}));
}

} // namespace
