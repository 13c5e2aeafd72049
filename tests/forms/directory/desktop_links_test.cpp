/*
 * Tests the checks that an address or link typed into the directory passes before it is handed to
 * a mail program or browser. mailAddressFault returns an empty text for an accepted address and
 * otherwise a one-line reason, while webLink returns the link to open, or nothing together with a
 * reason. Both work on plain strings, so the cases are tables of input and expected outcome and
 * nothing is started.
 */
#include "forms/directory/DesktopLinks.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(DesktopLinksTest, AMailAddressIsOneAddressWithNothingThatAddsToTheLink)
{
    // Outer blanks are allowed, and so are letters such as ş in the domain. Refused are separators
    // that would add a second addressee or a header to a mailto link, also in percent-encoded
    // form, and addresses with an empty part around the @ or between dots.
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"a@otel.test", true},
        {"  Ali.Veli+rez@otel-ş.com.tr ", true},
        {"o'brien@otel.test", true},
        {"", true}, // no addressee
        {"b@otel.test\r\nBcc: spy@evil.test", false},
        {"b@otel.test\nCc:spy@evil.test", false},
        {"a@otel.test?bcc=spy@evil.test", false},
        {"a@otel.test&bcc=spy@evil.test", false},
        {"a@otel.test%0ABcc:spy@evil.test", false},
        {"a@otel.test%0Abcc=spy@evil.test", false},
        {"a@otel.test,spy@evil.test", false},
        {"a@otel.test;spy@evil.test", false},
        {"a@otel.test#x", false},
        {"a@otel.test\tx", false},
        {"a@otel.test\x01", false},
        {"a b@otel.test", false},
        {"otel.test", false},
        {"@otel.test", false},
        {"a@", false},
        {"a@b@otel.test", false},
        {"a@.otel.test", false},
        {"a@otel..test", false},
        {"<a@otel.test>", false},
    };
    for (const auto& c : cases) {
        const QString fault = DesktopLinks::mailAddressFault(QString::fromUtf8(c.address));
        EXPECT_EQ(fault.isEmpty(), c.accepted) << c.address << " -> " << fault.toStdString();
        if (!c.accepted) {
            static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f]"));
            // Trimmed because the reason quotes the address without its outer blanks.
            const QString address = QString::fromUtf8(c.address).trimmed();
            // Control characters appear escaped in the reason, so such an address cannot be found
            // there letter for letter.
            if (!address.contains(control)) {
                EXPECT_TRUE(fault.contains(address)) << "names the address";
            }
            EXPECT_FALSE(fault.contains(control)) << "on one line";
        }
    }
}

TEST(DesktopLinksTest, ARefusalWritesOutTheControlCharactersOfTheAddress)
{
    // The line break shows up as the visible characters \r\n, which keeps the message on one line.
    EXPECT_EQ(DesktopLinks::mailAddressFault(QStringLiteral("b@otel.test\r\nBcc: spy@evil.test")),
              QStringLiteral("\"b@otel.test\\r\\nBcc: spy@evil.test\" bir e-posta adresi olarak kullanılamaz: boşluk "
                             "veya satır sonu içeriyor."));
    QString fault;
    DesktopLinks::webLink(QStringLiteral("http://otel.test/\x01"), &fault);
    EXPECT_TRUE(fault.startsWith(QStringLiteral("\"http://otel.test/\\u0001\" açılmadı"))) << fault.toStdString();
}

TEST(DesktopLinksTest, AWebLinkIsHttpOrHttpsOnly)
{
    const struct {
        const char* text;
        const char* link; // empty: refused
    } cases[] = {
        {"http://otel.test/a", "http://otel.test/a"},
        {"HTTPS://Otel.Test/rezervasyon?x=1&y=2", "https://otel.test/rezervasyon?x=1&y=2"},
        {" www.otel.test ", "http://www.otel.test"},
        {"otel.test:8080/giris", "http://otel.test:8080/giris"},
        {"file:///etc/passwd", ""},
        {"FILE:///etc/passwd", ""},
        {"file:/etc/passwd", ""},
        {"/etc/passwd", ""},
        {"../../etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@otel.test", ""},
        {"ftp://otel.test/x", ""},
        {"smb://sunucu/paylasim", ""},
        {"-e http://otel.test", ""},
        {"--help", ""},
        {"http://otel.test/a\nb", ""},
        {"http:///etc/passwd", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        QString fault;
        const QString link = DesktopLinks::webLink(QString::fromUtf8(c.text), &fault);
        EXPECT_EQ(link, QString::fromUtf8(c.link)) << c.text;
        // Exactly one of the two is filled: a link without a reason, or a reason without a link.
        EXPECT_EQ(fault.isEmpty(), !link.isEmpty()) << c.text;
    }
}

} // namespace
} // namespace velmora
