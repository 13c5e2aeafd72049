// exchange_soak: the program under load and faults for a long run; see SoakRun.

#include "SoakRun.h"
#include "BuildPaths.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    // Must be set before QApplication is constructed, because that is when Qt picks its platform
    // plugin; offscreen lets the soak run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the velmora program against the DS200 stand-in with records of every kind and faults, "
        "and checks that every record is booked exactly once."));
    parser.addHelpOption();
    const QCommandLineOption recordsOpt(QStringLiteral("records"), QStringLiteral("Records to send (default 10000)."), QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption bpsOpt(QStringLiteral("bytes-per-second"), QStringLiteral("Pace of the line (default 960)."), QStringLiteral("n"), QStringLiteral("960"));
    const QCommandLineOption faultOpt(QStringLiteral("fault-every"), QStringLiteral("One record in n carries a fault (default 300)."), QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption lockOpt(QStringLiteral("lock-ms"), QStringLiteral("How long another connection locks the database (default 3000)."), QStringLiteral("ms"), QStringLiteral("3000"));
    const QCommandLineOption programOpt(QStringLiteral("program"), QStringLiteral("The velmora executable."), QStringLiteral("path"), velmora::buildpaths::program());
    const QStringList known = velmora::soak::SoakOptions::allFaults();
    const QCommandLineOption faultsOpt(QStringLiteral("faults"), QStringLiteral("Faults of the run, comma-separated, of: %1 (default all).").arg(known.join(QStringLiteral(", "))), QStringLiteral("list"), known.join(QLatin1Char(',')));
    const QCommandLineOption killsOpt(QStringLiteral("kills"), QStringLiteral("Kills of the program (default 1)."), QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({recordsOpt, bpsOpt, faultOpt, lockOpt, programOpt, faultsOpt, killsOpt});
    // Prints the help or an error for an unknown option and exits by itself, so the code below
    // sees a parsed command line.
    parser.process(app);

    velmora::soak::SoakOptions options;
    // toInt() gives 0 for text that isn't a number, so "--records abc" is turned away by the range
    // check below.
    options.records = parser.value(recordsOpt).toInt();
    options.bytesPerSecond = parser.value(bpsOpt).toInt();
    options.faultEvery = parser.value(faultOpt).toInt();
    options.lockMs = parser.value(lockOpt).toInt();
    options.program = parser.value(programOpt);
    // Empty parts are dropped: "lock,,kill" gives two faults, and an empty list gives a run
    // without phases. The order typed doesn't matter, as the shares decide when each phase is due.
    options.faults = parser.value(faultsOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.kills = parser.value(killsOpt).toInt();
    // SoakRun just looks for the names it knows, so a misspelt fault would otherwise be left out
    // without a word.
    for (const QString& fault : std::as_const(options.faults)) {
        if (!known.contains(fault)) {
            std::fprintf(stderr, "exchange_soak: unknown fault %s\n", qPrintable(fault));
            return 2;
        }
    }
    // Kills are 5 % of the records apart, so with the default killAt the fifth is due at 0.6 + 4 *
    // 0.05 = 0.8 of the run.
    if (options.kills < 1 || options.kills > 5) {
        std::fprintf(stderr, "exchange_soak: kills 1..5\n");
        return 2;
    }
    if (options.records <= 0 || options.records > 40000 || options.bytesPerSecond < 0 || options.faultEvery <= 0) {
        std::fprintf(stderr, "exchange_soak: records 1..40000, bytes-per-second >= 0, fault-every > 0\n");
        return 2;
    }
    // Exit code 0 means passed and 1 failed or broken off; 2 is kept for the bad options above.
    return velmora::soak::SoakRun(options).run();
}
