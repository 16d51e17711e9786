// A peace that makes the loser a vassal: the host makes the vassal alliance
// while it carries out the treaty, the client learns of it from the frames
// that follow the treaty's. Both must see the alliance at the same point, or
// an army standing in the vassal's land is let stay on one machine and
// exiled on the other.
#include <gtest/gtest.h>

#include <string>

#include "Replay.h"
#include "foundation/countrydb.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "world/Global.h"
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

// The Spanish army standing in English Wirwick (135), or none.
CGXUnit* SpanishArmyIn135()
{
    CGXCountry* spa = Tag("SPA");
    for (CGXUnit* u : spa->m_units)
        if (u && u->isLand() && u->GetLocation() == 135)
            return u;
    return nullptr;
}

// Spain (the host's player) stands an army in England, declares war, and
// England (a computer country) buys peace by becoming Spain's vassal. The
// army may stay: the lord has access to his vassal's land, on both machines.
// England's alliance with Portugal ends at the host's request alone.
TEST(Replays, AVassalPeaceLetsTheLordsArmyStay)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.hostCountry = "SPA";
    s.clientCountry = "POR";
    s.days = 12;
    s.compareEachDay = true;
    bool atWar = false, vassal = false, armyStood = false, exiledAtEnd = true;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            day.Host([] { Tag("SPA")->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), 135, 5000, 0, 0); });
        if (day.number == 3)
            day.Host([] { Tag("SPA")->DeclareWar(Id("ENG")); });
        if (day.number == 5)
            day.Host([] {
                CGXWar* war = WarBetween(Id("SPA"), Id("ENG"));
                ASSERT_NE(war, nullptr);
                auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                           CGXDynamicObject::GetUniqueDynamicID(), war->GetID(),
                                                           Id("ENG"), Id("SPA"), CList<int32_t>(), CList<int32_t>());
                offer->GetData()->country = Id("ENG");
                offer->GetData()->vassalisation = 1;
                ProcessToHostEvent(offer);
            });
        if (day.number == 7)
            day.Host([] {
                for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next())
                    if (auto* o = dynamic_cast<CGXPeaceOffer*>(*it); o && o->from == Id("ENG") && o->to == Id("SPA")) {
                        Tag("SPA")->AcceptPeace(Id("ENG"), o->GetID());
                        break;
                    }
            });
    };
    s.afterHostDay = [&](const replay::Day& day) {
        atWar = atWar || Tag("SPA")->m_pDiplomacy->relation[Id("ENG")].atWar != 0;
        vassal = vassal || Tag("SPA")->IsOurVassal(Id("ENG"));
        if (CGXUnit* army = SpanishArmyIn135()) {
            armyStood = true;
            if (day.number == s.days)
                exiledAtEnd = army->IsExiled();
        }
    };
    const replay::Result r = replay::Replay(s);
    ASSERT_TRUE(atWar);
    ASSERT_TRUE(vassal) << "England did not become Spain's vassal";
    ASSERT_TRUE(armyStood);
    EXPECT_FALSE(exiledAtEnd) << "the lord's army was exiled from his vassal's land";
    EXPECT_EQ(replay::CompareDays(r.hostDays, r.clientDays), "");
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
    // England leaves its alliance with Portugal at the host's request only.
    for (const replay::Frame& f : r.clientFrames)
        EXPECT_NE(f.type, static_cast<uint32_t>(_CGXEVT_REQ_LEAVE_ALLIANCE_)) << "the client asked on day " << f.day;
}

// France, the client's player, has lost the hold of all its land to Spain,
// the host's player: it can no longer act, so a peace offered to it is
// accepted at once on the client's machine without a question. The answer
// is the client's own and goes to the host, which takes it against the
// question it put to France: the war ends on both machines, and nothing
// the client sent is refused.
TEST(Replays, APlayerWhoCannotActAcceptsAPeaceAndTheHostTakesTheAnswer)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.hostCountry = "SPA";
    s.clientCountry = "FRA";
    s.days = 8;
    s.compareEachDay = true;
    s.prepare = [](replay::Role) {
        for (int id : {140, 141})
            CProvince::GetProvince(id)->controller = Tag("SPA");
    };
    bool offered = false, atWarAtEnd = true;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 2)
            day.Host([&] {
                CGXWar* war = WarBetween(Id("SPA"), Id("FRA"));
                ASSERT_NE(war, nullptr) << "the sample's war of Spain and France";
                auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                           CGXDynamicObject::GetUniqueDynamicID(), war->GetID(),
                                                           Id("SPA"), Id("FRA"), CList<int32_t>(), CList<int32_t>());
                offer->GetData()->country = Id("SPA");
                ProcessToHostEvent(offer);
                offered = true;
            });
    };
    s.afterHostDay = [&](const replay::Day& day) {
        if (day.number == s.days)
            atWarAtEnd = Tag("SPA")->m_pDiplomacy->relation[Id("FRA")].atWar != 0;
    };
    const replay::Result r = replay::Replay(s);
    ASSERT_TRUE(offered);
    int answers = 0;
    for (const replay::Frame& f : r.clientFrames)
        answers += f.type == static_cast<uint32_t>(_CGXEVT_REQ_ACCEPT_PEACE_);
    EXPECT_EQ(answers, 1) << "France accepts the offer once, at once";
    EXPECT_EQ(r.refusedFromClients, 0);
    EXPECT_FALSE(atWarAtEnd) << "the host did not carry out France's acceptance";
    EXPECT_TRUE(r.Equal()) << r.difference;
}

// France, a client's player holding none of its land, accepts at once a
// peace that gives all of France to Spain. Its annexation ends the game on
// France's own machine, which keeps France as its own (the winner event)
// and leaves; on the host and on Portugal's machine France is gone. The
// two that play on stay one world, compared every day to the end.
TEST(Replays, AClientWhosePlayersCountryIsAnnexedLeavesAndTheOthersPlayOn)
{
    replay::Scenario s = replay::TwoPlayerSample(replay::SampleForces::Without);
    s.hostCountry = "SPA";
    s.clientCountry = "FRA";
    s.moreClientCountries = {"POR"};
    s.days = 12;
    s.compareEachMonth = true;
    s.compareDailyFrom = 1;
    s.prepare = [](replay::Role) {
        for (int id : {140, 141})
            CProvince::GetProvince(id)->controller = Tag("SPA");
    };
    bool annexed = false;
    s.orders = [&](const replay::Day& day) {
        if (day.number == 2)
            day.Host([&] {
                CGXWar* war = WarBetween(Id("SPA"), Id("FRA"));
                ASSERT_NE(war, nullptr) << "the sample's war of Spain and France";
                CList<int32_t> provinces, owners;
                for (int id : {140, 141}) {
                    provinces.Append(id);
                    owners.Append(0);
                }
                auto* offer = new CGXCreatePeaceOfferEvent(_CGXEVT_REQ_CREATE_PEACE_OFFER_, DIPLOMACY_SERVER,
                                                           CGXDynamicObject::GetUniqueDynamicID(), war->GetID(),
                                                           Id("SPA"), Id("FRA"), provinces, owners);
                offer->GetData()->country = Id("SPA");
                offer->GetData()->demanding = 1;
                offer->GetData()->annexation = 1;
                ProcessToHostEvent(offer);
            });
    };
    s.afterHostDay = [&](const replay::Day& day) {
        if (day.number == s.days)
            annexed = Tag("FRA") == nullptr;
    };
    const replay::Result r = replay::Replay(s);
    ASSERT_TRUE(annexed) << "France was not annexed on the host";
    EXPECT_TRUE(r.Equal()) << r.difference;
    ASSERT_EQ(r.endedGames.size(), 1u);
    EXPECT_EQ(r.endedGames[0].slot, 1);
    EXPECT_EQ(r.endedGames[0].country, "FRA");
    EXPECT_LT(r.endedGames[0].day, s.days);
    EXPECT_EQ(r.refusedFromClients, 0);
    // Portugal's machine was compared every day, France's up to its end.
    EXPECT_GE(r.monthsCompared, s.days + 1 + r.endedGames[0].day);
}

}  // namespace
