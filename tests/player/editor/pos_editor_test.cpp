// The map position editor: "positions.csv" read and written on its own (the
// round trip, damaged lines), and the editor in Spain's game of the sample
// scenario in the game harness, switched on as the development build
// switches it on, its tool buttons and the map clicked as a developer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "session/SafeFile.h"
#include "sprites/GameMapBase.h"
#include "sprites/Terrain.h"
#include "windows/Player.h"
#include "windows/PlayerPicking.h"
#include "windows/PositionTable.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace fs = std::filesystem;
using PositionTable::Row;

namespace {

Row SampleRow(int id)
{
    Row r{};
    for (int f = 0; f < PositionTable::kFields; ++f)
        r[f] = id * 31 + f * 7 - 50;
    r[PositionTable::kId] = id;
    for (int k = 0; k < PositionTable::kDecorations; ++k) {
        r[PositionTable::DecorationVariant(k)] = (id + k) % PositionTable::kVariants;
        if ((id + k) % 3 == 0)
            r[PositionTable::DecorationX(k)] = r[PositionTable::DecorationY(k)] = -100;
    }
    return r;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Line(const std::vector<int>& numbers)
{
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i)
        out += (i ? ";" : "") + std::to_string(numbers[i]);
    return out + "\r\n";
}

std::vector<int> Numbers(int id, int fill = 5)
{
    std::vector<int> n(PositionTable::kFields, fill);
    n[0] = id;
    return n;
}

}  // namespace

TEST(PositionTable, AWrittenTableReadsBackTheSame)
{
    std::vector<Row> rows(PositionTable::kRows);
    for (int id = 0; id < PositionTable::kRows; ++id)
        rows[static_cast<size_t>(id)] = SampleRow(id);
    const std::string text = PositionTable::Format(rows);
    // The header with its CR LF is 259 bytes; every line ends in CR LF.
    ASSERT_EQ(text.substr(0, 259), std::string(PositionTable::kHeader) + "\r\n");
    EXPECT_EQ(std::string(PositionTable::kHeader).size(), 257u);
    EXPECT_EQ(text.substr(259, 13), "0;-43;-36;-29");
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lines;
            EXPECT_EQ(text[i - 1], '\r');
        }
    EXPECT_EQ(lines, 2021u);

    const PositionTable::ReadResult read = PositionTable::Parse(text);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(read.rows[i], rows[i]) << "province " << i;
    EXPECT_EQ(PositionTable::Format(read.rows), text);
}

TEST(PositionTable, TheDecorationCountIsTheNumberOfTheLastInUse)
{
    Row r = SampleRow(3);
    const int xs[][4] = {{-100, -100, -100, -100}, {1, -100, 5, -100}, {-100, -100, -100, 9}, {1, 2, 3, 4}};
    const int counts[] = {0, 3, 4, 4};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k)
            r[PositionTable::DecorationX(k)] = xs[c][k];
        EXPECT_EQ(PositionTable::DecorationCount(r), counts[c]) << "case " << c;
    }
}

TEST(PositionTable, DamagedLinesAreSkippedAndNamedWithTheirLine)
{
    std::vector<int> badVariant = Numbers(7);
    badVariant[PositionTable::DecorationX(1)] = 40;
    badVariant[PositionTable::DecorationVariant(1)] = 8;
    std::vector<int> shortLine = Numbers(2);
    shortLine.pop_back();
    std::vector<int> unusedOddVariant = Numbers(8);
    unusedOddVariant[PositionTable::DecorationX(2)] = -100;
    unusedOddVariant[PositionTable::DecorationVariant(2)] = 99;
    const struct {
        const char* why;  // the reason the reader gives
        std::string line;
        bool kept;
    } cases[] = {
        {"", Line(Numbers(1)), true},
        {"has 22 numbers", Line(shortLine), false},
        {"province id 2020 is outside 0 to 2019", Line(Numbers(2020)), false},
        {"province id -1 is outside 0 to 2019", Line(Numbers(-1)), false},
        {"field 5 is outside 32 bits", "3;1;2;3;2147483648;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5\r\n", false},
        {"field 2 (2147483647) is no map coordinate", "3;2147483647;2;3;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5\r\n",
         false},
        {"field 21 (-1048577) is no map coordinate", "3;1;2;3;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;-1048577;5;5\r\n",
         false},
        {"has 3 numbers", "4;1;2;x;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5\r\n", false},
        {"has 0 numbers", "\r\n", false},
        {"longer than 999 characters", "5" + std::string(1200, ' ') + ";1\r\n", false},
        {"decoration 2 has the variant 8", Line(badVariant), false},
        {"", Line(unusedOddVariant), true},
        {"", "9; 1; -2;3;4;5;6;7;8;9;10;11;12;0;14;15;1;17;18;2;20;21;3;trailing\n", true},
        {"", Line(Numbers(2019)), true},
        // After the line of province 2019 nothing more is read.
        {"", Line(Numbers(11)), false},
    };
    std::string text = std::string(PositionTable::kHeader) + "\r\n";
    for (const auto& c : cases)
        text += c.line;
    const PositionTable::ReadResult read = PositionTable::Parse(text, "some/positions.csv");
    std::vector<int> keptIds;
    for (const Row& r : read.rows)
        keptIds.push_back(r[0]);
    EXPECT_EQ(keptIds, (std::vector<int>{1, 8, 9, 2019}));
    std::vector<std::string> expected;
    int line = 2;
    for (const auto& c : cases) {
        if (*c.why)
            expected.push_back("some/positions.csv:" + std::to_string(line) + ": " + c.why);
        ++line;
    }
    ASSERT_EQ(read.problems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(read.problems[i].rfind(expected[i], 0), 0u) << read.problems[i];
    // The blanks and the sign are read as the table's scanner reads them.
    EXPECT_EQ(read.rows[2][2], -2);
}

// ---------------------------------------------------------------- the editor

namespace {

constexpr int kCapital = 102;  // Spain's capital in the sample scenario

class PositionEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGXPlayer::posEditorRequested = 1;
        ASSERT_TRUE(game.Start());
        player = game.Player();
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->editorStarted);
        // The armies the editor puts everywhere meet their neighbours' at
        // once: the news boxes of those battles and the start box go with
        // Return.
        for (int n = 0; n < 6; ++n)
            game.Type('\r');
        ASSERT_TRUE(game.Frames(2));
    }
    void TearDown() override { CGXPlayer::posEditorRequested = -1; }

    fs::path Table() const { return game.UserFolder() / "positions.csv"; }

    // A point of the province on the map where picking finds it, away from
    // the side bar and the log band.
    CPoint ScreenPoint(int id)
    {
        const CPoint middle = CGameMapBase::WorldToScreen(CGameMap::GetCenterPoint(id));
        for (int r = 0; r < 300; r += 3)
            for (int dy = -r; dy <= r; dy += 3)
                for (int dx = -r; dx <= r; dx += 3) {
                    const CPoint s(middle.x + dx, middle.y + dy);
                    if (s.x >= 250 && s.x <= 780 && s.y >= 50 && s.y <= 480 &&
                        CGameMap::GetId(CGameMapBase::ScreenToWorld(s)) == id &&
                        CGameMap::GetId(CGameMapBase::ScreenToWorld(CPoint(s.x + 3, s.y + 3))) == id &&
                        CGameMap::GetId(CGameMapBase::ScreenToWorld(CPoint(s.x + 3, s.y))) == id &&
                        !player->IsOverSideBar(s) && !gpInterface->IsWindowAt(s.x, s.y) &&
                        !gpInterface->IsWindowAt(s.x + 3, s.y + 3))
                        return s;
                }
        ADD_FAILURE() << "no point of province " << id << " on the screen";
        return middle;
    }

    void PressTool(int button)
    {
        CGXInterfaceBaseBtn* b = player->buttonDB->buttons[button];
        ASSERT_TRUE(b);
        const CPoint at = b->GetPosition();
        game.Click(at.x + b->GetWidth() / 2, at.y + b->GetHeight() / 2);
        ASSERT_TRUE(b->isDown()) << "button " << button;
    }

    Row TableRow(int id)
    {
        const PositionTable::ReadResult read = PositionTable::Parse(ReadFile(Table()));
        EXPECT_TRUE(read.problems.empty());
        for (const Row& r : read.rows)
            if (r[0] == id)
                return r;
        ADD_FAILURE() << "no line for province " << id;
        return Row{};
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

}  // namespace

TEST_F(PositionEditor, TheToolsStandInAColumnAndTheCityToolIsDown)
{
    const int order[] = {BUTTON_EDITOR_CITY, BUTTON_EDITOR_MANUFACTORY, BUTTON_EDITOR_UNIT,
                         BUTTON_EDITOR_PORT, BUTTON_EDITOR_TERRAIN, BUTTON_EDITOR_DELETE};
    int y = -1;
    for (int id : order) {
        CGXInterfaceBaseBtn* b = player->buttonDB->buttons[id];
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->GetPosition().x, 100) << id;
        if (y >= 0)
            EXPECT_EQ(b->GetPosition().y, y + 60) << id;
        y = b->GetPosition().y;
        EXPECT_EQ(b->popsUp, 0);
        EXPECT_EQ(b->isDown(), id == BUTTON_EDITOR_CITY) << id;
    }
    // Every place has a city and the player sees it all.
    CProvince* capital = CProvince::GetProvince(kCapital);
    EXPECT_TRUE(capital->city);
    EXPECT_FALSE(fs::exists(Table()));
}

TEST_F(PositionEditor, PlacingClicksMoveThePointsAndWriteTheTable)
{
    CProvince* p = CProvince::GetProvince(kCapital);
    const CPoint s = ScreenPoint(kCapital);
    const CPoint w = CGameMapBase::ScreenToWorld(s);
    game.Click(s.x, s.y);
    EXPECT_EQ(CPoint(p->cityX, p->cityY), w);
    ASSERT_TRUE(fs::exists(Table()));
    Row r = TableRow(kCapital);
    EXPECT_EQ(r[PositionTable::kCityX], w.x);
    EXPECT_EQ(r[PositionTable::kCityY], w.y);

    PressTool(BUTTON_EDITOR_UNIT);
    EXPECT_FALSE(player->buttonDB->buttons[BUTTON_EDITOR_CITY]->isDown());
    const CPoint s2(s.x + 3, s.y);
    const CPoint w2 = CGameMapBase::ScreenToWorld(s2);
    game.Click(s2.x, s2.y);
    EXPECT_EQ(CPoint(p->unitX, p->unitY), w2);
    EXPECT_EQ(CPoint(p->cityX, p->cityY), w);  // the city tool is up now
    PressTool(BUTTON_EDITOR_MANUFACTORY);
    game.Click(s.x, s.y);
    EXPECT_EQ(CPoint(p->constructionX, p->constructionY), w);
    r = TableRow(kCapital);
    EXPECT_EQ(r[PositionTable::kArmyX], w2.x);
    EXPECT_EQ(r[PositionTable::kManufactoryY], w.y);

    // Terrain: the digit chooses the variant; four decorations at most, the
    // fifth click changes nothing but still writes the table.
    PressTool(BUTTON_EDITOR_TERRAIN);
    const int before = p->terrainSpriteCount;
    game.Type('3');
    EXPECT_EQ(player->editorTerrainVariant, 2);
    for (int click = before; click < 4; ++click)
        game.Click(s.x, s.y);
    ASSERT_EQ(p->terrainSpriteCount, 4);
    EXPECT_EQ(p->terrainSprites[3].variant, 2);
    EXPECT_EQ(p->terrainSprites[3].GetPosition(), w);
    fs::remove(Table());
    game.Click(s2.x, s2.y);
    EXPECT_EQ(p->terrainSpriteCount, 4);
    EXPECT_EQ(p->terrainSprites[3].GetPosition(), w);
    ASSERT_TRUE(fs::exists(Table()));
    r = TableRow(kCapital);
    EXPECT_EQ(r[PositionTable::DecorationX(3)], w.x);
    EXPECT_EQ(r[PositionTable::DecorationVariant(3)], 2);
    // A right click nudges the last one (nothing written).
    const std::string written = ReadFile(Table());
    game.RightClick(s2.x, s2.y);
    EXPECT_EQ(p->terrainSprites[3].GetPosition(), w2);
    EXPECT_EQ(ReadFile(Table()), written);

    // Delete: the last decoration goes to (-100, -100).
    PressTool(BUTTON_EDITOR_DELETE);
    game.Click(s.x, s.y);
    EXPECT_EQ(p->terrainSpriteCount, 3);
    EXPECT_EQ(p->terrainSprites[3].GetPosition(), CPoint(-100, -100));
    r = TableRow(kCapital);
    EXPECT_EQ(r[PositionTable::DecorationX(3)], -100);
    EXPECT_EQ(PositionTable::DecorationCount(r), 3);

    // The table the editor wrote gives the same positions when read back.
    const CPoint city(p->cityX, p->cityY);
    p->cityX = p->cityY = 0;
    player->InitPosEditor();
    EXPECT_EQ(CPoint(p->cityX, p->cityY), city);
    EXPECT_EQ(p->terrainSpriteCount, 3);
}

// The picking keeps the provinces sorted by their stacks' points between
// pickings: a point the unit tool moves is where the next picking looks.
TEST_F(PositionEditor, AStackMovedByTheUnitToolIsFoundAtItsNewPoint)
{
    CProvince* p = CProvince::GetProvince(kCapital);
    ASSERT_TRUE(p->units && !p->units->IsEmpty());
    CGXUnit* stack = p->GetUnit();
    const CPoint s = ScreenPoint(kCapital);
    const CPoint w = CGameMapBase::ScreenToWorld(s);
    auto foundAt = [stack](CPoint world) {
        std::vector<CGXUnit*> near;
        playerpicking::UnitsNear(world, near);
        return std::find(near.begin(), near.end(), stack) != near.end();
    };
    // The stack and the port half a world away first (on the world, where
    // the picking sorts a place by its column), and picked there, so that
    // the picking's sorting holds the far places when the tool moves the
    // stack back.
    const CPoint far((w.x + CGameMapBase::kWorldWidth / 2) % CGameMapBase::kWorldWidth, w.y);
    p->SetUnitPoint(far.x, far.y);
    p->SetPortPoint(far.x, far.y);
    ASSERT_FALSE(foundAt(w));
    ASSERT_TRUE(foundAt(far));

    PressTool(BUTTON_EDITOR_UNIT);
    game.Click(s.x, s.y);
    ASSERT_EQ(CPoint(p->unitX, p->unitY), w);
    EXPECT_TRUE(foundAt(w));
    EXPECT_FALSE(foundAt(far));
}

TEST_F(PositionEditor, APortTakesTheLandProvinceThenTheSeaPoint)
{
    // A coastal land province on the screen whose port sea is there too.
    int land = 0;
    for (int id = 1; id <= 2019 && !land; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (p && p->IsLand() && p->portSeaZone > 0 && CGameMap::IsProvinceShown(id) &&
            CGameMap::IsProvinceShown(p->portSeaZone))
            land = id;
    }
    ASSERT_GT(land, 0);
    CProvince* p = CProvince::GetProvince(land);
    const int sea = p->portSeaZone;
    PressTool(BUTTON_EDITOR_PORT);
    const CPoint oldPort(p->portX, p->portY);
    game.Click(ScreenPoint(land).x, ScreenPoint(land).y);
    EXPECT_EQ(player->editorPendingPort, land);
    EXPECT_EQ(CProvince::GetProvince(sea)->light, 24);
    EXPECT_EQ(CPoint(p->portX, p->portY), oldPort);
    // A second land click starts again with that province: one with
    // another port sea.
    int other = 0;
    for (int id = 1; id <= 2019 && !other; ++id) {
        CProvince* q = CProvince::GetProvince(id);
        if (q && q->IsLand() && q->portSeaZone > 0 && q->portSeaZone != sea && CGameMap::IsProvinceShown(id))
            other = id;
    }
    ASSERT_GT(other, 0);
    game.Click(ScreenPoint(other).x, ScreenPoint(other).y);
    EXPECT_EQ(CProvince::GetProvince(sea)->light, 15);
    EXPECT_EQ(CProvince::GetProvince(CProvince::GetProvince(other)->portSeaZone)->light, 24);
    EXPECT_EQ(player->editorPendingPort, other);
    game.Click(ScreenPoint(land).x, ScreenPoint(land).y);
    ASSERT_EQ(player->editorPendingPort, land);
    const CPoint s = ScreenPoint(sea);
    const CPoint w = CGameMapBase::ScreenToWorld(s);
    game.Click(s.x, s.y);
    EXPECT_EQ(player->editorPendingPort, -1);
    EXPECT_EQ(CProvince::GetProvince(sea)->light, 15);
    EXPECT_EQ(CPoint(p->portX, p->portY), w);
    ASSERT_LT(static_cast<size_t>(land), player->editorAnchors.size());
    ASSERT_TRUE(player->editorAnchors[static_cast<size_t>(land)]);
    EXPECT_EQ(player->editorAnchors[static_cast<size_t>(land)]->GetPosition(), w);
    const Row r = TableRow(land);
    EXPECT_EQ(r[PositionTable::kPortX], w.x);
    EXPECT_EQ(r[PositionTable::kPortY], w.y);
}

TEST_F(PositionEditor, ADamagedTableIsKeptAndItsGoodLinesUsed)
{
    std::vector<int> good = Numbers(kCapital, 0);
    good[PositionTable::kCityX] = 1234;
    good[PositionTable::kCityY] = 567;
    good[PositionTable::kUnloadX] = 77;
    for (int k = 0; k < 4; ++k)
        good[PositionTable::DecorationX(k)] = good[PositionTable::DecorationY(k)] = -100;
    good[PositionTable::DecorationX(2)] = 1240;  // decoration 3 in use: the count is 3
    good[PositionTable::DecorationVariant(2)] = 1;
    const std::string text = std::string(PositionTable::kHeader) + "\r\n" + Line(Numbers(2500)) + Line(good) +
                             "103;1;2\r\n";
    std::ofstream(Table(), std::ios::binary) << text;
    player->InitPosEditor();
    CProvince* p = CProvince::GetProvince(kCapital);
    EXPECT_EQ(CPoint(p->cityX, p->cityY), CPoint(1234, 567));
    EXPECT_EQ(p->terrainSpriteCount, 3);
    EXPECT_EQ(p->terrainSprites[2].GetPosition(), CPoint(1240, -100));
    // The file as read is kept before the first write replaces it.
    EXPECT_EQ(ReadFile(game.UserFolder() / "positions.csv.damaged"), text);
    const CPoint s = ScreenPoint(kCapital);
    game.Click(s.x, s.y);
    const Row r = TableRow(kCapital);
    EXPECT_EQ(r[PositionTable::kUnloadX], 77);  // the unload point goes back unchanged
    EXPECT_EQ(r[PositionTable::DecorationX(2)], 1240);
}

TEST_F(PositionEditor, AFailedWriteLeavesTheLastTable)
{
    const CPoint s = ScreenPoint(kCapital);
    game.Click(s.x, s.y);
    const std::string first = ReadFile(Table());
    ASSERT_FALSE(first.empty());
    SetSafeWriteFailHook([](size_t bytes) { return bytes < 1000; });
    game.Click(s.x + 3, s.y + 3);
    SetSafeWriteFailHook(nullptr);
    EXPECT_EQ(ReadFile(Table()), first);
    // The change to the world stays.
    EXPECT_EQ(CPoint(CProvince::GetProvince(kCapital)->cityX, CProvince::GetProvince(kCapital)->cityY),
              CGameMapBase::ScreenToWorld(CPoint(s.x + 3, s.y + 3)));
}

TEST_F(PositionEditor, TheToolColumnAndThePlacedPointsAsDrawn)
{
    // A decoration of variant 4 and the capital's city placed, the terrain
    // tool down: the column of tools in the side bar, the pictures on the map.
    const CPoint s = ScreenPoint(kCapital);
    game.Click(s.x, s.y);
    PressTool(BUTTON_EDITOR_TERRAIN);
    game.Type('5');
    game.Click(s.x + 3, s.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "editor_tools"));
}

TEST_F(PositionEditor, ATableThatCannotBeReadIsNeverReplaced)
{
    // Far beyond any table: refused whole, and kept as it is.
    const std::string huge(PositionTable::kMaxBytes + 1, '1');
    std::ofstream(Table(), std::ios::binary) << huge;
    player->InitPosEditor();
    const CPoint s = ScreenPoint(kCapital);
    game.Click(s.x, s.y);
    EXPECT_EQ(CPoint(CProvince::GetProvince(kCapital)->cityX, CProvince::GetProvince(kCapital)->cityY),
              CGameMapBase::ScreenToWorld(s));
    EXPECT_EQ(fs::file_size(Table()), huge.size());
}
