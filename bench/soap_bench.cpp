// The SOAP run time over a message of n objects: writing a request and reading a reply.
#include "platform/soap/SoapMessage.h"

#include "soap/SoapModes.h"

#include <benchmark/benchmark.h>

using namespace velmora::soap;
using namespace velmora::einvoice::SoapModes;

namespace {

// Measures building a request from n objects and parsing a reply that holds n objects of the same
// content. Here object 7 gets the code KOD-7 and the amount 7.25, and ReadReply writes the same
// values as XML text. Both benchmarks register the types and prepare their input before the loop,
// so only SoapMessage's work is timed.
std::vector<std::unique_ptr<Item>> makeItems(int n)
{
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_unique<Item>();
        item->setCode(QStringLiteral("KOD-%1").arg(i));
        auto amount = std::make_unique<TXSDecimal>();
        amount->setXSText(QStringLiteral("%1.25").arg(i));
        item->setAmount(std::move(amount));
        items.push_back(std::move(item));
    }
    return items;
}

void WriteRequest(benchmark::State& state)
{
    Registries r;
    velmora::einvoice::registerSoapModes(r);
    const auto items = makeItems(int(state.range(0)));
    SoapArgument argument;
    // The argument borrows plain pointers; items keeps ownership and must outlive every
    // buildRequest call.
    for (const auto& item : items)
        argument.items.push_back(item.get());
    qint64 bytes = 0;
    for (auto _ : state) {
        const SoapRequest request = SoapMessage::buildRequest(r, IDocumentInfo(), QStringLiteral("list"), {argument});
        // Summed from the bodies really built, as the size is known only after writing.
        bytes += request.body.size();
        benchmark::DoNotOptimize(request.body.constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(bytes);
}

void ReadReply(benchmark::State& state)
{
    Registries r;
    velmora::einvoice::registerSoapModes(r);
    // The wrapper elements carry the operation name "list" that readResponse is given below;
    // change them together.
    QByteArray reply = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:m=\"urn:modes\">"
                       "<e:Body><m:listResponse><m:listResult>";
    for (int i = 0; i < state.range(0); ++i)
        reply += "<m:Item><m:code>KOD-" + QByteArray::number(i) + "</m:code><m:amount>" + QByteArray::number(i)
                 + ".25</m:amount></m:Item>";
    reply += "</m:listResult></m:listResponse></e:Body></e:Envelope>";
    for (auto _ : state) {
        const SoapResponse response = SoapMessage::readResponse(r, IDocumentInfo(), QStringLiteral("list"), reply);
        benchmark::DoNotOptimize(response.items.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The same reply is parsed each time, so its size times the iterations is the total.
    state.SetBytesProcessed(state.iterations() * reply.size());
}

} // namespace

// With 100 times the objects, linear cost shows as about 100 times the time and a similar
// items-per-second figure.
BENCHMARK(WriteRequest)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadReply)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
