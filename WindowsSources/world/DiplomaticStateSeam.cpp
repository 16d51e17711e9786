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
    for (CGXObj* o : gGlobal.m_AllianceList) {
        const auto* a = dynamic_cast<const CGXAlliance*>(o);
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
