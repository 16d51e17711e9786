// Spain's game saved and loaded again as the player does it, in the game
// harness: what the player sees afterwards is what it saw when it saved (the
// side bar's points, the date, the provinces Spain knows and those its fog
// leaves open), and no emperor is elected by the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "windows/GameBoxes.h"
#include "interface/GenericButton.h"
#include "windows/Hints.h"
#include "windows/Player.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"

namespace {

struct Seen {
    int points = 0;
    CDate date;
    int emperor = 0;
    std::string discovered, viewable;  // one 0/1 per province
};

Seen WhatThePlayerSees()
{
    Seen s;
    if (!gpPlayer)
        return s;
    s.points = static_cast<int>(gpPlayer->m_fVP);
    s.date = gpTimer->GetDate();
    s.emperor = gGlobal.m_nEmperor;
    for (int p = 0; p < CGameMapProvince::kProvinces; ++p) {
        s.discovered += gpPlayer->IsDiscovered(p) ? '1' : '0';
        s.viewable += CProvince::GetProvince(p)->viewable ? '1' : '0';
    }
    return s;
}

std::string FirstDifference(const std::string& saved, const std::string& loaded)
{
    for (size_t i = 0; i < saved.size() && i < loaded.size(); ++i)
        if (saved[i] != loaded[i])
            return "province " + std::to_string(i) + ": saved " + saved[i] + ", loaded " + loaded[i];
    return saved.size() == loaded.size() ? "" : "rows of different length";
}

// The saved game's top-level province records, one text each.
std::vector<std::string> ProvinceRecords(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> records;
    std::string line;
    bool inProvince = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != ' ' && line[0] != '}')
            inProvince = line.rfind("province = {", 0) == 0;
        if (!inProvince)
            continue;
        if (line.rfind("province = {", 0) == 0)
            records.emplace_back();
        records.back() += line + "\n";
    }
    return records;
}

// The box of the start of a game's windows: the start box, the hints.
template <class Box>
Box* Shown()
{
    for (CDrawable* d : MessageBoxWindows())
        if (auto* box = dynamic_cast<Box*>(d))
            return box;
    return nullptr;
}

// The news and plain boxes standing (the start box is a box of its own).
int NewsBoxes()
{
    int n = 0;
    for (CDrawable* d : MessageBoxWindows())
        n += dynamic_cast<CMessageBox*>(d) || dynamic_cast<CNiceMsgBoxBase*>(d);
    return n;
}

TEST(SaveAndLoadThroughTheRoot, SpainsGameLoadsAsThePlayerSawItWhenSaving)
{
    harness::GameOptions options;
    options.hints = true;
    harness::GameHarness game(options);
    ASSERT_TRUE(game.Start());
    // The new game's hints, met and closed.
    CHints* hints = Shown<CHints>();
    ASSERT_NE(hints, nullptr) << "a new game with hints shows them";
    const CPoint close = hints->close->GetPosition();
    game.Click(close.x + hints->close->GetWidth() / 2, close.y + hints->close->GetHeight() / 2);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(Shown<CHints>(), nullptr) << "the hints' Close button";
    // Some days of the running game.
    const CDate start = gpTimer->GetDate();
    for (int n = 0; n < 400 && gpTimer->GetDate().GetDayOrdinal() < start.GetDayOrdinal() + 3; ++n)
        ASSERT_TRUE(game.Frames(5));
    ASSERT_GT(gpTimer->GetDate().GetDayOrdinal(), start.GetDayOrdinal()) << "no day passed";

    // A box of the running game, standing when the load is asked.
    new CMessageBox("News of the game before", 666);
    ASSERT_GT(NewsBoxes(), 0);
    ASSERT_TRUE(gpGame->RequestSave("Scenarios/Save Games/harness.gxg"));
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(gpGame->m_nLastSaveResult, 1);
    const Seen saved = WhatThePlayerSees();

    ASSERT_TRUE(gpGame->RequestLoad("Scenarios/Save Games/harness.gxg"));
    ASSERT_TRUE(game.Frames(3));
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    ASSERT_EQ(gGlobal.m_pScenarioInfo->m_bSaved, 1) << "the saved game was not loaded";
    // The loaded game's start box says the chronicle goes on (before, "The
    // chronicle begins" greeted a game years old), and once it is closed as
    // the player closes it, the hints the player has met stay shut.
    auto* startBox = Shown<CStartupBox>();
    ASSERT_NE(startBox, nullptr);
    ASSERT_FALSE(startBox->Part(0).empty());
    // The boxes of the game that gave way went with it (before, its news
    // stood over the loaded game's start box).
    EXPECT_EQ(NewsBoxes(), 0);
    EXPECT_EQ(startBox->Part(0).front(), TextStrings.GetString("RESUMEDGAME_HEADER"));
    game.Type('\r');
    ASSERT_TRUE(game.Frames(3));
    ASSERT_EQ(Shown<CStartupBox>(), nullptr);
    EXPECT_EQ(Shown<CHints>(), nullptr) << "the hints open again over a loaded game";
    const Seen loaded = WhatThePlayerSees();

    EXPECT_EQ(loaded.date, saved.date);
    EXPECT_EQ(loaded.points, saved.points) << "the side bar's points";
    EXPECT_EQ(loaded.emperor, saved.emperor);
    EXPECT_EQ(FirstDifference(saved.discovered, loaded.discovered), "") << "what Spain knows";
    EXPECT_EQ(FirstDifference(saved.viewable, loaded.viewable), "") << "what the fog leaves open";

    // Saved again on the same day, the world's provinces (weather and
    // winter among them) are written as they were.
    ASSERT_TRUE(gpGame->RequestSave("Scenarios/Save Games/again.gxg"));
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(gpGame->m_nLastSaveResult, 1);
    const auto folder = game.UserFolder() / "Scenarios" / "Save Games";
    const std::vector<std::string> first = ProvinceRecords(folder / "harness.gxg");
    const std::vector<std::string> again = ProvinceRecords(folder / "again.gxg");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], again[i]);
}

}  // namespace
