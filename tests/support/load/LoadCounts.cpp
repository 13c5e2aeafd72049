/*
 * Measures a finished load run from two sides, the database rows and the day files, and compares
 * the figures with those LoadRecords derives from the number of records sent. read() fills a plain
 * struct; mismatches() and report() only turn it into text, so they can be called in any order
 * afterwards. The frame-list journal takes the most work: its lines are matched by record text to
 * find out which records were never marked as handled.
 */
#include "support/load/LoadCounts.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace velmora::test {
namespace {

// Returns -1 when the query fails or gives no row. No expected count is negative, so a missing
// table shows up as a mismatch instead of passing for an empty one.
int count(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Joins the lines of every file with the extension, in file name order. Both line endings are
// accepted, empty lines are dropped and a file that cannot be opened adds nothing.
QStringList dayFileLines(const QString& folder, const QString& extension)
{
    QStringList lines;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*") + extension}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += CodePage::toUnicode(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n")),
                                                              Qt::SkipEmptyParts);
    }
    return lines;
}

} // namespace

LoadCounts LoadCounts::read(const QSqlDatabase& db, const QString& actionsFolder)
{
    LoadCounts c;
    c.santral = count(db, QStringLiteral("SELECT COUNT(*) FROM SANTRAL"));
    c.santralPosted = count(db, QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=1"));
    c.adisyon = count(db, QStringLiteral("SELECT COUNT(*) FROM ADISYON"));
    c.adssatir = count(db, QStringLiteral("SELECT COUNT(*) FROM ADSSATIR"));
    c.folyoisl = count(db, QStringLiteral("SELECT COUNT(*) FROM FOLYOISL"));
    c.callLines = int(dayFileLines(actionsFolder, QStringLiteral(".grs")).size());
    c.minibarLines = int(dayFileLines(actionsFolder, QStringLiteral(".mnb")).size());
    const QStringList status = dayFileLines(actionsFolder, QStringLiteral(".rst"));
    c.statusArrivals = int(status.filter(QStringLiteral("Gelen Satir")).size());
    c.statusChanges = int(status.filter(QStringLiteral("Eski Statu")).size());

    // The frame-list files are journals: a record's line, and later its mark (the line again
    // with ">>" in front). A record is unhandled while its text has fewer marks than lines.
    QSet<QString> records;
    QHash<QString, int> open; // by record line: lines less marks
    for (const QString& line : dayFileLines(actionsFolder, QStringLiteral(".snt"))) {
        const qsizetype at = line.indexOf(QLatin1String("S: <STX>"));
        if (at < 0)
            continue;
        // Cutting off all that precedes the record gives a line and its later mark the same key,
        // whatever stands in front of them.
        const QString text = line.mid(at);
        records.insert(text);
        // Counted apart from the marks: a line starting with "!!" still goes through the branch
        // below as a mark or a record line.
        if (line.startsWith(QLatin1String("!!")))
            ++c.failed;
        // A text journalled twice and marked once ends at 2 - 1 = 1 and counts as one unhandled
        // record.
        if (line.contains(QLatin1String(">>"))) {
            --open[text];
        } else {
            ++c.frameRecords;
            ++open[text];
        }
    }
    // Clamped at zero so that a text with more marks than lines cannot cancel out the open lines
    // of another.
    for (int n : std::as_const(open))
        c.unhandled += std::max(n, 0);
    c.distinctRecords = int(records.size());
    return c;
}

QStringList LoadCounts::mismatches(int records) const
{
    // For 8 records the kinds come twice each, which gives 4 SANTRAL rows (calls and wake-ups), 2
    // ADISYON, 4 ADSSATIR and 6 FOLYOISL. frameRecords is not compared, since it counts repeated
    // lines of one record that distinctRecords folds together.
    const LoadRecords::Expected e = LoadRecords::expected(records);
    QStringList out;
    const auto compare = [&out](const char* what, int actual, int expected) {
        if (actual != expected)
            out << QStringLiteral("%1: %2, expected %3").arg(QLatin1String(what)).arg(actual).arg(expected);
    };
    compare("SANTRAL", santral, e.santral());
    compare("SANTRAL posted", santralPosted, e.santral());
    compare("ADISYON", adisyon, e.adisyon());
    compare("ADSSATIR", adssatir, e.adssatir());
    compare("FOLYOISL", folyoisl, e.folyoisl());
    compare("call day lines", callLines, e.santral());
    compare("minibar day lines", minibarLines, e.adssatir());
    compare("room status records", statusArrivals, e.roomStatus);
    compare("room status changes", statusChanges, e.roomStatus);
    compare("distinct records received", distinctRecords, records);
    compare("records left unhandled", unhandled, 0);
    compare("records failed", failed, 0);
    return out;
}

QString LoadCounts::report() const
{
    return QStringLiteral("SANTRAL %1 (posted %2), ADISYON %3, ADSSATIR %4, FOLYOISL %5\n"
                          "day lines: calls %6, minibar %7, room status records %8, room status changes %9\n"
                          "frame list: %10 record lines, %11 distinct records, %12 unhandled, %13 failed")
        .arg(santral)
        .arg(santralPosted)
        .arg(adisyon)
        .arg(adssatir)
        .arg(folyoisl)
        .arg(callLines)
        .arg(minibarLines)
        .arg(statusArrivals)
        .arg(statusChanges)
        .arg(frameRecords)
        .arg(distinctRecords)
        .arg(unhandled)
        .arg(failed);
}

} // namespace velmora::test
