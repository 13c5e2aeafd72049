// Mailing a report: the PDF is written first, then the host's handler gets the mail's values
// and the file; its error text and an unwritable folder end the export.

#include "report_output_data.h"

#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/report/MailExport.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(MailExport, WritesThePdfThenHandsItToTheHost)
{
    TempProgramFolder folder;
    auto fixture = OutputFixture::dotMatrix();
    MailExport mail;
    mail.info.address = QStringLiteral("resepsiyon@example.com");
    mail.info.subject = QStringLiteral("Minibar");
    mail.info.message = QStringLiteral("Ekte rapor var.");
    MailExportInfo seen;
    QStringList files;
    QByteArray head;
    mail.onSend = [&](const MailExportInfo& info, const QStringList& sent) {
        seen = info;
        files = sent;
        head = folder.readFile(QStringLiteral("rapor.pdf")).left(5);
        return QString();
    };
    mail.send(fixture->prepare(), folder.filePath(QStringLiteral("rapor.pdf")));
    EXPECT_EQ(seen.address, QStringLiteral("resepsiyon@example.com"));
    EXPECT_EQ(seen.subject, QStringLiteral("Minibar"));
    EXPECT_EQ(seen.fromAddress, QStringLiteral(".")); // not set: the placeholder
    EXPECT_EQ(seen.message, QStringLiteral("Ekte rapor var."));
    EXPECT_EQ(files, QStringList{folder.filePath(QStringLiteral("rapor.pdf"))});
    EXPECT_EQ(head, QByteArray("%PDF-"));
}

TEST(MailExport, FailuresEndTheExport)
{
    TempProgramFolder folder;
    auto fixture = OutputFixture::dotMatrix();
    const PreparedReport prepared = fixture->prepare();
    MailExport mail;
    EXPECT_THROW(mail.send(prepared, folder.filePath(QStringLiteral("a.pdf"))), AppError); // no handler

    int calls = 0;
    mail.onSend = [&](const MailExportInfo&, const QStringList&) {
        ++calls;
        return QStringLiteral("Posta sunucusuna bağlanılamadı");
    };
    try {
        mail.send(prepared, folder.filePath(QStringLiteral("a.pdf")));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Posta sunucusuna bağlanılamadı"));
    }
    EXPECT_THROW(mail.send(prepared, folder.filePath(QStringLiteral("yok/a.pdf"))), AppError);
    EXPECT_EQ(calls, 1); // nothing is sent without its file
}

} // namespace
} // namespace velmora::test
