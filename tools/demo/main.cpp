// velmora-demo-hotel: prepares the demonstration's program folder ($VELMORA_HOME) as the
// program itself would at its first start, then gives it the small hotel of DemoHotel when
// it has none. Prints the number of the COM port the program will open.

#include "DemoHotel.h"

#include "core/settings/ConnectionSettings.h"
#include "core/util/FloatingPoint.h"
#include "core/settings/ProgramGlobals.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "exchange/records/UnattendedPrompter.h"
#include "platform/Errors.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <memory>

using namespace velmora;

namespace {

int fail(const QString& message, const UnattendedPrompter& prompter)
{
    for (const QString& shown : prompter.messages())
        std::fprintf(stderr, "velmora-demo-hotel: %s\n", qPrintable(shown));
    std::fprintf(stderr, "velmora-demo-hotel: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // nothing is shown
    MaskFloatingPointExceptions();
    QApplication app(argc, argv);
    // The program's own identity: its settings rows and its local file.
    DbIniSection = QStringLiteral("Hotel");
    ProgName = QStringLiteral("ZOVER");
    if (qEnvironmentVariableIsEmpty("VELMORA_HOME")) {
        std::fprintf(stderr, "velmora-demo-hotel: VELMORA_HOME names no program folder\n");
        return 2;
    }

    UnattendedPrompter prompter; // a message here is a failure, not a question to anyone
    try {
        const std::unique_ptr<TFSDM> module(createStandardDataModule());
        if (module->DB.isSqlServer())
            return fail(QStringLiteral("the demonstration runs on the program's local file, not on SQL Server"), prompter);
        const int before = prompter.messages().size();
        const bool seeded = demo::DemoHotel::seed(module->DB);
        if (prompter.messages().size() > before)
            return fail(QStringLiteral("the hotel could not be written"), prompter);
        std::fprintf(stderr, seeded ? "velmora-demo-hotel: %d rooms written\n" : "velmora-demo-hotel: the hotel is there already (%d rooms)\n",
                     module->DB.scalar(QStringLiteral("SELECT COUNT(*) FROM ODALAR")).toInt());
        bool isNumber = false;
        const int port = GetConfig(QStringLiteral("Santral"), QStringLiteral("Karel Comport"), QStringLiteral("2")).toInt(&isNumber);
        std::printf("%d\n", isNumber && port > 0 ? port : 2);
    } catch (const SilentAbort&) {
        return fail(QStringLiteral("stopped"), prompter);
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()), prompter);
    }
    return 0;
}
