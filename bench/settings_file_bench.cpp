// Settings files read whole at each look-up: a file of 80,000 lines as an old editor writes
// them (CR alone at each line's end) and the same with CR LF.
//   lines_per_s   lines read into sections and keys
// And the keys of a large section listed.

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

void BM_ReadSettingsFile(benchmark::State& state, const char* lineEnd)
{
    constexpr int Lines = 80000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velmora.Ini"));
    QByteArray text;
    for (int i = 0; i < Lines; ++i) {
        if (i % 20 == 0)
            text += "[Bolum " + QByteArray::number(i / 20) + "]" + lineEnd;
        else
            text += "Anahtar" + QByteArray::number(i) + "=Deger " + QByteArray::number(i) + lineEnd;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        state.SkipWithError("the settings file cannot be written");
        return;
    }
    file.close();
    qint64 lines = 0;
    for (auto _ : state) {
        IniFile ini(path);
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("Bolum 3999"), QStringLiteral("Anahtar79999")));
        lines += Lines;
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ReadSettingsFile, cr_alone, "\r")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSettingsFile, cr_lf, "\r\n")->Unit(benchmark::kMillisecond);

// The keys of a section of 10,000 and of 100,000 keys (a form's column layout grows so): ten
// times the keys take about ten times as long.
void BM_ListKeys(benchmark::State& state)
{
    QString text = QStringLiteral("[Kolonlar]\r\n");
    for (int i = 0; i < state.range(0); ++i)
        text += QStringLiteral("Kolon%1.Genislik=%2\r\n").arg(i).arg(i % 300);
    const IniFile ini = IniFile::fromText(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.keys(QStringLiteral("KOLONLAR")).size());
    state.counters["keys_per_s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
