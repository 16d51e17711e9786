#include "FuzzCommon.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"

namespace vt2fuzz {

namespace {

std::string g_folder;

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

} // namespace

void Init()
{
    if (!g_folder.empty())
        return;
    // Every input goes through a file: a memory file system keeps that fast.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vt2fuzzXXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        abort();
    }
    g_folder = pattern + "/";
    atexit(RemoveFolder);
    SetGameFoldersForTest(g_folder.c_str(), g_folder.c_str());
    // The readers log every complaint about bad input; at thousands of inputs
    // a second that is only noise.
    Hollin::setLogSink([](const char*) {});
    CLexer::InitTokens();
    // The palettes the province pictures name: a one-pixel 8-bit picture
    // with a grey palette each.
    std::filesystem::create_directories(g_folder + "GFX/palette");
    std::string bmp(14 + 40 + 1024 + 4, '\0');
    auto put = [&bmp](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bmp[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<uint32_t>(bmp.size()));
    put(10, 14 + 40 + 1024);
    put(14, 40);
    put(18, 1);
    put(22, 1);
    put(26, 1 | (8u << 16));
    put(46, 256);
    for (uint32_t i = 0; i < 256; ++i)
        put(54 + 4 * i, i * 0x010101u);
    for (const char* name : {"storm_strip_palette.bmp", "landscape_palette.bmp", "resource.bmp"})
        WriteInput((std::string("GFX/palette/") + name).c_str(), reinterpret_cast<const uint8_t*>(bmp.data()),
                   bmp.size());
}

void WriteInput(const char* name, const uint8_t* data, size_t size)
{
    std::string path = g_folder + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        perror(path.c_str());
        abort();
    }
    if (size && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

const std::string& Folder() { return g_folder; }

} // namespace vt2fuzz
