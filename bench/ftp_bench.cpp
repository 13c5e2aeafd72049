// FTP transfers over one client connection against Debian's pyftpdlib on 127.0.0.1: the
// time a small file takes (what a folder download of many report files costs per file)
// and the rate of a large one.
#include "platform/net/FtpClient.h"
#include "support/net/FtpStandIn.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using velmora::FtpClient;
using velmora::test::FtpStandIn;

void downloads(benchmark::State& state)
{
    const qsizetype size = qsizetype(state.range(0));
    FtpStandIn server;
    server.writeFile(QStringLiteral("ZOVERFR3/file.bin"), QByteArray(size, 'r'));
    QTemporaryDir local;
    FtpClient client;
    client.connect(server.host(), server.options().user, server.options().password);
    const QString target = local.filePath(QStringLiteral("file.bin"));
    for (auto _ : state)
        client.retrieve(QStringLiteral("ZOVERFR3/file.bin"), target);
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(downloads)->Arg(2 * 1024)->Arg(8 * 1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
