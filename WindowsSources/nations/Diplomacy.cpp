/*
 * Answers who is allied, at war, a vassal or refusing trade, partly from the owner's relation
 * records, indexed by country slot, and partly by walking the global alliance, war and peace offer
 * lists. The walks pass over marked entries, and an alliance's leader is its first participant.
 * Flags such as warAllies and atWar are read from the records as they stand, so a change to the
 * alliance list has to be followed by CGXDipRelation::SetFlags, as CancelDynasticAlliance does.
 * Update drives the periodic work on the records. The CGXCountry queries near the end go through
 * the country's m_pDiplomacy or walk the alliance list themselves.
 */
#include "nations/Diplomacy.h"

#include <cmath>
#include <memory>

#include "foundation/Parser.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "session/EventClasses.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "nations/CountryCreationInfo.h"
#include "military/CombatServer.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/DiplomacyHelpers.h"
#include "world/PeaceOffer.h"
#include "world/War.h"

namespace {

constexpr int kDynastic = CGXAlliance::kDynastic, kVassal = CGXAlliance::kVassal, kMilitary = CGXAlliance::kMilitary;

// Null means "skip this entry". The mark is tested before the pointer is read, so callers need a
// single null test.
CGXAlliance* AllianceAt(const CList<CGXObj*>::Iterator& it)
{
    return it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
}

// The first live alliance of the global list of that type for which the
// test holds.
template <class F>
CGXAlliance* FirstAlliance(int type, F&& test)
{
    // A vector from OfType, even an empty one, settles the question here; only a null answer leads
    // to the walk over the whole list. Neither the type nor the mark is tested on this path, so it
    // relies on the index holding only live alliances of that type.
    if (const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(type)) {
        for (CGXAlliance* a : *ofType)
            if (test(*a))
                return a;
        return nullptr;
    }
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        CGXAlliance* a = AllianceAt(it);
        if (a && a->type == type && test(*a))
            return a;
    }
    return nullptr;
}

// The order of participants carries meaning: the first one leads. The 0 for an empty alliance is
// itself a number within the slot range, so the queries that compare the leader with a country's
// own ID test for emptiness first.
CGXCountryID LeaderOf(const CGXAlliance& a) { return a.participants.IsEmpty() ? 0 : *a.participants.Begin(); }

DynamicID IdOf(const CGXAlliance* a) { return a ? a->GetID() : DynamicID(NOID); }

// Without scenario information the game counts as a new one.
bool IsSavedGame() { return gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved != 0; }

}  // namespace

CGXDiplomacy::CGXDiplomacy(CGXCountry* owner) : owner(owner) { Init(); }

// The -1 given without an owner fails Valid, which keeps it from being used as an index where that
// test is made.
CGXCountryID CGXDiplomacy::Self() const { return owner ? owner->GetCountryID() : -1; }

// ------------------------------------------------------------ lifecycle

void CGXDiplomacy::Init()
{
    for (int k = 0; k < kSlots; ++k) {
        relation[k].owner = owner;
        relation[k].Init(k);
    }
}

int CGXDiplomacy::ParseFields(CGXParser& parser)
{
    int r;
    // Only 1 means another statement was read. Of the values that end the loop, -1 is passed on as
    // a failure and the rest become 0.
    while ((r = parser.NextBlockStatement()) == 1) {
        const bool block = parser.GetRhs().type == TOK_LBRACE;
        if (parser.GetLhs().type != TOK_RELATION) {
            // A plain statement is skipped; a block of unknown meaning
            // cannot be stepped over safely.
            if (block)
                parser.ParseError("Diplomacy : Unexpected field");
            continue;
        }
        if (!block)
            parser.ParseError("No left curly");
        // The slot is known only once the block has been read, so the block goes into a record of
        // its own first. If it fails, the slot it was meant for stays untouched, while relations
        // read before it remain.
        auto fresh = std::make_unique<CGXDipRelation>();
        fresh->owner = owner;
        if (fresh->ParseFields(parser) == -1)
            return -1;
        const CGXCountryID k = Valid(fresh->country) ? fresh->country : 0;
        CGXDipRelation& slot = relation[k];
        slot = *fresh;
        // Country and owner are set again after the assignment so that the record agrees with its
        // index. A parsed country of -1, for example, lands in slot 0 and must then say 0. A
        // second block for the same slot replaces the first.
        slot.country = k;
        slot.owner = owner;
    }
    return r == -1 ? -1 : 0;
}

CLScript* CGXDiplomacy::GetScript() const
{
    auto* list = new CLSList;
    for (int k = 0; k < kSlots; ++k) {
        const CGXDipRelation& r = relation[k];
        // A slot without a country is not written, whatever its record holds.
        if (!CGXCountry::AtSlot(k))
            continue;
        // The value is written to three decimals: one that writes as 0.000
        // reads back as nothing and says nothing.
        const bool says = std::fabs(r.value) >= 0.0005f || r.refuseTrade || r.HasAnyCasusBelli() || r.trade ||
                          r.access || r.warned.year > 0 || r.guaranteed.year > 0;
        if (says)
            list->Append(new CLSymbol(TOK_RELATION, r.GetScript()));
    }
    return list;
}

int CGXDiplomacy::Update(CGXEvent* event)
{
    // A null event becomes type 0, which is neither of the two types handled, so it leaves at the
    // test below.
    const int type = event ? static_cast<int>(event->GetType()) : 0;
    if (type != _CGXEVT_TIMER_MONTH_ && type != _CGXEVT_GAME_STARTED_)
        return 0;
    if (type == _CGXEVT_GAME_STARTED_) {
        // ParseFields does not set the at-war flag, so it is rebuilt from the records for saved
        // and new games alike.
        Validate();
        if (!IsSavedGame())
            FixRelations();
    }
    // Both events reach this step, a saved game's start included; only the reset of the self value
    // below is held back there.
    CGXDipRelation::MonthlyCasusBelli(relation, kSlots);
    // The month puts a country's feeling for itself back to the top. A
    // saved game's start keeps what was saved, so the loaded game is the
    // one that was saved until its next month.
    const CGXCountryID self = Self();
    const bool savedStart = type == _CGXEVT_GAME_STARTED_ && IsSavedGame();
    if (Valid(self) && !savedStart)
        relation[self].SetValue(CGXDipRelation::kMax);
    return 0;
}

void CGXDiplomacy::Validate()
{
    // Cleared first, so that the flag drops once no existing country's record says war any more.
    m_bAtWar = 0;
    for (int k = 0; k < kSlots; ++k)
        if (CGXCountry::AtSlot(k) && relation[k].atWar)
            m_bAtWar = 1;
}

void CGXDiplomacy::FixRelations()
{
    for (CGXDipRelation& r : relation)
        r.Fix();
}

// ------------------------------------------------- questions on the records

CDate CGXDiplomacy::GetExpiryDateOfCB(CGXCountryID k) const
{
    // The far date is both the starting minimum and the answer for "none". With temporary entries
    // expiring in 1520 and 1515, the first lowers it to 1520 and the second to 1515.
    CDate earliest(1, 1, 9999);
    if (!Valid(k))
        return earliest;
    for (auto it = relation[k].casusBelli.Begin(); !it.IsEnd(); it = it.Next()) {
        // The cast gives null for an empty entry or another kind of object, so one test below
        // covers these and the marked entries.
        const auto* cb = it.IsMarked() ? nullptr : dynamic_cast<const CGXCasusBelli*>(*it);
        if (cb && cb->IsTemporary() && earliest > cb->expiryDate)
            earliest = cb->expiryDate;
    }
    return earliest;
}

bool CGXDiplomacy::AmIRefusingTrade(CGXCountryID k) const
{
    if (!Valid(k))
        return false;
    // The owner's restrictions outrank the single record. For the owner itself they do not count,
    // and its own record decides.
    if (owner && owner->m_bTradeRestrictions && k != Self())
        return true;
    return relation[k].refuseTrade != 0;
}

bool CGXDiplomacy::AmIRefusedTrade(CGXCountryID k) const
{
    const CGXCountry* other = diplo::Country(k);
    // The question is read from the other side: it is k's record towards our slot that counts, so
    // our own slot must be valid before it serves as the index.
    const CGXCountryID self = Self();
    if (!other || !Valid(self))
        return false;
    if (other->m_bTradeRestrictions && k != self)
        return true;
    return other->m_pDiplomacy->relation[self].refuseTrade != 0;
}

bool CGXDiplomacy::DoIRefuseAnyOneTrade() const
{
    if (owner && owner->m_bTradeRestrictions)
        return true;
    for (const CGXDipRelation& r : relation)
        if (r.refuseTrade)
            return true;
    return false;
}

// ---------------------------------------------- questions on the global lists

CGXAlliance* CGXDiplomacy::GetMilitaryAllianceWith(CGXCountryID k) const
{
    const CGXCountryID self = Self();
    // Membership is all that is asked, so with k equal to the owner this finds the first military
    // alliance the owner belongs to.
    return FirstAlliance(kMilitary, [&](const CGXAlliance& a) { return a.IsParticipant(self) && a.IsParticipant(k); });
}

bool CGXDiplomacy::DoWeHaveAMilitaryAlliance() const { return GetMilitaryAllianceID() != NOID; }

DynamicID CGXDiplomacy::GetMilitaryAllianceID() const
{
    const CGXCountryID self = Self();
    return IdOf(FirstAlliance(kMilitary, [&](const CGXAlliance& a) { return a.IsParticipant(self); }));
}

DynamicID CGXDiplomacy::GetMilitaryAllianceID(CGXCountryID k) const { return IdOf(GetMilitaryAllianceWith(k)); }

DynamicID CGXDiplomacy::GetVassalizationWith(CGXCountryID k) const
{
    const CGXCountryID self = Self();
    // The match holds whichever of the two leads, so the result does not tell lord from vassal;
    // IsOurVassal and GetLordCountry do that.
    return IdOf(FirstAlliance(kVassal, [&](const CGXAlliance& a) { return a.IsParticipant(self) && a.IsParticipant(k); }));
}

DynamicID CGXDiplomacy::GetDynasticAllianceWith(CGXCountryID k) const
{
    const CGXCountryID self = Self();
    return IdOf(FirstAlliance(kDynastic, [&](const CGXAlliance& a) { return a.IsParticipant(self) && a.IsParticipant(k); }));
}

CGXWar* CGXDiplomacy::GetWarWith(CGXCountryID k) const
{
    const CGXCountryID self = Self();
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* w = it.IsMarked() || !*it ? nullptr : (*it)->AsWar();
        // A war lacking either side cannot be matched, and both pointers are read below.
        if (!w || !w->attackers || !w->defenders)
            continue;
        // The two must stand on opposite sides, in either role; fellow attackers or fellow
        // defenders do not match.
        if ((w->attackers->IsParticipant(self) && w->defenders->IsParticipant(k)) ||
            (w->defenders->IsParticipant(self) && w->attackers->IsParticipant(k)))
            return w;
    }
    return nullptr;
}

void CGXDiplomacy::SetLastBattleDateOfWarsWith(const CGXCountryList& others, const CDate& date) const
{
    // The countries still without their war, in list order; a longer list
    // than a battle ever has asks war by war.
    constexpr int kPending = 32;
    CGXCountryID pending[kPending];
    int count = 0;
    for (CGXCountryID k : others) {
        if (!CGXCountry::AtSlot(k))
            continue;
        // Reached only when a 33rd existing country turns up. No war has been dated yet at that
        // point, so the slower way starts again from the head of the list and nothing is lost.
        if (count == kPending) {
            for (CGXCountryID j : others)
                if (CGXCountry::AtSlot(j))
                    if (CGXWar* war = GetWarWith(j))
                        war->lastBattleDate = date;
            return;
        }
        pending[count++] = k;
    }
    const CGXCountryID self = Self();
    // The walk ends as soon as every pending country has found its war.
    for (auto it = gGlobal.m_WarList.Begin(); count > 0 && !it.IsEnd(); it = it.Next()) {
        auto* w = it.IsMarked() || !*it ? nullptr : (*it)->AsWar();
        if (!w || !w->attackers || !w->defenders)
            continue;
        // The owner's side is worked out once per war, and wars without the owner are dropped
        // before the pending countries are tried.
        const bool attacking = w->attackers->IsParticipant(self), defending = w->defenders->IsParticipant(self);
        if (!attacking && !defending)
            continue;
        // The first war found for a country is its war: it leaves the list.
        int kept = 0;
        // Countries that found no war here are moved to the front of the same array. The write
        // index never passes the read index, so no unread entry is overwritten: from 5, 9, 12 with
        // 9 matched, 5 and 12 remain and the count becomes 2. Removing a matched country keeps a
        // later war from being dated for it, which is how the result agrees with GetWarWith.
        for (int i = 0; i < count; ++i) {
            const CGXCountryID k = pending[i];
            if ((attacking && w->defenders->IsParticipant(k)) || (defending && w->attackers->IsParticipant(k)))
                w->lastBattleDate = date;
            else
                pending[kept++] = k;
        }
        count = kept;
    }
}

DynamicID CGXDiplomacy::GetWarID(CGXCountryID k) const
{
    const CGXWar* w = GetWarWith(k);
    return w ? w->GetID() : DynamicID(NOID);
}

bool CGXDiplomacy::IsOurVassal(CGXCountryID k) const
{
    const CGXCountryID self = Self();
    return FirstAlliance(kVassal, [&](const CGXAlliance& a) {
               // The owner has to lead the vassalage; being a member beside k is not enough.
               return !a.participants.IsEmpty() && LeaderOf(a) == self && a.IsParticipant(k);
           }) != nullptr;
}

// This rests on the lord being found as a country, so a vassalage whose leader yields no country
// object counts as none.
bool CGXDiplomacy::AmIAVassal() const { return GetLordCountry() != nullptr; }

CGXCountry* CGXDiplomacy::GetLordCountry() const
{
    const CGXCountryID self = Self();
    // Here the owner is a member but not the leader. If several vassalages fit, the first one
    // found decides.
    const CGXAlliance* a = FirstAlliance(kVassal, [&](const CGXAlliance& al) {
        return !al.participants.IsEmpty() && LeaderOf(al) != self && al.IsParticipant(self);
    });
    return a ? diplo::Country(LeaderOf(*a)) : nullptr;
}

bool CGXDiplomacy::AreWeAllied(CGXCountryID k) const
{
    if (!Valid(k))
        return false;
    const CGXDipRelation& r = relation[k];
    // The record's flags are tried before the alliance list is walked.
    if (r.dynastic || r.militaryAlliance || r.warAllies || IsOurVassal(k))
        return true;
    // Vassalage counts in both directions, so the lord is an ally too. Two vassals of one lord are
    // not allied through that alone: the lord's ID is compared with k and nothing else.
    if (const CGXCountry* lord = GetLordCountry())
        return lord->GetCountryID() == k;
    return false;
}

namespace {

// Walks the live peace offers of the war.
template <class F>
bool AnyOffer(const CGXID& war, F&& test)
{
    for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* o = it.IsMarked() ? nullptr : dynamic_cast<const CGXPeaceOffer*>(*it);
        if (o && o->war == war && test(*o))
            return true;
    }
    return false;
}

}  // namespace

bool CGXDiplomacy::DoesPeaceOfferExistBetween(const CGXCountryList& x, const CGXCountryList& y, const CGXID& war) const
{
    return AnyOffer(war, [&](const CGXPeaceOffer& o) {
        // Both ends must be separate countries. Which list made the offer does not matter, as both
        // directions are tried.
        if (!o.separateFrom || !o.separateTo)
            return false;
        return (x.Contains(o.from) && y.Contains(o.to)) || (x.Contains(o.to) && y.Contains(o.from));
    });
}

bool CGXDiplomacy::DoesPeaceOfferExistBetween(const CGXAlliance& p, const CGXAlliance& q, const CGXID& war) const
{
    // A whole alliance is represented in an offer by its leader, so only the two leaders are
    // compared with the offer's ends.
    const CGXCountryID lp = LeaderOf(p), lq = LeaderOf(q);
    return AnyOffer(war, [&](const CGXPeaceOffer& o) {
        if (o.separateFrom || o.separateTo)
            return false;
        return (o.from == lp && o.to == lq) || (o.from == lq && o.to == lp);
    });
}

bool CGXDiplomacy::DoesPeaceOfferExistBetween(const CGXCountryList& x, const CGXAlliance& q, const CGXID& war) const
{
    const CGXCountryID lq = LeaderOf(q);
    return AnyOffer(war, [&](const CGXPeaceOffer& o) {
        // Exactly one end may be separate. Comparing with 0 first makes the flags count as yes or
        // no, so two different nonzero values still read as the same answer.
        if ((o.separateFrom != 0) == (o.separateTo != 0))
            return false;
        // The separate end must be in the list and the other end must lead the alliance; the flag
        // tells which end is which.
        if (o.separateFrom)
            return x.Contains(o.from) && o.to == lq;
        return x.Contains(o.to) && o.from == lq;
    });
}

// ------------------------------------------------------------------ changes

void CGXDiplomacy::CancelDynasticAlliance(CGXCountryID k)
{
    const CGXCountryID self = Self();
    CGXObjectList& list = gGlobal.m_AllianceList;
    for (auto it = list.Begin(); !it.IsEnd();) {
        // The next position is taken before the alliance can be deleted, since deleting removes
        // the entry the iterator stands on.
        auto next = it.Next();
        CGXAlliance* a = AllianceAt(it);
        if (a && a->type == kDynastic && a->IsParticipant(self) && a->IsParticipant(k)) {
            if (list.IsLocked()) {
                // A walk holds the list, perhaps inside this very alliance:
                // empty it, and its own update dissolves it afterwards.
                a->participants.RemoveAll();
                a->honorers.RemoveAll();
            } else {
                list.Delete(a);
            }
        }
        it = next;
    }
    // Rebuilt once after the whole walk, even when no alliance matched.
    CGXDipRelation::SetFlags();
}

void CGXDiplomacy::CancelAlliances(CGXCountryID k)
{
    // Asked for by the war's handlers, which run on every machine: the
    // host's own handler sends the requests, a client's copy would be a
    // second request for a country not its own, which the host refuses.
    // The other machines learn of each leave after the handler; the host
    // acts on the requests there too, so the rest of the handler (the
    // flags and the armies that may stay) sees the same alliances
    // everywhere.
    if (!owner || !CGXGame::IsHost())
        return;
    const CGXCountryID self = Self();
    // The type is not tested, so vassalages and dynastic alliances shared with k are asked for as
    // well as military ones.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (CGXAlliance* a = AllianceAt(it); a && a->IsParticipant(self) && a->IsParticipant(k))
            owner->LeaveAllianceAfterThisEvent(a);
}

// ----------------------------------------------------- the country's queries

bool CGXCountry::IsAllied(CGXCountryID k) const { return m_pDiplomacy && m_pDiplomacy->AreWeAllied(k); }

// Narrower than IsAllied: a dynastic or military alliance alone does not make a friend, nor does
// being k's vassal. A country is its own friend even when it has no diplomatic part.
bool CGXCountry::IsFriend(CGXCountryID k) const
{
    if (k == GetCountryID())
        return true;
    if (!m_pDiplomacy || k < 0 || k >= kSlots)
        return false;
    return m_pDiplomacy->relation[k].warAllies != 0 || m_pDiplomacy->IsOurVassal(k);
}

bool CGXCountry::IsVassal(CGXCountryID k) const { return m_pDiplomacy && m_pDiplomacy->IsOurVassal(k); }

bool CGXCountry::IsOurVassal(CGXCountryID k) const { return IsVassal(k); }

CGXCountry* CGXCountry::GetLordCountry() const { return m_pDiplomacy ? m_pDiplomacy->GetLordCountry() : nullptr; }

bool CGXCountry::IsMilitaryAllied(CGXCountryID k) const
{
    return m_pDiplomacy && k >= 0 && k < kSlots && m_pDiplomacy->relation[k].militaryAlliance != 0;
}

bool CGXCountry::HasCB(CGXCountryID k) const
{
    if (!m_pDiplomacy || k < 0 || k >= kSlots)
        return false;
    const CGXDipRelation& r = m_pDiplomacy->relation[k];
    // Either source is enough: the permanent flag or an entry the record itself reports.
    return r.permanentCB != 0 || r.HasAnyCasusBelli();
}

bool CGXCountry::HasWarpact(CGXCountryID k) const
{
    return m_pDiplomacy && k >= 0 && k < kSlots && m_pDiplomacy->relation[k].warAllies != 0;
}

bool CGXCountry::HasAccessWith(CGXCountryID k) const { return m_pDiplomacy && m_pDiplomacy->HasAccessWith(k); }

bool CGXCountry::AmIRefusingTrade(CGXCountryID k) const { return m_pDiplomacy && m_pDiplomacy->AmIRefusingTrade(k); }

bool CGXCountry::AmIRefusedTrade(CGXCountryID k) const { return m_pDiplomacy && m_pDiplomacy->AmIRefusedTrade(k); }

bool CGXCountry::AmIAtWarWith(const CGXCountryList& list) const
{
    if (!m_pDiplomacy)
        return false;
    for (CGXCountryID k : list)
        if (CGXCountry::AtSlot(k) && m_pDiplomacy->relation[k].atWar)
            return true;
    return false;
}

int CGXCountry::HowManyAlliancesDoILead() const
{
    // Only military alliances count, and only those in which this country is the first
    // participant.
    const CGXCountryID self = GetCountryID();
    int n = 0;
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (const CGXAlliance* a = AllianceAt(it); a && a->type == kMilitary && !a->participants.IsEmpty() &&
                                                   LeaderOf(*a) == self)
            ++n;
    return n;
}

bool CGXCountry::DoWeLeadAllianceWith(CGXCountryID k) const
{
    const CGXCountryID self = GetCountryID();
    return FirstAlliance(kMilitary, [&](const CGXAlliance& a) {
               return !a.participants.IsEmpty() && LeaderOf(a) == self && a.IsParticipant(k);
           }) != nullptr;
}

bool CGXCountry::AreWeLeadersOfAnAlliances(CGXCountryID) const { return HowManyAlliancesDoILead() > 0; }

// Appends in slot order without clearing the list, so a caller who wants the allies alone passes
// an empty one. The country itself is included. Its lord is included only when the record marks it
// as a war ally.
void CGXCountry::AppendAllies(CGXCountryList& list) const
{
    const CGXCountryID self = GetCountryID();
    for (int k = 0; k < kSlots; ++k) {
        if (!_pCountry[k])
            continue;
        if (k == self || (m_pDiplomacy && m_pDiplomacy->relation[k].warAllies) || IsVassal(k))
            list.Append(k);
    }
}

void CGXCountry::BuildPossibleVassalList(CGXCountryList& list) const
{
    const CDate today = diplo::Today();
    for (int k = 0; k < kSlots; ++k) {
        // Only a slot that holds no country now can be set free as a new vassal.
        if (_pCountry[k])
            continue;
        const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[k];
        // The start day itself is excluded and so is the expiry day. With a window from 1 March to
        // 10 March, the slot qualifies from 2 March to 9 March.
        if (!(today > info.date) || today >= info.expiryDate)
            continue;
        // One fitting province of the minimum list is enough. The loop stops there, which also
        // keeps the slot from being appended twice.
        for (int id : info.minimum) {
            const CProvince* p = diplo::Province(id);
            if (!p || !p->hasCity || p->owner != this)
                continue;
            // The city object decides when there is one; otherwise the province's own colony flag
            // does.
            if (p->city ? p->city->isColony() : p->isColony != 0)
                continue;
            // A province held by rebels still counts as the owner's to give, but one occupied by
            // another country does not.
            if (p->controller == this || diplo::ControllerOf(p) == kRebels) {
                list.Append(k);
                break;
            }
        }
    }
}

bool CGXCountry::CanLiberateVassals() const
{
    CGXCountryList list;
    // Uses the same list that BuildPossibleVassalList gives, so the yes or no agrees with the
    // slots it offers.
    BuildPossibleVassalList(list);
    return !list.IsEmpty();
}

void CGXCountry::AfterWarPeace()
{
    // The combat server hears of the changed relations before blockades, supply and exiled units
    // are updated; that second part can also be called on its own.
    CGXCombatServer::DiplomaticRelationChanged(this);
    AfterWarPeaceOnEveryMachine();
}

void CGXCountry::AfterWarPeaceOnEveryMachine()
{
    CProvince::UpdateAllBlockade(this);
    CProvince::UpdateAllSupply(this);
    m_units.UpdateExiled();
}
