/*
 * Checks how address text is taken apart and how header text is put together. One test parses a
 * typed address list, another encodes text and decodes it back by hand, and the last builds whole
 * mailboxes, which rely on the same encoding for non-ASCII names. The calls are static, so the
 * tests share no state and can run in any order.
 */
#include "platform/mail/MailHeaders.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(MailHeadersTest, AddressListsSplitOutsideQuotesAndAngles)
{
    // Comma and semicolon both separate. The text falls into five pieces, and the blank one
    // between the two commas is dropped, which leaves four.
    const QList<MailAddress> list = MailHeaders::parseAddressList(
        QStringLiteral(" a@x.test, \"Veli, Ali\" <b@x.test>;Ayşe <c@x.test> ,, <d@x.test>"));
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].address, "a@x.test");
    EXPECT_TRUE(list[0].name.isEmpty());
    EXPECT_EQ(list[1].name, "Veli, Ali");
    EXPECT_EQ(list[1].address, "b@x.test");
    EXPECT_EQ(list[2].name, QStringLiteral("Ayşe"));
    EXPECT_EQ(list[2].address, "c@x.test");
    EXPECT_EQ(list[3].address, "d@x.test");
    EXPECT_TRUE(MailHeaders::parseAddressList(QStringLiteral("  ")).isEmpty());
}

TEST(MailHeadersTest, NonAsciiTextBecomesEncodedWordsThatDecodeBack)
{
    EXPECT_EQ(MailHeaders::encodeText(QStringLiteral("Daily report")), QByteArray("Daily report"));
    EXPECT_EQ(MailHeaders::encodeText(QStringLiteral("Çay")), QByteArray("=?UTF-8?B?") + QStringLiteral("Çay").toUtf8().toBase64() + "?=");

    // A long text: several words, none past 75 characters, no character split.
    const QString text = QString(30, QChar(u'ğ')) + QStringLiteral(" ") + QString(30, QChar(u'ş'));
    // Adjacent encoded words are joined by one space that is not part of the text, so the loop
    // appends the decoded bytes with nothing between them.
    const QList<QByteArray> words = MailHeaders::encodeText(text).split(' ');
    EXPECT_GT(words.size(), 1);
    QByteArray decoded;
    for (const QByteArray& word : words) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // Drops the 10-character prefix and the 2-character suffix, 12 in all.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        // Half a character would decode to a replacement character and give other bytes when
        // encoded again.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "a word holds whole characters";
        decoded += bytes;
    }
    EXPECT_EQ(QString::fromUtf8(decoded), text);
}

TEST(MailHeadersTest, MailboxesQuoteOrEncodeTheirNames)
{
    const QList<std::pair<MailAddress, QByteArray>> cases = {
        {{QString(), "a@x.test"}, "<a@x.test>"},
        {{"Resepsiyon", "a@x.test"}, "Resepsiyon <a@x.test>"},
        {{"Veli, Ali", "a@x.test"}, "\"Veli, Ali\" <a@x.test>"},
        {{QStringLiteral("Zivra Bilişim"), "a@x.test"},
         "=?UTF-8?B?" + QStringLiteral("Zivra Bilişim").toUtf8().toBase64() + "?= <a@x.test>"},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(MailHeaders::mailbox(address), expected);
}

} // namespace
