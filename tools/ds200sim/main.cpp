// ds200sim: a stand-in for the Karel DS200 exchange on a pseudo-terminal. It prints the
// slave device; point the program at it with VELMORA_COM<n>=<device>.

#include "support/ds200/Ds200Script.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/PtyPair.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <map>

using velmora::test::Ds200Script::escape;
using velmora::test::Ds200Script::parse;
using velmora::test::Ds200Script::unescape;
using velmora::test::Ds200Stub;
using velmora::test::PtyPair;

namespace {

// Written by the signal handler and read by the main loop; volatile sig_atomic_t is a type the
// language allows for that.
volatile std::sig_atomic_t stopRequested = 0;

// Sets the flag and nothing more, since few library calls are allowed in a signal handler. The
// main loop ends at its next check, and the closing work is done in main.
void requestStop(int)
{
    stopRequested = 1;
}

int usageError(const QString& message)
{
    std::fprintf(stderr, "ds200sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

// Checks all options and reads the whole script before the pseudo-terminal is opened, so a wrong
// call ends without printing a device. After that it queues the records, prints the device and
// serves the line until SIGINT or SIGTERM arrives.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ds200sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A stand-in for the Karel DS200 exchange on a pseudo-terminal. Records come from a "
        "script (see --help-script) or are generated at a rate."));
    parser.addHelpOption();
    const QCommandLineOption scriptOpt(QStringLiteral("script"), QStringLiteral("Send the records of a script file."), QStringLiteral("file"));
    const QCommandLineOption helpScriptOpt(QStringLiteral("help-script"), QStringLiteral("Describe the script format."));
    const QCommandLineOption rateOpt(QStringLiteral("rate"), QStringLiteral("Generate records at this many per second."), QStringLiteral("n"));
    const QCommandLineOption kindsOpt(QStringLiteral("kinds"), QStringLiteral("Letters of the generated records (default KBOA)."), QStringLiteral("letters"), QStringLiteral("KBOA"));
    const QCommandLineOption bpsOpt(QStringLiteral("bytes-per-second"), QStringLiteral("Pace of the line; 0 sends as fast as the pty takes it (default 960)."), QStringLiteral("n"), QStringLiteral("960"));
    const QCommandLineOption handshakeOpt(QStringLiteral("handshake"), QStringLiteral("answer, silence or ack-only (ACK without ENQ)."), QStringLiteral("mode"), QStringLiteral("answer"));
    const QCommandLineOption noiseBeforeOpt(QStringLiteral("noise-before"), QStringLiteral("Bytes sent before the handshake ACK (escapes \\xHH)."), QStringLiteral("bytes"));
    const QCommandLineOption noiseBetweenOpt(QStringLiteral("noise-between"), QStringLiteral("Bytes sent between the handshake ACK and ENQ."), QStringLiteral("bytes"));
    const QCommandLineOption replyOpt(QStringLiteral("reply"), QStringLiteral("Answer to the program's commands: ack, nak or none."), QStringLiteral("reply"), QStringLiteral("ack"));
    const QCommandLineOption faultOpt(QStringLiteral("fault"), QStringLiteral("Fault of generated records: wrong-checksum, lower-checksum, cut, oversize or lost-ack."), QStringLiteral("fault"));
    const QCommandLineOption faultEveryOpt(QStringLiteral("fault-every"), QStringLiteral("Every n-th generated record carries the fault (default 5)."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption resendOpt(QStringLiteral("resend"), QStringLiteral("Send a record again when it is answered NAK, not answered in time, or its answer was lost."));
    const QCommandLineOption noWaitOpt(QStringLiteral("no-wait"), QStringLiteral("Send records back to back, without waiting for ACK or NAK."));
    const QCommandLineOption recordOpt(QStringLiteral("record"), QStringLiteral("On exit, write every byte received from the program to this file."), QStringLiteral("file"));
    const QCommandLineOption exitWithOpt(QStringLiteral("exit-with"), QStringLiteral("End when the parent process of this id ends, however it ends (a script that execs the program passes its own id)."), QStringLiteral("pid"));
    parser.addOptions({scriptOpt, helpScriptOpt, rateOpt, kindsOpt, bpsOpt, handshakeOpt, noiseBeforeOpt,
                       noiseBetweenOpt, replyOpt, faultOpt, faultEveryOpt, resendOpt, noWaitOpt, recordOpt, exitWithOpt});
    // Ends the program itself for --help and for unknown options; the code below sees only options
    // that were parsed.
    parser.process(app);

    if (parser.isSet(exitWithOpt)) {
        // SIGTERM on the parent's death stops the loop below as a kill would; a parent gone
        // before the request took hold is seen in the parent id.
        bool isPid = false;
        const pid_t parent = parser.value(exitWithOpt).toInt(&isPid);
        // Process 1 is refused because it commonly takes over orphans: with 1 as the expected
        // parent, the check of getppid() below could not tell an orphan from a child whose parent
        // is alive.
        if (!isPid || parent <= 1)
            return usageError(QStringLiteral("bad --exit-with"));
        // SIGTERM still has its default action here, as the handlers are set much later. A parent
        // that ends during the start therefore ends this process at once, before there is anything
        // to record.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
            return usageError(QStringLiteral("cannot follow the parent process"));
        if (::getppid() != parent)
            return usageError(QStringLiteral("the parent process has ended"));
    }

    // Placed ahead of the checks of the other options, so the help appears even if one of those
    // has a bad value.
    if (parser.isSet(helpScriptOpt)) {
        std::printf("One item a line:\n"
                    "  <record text>          sent as a frame (CR LF added)\n"
                    "  !badsum <record>       wrong checksum\n"
                    "  !lowersum <record>     checksum in lower case\n"
                    "  !cut <record>          frame without its ETX\n"
                    "  !oversize <record>     frame padded past 1024 bytes\n"
                    "  !lostack <record>      its first answer is taken as lost\n"
                    "  !stray <bytes>         bytes between frames (\\xHH \\r \\n \\\\)\n"
                    "  !wait <ms>             pause\n"
                    "Empty lines and lines starting with # are skipped.\n");
        return 0;
    }

    Ds200Stub::Options options;
    // The three maps hold the spellings the command line accepts. The lookup is exact, including
    // case, and a word not found is refused instead of falling back to the default.
    const std::map<QString, Ds200Stub::Handshake> handshakes{
        {QStringLiteral("answer"), Ds200Stub::Handshake::Answer},
        {QStringLiteral("silence"), Ds200Stub::Handshake::Silence},
        {QStringLiteral("ack-only"), Ds200Stub::Handshake::AckWithoutEnq}};
    const std::map<QString, Ds200Stub::CommandReply> replies{
        {QStringLiteral("ack"), Ds200Stub::CommandReply::Ack},
        {QStringLiteral("nak"), Ds200Stub::CommandReply::Nak},
        {QStringLiteral("none"), Ds200Stub::CommandReply::None}};
    const std::map<QString, Ds200Stub::Fault> faults{
        {QStringLiteral("wrong-checksum"), Ds200Stub::Fault::WrongChecksum},
        {QStringLiteral("lower-checksum"), Ds200Stub::Fault::LowerCaseChecksum},
        {QStringLiteral("cut"), Ds200Stub::Fault::CutOff},
        {QStringLiteral("oversize"), Ds200Stub::Fault::Oversize},
        {QStringLiteral("lost-ack"), Ds200Stub::Fault::LostAck}};

    // An option that is not given yields its declared default, here answer, and passes through the
    // same lookup. A default changed above must therefore stay a key of its map.
    const auto handshake = handshakes.find(parser.value(handshakeOpt));
    if (handshake == handshakes.end())
        return usageError(QStringLiteral("unknown handshake mode"));
    options.handshake = handshake->second;
    const auto reply = replies.find(parser.value(replyOpt));
    if (reply == replies.end())
        return usageError(QStringLiteral("unknown reply"));
    options.commandReply = reply->second;
    // Both values are turned into bytes here, straight into the options. Characters outside
    // Latin-1 do not survive toLatin1(), so write other bytes as \xHH escapes.
    if (!unescape(parser.value(noiseBeforeOpt).toLatin1(), &options.noiseBeforeAck)
        || !unescape(parser.value(noiseBetweenOpt).toLatin1(), &options.noiseBetween))
        return usageError(QStringLiteral("bad escape in noise"));
    // Shared by the number options below; each conversion sets it anew, so test it right after the
    // call.
    bool ok = false;
    options.bytesPerSecond = parser.value(bpsOpt).toInt(&ok);
    // Zero passes on purpose, as it means sending without pacing; text that is no number and
    // negative values are refused.
    if (!ok || options.bytesPerSecond < 0)
        return usageError(QStringLiteral("bad --bytes-per-second"));
    options.waitForReply = !parser.isSet(noWaitOpt);
    // Generated records are of the day they are sent, as the exchange's are.
    options.generatedDate = [] { return QDate::currentDate(); };
    options.resendUnacknowledged = parser.isSet(resendOpt);
    // Sending again depends on seeing how a record was answered, which --no-wait gives up, so the
    // pair is refused rather than one of them ignored.
    if (options.resendUnacknowledged && !options.waitForReply)
        return usageError(QStringLiteral("--resend needs the stand-in to wait for answers"));

    // Stays empty without --script. The queue and the generator do not exclude each other: with
    // --rate as well, the script's items are queued first.
    QList<Ds200Stub::Item> items;
    if (parser.isSet(scriptOpt)) {
        QFile file(parser.value(scriptOpt));
        if (!file.open(QIODevice::ReadOnly))
            return usageError(QStringLiteral("cannot read ") + file.fileName());
        QString error;
        // The script is parsed as a whole, so one bad line stops the start before a single record
        // is sent. The parser's message is shown behind the file name.
        if (!parse(file.readAll(), &items, &error))
            return usageError(file.fileName() + QLatin1String(": ") + error);
    }

    // Zero stands for no generated records and is what the test before generate() looks at. It
    // cannot come from the command line, because --rate must be above zero.
    double rate = 0;
    Ds200Stub::Fault fault = Ds200Stub::Fault::None;
    int faultEvery = 0;
    if (parser.isSet(rateOpt)) {
        rate = parser.value(rateOpt).toDouble(&ok);
        if (!ok || rate <= 0)
            return usageError(QStringLiteral("bad --rate"));
    }
    // The fault is checked even without --rate, though it is used for generated records only; a
    // script marks its own faults line by line. --fault-every is read only together with --fault,
    // so faultEvery stays 0 when there is no fault.
    if (parser.isSet(faultOpt)) {
        const auto found = faults.find(parser.value(faultOpt));
        if (found == faults.end())
            return usageError(QStringLiteral("unknown fault"));
        fault = found->second;
        faultEvery = parser.value(faultEveryOpt).toInt(&ok);
        if (!ok || faultEvery <= 0)
            return usageError(QStringLiteral("bad --fault-every"));
    }

    try {
        // Declared before the stub, which works on its master descriptor: locals are destroyed in
        // reverse order, so the stub goes first and the terminal after it.
        PtyPair pty;
        Ds200Stub stub(pty.masterFd(), options);
        for (const Ds200Stub::Item& item : items)
            stub.enqueue(item);
        // The letters are raised to upper case, so kboa works like KBOA.
        if (rate > 0)
            stub.generate(rate, parser.value(kindsOpt).toLatin1().toUpper(), fault, faultEvery);

        // The device path is the only thing written to standard output from here on; progress goes
        // to standard error. A script can thus read one line and pass it on to the program.
        std::printf("%s\n", qPrintable(pty.slavePath()));
        // Standard output to a pipe is buffered in blocks. Without the flush, a caller waiting for
        // the path would not get it while the loop runs.
        std::fflush(stdout);
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);

        bool wasLinked = false;
        qsizetype shownCommands = 0;
        qsizetype shownReplies = 0;
        // The stop flag is looked at between steps, so a step under way is finished before the
        // loop ends.
        while (!stopRequested) {
            stub.step(20);
            const bool linked = stub.linked();
            // Reports changes, not states: wasLinked starts as false, so nothing is printed until
            // the first link is made, and a lost link shows as a requested handshake.
            if (linked != wasLinked) {
                std::fprintf(stderr, linked ? "linked\n" : "handshake requested\n");
                wasLinked = linked;
            }
            // The stub hands out its whole list each time, and shownCommands is the index of the
            // first entry not yet printed. If 3 were shown and the list now has 5, entries 3 and 4
            // are printed. This relies on the list only growing at its end.
            const QList<QByteArray> commands = stub.commands();
            for (; shownCommands < commands.size(); ++shownCommands)
                std::fprintf(stderr, "<- %s\n", escape(commands.at(shownCommands)).constData());
            // Same scheme, with one byte for each answer. The byte 06 is ACK, and any other is
            // printed as NAK.
            const QByteArray answers = stub.replies();
            for (; shownReplies < answers.size(); ++shownReplies)
                std::fprintf(stderr, "<- %s\n", answers.at(shownReplies) == '\x06' ? "ACK" : "NAK");
        }
        // Done inside the try block because the received bytes belong to the stub, which ends with
        // it. An exception in the loop skips this step, so the file is written after a requested
        // stop only.
        if (parser.isSet(recordOpt)) {
            QFile out(parser.value(recordOpt));
            // A write of no bytes returns 0 and counts as success, so a run that received nothing
            // leaves an empty file. An older file of that name is overwritten.
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(stub.received()) < 0)
                return usageError(QStringLiteral("cannot write ") + out.fileName());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ds200sim: %s\n", error.what());
        return 1;
    }
    return 0;
}
