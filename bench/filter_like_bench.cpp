// LIKE on the local file, as a list's filter box or search runs it on every row:
//   BM_HostilePattern   one 200-character value against "%a%a%a%a%b" (a pattern any user can
//                       type): the time of one match
//   rows_per_s    a guest-name column of a hotel (20,000 names with Turkish letters) against
//                 a plain "%şen%" and against a pattern of sets and "_"

#include "core/data/TurkishCollation.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

void BM_HostilePattern(benchmark::State& state)
{
    const QString text(200, QLatin1Char('a'));
    const QString pattern = QStringLiteral("%a%a%a%a%b");
    for (auto _ : state)
        benchmark::DoNotOptimize(TurkishCollation::like(pattern, text));
}
BENCHMARK(BM_HostilePattern)->Unit(benchmark::kMicrosecond);

QStringList guestNames()
{
    const QStringList first{QStringLiteral("Ayşe"), QStringLiteral("Şenol"), QStringLiteral("İbrahim"),
                            QStringLiteral("Işıl"), QStringLiteral("Gülşen"), QStringLiteral("Çağrı"),
                            QStringLiteral("Özgür"), QStringLiteral("John"), QStringLiteral("Müge")};
    const QStringList last{QStringLiteral("YILMAZ"), QStringLiteral("ŞENTÜRK"), QStringLiteral("KOÇ"),
                           QStringLiteral("DOĞAN"), QStringLiteral("SMITH"), QStringLiteral("ÖZTÜRK"),
                           QStringLiteral("AKŞEN")};
    QStringList names;
    for (int i = 0; i < 20000; ++i)
        names << first.at(i % first.size()) + QLatin1Char(' ') + last.at((i / first.size()) % last.size())
                     + QStringLiteral(" %1").arg(i);
    return names;
}

void BM_GuestNames(benchmark::State& state, const QString& pattern)
{
    const QStringList names = guestNames();
    qint64 rows = 0;
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(TurkishCollation::like(pattern, name));
        rows += names.size();
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_GuestNames, plain, QStringLiteral("%şen%"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuestNames, sets, QStringLiteral("%[ç-ş]_n%[0-9]5"))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
