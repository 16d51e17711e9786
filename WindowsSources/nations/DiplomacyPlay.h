// Small shared steps of the war, alliance and treaty handlers: finding the
// countries and run-time objects an event names, the local player's view of
// a country, and the diplomatic map's refresh.
#pragma once

#include <string>
#include <vector>

#include "sprites/GameMapBase.h"
#include "nations/Country.h"
#include "nations/CountryNames.h"
#include "session/Identity.h"
#include "nations/LocalPlayer.h"
#include "world/GameMap.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/Province.h"

namespace dipplay {

constexpr int kVpPeace = 1;
constexpr int kVpDiplomacy = 3;
constexpr int kContinentEurope = 2;
constexpr int kReligionPagan = 7;
constexpr int kDiplomaticMapMode = 5;

using ::Today;

inline CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

inline const char* NameOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->GetName() : "";
}

inline CGXCountryID LocalCountry() { return LocalPlayer::Country() ? LocalPlayer::Country()->GetCountryID() : -1; }

inline bool IsLocalPlayer(const CGXCountry* c) { return LocalPlayer::Is(c); }

inline bool IsLocalPlayer(CGXCountryID id) { return id >= 0 && id == LocalCountry(); }

inline int CapitalOf(CGXCountryID id)
{
    CGXCountry* c = At(id);
    return c ? c->m_nCapital : 0;
}

// Whether the local player has discovered the capital of the country.
inline bool LocalPlayerKnowsCapital(CGXCountryID of)
{
    const CGXCountryID me = LocalCountry();
    const int capital = CapitalOf(of);
    if (me < 0 || me >= CProvince::kCountries || !CProvince::IsValidSlot(capital) || !CGameMapProvince::Province)
        return false;
    return CProvince::GetProvince(capital)->discoveredBy[me] != 0;
}

inline int ContinentOfCapital(const CGXCountry* c)
{
    if (!c || !CProvince::IsValidSlot(c->m_nCapital) || !CGameMapProvince::Province)
        return -1;
    return CProvince::GetProvince(c->m_nCapital)->continent;
}

// The run-time object registered under the id, when it is of that kind.
template <class T>
T* Resolve(const CGXID& id)
{
    return dynamic_cast<T*>(CGXDynamicObject::GetObjectFromID(id));
}

inline bool IsRegistered(const CGXID& id) { return CGXDynamicObject::GetObjectFromID(id) != nullptr; }

// A copy of a participant list: the handlers change the lists they walk.
inline std::vector<CGXCountryID> Members(const CGXAlliance* a)
{
    std::vector<CGXCountryID> out;
    if (a)
        for (auto it = a->participants.Begin(); !it.IsEnd(); it = it.Next())
            out.push_back(*it);
    return out;
}

inline CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : 0;
}

// The names of the list's countries but the two skipped.
inline std::string Names(const CGXCountryList* list, CGXCountryID skip1 = -1, CGXCountryID skip2 = -1)
{
    std::string out;
    if (list)
        AddCountryNames(out, list, skip1, skip2);
    return out;
}

// The diplomatic map follows a change of relations; other map modes do not
// show them.
inline void RecolourMap()
{
    if (CGameMapBase::MapMode.mode == kDiplomaticMapMode)
        CGameMap::SetColorCoding(CGameMapBase::MapMode.country, kDiplomaticMapMode);
}

}  // namespace dipplay
