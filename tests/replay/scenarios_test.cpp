// Replays of what the countries do: wars and alliances, raising and
// disbanding, envoys and revolts. Each scenario gives its orders on the
// host (the client's player's through the sender check) and must bring the
// client to the host's state.
#include <gtest/gtest.h>

#include <algorithm>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Global.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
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

// Spain (the host's player) attacks England; England calls its ally
// Portugal (the client's player) to arms; Portugal answers, then offers
// Spain a white peace, which Spain accepts.
TEST(Replays, AWarACallToArmsAndATreaty)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 60;
    bool declared = false, joined = false, offered = false, atPeace = false;
    // The side of England in the war with Spain.
    auto englandsSide = [](CGXWar* war) {
        return war->defenders->IsParticipant(Id("ENG")) ? war->defenders->GetID() : war->attackers->GetID();
    };
    s.orders = [&](const replay::Day& day) {
        if (day.number == 2)
            day.Host([] { Tag("SPA")->DeclareWar(Id("ENG")); });
        // England is a computer country: its call is the host's to make.
        if (day.number == 4)
            day.Host([&] {
                CGXWar* war = WarBetween(Id("SPA"), Id("ENG"));
                ASSERT_NE(war, nullptr);
                Tag("ENG")->RequestCallAllies(Id("SPA"), englandsSide(war), war->GetID());
            });
        if (day.number == 6)
            day.AsClient([&] {
                CGXWar* war = WarBetween(Id("SPA"), Id("ENG"));
                ASSERT_NE(war, nullptr);
                Tag("POR")->HonorAlliance(DynamicID(CGXID(4712, 21)), englandsSide(war), war->GetID(), Id("SPA"),
                                          Id("ENG"));
            });
        if (day.number == 20)
            day.AsClient([] {
                CGXWar* war = WarBetween(Id("SPA"), Id("POR"));
                ASSERT_NE(war, nullptr);
                auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                           CGXDynamicObject::GetUniqueDynamicID(), war->GetID(),
                                                           Id("POR"), Id("SPA"), CList<int32_t>(), CList<int32_t>());
                offer->GetData()->country = Id("POR");
                ProcessToHostEvent(offer);
            });
        if (day.number == 25)
            day.Host([] {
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

}  // namespace

namespace {

// The first army or fleet of a country that is finished, or none.
CGXUnit* FinishedUnit(const char* tag, bool naval)
{
    for (CGXUnit* u : Tag(tag)->m_units)
        if (u && !u->IsDeleted() && !u->IsUnderDevelopment() && u->isNaval() == naval)
            return u;
    return nullptr;
}

// Portugal (the client's player) and Spain (the host's) raise armies;
// Portugal disbands its old fleet at once (the ships it loses travel from
// the client), and each disbands its new army when it stands.
TEST(Replays, RaisingAndDisbanding)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 240;
    int portugalBuilt = 0, spainBuilt = 0;
    bool armyDisbanded = false, spanishArmyDisbanded = false;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 3) {
            day.AsClient([] {
                Tag("POR")->BuildArmy(CGXDynamicObject::GetUniqueDynamicID(), 108, 3000, 1000, 0, NOID);
            });
            day.Host([] { Tag("SPA")->BuildArmy(CGXDynamicObject::GetUniqueDynamicID(), 102, 2000, 0, 0, NOID); });
        }
        if (day.number == 10)
            day.AsClient([] {
                if (CGXUnit* fleet = FinishedUnit("POR", true))
                    Tag("POR")->DemobilizeUnit(fleet);
            });
        if (day.number > 10 && !armyDisbanded)
            day.AsClient([&] {
                if (CGXUnit* army = FinishedUnit("POR", false)) {
                    Tag("POR")->DemobilizeUnit(army);
                    armyDisbanded = true;
                }
            });
        if (day.number > 10 && !spanishArmyDisbanded)
            day.Host([&] {
                if (CGXUnit* army = FinishedUnit("SPA", false)) {
                    Tag("SPA")->DemobilizeUnit(army);
                    spanishArmyDisbanded = true;
                }
            });
    };
    s.afterHostDay = [&](const replay::Day&) {
        portugalBuilt += Tag("POR")->m_unitsUnderDevelopment.GetSize() > 0;
        spainBuilt += Tag("SPA")->m_unitsUnderDevelopment.GetSize() > 0;
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_GT(portugalBuilt, 0) << "Portugal's army was under construction";
    EXPECT_GT(spainBuilt, 0) << "Spain's army was under construction";
    EXPECT_TRUE(armyDisbanded);
    EXPECT_TRUE(spanishArmyDisbanded);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
}

}  // namespace

namespace {

// Portugal (the client's player) sends a colonist, a trader, a merchant and
// a missionary; Spain (the host's) a merchant and a missionary; revolts
// break out in Spain, and a country rises from one of them.
TEST(Replays, ColonistsMerchantsMissionariesAndARevolt)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 200;
    // England has turned reformed, so that the royalist rising listed for
    // Norurum may rise there.
    s.prepare = [](replay::Role) { Tag("ENG")->m_religion.religion = GXRELIGION_REFORMED; };
    int colonists = 0, traders = 0, missionaries = 0;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 2) {
            day.AsClient([&] {
                CGXCountry* por = Tag("POR");
                colonists += por->SendColonist(111);
                traders += por->SendTrader(112);
                por->SendMerchant(102);
                if (por->CanWeSendMissionary(108)) {
                    por->SendMissionary(108);
                    ++missionaries;
                }
            });
            day.Host([&] {
                CGXCountry* spa = Tag("SPA");
                spa->SendMerchant(102);
                if (spa->CanWeSendMissionary(103)) {
                    spa->SendMissionary(103);
                    ++missionaries;
                }
            });
        }
        // A rising in Spanish Zaniaford, and a rebel army in the Norurum the
        // rebels hold, where a country of its own comes back in one of
        // Spain's months.
        if (day.number == 5)
            day.Host([] {
                Tag("SPA")->CreateRevolt(103);
                Tag("REB")->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), 105, 3000, 0, 0);
            });
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(std::any_of(r.frames.begin(), r.frames.end(),
                            [](const replay::Frame& f) { return f.type == _CGXEVT_CREATE_COUNTRY_; }))
        << "no country rose from the revolt";
    EXPECT_GT(colonists, 0);
    EXPECT_GT(traders, 0);
    EXPECT_GT(missionaries, 0);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
}

}  // namespace
