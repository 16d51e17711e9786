// The host's diplomacy server: every diplomatic request is checked again here
// against the world as the host sees it, and its outcome goes out as global
// events that every machine applies alike. A request that fails its checks
// produces nothing. The server keeps no state and does nothing on a client.
#include "foundation/Random.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/DipRelation.h"
#include "world/Province.h"

namespace {

CGXID CountryId(int32_t slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

CDate NextMonth()
{
    CDate d = gpTimer ? gpTimer->GetDate() : CDate();
    d.AddMonths(1);
    return d;
}

void UseDiplomat(int32_t actor) { ProcessGlobalEvent(new CGXGenericEvent(88, CountryId(actor))); }

CGXEvent* SendDate(int32_t actor, int32_t target)
{
    auto* e = new CGXSetAllowedToSendDateEvent(212, CountryId(actor));
    e->GetData()->country = target;
    e->GetData()->date = NextMonth();
    return e;
}

CGXTwoCountryEvent* TwoCountry(int type, int32_t t, int32_t s)
{
    auto* e = new CGXTwoCountryEvent(type, CountryId(t));
    e->GetData()->country1 = t;
    e->GetData()->country2 = s;
    return e;
}

CGXAnnexationEvent* Annexation(int type, int32_t to, int32_t annexer, int32_t annexed)
{
    auto* e = new CGXAnnexationEvent(type, CountryId(to));
    e->GetData()->annexer = annexer;
    e->GetData()->annexed = annexed;
    e->GetData()->annexFlag = 0;
    return e;
}

bool HasTradeAgreement(CGXCountry& t, int32_t s)
{
    return s >= 0 && s < CGXCountry::kSlots && t.m_pDiplomacy->GetRelation(s).trade != 0;
}

// A gesture of the server's own: the diplomat, the outcome, the sending date.
void SpendAndSend(int type, int32_t t, int32_t s, bool dateAtOnce)
{
    UseDiplomat(s);
    ProcessGlobalEvent(TwoCountry(type, t, s));
    if (dateAtOnce)
        ProcessGlobalEvent(SendDate(s, t));
    else
        PostGlobalEvent(SendDate(s, t));
}

// The two-country requests 299 to 311: the outcome type, whether the server
// spends the diplomat, and the trade-agreement state the target must be in
// (-1 none asked).
struct TwoCountryRule {
    int request;
    int outcome;
    bool diplomat;
    int tradeAgreement;
};
constexpr TwoCountryRule kTwoCountryRules[] = {
    {299, 312, true, -1},  {300, 313, true, -1},  {301, 314, true, 0},   {302, 315, true, 1},
    {303, 316, false, 0},  {304, 317, false, 0},  {305, 318, true, -1},  {306, 319, false, -1},
    {307, 320, false, -1}, {308, 321, true, -1},  {309, 322, true, -1},  {310, 323, true, -1},
    {311, 324, true, -1},
};

void TwoCountryRequest(const TwoCountryRule& rule, CGXTwoCountryEvent* e)
{
    const int32_t t = e->GetData()->country1;
    const int32_t s = e->GetData()->country2;
    CGXCountry* target = CGXCountry::AtSlot(t);
    if (!target || !CGXCountry::AtSlot(s))
        return;
    if (rule.tradeAgreement >= 0 && HasTradeAgreement(*target, s) != (rule.tradeAgreement == 1))
        return;
    if (rule.diplomat)
        SpendAndSend(rule.outcome, t, s, rule.request == 310);
    else
        ProcessGlobalEvent(TwoCountry(rule.outcome, t, s));
}

void TradeRequest(int outcome, CGXTradeEvent* e)
{
    const int32_t s = e->GetData()->country;
    const int32_t t = e->GetData()->other;
    if (!CGXCountry::AtSlot(s) || !CGXCountry::AtSlot(t))
        return;
    UseDiplomat(s);
    auto* out = new CGXTradeEvent(outcome, CountryId(s));
    out->GetData()->country = s;
    out->GetData()->other = t;
    ProcessGlobalEvent(out);
}

// The relation gestures: the server draws the change, the handler of 363
// moves relation and money.
void RelationRequest(CGXRelationEvent* e)
{
    const int32_t s = e->GetData()->country1;
    const int32_t t = e->GetData()->country2;
    CGXCountry* sender = CGXCountry::AtSlot(s);
    if (!sender || !CGXCountry::AtSlot(t))
        return;
    CGXDiplomacyServer::Discover(t, s);
    // The host prices the gesture itself: a relayed cost could pay the
    // sender (negative) or make the gesture free.
    float base = 0.0f, cost = 0.0f;
    switch (e->GetData()->action) {
    case 19:  // personal gift
        base = 50.0f;
        cost = sender->GetPersonalGiftCost(t);
        break;
    case 20:  // introduction
        base = 10.0f;
        cost = sender->GetIntroductionCost(t);
        break;
    case 18:  // state gift
        base = 100.0f;
        cost = sender->GetStateGiftCost(t);
        break;
    default:
        break;
    }
    const int r1 = GameRand() % 100;
    const int r2 = GameRand() % 3;
    const int d = sender->GetDIP();
    float change = base * static_cast<float>(r1);
    change *= 0.01f;
    change *= static_cast<float>(r2 + d - 1);
    change *= 0.33f;
    UseDiplomat(s);
    ProcessGlobalEvent(SendDate(s, t));
    auto* out = new CGXRelationEvent(363, CountryId(s));
    out->GetData()->change = change;
    out->GetData()->value = cost;
    out->GetData()->action = e->GetData()->action;
    out->GetData()->country1 = e->GetData()->country1;
    out->GetData()->country2 = e->GetData()->country2;
    ProcessGlobalEvent(out);
}

void AnnexationRequest(int type, CGXAnnexationEvent* e)
{
    const int32_t first = e->GetData()->annexer;
    const int32_t second = e->GetData()->annexed;
    switch (type) {
    case 237: {  // S offers T annexation
        CGXCountry* s = CGXCountry::AtSlot(first);
        if (s && CGXCountry::AtSlot(second) && s->CanWeAnnex(second))
            ProcessGlobalEvent(Annexation(257, second, first, second));
        break;
    }
    case 238: {  // S accepts O's offer
        CGXCountry* o = CGXCountry::AtSlot(first);
        if (o && CGXCountry::AtSlot(second) && o->CanWeAnnex(second))
            ProcessGlobalEvent(Annexation(258, first, first, second));
        break;
    }
    case 239:  // S declines O's offer
        if (CGXCountry::AtSlot(first) && CGXCountry::AtSlot(second))
            ProcessGlobalEvent(Annexation(259, first, first, second));
        break;
    default:
        break;
    }
}

}  // namespace

int CGXDiplomacyServer::Update(CGXEvent* event)
{
    if (!event || !CGXGame::IsHost())
        return 0;
    const int type = static_cast<int>(event->GetType());
    for (const TwoCountryRule& rule : kTwoCountryRules)
        if (rule.request == type) {
            TwoCountryRequest(rule, static_cast<CGXTwoCountryEvent*>(event));
            return 0;
        }
    switch (type) {
    case 237:
    case 238:
    case 239:
        AnnexationRequest(type, static_cast<CGXAnnexationEvent*>(event));
        break;
    case 255:
        TradeRequest(275, static_cast<CGXTradeEvent*>(event));
        break;
    case 256:
        TradeRequest(276, static_cast<CGXTradeEvent*>(event));
        break;
    case 362:
        RelationRequest(static_cast<CGXRelationEvent*>(event));
        break;
    default:
        break;
    }
    return 0;
}

void CGXDiplomacyServer::Discover(int32_t a, int32_t b)
{
    CGXCountry* known = CGXCountry::AtSlot(b);
    if (!known || a < 0 || a >= CGXCountry::kSlots)
        return;
    const int capital = known->m_nCapital;
    if (capital < 1 || capital > 2019 || CProvince::GetProvince(capital)->discoveredBy[a])
        return;
    const CGXID to = CountryId(a);
    auto* country = new CGXCountryEvent(292, to);
    country->GetData()->country = b;
    country->GetData()->flag = 1;
    ProcessGlobalEvent(country);
    auto* province = new CGXProvEvent(147, to);
    province->GetData()->province = capital;
    ProcessGlobalEvent(province);
}
