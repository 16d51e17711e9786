// Replays of what the countries do: wars and alliances, raising and
// disbanding, envoys and revolts. Each scenario gives its orders on the
// host (the client's player's through the sender check) and must bring the
// client to the host's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "world/Global.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/War.h"

namespace {

CGXCountry* Tag(const char* tag) { return CGXCountry::AtSlot(CCountryDB::TagToID(tag)); }
int Id(const char* tag) { return CCountryDB::TagToID(tag); }

CGXWar* WarBetween(int a, int b)
{
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* w = dynamic_cast<CGXWar*>(*it))
            if (w->attackers && w->defenders &&
                ((w->attackers->IsParticipant(a) && w->defenders->IsParticipant(b)) ||
                 (w->attackers->IsParticipant(b) && w->defenders->IsParticipant(a))))
                return w;
    return nullptr;
}

bool AtWar(const char* a, const char* b)
{
    CGXCountry* c = Tag(a);
    return c && c->m_pDiplomacy->relation[Id(b)].atWar != 0;
}

// What a player does: through the client's operations when the client
// plays the country, else on the host.
void ByPlayer(const replay::Day& day, const replay::Scenario& s, const char* tag, const std::function<void()>& order)
{
    if (s.clientCountry == tag)
        day.AsClient(order);
    else
        day.Host(order);
}

// Spain attacks England; England calls its ally Portugal to arms; Portugal
// answers, then offers Spain a white peace, which Spain accepts. Spain and
// Portugal are the two players, each way round.
TEST(Replays, AWarACallToArmsAndATreaty)
{
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = replay::TwoPlayerSample();
        s.hostCountry = host;
        s.clientCountry = client;
        s.days = 60;
        bool declared = false, joined = false, offered = false, atPeace = false;
        // The side of England in the war with Spain.
        auto englandsSide = [](CGXWar* war) {
            return war->defenders->IsParticipant(Id("ENG")) ? war->defenders->GetID() : war->attackers->GetID();
        };
        s.orders = [&](const replay::Day& day) {
            if (day.number == 2)
                ByPlayer(day, s, "SPA", [] { Tag("SPA")->DeclareWar(Id("ENG")); });
            // England is a computer country: its call is the host's to make.
            if (day.number == 4)
                day.Host([&] {
                    CGXWar* war = WarBetween(Id("SPA"), Id("ENG"));
                    ASSERT_NE(war, nullptr);
                    Tag("ENG")->RequestCallAllies(Id("SPA"), englandsSide(war), war->GetID());
                });
            if (day.number == 6)
                ByPlayer(day, s, "POR", [&] {
                    CGXWar* war = WarBetween(Id("SPA"), Id("ENG"));
                    ASSERT_NE(war, nullptr);
                    Tag("POR")->HonorAlliance(DynamicID(CGXID(4712, 21)), englandsSide(war), war->GetID(), Id("SPA"),
                                              Id("ENG"));
                });
            if (day.number == 20)
                ByPlayer(day, s, "POR", [] {
                    CGXWar* war = WarBetween(Id("SPA"), Id("POR"));
                    ASSERT_NE(war, nullptr);
                    auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                               CGXDynamicObject::GetUniqueDynamicID(), war->GetID(),
                                                               Id("POR"), Id("SPA"), CList<int32_t>(), CList<int32_t>());
                    offer->GetData()->country = Id("POR");
                    ProcessToHostEvent(offer);
                });
            if (day.number == 25)
                ByPlayer(day, s, "SPA", [] {
                    for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next())
                        if (auto* o = dynamic_cast<CGXPeaceOffer*>(*it); o && o->from == Id("POR") && o->to == Id("SPA")) {
                            Tag("SPA")->AcceptPeace(Id("POR"), o->GetID());
                            break;
                        }
                });
        };
        s.afterHostDay = [&](const replay::Day& day) {
            declared = declared || AtWar("SPA", "ENG");
            joined = joined || AtWar("POR", "SPA");
            offered = offered || !gGlobal.m_PeaceOfferList.IsEmpty();
            if (day.number == s.days)
                atPeace = !AtWar("POR", "SPA");
        };
        const replay::Result r = replay::Replay(s);
        EXPECT_TRUE(declared);
        EXPECT_TRUE(joined);
        EXPECT_TRUE(offered);
        EXPECT_TRUE(atPeace);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
    }
}

}  // namespace

namespace {

// The sample's own armies and fleets carry ids up to its header's counter.
bool FromTheScenario(const CGXUnit& u)
{
    const CGXID id = static_cast<const CGXDynamicObject&>(u).GetID();
    return id.type == kIdTypeFirstDynamic && id.number <= 88;
}

// The first army or fleet of a country that is finished, or none; the
// scenario's own do not count.
CGXUnit* FinishedUnit(const char* tag, bool naval)
{
    for (CGXUnit* u : Tag(tag)->m_units)
        if (u && !u->IsDeleted() && !u->IsUnderDevelopment() && u->isNaval() == naval && !FromTheScenario(*u))
            return u;
    return nullptr;
}

// Portugal and Spain raise armies; Portugal disbands its old fleet at once
// (the ships it loses travel from its player's machine), and each disbands
// its new army when it stands. Spain and Portugal are the two players, each
// way round.
TEST(Replays, RaisingAndDisbanding)
{
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = replay::TwoPlayerSample();
        s.hostCountry = host;
        s.clientCountry = client;
        s.days = 150;
        int portugalBuilding = 0, spainBuilding = 0, portugalArmies = 0, spainArmies = 0;
        // Orders depend on the world alone: they run on both machines.
        auto disbandArmy = [](const char* tag) {
            CGXUnit* army = FinishedUnit(tag, false);
            ASSERT_NE(army, nullptr) << tag << "'s army stands by now";
            Tag(tag)->DemobilizeUnit(army);
        };
        s.orders = [&](const replay::Day& day) {
            if (day.number == 3) {
                ByPlayer(day, s, "POR", [] {
                    Tag("POR")->BuildArmy(CGXDynamicObject::GetUniqueDynamicID(), 108, 3000, 1000, 0, NOID);
                });
                // Not in Coraburg: the French besiege it.
                ByPlayer(day, s, "SPA", [] {
                    Tag("SPA")->BuildArmy(CGXDynamicObject::GetUniqueDynamicID(), 103, 2000, 0, 0, NOID);
                });
            }
            if (day.number == 10)
                ByPlayer(day, s, "POR", [] {
                    CGXUnit* fleet = FinishedUnit("POR", true);
                    ASSERT_NE(fleet, nullptr);
                    Tag("POR")->DemobilizeUnit(fleet);
                });
            if (day.number == 120) {
                ByPlayer(day, s, "POR", [&] { disbandArmy("POR"); });
                ByPlayer(day, s, "SPA", [&] { disbandArmy("SPA"); });
            }
        };
        s.afterHostDay = [&](const replay::Day& day) {
            // The host runs again while the client's player has answered
            // something new (the sample's events): the last run counts.
            if (day.number == 1)
                portugalBuilding = spainBuilding = portugalArmies = spainArmies = 0;
            auto building = [](const char* tag) {
                for (CGXUnit* u : Tag(tag)->m_unitsUnderDevelopment)
                    if (u && !FromTheScenario(*u))
                        return true;
                return false;
            };
            portugalBuilding += building("POR");
            spainBuilding += building("SPA");
            if (day.number == 119 || day.number == 121) {
                portugalArmies += FinishedUnit("POR", false) != nullptr;
                spainArmies += FinishedUnit("SPA", false) != nullptr;
            }
        };
        const replay::Result r = replay::Replay(s);
        EXPECT_GT(portugalBuilding, 0) << "Portugal's army was under construction";
        EXPECT_GT(spainBuilding, 0) << "Spain's army was under construction";
        EXPECT_EQ(portugalArmies, 1) << "Portugal's army stood on day 119 and was gone on day 121";
        EXPECT_EQ(spainArmies, 1) << "Spain's army stood on day 119 and was gone on day 121";
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
    }
}

}  // namespace

namespace {

// Portugal sends a colonist, a trader, a merchant and a missionary; Spain a
// merchant and a missionary; revolts break out in Spain, and a country
// rises from one of them. Spain and Portugal are the two players, each way
// round.
TEST(Replays, ColonistsMerchantsMissionariesAndARevolt)
{
    for (const auto& [host, client] : {std::pair{"SPA", "POR"}, std::pair{"POR", "SPA"}}) {
        SCOPED_TRACE(std::string("the host plays ") + host);
        replay::Scenario s = replay::TwoPlayerSample();
        s.hostCountry = host;
        s.clientCountry = client;
        s.days = 200;
        // England has turned reformed, so that the royalist rising listed for
        // Norurum may rise there; Orirum keeps another faith, so that
        // Portugal's missionary has work there (Spain's cities are all busy
        // with works of their own), and Portugal can pay for all its envoys.
        s.prepare = [](replay::Role) {
            Tag("ENG")->m_religion.religion = GXRELIGION_REFORMED;
            CProvince::GetProvince(108)->religion = GXRELIGION_SUNNI;
            Tag("POR")->m_fTreasury += 400.0f;  // the purse for all four of them
            // Andalusia counts as Spain's own land too. With Coraburg under
            // the French siege and Zaniaford risen, Spain might otherwise hold
            // none of its own provinces, and a country in that state takes
            // whatever peace is offered: France's annexation would end the
            // host's player, whose machine then keeps a Spain the client
            // removes.
            if (!Tag("SPA")->IsNationalProvince(106))
                Tag("SPA")->m_nationalProvinces.Append(106);
        };
        int colonists = 0, traders = 0, missionaries = 0;
        s.orders = [&](const replay::Day& day) {
            if (day.number == 2) {
                ByPlayer(day, s, "POR", [&] {
                    CGXCountry* por = Tag("POR");
                    colonists += por->SendColonist(111);
                    traders += por->SendTrader(112);
                    por->SendMerchant(102);
                    if (por->CanWeSendMissionary(108)) {
                        por->SendMissionary(108);
                        ++missionaries;
                    }
                });
                ByPlayer(day, s, "SPA", [&] {
                    CGXCountry* spa = Tag("SPA");
                    spa->SendMerchant(102);
                    if (spa->CanWeSendMissionary(103)) {
                        spa->SendMissionary(103);
                        ++missionaries;
                    }
                });
            }
            // A rising in Spanish Zaniaford, and a rebel army in the Norurum
            // the rebels hold, where a country of its own comes back in one
            // of Spain's months.
            if (day.number == 5)
                day.Host([] {
                    Tag("SPA")->CreateRevolt(103);
                    Tag("REB")->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), 105, 3000, 0, 0);
                });
        };
        const replay::Result r = replay::Replay(s);
        // The rising is a roll of the host's each month: with Spain on the
        // host it comes in the first month of these draws.
        if (s.hostCountry == "SPA")
            EXPECT_TRUE(std::any_of(r.frames.begin(), r.frames.end(),
                                    [](const replay::Frame& f) { return f.type == _CGXEVT_CREATE_COUNTRY_; }))
                << "no country rose from the revolt";
        EXPECT_GT(colonists, 0);
        EXPECT_GT(traders, 0);
        EXPECT_GT(missionaries, 0);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
    }
}

}  // namespace
