/*
 * Loads a report design from the test data, fills row sources in memory to go with it and prepares
 * its pages. A test takes a fixture from one of the two factories and calls prepare(), which binds
 * the sources to a fresh engine under the data set names. The rows are computed from fixed
 * formulas, so each run yields the same data for comparison with stored results. The notes source
 * has no rows of its own: it follows the current row of the rooms, so the two must stay together.
 */
#pragma once

// The designs and rows the output tests paint and export: tests/data/report/laser.fr3 (two
// portrait pages and a landscape one) and dotmatrix.fr3 (one page of 10 sales).

#include "support/ImageGolden.h"

#include "platform/report/MemoryBandSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

// A note under every room whose number ends in 5.
class RoomNotes final : public report::BandDataSource {
public:
    // Keeps a reference only, so the rooms must outlive this object and stay at the same address.
    explicit RoomNotes(const report::BandDataSource& rooms) : m_rooms(rooms) {}
    int fieldCount() const override { return 1; }
    QString fieldName(int) const override { return QStringLiteral("NOT"); }
    report::BandFieldKind fieldKind(int) const override { return report::BandFieldKind::Text; }
    QVariant value(int) const override { return QStringLiteral("%1 minibar kontrol edilecek").arg(room()); }
    // Has to be called again for each room: after one note m_row is 1, and eof() would be true at
    // once for the next room.
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= count(); }
    // Depends on the room that is current at the moment of the call: 105 gives one row, 106 none.
    int count() const override { return room() % 10 == 5 ? 1 : 0; }

private:
    int room() const { return m_rooms.value(m_rooms.fieldIndex(QStringLiteral("ODA"))).toInt(); }
    const report::BandDataSource& m_rooms;
    int m_row = 0;
};

// notes refers to rooms, so it is declared after it and destroyed before it. The factories build
// the fixture on the heap, which keeps that address valid when the pointer is handed on.
struct OutputFixture {
    report::Report design;
    report::MemoryBandSource rooms;
    report::MemoryBandSource groups;
    std::unique_ptr<RoomNotes> notes;

    // Rooms 101-125 ("1. Kat") and 201-225 ("2. Kat"), room n of a floor paying 12.5 x n.
    static std::unique_ptr<OutputFixture> laser()
    {
        auto f = std::make_unique<OutputFixture>();
        static const char* const kNames[] = {"Ayşe Yılmaz", "Mehmet Öztürk", "Şule Çelik", "Ömer Güneş", "İpek Ağaoğlu"};
        f->rooms.addField(QStringLiteral("ODA"), report::BandFieldKind::Integer);
        f->rooms.addField(QStringLiteral("AD"), report::BandFieldKind::Text);
        f->rooms.addField(QStringLiteral("GRUP"), report::BandFieldKind::Text);
        f->rooms.addField(QStringLiteral("TUTAR"), report::BandFieldKind::Float);
        for (int floor = 1; floor <= 2; ++floor) {
            // The names repeat every five rooms, starting at index 1: room 101 gets the second
            // name, room 105 the first. Room 125 pays 12.5 x 25 = 312.5.
            for (int n = 1; n <= 25; ++n)
                f->rooms.addRow({floor * 100 + n, QString::fromUtf8(kNames[n % 5]), QStringLiteral("%1. Kat").arg(floor), 12.5 * n});
        }
        f->groups.addField(QStringLiteral("GRUP"), report::BandFieldKind::Text);
        f->groups.addField(QStringLiteral("ADET"), report::BandFieldKind::Integer);
        // The 25 is written by hand and must follow the inner loop above if the number of rooms
        // changes.
        f->groups.addRow({QStringLiteral("1. Kat"), 25});
        f->groups.addRow({QStringLiteral("2. Kat"), 25});
        f->notes = std::make_unique<RoomNotes>(f->rooms);
        f->design.loadFromFile(testDataPath(QStringLiteral("report/laser.fr3")));
        return f;
    }

    static std::unique_ptr<OutputFixture> dotMatrix()
    {
        auto f = std::make_unique<OutputFixture>();
        static const char* const kProducts[] = {"Su", "Kola", "Çikolata", "Fıstık", "Şarap"};
        f->rooms.addField(QStringLiteral("ODA"), report::BandFieldKind::Integer);
        f->rooms.addField(QStringLiteral("AD"), report::BandFieldKind::Text);
        f->rooms.addField(QStringLiteral("TUTAR"), report::BandFieldKind::Float);
        // Numbers 301 to 310, each product twice, with amounts from 7.5 to 75.
        for (int i = 0; i < 10; ++i)
            f->rooms.addRow({301 + i, QString::fromUtf8(kProducts[i % 5]), 7.5 * (i + 1)});
        f->design.loadFromFile(testDataPath(QStringLiteral("report/dotmatrix.fr3")));
        return f;
    }

    void bind(report::ReportEngine& engine)
    {
        engine.setDataSource(QStringLiteral("frDB"), &rooms);
        // The dot-matrix fixture has no notes, so frDB2 stays unbound there; its groups are bound
        // but empty.
        if (notes)
            engine.setDataSource(QStringLiteral("frDB2"), notes.get());
        engine.setDataSource(QStringLiteral("frDB3"), &groups);
    }

    report::PreparedReport prepare()
    {
        report::ReportEngine engine(design);
        bind(engine);
        report::PreparedReport out;
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a
        // failure the report is still returned.
        EXPECT_TRUE(engine.prepare(out));
        return out;
    }
};

} // namespace velmora::test
