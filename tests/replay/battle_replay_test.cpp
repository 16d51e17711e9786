// A battle on the sample world, replayed: the host fights it with the combat
// tables the program loads at start-up, men fall on both sides, it ends, and
// the client, fed only the host's events, ends alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"

namespace {

constexpr uint32_t kIdType = 4712;
constexpr uint32_t kGuard = 5301, kEnglish = 5302;
constexpr int kQueneodor = 106;

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }

CGXUnit* Unit(uint32_t number)
{
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(kIdType, number));
    return u && !u->IsDeleted() ? u : nullptr;
}

std::string Army(uint32_t number, const char* name, const std::string& fields)
{
    return "    landunit = { id = { type = 4712 id = " + std::to_string(number) + " } name = \"" + name + "\" " +
           fields + " }\n";
}

// Spain's 8000 hold Queneodor; England's 2000 march in from 146 once the two
// are at war. With the combat tables loaded the shock phases cost both sides
// men and morale, and the battle ends well inside two months; without them
// every column is missing and the two stand in combat without a loss.
TEST(BattleReplay, ABattleAtQueneodorCostsMenAndEndsAlikeOnBothMachines)
{
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = replay::TwoPlayerSample();
        s.hostCountry = host;
        s.clientCountry = client;
        std::string& text = s.files.front().second;
        text = replay::InsertAfterLine(text, "    tag = SPA",
                                       Army(kGuard, "Guardia", "location = 106 morale = 3.0 inf = 8000"));
        text = replay::InsertAfterLine(text, "    tag = ENG",
                                       Army(kEnglish, "Yeomen", "location = 146 morale = 1.0 inf = 2000"));
        const std::string known = "    knownprovinces = { 102 108 135 137 138 140 141 }";
        ASSERT_NE(text.find(known), std::string::npos);
        text.replace(text.find(known), known.size(), "    knownprovinces = { 102 106 108 135 137 138 140 141 146 }");
        s.days = 60;
        s.orders = [&](const replay::Day& day) {
            if (day.number == 1) {
                auto war = [] { Tag("SPA")->DeclareWar(CCountryDB::TagToID("ENG")); };
                if (s.clientCountry == "SPA")
                    day.AsClient(war);
                else
                    day.Host(war);
            }
            // England is a computer country: its orders are the host's.
            if (day.number == 5)
                day.Host([] {
                    CGXUnitList selection;
                    selection.Append(Unit(kEnglish));
                    selection.AddMovementTo(kQueneodor, true);
                    selection.RemoveAll();
                });
        };
        int firstDay = 0, lastDay = 0;
        float guardLeast = 8000.0f, englishLeast = 2000.0f;
        s.afterHostDay = [&](const replay::Day& day) {
            CGXUnit* guard = Unit(kGuard);
            CGXUnit* english = Unit(kEnglish);
            const bool fighting = guard && guard->IsInCombat();
            if (fighting && firstDay == 0)
                firstDay = day.number;
            if (fighting)
                lastDay = day.number;
            if (guard)
                guardLeast = std::min(guardLeast, guard->GetInternalTotalSize());
            englishLeast = english ? std::min(englishLeast, english->GetInternalTotalSize()) : 0.0f;
        };
        const replay::Result r = replay::Replay(s);
        ASSERT_GT(firstDay, 0) << "the armies met";
        EXPECT_LT(lastDay, s.days) << "the battle ended";
        EXPECT_LT(guardLeast, 8000.0f);
        EXPECT_LT(englishLeast, 2000.0f);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
    }
}

}  // namespace
