// Searches that the map shows hopeless end at once, and answer exactly as
// the full search does: every army and fleet policy over many pairs of the
// sample world, with and without units whose access, wars and knowledge
// shape their steps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "UnitMaker.h"
#include "foundation/countrydb.h"
#include "military/Path.h"
#include "nations/Country.h"
#include "world/DipRelation.h"
#include "world/Province.h"

namespace {

using sessiontest::kScenario;

// The same policy without the shortcut.
template <class Policy>
class Plain : public Policy {
public:
    bool ProvesNoRoute(CProvince&, CProvince&) override { return false; }
};

std::vector<int> Ids(const CGXPath& path)
{
    std::vector<int> ids;
    for (CProvince* p : path)
        ids.push_back(p->id);
    return ids;
}

CProvince& P(int id) { return *CProvince::GetProvince(id); }

class PathShortcut : public sessiontest::GameFixture {
protected:
    void SetUp() override
    {
        new CGXGame(kScenario, 42);
        ASSERT_NE(gpGame, nullptr);
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        for (int id = 1; id <= 2019; ++id)
            if (P(id).neighborCount > 0)
                provinces.push_back(id);
        ASSERT_GT(provinces.size(), 500u);
    }

    // Pairs drawn from every province with neighbours, land and sea alike.
    std::vector<std::pair<int, int>> Pairs(int n, unsigned seed) const
    {
        std::mt19937 gen(seed);
        std::uniform_int_distribution<size_t> pick(0, provinces.size() - 1);
        std::vector<std::pair<int, int>> pairs;
        while (static_cast<int>(pairs.size()) < n) {
            const int a = provinces[pick(gen)], b = provinces[pick(gen)];
            if (a != b)
                pairs.emplace_back(a, b);
        }
        return pairs;
    }

    // Every pair answers alike with and without the shortcut; answers how
    // many pairs the shortcut settled.
    template <class Policy>
    int Compare(CGXUnit* unit, const std::vector<std::pair<int, int>>& pairs, const char* what)
    {
        int proven = 0;
        for (const auto& [a, b] : pairs) {
            Policy fast;
            Plain<Policy> plain;
            const bool shortcut = fast.ProvesNoRoute(P(a), P(b));
            const bool found = fast.Find(unit, P(a), P(b));
            const bool plainFound = plain.Find(unit, P(a), P(b));
            proven += shortcut;
            if (found != plainFound || Ids(fast) != Ids(plain) || (shortcut && plainFound)) {
                ADD_FAILURE() << what << ": from " << a << " to " << b << " found " << found << " plainly "
                              << plainFound;
                return proven;
            }
        }
        return proven;
    }

    std::vector<int> provinces;
};

TEST_F(PathShortcut, EveryArmyAndFleetPolicyAnswersAsThePlainSearch)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    // Spain at war with England, whose fleet holds a sea next to Spain:
    // enemies, blocked straits and access all shape the steps.
    spain->m_pDiplomacy->relation[england->GetCountryID()].atWar = 1;
    england->m_pDiplomacy->relation[spain->GetCountryID()].atWar = 1;
    int sea = 0;
    for (int i = 0; i < P(102).neighborCount && !sea; ++i)
        if (CProvince::IsMapProvince(P(102).neighbors[i].id) && P(P(102).neighbors[i].id).terrain == kTerrainSea)
            sea = P(102).neighbors[i].id;
    if (sea)
        MakeFleet(england, sea, 9100, 10.0f);
    CGXUnit* army = MakeArmy(spain, 102, 9101, 5000.0f);
    CGXUnit* fleet = MakeFleet(spain, sea ? sea : 102, 9102, 5.0f);

    const auto pairs = Pairs(600, 1492);
    int proven = 0;
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), army}) {
        SCOPED_TRACE(unit ? "with the Spanish army" : "without a unit");
        proven += Compare<CGXLandPath>(unit, pairs, "land");
        proven += Compare<CGXSafeLandPath>(unit, pairs, "safe land");
        proven += Compare<CGXExploreLandPath>(unit, pairs, "explore land");
    }
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), fleet}) {
        SCOPED_TRACE(unit ? "with the Spanish fleet" : "without a unit");
        proven += Compare<CGXNavalPath>(unit, pairs, "naval");
        proven += Compare<CGXSafeNavalPath>(unit, pairs, "safe naval");
    }
    EXPECT_GT(proven, 100) << "the shortcut settled too few searches to be tried";
}

}  // namespace
