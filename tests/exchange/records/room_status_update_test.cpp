/*
 * Runs room status records through the exchange handlers on a test database and checks both
 * results: the room's DURUM and MINIBARDURUM columns, and the day list. The extension in the
 * record leads to the room, while the codes and the minibar switch in the data module's settings
 * decide which columns change. The day list holds the newest line first, so the arrival line,
 * added before the changes, stands last.
 */
#include "support/ExchangeDatabase.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Extension 1111 lies in room 101, which is "KIRLI" with an empty minibar status.
TEST(RoomStatusUpdate, EachCodeChangesItsColumn)
{
    // 02 on a room that is already KIRLI still lists a change, so equal old and new statuses are
    // not filtered out.
    const struct {
        const char* code;
        bool minibarSwitch;
        const char* status;        // DURUM after the record
        const char* minibarStatus; // MINIBARDURUM after it
        QStringList changeLines;   // after the arrival line, in the order added
    } cases[] = {
        {"01", false, "TEMIZ", "", {"10:00  101 Eski Statu: KIRLI >> Yeni: TEMIZ"}},
        {"02", false, "KIRLI", "", {"10:00  101 Eski Statu: KIRLI >> Yeni: KIRLI"}},
        {"03", false, "OOO", "", {"10:00  101 Eski Statu: KIRLI >> Yeni: OOO"}},
        {"00", false, "ONAYLANDI", "", {"10:00  101 Eski Statu: KIRLI >> Yeni: ONAYLANDI"}},
        {"08", false, "KIRLI", "", {}},
        {"09", false, "KIRLI", "", {}},
        {"08", true, "KIRLI", "DOLU", {"10:00  101 Minibar Statu:  >> Yeni: DOLU"}},
        {"09", true, "KIRLI", "BOS", {"10:00  101 Minibar Statu:  >> Yeni: BOS"}},
        {"01", true, "TEMIZ", "", {"10:00  101 Eski Statu: KIRLI >> Yeni: TEMIZ"}},
        {"77", true, "KIRLI", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.minibarSwitch ? " with the minibar switch" : ""));
        // A new database for each case puts room 101 back to KIRLI, the old status the change
        // lines expect.
        ExchangeDatabase x;
        x.fdm().settings.roomStatus.minibarActive = c.minibarSwitch;
        const QString record = QStringLiteral("O %1 1111 15/03/24 10:06:02").arg(c.code);
        x.handlers().OdaDurumuIsle(ExchangeDatabase::frameLine(record));
        EXPECT_EQ(x.row("SELECT DURUM,MINIBARDURUM FROM ODALAR WHERE ODANO='101'"),
                  (QStringList{c.status, c.minibarStatus}));
        // The 10:00 does not come from the record, which says 10:06:02.
        QStringList expected{"10:00 Gelen Satir : " + record};
        // Prepending turns the table's order of adding into the list's newest-first order.
        for (const QString& line : c.changeLines)
            expected.prepend(line);
        EXPECT_EQ(x.dayLists().lines(DayList::RoomStatus), expected);
    }
}

TEST(RoomStatusUpdate, ChangedCodesAndTheMinibarCodeOnTheSameRecord)
{
    ExchangeDatabase x;
    // A reference, so the assignments below reach the settings the handler uses; with a copy the
    // default codes would stay in force.
    RoomStatusCodes& codes = x.fdm().settings.roomStatus;
    codes.minibarActive = true;
    codes.clean = "05";
    codes.minibarFull = "05";
    x.handlers().OdaDurumuIsle(ExchangeDatabase::frameLine("O 05 1111 15/03/24 10:06:02"));
    // 05 matches clean and minibar full at once, and neither match shuts out the other, so one
    // record changes both columns.
    EXPECT_EQ(x.row("SELECT DURUM,MINIBARDURUM FROM ODALAR WHERE ODANO='101'"), (QStringList{"TEMIZ", "DOLU"}));
    EXPECT_EQ(x.dayLists().lines(DayList::RoomStatus),
              (QStringList{"10:00  101 Minibar Statu:  >> Yeni: DOLU", "10:00  101 Eski Statu: KIRLI >> Yeni: TEMIZ",
                           "10:00 Gelen Satir : O 05 1111 15/03/24 10:06:02"}));
}

TEST(RoomStatusUpdate, AnUnknownExtensionChangesNoRoom)
{
    ExchangeDatabase x;
    x.handlers().OdaDurumuIsle(ExchangeDatabase::frameLine("O 01 9999 15/03/24 10:06:02"));
    // A count of 2 or more would mean the record had set another room to TEMIZ.
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM ODALAR WHERE DURUM='TEMIZ'"), 1); // room 102 as it was
    // The change is listed even though no room was found, with the room and the old status left
    // empty.
    EXPECT_EQ(x.dayLists().lines(DayList::RoomStatus).first(), "10:00   Eski Statu:  >> Yeni: TEMIZ");
}

TEST(RoomStatusUpdate, AnEmptyCodeOnlyListsTheRecord)
{
    ExchangeDatabase x;
    x.handlers().OdaDurumuIsle(ExchangeDatabase::frameLine("O"));
    // Comparing the whole list shows that no change line was added, unlike for the unknown
    // extension above.
    EXPECT_EQ(x.dayLists().lines(DayList::RoomStatus), QStringList{"10:00 Gelen Satir : O"});
    EXPECT_EQ(x.text("SELECT DURUM FROM ODALAR WHERE ODANO='101'"), "KIRLI");
}

} // namespace
} // namespace velmora::test
