// What an export killed part way leaves beside its workbook: the next export of the same
// target removes it, and nothing of another target or of an export of it still running.
#include "platform/xlsx/XlsxStreamWriter.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace VELMORA_TEST_FILE {

using namespace velmora;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList partsIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files, QDir::Name);
}

TEST(XlsxPartFileTest, AnExportRemovesTheStalePartsOfItsOwnTargetOnly)
{
    const struct {
        const char* name;
        std::function<void(const QString& path, const QString& text)> write;
    } writers[] = {
        {"stream writer",
         [](const QString& path, const QString& text) {
             XlsxStreamWriter sheet(path);
             sheet.writeText(0, 0, text);
             sheet.save();
         }},
        {"workbook",
         [](const QString& path, const QString& text) {
             XlsxWorkbook book(path);
             book.addSheet(QStringLiteral("Liste")).writeText(0, 0, text);
             book.save();
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("liste.xlsx"));
        // An export of the same target still running holds its part.
        auto running = std::make_unique<XlsxStreamWriter>(target);
        running->writeText(0, 0, QStringLiteral("sürüyor"));
        // Left by exports killed part way: one of this target, one of another.
        writeBytes(target + QStringLiteral(".a1B2c3.part"), "PK\x03\x04 half");
        writeBytes(dir.filePath(QStringLiteral("diger.xlsx.x9y8z7.part")), "PK\x03\x04 half");
        const QStringList before = partsIn(dir);
        ASSERT_EQ(before.size(), 3) << before.join(u' ').toStdString();

        writer.write(target, QStringLiteral("yeni"));
        QStringList after = partsIn(dir);
        EXPECT_FALSE(after.contains(QStringLiteral("liste.xlsx.a1B2c3.part")));
        EXPECT_TRUE(after.contains(QStringLiteral("diger.xlsx.x9y8z7.part")));
        EXPECT_EQ(after.size(), 2) << "the running export's part stays: " << after.join(u' ').toStdString();
        EXPECT_EQ(velmora::test::XlsxReadBack(target).cell("A1").value, QStringLiteral("yeni"));

        running->save();
        running.reset();
        EXPECT_EQ(partsIn(dir), QStringList{QStringLiteral("diger.xlsx.x9y8z7.part")});
        EXPECT_EQ(velmora::test::XlsxReadBack(target).cell("A1").value, QStringLiteral("sürüyor"));
    }
}

} // namespace
