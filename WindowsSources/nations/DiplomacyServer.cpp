// The host's diplomacy server: every diplomatic request is checked again here
// against the world as the host sees it, and its outcome goes out as global
// events that every machine applies alike. A request that fails its checks
// produces nothing. The server keeps no state and does nothing on a client.
#include "nations/DiplomacyServer.h"

#include <cmath>
#include <vector>

#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/DiplomacyGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "world/Global.h"
#include "nations/CountryCreationInfo.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/War.h"

namespace {

// Does no range check: the cast turns a negative slot into a huge number instead of failing, so a
// caller that takes a slot from a request looks it up first.
CGXID CountryId(int32_t slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// With no timer running the month is counted from a default CDate.
CDate NextMonth()
{
    CDate d = gpTimer ? gpTimer->GetDate() : CDate();
    d.AddMonths(1);
    return d;
}

// Spending goes out as event 88 like any other outcome; the server lowers no count itself.
void UseDiplomat(int32_t actor) { ProcessGlobalEvent(new CGXGenericEvent(88, CountryId(actor))); }

// Only builds the event. The caller picks ProcessGlobalEvent or PostGlobalEvent for it, which is
// why it is returned rather than sent.
CGXEvent* SendDate(int32_t actor, int32_t target)
{
    auto* e = new CGXSetAllowedToSendDateEvent(212, CountryId(actor));
    e->GetData()->country = target;
    e->GetData()->date = NextMonth();
    return e;
}

// The target t is both the recipient and country1, the sender s is country2. The requests in
// kTwoCountryRules use the same order, so the pair passes through unswapped.
CGXTwoCountryEvent* TwoCountry(int type, int32_t t, int32_t s)
{
    auto* e = new CGXTwoCountryEvent(type, CountryId(t));
    e->GetData()->country1 = t;
    e->GetData()->country2 = s;
    return e;
}

// The recipient is separate from the pair because it changes with the step: 257 goes to the
// country to be annexed, 258 and 259 go back to the annexer.
CGXAnnexationEvent* Annexation(int type, int32_t to, int32_t annexer, int32_t annexed)
{
    auto* e = new CGXAnnexationEvent(type, CountryId(to));
    e->GetData()->annexer = annexer;
    e->GetData()->annexed = annexed;
    e->GetData()->annexFlag = 0;
    return e;
}

// A slot out of range counts as having no agreement, which keeps GetRelation from being called
// with a bad index.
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
    // 0 demands that no agreement exists yet, 1 that one does. So 301 is dropped between countries
    // that already have one, and 302 between countries that have none.
    int tradeAgreement;
};
// Each request has one row, since Update stops at the first match. Every outcome here is its
// request plus 13, as 299 gives 312 and 311 gives 324, but the code reads the number from the row
// and does not compute it.
constexpr TwoCountryRule kTwoCountryRules[] = {
    {299, 312, true, -1},  {300, 313, true, -1},  {301, 314, true, 0},   {302, 315, true, 1},
    {303, 316, false, 0},  {304, 317, false, 0},  {305, 318, true, -1},  {306, 319, false, -1},
    {307, 320, false, -1}, {308, 321, true, -1},  {309, 322, true, -1},  {310, 323, true, -1},
    {311, 324, true, -1},
};

// Turns one request into its outcome by the rule found in Update. Both countries must exist; the
// question, if there is one, is recorded before the outcome is sent, so that an answer finds it
// open.
void TwoCountryRequest(const TwoCountryRule& rule, CGXTwoCountryEvent* e)
{
    const int32_t t = e->GetData()->country1;
    const int32_t s = e->GetData()->country2;
    CGXCountry* target = CGXCountry::AtSlot(t);
    if (!target || !CGXCountry::AtSlot(s))
        return;
    // Both sides of the comparison are truth values. For 302 the rule asks 1: with no agreement
    // false differs from true and the request is dropped. A rule of -1 skips the test.
    if (rule.tradeAgreement >= 0 && HasTradeAgreement(*target, s) != (rule.tradeAgreement == 1))
        return;
    // An offer of a trade agreement or a request for access waits for the
    // target's answer.
    if (rule.outcome == 314)
        CGXOpenQuestions::Ask(CGXOpenQuestions::kTradeAgreement, t, s);
    else if (rule.outcome == 318)
        CGXOpenQuestions::Ask(CGXOpenQuestions::kAccess, t, s);
    // Rules without the diplomat (303, 304, 306 and 307) send the bare outcome, with no sending
    // date either. Of the others, 310 alone has its date processed at once; the rest post it.
    if (rule.diplomat)
        SpendAndSend(rule.outcome, t, s, rule.request == 310);
    else
        ProcessGlobalEvent(TwoCountry(rule.outcome, t, s));
}

// Here the first field is the acting country, unlike in the two-country requests, and the outcome
// is addressed to that country and not to the other one.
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
    // The target must know the sender before a gesture from it arrives; Discover sends nothing if
    // it already does.
    CGXDiplomacyServer::Discover(t, s);
    // The host prices the gesture itself: a relayed cost could pay the
    // sender (negative) or make the gesture free.
    float base = 0.0f, cost = 0.0f;
    // The action picks both the strength and the price. Any other action leaves both at 0, so the
    // events below still go out, but with no change and no cost.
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
    // The draws are made here once and only the result is sent, so the machines cannot disagree
    // about it.
    const int r1 = GameRand() % 100;
    const int r2 = GameRand() % 3;
    const int d = sender->GetDIP();
    // A state gift with r1 50, r2 1 and DIP 3 gives 100 * 50 * 0.01 = 50, times 1 + 3 - 1 = 3 is
    // 150, times 0.33 is 49.5. If r2 and DIP add up to less than 1 the factor is negative, and so
    // is the change.
    float change = base * static_cast<float>(r1);
    change *= 0.01f;
    change *= static_cast<float>(r2 + d - 1);
    change *= 0.33f;
    UseDiplomat(s);
    ProcessGlobalEvent(SendDate(s, t));
    auto* out = new CGXRelationEvent(363, CountryId(s));
    out->GetData()->change = change;
    // The host's own price, not the value that came with the request; the action and the two
    // countries are copied from it.
    out->GetData()->value = cost;
    out->GetData()->action = e->GetData()->action;
    out->GetData()->country1 = e->GetData()->country1;
    out->GetData()->country2 = e->GetData()->country2;
    ProcessGlobalEvent(out);
}

// In all three requests the first country is the one that annexes and the second the one to be
// annexed, whoever sent the request.
void AnnexationRequest(int type, CGXAnnexationEvent* e)
{
    const int32_t first = e->GetData()->annexer;
    const int32_t second = e->GetData()->annexed;
    switch (type) {
    case 237: {  // S offers T annexation
        CGXCountry* s = CGXCountry::AtSlot(first);
        if (s && CGXCountry::AtSlot(second) && s->CanWeAnnex(second)) {
            // Opened before 257 goes out, so the question is already there when the asked country
            // replies.
            CGXOpenQuestions::Ask(CGXOpenQuestions::kAnnexation, second, first);
            ProcessGlobalEvent(Annexation(257, second, first, second));
        }
        break;
    }
    case 238: {  // S accepts O's offer
        CGXCountry* o = CGXCountry::AtSlot(first);
        // CanWeAnnex is asked again on acceptance, because the world may have changed since the
        // offer was made.
        if (o && CGXCountry::AtSlot(second) && o->CanWeAnnex(second))
            ProcessGlobalEvent(Annexation(258, first, first, second));
        break;
    }
    // A refusal needs no CanWeAnnex: it must still reach the annexer when the annexation has
    // become impossible meanwhile.
    case 239:  // S declines O's offer
        if (CGXCountry::AtSlot(first) && CGXCountry::AtSlot(second))
            ProcessGlobalEvent(Annexation(259, first, first, second));
        break;
    default:
        break;
    }
}


// ------------------------------------------------------------ alliances

CGXAlliance* ResolveAlliance(const CGXID& id)
{
    // Null when nothing is registered under the id and also when the object is of another kind, so
    // one null test covers both.
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

CGXWar* ResolveWar(const CGXID& id) { return dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }

// The leader is whoever stands first in the participant list, so the list's order matters. An
// empty alliance yields 0, which callers must rule out by a size test before using the result as a
// country.
int32_t LeaderOf(const CGXAlliance& a) { return a.participants.IsEmpty() ? 0 : *a.participants.Begin(); }

// The recipient stands only in the event's address; country1 and the flag are sent as 0, and
// country2 carries the second country of the outcome.
CGXAllianceEvent* AllianceOutcome(int type, int32_t to, const CGXID& alliance, int32_t second)
{
    auto* e = new CGXAllianceEvent(type, CountryId(to));
    e->GetData()->country1 = 0;
    e->GetData()->alliance = alliance;
    e->GetData()->country2 = second;
    e->GetData()->flag = 0;
    return e;
}

// (a): the actor spends its diplomat, waits a month for the target, and the
// outcome is processed.
void SendThrough(int32_t actor, CGXEvent* outcome, int32_t target)
{
    // Takes over the outcome: it is deleted here if the actor does not exist and handed on
    // otherwise, so the caller must not touch it afterwards.
    CGXCountry* c = CGXCountry::AtSlot(actor);
    if (!c) {
        delete outcome;
        return;
    }
    c->SendDiplomaticEvent(outcome, target);
}

// Marks one direction only, the actor's relation to the other, and writes it straight into the
// host's relation record without an event. A missing actor or a bad slot is ignored.
void SetOfferingAlliance(int32_t actor, int32_t other)
{
    CGXCountry* c = CGXCountry::AtSlot(actor);
    if (c && other >= 0 && other < CGXCountry::kSlots)
        c->m_pDiplomacy->GetRelation(other).offeringAlliance = 1;
}

// As SetOfferingAlliance, but for a war about to be declared or joined.
void SetDeclaringWar(int32_t actor, int32_t other)
{
    CGXCountry* c = CGXCountry::AtSlot(actor);
    if (c && other >= 0 && other < CGXCountry::kSlots)
        c->m_pDiplomacy->GetRelation(other).declaringWar = 1;
}

// Brings the new member j into the wars that the admitting member a is fighting, one event 235 for
// each war. Only military alliances carry this duty. It runs after 261 has been processed.
void JoinWarsOfAlliance(const CGXAlliance& alliance, int32_t a, int32_t j)
{
    CGXCountry* joiner = CGXCountry::AtSlot(j);
    if (!joiner || alliance.type != CGXAlliance::kMilitary)
        return;
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* war = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it);
        // Marked entries and wars lacking a side are passed over. An empty side is refused too,
        // since LeaderOf would then name 0 as the enemy.
        if (!war || it.IsMarked() || !war->attackers || !war->defenders || war->attackers->participants.IsEmpty() ||
            war->defenders->participants.IsEmpty())
            continue;
        // A joiner already on either side is not added a second time.
        const bool inNeither = !war->attackers->IsParticipant(j) && !war->defenders->IsParticipant(j);
        CGXAlliance* side = nullptr;
        int32_t enemy = 0;
        if (war->attackers->IsParticipant(a) && inNeither) {
            side = war->attackers;
            enemy = LeaderOf(*war->defenders);
        } else if (war->defenders->IsParticipant(a) && inNeither) {
            side = war->defenders;
            enemy = LeaderOf(*war->attackers);
        } else {
            continue;
        }
        // Both sides are checked. If j fights a member of the side it would join, it would end up
        // beside its own enemy; if it fights the other side, the two are already at war.
        if (joiner->AmIAtWarWith(war->attackers->participants) || joiner->AmIAtWarWith(war->defenders->participants))
            continue;
        auto* join = new CGXWarEvent(235, CountryId(j));
        join->GetData()->war = war->GetID();
        // This field holds the side being joined, whichever it is: if a is a defender, the
        // defenders' id goes here. The other field stays NOID.
        join->GetData()->attackerAlliance = side->GetID();
        join->GetData()->defenderAlliance = NOID;
        join->GetData()->declarer = j;
        join->GetData()->target = enemy;
        ProcessGlobalEvent(join);
    }
}

void AllianceRequest(int type, CGXAllianceEvent* e)
{
    // A copy, so the request's values stay the same while the events below are being processed.
    const CGXAllianceEventData d = *e->GetData();
    if (type == 243)  // the invited country learns of the inviter first
        CGXDiplomacyServer::Discover(d.country1, d.country2);
    CGXAlliance* alliance = ResolveAlliance(d.alliance);
    if (!alliance)
        return;
    // Size and leader are taken before any outcome is processed, so the cases below judge the
    // alliance as it stood when the request came in.
    const int n = alliance->participants.GetSize();
    const int32_t leader = LeaderOf(*alliance);
    const int32_t s = d.country2;
    CGXCountry* actor = CGXCountry::AtSlot(s);
    switch (type) {
    case 240:  // dissolve: only the leader
        if (n >= 1 && actor && leader == s)
            SendThrough(s, AllianceOutcome(260, s, d.alliance, s), s);
        break;
    case 241: {  // A (inviter or admitting member) lets J join
        const int32_t a = d.country1;
        if (n < 1 || !actor || !actor->CanJoinAlliance(d.alliance))
            return;
        // The admission comes first, as the wars can be joined only on the strength of membership.
        ProcessGlobalEvent(AllianceOutcome(261, a, d.alliance, s));
        ProcessGlobalEvent(AllianceOutcome(229, a, d.alliance, s));
        // Looked up again because the two events just processed may have changed or removed the
        // alliance; the earlier pointer is not to be relied on here.
        if (CGXAlliance* still = ResolveAlliance(d.alliance))
            JoinWarsOfAlliance(*still, a, s);
        break;
    }
    case 242:  // leave; the flag marks a forced leave that spends a diplomat
        // CanLeaveAlliance gets 1 for a voluntary leave and 0 for a forced one. At least two
        // members are needed: a lone leader uses 240 to dissolve instead.
        if (n >= 2 && actor && actor->CanLeaveAlliance(d.alliance, d.flag == 0 ? 1 : 0)) {
            // The leader is both actor and target of the sending, while the outcome itself is
            // addressed to the leaver. The leaver's own diplomat is spent separately below.
            SendThrough(leader, AllianceOutcome(262, s, d.alliance, s), leader);
            if (d.flag != 0)
                UseDiplomat(s);
        }
        break;
    case 243: {  // S invites I
        const int32_t invited = d.country1;
        CGXCountry* i = CGXCountry::AtSlot(invited);
        // A dynastic alliance is not offered to a country that already has a dynastic tie with the
        // inviter. The slot test must come before GetRelation.
        if (!i || (alliance->type == CGXAlliance::kDynastic && s >= 0 && s < CGXCountry::kSlots &&
                   i->m_pDiplomacy->GetRelation(s).dynastic))
            return;
        if (n > 0 && i->CanJoinAlliance(d.alliance)) {
            SetOfferingAlliance(s, invited);
            // The question must be open before 263 is sent. It is keyed by the invited country and
            // the inviter, not by the alliance.
            CGXOpenQuestions::Ask(CGXOpenQuestions::kInvitation, invited, s);
            SendThrough(s, AllianceOutcome(263, invited, d.alliance, s), invited);
            ProcessGlobalEvent(AllianceOutcome(228, invited, d.alliance, s));
        }
        // With a lone founder a valid invitation sends 228 and then 229; with two or more members
        // it sends 228 alone.
        if (n <= 1)
            ProcessGlobalEvent(AllianceOutcome(229, invited, d.alliance, s));
        break;
    }
    case 244:  // S asks the leader to let it in
        // The size test also protects the leader used below, which would be 0 for an empty
        // alliance.
        if (n < 1 || !actor || !actor->CanJoinAlliance(d.alliance))
            return;
        CGXDiplomacyServer::Discover(leader, s);
        SetOfferingAlliance(s, leader);
        CGXOpenQuestions::Ask(CGXOpenQuestions::kApplication, leader, s);
        SendThrough(s, AllianceOutcome(264, leader, d.alliance, s), leader);
        ProcessGlobalEvent(AllianceOutcome(228, s, d.alliance, s));
        break;
    case 245: {  // S bans B
        const int32_t banned = d.country1;
        // Whether s has the right to ban is left wholly to CanBanFromAlliance; leadership is not
        // compared here.
        if (n >= 2 && actor && actor->CanBanFromAlliance(d.alliance, banned))
            SendThrough(s, AllianceOutcome(265, banned, d.alliance, s), banned);
        break;
    }
    case 246:  // S declines A's invitation
        if (n >= 1 && actor && actor->CanJoinAlliance(d.alliance)) {
            // In a refusal country1 is the inviter, so both events go back to it, with the
            // refusing country as the second.
            ProcessGlobalEvent(AllianceOutcome(266, d.country1, d.alliance, s));
            ProcessGlobalEvent(AllianceOutcome(229, d.country1, d.alliance, s));
        }
        break;
    case 247:  // S declines A's application
        if (n >= 1) {
            // Answered in the leader's name, whatever country2 says. The 229 that follows names
            // the applicant both as recipient and as second country.
            ProcessGlobalEvent(AllianceOutcome(267, d.country1, d.alliance, leader));
            ProcessGlobalEvent(AllianceOutcome(229, d.country1, d.alliance, d.country1));
        }
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ war and peace

void PeaceAnswer(int type, CGXPeaceOfferEvent* e)
{
    const CGXPeaceOfferEventData d = *e->GetData();
    CGXCountry* o = CGXCountry::AtSlot(d.country1);
    // An answer counts only while the two are still at war, so one that arrives after peace was
    // made does nothing. The slot test guards GetRelation.
    if (!o || d.country2 < 0 || d.country2 >= CGXCountry::kSlots || !o->m_pDiplomacy->GetRelation(d.country2).atWar)
        return;
    auto* out = new CGXPeaceOfferEvent(type == 248 ? 268 : 269, CountryId(d.country1));
    out->GetData()->country1 = d.country1;
    out->GetData()->offer = d.offer;
    out->GetData()->country2 = d.country2;
    ProcessGlobalEvent(out);
}

// Checks the declaration and prepares the war, but does not start it: 271 travels through
// SendThrough and takes effect when it is delivered.
void DeclareWar(CGXWarEvent* e)
{
    const int32_t s = e->GetData()->declarer;
    const int32_t t = e->GetData()->target;
    CGXCountry* attacker = CGXCountry::AtSlot(s);
    if (!attacker || !attacker->CanWeDeclareWar(t))
        return;
    SetDeclaringWar(s, t);
    // The host hands out the ids of the war and its two alliances here, so every machine registers
    // the same objects under the same ids.
    const DynamicID attackers = CGXDynamicObject::GetUniqueDynamicID();
    const DynamicID defenders = CGXDynamicObject::GetUniqueDynamicID();
    const DynamicID war = CGXDynamicObject::GetUniqueDynamicID();
    auto* setup = new CGXWarEvent(271, CountryId(s));
    setup->GetData()->war = war;
    setup->GetData()->attackerAlliance = attackers;
    setup->GetData()->defenderAlliance = defenders;
    setup->GetData()->declarer = s;
    setup->GetData()->target = t;
    SendThrough(s, setup, t);
}

void HonourAnswer(int type, CGXHonorAllianceEvent* e)
{
    const CGXHonorAllianceEventData d = *e->GetData();
    CGXCountry* s = CGXCountry::AtSlot(d.country);
    // A country already at war with the enemy has nothing left to answer, so a repeated answer is
    // dropped once the war has begun.
    if (!s || d.enemy < 0 || d.enemy >= CGXCountry::kSlots || s->m_pDiplomacy->GetRelation(d.enemy).atWar)
        return;
    SetDeclaringWar(d.country, d.enemy);
    // The answering country is carried by the address; the country field itself is sent as 0.
    auto* out = new CGXHonorAllianceEvent(type == 252 ? 272 : 273, CountryId(d.country));
    out->GetData()->country = 0;
    out->GetData()->alliance = d.alliance;
    out->GetData()->side = d.side;
    out->GetData()->war = d.war;
    out->GetData()->enemy = d.enemy;
    out->GetData()->caller = d.caller;
    ProcessGlobalEvent(out);
}

void SplitWar(CGXRequestSplitWarEvent* e)
{
    const CGXRequestSplitWarEventData d = *e->GetData();
    CGXWar* war = ResolveWar(d.war);
    // The order matters: country1 must be an attacker and country2 a defender. The same pair the
    // other way round is dropped.
    if (!war || !war->attackers || !war->defenders || !war->attackers->IsParticipant(d.country1) ||
        !war->defenders->IsParticipant(d.country2))
        return;
    auto* out = new CGXSplitWarEvent(231, CountryId(d.country1));
    CGXSplitWarEventData& o = *out->GetData();
    o.war = d.war;
    // Two new wars with two alliances each need six ids, all given out by the host so that the
    // machines agree on them.
    o.war1 = CGXDynamicObject::GetUniqueDynamicID();
    o.attackers1 = CGXDynamicObject::GetUniqueDynamicID();
    o.defenders1 = CGXDynamicObject::GetUniqueDynamicID();
    o.war2 = CGXDynamicObject::GetUniqueDynamicID();
    o.attackers2 = CGXDynamicObject::GetUniqueDynamicID();
    o.defenders2 = CGXDynamicObject::GetUniqueDynamicID();
    o.country1 = d.country1;
    o.country2 = d.country2;
    ProcessGlobalEvent(out);
}

// Participants of the alliance of the war that holds the country (the
// attacking one, else the defending one), and of the other.
void SideCounts(const CGXWar& war, int32_t country, int& ours, int& theirs)
{
    // A country found on neither side is counted as a defender, because only the attackers are
    // searched. A missing alliance counts as 0.
    const bool attacking = war.attackers && war.attackers->IsParticipant(country);
    const CGXAlliance* mine = attacking ? war.attackers : war.defenders;
    const CGXAlliance* other = attacking ? war.defenders : war.attackers;
    ours = mine ? mine->participants.GetSize() : 0;
    theirs = other ? other->participants.GetSize() : 0;
}

// Rebuilds the offer from the request: the cash is limited, the separate-peace flags are settled,
// and score and war score are worked out here before 270 carries the terms to all. Then the
// receiver is asked by 236.
void CreatePeaceOffer(CGXCreatePeaceOfferEvent* e)
{
    const CGXCreatePeaceOfferEventData& d = *e->GetData();
    CGXWar* war = ResolveWar(d.war);
    if (!war)
        return;
    const int32_t o = d.country;
    const int32_t r = d.to;
    const int count = d.count;
    // The count comes from the sender, so it is held against both the limit and the real size of
    // the event before any item is read. This must stay ahead of the loop.
    if (count > CGXPeaceOffer::kMaxProvinces || e->GetDataSize() < CGXCreatePeaceOfferEventData::kVariable.DataSize(count))
        return;
    CList<int32_t> provinces, owners;
    for (int i = 0; i < count; ++i) {
        provinces.Append(d.items[i].province);
        owners.Append(d.items[i].country);
    }
    // NaN, infinite, zero and negative sums all become 0, which also skips the limit below.
    float cash = std::isfinite(d.cash) && d.cash > 0.0f ? d.cash : 0.0f;
    if (cash > 0.0f) {
        CGXPeaceSide side;
        // The payer is the receiver when the offer makes demands and the offerer otherwise; its
        // side decides the limit. If 500 is asked and the side can pay 200, the offer carries 200.
        side.country = d.demanding == 1 ? r : o;
        side.separate = d.demanding == 1 ? d.separateTo : d.separateFrom;
        side.updateSideFromWar(war);
        const int most = CGXPeaceOffer::GetMaxCashFromPeaceSide(side);
        if (static_cast<float>(most) < cash)
            cash = static_cast<float>(most);
    }
    int ours = 0, theirs = 0;
    SideCounts(*war, o, ours, theirs);
    // A side of one country cannot make a separate peace, so its flag is dropped. With more
    // members any nonzero value becomes 1.
    const int32_t separateFrom = ours <= 1 ? 0 : (d.separateFrom != 0);
    const int32_t separateTo = theirs <= 1 ? 0 : (d.separateTo != 0);

    // The host prices the terms and takes the war score itself, so no
    // sender can forge an offer that punishes its refusal.
    auto* terms = new CGXPeaceOffer;
    terms->war = d.war;
    terms->from = d.from;
    terms->to = d.to;
    for (int i = 0; i < count; ++i)
        terms->AddProvince(d.items[i].province, d.items[i].country);
    terms->cash = cash;
    terms->demanding = d.demanding != 0;
    terms->religion = d.religion != 0;
    terms->access = d.access != 0;
    terms->vassalisation = d.vassalisation != 0;
    // Reads the fields set above, so it must come after the last of them. The object serves only
    // this calculation and is deleted at once.
    terms->CalculateScore();
    const int32_t score = terms->score;
    delete terms;
    // A separate peace passes the single country on that side; 0 stands for the whole side.
    const int32_t value = war->GetWarScore(d.from, separateFrom ? d.from : 0, separateTo ? d.to : 0);
    // At a war score of 60 a demand scored 50 gives 1 and one scored 60 gives 0. At 40 or less the
    // result is 0 whatever the terms; an offer without demands needs only the war score.
    const int32_t isBetter = value > 40 && (d.demanding == 0 || score < value) ? 1 : 0;

    auto* out = new CGXCreatePeaceOfferEvent(270, CountryId(o), DynamicID(d.offer), DynamicID(d.war), d.from, d.to,
                                             provinces, owners);
    CGXCreatePeaceOfferEventData& x = *out->GetData();
    x.country = o;
    x.demanding = d.demanding;
    x.cash = cash;
    x.value = value;
    x.score = score;
    x.separateFrom = separateFrom;
    x.separateTo = separateTo;
    x.isBetter = isBetter;
    x.annexation = d.annexation != 0;
    x.religion = d.religion != 0;
    x.vassalisation = d.vassalisation != 0;
    x.access = d.access != 0;
    // 270 carries the terms while 236 names the offer by its id alone, so 270 must go first.
    ProcessGlobalEvent(out);

    UseDiplomat(o);
    // Opened before 236 is posted, so that the receiver's reply finds its question.
    CGXOpenQuestions::Ask(CGXOpenQuestions::kPeaceOffer, r, o);
    auto* offer = new CGXPeaceOfferEvent(236, CountryId(r));
    offer->GetData()->country1 = 0;
    offer->GetData()->offer = d.offer;
    offer->GetData()->country2 = o;
    PostGlobalEvent(offer);
    PostGlobalEvent(SendDate(o, r));
}

// ------------------------------------------------------------ liberation

constexpr int32_t kRebels = 339;

void Liberate(CGXTwoCountryEvent* e)
{
    const int32_t v = e->GetData()->country1;
    const int32_t l = e->GetData()->country2;
    // v must be a valid slot with no country in it yet, as it is about to be created; l must
    // exist.
    if (!CGXCountry::AtSlot(l) || v <= 0 || v >= CGXCountry::kSlots || CGXCountry::AtSlot(v))
        return;
    std::vector<int32_t> taken;
    for (auto it = gGlobal.m_CreationInfo[v].minimum.Begin(); !it.IsEnd(); it = it.Next()) {
        const int id = *it;
        // Checked before GetProvince, so ids outside 1 to 2019 in the list are skipped.
        if (id < 1 || id > 2019)
            continue;
        const CProvince* p = CProvince::GetProvince(id);
        const int32_t owner = p->owner ? p->owner->GetCountryID() : 0;
        const int32_t controller = p->controller ? p->controller->GetCountryID() : 0;
        // Land the liberator owns is released if the liberator or the rebels hold it. A province
        // occupied by anyone else stays behind.
        if (owner == l && (controller == l || controller == kRebels))
            taken.push_back(id);
    }
    // Without any land the country is not created, and neither are the alliance and the relation
    // that follow.
    if (taken.empty())
        return;
    // The event is sized for the number of provinces, so the list must be complete before this
    // point.
    auto* create = new CGXCreateCountryEvent(205, CountryId(l), static_cast<int>(taken.size()));
    create->GetData()->country = v;
    create->GetData()->from = l;
    create->GetData()->count = static_cast<uint16_t>(taken.size());
    for (size_t i = 0; i < taken.size(); ++i)
        create->GetData()->provinces[i] = taken[i];
    // Which of them the liberator holds is asked before the new country
    // takes them over: afterwards it holds them itself.
    std::vector<int32_t> held;
    for (int32_t id : taken) {
        const CProvince* p = CProvince::GetProvince(id);
        if (p->controller && p->controller->GetCountryID() == l)
            held.push_back(id);
    }
    ProcessGlobalEvent(create);
    // Control follows creation, since 141 is addressed to the new country. If 10 and 11 are
    // released and rebels hold 11, only 10 gets the event.
    for (int32_t id : held) {
        auto* control = new CGXProvEvent(141, CountryId(v));
        control->GetData()->province = id;
        ProcessGlobalEvent(control);
    }
    // The alliance is created under this id first, with the liberator as founder; 261 then brings
    // the new country in by the same id.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    auto* alliance = new CGXCreateAllianceEvent(227, CountryId(l));
    alliance->GetData()->alliance = id;
    alliance->GetData()->founder = l;
    alliance->GetData()->date = gpTimer ? gpTimer->GetDate() : CDate();
    alliance->GetData()->kind = CGXAlliance::kVassal;
    ProcessGlobalEvent(alliance);
    ProcessGlobalEvent(AllianceOutcome(261, l, id, v));
    auto* relation = new CGXRelationEvent(363, CountryId(l));
    // Fixed values sent straight as 363: no draw and no diplomat, unlike a gift asked for through
    // RelationRequest. The value field is the cost there, so -50 is a negative cost.
    relation->GetData()->change = 400.0f;
    relation->GetData()->value = -50.0f;
    relation->GetData()->action = 18;
    relation->GetData()->country1 = static_cast<uint16_t>(l);
    relation->GetData()->country2 = static_cast<uint16_t>(v);
    ProcessGlobalEvent(relation);
}

}  // namespace

// The two-country table is searched first, the switch handles the rest, and the result is 0 on
// every path. The casts trust the type number to match the event's class. The request itself is
// only read and never deleted here.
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
    case 230:
        SplitWar(static_cast<CGXRequestSplitWarEvent*>(event));
        break;
    case 240:
    case 241:
    case 242:
    case 243:
    case 244:
    case 245:
    case 246:
    case 247:
        AllianceRequest(type, static_cast<CGXAllianceEvent*>(event));
        break;
    case 248:
    case 249:
        PeaceAnswer(type, static_cast<CGXPeaceOfferEvent*>(event));
        break;
    case 250:
        CreatePeaceOffer(static_cast<CGXCreatePeaceOfferEvent*>(event));
        break;
    case 251:
        DeclareWar(static_cast<CGXWarEvent*>(event));
        break;
    case 252:
    case 253:
        HonourAnswer(type, static_cast<CGXHonorAllianceEvent*>(event));
        break;
    case 326:
        Liberate(static_cast<CGXTwoCountryEvent*>(event));
        break;
    // Other types fall through without effect, so events that are no diplomatic requests may be
    // passed in.
    default:
        break;
    }
    return 0;
}

// Makes a learn of b. Whether it already does is judged by b's capital alone, so a second call
// after the capital has been discovered sends nothing.
void CGXDiplomacyServer::Discover(int32_t a, int32_t b)
{
    CGXCountry* known = CGXCountry::AtSlot(b);
    if (!known || a < 0 || a >= CGXCountry::kSlots)
        return;
    const int capital = known->m_nCapital;
    // The range test comes before GetProvince. A country without a valid capital is not announced
    // at all.
    if (capital < 1 || capital > 2019 || CProvince::GetProvince(capital)->discoveredBy[a])
        return;
    // Both events are addressed to the learning country: 292 names the country, 147 its capital
    // province.
    const CGXID to = CountryId(a);
    auto* country = new CGXCountryEvent(292, to);
    country->GetData()->country = b;
    country->GetData()->flag = 1;
    ProcessGlobalEvent(country);
    auto* province = new CGXProvEvent(147, to);
    province->GetData()->province = capital;
    ProcessGlobalEvent(province);
}
