// Peace offers: which pending offer blocks a new one, what an offer sends to
// the host, how every machine keeps it, and what refusing a generous offer
// costs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "RevoltCheckLog.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/SessionHooks.h"
#include "world/PeaceOffer.h"

namespace worldtest {
namespace {

// The war puts A1 and A2 against B1 and B2, and the first of each pair leads its side.
constexpr int A1 = 5, A2 = 6, B1 = 7, B2 = 8;

// The list is static and outlives a test, so the fixture empties it, and a test that sends more
// than once empties it again before counting.
std::vector<std::vector<uint8_t>>& Sent()
{
    static std::vector<std::vector<uint8_t>> list;
    return list;
}

// Keeps the requests to the server instead of deciding them.
int Keep(CGXEvent* e)
{
    // Stops requests here, so no server decision changes the war or the offer list while a test
    // looks at what was sent. The bytes are copied because the event belongs to the caller; all
    // other events take the normal route.
    if (e->GetReceiver() == DIPLOMACY_SERVER) {
        const auto* b = reinterpret_cast<const uint8_t*>(e->GetEventData());
        Sent().emplace_back(b, b + e->GetDataSize());
        return 0;
    }
    return RouteEvent(e);
}

// Builds the same two-sided war for every test and puts Keep into the event path, so tests can
// read outgoing requests or play the server's answers themselves.
class Peace : public DiplomacyFixture {
protected:
    Peace()
    {
        SessionHooks::SetProcessHook(&Keep);
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        for (int slot : {A1, A2, B1, B2})
            Country(slot);
        war = War({A1, A2}, {B1, B2});
        // Emptied last, so that nothing caught while the countries and the war were set up counts
        // as a test's request.
        Sent().clear();
    }
    ~Peace() override
    {
        // The hooks outlast the fixture, so they are undone here; otherwise later tests would have
        // their server requests swallowed by Keep.
        SessionHooks::SetCountryLookup(nullptr);
        InstallEventRouting();
    }

    // Puts an offer straight into the global list, without events, so the sides and separate flags
    // can be combined freely. The list holds the raw pointer, and DestroyAll clears it between
    // cases.
    CGXPeaceOffer* Pending(int from, int to, int sepFrom, int sepTo, const CGXID& w)
    {
        auto* o = new CGXPeaceOffer;
        o->Create();
        o->war = w;
        o->from = from;
        o->to = to;
        o->separateFrom = sepFrom;
        o->separateTo = sepTo;
        gGlobal.m_PeaceOfferList.Append(o);
        return o;
    }

    static CGXCountry* C(int id) { return CGXCountry::_pCountry[id]; }

    // The offer made by 270 on this machine, answered by its receiver.
    CGXPeaceOffer* Created(int from, int to, int isBetter)
    {
        // The id is chosen first because both events must name the same offer: 270 creates it
        // under this id, then 236 tells the receiver which one to answer for.
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        const int32_t provinces[] = {3};
        const int32_t owners[] = {0};
        CGXCreatePeaceOfferEvent e(270, CGXID(kIdTypeCountry, from), id, DynamicID(war->GetID()), from, to, provinces,
                                   1, owners, 1);
        e.GetData()->country = from;
        e.GetData()->isBetter = isBetter;
        e.GetData()->cash = 50.0f;
        e.GetData()->value = 60;
        EXPECT_EQ(C(from)->Update(&e), 3);
        CGXPeaceOfferEvent offered(236, CGXID(kIdTypeCountry, to));
        offered.GetData()->offer = id;
        offered.GetData()->country2 = from;
        EXPECT_EQ(C(to)->Update(&offered), 3);
        // Looked up by id rather than kept from the creation, so a failed creation shows up as
        // null; callers check that before using it.
        return dynamic_cast<CGXPeaceOffer*>(CGXDynamicObject::GetObjectFromID(id));
    }

    CGXWar* war = nullptr;
};

// An offer blocks when it would bind one of the parties asked about, either as a separate peace or
// through the leaders' peace for whole sides. The answer is also 1 when the asking country may not
// speak for the party, even with no offer pending.
TEST_F(Peace, WhichPendingOfferBlocksANewOne)
{
    CGXAlliance* A = war->attackers;
    CGXAlliance* B = war->defenders;
    const CGXID w = war->GetID();
    struct Case {
        const char* what;
        int self;                  // the country asking
        // 0 stands for the whole side, otherwise it is a single country.
        int a, b;                  // the sides asked about
        int from, to, sepF, sepT;  // the pending offer (from 0: none)
        bool otherWar;             // the offer belongs to another war
        int blocked;
    };
    // For A2 asking about B2, an offer from A1 to B1 with no separate flags blocks, since it
    // speaks for both sides. The same pair with both flags set concerns only those two and does
    // not block.
    const Case cases[] = {
        {"no offer, leader for the side", A1, 0, 0, 0, 0, 0, 0, false, 0},
        {"not the leader speaks for the side", A2, 0, 0, 0, 0, 0, 0, false, 1},
        {"another country", A1, A2, B1, 0, 0, 0, 0, false, 1},
        {"leaders' offer blocks side to side", A1, 0, 0, B1, A1, 0, 0, false, 1},
        {"an offer of another war", A1, 0, 0, B1, A1, 0, 0, true, 0},
        {"a member's separate offer to our leader", A1, 0, 0, B2, A1, 1, 0, false, 1},
        {"separate both ways between members", A1, 0, 0, A2, B2, 1, 1, false, 1},
        {"side to one country: that country's offer to our leader", A1, 0, B2, B2, A1, 1, 0, false, 1},
        {"side to one country: an unrelated separate pair", A1, 0, B2, A2, B1, 1, 1, false, 1},
        {"us to their side: our separate offer to their leader", A2, A2, 0, A2, B1, 1, 0, false, 1},
        {"us to one: both separate, either direction", A2, A2, B2, B2, A2, 1, 1, false, 1},
        {"us to one: a separate pair of others", A2, A2, B2, A1, B1, 1, 1, false, 0},
        {"us to one: the leaders' side offer", A2, A2, B2, A1, B1, 0, 0, false, 1},
        {"us to one: the other country's separate offer to our leader", A2, A2, B2, B2, A1, 1, 0, false, 1},
        {"us to one: a separate offer from another member", A2, A2, B2, B1, A1, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row must see its own offer only; one left over from an earlier row could block by
        // itself.
        gGlobal.m_PeaceOfferList.DestroyAll();
        if (c.from)
            Pending(c.from, c.to, c.sepF, c.sepT, c.otherWar ? CGXID(kIdTypeFirstDynamic, 424242) : w);
        EXPECT_EQ(C(c.self)->IsPeaceOfferBetween(c.a, c.b, A, B, w), c.blocked);
    }
}

// Starts from refusals and adds what is missing until the answer is 1, then takes one condition
// away at a time.
TEST_F(Peace, CanWeOfferPeaceNeedsTheWarAndTheDiplomat)
{
    EXPECT_EQ(C(A1)->CanWeOfferPeace(0), 0);
    EXPECT_EQ(C(A1)->CanWeOfferPeace(B1), 0);  // not at war by the flags
    // The war from the fixture is not enough by itself: the relation's flag must be set as well.
    Rel(A1, B1).atWar = 1;
    // A1 has a diplomat and knows B1's capital.
    Province(70, C(B1), C(B1))->discoveredBy[A1] = 1;
    C(B1)->m_nCapital = 70;
    C(A1)->m_fDiplomats = 1.0f;
    EXPECT_EQ(C(A1)->CanWeOfferPeace(B1), 1);
    C(A1)->m_fDiplomats = 0.0f;  // no diplomat
    EXPECT_EQ(C(A1)->CanWeOfferPeace(B1), 0);
    // The diplomat is given back, so that the pending offer is the only reason for the next
    // refusal.
    C(A1)->m_fDiplomats = 1.0f;
    Pending(A1, B1, 1, 1, war->GetID());
    EXPECT_EQ(C(A1)->CanWeOfferPeace(B1), 0);
    Rel(A1, 9).atWar = 1;  // at war by the flag but in no war
    EXPECT_EQ(C(A1)->CanWeOfferPeace(9), 0);
}

// The mark needs a value above 40 and, when the offer demands something, demands worth less than
// that value. At 41, cash of 1000 scores 40 and keeps the mark, while 1025 scores 41 and loses it.
TEST_F(Peace, TheRequestCarriesTheTermsAndTheIsBetterMark)
{
    struct Case {
        int value;
        int demanding;
        float cash;  // score = cash / 25
        int isBetter;
    };
    const Case cases[] = {
        {40, 0, 0.0f, 0},     // 40 is not enough
        {41, 0, 0.0f, 1},     // 41 offered
        {41, 1, 1000.0f, 1},  // demands worth 40, less than 41
        {41, 1, 1025.0f, 0},  // demands worth 41
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Sent().clear();
        CGXPeaceOffer offer;
        offer.war = war->GetID();
        offer.to = B1;
        offer.value = c.value;
        offer.demanding = c.demanding;
        offer.cash = c.cash;
        C(A1)->OfferPeace(&offer);
        ASSERT_EQ(Sent().size(), 1u);
        // The kept bytes are copied into a real struct, because a byte buffer is not itself an
        // object of that type. The request goes out as type 250; the offer is created by 270.
        CGXCreatePeaceOfferEventData d{};
        std::memcpy(&d, Sent()[0].data(), sizeof d);
        EXPECT_EQ(d.type, 250);
        EXPECT_EQ(d.country, A1);
        EXPECT_EQ(d.from, A1);
        EXPECT_EQ(d.to, B1);
        EXPECT_EQ(d.count, 0);
        EXPECT_EQ(d.score, static_cast<int>(c.cash / 25.0f));
        EXPECT_EQ(d.isBetter, c.isBetter);
    }
}

// OfferPeace corrects the terms before sending. B2 does not lead its side, so annexing it has to
// be a separate peace, and as it is already a vassal the vassalisation is dropped while the
// annexation stays.
TEST_F(Peace, AnnexationMakesTheReceiverSeparateAndAVassalIsNotVassalisedAgain)
{
    CGXPeaceOffer offer;
    offer.war = war->GetID();
    offer.to = B2;
    offer.annexation = 1;
    offer.vassalisation = 1;
    Alliance(CGXAlliance::kVassal, {B1, B2});  // B2 is B1's vassal
    C(A1)->OfferPeace(&offer);
    ASSERT_EQ(Sent().size(), 1u);
    CGXCreatePeaceOfferEventData d{};
    std::memcpy(&d, Sent()[0].data(), sizeof d);
    EXPECT_EQ(d.separateTo, 1);
    EXPECT_EQ(d.vassalisation, 0);
    EXPECT_EQ(d.annexation, 1);

    // A side of one: both separate flags follow the member counts.
    CGXWar* lone = War({A1}, {9});
    Country(9);
    offer.war = lone->GetID();
    offer.to = 9;
    offer.separateFrom = 1;
    Sent().clear();
    C(A1)->OfferPeace(&offer);
    ASSERT_EQ(Sent().size(), 1u);
    std::memcpy(&d, Sent()[0].data(), sizeof d);
    EXPECT_EQ(d.separateFrom, 0);
    EXPECT_EQ(d.separateTo, 0);

    // A war that is gone: nothing is sent.
    offer.war = CGXID(kIdTypeFirstDynamic, 777777);
    Sent().clear();
    C(A1)->OfferPeace(&offer);
    EXPECT_TRUE(Sent().empty());
}

// Only provinces held by A1 itself or by the receiver pass for a computer player, so 41 is left
// out and 40 and 42 are sent.
TEST_F(Peace, TheComputerOffersNoProvinceAThirdCountryHolds)
{
    CGXCountry* third = Country(11);
    Province(40, C(A1), C(A1));
    Province(41, C(A1), third);
    Province(42, C(A1), C(B1));  // held by the receiver
    C(A1)->isAI = 1;
    CGXPeaceOffer offer;
    offer.war = war->GetID();
    offer.to = B1;
    for (int id : {40, 41, 42})
        offer.AddProvince(id, B1);
    C(A1)->OfferPeace(&offer);
    ASSERT_EQ(Sent().size(), 1u);
    const auto* d = reinterpret_cast<const CGXCreatePeaceOfferEventData*>(Sent()[0].data());
    ASSERT_EQ(d->count, 2);
    EXPECT_EQ(d->items[0].province, 40);
    int32_t second = 0;
    // The entries are packed one after another and the second begins 8 bytes in. It must be 42,
    // which shows that the gap left by 41 was closed.
    std::memcpy(&second, reinterpret_cast<const uint8_t*>(d->items) + 8, 4);
    EXPECT_EQ(second, 42);

    // A human may offer it.
    C(A1)->isAI = 0;
    Sent().clear();
    // The same offer object now sends all three provinces, so the earlier filtering changed the
    // request and not the offer's own list.
    C(A1)->OfferPeace(&offer);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(reinterpret_cast<const CGXCreatePeaceOfferEventData*>(Sent()[0].data())->count, 3);
}

TEST_F(Peace, EveryMachineKeepsTheOfferAndItsFlags)
{
    CGXPeaceOffer* offer = Created(A1, B1, 0);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->from, A1);
    EXPECT_EQ(offer->to, B1);
    EXPECT_EQ(offer->provinceCount, 1);
    EXPECT_EQ(offer->provinces[0], 3);
    EXPECT_FLOAT_EQ(offer->cash, 50.0f);
    EXPECT_EQ(offer->value, 60);
    EXPECT_EQ(offer->numberOfColonies, 0);
    EXPECT_EQ(offer->offered, 1);
    EXPECT_EQ(gGlobal.m_PeaceOfferList.GetSize(), 1);
    EXPECT_TRUE(Rel(A1, B1).peaceOffer);

    // A refusal of an ordinary offer costs nothing and ends it.
    const int stability = C(B1)->GetStability();
    // The refusal goes to the country that made the offer: country1 is the maker and country2 the
    // one refusing. It must remove the offer from the list and clear the relation's flag.
    CGXPeaceOfferEvent no(269, CGXID(kIdTypeCountry, A1));
    no.GetData()->country1 = A1;
    no.GetData()->offer = offer->GetID();
    no.GetData()->country2 = B1;
    EXPECT_EQ(C(A1)->Update(&no), 3);
    EXPECT_EQ(C(B1)->GetStability(), stability);
    EXPECT_EQ(gGlobal.m_PeaceOfferList.GetSize(), 0);
    EXPECT_FALSE(Rel(A1, B1).peaceOffer);
    // An answer to an offer that is gone changes nothing.
    EXPECT_EQ(C(A1)->Update(&no), 3);
}

// Differs from an ordinary refusal only in the isBetter mark, which costs the refuser, not the
// maker, one point of stability.
TEST_F(Peace, RefusingAGenerousOfferCostsTheRefuser)
{
    CGXPeaceOffer* offer = Created(A1, B1, 1);
    ASSERT_NE(offer, nullptr);
    // Started after the offer was made, so only checks caused by the refusal are recorded.
    nationstest::RevoltCheckLog revoltChecks;
    const int stability = C(B1)->GetStability();
    CGXPeaceOfferEvent no(269, CGXID(kIdTypeCountry, A1));
    no.GetData()->country1 = A1;
    no.GetData()->offer = offer->GetID();
    no.GetData()->country2 = B1;
    C(A1)->Update(&no);
    EXPECT_EQ(C(B1)->GetStability(), stability - 1);
    EXPECT_EQ(revoltChecks.Of(B1), std::vector<int>{2});

    // On a client: the same stability loss, no revolt check.
    BecomeClient();
    // B2 refuses this time, so its count of revolt checks starts at 0 and is not mixed with the
    // one B1 had on the host.
    offer = Created(A1, B2, 1);
    ASSERT_NE(offer, nullptr);
    const int stability2 = C(B2)->GetStability();
    no.GetData()->offer = offer->GetID();
    no.GetData()->country2 = B2;
    C(A1)->Update(&no);
    EXPECT_EQ(C(B2)->GetStability(), stability2 - 1);
    EXPECT_EQ(revoltChecks.Count(B2), 0);
}

}  // namespace
}  // namespace worldtest
