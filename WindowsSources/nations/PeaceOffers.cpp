// Peace offers: a country sends its terms to the host, which prices them and
// broadcasts the offer under a new id; every machine keeps the same offer,
// counts the answers on it and punishes the refusal of a generous offer.
// Three rules say whether a new offer may be made between two sides.
#include <vector>

#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "windows/PlayerStandIns.h"
#include "world/Alliance.h"
#include "world/BaseVp.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/War.h"

namespace {

constexpr int kMessagePeaceReject = 42;

// Null when the id names no object and also when it names one of another class, so callers need a
// single test.
CGXPeaceOffer* ResolveOffer(const CGXID& id)
{
    return dynamic_cast<CGXPeaceOffer*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

CGXWar* ResolveWar(const CGXID& id) { return dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }

// The leader is simply the first participant. A null or empty side gives 0, which the callers here
// use as "no country".
CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : 0;
}

bool IsLocalPlayer(const CGXCountry* c) { return c && gpPlayer && static_cast<const CGXCountry*>(gpPlayer) == c; }

// Returns a reference, so a null side needs an empty list that outlives the call; hence the static
// one.
const CGXCountryList& Members(const CGXAlliance* a)
{
    static const CGXCountryList none;
    return a ? a->participants : none;
}

// A country not found among the attackers is counted as a defender, so the caller must pass one
// that takes part in the war. For two attackers against three defenders, an attacker gets ours = 2
// and theirs = 3. A missing side counts 0.
void SideCounts(const CGXWar& war, CGXCountryID country, int& ours, int& theirs)
{
    const bool attacking = war.attackers && war.attackers->IsParticipant(country);
    const CGXAlliance* mine = attacking ? war.attackers : war.defenders;
    const CGXAlliance* other = attacking ? war.defenders : war.attackers;
    ours = mine ? mine->participants.GetSize() : 0;
    theirs = other ? other->participants.GetSize() : 0;
}

}  // namespace

// Copies the terms of the offer into an event for the host. The offer passed in is neither listed
// nor deleted here, so it stays the caller's; the one that all machines share is built in
// handleCreatePeaceOffer under the id drawn here.
void CGXCountry::OfferPeace(CGXPeaceOffer* offer)
{
    if (!offer)
        return;
    // Must run before the terms are copied, since the event carries offer->score and isBetter is
    // worked out from it.
    offer->CalculateScore();
    CGXWar* war = ResolveWar(offer->war);
    if (!war)
        return;
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    const CGXCountryID self = GetCountryID();
    CList<int32_t> provinces, owners;
    const int count = offer->provinceCount < CGXPeaceOffer::kMaxProvinces ? offer->provinceCount
                                                                            : CGXPeaceOffer::kMaxProvinces;
    for (int i = 0; i < count; ++i) {
        const int id32 = offer->provinces[i];
        const CGXCountryID newOwner = offer->newOwners[i];
        if (IsAI() && CProvince::IsValidSlot(id32)) {
            // The computer never offers what a third country holds.
            const CProvince* p = CProvince::GetProvince(id32);
            // An owner of 0 stands for the side that gains: this country when it demands, else the
            // recipient. If country 5 demands a province of country 9, receiver is 5: the province
            // stays in the offer when 9 or 5 controls it and drops out when 12 does.
            const CGXCountryID receiver = newOwner != 0 ? newOwner : (offer->demanding ? self : offer->to);
            const CGXCountryID owner = p->owner ? p->owner->GetCountryID() : 0;
            const CGXCountryID controller = p->controller ? p->controller->GetCountryID() : 0;
            if (controller != owner && controller != receiver)
                continue;
        }
        // The two lists grow together, after the skip above, so that an index still pairs a
        // province with its new owner.
        provinces.Append(id32);
        owners.Append(newOwner);
    }
    auto* e = new CGXCreatePeaceOfferEvent(250, DIPLOMACY_SERVER, id, DynamicID(offer->war), self, offer->to,
                                           provinces, owners);
    CGXCreatePeaceOfferEventData& d = *e->GetData();
    d.country = self;
    d.value = offer->value;
    d.demanding = offer->demanding != 0;
    d.separateFrom = offer->separateFrom != 0;
    d.separateTo = offer->separateTo != 0;
    CGXCountry* receiving = AtSlot(offer->to);
    // A recipient that is already somebody's vassal cannot be made one again, so the term is
    // dropped and the rest of the offer stands.
    d.vassalisation = offer->vassalisation && !(receiving && receiving->m_pDiplomacy->AmIAVassal());
    d.access = offer->access != 0;
    d.score = offer->score;
    d.annexation = offer->annexation != 0;
    d.religion = offer->religion != 0;
    if (d.annexation)
        d.separateTo = 1;
    // These size tests come last on purpose: they override the separateTo that annexation has just
    // set. Annexing the sole member of a side sets it to 1 and then back to 0, because a lone
    // country is its whole side.
    int ours = 0, theirs = 0;
    SideCounts(*war, self, ours, theirs);
    if (ours < 2)
        d.separateFrom = 0;
    if (theirs < 2)
        d.separateTo = 0;
    d.cash = offer->cash;
    // Marks the generous offer whose refusal handleDeclinePeace punishes. A demand with value 50
    // counts when the score is 45 but not when it is 60; an offer that demands nothing needs just
    // a value above 40.
    d.isBetter = d.value > 40 && (!d.demanding || d.score < d.value) ? 1 : 0;
    ProcessToHostEvent(e);
}

// A country of 0 means the whole side. The result is also 1 when this country may not speak for a:
// a must be this country itself, or 0 with this country leading A. Callers therefore read 1 as "no
// new offer", not strictly as "one is pending".
int CGXCountry::IsPeaceOfferBetween(CGXCountryID a, CGXCountryID b, CGXAlliance* A, CGXAlliance* B, CGXID war)
{
    const CGXCountryID self = GetCountryID();
    CGXCountryList first, second;
    first.Append(a);
    second.Append(b);
    const CGXCountryList& ourMembers = Members(A);
    const CGXCountryList& theirMembers = Members(B);
    // The three kinds of pending offer: both separate, neither, exactly one.
    const CGXDiplomacy& d = *m_pDiplomacy;
    auto ListAgainstList = [&](const CGXCountryList& x, const CGXCountryList& y, const CGXID& w) {
        return d.DoesPeaceOfferExistBetween(x, y, w);
    };
    // The sides may be null, so this and the next helper test them before dereferencing and then
    // report no offer.
    auto AllianceAgainstAlliance = [&](const CGXAlliance* p, const CGXAlliance* q, const CGXID& w) {
        return p && q && d.DoesPeaceOfferExistBetween(*p, *q, w);
    };
    auto ListAgainstAlliance = [&](const CGXCountryList& x, const CGXAlliance* q, const CGXID& w) {
        return q && d.DoesPeaceOfferExistBetween(x, *q, w);
    };
    if (a == 0) {
        if (LeaderOf(A) != self)
            return 1;  // only the leader speaks for the whole side
        if (b == 0)
            return AllianceAgainstAlliance(A, B, war) || ListAgainstAlliance(theirMembers, A, war) ||
                   ListAgainstAlliance(ourMembers, B, war) || ListAgainstList(ourMembers, theirMembers, war);
        return ListAgainstAlliance(second, A, war) || AllianceAgainstAlliance(A, B, war) ||
               ListAgainstAlliance(ourMembers, B, war) || ListAgainstList(ourMembers, theirMembers, war);
    }
    if (a != self)
        return 1;
    if (b == 0)
        return ListAgainstAlliance(first, B, war) || AllianceAgainstAlliance(A, B, war) ||
               ListAgainstAlliance(theirMembers, A, war) || ListAgainstAlliance(ourMembers, B, war) ||
               ListAgainstList(ourMembers, theirMembers, war);
    // One country against another is the narrowest case: the member lists are not compared, so the
    // tests cover this pair, the enemy against our whole side, and side against side.
    return ListAgainstList(first, second, war) || ListAgainstAlliance(second, A, war) ||
           AllianceAgainstAlliance(A, B, war);
}

// The diplomat goes to the enemy country itself, or to the leader of its side when b is 0.
int CGXCountry::CanOfferPeace(CGXCountryID a, CGXCountryID b, CGXAlliance* A, CGXAlliance* B, CGXID war)
{
    if (IsPeaceOfferBetween(a, b, A, B, war))
        return 0;
    return CanWeSendDiplomats(b != 0 ? b : LeaderOf(B));
}

// The range test comes first because enemy indexes the relations; 0 is turned away too, as it
// would mean a whole side further down.
int CGXCountry::CanWeOfferPeace(CGXCountryID enemy)
{
    if (enemy <= 0 || enemy >= kSlots || !m_pDiplomacy->GetRelation(enemy).atWar)
        return 0;
    CGXWar* war = m_pDiplomacy->GetWarWith(enemy);
    if (!war)
        return 0;
    CGXAlliance* theirs = war->attackers->IsParticipant(enemy) ? war->attackers : war->defenders;
    CGXAlliance* ours = theirs == war->attackers ? war->defenders : war->attackers;
    return CanOfferPeace(GetCountryID(), enemy, ours, theirs, war->GetID());
}

int CGXCountry::handleCreatePeaceOffer(CGXCreatePeaceOfferEvent* e)
{
    const CGXCreatePeaceOfferEventData& d = *e->GetData();
    const DynamicID id(d.offer);
    // A second object under one id would break the registry: the first stays.
    if (CGXDynamicObject::GetObjectFromID(id))
        return 3;
    auto* offer = new CGXPeaceOffer;
    offer->Create(id);
    gGlobal.m_PeaceOfferList.Append(offer);
    offer->war = d.war;
    offer->from = d.from;
    offer->to = d.to;
    offer->value = d.value;
    offer->score = d.score;
    const int count = d.count < CGXPeaceOffer::kMaxProvinces ? d.count : CGXPeaceOffer::kMaxProvinces;
    for (int i = 0; i < count; ++i)
        offer->AddProvince(d.items[i].province, d.items[i].country);
    offer->demanding = d.demanding != 0;
    offer->cash = d.cash;
    offer->separateFrom = d.separateFrom != 0;
    offer->separateTo = d.separateTo != 0;
    offer->isBetter = d.isBetter != 0;
    offer->annexation = d.annexation != 0;
    offer->religion = d.religion != 0;
    offer->vassalisation = d.vassalisation != 0;
    offer->access = d.access != 0;
    // Run after the list of offers has changed, here on adding one and in handleDeclinePeace on
    // deleting one.
    CGXDipRelation::SetFlags();
    return 3;
}

// Counts the recipients, and so the answers to wait for: an offer put to three countries ends with
// offered at 3.
int CGXCountry::handleOfferPeace(CGXPeaceOfferEvent* e)
{
    if (CGXPeaceOffer* offer = ResolveOffer(e->GetData()->offer))
        ++offer->offered;
    return 3;
}

int CGXCountry::handleDeclinePeace(CGXPeaceOfferEvent* e)
{
    CGXPeaceOffer* offer = ResolveOffer(e->GetData()->offer);
    if (!offer)
        return 3;
    if (IsLocalPlayer(this)) {
        CGXCountry* to = AtSlot(offer->to);
        const char* name = to ? to->GetName() : "";
        gMessageHandler.ShowMessage(kMessagePeaceReject, offer->to, name, name, to ? to->m_nCapital : 0);
    }
    ++offer->declined;
    if (offer->isBetter) {
        // Refusing a generous offer costs the refuser.
        if (CGXCountry* refuser = AtSlot(e->GetData()->country2)) {
            // The refuser is taken from the event, not from this object. Each machine applies the
            // loss of stability and points, but the host alone makes the revolt check.
            refuser->DecreaseStability(1);
            refuser->m_baseVP.Add(BVP_PEACE, -25.0f);
            if (CGXGame::IsHost())
                refuser->DoRevoltCheck(2);
        }
    }
    // The last answer removes the offer: with 3 offered, 2 accepted and this 1 declined, 3 >= 3
    // holds. The pointer must not be used after that.
    if (offer->accepted + offer->declined >= offer->offered) {
        gGlobal.m_PeaceOfferList.Delete(offer);
        CGXDipRelation::SetFlags();
    }
    return 3;
}
