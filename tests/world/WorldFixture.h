// Shared set-up of the world tests: private data and user folders, a small
// world written into them (goods, province rows, adjacency, bounding boxes,
// crossings, straits, city picture layouts), and the province slots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "session/Client.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/Goods.h"
#include "world/PiwCity.h"
#include "world/Province.h"

namespace worldtest {

namespace fs = std::filesystem;

inline void WriteFile(const std::string& path, const std::string& body)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << body;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Word(int32_t v)
{
    std::string s;
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        s.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
    return s;
}

// An adjacency table of `words` index words from per-province records.
inline std::string AdjacencyBytes(const std::map<int, std::vector<Adjacent>>& lists, int words = 2021)
{
    std::string index, records;
    int count = 0;
    index += Word(0);
    for (int p = 1; p < words - 1; ++p) {
        index += Word(count);
        auto it = lists.find(p);
        if (it == lists.end())
            continue;
        for (const Adjacent& a : it->second) {
            records += Word(a.id) + Word(a.kind) + Word(a.value);
            ++count;
        }
    }
    index += Word(count);
    return index + records;
}

// One province row of 56 cells with neutral values; cells are 1-based.
struct Row {
    explicit Row(int id)
    {
        cells.assign(56, "0");
        Set(1, id);
        cells[1] = "P" + std::to_string(id);
        cells[2] = "town";
        cells[3] = "catholic";
        cells[4] = "french";
        cells[19] = "GRAI";
        cells[24] = cells[25] = "1.0";
        for (int c = 38; c <= 49; ++c)
            cells[c - 1] = (c - 38) % 3 == 2 ? "1" : "-1";
        cells[49] = "France";
        cells[50] = "Western Europe";
        cells[51] = "Europe";
        cells[52] = "#N/A";
    }
    Row& Set(int column, const std::string& v)
    {
        cells[column - 1] = v;
        return *this;
    }
    Row& Set(int column, int v) { return Set(column, std::to_string(v)); }
    Row& Sea()
    {
        Set(14, 5).Set(50, "Sea").Set(51, "BiscaySea").Set(52, "-").Set(20, "NOTHING");
        return *this;
    }
    std::string Text() const
    {
        std::string s;
        for (const auto& c : cells)
            s += c + ";";
        return s + "\r\n";
    }
    std::vector<std::string> cells;
};

inline std::string GoodsTable()
{
    static const char* const keys[] = {"NOTHING", "CLO", "GOLD", "COT", "FISH", "FURS", "GRAI",
                                       "IVOR", "METAL", "MINERAL", "ORIENT", "NAVS", "SALT", "SLAV",
                                       "SPIC", "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE"};
    std::string s = "Goods;Price;A;B;Slaves\r\n";
    int price = 1;
    for (const char* k : keys)
        s += std::string(k) + ";" + std::to_string(price++) + ";1;0;2\r\n";
    return s;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::current_path() / "world_tmp" /
               (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "user");
        data = (root / "data").string() + "/";
        SetGameFoldersForTest(data.c_str(), (root / "user").c_str());
        CLexer::InitTokens();
        gParserHooks = CGXParserHooks{};
        InstallProvinceReaders();
        CProvince::_PiwCityDB.DeleteAll();
        CGXCheats::AllOff();
        WriteFile(data + "DB/goods.csv", GoodsTable());
        WriteFile(data + "GFX/Interface/PIW/town.txt", "church = { x = 10 y = 20 }\n");
        WriteFile(data + "Map/adj-defs.csv", "a;b;kind;value\r\n-1;0;x;0\r\n");
        WriteFile(data + "DB/straits.csv", "-1;-1\r\n");
        // The map needs its boxes; a test that wants others writes its own.
        WriteBoxes();
        // The palettes the province pictures name come from the built data.
        fs::copy(fs::path(VT2_DATA_DIR) / "GFX/palette", root / "data/GFX/palette", fs::copy_options::recursive);
    }

    void TearDown() override
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        delete CProvince::DataBase;
        CProvince::DataBase = nullptr;
        delete gpClient;
        gpClient = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Boxes of 100 x 50 pixels side by side, id k at x = 100 k.
    void WriteBoxes()
    {
        std::string s;
        for (int p = 0; p < 2020; ++p)
            s += Word(100 * p) + Word(0) + Word(100 * p + 99) + Word(49);
        WriteFile(data + "Map/boundbox.tbl", s);
    }

    // The table: a header, the rows given, then -1.
    void WriteTable(const std::vector<Row>& rows, bool endRow = true)
    {
        std::string s = "header\r\n";
        for (const Row& r : rows)
            s += r.Text();
        if (endRow)
            s += "-1;\r\n";
        WriteFile(data + "DB/province.csv", s);
    }

    void WriteAdjacency(const std::map<int, std::vector<Adjacent>>& lists)
    {
        WriteFile(data + "Map/adjacent.tbl", AdjacencyBytes(lists));
    }

    // A small world: slot 0, provinces 1 to 5 (1, 2, 3 land; 4 sea; 5 a
    // river strip), then the end row. 1-2-3 in a line, 4 beside 3, 5
    // behind 1's counted neighbours.
    void WriteSmallWorld()
    {
        WriteBoxes();
        std::vector<Row> rows = {Row(0).Sea(), Row(1), Row(2), Row(3), Row(4).Sea(), Row(5)};
        rows[5].Set(14, 6).Set(50, "-").Set(51, "-");
        WriteTable(rows);
        WriteAdjacency({{1, {{2, 0, 0}, {5, 0, 0}}},
                        {2, {{1, 0, 0}, {3, 0, 0}}},
                        {3, {{2, 0, 0}, {4, 0, 0}}},
                        {4, {{3, 0, 0}}},
                        {5, {{1, 0, 0}}}});
    }

    void Load()
    {
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
    }

    static CProvince& P(int id) { return *CProvince::GetProvince(id); }

    // The message of the fatal error that the call raises ("" when none).
    template <class F>
    static std::string FatalOf(F&& f)
    {
        try {
            f();
        } catch (const CFatalError& e) {
            return e.what();
        }
        return "";
    }

    fs::path root;
    std::string data;
};

}  // namespace worldtest
