/*
 * Drives the workbook writer against real files in a temporary folder and checks the conversion of
 * dates to serial numbers. The workbook tests write inside a nested block or a lambda, so the
 * writer is destroyed before the folder is listed or the file is read back. Together they pin down
 * when the target changes: save() replaces it, while a refused write or a missing save() leaves it
 * alone. The date test touches no file and calls serialOf directly.
 */
#include "platform/Errors.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}

// A failed ASSERT_TRUE ends this helper and not the calling test, and it compiles only because the
// function returns void. The QFile destructor closes the file, so the bytes are in place on
// return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(XlsxWorkbookTest, SavedWorkbookReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeBytes(path, "old");
    {
        XlsxWorkbook book(path);
        XlsxWorksheet& sheet = book.addSheet(QStringLiteral("Liste"));
        sheet.writeText(0, 0, QStringLiteral("Çay"));
        sheet.writeNumber(1, 0, 2.5);
        book.save();
    }
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
    const test::XlsxReadBack back(path);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.sheetName(), "Liste");
    EXPECT_EQ(back.cell("A1").value, QStringLiteral("Çay"));
    EXPECT_EQ(back.cell("A2").value, "2.5");
}

TEST(XlsxWorkbookTest, AFailedOrUnsavedWorkbookLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeBytes(path, "old");
    {
        XlsxWorkbook book(path);
        XlsxWorksheet& sheet = book.addSheet(QString());
        // Rows have to be written in ascending order; starting at row 5 makes the next write, to
        // row 4, a step back.
        sheet.writeText(5, 0, QStringLiteral("a"));
        EXPECT_THROW(sheet.writeText(4, 0, QStringLiteral("an earlier row")), AppError);
        // Row indexes start at 0, so MaxRows is itself the first index out of range.
        EXPECT_THROW(sheet.writeNumber(XlsxWorksheet::MaxRows, 0, 1), AppError);
    }
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST(XlsxWorkbookTest, AMissingFolderFailsAtOnceNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    try {
        XlsxWorkbook book(path);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path))) << error.what();
    }
}

TEST(XlsxWorkbookTest, ANewWorkbookGetsTheFoldersModeAndOneWrittenAgainKeepsItsOwn)
{
    // The umask belongs to the whole process, so the guard puts it back even when an ASSERT
    // returns early. With 022 a new file gets 0666 less 022, which is 0644.
    const mode_t previous = ::umask(022);
    const auto restore = qScopeGuard([&] { ::umask(previous); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    auto write = [&] {
        XlsxWorkbook book(path);
        book.addSheet(QStringLiteral("Liste")).writeText(0, 0, QStringLiteral("Çay"));
        book.save();
    };
    auto mode = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // st_mode also holds the file type; the mask leaves the permission, setuid, setgid and
        // sticky bits.
        return info.st_mode & 07777;
    };
    write();
    EXPECT_EQ(mode(), 0644u);
    // Neither mode is what the umask gives a new file: 0664 has the group write bit that 022
    // removes, and 0600 is narrower than 0644.
    for (const mode_t kept : {0664u, 0600u}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), kept), 0);
        write();
        EXPECT_EQ(mode(), kept);
    }
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
}

TEST(XlsxWorksheetTest, DatesAndTimesBecomeSerialDayNumbers)
{
    struct Case {
        QDate date;
        QTime time;
        double serial;
    };
    // From 1 March 1900 the serial is the number of days since 30 December 1899, so that day is
    // 61. Earlier days of 1900 are one lower: 1 January is two days after the base but counts as
    // 1. The time adds its share of a day, 18/24 = 0.75, and an invalid date or time adds nothing.
    const Case cases[] = {
        {QDate(1900, 1, 1), QTime(), 1}, // the spreadsheet's false 29 February 1900 is day 60
        {QDate(1900, 1, 1), QTime(12, 0), 1.5},
        {QDate(1900, 2, 28), QTime(), 59},
        {QDate(1900, 3, 1), QTime(), 61},
        {QDate(2024, 3, 5), QTime(0, 0), 45356},
        {QDate(2024, 3, 5), QTime(18, 0), 45356.75},
        {QDate(), QTime(12, 0), 0.5},
        {QDate(1899, 12, 30), QTime(14, 30), 14.5 / 24}, // a time-of-day column's value
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(XlsxWorksheet::serialOf(c.date, c.time), c.serial) << c.date.toString().toStdString();
}

} // namespace
