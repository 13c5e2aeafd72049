/*
 * Replaces, appends to and syncs a real Database.Ini in a temporary folder, and checks that it
 * holds either its old bytes or all of the new ones. A replacement is written to a temporary file
 * ending in .new beside the target and then renamed over it, so the tests compare the folder's
 * file names as well as the contents. Trouble comes from leftover files, a file size limit, a
 * killed child process, and subclasses of FileWriter that fail a write or a sync. ScopedFileWriter
 * puts such a subclass behind the static calls while it is in scope.
 */
#include "platform/FileWriter.h"

#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <stdexcept>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class FileWriterTest : public ::testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("Database.Ini")); }
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    QStringList names() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    test::TempProgramFolder folder;
};

TEST_F(FileWriterTest, LeftoversOfKilledWritersGoButALiveWritersFileAndOtherFilesStay)
{
    // Left by writers killed between naming and renaming: no process holds their lock.
    folder.writeFile(QStringLiteral("Database.Ini.a1B2c3.new"), "[Hotel]\r\nServer=YARIM\r\n");
    folder.writeFile(QStringLiteral("Database.Ini.zzzzzz.new"), "x");
    // Not of this writer's pattern for this file.
    const QStringList others{QStringLiteral("Database.Ini.new"), QStringLiteral("Database.Ini.abc.new"),
                             QStringLiteral("Database.ini.a1B2c3.new"), QStringLiteral("Ayar.Ini.a1B2c3.new"),
                             QStringLiteral("Database.Ini.a1B2c3.new.bak")};
    // Each name misses the pattern in one way: no random part, one of three characters instead of
    // six, another letter case, another file, or something after .new. A looser match would delete
    // files that belong to others.
    for (const QString& name : others)
        folder.writeFile(name, "baska");
    // Another program writing this file now holds its lock.
    folder.writeFile(QStringLiteral("Database.Ini.LIVE00.new"), "yaziliyor");
    // A flock lock belongs to the open file, not to the process. A second open of the same file is
    // refused the lock even within this process, so the test can play the other program.
    const int live = ::open(QFile::encodeName(folder.filePath(QStringLiteral("Database.Ini.LIVE00.new"))).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    QString error;
    // The write itself does the clearing up; no separate call is needed. The lock is still held
    // here and is let go only afterwards.
    ASSERT_TRUE(FileWriter::replaceFile(path(), "[Hotel]\r\nServer=YENI\r\n", true, &error)) << error.toStdString();
    ::close(live);

    QStringList expected = others;
    expected << QStringLiteral("Database.Ini") << QStringLiteral("Database.Ini.LIVE00.new");
    expected.sort();
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini")), "[Hotel]\r\nServer=YENI\r\n");
    EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini.LIVE00.new")), "yaziliyor");
}

TEST_F(FileWriterTest, TheNewFileKeepsTheOldOnesPermissionsAlsoWhenItWasReadOnly)
{
    folder.writeFile(QStringLiteral("Database.Ini"), "[Hotel]\r\nPassword=gizli\r\n");
    // Takes the write permission away from the owner too. A rename needs rights on the folder, not
    // on the file it replaces, so the write must still succeed.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    QString error;
    ASSERT_TRUE(FileWriter::replaceFile(path(), "[Hotel]\r\nPassword=yeni\r\n", true, &error)) << error.toStdString();
    // Qt reports the current user's rights as separate bits beside the owner's. They are masked
    // out, so what remains is the mode on disk, and any right given to the group or others would
    // fail the check on a file holding a password.
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path()) & ~userBits, QFileDevice::ReadOwner);
    EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini")), "[Hotel]\r\nPassword=yeni\r\n");
}

TEST_F(FileWriterTest, AWriteTheDiskCutsShortSaysWhyAndLeavesTheFileAsItWas)
{
    const QByteArray old = "[Hotel]\r\n";
    // The system's text for a file grown too large; the writer must pass this reason on, not a
    // general message.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const struct {
        const char* name;
        bool replace;
        bool syncNow;
    } cases[] = {{"append", false, false}, {"append and sync", false, true}, {"replace", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the old bytes back, so each case starts alike.
        folder.writeFile(QStringLiteral("Database.Ini"), old);
        QString error;
        // Starts as true, so the false checked below can only come from the call.
        bool written = true;
        {
            // The old file has 9 bytes, so an append of 100 gets only 11 in before the limit of 20
            // stops it. Those 11 must be taken off again for the file to equal the old one. The
            // limit ends with this block, before the checks read the files.
            const test::FileSizeLimit limit(20); // room for a part of the new bytes only
            ASSERT_TRUE(limit.active());
            const QByteArray bytes(100, 'x');
            written = c.replace ? FileWriter::replaceFile(path(), bytes, c.syncNow, &error)
                                : FileWriter::appendFile(path(), bytes, c.syncNow, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error.toStdString(), reason.toStdString());
        EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini")), old);
        EXPECT_EQ(names(), QStringList{QStringLiteral("Database.Ini")});
    }
}

// A disk that fails every sync as the system does: errno set, nothing of Qt's own.
class FailingSyncWriter : public FileWriter {
public:
    bool sync(QFileDevice&) override
    {
        // The caller makes its message from errno, so a failing override must set it before
        // returning false.
        errno = EIO;
        return false;
    }
};

TEST_F(FileWriterTest, AFailedSyncSaysTheSystemsReason)
{
    folder.writeFile(QStringLiteral("Database.Ini"), "[Hotel]\r\n");
    QString error;
    // A sync that works comes first, which shows that the failure below is due to the writer put
    // in place and not to the file.
    EXPECT_TRUE(FileWriter::syncFile(path(), &error)) << error.toStdString();
    {
        // Declared before the scope object, so it is still alive when the scope ends.
        FailingSyncWriter failing;
        ScopedFileWriter scope(failing);
        EXPECT_FALSE(FileWriter::syncFile(path(), &error));
    }
    EXPECT_EQ(error.toStdString(), std::strerror(EIO));
}

// A disk that takes the first `taken` writes and fails the others.
class FailingLaterWriter : public FileWriter {
public:
    explicit FailingLaterWriter(int taken) : m_taken(taken) {}
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        // With 1 taken, the first call sees 1 and writes; the next sees 0 and fails. The count
        // goes on below zero, so every later write fails as well.
        if (m_taken-- > 0)
            return FileWriter::write(file, bytes);
        errno = ENOSPC;
        return false;
    }

private:
    int m_taken;
};

// A file replaced by parts is the parts in order; a part that cannot be written, or a fill
// that raises, leaves the old file and nothing beside it, and no part after it is written.
TEST_F(FileWriterTest, AFileReplacedByPartsIsWholeOrLeftAsItWas)
{
    const QByteArray old = "[Hotel]\r\n";
    const QList<QByteArray> parts = {"[Hotel]", "\r\nServer=", "YENI\r\n"};
    // When the second part is refused, only the first put succeeds. When the fill raises before
    // part 2, parts 0 and 1 have been put, so two succeed although none of them may reach the
    // file.
    const struct {
        const char* name;
        int writesTaken; // -1: every write
        int raiseAt;     // the part before which the fill raises; -1: none
        int putsTaken;   // the puts the fill sees succeed
    } cases[] = {{"whole", -1, -1, 3}, {"second part refused", 1, -1, 1}, {"fill raises", -1, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.writeFile(QStringLiteral("Database.Ini"), old);
        // 100 is far more writes than three short parts need, so it stands for no limit.
        FailingLaterWriter failing(c.writesTaken < 0 ? 100 : c.writesTaken);
        ScopedFileWriter scope(failing);
        QString error;
        int putsTaken = 0;
        bool written = false;
        // The fill goes on after a put has failed, without looking at the result. The writer
        // itself must therefore remember the failure, refuse the third part and not rename a file
        // with a gap in it.
        const auto fill = [&](const FileWriter::Put& put) {
            for (int p = 0; p < parts.size(); ++p) {
                if (p == c.raiseAt)
                    throw std::runtime_error("read failed");
                putsTaken += put(parts.at(p)) ? 1 : 0;
            }
        };
        if (c.raiseAt >= 0) {
            // The caller's exception must come through unchanged, after the temporary file has
            // been removed. No value is returned, so `written` stays false.
            EXPECT_THROW(FileWriter::replaceFile(path(), fill, true, &error), std::runtime_error);
        } else {
            written = FileWriter::replaceFile(path(), fill, true, &error);
        }
        EXPECT_EQ(putsTaken, c.putsTaken);
        const bool whole = c.writesTaken < 0 && c.raiseAt < 0;
        EXPECT_EQ(written, whole);
        EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini")), whole ? parts.join() : old);
        EXPECT_EQ(names(), QStringList{QStringLiteral("Database.Ini")});
        // An error text is expected only for a refused write; when the fill raises, the exception
        // carries the reason.
        if (c.writesTaken >= 0) {
            EXPECT_EQ(error.toStdString(), std::strerror(ENOSPC));
        }
    }
}

TEST_F(FileWriterTest, KillsWhileReplacingLeaveTheFileWholeAndNothingThatPilesUp)
{
    const QByteArray old = "ESKI";
    // Four megabytes take long enough to write that a kill within a few milliseconds is likely to
    // land in the middle. The old content differs in length and letters, so a mixture of the two
    // would be noticed.
    const QByteArray fresh(4 * 1024 * 1024, 'y');
    QString error;
    ASSERT_TRUE(FileWriter::replaceFile(path(), old, false, &error));
    for (int round = 0; round < 5; ++round) {
        // The child sends one byte through this pipe when it starts, so the parent does not kill
        // it before it has begun.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never return from this block: it would go on running the test and its
        // cleanup in a second process. It ends by _exit or by the kill.
        if (child == 0) {
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1)
                _exit(1);
            QString childError;
            // Syncs in rounds 0, 2 and 4 and not in 1 and 3, so both ways of writing are
            // interrupted.
            for (;;)
                FileWriter::replaceFile(path(), fresh, round % 2 == 0, &childError);
        }
        char go = 0;
        // Blocks until the child is running. The wait that follows grows from 1 ms in round 0 to 5
        // ms in round 4, so the kills fall at different points of the write.
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::usleep(useconds_t(1000 * (round + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone. The system has then closed its files and dropped
        // its locks, so the next writer can tell that its leftover is dead.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ::close(ready[1]);
        // Either content is right: the old one until a first replacement is complete, the fresh
        // one from then on, as nothing writes the old one back between rounds.
        const QByteArray onDisk = folder.readFile(QStringLiteral("Database.Ini"));
        EXPECT_TRUE(onDisk == old || onDisk == fresh) << "a file of " << onDisk.size() << " bytes";
    }
    // What a kill left goes with the next write; an empty file of the last minute stays, as it
    // may be a live writer's that has just been created, until a write a minute later.
    ASSERT_TRUE(FileWriter::replaceFile(path(), old, false, &error));
    for (const QString& name : names()) {
        if (name == QLatin1String("Database.Ini"))
            continue;
        // A leftover with bytes in it must already be gone after the write above; only an empty
        // one may remain.
        EXPECT_EQ(QFileInfo(folder.filePath(name)).size(), 0) << name.toStdString();
        QFile left(folder.filePath(name));
        ASSERT_TRUE(left.open(QIODevice::ReadWrite));
        // Sets the file's time back two minutes, past the one minute for which an empty file is
        // spared, so the test need not wait. The file is opened for writing because the time is
        // set through the open file.
        ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(FileWriter::replaceFile(path(), old, false, &error));
    // The aged empty files are gone as well, so repeated kills do not fill the folder.
    EXPECT_EQ(names(), QStringList{QStringLiteral("Database.Ini")});
}

} // namespace
} // namespace velmora
