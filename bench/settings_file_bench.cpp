// Settings files read whole at each look-up: a file of 80,000 lines as an old editor writes
// them (CR alone at each line's end) and the same with CR LF.
//   lines_per_s   lines read into sections and keys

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

} // namespace

BENCHMARK_MAIN();
