// The combat record of a siege: what it keeps of the garrison and the siege
// values, and how a saved siege comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SiegeFixture.h"
#include "UnitMaker.h"
#include "foundation/Fatal.h"
#include "foundation/Keywords.h"
#include "foundation/Parser.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "military/CombatServer.h"

namespace worldtest {
namespace {

// The garrisons that events 40 hand to every machine.
struct Garrison {
    // The troops of one garrison event, and whether it was marked to go out over the network.
    int infantry, cavalry, artillery;
    bool network;
};
// The process hook is a plain function with no fixture to hand, so its notes lie in a static list.
// A test must clear it before it counts.
std::vector<Garrison>& GarrisonsSent()
{
    static std::vector<Garrison> list;
    return list;
}

// Stands in for the usual hook: it notes garrison events, then passes every event on to RouteEvent
// and returns its result, so the game runs as before.
int NoteGarrisons(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_CREATE_FORTRESS_UNIT_) {
        const auto* d = static_cast<CGXCreateFortressUnitEvent*>(e)->GetData();
        GarrisonsSent().push_back({d->infantry, d->cavalry, d->artillery, e->GetNetworkFlag() != 0});
    }
    return RouteEvent(e);
}

// Adds a home province for A, next to B's fortified city and already discovered by A. The fleet
// test also uses it as the target of a landing.
class SiegeRecord : public SiegeFixture {
protected:
    SiegeRecord()
    {
        Own(kHome, A);
        Link(kCity, kHome);
        P(kHome).discoveredBy[kA] = 1;
    }
    std::string Written(CGXCombat& c)
    {
        CLScript* s = c.GetScript();
        // EXPECT, because an ASSERT cannot be used in a function that returns a value. Without a
        // script the text is empty, and the caller's searches in it fail.
        EXPECT_NE(s, nullptr);
        return s ? WriteRecord(TOK_COMBAT, s) : std::string();
    }
    int Read(const std::string& text)
    {
        auto parser = OpenRecord(text);
        // Parsing only queues part of the work; the events run right after it, so callers see the
        // settled state. If the parser throws, the events are not run.
        const int r = CGXCombat::ParseCombat(*parser);
        gEventScheduler.ProcessAll();
        return r;
    }
    static constexpr int kHome = 21;
};

// Each pass raises a siege, gives it values no fresh one would have, writes it, wipes it from the
// map and reads it back. The army outlives the wipe, so the record can find it again by its id.
TEST_F(SiegeRecord, ASavedSiegeOrAssaultComesBackAsACoverThatItsBesiegersMakeASiegeAgain)
{
    for (int mode : {kCombatSiege, kCombatAssault}) {
        SCOPED_TRACE(mode);
        CGXLandUnit* a = Army(A, kCity, 12000.0f);  // a level-2 fortress: 10000 besiege
        CGXCombatServer::NewUnitArrived(a, kCity);
        gEventScheduler.ProcessAll();
        CGXSiegeCombat* siege = Siege();
        ASSERT_NE(siege, nullptr);
        // An assault can only be ordered on a siege that already stands, so both modes start the
        // same way.
        if (mode == kCombatAssault)
            CGXCombatServer::SiegeAssault(siege);
        gEventScheduler.ProcessAll();
        ASSERT_EQ(siege->type, mode);
        CGXUnit* garrison = *siege->GetDefender()->GetUnits()->Begin();
        // Odd figures on purpose, so that the garrison read back cannot be confused with a newly
        // raised one.
        garrison->GetArmy()->SetTroops(4000.0f, 0.0f, 7.0f);
        // Ids and name are copied out now, because the garrison and its general go when the combat
        // is deleted below.
        const CGXID garrisonId = garrison->GetID();
        ASSERT_FALSE(garrison->GetLeaders().IsEmpty());
        const CGXID generalId = (*garrison->GetLeaders().Begin())->GetID();
        const std::string generalName = (*garrison->GetLeaders().Begin())->name;
        city->SetP(3);
        city->SetD(0.6f);
        city->SetBreaches(1);
        siege->GetAttacker()->SetCurrentMorale(0.8f);
        const DynamicID id = siege->GetID();
        const std::string text = Written(*siege);
        EXPECT_NE(text.find("fortress"), std::string::npos);
        EXPECT_EQ(text.find("defenders"), std::string::npos) << "the garrison is no unit of the record";

        // The city's siege values are zeroed too, so 3, 0.6 and 1 can come back only from the
        // record.
        P(kCity).DeleteCombatList();
        city->SetP(0);
        city->SetD(0.0f);
        city->SetBreaches(0);
        ASSERT_EQ(Siege(), nullptr);
        GarrisonsSent().clear();
        // Hooked only after the wipe and the clearing, so the list holds just what reading the
        // record sends.
        SessionHooks::SetProcessHook(&NoteGarrisons);
        ASSERT_NE(Read(text), 0);
        // Puts the ordinary routing back in place of the noting hook.
        InstallEventRouting();
        // The other machines raise the saved garrison, not a fresh one.
        ASSERT_EQ(GarrisonsSent().size(), 1u);
        EXPECT_EQ(GarrisonsSent()[0].infantry, 4000);
        EXPECT_EQ(GarrisonsSent()[0].cavalry, 0);
        EXPECT_EQ(GarrisonsSent()[0].artillery, 7);
        EXPECT_TRUE(GarrisonsSent()[0].network);
        CGXSiegeCombat* back = Siege();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetID(), id);
        EXPECT_EQ(back->type, kCombatSiege) << "12000 besiegers besiege again; an assault is not resumed";
        CGXUnitList* kept = back->GetDefender()->GetUnits();
        ASSERT_FALSE(kept->IsEmpty());
        EXPECT_EQ(kept->GetInf(), 4000);
        EXPECT_EQ(kept->GetArt(), 7);
        // The garrison comes back as it was: the same army and general ids
        // and the same general.
        CGXUnit* again = *kept->Begin();
        EXPECT_EQ(again->GetID(), garrisonId);
        ASSERT_FALSE(again->GetLeaders().IsEmpty());
        EXPECT_EQ((*again->GetLeaders().Begin())->GetID(), generalId);
        EXPECT_EQ(std::string((*again->GetLeaders().Begin())->name), generalName);
        EXPECT_EQ(city->GetP(), 3);
        EXPECT_FLOAT_EQ(city->GetD(), 0.6f);
        EXPECT_EQ(city->GetBreaches(), 1);
        EXPECT_FLOAT_EQ(back->GetAttacker()->GetCurrentMorale(), 0.8f);
        EXPECT_TRUE(back->GetAttacker()->GetUnits()->Contains(a));
        P(kCity).DeleteCombatList();
        gEventScheduler.Erase();
        // The fixture keeps this pass's army alive to the end of the test. Taken off the
        // province's list, it does not stand beside the next pass's army and add to the besiegers.
        P(kCity).units->RemoveAll();
    }
}

TEST_F(SiegeRecord, ALoadedSiegeWithoutBesiegersTakesItsNewGarrisonWithIt)
{
    // Notes the id counter, so that every id handed out while the record is read can be looked up
    // afterwards.
    const CGXID before = CIdentity::CurrentID;
    // A cover with no attackers: nobody is there to make it a siege again, so it must end while
    // the events are run.
    ASSERT_NE(Read("combat = { id = { type = 4713 id = 90 } type = cover province = 20 }"), 0);
    EXPECT_EQ(Siege(), nullptr);
    EXPECT_EQ(CombatCount(kCity), 0);
    // Whatever the siege made for its garrison is gone with it.
    for (uint32_t n = before.number + 1; n <= CIdentity::CurrentID.number; ++n)
        EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(before.type, n))), nullptr) << n;
    // The garrison's army and general have ids worked out from the siege's own, which the loop
    // over the counter does not reach. The army is looked up among the dynamic objects, the
    // general in the identity registry.
    const CGXID siege(4713, 90);
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(DynamicID(CGXSiegeCombat::GarrisonUnitId(siege))), nullptr);
    EXPECT_EQ(CIdentity::GetObjectFromID(CGXSiegeCombat::GarrisonLeaderId(siege)), nullptr);
}


TEST_F(SiegeRecord, ASiegeRecordListingDefendersIsRefusedAndTheArmyItNamedLivesOn)
{
    // A siege's defenders are the garrison it raises itself: an army of a
    // country named as one would be freed with the garrison at the end.
    CGXLandUnit* besieger = Army(A, kCity, 12000.0f);
    CGXLandUnit* own = Army(B, kCity, 3000.0f);
    const std::string text = "combat = { id = { type = 4713 id = 91 } type = siege province = " +
                             std::to_string(kCity) + " attackers = { { type = 4712 id = " +
                             std::to_string(besieger->GetID().number) + " } } defenders = { { type = 4712 id = " +
                             std::to_string(own->GetID().number) + " } } }";
    // Stays empty if nothing is thrown, and then both searches below fail.
    std::string fatal;
    try {
        Read(text);
    } catch (const CFatalError& e) {
        fatal = e.what();
    }
    EXPECT_NE(fatal.find("a siege lists defenders (its garrison is the fortress block)"), std::string::npos) << fatal;
    EXPECT_NE(fatal.find("Line = 1"), std::string::npos) << fatal;
    EXPECT_EQ(Siege(), nullptr);
    // The refusal must leave B's army as it was, neither freed nor bound to a battle.
    EXPECT_FALSE(own->IsDeleted());
    EXPECT_FALSE(own->IsInCombat());
}

// An army aboard a fleet already engaged may be given a landing; the fleet's
// saved battle, read back, keeps it. Joining a battle in play still stops them.
TEST_F(SiegeRecord, AFleetRejoiningItsSavedBattleKeepsTheOrdersOfItsArmiesAboard)
{
    constexpr int kSea = 22;
    // The sea province is made by hand and linked to A's home, so the army aboard has a coast to
    // land on.
    P(kSea).terrain = kTerrainSea;
    Link(kSea, kHome);
    CGXNavalUnit* ours = Fleet(A, kSea, 10.0f);
    CGXNavalUnit* theirs = Fleet(B, kSea, 10.0f);
    // Number 900 lies well clear of the fixture's own unit numbers, which count up from the start
    // under the same id type. The fleet destroys this army, so it is not added to the fixture's
    // list.
    CGXLandUnit* aboard = Embark(ours, 900, 3000.0f);
    CList<int> landing;
    landing.Append(kHome);
    // The landing is ordered before the battle is read, so the path is there to be kept or lost.
    aboard->handleUnitMovePathEvent(true, landing);
    ASSERT_TRUE(aboard->HasPath());
    const std::string text = "combat = { id = { type = 4713 id = 92 } type = naval province = " + std::to_string(kSea) +
                             " attackers = { { type = 4712 id = " + std::to_string(ours->GetID().number) +
                             " } } defenders = { { type = 4712 id = " + std::to_string(theirs->GetID().number) +
                             " } } }";
    ASSERT_NE(Read(text), 0);
    CGXCombat* battle = FirstCombat(kSea);
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(ours->IsInCombat());
    EXPECT_TRUE(aboard->HasPath());
    ASSERT_EQ(aboard->GetPath().GetSize(), 1);
    // The path must still hold its one step, the landing itself, and not merely be non-empty.
    EXPECT_EQ(*aboard->GetPath().Begin(), kHome);
    // A fleet engaged in play stops the armies it carries.
    ours->CombatEnded(battle->GetID());
    ASSERT_FALSE(ours->IsInCombat());
    // The same fleet and the same battle id, but entered as in play: this time the landing order
    // is dropped. The fleet was taken out of the battle first so that it joins afresh.
    ours->CombatStarted(battle->GetID(), true);
    EXPECT_FALSE(aboard->HasPath());
}

}  // namespace
}  // namespace worldtest
