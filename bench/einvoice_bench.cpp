// The start-up registration of every web-service binding on fresh registries (it runs
// before the first window), and reading an amount whose currency comes from a code list.
#include "einvoice/common/BindingRegistration.h"
#include "einvoice/izibiz/WSDLIziBiz.h"

#include "platform/soap/ObjectReader.h"
#include "platform/soap/Registries.h"
#include "platform/soap/XmlElement.h"

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

void RegisterAllBindings(benchmark::State& state)
{
    int calls = 0;
    for (auto _ : state) {
        soap::Registries r;
        einvoice::registerAllBindings(r);
        calls = r.log().count();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["calls"] = calls;
}

void ReadCodeListAttribute(benchmark::State& state)
{
    soap::Registries r;
    einvoice::registerAllBindings(r);
    const auto element = soap::XmlElement::parse("<a currencyID=\"ZWD\">1.00</a>"); // the last code
    soap::ObjectReader reader(r);
    for (auto _ : state) {
        auto amount = reader.readObject(*element, einvoice::WSDLIziBiz::AmountType::staticClassInfo());
        benchmark::DoNotOptimize(amount.get());
    }
}

} // namespace

BENCHMARK(RegisterAllBindings)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCodeListAttribute)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
