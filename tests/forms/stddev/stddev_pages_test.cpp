#include "forms/stddev/StdDevPages.h"

#include "core/data/TDDSet.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StdDevPages, PagesWithNothingToShow)
{
    using P = StdDevPages::PageContents;
    struct Case {
        const char* name;
        P pages;
        bool detail, record;
    };
    P bare; // both pages, nothing on them
    bare.detailPage = bare.detailGrid = bare.recordPage = true;
    bare.recordControls = 4;
    const auto with = [&bare](auto change) {
        P p = bare;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"bare form", bare, true, true},
        {"detail table named", with([](P& p) { p.detailTable = true; }), false, true},
        {"detail grid bound", with([](P& p) { p.detailData = true; }), false, true},
        {"detail grid gone", with([](P& p) { p.detailGrid = false; }), false, true},
        {"pages already removed", P{}, false, false},
        {"record page kept", with([](P& p) { p.recordPageKept = true; }), true, false},
        {"a control of its own", with([](P& p) { p.recordControls = 5; }), true, false},
        {"fewer than its parts", with([](P& p) { p.recordControls = 0; }), true, true},
        {"labels shown", with([](P& p) { p.recordLabelsShown = true; }), true, false},
    };
    for (const Case& c : cases) {
        const StdDevPages::EmptyPages empty = StdDevPages::emptyPages(c.pages);
        EXPECT_EQ(empty.detail, c.detail) << c.name;
        EXPECT_EQ(empty.record, c.record) << c.name;
    }
}

TEST(StdDevPages, RecordCaptionIsTheRowsValueElseTheRecordCaption)
{
    test::FsdmTestEnvironment env;
    env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
             "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', NULL)"});
    env.db().open();
    TDDSet list(&env.db());
    list.eTableName = QStringLiteral("KART");
    list.eOrder = QStringLiteral("KODU");
    const QString card = QStringLiteral("Kart");

    EXPECT_EQ(StdDevPages::recordCaption(QStringLiteral("ADI"), card, &list), card) << "closed list";
    EXPECT_EQ(StdDevPages::recordCaption(QStringLiteral("ADI"), card, nullptr), card) << "no list";
    list.open();
    struct Case {
        const char* field;
        bool lastRow;
        const char* shown;
    };
    const Case cases[] = {
        {"ADI", false, "Merkez"}, {"adi", false, "Merkez"}, {"ADI", true, "Kart"},
        {"YOK", false, "Kart"},   {"", false, ""},
    };
    for (const Case& c : cases) {
        if (c.lastRow)
            list.last();
        else
            list.first();
        EXPECT_EQ(StdDevPages::recordCaption(QString::fromUtf8(c.field), card, &list), QString::fromUtf8(c.shown))
            << c.field << (c.lastRow ? " on an empty value" : "");
    }
}

} // namespace
} // namespace velmora
