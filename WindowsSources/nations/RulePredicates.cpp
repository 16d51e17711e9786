// The rule predicates: whether a country may take a diplomatic or economic
// action now. The windows ask them to enable their buttons, the computer
// player before it acts, and the host's servers again before they carry a
// request out. Conditions are tested in a fixed order; the first that fails
// answers 0. They read state and change nothing.
#include <algorithm>
#include <cmath>

#include <vector>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/Ledger.h"
#include "world/Loans.h"
#include "world/PeaceOffer.h"
#include "world/Religion.h"
#include "world/TechnologySet.h"
#include "world/War.h"
#include "world/Province.h"

namespace {

constexpr int kGiftState = 18, kGiftPersonal = 19, kIntroduction = 20;

// Both ends count, so 334 and 340 are ordinary slots.
bool IsSpecialSlot(CGXCountryID k) { return k >= 335 && k <= 339; }

// 0, a special slot, or an empty or foreign slot.
bool IsNoPartner(CGXCountryID k) { return k == 0 || IsSpecialSlot(k) || !CGXCountry::AtSlot(k); }

// Gives null when the country has no diplomacy object or k is out of range, so callers can refuse
// on null instead of checking the slot themselves. Slot 0 is inside the range and is not caught
// here.
const CGXDipRelation* Rel(const CGXCountry& c, CGXCountryID k)
{
    if (!c.m_pDiplomacy || k < 0 || k >= CGXCountry::kSlots)
        return nullptr;
    return &c.m_pDiplomacy->GetRelation(k);
}

// A missing relation reads as "not at war". Rules that need a real partner must therefore test Rel
// or AtSlot as well, since a bad slot passes here as peaceful.
bool AtWarWith(const CGXCountry& c, CGXCountryID k)
{
    const CGXDipRelation* r = Rel(c, k);
    return r && r->atWar;
}

// An alliance of the global list by its id; null when none (or when it is
// being removed).
CGXAlliance* AllianceById(const DynamicID& id)
{
    if (id == NOID)
        return nullptr;
    // The mark is read before the entry is dereferenced and again after the cast, so an entry
    // being removed is not handed out.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (a && !it.IsMarked() && a->GetID() == id)
            return a;
    }
    return nullptr;
}

// The first participant is the leader, so the order of the participant list carries meaning. An
// empty alliance gives 0, which no real country can equal.
CGXCountryID LeaderOf(const CGXAlliance& a) { return a.participants.IsEmpty() ? 0 : *a.participants.Begin(); }

// The alliance of that type that holds both countries.
CGXAlliance* AllianceWith(int type, CGXCountryID a, CGXCountryID b)
{
    // The list's own index by kind holds the same live alliances in order.
    if (const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(type)) {
        for (CGXAlliance* x : *ofType)
            if (x->IsParticipant(a) && x->IsParticipant(b))
                return x;
        // When the index exists its answer is final. The walk below runs only when OfType gives no
        // index.
        return nullptr;
    }
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* x = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (x && !it.IsMarked() && x->type == type && x->IsParticipant(a) && x->IsParticipant(b))
            return x;
    }
    return nullptr;
}

// The vassalisation alliance in which `lord` leads and `vassal` serves.
CGXAlliance* VassalisationOf(CGXCountryID lord, CGXCountryID vassal)
{
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* x = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        // The leader is itself a participant, so without the test lord != vassal a country would
        // be found as its own vassal.
        if (x && !it.IsMarked() && x->type == CGXAlliance::kVassal && LeaderOf(*x) == lord && lord != vassal &&
            x->IsParticipant(vassal))
            return x;
    }
    return nullptr;
}

// The war in which the two countries stand on opposite sides.
CGXWar* WarBetween(CGXCountryID a, CGXCountryID b)
{
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* w = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it);
        // A war that lacks either side is passed over before the sides are dereferenced below.
        if (!w || it.IsMarked() || !w->attackers || !w->defenders)
            continue;
        // Both ways round are tried, so the order of the two arguments does not matter.
        if ((w->attackers->IsParticipant(a) && w->defenders->IsParticipant(b)) ||
            (w->defenders->IsParticipant(a) && w->attackers->IsParticipant(b)))
            return w;
    }
    return nullptr;
}

// 0 stands for "no lord". Callers test lord != 0 && lord != someone, which lets free countries
// through and stops only those who serve a third party.
CGXCountryID LordOf(const CGXCountry& c)
{
    const CGXCountry* lord = c.m_pDiplomacy ? c.m_pDiplomacy->GetLordCountry() : nullptr;
    return lord ? lord->GetCountryID() : 0;
}

bool IsAVassal(const CGXCountry& c) { return LordOf(c) != 0; }

// Can be null even where HasMilitaryAlliance says yes, for instance while the alliance is marked
// for removal, so the result needs its own null test.
CGXAlliance* MilitaryAllianceOf(const CGXCountry& c)
{
    if (!c.m_pDiplomacy || !c.m_pDiplomacy->DoWeHaveAMilitaryAlliance())
        return nullptr;
    return AllianceById(c.m_pDiplomacy->GetMilitaryAllianceID());
}

bool HasMilitaryAlliance(const CGXCountry& c) { return c.m_pDiplomacy && c.m_pDiplomacy->DoWeHaveAMilitaryAlliance(); }

bool AtWarWithAnyParticipant(const CGXCountry& c, const CGXAlliance& a)
{
    for (CGXCountryID p : a.participants)
        if (AtWarWith(c, p))
            return true;
    return false;
}

// Two sources are asked: the relation table slot by slot, slot 0 included, and then AmIAtWar.
// Either one is enough to count as being at war.
bool AtWarWithAnybody(const CGXCountry& c)
{
    if (c.m_pDiplomacy)
        for (int k = 0; k < CGXCountry::kSlots; ++k)
            if (c.m_pDiplomacy->relation[k].atWar)
                return true;
    return c.AmIAtWar();
}

// A country without a capital counts as unknown, and CanWeSendDiplomats then refuses it. Our own
// slot is range-checked first because it indexes discoveredBy.
bool KnowsCapitalOf(const CGXCountry& c, CGXCountryID k)
{
    const CGXCountry* other = CGXCountry::AtSlot(k);
    const CProvince* capital = other ? other->GetCapitalProvince() : nullptr;
    const CGXCountryID me = c.GetCountryID();
    return capital && me >= 0 && me < CProvince::kCountries && capital->discoveredBy[me] != 0;
}

// The province map must exist before a slot can be looked up. Without it, or with an invalid id,
// the result is null and callers have to handle that.
CProvince* Province(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

// The religion table of a forced conversion: ours against theirs.
bool ConversionAllowed(int ours, int theirs)
{
    // Must stay ahead of the Orthodox test: an Orthodox country may convert a pagan one, though it
    // may convert nobody else.
    if (theirs == GXRELIGION_PAGAN)
        return true;
    if (ours == GXRELIGION_ORTHODOX || theirs == GXRELIGION_ORTHODOX)
        return false;
    // Works on a range of enum values, so a religion inserted between Protestant and Catholic
    // would be counted in this group.
    auto christianWest = [](int r) { return r >= GXRELIGION_PROTESTANT && r <= GXRELIGION_CATHOLIC; };
    auto muslim = [](int r) { return r == GXRELIGION_SUNNI || r == GXRELIGION_SHIITE; };
    // Both sides must belong to the same group: Protestant against Catholic passes, and so does
    // Sunni against Shiite.
    return (christianWest(ours) && christianWest(theirs)) || (muslim(ours) && muslim(theirs));
}

}  // namespace

// ------------------------------------------------------------ diplomat rule

int CGXCountry::CanWeSendDiplomats(CGXCountryID k) const
{
    // A stock of 0.995 counts as a whole diplomat, 0.98 does not. The waiver lifts only this test;
    // every condition below still applies.
    if (m_fDiplomats < 0.99f && !m_bEnvoyWaiver)
        return 0;
    // Slots are settled before anything is looked up by k, so the date array below is read only
    // for a slot that holds a country.
    if (k == 0 || IsSpecialSlot(k) || !AtSlot(k))
        return 0;
    if (!KnowsCapitalOf(*this, k))
        return 0;
    // Because our own slot is refused here, rules that end in this call need no test of their own
    // against k being ourselves.
    if (k == GetCountryID())
        return 0;
    // The stored day itself already counts: if sending is allowed from the 10th, the answer is 1
    // on the 10th and 0 on the 9th.
    return Today() >= m_adateAllowedToSend[k] ? 1 : 0;
}

// ------------------------------------------------ trade, access and gestures

int CGXCountry::CanAcceptTradeAgreement(CGXCountryID) const { return 1; }
// Answering an offer, unlike making one, asks for no diplomat and tests no state, so accepting and
// declining give 1 for any country.
int CGXCountry::CanDeclineTradeAgreement(CGXCountryID) const { return 1; }
int CGXCountry::CanAcceptMilitaryAccess(CGXCountryID) const { return 1; }
int CGXCountry::CanDeclineMilitaryAccess(CGXCountryID) const { return 1; }

// Shows the pattern of most rules here: conditions special to the action come first, then
// CanWeSendDiplomats adds the shared ones (diplomat in stock, real partner, known capital, waiting
// date). A refusal of trade on either side blocks the offer.
int CGXCountry::CanOfferTradeAgreement(CGXCountryID k) const
{
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || r->trade || AmIRefusedTrade(k) || AmIRefusingTrade(k) || r->refuseTrade)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanCancelTradeAgreement(CGXCountryID k) const
{
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || !r->trade)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanRefuseTrade(CGXCountryID k)
{
    // From here on a null relation is excluded, so the later lines may read r freely.
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || k == GetCountryID() || AmIRefusingTrade(k) || r->refuseTrade)
        return 0;
    // A standing trade agreement blocks the refusal, so it has to be cancelled first. A truce
    // blocks it too.
    if (!m_pTechnology->MayRefuseTrade() || m_bTradeRestrictions || DoWeHaveTruce(k) || r->trade)
        return 0;
    return CanWeSendDiplomats(k);
}

// The counterpart of CanRefuseTrade: there must be a refusal to lift, and either of the two
// records of it is enough. Technology and truce play no part in lifting one.
int CGXCountry::CanAllowTrade(CGXCountryID k)
{
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || k == GetCountryID() || !(AmIRefusingTrade(k) || r->refuseTrade) || m_bTradeRestrictions)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanAskForMilitaryAccess(CGXCountryID k) const
{
    if (!Rel(*this, k) || HasAccessWith(k) || AtWarWith(*this, k))
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanCancelMilitaryAccess(CGXCountryID k) const
{
    if (!Rel(*this, k) || !HasAccessWith(k))
        return 0;
    // Access cannot be given up while one of our units stands on the partner's land. The owner
    // decides, not the controller, so a province of theirs that somebody else occupies still
    // blocks it. Empty unit entries and invalid locations are passed over.
    const CGXCountry* other = AtSlot(k);
    for (CGXUnit* u : m_units) {
        const CProvince* p = u ? Province(u->GetLocation()) : nullptr;
        if (p && other && p->owner == other)
            return 0;
    }
    return CanWeSendDiplomats(k);
}

// Seen from the other side: what counts is whether they hold access with us, so their record is
// asked and not ours.
int CGXCountry::CanRevokeMilitaryAccess(CGXCountryID k) const
{
    const CGXCountry* other = AtSlot(k);
    if (!other || !other->HasAccessWith(GetCountryID()))
        return 0;
    return CanWeSendDiplomats(k);
}

// The price grows with the size modifier: at 1.5 the treasury must hold 15, and exactly 15 is
// enough. The rule only compares; it takes no money.
int CGXCountry::CanInsult(CGXCountryID k)
{
    if (!Rel(*this, k) || m_fTreasury < 10.0f * GetDiplomaticSizeModifer(k) || AtWarWith(*this, k))
        return 0;
    return CanWeSendDiplomats(k);
}

// A guarantee already given blocks a second one to the same country.
int CGXCountry::CanGuarantee(CGXCountryID k)
{
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || m_fTreasury < 100.0f * GetDiplomaticSizeModifer(k) || r->atWar || r->AmIGuaranteeing())
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanWarning(CGXCountryID k)
{
    if (!Rel(*this, k) || m_fTreasury < 100.0f * GetDiplomaticSizeModifer(k) || AtWarWith(*this, k))
        return 0;
    // A warning is recorded in the warned country's relation to us, so their diplomacy object is
    // read. If it is absent the answer is 0.
    const CGXCountry* other = AtSlot(k);
    if (!other || !other->m_pDiplomacy || other->m_pDiplomacy->GetRelation(GetCountryID()).AmIWarned())
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanClaimThrone(CGXCountryID k)
{
    const CGXDipRelation* r = Rel(*this, k);
    if (!r || m_fTreasury < 250.0f * GetDiplomaticSizeModifer(k) || r->atWar)
        return 0;
    // The dynastic tie is accepted from either record, the relation's flag or a dynastic alliance
    // holding both countries.
    if (!r->dynastic && !AllianceWith(CGXAlliance::kDynastic, GetCountryID(), k))
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanTryToModifyRelation(int action, CGXCountryID k)
{
    if (!Rel(*this, k) || AtWarWith(*this, k))
        return 0;
    // Actions outside the three listed keep factor 0 and are free. With a size modifier of 2, the
    // three prices become 200, 50 and 500.
    float factor = 0.0f;
    switch (action) {
    case kGiftPersonal: factor = 100.0f; break;
    case kIntroduction: factor = 25.0f; break;
    case kGiftState: factor = 250.0f; break;
    default: break;
    }
    // The test factor > 0 matters for free actions: without it a treasury below 0 would fail the
    // comparison with 0 and block them.
    if (factor > 0.0f && m_fTreasury < factor * GetDiplomaticSizeModifer(k))
        return 0;
    return CanWeSendDiplomats(k);
}

// ------------------------------------------------- war, alliances and vassals

int CGXCountry::CanWeDeclareWar(CGXCountryID k)
{
    if (k == 0 || k == kRebels || k == kPirates || k == kNatives)
        return 0;
    const CGXDipRelation* r = Rel(*this, k);
    // Stability -2 still allows war, -3 does not. Military access has to be cancelled before a
    // declaration, and a military ally cannot be attacked.
    if (!r || r->militaryAlliance || GetStability() < -2 || HasAccessWith(k) || k == GetCountryID())
        return 0;
    if (r->atWar || r->declaringWar || r->warAllies)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanCreateNewAlliance(CGXCountryID k) const
{
    if (k == 0 || IsSpecialSlot(k))
        return 0;
    const CGXDipRelation* r = Rel(*this, k);
    // An offer already under way blocks another one to the same country, as does a war that is
    // running or being declared.
    if (!r || r->offeringAlliance || r->atWar || r->declaringWar)
        return 0;
    return CanWeSendDiplomats(k);
}

// Neither side may already be in a military alliance.
int CGXCountry::CanWeOfferMilitary(CGXCountryID k) const
{
    if (k == 0 || IsSpecialSlot(k) || HasMilitaryAlliance(*this))
        return 0;
    const CGXCountry* other = AtSlot(k);
    if (!other || HasMilitaryAlliance(*other))
        return 0;
    // A vassal may ally only with its own lord. If k serves country 12, the offer passes when we
    // are 12 and fails when we are 40; if k serves nobody, anyone may ask.
    const CGXCountryID lord = LordOf(*other);
    if (lord != 0 && lord != GetCountryID())
        return 0;
    if (AtWarWith(*this, k))
        return 0;
    return CanWeSendDiplomats(k);
}

// Joining sends no diplomat, so this rule does not end in CanWeSendDiplomats and has to test the
// leader's slot and capital itself.
int CGXCountry::CanJoinAlliance(const DynamicID& id) const
{
    const CGXAlliance* a = AllianceById(id);
    if (!a)
        return 0;
    // The limit of one applies to military alliances only; membership in one does not stop a
    // country from joining another kind.
    if (a->type == CGXAlliance::kMilitary && HasMilitaryAlliance(*this))
        return 0;
    const CGXCountryID me = GetCountryID();
    if (a->IsParticipant(me) || !a->IsValid())
        return 0;
    // An alliance without participants yields leader 0, which IsNoPartner turns away.
    const CGXCountryID leader = LeaderOf(*a);
    if (IsNoPartner(leader))
        return 0;
    const CGXCountryID lord = LordOf(*this);
    // A vassal may join only an alliance that its own lord leads.
    if (lord != 0 && lord != leader)
        return 0;
    if (!KnowsCapitalOf(*this, leader) || leader == me)
        return 0;
    return AtWarWithAnyParticipant(*this, *a) ? 0 : 1;
}

int CGXCountry::CanInviteToAlliance(const DynamicID& id, CGXCountryID k) const
{
    const CGXAlliance* a = AllianceById(id);
    // Only the leader may invite. An ordinary member gets 0 even when the candidate would be
    // acceptable.
    if (!a || LeaderOf(*a) != GetCountryID())
        return 0;
    const CGXCountry* other = AtSlot(k);
    if (!other || HasMilitaryAlliance(*other) || !a->IsValid() || a->IsParticipant(k))
        return 0;
    const CGXCountryID lord = LordOf(*other);
    if (lord != 0 && lord != GetCountryID())
        return 0;
    // Concerns our own wars with members. Wars between the members and k are tested in
    // CanInviteToAlliances.
    if (AtWarWithAnyParticipant(*this, *a))
        return 0;
    return CanWeSendDiplomats(k);
}

// The general half of the invitation rule: we lead a military alliance, and none of its members is
// at war with k. Whether k itself is free to join is left to CanInviteToAlliance.
int CGXCountry::CanInviteToAlliances(CGXCountryID k) const
{
    if (!Rel(*this, k) || AtWarWith(*this, k) || !CanWeSendDiplomats(k))
        return 0;
    const CGXAlliance* a = MilitaryAllianceOf(*this);
    if (!a || LeaderOf(*a) != GetCountryID() || a->participants.IsEmpty())
        return 0;
    for (CGXCountryID p : a->participants) {
        const CGXCountry* member = AtSlot(p);
        if (member && AtWarWith(*member, k))
            return 0;
    }
    return CanWeSendDiplomats(k);
}

// Joins both halves: the general rule must hold, and at least one military alliance we lead must
// be able to take k.
int CGXCountry::CanInviteToOneOfOurAlliances(CGXCountryID k) const
{
    if (!CanInviteToAlliances(k))
        return 0;
    bool found = false;
    // The walk ends at the first fitting alliance, since one is enough.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd() && !found; it = it.Next()) {
        const auto* a = it.IsMarked() ? nullptr : dynamic_cast<const CGXAlliance*>(*it);
        if (a && !a->participants.IsEmpty() && LeaderOf(*a) == GetCountryID() &&
            a->type == CGXAlliance::kMilitary && CanInviteToAlliance(a->GetID(), k))
            found = true;
    }
    return found ? CanWeSendDiplomats(k) : 0;
}

int CGXCountry::CanBanFromAlliance(const DynamicID& id, CGXCountryID k) const
{
    const CGXAlliance* a = AllianceById(id);
    const CGXDipRelation* r = Rel(*this, k);
    if (!a || !r || !a->IsParticipant(k) || LeaderOf(*a) != GetCountryID())
        return 0;
    // Any one of the three grounds will do. m_pDiplomacy can be used directly because Rel gave a
    // relation, which it does only when that object exists.
    if (!r->permanentCB && !m_pDiplomacy->DoWeHavePermanentCBAgainst(k) && !r->HasAnyCasusBelli())
        return 0;
    // A country that is fighting a war beside us cannot be thrown out.
    if (r->warAllies)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanLeaveAlliance(const DynamicID& id, bool forced) const
{
    const CGXAlliance* a = AllianceById(id);
    if (!a)
        return 0;
    // War holds a country in its alliance unless the leaving is forced. Dynastic and vassal
    // alliances are exempt and may be left in wartime.
    if (!forced && AtWarWithAnybody(*this) && a->type != CGXAlliance::kDynastic && a->type != CGXAlliance::kVassal)
        return 0;
    if (!a->IsParticipant(GetCountryID()) || !a->honorers.IsEmpty())
        return 0;
    // Open offers bind only the leader: with two pending, the leader gets 0 and an ordinary member
    // gets 1.
    return a->pendingOffers == 0 || LeaderOf(*a) != GetCountryID() ? 1 : 0;
}

// k must be the leader of our alliance. A leader asking about itself gets 0 in the end, because
// CanWeSendDiplomats refuses our own slot.
int CGXCountry::CanBreakMilitaryAlliance(CGXCountryID k) const
{
    const CGXAlliance* a = MilitaryAllianceOf(*this);
    if (!a || !a->IsParticipant(GetCountryID()) || LeaderOf(*a) != k || !a->honorers.IsEmpty())
        return 0;
    // Passes forced as false, so the wartime test in CanLeaveAlliance applies.
    if (!CanLeaveAlliance(a->GetID(), false))
        return 0;
    return CanWeSendDiplomats(LeaderOf(*a));
}

int CGXCountry::CanWeOfferDynastic(CGXCountryID k) const
{
    if (k == 0 || IsSpecialSlot(k))
        return 0;
    const CGXCountry* other = AtSlot(k);
    const CGXDipRelation* r = Rel(*this, k);
    // A vassal cannot be offered a dynastic tie, whoever its lord is.
    if (!other || !r || r->atWar || IsAVassal(*other) || IsReligiousRestricts(k))
        return 0;
    if (r->dynastic || AllianceWith(CGXAlliance::kDynastic, GetCountryID(), k))
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanWeVassalize(CGXCountryID k) const
{
    if (k == 0 || IsSpecialSlot(k))
        return 0;
    const CGXCountry* other = AtSlot(k);
    const CGXDipRelation* r = Rel(*this, k);
    if (!other || !r || AtWarWithAnybody(*other) || IsAVassal(*other) || r->offeringAlliance)
        return 0;
    const CGXCountryID me = GetCountryID();
    // Both ties are required, and each may be proved by the relation's flag or by a live alliance
    // that holds the two countries.
    const bool dynastic = r->dynastic || AllianceWith(CGXAlliance::kDynastic, me, k);
    const bool military = r->militaryAlliance || AllianceWith(CGXAlliance::kMilitary, me, k);
    if (!dynastic || !military)
        return 0;
    // A relation value of exactly 190 passes, and so does a city income equal to theirs; only a
    // smaller one is refused.
    if (r->GetValue() < 190.0f || IsReligiousRestricts(k) || m_nCityIncome < other->m_nCityIncome)
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanCancelVassalization(CGXCountryID k) const
{
    // Stability 0 is enough here, -1 is not.
    if (!AtSlot(k) || DoWeHaveTruce(k) || GetStability() < 0)
        return 0;
    const bool ourLord = LordOf(*this) == k;
    if (!ourLord && IsOurVassal(k))
        return 0;
    return CanWeSendDiplomats(k);
}

int CGXCountry::CanWeAnnex(CGXCountryID k) const
{
    if (k == 0 || IsSpecialSlot(k))
        return 0;
    const CGXCountry* other = AtSlot(k);
    const CGXDipRelation* r = Rel(*this, k);
    // Rel has already range-checked k by the time it indexes m_abNeighbour, so keep the test of r
    // ahead of it.
    if (!other || !r || AtWarWithAnybody(*other) || !m_abNeighbour[k] || r->GetValue() < 190.0f)
        return 0;
    const CGXCountryID me = GetCountryID();
    if (!IsOurVassal(k) || IsReligiousRestricts(k))
        return 0;
    if (!r->militaryAlliance && !AllianceWith(CGXAlliance::kMilitary, me, k))
        return 0;
    const CGXCountryID lord = LordOf(*other);
    if (lord != 0 && lord != me)
        return 0;
    // Annexation has to wait ten years from the start of the vassalage: begun on 1 March 1500, it
    // passes from 1 March 1510. The date is a copy, so the alliance keeps its start date. When no
    // such alliance is found, there is no wait.
    if (const CGXAlliance* v = VassalisationOf(me, k)) {
        CDate tenYears = v->startDate;
        tenYears.AddYears(10);
        if (!(Today() >= tenYears))
            return 0;
    }
    return CanWeSendDiplomats(k);
}

// Works through a won war, so it needs no diplomat and no waiting date.
int CGXCountry::CanWeAnnexFromWar(CGXCountryID k) const
{
    if (!gpSettings || !gpSettings->GetWord(CSettings::kWordConqCapital))
        return 0;
    const CGXCountry* other = AtSlot(k);
    if (!other || !AtWarWith(*this, k))
        return 0;
    // A country with more than one city can be taken this way only if it is pagan; with one city
    // or none, religion does not matter.
    if (other->m_nCities > 1 && other->GetReligion() != GXRELIGION_PAGAN)
        return 0;
    const CProvince* capital = other->GetCapitalProvince();
    if (!capital || capital->controller != this)
        return 0;
    const CGXWar* w = WarBetween(GetCountryID(), k);
    // The score must reach 100; 99 is refused.
    if (!w || w->GetWarScore(GetCountryID(), GetCountryID(), k) < 100)
        return 0;
    return capital->controller == this ? 1 : 0;
}

int CGXCountry::CanForceReligionConversion(CGXCountryID k) const
{
    const CGXCountry* other = AtSlot(k);
    if (!AtWarWith(*this, k) || !other)
        return 0;
    const CGXWar* w = WarBetween(GetCountryID(), k);
    // A score of 50 is enough, half of what annexation from war asks for.
    if (!w || w->GetWarScore(GetCountryID(), GetCountryID(), k) < 50)
        return 0;
    if (!CGXReligion::IsDifferent(GetReligion(), other->GetReligion()))
        return 0;
    return ConversionAllowed(GetReligion(), other->GetReligion()) ? 1 : 0;
}

// A province named in one of our standing peace offers cannot be put into a second one. Offers
// made by other countries do not matter.
int CGXCountry::CanTransferProvince(int province) const
{
    for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* o = dynamic_cast<const CGXPeaceOffer*>(*it);
        if (!o || it.IsMarked() || o->from != GetCountryID())
            continue;
        // The count is held between 0 and the array's size, so a stored -1 reads nothing and an
        // oversized count cannot run past provinces.
        const int n = o->provinceCount < 0 ? 0 : std::min<int>(o->provinceCount, CGXPeaceOffer::kMaxProvinces);
        for (int i = 0; i < n; ++i)
            if (o->provinces[i] == province)
                return 0;
    }
    return 1;
}

int CGXCountry::HaveAccess(int province) const
{
    CProvince* p = Province(province);
    if (!p)
        return 0;
    // Every path step asks this, and each way in only reads: the cheap ones
    // are asked first, the walk of the vassal alliances last.
    const CGXCountry* owner = p->owner;
    // The test for a missing owner must come first, since the lines below dereference it.
    if (!owner || owner == this || p->controller == this || IsTordesillasProvince(*p))
        return 1;
    const CGXCountryID o = owner->GetCountryID();
    // Enemy land is open to us; war itself gives the right to enter.
    if (IsEnemy(o) || HasAccessWith(o))
        return 1;
    if (const CGXDipRelation* r = Rel(*this, o); r && r->warAllies)
        return 1;
    // An emperor at war may cross the provinces of the empire without an agreement.
    if (AmIAtWar() && IsEmperor() && p->empire)
        return 1;
    return IsOurVassal(o) ? 1 : 0;
}

// ------------------------------------------------------------------ economy

int CGXCountry::CanWeBoostTradeTechnology() const
{
    // The four boost rules share one price, and a treasury of exactly 200 is enough.
    return m_pTechnology->trade.CanBoost() && m_fTreasury >= 200.0f ? 1 : 0;
}

int CGXCountry::CanWeBoostInfraTechnology() const
{
    return m_pTechnology->infra.CanBoost() && m_fTreasury >= 200.0f ? 1 : 0;
}

int CGXCountry::CanWeBoostLandTechnology() const
{
    return m_fTreasury >= 200.0f && m_pTechnology->land.CanBoost() ? 1 : 0;
}

int CGXCountry::CanWeBoostNavalTechnology() const
{
    return m_fTreasury >= 200.0f && m_pTechnology->naval.CanBoost() ? 1 : 0;
}

int CGXCountry::CanTakeBankLoan() const
{
    // A country in debt with fewer than three loans may borrow whatever its income; the interest
    // test below is for everyone else.
    if (m_fTreasury < 0.0f && GetNumOfBankLoans() < 3)
        return 1;
    float owed = 0.0f;
    // Adds up the interest on running loans: an amount of 200 at interest 6 adds 200 * 6 / 1200 =
    // 1.
    for (CGXObj* o : m_loans)
        if (const auto* loan = dynamic_cast<const CGXLoan*>(o))
            owed += static_cast<float>(loan->amount) * static_cast<float>(loan->interest) / 1200.0f;
    auto* self = const_cast<CGXCountry*>(this);  // GetInterest reads only, but is not const
    const float fresh = GetLoanSize() * static_cast<float>(self->GetInterest()) / 1200.0f;
    const bool saved = gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved;
    // In a saved scenario with a ledger, last month's real income is used; otherwise the estimate
    // stands in for it.
    const float income = saved && m_pLedger ? m_pLedger->lastMonthTotalIncome : m_fEstimation;
    // Interest, the new loan's included, may take up to three quarters of income. With income 100,
    // a sum of 75 passes and 76 is refused.
    return 0.75f * income < fresh + owed ? 0 : 1;
}

int CGXCountry::IsSupportiveElector() const
{
    const CGXCountry* emperor = gGlobal.GetEmperor();
    if (!emperor || IsHeiligesReich() <= 0)
        return 0;
    const CGXDipRelation* r = Rel(*this, emperor->GetCountryID());
    // A relation value of exactly 100 with the emperor already counts as support.
    return r && r->GetValue() >= 100.0f ? 1 : 0;
}

// Gives a price, not a yes or no. The fraction is cut off, not rounded: at inflation 0.5 the
// product 37.5 becomes 37.
int CGXCountry::GetPrivateersCost() { return static_cast<int>(25.0f * (1.0f + GetInflation())); }
