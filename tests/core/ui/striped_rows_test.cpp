/*
 * Checks the row striping twice, as pixels painted in a real table view and as the colour that
 * rowColor returns for a record number. Record numbers start at 1 while model rows start at 0, so
 * row 0 is record 1 and takes the Base colour, and row 1 is record 2 and takes the grey.
 */
#include "core/ui/StripedRowDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(StripedRows, OddRecordsOnTheWindowColourEvenOnesLightGrey)
{
    QStandardItemModel model(6, 1);
    // The items have no text, so the pixel at the centre of a cell shows background and no glyph.
    for (int row = 0; row < 6; ++row)
        model.setItem(row, 0, new QStandardItem());
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new StripedRowDelegate(&view));
    view.setShowGrid(false);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(200, 300);
    view.selectRow(3); // record 4
    view.show();
    QApplication::processEvents();

    const QImage image = view.viewport()->grab().toImage();
    const QColor window = view.palette().color(QPalette::Base);
    for (int row = 0; row < 6; ++row) {
        const QRect cell = view.visualRect(model.index(row, 0));
        const QColor painted = image.pixelColor(cell.center().x(), cell.center().y());
        // Row 3 is record 4 and would be grey. It must match neither stripe colour, which shows
        // that the selection wins over the striping.
        if (row == 3) {
            EXPECT_NE(painted, window) << "selected row";
            EXPECT_NE(painted, StripedRowDelegate::EvenRowColor) << "selected row";
        } else {
            EXPECT_EQ(painted, row % 2 == 0 ? window : StripedRowDelegate::EvenRowColor) << "record " << row + 1;
        }
    }
}

TEST(StripedRows, RowColourByRecordNumber)
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    EXPECT_EQ(StripedRowDelegate::rowColor(1, palette), QColor(Qt::white));
    EXPECT_EQ(StripedRowDelegate::rowColor(2, palette), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(StripedRowDelegate::rowColor(5, palette), QColor(Qt::white));
}

} // namespace
} // namespace velmora
