// The scenario transfer's own work: the checksum of a 5 MB scenario (goal:
// under 20 ms) and a receiver taking a 256 KB packed scenario in 2048-byte
// chunks and unpacking it (the work of one transfer, without the network's
// round trips).
#include <benchmark/benchmark.h>

#include <bzlib.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Elements/GamePaths.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontFile.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Scheduler.h"

namespace {

namespace fs = std::filesystem;

// Times the checksum of a scenario file and the receiving side of a transfer. Folder gives each
// benchmark its own scenario directory for as long as the benchmark function runs, and Random
// fills the test data. The receiver is driven by hand: a header event announces the packed length,
// then chunk events carry the stream in order, all passed straight to the client's Update. Packing
// is done once before the loop, so it is not part of the time.
struct Folder {
    fs::path root;
    Folder()
    {
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        root = fs::temp_directory_path() / ("vt2_bench_transfer_" + std::to_string(::getpid()));
        fs::create_directories(root / "scenarios");
        SetGameFoldersForTest(root.string().c_str(), root.string().c_str());
    }
    ~Folder()
    {
        // The game's folders are reset before the directory they point to is removed.
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

std::string Random(size_t n)
{
    // The fixed seed gives the same bytes in every run, so timings can be compared.
    std::mt19937 random(11);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

void BM_ChecksumOf5MB(benchmark::State& state)
{
    Folder folder;
    folder.Write("scenarios/big.gxg", Random(5 * 1024 * 1024));
    for (auto _ : state) {
        int32_t size = 0, sum = 0;
        benchmark::DoNotOptimize(ScenarioFileChecksum("scenarios/big.gxg", 7, &size, &sum));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChecksumOf5MB)->Unit(benchmark::kMillisecond);

void BM_Receive256KBPacked(benchmark::State& state)
{
    Folder folder;
    // Random bytes barely pack: 256 KB in gives about 256 KB of stream.
    const std::string data = Random(256 * 1024);
    // Data that does not pack can come out longer than it went in. The room here is 262144 + 5242
    // + 1024 = 268410 bytes.
    std::vector<char> packed(data.size() + data.size() / 50 + 1024);
    unsigned length = static_cast<unsigned>(packed.size());
    // length goes in as the room in the buffer and comes back as the size of the stream, which the
    // header and the chunk loop then use.
    BZ2_bzBuffToBuffCompress(packed.data(), &length, const_cast<char*>(data.data()),
                             static_cast<unsigned>(data.size()), 9, 0, 0);
    CNetwork::pDP = new CDirectPlay();
    InstallEventRouting();
    for (auto _ : state) {
        // A new client per pass, so no transfer starts with what the one before left behind.
        CFrontFileClient client;
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "scenarios/got.gxg");
        client.ExpectFile();
        CGXInitPacketEvent header(376, ALLID);
        header.GetData()->player = 0;
        // The packed size, which is the sum of the chunk sizes that follow, not the size after
        // unpacking.
        header.GetData()->size = static_cast<int32_t>(length);
        client.Update(&header);
        for (unsigned at = 0; at < length; at += 2048) {
            CGXPacketEvent chunk(377, ALLID);
            // The last chunk takes what remains: a stream of 263500 bytes makes 128 full chunks
            // and one of 1356.
            const unsigned n = std::min(2048u, length - at);
            std::memcpy(chunk.GetData()->data, packed.data() + at, n);
            chunk.GetData()->player = 0;
            chunk.GetData()->size = static_cast<int32_t>(n);
            client.Update(&chunk);
        }
        benchmark::DoNotOptimize(client.m_nFinished);
        // Without this the queued events would pile up from pass to pass.
        gEventScheduler.Erase();  // the answers for the host
    }
    delete CNetwork::pDP;
    CNetwork::pDP = nullptr;
}
BENCHMARK(BM_Receive256KBPacked)->Unit(benchmark::kMillisecond);

}  // namespace
