// A UBL-TR invoice of 1,000 lines (tests/support/UblInvoiceSample) written as XML and read back
// into its classes. Targets: written in 50 ms, read in 80 ms, peak memory under 50 MB;
// "target_ratio" above 1 is faster than the target. "peak_rss_mb" is the process's peak
// resident memory after the runs.

#include "einvoice/uyumsoft/WSDLUyumSoft.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/XmlElement.h"

#include "support/UblInvoiceSample.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace velmora;

constexpr int kLines = 1000;

const soap::Registries& registries()
{
    static soap::Registries* r = [] {
        auto* made = new soap::Registries;
        einvoice::registerWSDLUyumSoft(*made);
        return made;
    }();
    return *r;
}

void setCounters(benchmark::State& state, double targetSeconds, qsizetype bytes)
{
    state.counters["target_ratio"] = benchmark::Counter(double(state.iterations()) * targetSeconds,
                                                        benchmark::Counter::kIsRate);
    state.counters["xml_kb"] = double(bytes) / 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

void BM_WriteUblInvoice(benchmark::State& state)
{
    const auto invoice = test::makeUblInvoice(kLines);
    QByteArray xml;
    for (auto _ : state) {
        xml = test::writeUblInvoice(registries(), *invoice);
        benchmark::DoNotOptimize(xml.data());
    }
    setCounters(state, 0.050, xml.size());
}
BENCHMARK(BM_WriteUblInvoice)->Unit(benchmark::kMillisecond);

void BM_ReadUblInvoice(benchmark::State& state)
{
    const QByteArray xml = test::writeUblInvoice(registries(), *test::makeUblInvoice(kLines));
    for (auto _ : state) {
        const auto root = soap::XmlElement::parse(xml);
        soap::ObjectReader reader(registries());
        auto read = reader.readObject(*root, einvoice::WSDLUyumSoft::InvoiceType::staticClassInfo());
        benchmark::DoNotOptimize(read.get());
    }
    setCounters(state, 0.080, xml.size());
}
BENCHMARK(BM_ReadUblInvoice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
