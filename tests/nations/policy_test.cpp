// The domestic policy: the modifiers at the slider ends, the effect text,
// the record, the waiting time and the change 279 -> 130 -> 280.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountryFixture.h"
#include "foundation/Keywords.h"
#include "nations/Country.h"
#include "nations/DomesticPolicy.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "world/Global.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "military/Server.h"
#include "military/InvestmentServer.h"
#include "world/Cheats.h"

namespace nationstest {
namespace {

using P = CGXDomesticPolicy;

// Pins the numbers and texts that the eight policy sliders produce, and follows a slider change
// from request to result. Sliders run from 0 to 10 with 5 in the middle; the plain tests fill a
// policy and compare its modifiers. The chain tests install a hook that logs events by type and
// receiver: request 279 goes to the investment server, which tests it on the host, then 130
// changes the country's slider and 280 follows. Hook, country lookup and logs are shared by the
// whole process, so the fixture sets them up and puts the routing back.
CGXDomesticPolicy AllAt(int v)
{
    CGXDomesticPolicy p;
    for (int32_t& s : p.slider)
        s = v;
    return p;
}

TEST(DomesticPolicy, ModifiersAtTheMiddleAndTheEnds)
{
    struct Case {
        const char* name;
        float (P::*get)() const;
        float at5, at0, at10;
    };
    // Each column moves all eight sliders together, so a modifier fed by several of them shows
    // their sum. Land morale reaches 0.7 here, of which the land slider alone gives 0.5, as the
    // next test shows; the other 0.2 comes from elsewhere.
    const Case cases[] = {
        {"infantry", &P::GetInfantryPriceModifier, 9, 12, 6},
        {"cavalry", &P::GetCavalryPriceModifier, 21, 31, 11},
        {"artillery", &P::GetArtilleryPriceModifier, 30, 20, 40},
        {"warships", &P::GetWarshipsPriceModifier, 50, 30, 70},
        {"galleys", &P::GetGalleysPriceModifier, 10, 7, 13},
        {"transports", &P::GetTransportsPriceModifier, 15, 10, 20},
        {"dip", &P::GetDIPModifier, 0, -2, 2},
        {"te", &P::GetTEModifier, 0, 10, -10},
        {"pe", &P::GetPEModifier, 0, 0, 0},
        {"rebel delay", &P::GetRebelDelay, 0, -6, 6},
        {"stability cost", &P::GetStabilityCostModifier, 1, 1.25f, 0.75f},
        {"war exhaustion max", &P::GetWarExhaustionMax, 10, 6, 14},
        {"tech cost", &P::GetTechCostModifier, 1, 1.25f, 0.75f},
        {"missionaries", &P::GetMissionariesModifier, 0, 2, -2},
        {"manpower", &P::GetManPowerModifier, 0, 0, 0},
        {"colonists", &P::GetColonistsModifier, 0, 5, -4},
        {"merchants", &P::GetMerchantsModifier, 0, 2, -2},
        {"trade refusal", &P::GetTradeRefusalDamageModifier, 0, -10, 10},
        {"merchant cost", &P::GetMerchantCostModifier, 1, 1.5f, 0.5f},
        {"shock", &P::GetShockModifier, 0, -1.25f, 1.25f},
        {"fire", &P::GetFireModifier, 0, -1.25f, 1.25f},
        {"siege", &P::GetSiegeModifier, 0, 1.25f, -1.25f},
        {"fortress", &P::GetFortressCostModifier, 25, 0, 50},
        {"land morale", &P::GetLandMoraleModifier, 0, -0.2f, 0.7f},
        {"naval morale", &P::GetNavalMoraleModifier, 0, 0.5f, 0},
        {"non-adjacent", &P::GetNonAdjacentModifier, 0, -10, 10},
        {"cot boost", &P::GetCOTBoost, 0.25f, 0.5f, 0},
    };
    const CGXDomesticPolicy mid = AllAt(5), low = AllAt(0), high = AllAt(10);
    for (const Case& c : cases) {
        EXPECT_NEAR((mid.*c.get)(), c.at5, 1e-5) << c.name;
        EXPECT_NEAR((low.*c.get)(), c.at0, 1e-5) << c.name;
        EXPECT_NEAR((high.*c.get)(), c.at10, 1e-5) << c.name;
    }
}

TEST(DomesticPolicy, TheLandSliderAlone)
{
    CGXDomesticPolicy naval = AllAt(5), land = AllAt(5);
    naval.slider[P::kLand] = 0;
    land.slider[P::kLand] = 10;
    // The two ends are not mirror images: the naval end gives 2 colonists, the land end takes 1.
    // With every slider at 0 or 10 the totals are 5 and -4, so the other sliders give or take 3.
    EXPECT_NEAR(naval.GetColonistsModifier(), 2.0f, 1e-5);
    // Naval morale gains at the naval end but loses nothing at the land end, where it stays at 0.
    EXPECT_NEAR(naval.GetNavalMoraleModifier(), 0.5f, 1e-5);
    EXPECT_NEAR(land.GetColonistsModifier(), -1.0f, 1e-5);  // halved
    EXPECT_NEAR(land.GetNavalMoraleModifier(), 0.0f, 1e-5);
    EXPECT_NEAR(land.GetLandMoraleModifier(), 0.5f, 1e-5);
}

TEST(DomesticPolicy, TagsKeysAndRange)
{
    struct Case {
        CGXTokenType tag;
        int slider;
    };
    // The date key is no slider, yet it maps to 5 just as land does. A caller therefore has to
    // pick out other tags before asking, since the result does not tell them apart.
    const Case cases[] = {{TOK_ARISTOCRACY, 0}, {TOK_CENTRALIZATION, 1}, {TOK_INNOVATIVE, 2}, {TOK_MERCANTILISM, 3},
                          {TOK_OFFENSIVE, 4},   {TOK_QUALITY, 6},        {TOK_SERFDOM, 7},    {TOK_LAND, 5},
                          {TOK_DATE, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(P::GetPolicyFromTag(c.tag), c.slider) << c.tag;
    EXPECT_STREQ(P::GetKey(5), "land");
    EXPECT_EQ(P::GetKey(8), nullptr);
    EXPECT_EQ(P::GetLeftName(-1), nullptr);
    EXPECT_EQ(P::GetRightName(8), nullptr);
    CGXDomesticPolicy p;
    p.SetPolicy(8, 3);  // outside the table: nothing changes
    // Values are clamped to the range, not refused: 15 is stored as 10 and -3 as 0. A slider
    // number outside 0 to 7 is ignored on writing and reads as 0.
    p.SetPolicy(0, 15);
    p.SetPolicy(1, -3);
    EXPECT_EQ(p.GetPolicy(0), 10);
    EXPECT_EQ(p.GetPolicy(1), 0);
    EXPECT_EQ(p.GetPolicy(8), 0);
}

class PolicyText : public CountryFixture {};

TEST_F(PolicyText, NamesAndEffectLines)
{
    EXPECT_STREQ(P::GetLeftName(P::kLand), "Naval");
    EXPECT_STREQ(P::GetRightName(P::kQuality), "Quality");
    // Getting the key itself back would mean that no text was found for it.
    EXPECT_STRNE(P::GetPolicyDescription(3), "POLICYDESC_3");

    CGXDomesticPolicy p = AllAt(5);
    // Two steps right of the middle. Artillery cost goes from 30 to 40 over five steps, so two
    // steps give +4.0; the fortress figure goes from 25 to 50 and stands at 35. Shock moves by
    // 0.25 a step, which makes 0.5.
    p.slider[P::kOffensive] = 7;
    const std::string off = p.GetPolicyEffectsDesc(P::kOffensive);
    // 0.5 and -0.5 are cut to 0, shown without a sign.
    for (const char* part : {"Artillery cost: +4.0", "Leaders' shock: 0", "Leaders' siege: 0", "Land morale: +0.08",
                             "Fortress cost: +35.0/percent"})
        EXPECT_NE(off.find(part), std::string::npos) << part << " in " << off;
    EXPECT_EQ(off.find("Leaders' shock: +"), std::string::npos);
    EXPECT_LT(off.find("Artillery"), off.find("shock"));

    p.slider[P::kAristocracy] = 10;
    p.slider[P::kCentralization] = 0;
    p.slider[P::kMercantilism] = 0;
    const std::string ari = p.GetPolicyEffectsDesc(P::kAristocracy);
    // Five steps of 1.4. The full change of -10 in the table above includes another slider's
    // share, which this text leaves out.
    EXPECT_NE(ari.find("Cavalry cost: -7.0"), std::string::npos) << ari;  // a minus of its own
    const std::string cen = p.GetPolicyEffectsDesc(P::kCentralization);
    // This slider's own share: with all sliders at 0 the cost modifier is 1.25, and 10 of those 25
    // percent belong here.
    EXPECT_NE(cen.find("Technology cost: +10 percent"), std::string::npos) << cen;
    const std::string mer = p.GetPolicyEffectsDesc(P::kMercantilism);
    // The modifier itself falls to -10 at the low end in the table above; it is the text that
    // stops at 0.
    EXPECT_NE(mer.find("Trade refusal damage: 0"), std::string::npos) << mer;  // never below 0
    EXPECT_STREQ(p.GetPolicyEffectsDesc(8), "");
    // Every slider's lines are all filled: no key is left showing.
    for (int s = 0; s < P::kSliders; ++s)
        EXPECT_EQ(std::string(p.GetPolicyEffectsDesc(s)).find("DOMESTIC_"), std::string::npos) << s;
}

TEST_F(PolicyText, RecordReadsClampsAndWritesBack)
{
    CGXDomesticPolicy p;
    auto parser = OpenRecord(
        "policy = { date = { day = 3 month = april year = 1510 } aristocracy = 15 land = -3 serfdom = 2 }");
    ASSERT_EQ(p.ParseFields(*parser), 0);
    // Reading clamps as SetPolicy does. Quality is absent from the record and keeps 5, the value a
    // new policy starts with.
    EXPECT_EQ(p.GetPolicy(P::kAristocracy), 10);
    EXPECT_EQ(p.GetPolicy(P::kLand), 0);
    EXPECT_EQ(p.GetPolicy(P::kSerfdom), 2);
    EXPECT_EQ(p.GetPolicy(P::kQuality), 5);
    const std::string written = WriteRecord(TOK_POLICY, p.GetScript());
    // The date comes first, then the sliders by number, not in the order in which they were read.
    const char* order[] = {"date", "aristocracy", "centralization", "innovative", "mercantilism",
                           "offensive", "land", "quality", "serfdom"};
    size_t at = 0;
    for (const char* key : order) {
        const size_t next = written.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " in " << written;
        at = next;
    }
    CGXDomesticPolicy back;
    auto again = OpenRecord(written);
    ASSERT_EQ(back.ParseFields(*again), 0);
    for (int s = 0; s < P::kSliders; ++s)
        EXPECT_EQ(back.GetPolicy(s), p.GetPolicy(s)) << s;
    // The date key carries nextBoost, so the waiting time survives a saved game.
    EXPECT_TRUE(back.nextBoost == p.nextBoost);

    auto other = OpenRecord("policy = { army = 3 }");
    EXPECT_NE(FatalOf([&] { p.ParseFields(*other); }).find("unknown lhs in policy"), std::string::npos);
    // A block cut off before its closing brace is fatal here, not a quiet end.
    auto open = OpenRecord("policy = { land = 3");
    EXPECT_NE(FatalOf([&] { p.ParseFields(*open); }).find("end of file"), std::string::npos);
}

// ---------------------------------------------------------------- the chain

struct Sent {
    int type;
    int to;
    bool operator==(const Sent& o) const { return type == o.type && to == o.to; }
};
// Lets a failed comparison print a chain such as 130->5 instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Sent& s) { return os << s.type << "->" << s.to; }

// The hook is a plain function with no object of its own, so its logs are static and outlive a
// test; whoever reads them has to clear them first.
std::vector<Sent>& Processed()
{
    static std::vector<Sent> list;
    return list;
}
std::vector<CGXPolicyEventData>& Requests()
{
    static std::vector<CGXPolicyEventData> list;
    return list;
}

// Takes the place of the normal processing of events: logs the event, then routes it on, except
// for a policy request.
int RecordAndRoute(CGXEvent* e)
{
    const int type = static_cast<int>(e->GetType());
    if (type == 78)  // window refreshes are the handlers' own
        return RouteEvent(e);
    // Logged before routing, so an event stands ahead of those its handler sends: 130 comes before
    // 280.
    Processed().push_back({type, static_cast<int>(e->GetReceiver().number)});
    // A request is copied and stopped here, so a test of the sender sees just the request and no
    // change. Tests of the host's steps hand their request to a server's Update themselves, which
    // is why 279 is absent from their chains.
    if (type == _CGXEVT_REQ_CHANGE_POLICY_) {
        Requests().push_back(*static_cast<CGXPolicyEvent*>(e)->GetData());
        return 0;
    }
    return RouteEvent(e);
}

class PolicyChange : public CountryFixture {
protected:
    static constexpr int S = 5;
    PolicyChange()
    {
        SessionHooks::SetProcessHook(&RecordAndRoute);
        // Lets the routing find the country by its slot number; the 130 event is addressed to it
        // that way.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        c = Country(S);
        // Starts at 1 so that the price of a change can be read off as a drop to 0.
        c->m_pTechnology->stability.SetLevel(1);
        // After the country is made, so that events from the set-up do not count.
        Processed().clear();
        Requests().clear();
    }
    // The hooks hold for the whole process; left in place they would go on logging and looking up
    // countries in later tests.
    ~PolicyChange() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        InstallEventRouting();
    }
    // Runs one request through the host's steps and returns the events that followed. Update gives
    // 0 whether the request is accepted or refused, so callers judge by the list: empty means
    // refused.
    std::vector<Sent> Request(int slider, int value, int byEvent = 0)
    {
        Processed().clear();
        CGXPolicyEvent e(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
        e.GetData()->policy = slider;
        e.GetData()->value = value;
        e.GetData()->country = S;
        e.GetData()->byEvent = byEvent;
        CGXInvestmentServer server;
        EXPECT_EQ(server.Update(&e), 0);
        return Processed();
    }
    CGXCountry* c = nullptr;
};

TEST_F(PolicyChange, TheRequestGoesToTheInvestmentServer)
{
    c->ChangePolicy(P::kQuality, 6);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Processed(), (std::vector<Sent>{{279, 6}}));
    const CGXPolicyEventData& d = Requests()[0];
    EXPECT_EQ(d.receiver, INVESTMENT_SERVER);
    EXPECT_EQ(d.policy, P::kQuality);
    EXPECT_EQ(d.value, 6);
    EXPECT_EQ(d.country, S);
    EXPECT_EQ(static_cast<int>(d.byEvent), 0);
}

TEST_F(PolicyChange, HostTestsThenEveryMachineApplies)
{
    const std::vector<Sent> accepted{{130, S}, {280, S}};
    // The first change is free at once.
    EXPECT_TRUE(c->m_pPolicy->CanBoost());
    EXPECT_EQ(Request(P::kLand, 4), accepted);
    EXPECT_EQ(c->GetPolicy(P::kLand), 4);
    EXPECT_EQ(c->GetStability(), 0);
    // Today plus one year: no boost again until ten years from now.
    EXPECT_FALSE(c->m_pPolicy->CanBoost());
    gpTimer->SetDate(CDate(30, 11, 1509));
    EXPECT_FALSE(c->m_pPolicy->CanBoost());
    // The cheat lifts the waiting time without changing the stored date. It is a static flag and
    // has to go back to 0, or the refusals below would be accepted.
    CGXCheats::_isFreePolicy = 1;
    EXPECT_TRUE(c->m_pPolicy->CanBoost());
    CGXCheats::_isFreePolicy = 0;

    // While waiting: stability -2 or better and a value of at most 10.
    EXPECT_EQ(Request(P::kLand, 11), std::vector<Sent>{});
    EXPECT_EQ(Request(P::kLand, 3), accepted);
    EXPECT_EQ(c->GetPolicy(P::kLand), 3);
    // One below the limit of -2: the kind of request that just passed is now refused, and the
    // slider stays at 3.
    c->m_pTechnology->stability.SetLevel(-3);
    EXPECT_EQ(Request(P::kLand, 2), std::vector<Sent>{});
    EXPECT_EQ(c->GetPolicy(P::kLand), 3);
    // A historical event skips the test and the waiting time.
    const CDate before = c->m_pPolicy->nextBoost;
    EXPECT_EQ(Request(P::kLand, 2, 1), accepted);
    EXPECT_EQ(c->GetPolicy(P::kLand), 2);
    // The change by event leaves the date alone, so it neither uses up nor delays the country's
    // own next free change.
    EXPECT_TRUE(c->m_pPolicy->nextBoost == before);

    // Once the waiting time is over, 11 passes and is stored as 10.
    gpTimer->SetDate(CDate(0, 0, 1520));
    ASSERT_TRUE(c->m_pPolicy->CanBoost());
    EXPECT_EQ(Request(P::kLand, 11), accepted);
    EXPECT_EQ(c->GetPolicy(P::kLand), 10);
    // An unknown slider or country costs nothing.
    gpTimer->SetDate(CDate(0, 0, 1540));
    // 1540 lies more than ten years after the change of 1520, so the waiting time cannot be what
    // stops these requests.
    EXPECT_EQ(Request(8, 5), std::vector<Sent>{});
    CGXCountry::_pCountry[S] = nullptr;
    EXPECT_EQ(Request(P::kLand, 5), std::vector<Sent>{});
    // The slot is filled again so that code running after this test body finds the country where
    // the fixture put it.
    CGXCountry::_pCountry[S] = c;
}

// In play the request reaches the host's steps through the server object.
TEST_F(PolicyChange, TheServerObjectHandsTheRequestOn)
{
    CGXInvestmentServer investment;
    // The server object reaches the investment server through this global. It points to a local
    // variable here, so it is set before Update and cleared before the test ends.
    gGlobal.m_pInvestmentServer = &investment;
    CGXServer server;
    CGXPolicyEvent e(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
    e.GetData()->policy = P::kOffensive;
    e.GetData()->value = 6;
    e.GetData()->country = S;
    e.GetData()->byEvent = 0;
    server.Update(&e);
    gGlobal.m_pInvestmentServer = nullptr;
    EXPECT_EQ(Processed(), (std::vector<Sent>{{130, S}, {280, S}}));
    EXPECT_EQ(c->GetPolicy(P::kOffensive), 6);
}

TEST_F(PolicyChange, ClientsTestNothingButApplyTheResult)
{
    BecomeClient();
    EXPECT_EQ(Request(P::kLand, 4), std::vector<Sent>{});
    // Built by hand as the host would send it and given straight to the handler, since on a client
    // the request produces nothing.
    CGXPolicyEvent exec(_CGXEVT_EXEC_CHANGE_POLICY_, CGXID(kIdTypeCountry, S));
    exec.GetData()->policy = P::kSerfdom;
    exec.GetData()->value = -1;
    exec.GetData()->country = S;
    exec.GetData()->byEvent = 0;
    EXPECT_EQ(c->handleChangePolicy(&exec), 3);
    EXPECT_EQ(c->GetPolicy(P::kSerfdom), 0);
    // The client also moves its waiting time on, so its answer to CanBoost agrees with the host's.
    EXPECT_FALSE(c->m_pPolicy->CanBoost());
    exec.GetData()->policy = 9;  // outside the table: nothing changes
    // The handler returns 3 here as well, so its result does not tell whether a slider changed.
    EXPECT_EQ(c->handleChangePolicy(&exec), 3);
}

}  // namespace
}  // namespace nationstest
