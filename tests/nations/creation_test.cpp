// Countries made, moved to another slot, broken and annexed, as every
// machine applies them.
#include <gtest/gtest.h>

#include "../military/UnitMaker.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "WarFixture.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "world/City.h"
#include "world/Religion.h"
#include "nations/CountryCreationInfo.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::WarFixture;

// Fixture for tests that write to global state. Slot 20's creation record and the scenario pointer
// outlive a single test, so the constructor and destructor set and reset them around each one.
class Creation : public WarFixture {
protected:
    Creation() { gGlobal.m_pScenarioInfo = &header; }
    ~Creation() override
    {
        // The global points at a member of this object, which is destroyed right after this body,
        // so the pointer is cleared first or it would dangle into the next test.
        gGlobal.m_pScenarioInfo = nullptr;
        // Puts back the fields the tests below fill in. The value 11 for the religion means "take
        // the capital's", as culture 0 does for the culture.
        CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[kNew];
        info.minimum.RemoveAll();
        info.extra.RemoveAll();
        info.capital = 0;
        info.group = 0;
        info.culture = 0;
        info.religion = 11;
        // Events a test left waiting would otherwise be delivered to the next test's countries.
        gEventScheduler.Erase();
    }
    // A slot the tests count on being empty at the start, so that whatever stands there later was
    // made or moved there by the handler under test.
    static constexpr int kNew = 20;

    // Hands the event straight to the annexer's handler without the scheduler, so its effects can
    // be checked as soon as the call returns. The result is the handler's own return value.
    static int Annexation(int annexer, int victim, bool diplomatic)
    {
        CGXAnnexationEvent e(_CGXEVT_EXEC_SET_ANNEXATION_, Cid(annexer));
        e.GetData()->annexer = annexer;
        e.GetData()->annexed = victim;
        e.GetData()->annexFlag = diplomatic ? 1 : 0;
        return K(annexer)->Update(&e);
    }

    // The host's 205: the new slot cut out of `from` with these provinces.
    static std::unique_ptr<CGXCreateCountryEvent> NewCountry(int from, int slot, const std::vector<int>& provinces)
    {
        // The event is created for a given number of provinces because their ids follow the fixed
        // fields in a list of varying length.
        auto e = std::make_unique<CGXCreateCountryEvent>(205, Cid(from), static_cast<uint32_t>(provinces.size()));
        e->GetData()->country = slot;
        e->GetData()->from = from;
        // The list is addressed in bytes and filled with memcpy, so nothing is assumed about its
        // alignment. With {50, 51}, 50 goes to offset 0 of the list and 51 to offset 4.
        auto* items = reinterpret_cast<unsigned char*>(e->GetData()) + offsetof(CGXCreateCountryEventData, provinces);
        for (size_t i = 0; i < provinces.size(); ++i)
            std::memcpy(items + i * 4, &provinces[i], 4);
        return e;
    }

    // The event is addressed to the old slot and carries the new one as data. After a successful
    // change the old slot is empty, so callers must not look the country up by `from` again.
    static int ChangeTag(int from, int to)
    {
        CGXCountryEvent e(327, Cid(from));
        e.GetData()->country = to;
        return K(from)->Update(&e);
    }

    // The event has no data of its own: the receiver is the country that breaks up.
    static int Broken(int country)
    {
        CGXGenericEvent e(_CGXEVT_COUNTRY_BROKEN_, Cid(country));
        return K(country)->Update(&e);
    }

    // Starts fresh for each test. Creating a country adds its slot to the selectable list in here,
    // so the scenario pointer must be set before any creation event is handled.
    CGXScenarioInformation header;
};

// ------------------------------------------------------------ annexation

TEST_F(Creation, AnnexationReputationByKindCapitalAndFaith)
{
    // Each row starts at reputation 0 and annexes a victim with 8 cities: by agreement 8 x 0.25 =
    // 2, by war 8 x 1 = 8, and nothing when a European takes pagans by war.
    struct Case {
        const char* why;
        bool diplomatic, europeanCapital;
        GXReligionType victimFaith;
        float badBoy;
    } cases[] = {
        {"by agreement a quarter per city", true, false, GXRELIGION_CATHOLIC, 2.0f},
        {"by war a point per city", false, false, GXRELIGION_CATHOLIC, 8.0f},
        {"a European taking pagans by war pays nothing", false, true, GXRELIGION_PAGAN, 0.0f},
        {"a European taking Christians by war pays", false, true, GXRELIGION_CATHOLIC, 8.0f},
        {"an overseas country taking pagans pays", false, false, GXRELIGION_PAGAN, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous row annexed this country, so it has to be made again.
        if (!K(B))
            Country(B);
        K(B)->m_religion.religion = c.victimFaith;
        K(B)->m_nCities = 8;
        K(A)->m_fBadBoy = 0.0f;
        // What counts as European is read from the continent of the annexer's capital province, 2
        // in these rows and 1 for overseas, so the province and the capital are both set before
        // the annexation.
        Province(30, K(A), K(A))->continent = c.europeanCapital ? 2 : 1;
        K(A)->m_nCapital = 30;
        K(A)->Annex(B, c.diplomatic);
        EXPECT_FLOAT_EQ(K(A)->m_fBadBoy, c.badBoy);
        EXPECT_EQ(K(B), nullptr);
        // The victim has to leave the object lookup as well as the country table, or an event sent
        // to its id would still find it.
        EXPECT_EQ(CGXStaticObject::GetObjectFromID(Cid(B)), nullptr);
    }
}

TEST_F(Creation, TheRebelsAndASecondAnnexationFromInsideOneAreLeftAlone)
{
    // A victim whose clean-up starts another annexation, the way a handler
    // reached from inside one might.
    struct Reentrant : CGXCountry {
        using CGXCountry::CGXCountry;
        // Runs while the outer annexation is still under way, so this call meets the guard against
        // nesting and must return without effect.
        void Cleanup() override { K(5)->Annex(7, false); }
    };
    // Made here so that finding it after the call proves the annexation was refused, not that the
    // slot was empty all along.
    Country(CGXCountry::kRebels);
    K(A)->Annex(CGXCountry::kRebels, false);
    EXPECT_NE(K(CGXCountry::kRebels), nullptr);

    // The ordinary country is deleted before the special one takes over its slot, so the two never
    // share it.
    delete K(B);
    CGXCountry::_pCountry[B] = new Reentrant(B);
    K(A)->Annex(B, false);
    EXPECT_EQ(K(B), nullptr);
    EXPECT_NE(K(C3), nullptr);  // the inner annexation did nothing
    K(A)->Annex(C3, false);     // and the guard is lifted afterwards
    EXPECT_EQ(K(C3), nullptr);
}

// An occupied province goes to the country that holds it, the rest to the annexer. Provinces the
// victim merely occupied return to their owner.
TEST_F(Creation, ProvincesGoToTheOccupierOrTheAnnexerWithNationalismByKind)
{
    for (bool diplomatic : {true, false}) {
        SCOPED_TRACE(diplomatic ? "by agreement" : "by war");
        if (!K(B))
            Country(B);
        const int at = diplomatic ? 40 : 50;  // fresh provinces each time
        CProvince* own = Province(at, K(B), K(B));
        CProvince* held = Province(at + 1, K(B), K(C3));    // a third country occupies it
        CProvince* rebel = Province(at + 2, K(B), nullptr);  // nobody real holds it
        CProvince* abroad = Province(at + 3, K(D), K(B));   // B occupies D's province
        // Cleared so that the discovery checked below can only come from the annexation.
        own->discoveredBy[A] = held->discoveredBy[A] = 0;
        ASSERT_EQ(Annexation(A, B, diplomatic), 3);
        EXPECT_EQ(own->owner, K(A));
        EXPECT_EQ(own->controller, K(A));
        EXPECT_EQ(held->owner, K(C3));
        EXPECT_EQ(rebel->owner, K(A));
        EXPECT_EQ(abroad->owner, K(D));
        EXPECT_EQ(abroad->controller, K(D));
        EXPECT_TRUE(own->discoveredBy[A] && held->discoveredBy[A] && abroad->discoveredBy[A]);
        CDate ahead = gpTimer->GetDate();
        ahead.AddYears(3);
        // The result of the comparison is itself compared with the kind of annexation: by
        // agreement the date must be exactly three years ahead, by war it must be some other date.
        EXPECT_EQ(own->nationalismDate == ahead, diplomatic);
        EXPECT_EQ(held->nationalismDate == ahead, false);  // the occupier's, not ours
    }
}

TEST_F(Creation, TheVictimsUnitsAlliancesAndWarsEnd)
{
    CGXLandUnit* army = MakeArmy(K(B), 0, 1, 1500.4f, 0.0f, 2.0f);
    CGXNavalUnit* fleet = MakeFleet(K(B), 0, 2, 3.0f);
    K(A)->m_anTotalUnits[kTotalInfantry] = 999;  // recounted from the units
    // The victim is listed first and so leads the pact. Two other members remain, so the test can
    // see who takes over.
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {B, C3, D});
    // A second attacker keeps that side from becoming empty, which would end the war, so the war
    // can still be read after the annexation.
    CGXWar* war = War({B, E}, {F});
    K(B)->SetAtWar(F);
    K(F)->SetAtWar(B);
    K(D)->m_pDiplomacy->relation[B].value = 50.0f;

    K(A)->Annex(B, false);
    EXPECT_EQ(army->GetCountry(), K(A));
    EXPECT_EQ(fleet->GetCountry(), K(A));
    EXPECT_EQ(K(A)->m_units.GetSize(), 2);
    // 1500.4 men count as 1501, so the fraction is rounded up. If the units were added to the old
    // total instead of recounted, the false 999 would show here.
    EXPECT_EQ(K(A)->GetTotalInfantry(), 1501);
    EXPECT_EQ(K(A)->GetTotalArtillery(), 2);
    EXPECT_EQ(K(A)->GetTotalWarships(), 3);
    EXPECT_FALSE(pact->participants.Contains(B));
    EXPECT_EQ(*pact->participants.Begin(), C3);  // the next member leads
    EXPECT_FALSE(war->attackers->participants.Contains(B));
    EXPECT_FALSE(R(F, B).atWar);
    EXPECT_FLOAT_EQ(R(D, B).value, 0.0f);  // the records towards the slot start again
}

// A unit deleted from the victim waits for its kill event; the victim's
// object may be gone by then. The unit goes with the annexer's units, or
// with the country that ends on its own, and names no dead country.
TEST_F(Creation, AUnitWaitingForItsKillEventNeverOutlivesItsCountry)
{
    struct Case {
        int annexer, victim;
        uint32_t unit;
    };
    // In the second row annexer and victim are the same country, which is how a country ends on
    // its own with nobody to inherit its units.
    for (const Case c : {Case{A, B, 41}, Case{C3, C3, 42}}) {
        SCOPED_TRACE(c.annexer == c.victim ? "the victim ends on its own" : "annexed by another");
        CGXLandUnit* army = MakeArmy(K(c.victim), 0, c.unit, 1000.0f);
        CGXLeader* general = GiveLeader(army, GXLEADER_GENERAL);
        K(c.victim)->m_leaders.Append(general);  // a generated leader: his country holds him too
        // The id is kept because the kill event destroys the army. From then on only a lookup by
        // id can tell that it is gone, since the pointer may not be read.
        const DynamicID id = army->GetID();
        // Deleting only marks the unit; the object lives on until its kill event is handled. The
        // annexation below falls into that gap.
        ASSERT_EQ(K(c.victim)->DeleteUnit(id), 1);
        ASSERT_TRUE(army->IsDeleted());
        {
            // As in the game, inside a country's handler: a country ending
            // on its own goes when the handler returns.
            CGXCountry::HandlerScope handler;
            K(c.annexer)->Annex(c.victim, false);
        }
        // Checked only after the handler scope has closed, because a country that ends on its own
        // is still there until then.
        ASSERT_EQ(K(c.victim), nullptr);
        if (c.annexer != c.victim) {
            // The dying army must already name the annexer, as the kill event reads the unit's
            // country after the victim is gone.
            EXPECT_EQ(army->GetCountry(), K(c.annexer));
            EXPECT_TRUE(K(c.annexer)->m_leaders.Contains(general));
        }
        gEventScheduler.ProcessAll();  // the kill event
        EXPECT_EQ(CGXDynamicObject::GetObjectFromID(id), nullptr);
        if (c.annexer != c.victim) {
            // The general goes with the army. Here his pointer serves only as a value to search
            // for, as the object may no longer exist.
            EXPECT_FALSE(K(c.annexer)->m_leaders.Contains(general));
            EXPECT_TRUE(K(c.annexer)->m_dyingUnits.IsEmpty());
        }
    }
}

TEST_F(Creation, HatersWhoKnowTheAnnexersCapitalGainATwoYearCasusBelli)
{
    Province(30, K(A), K(A));
    K(A)->m_nCapital = 30;
    CProvince::GetProvince(30)->discoveredBy[C3] = 1;
    CProvince::GetProvince(30)->discoveredBy[D] = 1;
    // Two conditions must both hold: relations of -150 or worse and knowledge of the annexer's
    // capital. -150 is just enough, -149 is one short, and -200 does not help a country that has
    // not discovered province 30.
    R(C3, A).value = R(A, C3).value = -150.0f;  // hates us and knows where we sit
    R(D, A).value = R(A, D).value = -149.0f;    // not enough
    R(E, A).value = R(A, E).value = -200.0f;    // does not know our capital
    K(A)->Annex(B, false);
    // Whatever the annexation put in the scheduler is carried out before the casus belli are
    // counted.
    gEventScheduler.ProcessAll();
    EXPECT_EQ(CBs(C3, A), 1);
    EXPECT_EQ(CBs(D, A), 0);
    EXPECT_EQ(CBs(E, A), 0);
    CDate expiry = gpTimer->GetDate();
    expiry.AddYears(2);
    EXPECT_EQ(K(C3)->m_pDiplomacy->GetExpiryDateOfCB(A), expiry);
}

// The local player's country object is kept, unlike that of another victim. It is marked as
// annexed, and an event naming the annexer as winner is queued.
TEST_F(Creation, TheLocalPlayersCountryStaysAndHearsTheGameIsLost)
{
    CGXPlayer* me = MakeLocalPlayer(B);
    K(A)->Annex(B, false);
    EXPECT_EQ(K(B), me);
    EXPECT_EQ(me->m_bAnnexedByPeace, 1);
    bool winner = false;
    CGXEvent* next = nullptr;
    // Events are popped by hand, not processed, so the winner event can be inspected without being
    // carried out. The limit of 50 ends the loop even if the queue does not run dry, and each
    // popped event is deleted here.
    for (int i = 0; i < 50 && (next = gEventScheduler.Pop()); ++i) {
        if (next->GetType() == 82) {
            winner = true;
            EXPECT_EQ(static_cast<CGXWinnerEvent*>(next)->GetData()->country, A);
        }
        delete next;
    }
    EXPECT_TRUE(winner);
}

TEST_F(Creation, WaitingEventsForTheVictimAreCancelled)
{
    auto* e = new CGXGenericEvent(_CGXEVT_TIMER_MONTH_, Cid(B));
    CDate later = gpTimer->GetDate();
    // Dated a month ahead so that it is still waiting when the annexation takes place.
    later.AddMonths(1);
    ScheduleLocalEvent(e, later);
    K(A)->Annex(B, false);
    // Cancelling does not have to take the event out of the queue: it is enough that it no longer
    // names a receiver, so that nothing is delivered to the emptied slot.
    gEventScheduler.ForEach([](CGXEvent* ev) {
        if (ev->GetType() == _CGXEVT_TIMER_MONTH_)
            EXPECT_EQ(ev->GetReceiver(), NOID);
    });
}

// ------------------------------------------------------------ a new country

TEST_F(Creation, ANewCountryIsCutOutOfTheOldOne)
{
    CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[kNew];
    info.capital = 51;
    info.minimum.Append(51);
    info.extra.Append(60);
    info.group = 2;
    info.culture = 0;    // the capital's
    info.religion = 11;  // the capital's
    CProvince* a = Province(50, K(A), K(A));
    CProvince* b = Province(51, K(A), K(A));
    // Culture and religion are given to the capital province alone, so finding them in the new
    // country shows they came from there and not from the mother country.
    b->culture = 17;
    b->religion = GXRELIGION_ORTHODOX;
    a->revoltRiskModifier = 4;
    auto* city = new CGXCity;
    city->SetInProvince(51);
    K(A)->m_cities.Append(city);
    K(A)->m_knownProvinces.Append(700);
    K(A)->m_fBadBoy = 5.0f;
    K(A)->m_nWhiteman = 7;
    K(A)->GetLandTech().SetLevel(12);
    R(C3, kNew).value = 33.0f;

    // The temporary event lives until the end of this statement, long enough for the handler,
    // which must not keep a pointer to it.
    ASSERT_EQ(K(A)->Update(NewCountry(A, kNew, {50, 51}).get()), 3);
    CGXCountry* n = K(kNew);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(a->owner, n);
    EXPECT_EQ(b->owner, n);
    EXPECT_EQ(a->revoltRiskModifier, 0);
    EXPECT_EQ(a->nationalismDate, CDate());
    EXPECT_TRUE(header.m_Selectable.Contains(kNew));
    EXPECT_EQ(n->GetTechGroup(), 2);
    // Both lists of the creation record become national provinces. 60 is among them although it
    // was not handed over, so a national province need not be owned.
    EXPECT_TRUE(n->m_nationalProvinces.Contains(51) && n->m_nationalProvinces.Contains(60));
    EXPECT_TRUE(n->m_knownProvinces.Contains(700));
    // Knowledge of a province is held twice, in the country's list and in the province's own
    // flags, and the two must agree.
    EXPECT_TRUE(CProvince::GetProvince(700)->discoveredBy[kNew]);
    EXPECT_EQ(n->m_nCapital, 51);
    EXPECT_EQ(city->capital, 1);
    // The capital's culture joins the culture part, the list the country's
    // record saves, and stays when the capital's people change.
    EXPECT_EQ(n->m_pCulture->GetPrimary(), 17);
    EXPECT_EQ(n->m_pCulture->GetList().GetSize(), 1);
    b->culture = 3;
    EXPECT_TRUE(n->IsCultureAccepted(17));
    EXPECT_FALSE(n->IsCultureAccepted(3));
    EXPECT_EQ(n->GetReligion(), GXRELIGION_ORTHODOX);
    EXPECT_EQ(n->GetLandTech().GetCurrentLevel(), 12);
    EXPECT_EQ(R(C3, kNew).owner, K(C3));
    // The mother country's reputation improves by one point for each province it gives up: 5 - 2 =
    // 3.
    EXPECT_FLOAT_EQ(K(A)->m_fBadBoy, 3.0f);  // two provinces
    // The mother's 7 is not passed on here and the new country starts at 100. The next test shows
    // the pagan case, where it is.
    EXPECT_EQ(n->m_nWhiteman, 100);
}

TEST_F(Creation, APaganMotherPassesOnItsContactsAndAPaganChildCostsNoReputation)
{
    // A religion named in the record is used as it stands; the capital's faith is not asked.
    gGlobal.m_CreationInfo[kNew].religion = GXRELIGION_PAGAN;
    K(A)->m_religion.religion = GXRELIGION_PAGAN;
    K(A)->m_nWhiteman = 7;
    K(A)->m_fBadBoy = 5.0f;
    Province(50, K(A), K(A));
    Province(51, K(A), K(A));
    ASSERT_EQ(K(A)->Update(NewCountry(A, kNew, {50, 51}).get()), 3);
    ASSERT_NE(K(kNew), nullptr);
    EXPECT_EQ(K(kNew)->m_nWhiteman, 7);
    // With a child of another faith the two provinces would have brought this down to 3.
    EXPECT_FLOAT_EQ(K(A)->m_fBadBoy, 5.0f);
}

TEST_F(Creation, AMalformedNewCountryIsDropped)
{
    Province(50, K(A), K(A));
    struct Case {
        const char* why;
        int slot;
        std::vector<int> provinces;
        // -1 keeps the true count. Any other value is written over the count in the finished
        // event, while the record itself keeps its real size.
        int countOverride;
    } cases[] = {
        {"slot 0 is nobody", 0, {50}, -1},
        {"the special countries' slots", 336, {50}, -1},
        {"a slot that is taken", B, {50}, -1},
        {"province 0", kNew, {0}, -1},
        {"a province past the map", kNew, {2020}, -1},
        {"a count larger than the record", kNew, {50}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto e = NewCountry(A, c.slot, c.provinces);
        if (c.countOverride >= 0) {
            const uint16_t n = static_cast<uint16_t>(c.countOverride);
            // The province count is a two-byte field at offset 24 of the data. The event holds one
            // id but now claims 300, so the handler has to check the count against the record's
            // size before reading the list.
            std::memcpy(reinterpret_cast<unsigned char*>(e->GetData()) + 24, &n, 2);
        }
        // The slot is looked up only if it lies within the 340 of the table; anything else falls
        // back to slot 0.
        CGXCountry* before = K(c.slot >= 0 && c.slot < 340 ? c.slot : 0);
        // The handler returns 3 for a dropped event too, so the result says nothing about success.
        // The slot and the owner of province 50 are what show that nothing was changed.
        EXPECT_EQ(K(A)->Update(e.get()), 3);
        if (c.slot > 0 && c.slot < 340)
            EXPECT_EQ(K(c.slot), before);
        EXPECT_EQ(CProvince::GetProvince(50)->owner, K(A));
    }
}

// ------------------------------------------------------------ a new slot

TEST_F(Creation, AChangeOfSlotKeepsTheWholeCountryUnderTheNewOne)
{
    CGXCountry* a = K(A);
    a->m_fTreasury = 321.0f;
    CProvince* p = Province(50, a, a);
    p->discoveredBy[A] = 1;
    // One alliance is led by the country and in the other it stands in the middle, because the
    // order of the members matters: the first one leads.
    CGXAlliance* led = Alliance(CGXAlliance::kMilitary, {A, C3});
    CGXAlliance* member = Alliance(CGXAlliance::kMilitary, {D, A, E});
    CGXWar* war = War({A}, {F});
    // Scores are kept in rows by slot, so the 40 points must move from the old row to row 20 or
    // they would be lost to the country.
    war->attackerScore.row[A].score[F] = 40;
    R(D, A).value = 77.0f;
    gCountryControl[A] = 2;
    auto* waiting = new CGXGenericEvent(_CGXEVT_TIMER_MONTH_, Cid(A));
    CDate later = gpTimer->GetDate();
    later.AddMonths(1);
    ScheduleLocalEvent(waiting, later);

    ASSERT_EQ(ChangeTag(A, kNew), 3);
    EXPECT_EQ(K(A), nullptr);
    EXPECT_EQ(K(kNew), a);
    EXPECT_EQ(a->GetCountryID(), kNew);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(Cid(kNew)), a);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(Cid(A)), nullptr);
    EXPECT_FLOAT_EQ(a->m_fTreasury, 321.0f);
    EXPECT_STREQ(a->m_szTag, CCountryDB::IDToTag(kNew));
    EXPECT_EQ(gCountryControl[kNew], 2);
    EXPECT_EQ(gCountryControl[A], 0);
    EXPECT_EQ(*led->participants.Begin(), kNew);  // still the leader
    EXPECT_FALSE(led->participants.Contains(A));
    // An ordinary member is put back at the end of the list, from the middle of {D, A, E} to last
    // place. Only a leader keeps its position.
    EXPECT_EQ(*member->participants.Last(), kNew);
    EXPECT_TRUE(war->attackers->participants.Contains(kNew));
    EXPECT_EQ(war->attackerScore.row[kNew].score[F], 40);
    EXPECT_FLOAT_EQ(R(D, kNew).value, 77.0f);
    // The relation record also stores the slot it is about, so moving the value alone would leave
    // it naming the old country.
    EXPECT_EQ(R(D, kNew).country, kNew);
    EXPECT_TRUE(p->discoveredBy[kNew]);
    EXPECT_EQ(p->owner, a);
    // Unlike an annexation, which cancels waiting events, a change of slot readdresses them, so
    // the country does not miss its month.
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_TIMER_MONTH_)
            EXPECT_EQ(e->GetReceiver(), CGXID(kIdTypeCountry, kNew));
    });
    EXPECT_STREQ(a->m_pDiplomacySprites->countryShield.GetImage()->key.name, CGXCountry::GetShieldName(kNew));
}

// An annexation or a change of slot made while walks hold the alliance and
// war lists: an alliance and a war ended during those walks stay in the
// lists marked and already freed, and are passed over; the live ones change.
TEST_F(Creation, AnAllianceAndAWarEndedDuringWalksOfTheirListsArePassedOver)
{
    struct Case {
        const char* what;
        int country;
        std::function<void()> act;
        // -1 when nobody takes the country's place, as after an annexation.
        int after;  // who stands in the live alliance and war afterwards
    };
    const Case cases[] = {
        {"annexation", B, [] { K(A)->Annex(B, false); }, -1},
        {"change of slot", A, [] { ASSERT_EQ(ChangeTag(A, kNew), 3); }, kNew},
    };
    for (const Case& c : cases) {
        CGXAlliance* ended = Alliance(CGXAlliance::kMilitary, {c.country, C3});
        CGXWar* endedWar = War({c.country}, {F});
        CGXAlliance* live = Alliance(CGXAlliance::kMilitary, {c.country, C3, D});
        CGXWar* war = War({c.country, E}, {F});
        // The locks stand for walks in progress: an entry deleted now stays in its list until the
        // unlock, so the action has to run between the two.
        gGlobal.m_AllianceList.Lock();
        gGlobal.m_WarList.Lock();
        gGlobal.m_AllianceList.Delete(ended);
        gGlobal.m_WarList.Delete(endedWar);
        c.act();
        gGlobal.m_WarList.Unlock();
        gGlobal.m_AllianceList.Unlock();
        EXPECT_FALSE(live->participants.Contains(c.country)) << c.what;
        EXPECT_FALSE(war->attackers->participants.Contains(c.country)) << c.what;
        if (c.after >= 0) {
            EXPECT_EQ(*live->participants.Begin(), c.after) << c.what;
            EXPECT_TRUE(war->attackers->participants.Contains(c.after)) << c.what;
        }
        // Gives the next row empty lists, so that it meets only its own alliances and wars.
        gGlobal.ClearLists();
    }
}

// A walk over the kept list of occupied slots takes the list again when the
// count of the game's writes to the table moves: each way the game writes a
// slot moves it.
TEST_F(Creation, EveryWayTheGameWritesTheCountryTableIsCounted)
{
    const struct {
        const char* why;
        std::function<void()> write;
    } writes[] = {
        {"a country made", [] { CGXCountry::ConstructCountry(kNew + 1); }},
        {"a change of slot", [] { ASSERT_EQ(ChangeTag(A, kNew), 3); }},
        {"an annexation", [] { K(kNew)->Annex(B, false); }},
        {"a country deleted", [] { delete K(C3); }},
    };
    // The rows build on each other and must run in this order: the annexation is made by the
    // country that the change of slot has just put into slot 20.
    for (const auto& w : writes) {
        const uint32_t before = CGXCountry::SlotWrites();
        w.write();
        // Only a difference is asked for, as one action may write the table more than once.
        EXPECT_NE(CGXCountry::SlotWrites(), before) << w.why;
    }
    EXPECT_EQ(K(B), nullptr);
    EXPECT_EQ(K(C3), nullptr);
    ASSERT_NE(K(kNew + 1), nullptr);
}

TEST_F(Creation, AChangeToATakenOrSpecialSlotIsDropped)
{
    // One slot already taken, then slot 0, a special slot, and a number past the end of the table.
    // As with creation, the handler returns 3 although it refuses.
    for (int to : {B, 0, 339, 500}) {
        SCOPED_TRACE(to);
        EXPECT_EQ(ChangeTag(A, to), 3);
        EXPECT_EQ(K(A)->GetCountryID(), A);
    }
}

// ------------------------------------------------------------ break-up

TEST_F(Creation, ABrokenCountryMakesPeaceWithEveryEnemyAndLosesItsConquests)
{
    settings->SetWord(CSettings::kWordBaseVp, 1);
    // The country attacks in one war and defends in the other, so it has to be taken out of either
    // side.
    CGXWar* w1 = War({B}, {C3, D});
    CGXWar* w2 = War({E}, {B});
    for (int k : {C3, D, E}) {
        K(B)->SetAtWar(k);
        K(k)->SetAtWar(B);
    }
    K(B)->SetStability(-2);
    K(B)->m_baseVP.values[3] = 150.0f;
    // The capital is the exception: although a foreign army holds it, it stays with its owner and
    // comes back under his control.
    CProvince* capital = Province(60, K(B), K(C3));
    K(B)->m_nCapital = 60;
    CProvince* lost = Province(61, K(B), K(D));
    CProvince* national = Province(62, K(B), K(E));
    // The id is set by hand so that the province matches the 62 entered in the occupier's national
    // list below.
    national->id = 62;
    K(E)->m_nationalProvinces.Append(62);
    // The rebels' country is made only if the fixture does not already have one in that slot.
    CProvince* rebel = Province(63, K(B), K(CGXCountry::kRebels) ? K(CGXCountry::kRebels) : Country(CGXCountry::kRebels));
    CProvince* foreign = Province(64, K(F), K(B));
    K(D)->m_fBadBoy = K(E)->m_fBadBoy = 0.0f;

    ASSERT_EQ(Broken(B), 3);
    for (int k : {C3, D, E}) {
        EXPECT_FALSE(R(B, k).atWar) << k;
        EXPECT_FALSE(R(k, B).atWar) << k;
    }
    // The wars may be freed by now, so the pointers are only searched for in the list and not
    // followed.
    EXPECT_FALSE(gGlobal.m_WarList.Contains(w1));  // its attacking side is empty
    EXPECT_FALSE(gGlobal.m_WarList.Contains(w2));
    EXPECT_EQ(K(B)->GetStability(), 3);
    // The break-up takes 100 points off: 150 becomes 50.
    EXPECT_FLOAT_EQ(K(B)->m_baseVP.values[3], 50.0f);
    EXPECT_EQ(capital->owner, K(B));
    EXPECT_EQ(capital->controller, K(B));
    EXPECT_EQ(lost->owner, K(D));
    // Taking over an occupied province costs the new owner 2 points of reputation, while the
    // province that is national to its occupier, checked next, costs nothing.
    EXPECT_FLOAT_EQ(K(D)->m_fBadBoy, 2.0f);
    EXPECT_EQ(national->owner, K(E));
    EXPECT_FLOAT_EQ(K(E)->m_fBadBoy, 0.0f);
    EXPECT_EQ(rebel->controller, K(B));
    EXPECT_EQ(foreign->controller, K(F));
}

// ------------------------------------------------------------ cities and pictures

TEST_F(Creation, ANewCityTakesTheProvincesNameAndACoastalOneRevealsItsSeaZone)
{
    // Owned but with no controller, so that the control checked below can only come from founding
    // the city.
    CProvince* p = Province(70, K(A), nullptr, false);
    p->SetName("Testport");
    p->portSeaZone = 3;
    CProvince* sea = Province(3, nullptr, nullptr, false);  // put back afterwards
    sea->discoveredBy[A] = 0;
    K(A)->ConstructCity(70);
    ASSERT_NE(p->city, nullptr);
    EXPECT_STREQ(static_cast<CGXObj*>(p->city)->GetName(), "Testport");
    EXPECT_FLOAT_EQ(p->city->GetPopulation(), 100.0f);
    EXPECT_EQ(p->controller, K(A));
    EXPECT_TRUE(K(A)->m_cities.Contains(p->city));
    EXPECT_TRUE(sea->discoveredBy[A]) << "the sea zone the port opens on";
}

TEST_F(Creation, TheLocalPlayersPicturesIncludeTheSideBarShieldAndSmallFlag)
{
    CGXPlayer* me = MakeLocalPlayer(A);
    // A player without a screen has no side-bar buttons; its small flag is
    // given here.
    me->smallFlag = new CSprite(nullptr);
    me->InitSprites();
    ASSERT_NE(me->smallFlag->GetImage(), nullptr);
    EXPECT_STREQ(me->smallFlag->GetImage()->key.name, CGXCountry::GetFlagName(A));
    EXPECT_STREQ(me->m_pDiplomacySprites->smallShield.GetImage()->key.name, CGXCountry::GetSmallShieldName(A));
    // A blank sprite replaces the filled one. Any picture found after the other country's call
    // would then have been set by that call.
    delete me->smallFlag;
    me->smallFlag = new CSprite(nullptr);
    K(B)->InitSprites();  // another country's leave the player's alone
    EXPECT_EQ(me->smallFlag->GetImage(), nullptr);
}

// ------------------------------------------------------------ on a client

TEST_F(Creation, OnAClientTheHandlersLeaveTheGameGeneratorAlone)
{
    BecomeClient();
    Province(50, K(A), K(A));
    // A fixed starting state: if any handler drew a number, the state compared at the end would
    // differ.
    GameRandom().Seed(99);
    const uint32_t before = GameRandom().GetState();
    ASSERT_EQ(K(A)->Update(NewCountry(A, kNew, {50}).get()), 3);
    // Makes sure the event was really carried out, since a dropped one would leave the generator
    // alone too.
    ASSERT_NE(K(kNew), nullptr);
    EXPECT_EQ(Broken(B), 3);
    // Slot 21 is used because 20 has just been taken by the new country, and a change to a taken
    // slot would be dropped without testing anything.
    EXPECT_EQ(ChangeTag(C3, 21), 3);
    EXPECT_EQ(Annexation(A, D, true), 3);
    EXPECT_EQ(GameRandom().GetState(), before);
}

}  // namespace
