// A saved game loaded into a fresh game is the game that was saved: what the
// player sees (the side bar's points, the provinces the country knows) and
// the world's state are those of the moment of the save, and the loaded game
// runs on as the saved one did.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "foundation/GamePaths.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

constexpr const char* kSavedGame = "Scenarios/Save Games/fidelity.gxg";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the local player sees of its country and of the world.
struct Seen {
    int points = 0;
    std::string discovered;  // the provinces the country knows, as a 0/1 row
    int emperor = 0;
    CDate date;
};

Seen WhatThePlayerSees()
{
    Seen s;
    if (!gpPlayer)
        return s;
    s.points = static_cast<int>(gpPlayer->m_fVP);
    for (int p = 0; p < CGameMapProvince::kProvinces; ++p)
        s.discovered += gpPlayer->IsDiscovered(p) ? '1' : '0';
    s.emperor = gGlobal.m_nEmperor;
    s.date = CGXGame::GetCurrentDate();
    return s;
}

std::string FirstDifferentProvince(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "province " + std::to_string(i) + ": saved " + a[i] + ", loaded " + b[i];
    return a.size() == b.size() ? "" : "rows of different length";
}

// Which lines of a state a comparison looks at.
using Lines = std::function<bool(const std::string& record, const std::string& line)>;

// What a computer country's king decides when it ticks (the investment
// shares, the tolerance of each faith) and the flags its drawn events test
// (a flag tested is created clear). No save carries a computer player and a
// loaded game draws from a generator seeded anew: its kings tick and its
// events come on days of their own. Spain is the player's.
bool DecidedByTheComputer(const std::string& record, const std::string& line)
{
    if (record.rfind("country ", 0) != 0 || record == "country SPA")
        return false;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    const std::string key = line.substr(at, line.find(' ', at) - at);
    for (const char* k : {"navalpercentage", "landpercentage", "tepercentage", "pepercentage", "stabilitypercentage",
                          "treasurypercentage", "catholic", "orthodox", "protestant", "sunni", "shiite", "pagan",
                          "reformed", "counterreform", "buddhism", "hinduism", "confucianism", "flags"})
        if (key == k)
            return true;
    return false;
}

// Everything but the unit ids a combat lists: a siege's garrison is made
// again by the loaded game, under a run id of its own.
bool AllButCombatUnitIds(const std::string& record, const std::string& line)
{
    return record.rfind("combat ", 0) != 0 ||
           (line.find("units = {") == std::string::npos && line.rfind("garrison:", 0) != 0);
}

// Where every unit stands, comes from and goes, and when its leg began and
// ends (the other values are saved to three decimals).
bool UnitPlacesAndLegs(const std::string& record, const std::string& line)
{
    if (record.rfind("unit ", 0) != 0)
        return false;
    for (const char* key : {"owner", "province", "previous", "aboard", "path", "movestart", "interrupted"})
        if (line.rfind(key, 0) == 0)
            return true;
    return false;
}

replay::State Only(const replay::State& state, const Lines& keep)
{
    replay::State out;
    for (const replay::StateRecord& r : state) {
        std::istringstream in(r.text);
        std::string line, text;
        // A unit that stands still keeps the dates of its last leg, which
        // no save needs.
        const bool standing = r.text.find("path = { }") != std::string::npos;
        while (std::getline(in, line))
            if (keep(r.name, line) && !(standing && line.rfind("movestart", 0) == 0))
                text += line + "\n";
        if (!text.empty())
            out.push_back({r.name, text});
    }
    return out;
}

// Every differing record, one line each (the harness names only the first).
std::string Differences(const replay::State& savedState, const replay::State& loadedState, const Lines& keep)
{
    const replay::State saved = Only(savedState, keep), loaded = Only(loadedState, keep);
    std::string out;
    for (const replay::StateRecord& s : saved) {
        const replay::StateRecord* l = nullptr;
        for (const replay::StateRecord& r : loaded)
            if (r.name == s.name)
                l = &r;
        if (!l)
            out += "only the saved game has " + s.name + "\n";
        else if (std::string d = replay::Compare({s}, {*l}); !d.empty())
            out += d + "\n";
    }
    for (const replay::StateRecord& l : loaded) {
        bool found = false;
        for (const replay::StateRecord& s : saved)
            found = found || s.name == l.name;
        if (!found)
            out += "only the loaded game has " + l.name + "\n";
    }
    return out;
}

// Plays the sample game as Spain for `before` days, saves, plays `after`
// days more; then loads the save into a fresh game and plays the same
// `after` days. The loaded game must start where the save was made and end
// where the first game ended.
void SaveLoadAndRunOn(int before, int after, const Lines& compared)
{
    replay::Scenario first;  // the sample scenario as the player starts it
    first.days = before + after;
    std::string saved;
    Seen seenAtSave;
    replay::State atSave;
    first.afterHostDay = [&](const replay::Day& day) {
        if (day.number != before)
            return;
        ASSERT_EQ(gpGame->SaveAs(kSavedGame), 1);
        std::string path;
        ASSERT_TRUE(GameFileWritePath(kSavedGame, path));
        saved = ReadFile(path);
        seenAtSave = WhatThePlayerSees();
        atSave = replay::CaptureState();
    };
    replay::State atEnd;
    replay::RunHost(first, &atEnd);
    ASSERT_FALSE(saved.empty());

    replay::Scenario second;
    second.file = kSavedGame;
    second.files = {{kSavedGame, saved}};
    second.days = after;
    second.compareEachDay = true;
    Seen seenAtLoad;
    // What the player sees once the loaded game has started.
    second.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            seenAtLoad = WhatThePlayerSees();
    };

    replay::State loadedAtEnd;
    std::vector<replay::State> loadedDays;
    replay::RunHost(second, &loadedAtEnd, {}, &loadedDays);
    ASSERT_FALSE(loadedDays.empty());

    EXPECT_EQ(seenAtLoad.date, seenAtSave.date);
    EXPECT_EQ(seenAtLoad.points, seenAtSave.points) << "the side bar's points";
    EXPECT_EQ(seenAtLoad.emperor, seenAtSave.emperor);
    EXPECT_EQ(FirstDifferentProvince(seenAtSave.discovered, seenAtLoad.discovered), "") << "what Spain knows";
    EXPECT_EQ(Differences(atSave, loadedDays.front(), compared), "") << "the loaded game once started";
    const Lines runOn = [&](const std::string& record, const std::string& line) {
        return compared(record, line) && !DecidedByTheComputer(record, line);
    };
    EXPECT_EQ(Differences(atEnd, loadedAtEnd, runOn), "") << after << " days after the save";
}

TEST(SaveFidelity, TheSampleGameSavedOnItsFirstDayLoadsAsItWasAndRunsOn)
{
    SaveLoadAndRunOn(1, 20, AllButCombatUnitIds);
}

// A month on, with marches and sieges under way, the units stand, come and
// go as they did.
TEST(SaveFidelity, TheSampleGameSavedAfterAMonthLoadsWithEveryUnitWhereItWas)
{
    SaveLoadAndRunOn(40, 10, UnitPlacesAndLegs);
}


// A fleet is named the day after it is raised. Saved on the day it was
// raised, it is still nameless; the loaded game names it on the same day
// as the game that went on.
TEST(SaveFidelity, AUnitSavedBeforeItsNameCameIsNamedOnTheSameDayAfterTheLoad)
{
    DynamicID fleet;
    std::string saved, nameAtSave, nameGoingOn;
    const auto nameOf = [&]() -> std::string {
        auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(fleet));
        return u ? (u->GetName() ? u->GetName() : "") : "(no such unit)";
    };
    replay::Scenario first;
    first.days = 2;
    first.afterHostDay = [&](const replay::Day& day) {
        if (day.number == 2) {
            nameGoingOn = nameOf();
            return;
        }
        CGXCountry* spain = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
        ASSERT_NE(spain, nullptr);
        const CProvince* capital = spain->GetCapitalProvince();
        ASSERT_TRUE(capital && capital->portSeaZone > 0);
        fleet = CGXDynamicObject::GetUniqueDynamicID();
        ASSERT_NE(spain->ConstructFleet(capital->portSeaZone, fleet, CGXGame::GetCurrentDate(), 3, 0, 0, NOID, true,
                                        DynamicID(NOID), NOID),
                  nullptr);
        nameAtSave = nameOf();
        ASSERT_EQ(gpGame->SaveAs(kSavedGame), 1);
        std::string path;
        ASSERT_TRUE(GameFileWritePath(kSavedGame, path));
        saved = ReadFile(path);
    };
    replay::State end;
    replay::RunHost(first, &end);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(nameAtSave, "");
    ASSERT_NE(nameGoingOn, "");

    replay::Scenario second;
    second.file = kSavedGame;
    second.files = {{kSavedGame, saved}};
    second.days = 1;
    std::string nameAfterLoad;
    second.afterHostDay = [&](const replay::Day&) { nameAfterLoad = nameOf(); };
    replay::RunHost(second, &end);
    EXPECT_EQ(nameAfterLoad, nameGoingOn);
}

}  // namespace
