// The receiving side of the scenario transfer over arbitrary bytes: a header
// (376) announcing a size, then chunks (377) of the host's packed scenario,
// written into the packed file and unpacked when the last byte has come
// (bzip2, or the sender's unpacked fallback), under a small bound so that a
// bomb ends quickly.
//
// The input: a first byte of choices (bits 0-1 the announced name, among
// them names that leave the scenario folders; bit 2 a size taken from the
// next four bytes instead of the data's own; bit 3 chunk lengths taken from
// the data, two bytes before each chunk, instead of whole chunks of 2048
// bytes; bit 4 a second header in the middle), then the data. Whatever
// comes, nothing is written outside the two scenario folders, no packed or
// temporary file is left behind, and a finished transfer leaves a game file
// no larger than the bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "FuzzCommon.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontFile.h"
#include "multiplayer/session/Bzip.h"
#include "multiplayer/session/DirectPlay.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/Scheduler.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLocalSlot = 1;
constexpr int64_t kBound = 256 * 1024;
constexpr const char* kNames[4] = {"scenarios/fuzz", "Scenarios/save games/fuzz", "scenarios/../escaped",
                                   "scenarios/deeper/fuzz"};

std::set<std::string> g_before;

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::set<std::string> Files()
{
    std::set<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(vt2fuzz::Folder(), ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file())
            found.insert(fs::relative(it->path(), vt2fuzz::Folder()).generic_string());
    return found;
}

void Header(CFrontFileClient& client, int32_t size, int player = kLocalSlot)
{
    CGXInitPacketEvent header(376, ALLID);
    header.GetData()->player = player;
    header.GetData()->size = size;
    Check(client.Update(&header) == 3);
}

void Chunk(CFrontFileClient& client, const uint8_t* data, int32_t size)
{
    CGXPacketEvent packet(377, ALLID);
    std::memcpy(packet.GetData()->data, data, static_cast<size_t>(std::min(std::max(size, 0), 2048)));
    packet.GetData()->player = kLocalSlot;
    packet.GetData()->size = size;
    Check(client.Update(&packet) == 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vt2fuzz::Init();
    CBzip::SetMaxBytes(kBound);
    CNetwork::pDP = new CDirectPlay();
    CNetwork::pDP->m_nLocalSlot = kLocalSlot;
    g_before = Files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const char* name = kNames[choice & 3];
    size_t at = 1;
    int32_t announced = static_cast<int32_t>(size - at);
    if (choice & 4) {
        if (size < 5)
            return 0;
        std::memcpy(&announced, data + 1, 4);
        at = 5;
        if (!(choice & 8))
            announced = announced % 65536;
    } else {
        announced = static_cast<int32_t>(size - at);
    }
    {
        CFrontFileClient client;
        std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s.gxg", name);
        client.ExpectFile();
        Header(client, announced);
        const size_t middle = at + (size - at) / 2;
        bool second = (choice & 16) != 0;
        while (at < size) {
            int32_t n = static_cast<int32_t>(std::min<size_t>(size - at, 2048));
            if (choice & 8) {
                if (size - at < 2)
                    break;
                n = static_cast<int32_t>(data[at] | data[at + 1] << 8) % 2100 - 2;
                at += 2;
            }
            const size_t left = size - at;
            if (n > 0 && static_cast<size_t>(n) > left) {
                // A chunk announces up to 2097 bytes (past the largest the
                // receiver takes); the input's rest fills it, zeros after.
                uint8_t buffer[2100] = {};
                std::memcpy(buffer, data + at, left);
                Chunk(client, buffer, n);
                at = size;
            } else {
                Chunk(client, data + at, n);
                at += static_cast<size_t>(std::max(n, 0));
            }
            if (second && at >= middle) {
                second = false;
                std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s.gxg", name);
                client.ExpectFile();
                Header(client, announced);
            }
            if (n <= 0 && !(choice & 8))
                break;
        }
        if (client.m_nFinished == 1) {
            std::error_code ec;
            const auto bytes = fs::file_size(vt2fuzz::Folder() + name + ".gxg", ec);
            Check(!ec && static_cast<int64_t>(bytes) <= kBound);
        }
    }
    // Nothing outside the two scenario folders; no packed or temporary file
    // once the receiver is gone.
    for (const std::string& file : Files()) {
        if (g_before.count(file))
            continue;
        Check(file == "scenarios/fuzz.gxg" || file == "Scenarios/save games/fuzz.gxg");
    }
    std::error_code ec;
    fs::remove_all(vt2fuzz::Folder() + "scenarios", ec);
    fs::remove_all(vt2fuzz::Folder() + "Scenarios", ec);
    gEventScheduler.Erase();
    gFrontEnd.m_szScenarioName[0] = '\0';
    return 0;
}
