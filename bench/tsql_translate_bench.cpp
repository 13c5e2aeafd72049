// T-SQL translation: the statements the program runs on the local file (the embedded schema,
// the start-up's settings and counters, the seeding of a hotel, and the booking of 55 calls
// with their folio postings), each translated anew from its text.
//   statements_per_s   statements read, typed against the file's catalogue and written as SQLite
//   lookups_per_s      translations found again by their text (what a statement that runs
//                      again costs)

#include "ExchangeBench.h"

#include "core/data/SqliteCatalog.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/TsqlTranslator.h"
#include "core/schema/SchemaInstaller.h"
#include "exchange/data/ExchangeSettings.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReceivedFrameLine.h"
#include "support/RecordedDayLists.h"
#include "support/load/LoadHotel.h"

#include <QSet>
#include <memory>

namespace {

using namespace velmora;

class Recorder : public ConnectionObserver {
public:
    void willExecute(TVelmoraDB&, const QString& sql) override
    {
        if (!seen.contains(sql)) {
            seen.insert(sql);
            statements.append(sql);
        }
    }
    QSet<QString> seen;
    QStringList statements;
};

struct Corpus {
    Corpus()
    {
        env.db().addObserver(&recorder);
        test::LoadHotel::seed(env.db());
        std::unique_ptr<TFDM> fdm(createExchangeDataModule());
        fdm->DB.addObserver(&recorder);
        fdm->settings = ReadExchangeSettings();
        test::RecordedDayLists dayLists;
        ExchangeRecordHandlers handlers(*fdm, dayLists);
        for (int i = 0; i < 55; ++i)
            handlers.GorusmeIsle(test::receivedFrameLine(QString::fromLatin1(test::LoadRecords::call(i).chopped(2)),
                                                         QStringLiteral("00")));
        fdm->DB.removeObserver(&recorder);
        env.db().removeObserver(&recorder);
        statements = EmbeddedSchemaStatements() + recorder.statements;
    }
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    Recorder recorder;
    QStringList statements;
};

void BM_Translate(benchmark::State& state)
{
    Corpus corpus;
    SqliteCatalog catalog(corpus.env.db().database());
    qint64 translated = 0;
    for (auto _ : state) {
        TsqlTranslator translator(&catalog);
        for (const QString& sql : corpus.statements)
            benchmark::DoNotOptimize(translator.translate(sql));
        translated += corpus.statements.size();
    }
    state.counters["statements_per_s"] = benchmark::Counter(double(translated), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("%1 statements of the program").arg(corpus.statements.size()).toStdString());
}
BENCHMARK(BM_Translate)->Unit(benchmark::kMillisecond);

void BM_TranslationFoundAgain(benchmark::State& state)
{
    Corpus corpus;
    SqliteCatalog catalog(corpus.env.db().database());
    TsqlTranslator translator(&catalog);
    for (const QString& sql : corpus.statements)
        translator.translate(sql);
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString& sql : corpus.statements)
            benchmark::DoNotOptimize(translator.translate(sql));
        found += corpus.statements.size();
    }
    state.counters["lookups_per_s"] = benchmark::Counter(double(found), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TranslationFoundAgain)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_BENCHMARK_MAIN()
