/*
 * Compares the blocks of text lines built for the operations log with literal line lists, one
 * table row for each kind of event, and pins the file name given to an archived log. The lists are
 * compared whole, so spacing, line order and an empty last line count as much as the words.
 */
#include "exchange/frontoffice/OperationsLogText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(OperationsLogText, BlocksOfEachEvent)
{
    using namespace OperationsLogText;
    // Shared by the expected lists because each block opens with this same line.
    const QString dashes = QStringLiteral("--------------------------------------------");
    const struct {
        const char* name;
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {"wake-up order", wakeUpOrder("ayse", "101", "28.12.2007", QTime(7, 30, 12)),
         {dashes, "Uyandırma mesajı alındı....", "    Yetkili : ayse", "    Oda No  : 101",
          "    Tarih   : 28.12.2007", "    Saat    : 07:30"}},
        {"wake-up cancellation", wakeUpCancel("ayse", "101", "28.12.2007"),
         {dashes, "Uyandırma İPTAL mesajı alındı....", "    Yetkili : ayse", "    Oda No  : 101",
          "    Tarih   : 28.12.2007", "    Saat    : - "}},
        {"wake-up refused", wakeUpRefused("10101", "10101"),
         {dashes, "Uyandırma mesajı alındı....", "    Oda No  : 10101",
          "    Oda telefonu yanlis tanimli!!! (Hatalı Ic hat:10101", ""}},
        {"check-in", checkIn("101", "ÖĞRENCİ GRUBU"),
         {dashes, "CIN mesajı alındı....", "    Oda No  : 101", "    Musteri : ÖĞRENCİ GRUBU"}},
        {"check-out", checkOut("101", "ALI"),
         {dashes, "COUT mesajı alındı....", "    Oda No  : 101", "    Musteri : ALI"}},
        {"room without extension", roomWithoutExtension("305"),
         {dashes, "305 nolu odanın ichat numarası tanımlı değil...."}},
    };
    // The blocks were already built while the table was initialised; the loop only compares them,
    // with the case name attached to a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lines, c.expected);
    }
}

TEST(OperationsLogText, ArchiveFileName)
{
    // The date goes in as month, day and two-digit year, then hour and minute: 28 December 2007 at
    // 09:05:59 gives 122807-0905, with the seconds dropped.
    EXPECT_EQ(OperationsLogText::archiveFileName(QDateTime(QDate(2007, 12, 28), QTime(9, 5, 59))),
              QStringLiteral("WAKEUP_CINCOUT_122807-0905.LOG"));
}

} // namespace
} // namespace velmora
