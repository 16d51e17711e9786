// seam: diplomatic state -- the alliance and war questions of a country's
// diplomatic part that the month step asks, read from the global lists of
// alliances and wars. The diplomatic state replaces this file.
#include "session/Global.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/DiplomacyHelpers.h"
#include "world/War.h"

namespace {

constexpr int kVassalisation = 2, kMilitary = 4;

CGXCountryID Self(const CGXCountry* owner) { return owner ? owner->GetCountryID() : -1; }

// The first alliance of the list of that type with the owner among its
// participants and a leader for which the test holds.
template <class F>
const CGXAlliance* FirstAlliance(int type, CGXCountryID self, F&& leaderTest)
{
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* a = it.IsMarked() ? nullptr : dynamic_cast<const CGXAlliance*>(*it);
        if (!a || a->type != type || a->participants.IsEmpty() || !a->IsParticipant(self))
            continue;
        if (leaderTest(*a->participants.Begin()))
            return a;
    }
    return nullptr;
}

}  // namespace

bool CGXDiplomacy::AmIAVassal() const { return GetLordCountry() != nullptr; }

CGXCountry* CGXDiplomacy::GetLordCountry() const
{
    const CGXCountryID self = Self(owner);
    const CGXAlliance* a = FirstAlliance(kVassalisation, self, [self](CGXCountryID lord) { return lord != self; });
    return a ? diplo::Country(*a->participants.Begin()) : nullptr;
}

bool CGXDiplomacy::DoWeHaveAMilitaryAlliance() const
{
    return FirstAlliance(kMilitary, Self(owner), [](CGXCountryID) { return true; }) != nullptr;
}

DynamicID CGXDiplomacy::GetMilitaryAllianceID() const
{
    const CGXAlliance* a = FirstAlliance(kMilitary, Self(owner), [](CGXCountryID) { return true; });
    return a ? a->GetID() : DynamicID(NOID);
}

// ---------------------------------------------------------------------------
// seam: diplomatic state -- the questions and changes the war, alliance and
// treaty handlers need. Walks skip entries marked removed: a handler may run
// while a walk over the same list holds it locked.

namespace {

template <class T, class F>
T* FirstLive(CGXObjectList& list, F&& test)
{
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next()) {
        if (it.IsMarked())
            continue;
        auto* o = dynamic_cast<T*>(*it);
        if (o && test(*o))
            return o;
    }
    return nullptr;
}

constexpr int kDynastic = 1;

}  // namespace

void CGXDiplomacy::Validate()
{
    if (!owner)
        return;
    owner->m_bAtWar = 0;
    for (CGXCountryID k = 0; k < kSlots; ++k)
        if (diplo::Exists(k) && relation[k].atWar)
            owner->m_bAtWar = 1;
}

bool CGXDiplomacy::AmIWarnedBy(CGXCountryID id) const
{
    return id >= 0 && id < kSlots && relation[id].AmIWarned();
}

bool CGXDiplomacy::AmIGuaranteeing(CGXCountryID id) const
{
    return id >= 0 && id < kSlots && relation[id].AmIGuaranteeing();
}

CGXWar* CGXDiplomacy::GetWarWith(CGXCountryID id) const
{
    const CGXCountryID self = Self(owner);
    return FirstLive<CGXWar>(gGlobal.m_WarList, [self, id](const CGXWar& w) {
        if (!w.attackers || !w.defenders)
            return false;
        const CGXCountryList& a = w.attackers->participants;
        const CGXCountryList& d = w.defenders->participants;
        return (a.Contains(self) && d.Contains(id)) || (d.Contains(self) && a.Contains(id));
    });
}

DynamicID CGXDiplomacy::GetWarID(CGXCountryID id) const
{
    const CGXWar* w = GetWarWith(id);
    return w ? w->GetID() : DynamicID(NOID);
}

CGXAlliance* CGXDiplomacy::GetMilitaryAllianceWith(CGXCountryID id) const
{
    const CGXCountryID self = Self(owner);
    return FirstLive<CGXAlliance>(gGlobal.m_AllianceList, [self, id](const CGXAlliance& a) {
        return a.type == CGXAlliance::kMilitary && a.participants.Contains(self) && a.participants.Contains(id);
    });
}

void CGXDiplomacy::CancelDynasticAlliance(CGXCountryID id)
{
    const CGXCountryID self = Self(owner);
    CGXObjectList& list = gGlobal.m_AllianceList;
    for (auto it = list.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (a && a->type == kDynastic && a->participants.Contains(self) && a->participants.Contains(id))
            list.Delete(a);  // only marked while a walk holds the list
        it = next;
    }
    CGXDipRelation::SetFlags();
}

void CGXDiplomacy::CancelAlliances(CGXCountryID id)
{
    if (!owner)
        return;
    const CGXCountryID self = Self(owner);
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (a && a->participants.Contains(self) && a->participants.Contains(id))
            owner->LeaveAlliance(a->GetID(), false);
    }
}
