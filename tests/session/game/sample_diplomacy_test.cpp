// The sample scenario's diplomacy: its alliances, its wars with their scores
// and the relations of its countries load, and a saved game keeps them.
#include <string>

#include "GameFixture.h"
#include "foundation/countrydb.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/War.h"

namespace {

// Builds a game from the sample scenario and looks up its alliances, wars and relations by country
// tag. The helpers search the global state anew on each call and keep no pointers, so the same
// checks can run on the first game and on the one loaded from its save.
class SampleDiplomacy : public sessiontest::GameFixture {
protected:
    SampleDiplomacy() { new CGXGame(sessiontest::kScenario, 3); }

    static int Tag(const char* tag) { return CCountryDB::TagToID(tag); }

    // The leader must be the first participant, while the member may stand anywhere in the list.
    // HAB leads two of the expected alliances, so the member tells them apart: VEN finds the
    // military one, HOL the vassal one.
    static const CGXAlliance* AllianceOf(const char* leader, const char* member)
    {
        for (CGXObj* o : gGlobal.m_AllianceList) {
            const auto* a = dynamic_cast<const CGXAlliance*>(o);
            if (a && !a->participants.IsEmpty() && *a->participants.Begin() == Tag(leader) &&
                a->IsParticipant(Tag(member)))
                return a;
        }
        return nullptr;
    }

    // The sides are not interchangeable: TUR against VEN matches only a war in which TUR attacks.
    static const CGXWar* WarOf(const char* attacker, const char* defender)
    {
        for (CGXObj* o : gGlobal.m_WarList) {
            const auto* w = dynamic_cast<const CGXWar*>(o);
            if (w && w->attackers && w->defenders && w->attackers->IsParticipant(Tag(attacker)) &&
                w->defenders->IsParticipant(Tag(defender)))
                return w;
        }
        return nullptr;
    }

    // Relations are directional: this is the entry for b held by a. Null means that a, or its
    // diplomacy, does not exist.
    static const CGXDipRelation* Rel(const char* a, const char* b)
    {
        CGXCountry* c = CGXCountry::AtSlot(Tag(a));
        return c && c->m_pDiplomacy ? &c->m_pDiplomacy->GetRelation(Tag(b)) : nullptr;
    }

    // Returns void because a failed ASSERT leaves the function with a plain return. That ends only
    // this helper; the calling test goes on.
    static void ExpectTheSampleDiplomacy()
    {
        for (const char* tag : {"HAB", "VEN", "TUR", "HOL", "SWE", "DAN"})
            EXPECT_NE(CGXCountry::AtSlot(Tag(tag)), nullptr) << tag;
        const CGXAlliance* pact = AllianceOf("HAB", "VEN");
        ASSERT_NE(pact, nullptr);
        EXPECT_EQ(pact->type, CGXAlliance::kMilitary);
        const CGXAlliance* marriage = AllianceOf("SWE", "DAN");
        ASSERT_NE(marriage, nullptr);
        EXPECT_EQ(marriage->type, CGXAlliance::kDynastic);
        const CGXAlliance* vassal = AllianceOf("HAB", "HOL");
        ASSERT_NE(vassal, nullptr);
        EXPECT_EQ(vassal->type, CGXAlliance::kVassal);
        EXPECT_EQ(vassal->startDate.year, 1482);
        const CGXWar* war = WarOf("TUR", "VEN");
        ASSERT_NE(war, nullptr);
        EXPECT_TRUE(war->defenders->IsParticipant(Tag("HAB")));
        // Both getters take the attacker first, then the defender; 7 and 4 are the two sides'
        // scores for this one pair.
        EXPECT_EQ(war->GetBattleScoreAttacker(Tag("TUR"), Tag("VEN")), 7u);
        EXPECT_EQ(war->GetBattleScoreDefender(Tag("TUR"), Tag("VEN")), 4u);

        const CGXDipRelation* habVen = Rel("HAB", "VEN");
        ASSERT_NE(habVen, nullptr);
        EXPECT_TRUE(habVen->access);
        EXPECT_NE(habVen->guaranteed.year, 0);
        EXPECT_TRUE(Rel("HAB", "HOL")->trade);
        EXPECT_NE(Rel("HAB", "TUR")->warned.year, 0);
        EXPECT_TRUE(Rel("VEN", "TUR")->refuseTrade);
        EXPECT_TRUE(Rel("TUR", "VEN")->HasAnyCasusBelli());
        EXPECT_NE(Rel("DAN", "SWE")->guaranteed.year, 0);
    }
};

TEST_F(SampleDiplomacy, AlliancesWarsAndRelationsLoadAndSaveBack)
{
    ExpectTheSampleDiplomacy();
    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/diplomacy.gxg"), 1);
    const std::string text = sessiontest::ReadFile(UserPath("Scenarios/Save Games/diplomacy.gxg"));
    EXPECT_NE(text.find("HAB VEN"), std::string::npos);
    EXPECT_NE(text.find("SWE DAN"), std::string::npos);
    delete gpGame;
    gpGame = nullptr;
    // Emptied before loading, so that the alliances and wars found below come from the saved file.
    gGlobal.ClearLists();
    new CGXGame("Scenarios/Save Games/diplomacy.gxg", 3);
    ExpectTheSampleDiplomacy();
}

}  // namespace
