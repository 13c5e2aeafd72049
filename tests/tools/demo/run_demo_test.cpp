// The demonstration as scripts/run starts it: tools/demo/run-demo on a program folder of its
// own, the real program (offscreen) against the real DS200 stand-in at a fast injected pace.
#include "core/data/TVelmoraDB.h"
#include "BuildPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QString Script = velmora::buildpaths::sourceDir() + QStringLiteral("/tools/demo/run-demo");
const QString BuildFolder = velmora::buildpaths::buildDir();

// Waits until done() holds; false when the guard runs out first (the program is stuck).
bool waitFor(const std::function<bool()>& done, int guardMs = 60000)
{
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > guardMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The process's state letter from /proc ('Z' a zombie); 0 when there is no such process.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName < 0 || afterName + 2 >= text.size() ? 0 : text.at(afterName + 2);
}

bool ended(qint64 pid)
{
    const char state = processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The processes whose parent is pid and whose name is name.
QList<qint64> childrenNamed(qint64 pid, const QByteArray& name)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 child = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == name && fields.value(1).toLongLong() == pid)
            found.append(child);
    }
    return found;
}

class RunDemoTest : public ::testing::Test {
protected:
    ~RunDemoTest() override
    {
        if (demo.state() != QProcess::NotRunning) {
            demo.kill();
            demo.waitForFinished(10000);
        }
    }

    void start(const QString& rate, const QString& bytesPerSecond)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VELMORA_DEMO_HOME"), home.path());
        environment.insert(QStringLiteral("VELMORA_DEMO_RATE"), rate);
        environment.insert(QStringLiteral("VELMORA_DEMO_BPS"), bytesPerSecond);
        environment.remove(QStringLiteral("VELMORA_HOME"));
        demo.setProcessEnvironment(environment);
        output.clear();
        demo.start(QStringLiteral("bash"), {Script, BuildFolder});
        ASSERT_TRUE(demo.waitForStarted(10000));
    }

    // The stand-in the script started, once the script has said what runs; the program (the
    // script's process after its exec) is its parent.
    qint64 standIn()
    {
        const bool announced = waitFor([&] {
            demo.waitForReadyRead(5);
            output += demo.readAllStandardOutput();
            return output.contains("Demonstration:") || demo.state() == QProcess::NotRunning;
        });
        EXPECT_TRUE(announced && output.contains("scripts/run --line")) << output.toStdString();
        QList<qint64> found;
        waitFor([&] { return !(found = childrenNamed(demo.processId(), "ds200sim")).isEmpty(); }, 20000);
        return found.value(0);
    }

    std::unique_ptr<TVelmoraDB> openDatabase()
    {
        auto db = std::make_unique<TVelmoraDB>(QStringLiteral("DEMOCHECK"));
        db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                + QDir(home.path()).filePath(QStringLiteral("DB/VELMORA.MDB")));
        db->open();
        return db;
    }

    int count(const QString& sql)
    {
        if (!QFile::exists(QDir(home.path()).filePath(QStringLiteral("DB/VELMORA.MDB"))))
            return 0;
        try {
            return openDatabase()->scalar(sql).toInt();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            return 0;
        }
    }

    // Ends the program with the signal, then the stand-in must end too.
    void endProgramWith(int signal, qint64 standInPid)
    {
        ASSERT_GT(standInPid, 0);
        ASSERT_FALSE(ended(standInPid));
        ::kill(static_cast<pid_t>(demo.processId()), signal);
        ASSERT_TRUE(demo.waitForFinished(20000));
        EXPECT_TRUE(waitFor([&] { return ended(standInPid); }, 20000)) << "the stand-in outlived the program";
        if (!ended(standInPid))
            ::kill(static_cast<pid_t>(standInPid), SIGKILL); // a failed run leaves nothing behind
    }

    QTemporaryDir home;
    QProcess demo; // the script, then the program: exec keeps the process
    QByteArray output;
};

// The minute price of the demonstration's tariff for a dialled number.
double pricePerMinute(const QString& number)
{
    if (number.startsWith(QLatin1String("00")))
        return 4.50;
    if (number.startsWith(QLatin1String("05")))
        return 1.20;
    if (number.startsWith(QLatin1Char('0')))
        return 0.60;
    return 0.25;
}

TEST_F(RunDemoTest, CallsArePricedAndPostedOncePerCallAndNoProcessOutlivesTheProgram)
{
    start(QStringLiteral("40"), QStringLiteral("0"));
    const qint64 firstStandIn = standIn();
    // The dispatcher's first ticks have booked calls of every room, and minibar sales of
    // empty rooms on the follow-up folio.
    ASSERT_TRUE(waitFor([&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI = 1")) >= 10
            && count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI = 0")) >= 2
            && count(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL F JOIN RES R ON R.KNO = F.FOLYONO "
                                    "WHERE R.ODANO = 'TMINIBAR'")) >= 1;
    })) << demo.readAllStandardError().toStdString();
    endProgramWith(SIGTERM, firstStandIn);

    const std::unique_ptr<TVelmoraDB> db = openDatabase();
    QHash<QString, QString> roomOfExtension;
    for (const auto& row : db->execute(QStringLiteral("SELECT KODU, YERI FROM ICHAT")).rows)
        roomOfExtension.insert(row.at(0).toString().trimmed(), row.at(1).toString().trimmed());
    QHash<QString, QString> folioOfRoom;
    for (const auto& row : db->execute(QStringLiteral("SELECT ODANO, KNO FROM RES WHERE DURUM = 'I'")).rows)
        folioOfRoom.insert(row.at(0).toString().trimmed(), row.at(1).toString());
    // The telephone charges: folio, note and amount.
    QList<QStringList> charges;
    for (const auto& row : db->execute(QStringLiteral("SELECT FOLYONO, NOTE, BORC FROM FOLYOISL WHERE DEPT = '07'")).rows)
        charges.append({row.at(0).toString(), row.at(1).toString(), QString::number(row.at(2).toDouble(), 'f', 2)});

    int priced = 0;
    int posted = 0;
    const QueryResult calls = db->execute(QStringLiteral("SELECT ICHAT, ARANANNO, SURE, FIYAT, AKTARILDI FROM SANTRAL"));
    for (const auto& row : calls.rows) {
        const QString extension = row.at(0).toString().trimmed();
        const QString number = row.at(1).toString().trimmed();
        const QString duration = row.at(2).toString().trimmed();
        const double price = row.at(3).toDouble();
        SCOPED_TRACE((extension + QLatin1Char(' ') + number + QLatin1Char(' ') + duration).toStdString());
        if (!number.isEmpty()) {
            const QStringList hms = duration.split(QLatin1Char(':'));
            ASSERT_EQ(hms.size(), 3);
            const double minutes = hms.at(0).toInt() * 60 + hms.at(1).toInt() + hms.at(2).toInt() / 60.0;
            EXPECT_NEAR(price, std::round(minutes * pricePerMinute(number) * 100) / 100, 0.011);
            priced += price > 0;
        }
        const QString folio = folioOfRoom.value(roomOfExtension.value(extension));
        EXPECT_EQ(row.at(4).toBool(), !folio.isEmpty()) << "posted exactly when the room has a guest";
        if (!row.at(4).toBool())
            continue;
        ++posted;
        // Its one charge: on the guest's folio, the note naming the call, the call's price.
        const QString notePrefix = extension + QLatin1Char('/') + number + QLatin1Char('[') + duration + QLatin1Char(']');
        const auto charge = std::find_if(charges.begin(), charges.end(), [&](const QStringList& c) {
            return c.at(0) == folio && c.at(1).startsWith(notePrefix) && c.at(2) == QString::number(price, 'f', 2);
        });
        ASSERT_NE(charge, charges.end()) << "no folio charge";
        charges.erase(charge);
    }
    EXPECT_GE(priced, 5);
    EXPECT_GE(posted, 10);
    EXPECT_TRUE(charges.isEmpty()) << charges.size() << " telephone charges without a posted call";

    // A second run takes the folder as it is: no second hotel, nothing lost; killed, it
    // still takes the stand-in with it.
    const int rooms = count(QStringLiteral("SELECT COUNT(*) FROM ODALAR"));
    const int guests = count(QStringLiteral("SELECT COUNT(*) FROM RES"));
    const int callsBefore = count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL"));
    EXPECT_EQ(rooms, 40);
    start(QStringLiteral("40"), QStringLiteral("0"));
    const qint64 secondStandIn = standIn();
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL")) > callsBefore; }));
    endProgramWith(SIGKILL, secondStandIn);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ODALAR")), rooms);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RES")), guests);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TELTARIFE")), 4);
}

TEST_F(RunDemoTest, AStandInThatCannotStartIsReportedAndTheProgramIsNotStarted)
{
    start(QStringLiteral("0.5"), QStringLiteral("-1"));
    ASSERT_TRUE(demo.waitForFinished(20000));
    EXPECT_NE(demo.exitCode(), 0);
    const QString errors = QString::fromUtf8(demo.readAllStandardError());
    EXPECT_TRUE(errors.contains(QLatin1String("bad --bytes-per-second"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("DB/VELMORA.MDB"))));
    EXPECT_FALSE(QDir(home.path()).exists(QStringLiteral("Actions")));
}

} // namespace
} // namespace velmora
