// Two group levels over rows of a real SQLite file: every group footer shows the label and
// the sum of its own group, whatever the order of the footers in the file, checked against
// SQL's GROUP BY; footers whose groups cannot be told refuse the design.

#include "support/TempProgramFolder.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Calls of three floors, rooms of uneven counts and amounts, in a SQLite file.
class GroupNestingTest : public ::testing::Test {
protected:
    // The constructor fills the SQLite file and then copies its rows into `rows`, so the report
    // and the SQL check work from the same data. Failures are reported with EXPECT_ because
    // ASSERT_ returns from the function, which a constructor or a function with a return value,
    // such as exec() or footerTexts(), does not allow.
    GroupNestingTest()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(folder.filePath(QStringLiteral("calls.db")));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        exec(QStringLiteral("CREATE TABLE SANTRAL (KAT TEXT, ODA INTEGER, TUTAR REAL)"));
        // One transaction spans the 300 inserts, so SQLite does not commit after every row.
        exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 300; ++i) {
            // i % 3 picks the floor and i / 3 the room on it, which gives floors 1, 2 and 3 their
            // 3, 4 and 5 rooms. For i = 4 the floor is 2 and the room 200 + 1 % 4 = 201.
            const int floor = 1 + i % 3;
            const int room = floor * 100 + (i / 3) % (2 + floor);
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO SANTRAL VALUES (?, ?, ?)"));
            insert.addBindValue(QStringLiteral("%1. Kat").arg(floor));
            insert.addBindValue(room);
            // Multiples of 0.25 are exact in a double, so the sums do not depend on the order of
            // adding. For i = 4 the amount is 148 * 0.25 = 37.
            insert.addBindValue((i * 37 % 1000) * 0.25);
            EXPECT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        }
        exec(QStringLiteral("COMMIT"));
        rows.addField(QStringLiteral("KAT"), BandFieldKind::Text);
        rows.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        rows.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
        // Sorting puts the rows of one group next to each other; the inserts alternate between
        // floors, and a group split into several runs could not give one footer. sumsBySql() lists
        // its groups in the same order.
        QSqlQuery query = exec(QStringLiteral("SELECT KAT, ODA, TUTAR FROM SANTRAL ORDER BY KAT, ODA"));
        while (query.next())
            rows.addRow({query.value(0), query.value(1), query.value(2)});
    }

    // This body runs before the members are destroyed, so the connection is dropped before
    // `folder` goes. Queries and database handles stay in local scopes because Qt wants none left
    // in use when a connection is removed.
    ~GroupNestingTest() override { QSqlDatabase::removeDatabase(kConnection); }

    // A failed statement is recorded and its query still returned; next() on it gives false, so
    // the callers' loops simply end.
    QSqlQuery exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kConnection));
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        return query;
    }

    // The footer lines SQL gives: each room's sum under it, each floor's after its rooms.
    QStringList sumsBySql()
    {
        QStringList out;
        QSqlQuery floors = exec(QStringLiteral("SELECT KAT, SUM(TUTAR) FROM SANTRAL GROUP BY KAT ORDER BY KAT"));
        while (floors.next()) {
            QSqlQuery rooms = exec(QStringLiteral("SELECT ODA, SUM(TUTAR) FROM SANTRAL WHERE KAT = '%1' GROUP BY ODA ORDER BY ODA")
                                       .arg(floors.value(0).toString()));
            while (rooms.next())
                out << QStringLiteral("Oda %1: %2").arg(rooms.value(0).toString(), formatNumber(rooms.value(1).toDouble(), 2));
            // The lines are compared as text, so two decimals here have to match the "%2.2n"
            // format that design() gives the sums.
            out << QStringLiteral("%1: %2").arg(floors.value(0).toString(), formatNumber(floors.value(1).toDouble(), 2));
        }
        return out;
    }

    // `top` replaces the running position a footer would get in design(), so page order can differ
    // from the order of adding, or both footers can share one place.
    struct Footer {
        const char* label; // "" for none
        double top;
    };

    // Headers KAT then ODA, the data band, and the two footers in the order given.
    void design(const Footer& first, const Footer& second, bool innerFirst)
    {
        // The page is added to whatever the report already holds, so a second design needs
        // report.clear() first. The headers and the data band stack at 0, 20 and 40.
        ReportPage* page = report.addPage(NodeKind::ReportPage);
        double top = 0;
        const auto band = [&](BandKind kind, const QString& name) {
            ReportBand* b = report.addBand(*page, kind, name);
            b->setHeight(20);
            b->setTop(top);
            top += 20;
            return b;
        };
        const auto text = [&](ReportBand& b, const QString& name, const QString& content, double left) {
            auto* t = static_cast<TextObject*>(report.addObject(b, NodeKind::Text, name));
            t->setRect(QRectF(left, 0, 300, 18));
            t->setText(content);
            return t;
        };
        band(BandKind::GroupHeader, QStringLiteral("Floor"))->setCondition(QStringLiteral("frDB.\"KAT\""));
        band(BandKind::GroupHeader, QStringLiteral("Room"))->setCondition(QStringLiteral("<frDB.\"ODA\">"));
        band(BandKind::MasterData, QStringLiteral("MasterData1"))->setDataSetName(QStringLiteral("frDB"));
        // Apart from its name, the band is given nothing that says which header it belongs to; the
        // engine has to work that out from places and labels.
        const auto footer = [&](const Footer& f, bool inner) {
            const QString name = inner ? QStringLiteral("Room") : QStringLiteral("Floor");
            ReportBand* b = band(BandKind::GroupFooter, name + QStringLiteral("Footer"));
            b->setTop(f.top);
            // The label goes in before the sum, and footerTexts() relies on meeting them in that
            // order.
            if (*f.label)
                text(*b, name + QStringLiteral("Label"), QString::fromUtf8(f.label), 0);
            TextObject* sum = text(*b, name + QStringLiteral("Sum"), QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), 300);
            sum->setFormatKind(TextObject::FormatKind::Numeric);
            sum->setFormatString(QStringLiteral("%2.2n"));
        };
        footer(first, innerFirst);
        footer(second, !innerFirst);
    }

    QStringList footerTexts()
    {
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &rows);
        PreparedReport out;
        PrepareOptions options;
        // The 300 data bands of height 20 alone come to 6000; the tall page keeps the whole report
        // on the first page, the one read below.
        options.pageHeight = 100000;
        EXPECT_TRUE(engine.prepare(out, options));
        QStringList texts;
        QString label;
        for (const PreparedItem& item : out.pages.front().items) {
            if (item.objectName().endsWith(QLatin1String("Label"))) {
                label = item.text + QStringLiteral(": ");
            } else if (item.objectName().endsWith(QLatin1String("Sum"))) {
                texts << label + item.text;
                // Cleared so that a label cannot carry over to a later footer that has none.
                label.clear();
            }
        }
        return texts;
    }

    static constexpr const char* kConnection = "group_nesting";
    TempProgramFolder folder;
    MemoryBandSource rows;
    Report report;
};

TEST_F(GroupNestingTest, EachFooterShowsItsOwnGroupWhateverTheFileOrder)
{
    // The data band ends at 60, so these tops place the room's footer right under it and the
    // floor's at 80, after the room's.
    const Footer room{"Oda [frDB.\"ODA\"]", 60};
    const Footer floor{"[frDB.\"KAT\"]", 80};
    const Footer roomUnlabelled{"", 60};
    const Footer floorUnlabelled{"", 80};
    const Footer roomSameTop{"Oda [<frDB.\"ODA\">]", 60};
    const Footer floorSameTop{"[frDB.\"KAT\"]", 60};
    const struct {
        const char* name;
        Footer first;
        Footer second;
        bool innerFirst;
    } cases[] = {
        {"in page order", room, floor, true},
        {"in reverse order", floor, room, false},
        // Without labels only the places tell, and they do.
        {"unlabelled in reverse order", floorUnlabelled, roomUnlabelled, false},
        // At one place each footer names its group's field.
        {"at one place", floorSameTop, roomSameTop, false},
    };
    const QStringList expected = sumsBySql();
    // Twelve room lines and three floor lines make 15. The test stops here if the data has another
    // shape.
    ASSERT_EQ(expected.size(), 3 + 4 + 5 + 3) << expected.join(QLatin1Char('\n')).toStdString();
    for (const auto& c : cases) {
        report.clear();
        design(c.first, c.second, c.innerFirst);
        const QStringList actual = footerTexts();
        QStringList wanted = expected;
        // One label decides for both footers, since in each case they are either both labelled or
        // both not. The cut leaves what follows the first ": ", the bare sum.
        if (!*c.first.label) {
            for (QString& line : wanted)
                line = line.mid(line.indexOf(QLatin1String(": ")) + 2);
        }
        EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString()) << c.name;
    }
}

TEST_F(GroupNestingTest, FootersWhoseGroupsCannotBeToldRefuseTheDesign)
{
    // Equal tops and no labels leave neither a place nor a field to tell the two footers apart.
    const Footer unlabelled{"", 60};
    design(unlabelled, unlabelled, true);
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &rows);
    PreparedReport out;
    try {
        engine.prepare(out);
        FAIL() << "prepared";
    } catch (const AppError& e) {
        // The message names the footers in the order they were added, the room's first because
        // innerFirst is true.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("RoomFooter, FloorFooter: grup alt bandının hangi gruba ait")))
            << e.message().toStdString();
    }
}

} // namespace
} // namespace velmora::test
