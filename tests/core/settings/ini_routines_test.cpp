/*
 * Runs the INI, database, Tnm and action log routines against real files in a temporary program
 * folder. A test prepares a file, calls a routine, and then looks at the file through a separate
 * IniFile, so that the returned value and the stored value are checked apart. The fixture installs
 * its own settings seams, whose cache hooks a test may replace. The action log tests also install
 * a clock that stands still, because the time is part of each key.
 */
#include "core/settings/IniRoutines.h"
#include "core/settings/SettingsSeams.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class IniRoutinesTest : public ::testing::Test {
protected:
    // Declared before installedSeams, which is built from it and so has to go first at
    // destruction. A test may assign hooks to seams later in its body and the routines see them.
    SettingsSeams seams = SettingsSeams::store();
    ScopedReplacement<SettingsSeams> installedSeams{seams};

    // Reads past the routines under test. The default "<yok>" tells a missing key from one stored
    // with an empty value, which comes back as "".
    QString value(const QString& file, const QString& section, const QString& key) const
    {
        return IniFile(folder.filePath(file)).readString(section, key, QStringLiteral("<yok>"));
    }

    // The routines look for their files in this folder too, so a path given to it here and a bare
    // name given to a routine meet at the same file.
    test::TempProgramFolder folder;
};

// ReadIniValue gets the name without its ending: "Ayarlar" leads to Ayarlar.Ini. The cases run one
// after another on the same file, so a default written by one case is still there for the next.
TEST_F(IniRoutinesTest, AMissingKeyOrTheSentinelReadsAsTheDefaultAndWritesIt)
{
    folder.writeFile(QStringLiteral("Ayarlar.Ini"), "[Genel]\r\nDil=TR\r\nEski=xyz123\r\nBos=\r\n");
    struct Case {
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case cases[] = {
        {"Dil", "EN", "TR"},     // stored value
        {"dil", "EN", "TR"},     // key case does not matter
        {"Yeni", "5", "5"},      // missing: default, then written
        {"Eski", "7", "7"},      // the sentinel counts as missing
        {"Bos", "9", ""},        // an empty value is a value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadIniValue(QStringLiteral("Ayarlar"), QStringLiteral("Genel"), QLatin1String(c.key),
                               QLatin1String(c.defaultValue)),
                  QLatin1String(c.expected));
        // For "Yeni" and "Eski" this shows that the defaults 5 and 7 were written to the file. For
        // "Bos" it shows that the empty value was not replaced by 9.
        EXPECT_EQ(value(QStringLiteral("Ayarlar.Ini"), QStringLiteral("Genel"), QLatin1String(c.key)),
                  QLatin1String(c.expected));
    }
}

// Each empty name is replaced on its own. The read with both empty stores its default "d" under
// [XXX] XXX, while the write with only the section empty goes to [XXX] K.
TEST_F(IniRoutinesTest, EmptySectionAndKeyBecomeXXX)
{
    EXPECT_EQ(ReadIniValue(QStringLiteral("Ayarlar"), QString(), QString(), QStringLiteral("d")), QStringLiteral("d"));
    WriteIniValue(QStringLiteral("Ayarlar"), QString(), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(value(QStringLiteral("Ayarlar.Ini"), QStringLiteral("XXX"), QStringLiteral("XXX")), QStringLiteral("d"));
    EXPECT_EQ(value(QStringLiteral("Ayarlar.Ini"), QStringLiteral("XXX"), QStringLiteral("K")), QStringLiteral("v"));
}

TEST_F(IniRoutinesTest, OnlyFilesNotBeginningWithDataGoThroughTheSettingsCache)
{
    QMap<QString, QString> added;
    // Answering false sends the reader on to the file. Only "Onbellekte" is answered, with a text
    // that no file holds, so a result shows where it came from.
    seams.iniCacheLookup = [](const QString& section, const QString& key, QString* value) {
        if (key != QLatin1String("Onbellekte"))
            return false;
        *value = section + QStringLiteral(" önbellek");
        return true;
    };
    // Records what is handed to the cache, as "section key" with its value, for the comparison at
    // the end.
    seams.iniCacheAdd = [&](const QString& section, const QString& key, const QString& value) {
        added.insert(section + QLatin1Char(' ') + key, value);
    };
    folder.writeFile(QStringLiteral("Database.Ini"), "[Hotel]\r\nOnbellekte=dosya\r\n");

    EXPECT_EQ(ReadIniValue(QStringLiteral("Ayarlar"), QStringLiteral("S"), QStringLiteral("Onbellekte"), "d"),
              QStringLiteral("S önbellek"));
    // The hook would answer this key too, so getting "dosya" proves that the lookup was passed
    // over.
    EXPECT_EQ(GetDatabaseIni(QStringLiteral("Hotel"), QStringLiteral("Onbellekte"), "d"), QStringLiteral("dosya"));
    // The same file by way of ReadIniValue and in lower case: the test for the beginning of the
    // name ignores case, and so does the search for the file.
    EXPECT_EQ(ReadIniValue(QStringLiteral("database"), QStringLiteral("Hotel"), QStringLiteral("Onbellekte"), "d"),
              QStringLiteral("dosya"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("Ayarlar"), QStringLiteral("S"), QStringLiteral("Yeni"), "d"),
              QStringLiteral("d"));
    // One entry only: the value that came from the cache is not added again, and the two reads of
    // Database.Ini add nothing.
    EXPECT_EQ(added, (QMap<QString, QString>{{QStringLiteral("S Yeni"), QStringLiteral("d")}}));
}

// The file on disk is in capitals, and the section and key are asked for in lower case. The
// backslash in the server name has to come back as it was written.
TEST_F(IniRoutinesTest, DatabaseIniRoundTripFindsTheFileWhateverItsCase)
{
    folder.writeFile(QStringLiteral("DATABASE.INI"), "[Hotel]\r\nServer=eski\r\n");
    SetDatabaseIni(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("SRV\\SQL"));
    EXPECT_EQ(GetDatabaseIni(QStringLiteral("hotel"), QStringLiteral("server"), QString()), QStringLiteral("SRV\\SQL"));
    // On a file system that tells case apart, a second file written beside DATABASE.INI would be
    // found here.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Database.Ini"))));
}

TEST_F(IniRoutinesTest, FilesThatCannotBeWritten)
{
    // A folder in the file's place cannot be written, whoever runs the test.
    QDir().mkpath(folder.filePath(QStringLiteral("Kilitli.Ini")));
    // The default cannot be stored either, yet the read does not fail: the caller still gets "d".
    EXPECT_EQ(ReadIniValue(QStringLiteral("Kilitli"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_THROW(WriteIniValue(QStringLiteral("Kilitli"), QStringLiteral("S"), QStringLiteral("K"), "v"), AppError);
    // Unlike ReadIniValue above, ReadTnmValue passes the failure on to its caller instead of
    // returning the default.
    EXPECT_THROW(ReadTnmValue(QStringLiteral("FYok"), QStringLiteral("S"), QStringLiteral("K"), "d"), AppError);
}

// "FODALAR" leads to Tnm/FODALAR.Tnm. The difference from ReadIniValue is the empty value:
// "Baslik=" counts as missing here, so "Odalar" is returned and also written over it. An empty
// section again becomes XXX.
TEST_F(IniRoutinesTest, ReadTnmValueReplacesMissingAndEmptyValuesByTheDefault)
{
    folder.writeFile(QStringLiteral("Tnm/FODALAR.Tnm"), "[Grid]\r\nGenislik=120\r\nBaslik=\r\n");
    const QString file = QStringLiteral("Tnm/FODALAR.Tnm");
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FODALAR"), QStringLiteral("Grid"), QStringLiteral("Genislik"), "80"),
              QStringLiteral("120"));
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FODALAR"), QStringLiteral("Grid"), QStringLiteral("Baslik"), "Odalar"),
              QStringLiteral("Odalar"));
    EXPECT_EQ(ReadTnmValue(QStringLiteral("FODALAR"), QString(), QStringLiteral("Renk"), "mavi"), QStringLiteral("mavi"));
    EXPECT_EQ(value(file, QStringLiteral("Grid"), QStringLiteral("Baslik")), QStringLiteral("Odalar"));
    EXPECT_EQ(value(file, QStringLiteral("XXX"), QStringLiteral("Renk")), QStringLiteral("mavi"));
}

// The slashes in the log's name become dots, so "SMS/2024/03.log" is one file in Actions and not a
// chain of folders. The line itself is stored as the value under the section "Liste".
TEST_F(IniRoutinesTest, WriteActionLogKeysEachLineByTimeAndARandomNumber)
{
    ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    ScopedClock scoped(clock);
    WriteActionLog(QStringLiteral("SMS/2024/03.log"), QStringLiteral("5551234 gönderildi"));

    IniFile log(folder.filePath(QStringLiteral("Actions/SMS.2024.03.log")));
    const QStringList keys = log.keys(QStringLiteral("Liste"));
    ASSERT_EQ(keys.size(), 1);
    // The clock fixes all of the key but the number in brackets, which is captured so that its
    // range can be checked.
    const auto match = QRegularExpression(QStringLiteral("^05\\.03\\.2024 14:07:09 \\((\\d+)\\)$")).match(keys[0]);
    ASSERT_TRUE(match.hasMatch()) << keys[0].toStdString();
    const int number = match.captured(1).toInt();
    EXPECT_GE(number, 10);
    EXPECT_LE(number, 98);
    EXPECT_EQ(log.readString(QStringLiteral("Liste"), keys[0]), QStringLiteral("5551234 gönderildi"));
}

// The range 10 to 98 has 89 numbers and the clock does not move, so with 100 lines at least 11
// cannot get a free number from it. They still need keys of their own.
TEST_F(IniRoutinesTest, ActionLogLinesOfOneSecondAreAllKept)
{
    // More lines than there are numbers between 10 and 98: none may overwrite another.
    ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    ScopedClock scoped(clock);
    for (int i = 0; i < 100; ++i)
        WriteActionLog(QStringLiteral("SMS1.Txt"), QStringLiteral("0555 %1").arg(i));

    IniFile log(folder.filePath(QStringLiteral("Actions/SMS1.Txt")));
    const QStringList keys = log.keys(QStringLiteral("Liste"));
    ASSERT_EQ(keys.size(), 100);
    QStringList values;
    // A key listed twice would pass the count above but give the same text twice. Each text
    // carries its own i, so 100 different texts mean that no line was lost.
    for (const QString& key : keys)
        values << log.readString(QStringLiteral("Liste"), key);
    values.sort();
    values.removeDuplicates();
    EXPECT_EQ(values.size(), 100);
}

// A plain file named Actions keeps the folder from being made. WriteActionLog must not throw, must
// leave that file as it is, and must record the failure as one entry in the error log.
TEST_F(IniRoutinesTest, AnActionLogThatCannotBeWrittenGoesToTheErrorLog)
{
    folder.writeFile(QStringLiteral("Actions"), "a file where the folder should be");
    WriteActionLog(QStringLiteral("x.log"), QStringLiteral("metin"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Actions")), QByteArray("a file where the folder should be"));
    const IniFile errors(folder.filePath(QStringLiteral("Errors/ErrorLog.Txt")));
    ASSERT_EQ(errors.sections().size(), 1);
    EXPECT_EQ(errors.keys(errors.sections().front()).size(), 1);
}

} // namespace
} // namespace velmora
