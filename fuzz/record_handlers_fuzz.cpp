// Arbitrary record texts to each record handler, booked on a SQLite file with the hotel of
// the load tests. The first byte picks the handler (K, B, O or A); the rest is the record
// text after its letter, as the receiver would put it into the frame list. A handler may
// refuse a record (AppError, SilentAbort); anything else the sanitizers or Qt's checks see
// is a finding.

#include "core/settings/SettingsStore.h"
#include "exchange/data/ExchangeSettings.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "exchange/records/RecordHandlers.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReceivedFrameLine.h"
#include "support/RecordedDayLists.h"
#include "support/load/LoadHotel.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace velmora;

struct Hotel {
    Hotel()
    {
        test::LoadHotel::seed(env.db());
        fdm.reset(createExchangeDataModule());
        fdm->settings = ReadExchangeSettings();
        handlers = std::make_unique<ExchangeRecordHandlers>(*fdm, dayLists);
    }

    // Keeps the tables small, so every input costs alike.
    void prune()
    {
        for (const char* table : {"SANTRAL", "FOLYOISL", "ADISYON", "ADSSATIR"})
            env.db().executeStatement(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    std::unique_ptr<TFDM> fdm;
    test::RecordedDayLists dayLists; // emptied for every input
    std::unique_ptr<ExchangeRecordHandlers> handlers;
};

Hotel* hotel = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live for the whole run and are never destroyed: the fuzzer ends the process with
    // exit(), after which Qt's own clean-up must not meet a half-destroyed application.
    new QApplication(*argc, *argv);
    hotel = new Hotel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char Letters[] = {'K', 'B', 'O', 'A'};
    const char letter = Letters[data[0] % 4];
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    // The frame-list line as the traffic log writes it: the record text without its CR LF.
    const QString line = test::receivedFrameLine(CodePage::toUnicode(letter + text), QStringLiteral("00"));

    static int inputs = 0;
    if (++inputs % 2000 == 0)
        hotel->prune();
    hotel->dayLists.clear();
    ExchangeRecordHandlers& handlers = *hotel->handlers;
    try {
        switch (letter) {
        case 'K': handlers.GorusmeIsle(line); break;
        case 'B': handlers.MinibarIsle(line); break;
        case 'O': handlers.OdaDurumuIsle(line); break;
        default: handlers.UyandirmaLogIsle(line); break;
        }
    } catch (const AppError&) {
    } catch (const SilentAbort&) {
    }
    return 0;
}
