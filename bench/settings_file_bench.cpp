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
// times the keys take about ten times as long. The file holds 100,000 keys either way, in
// sections of the size measured, listed in turn: a small section listed again and again would
// stay in the processor's cache, which a section read from a file is not.
void BM_ListKeys(benchmark::State& state)
{
    constexpr int Total = 100000;
    const int perSection = int(state.range(0));
    QString text;
    for (int section = 0; section < Total / perSection; ++section) {
        text += QStringLiteral("[Kolonlar%1]\r\n").arg(section);
        for (int i = 0; i < perSection; ++i)
            text += QStringLiteral("Kolon%1.Genislik=%2\r\n").arg(i).arg(i % 300);
    }
    const IniFile ini = IniFile::fromText(text);
    const QStringList sections = ini.sections();
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.keys(sections.at(next)).size());
        next = (next + 1) % int(sections.size());
    }
    state.counters["keys_per_s"] =
        benchmark::Counter(double(perSection) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
