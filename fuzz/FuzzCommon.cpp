#include "FuzzCommon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/Client.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Religion.h"
#include "world/Stability.h"

namespace vt2fuzz {

namespace {

std::string g_folder;

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

// The world's objects take palettes by name when they are made; the fuzzers'
// folder holds a plain grey ramp under each of those names (an 8-bit BMP of
// one pixel with its 256-entry colour table).
void WritePalettes()
{
    std::error_code ec;
    std::filesystem::create_directories(g_folder + "GFX/palette", ec);
    unsigned char bmp[14 + 40 + 1024 + 4] = {};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, sizeof bmp);
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 1);        // width
    put32(22, 1);        // height
    bmp[26] = 1;         // planes
    bmp[28] = 8;         // bits per pixel
    put32(46, 256);      // colours used
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            bmp[54 + 4 * i + c] = static_cast<unsigned char>(i);
    for (const char* name : {"landscape_palette.bmp", "storm_strip_palette.bmp", "resource.bmp", "tile.bmp",
                             "flag palette.bmp", "shield palette.bmp", "crest_palette.bmp", "yellow_red_p.bmp"}) {
        std::string path = g_folder + "GFX/palette/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        if (!f || fwrite(bmp, 1, sizeof bmp, f) != sizeof bmp) {
            perror(path.c_str());
            abort();
        }
        fclose(f);
    }
}

// Making the province slots reads the provinces' bounding boxes and stops
// without them; the fuzzed tables do not depend on them, so empty boxes do.
void WriteBoundingBoxes()
{
    std::error_code ec;
    std::filesystem::create_directories(g_folder + "Map", ec);
    const std::string path = g_folder + "Map/boundbox.tbl";
    const std::string boxes(2020 * 16, '\0');
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(boxes.data(), 1, boxes.size(), f) != boxes.size()) {
        perror(path.c_str());
        abort();
    }
    fclose(f);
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
    WritePalettes();
    WriteBoundingBoxes();
}

void InitShippedTables(const char* dataFolder)
{
    SetGameFoldersForTest(dataFolder, g_folder.c_str());
    TextStrings.Init(GXLANGUAGE_0);
    CCountryDB::Init();
    gpSettings = new CSettings;
    gpSettings->InitSettings();
    gpClient = new CGXClient;
    InitTimer(15);
    ClearCountryControl();
    CGXReligion::InitReligionDB();
    CGXStability::ReadDB();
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
