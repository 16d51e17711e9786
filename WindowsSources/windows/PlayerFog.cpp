// The local player's fog of war: which provinces it sees now. Only the
// normal map mode is fogged. The player sees its own and its allies'
// provinces, what lies next to its own, every province where it has work
// under way, and what its units and those of the countries fighting on its
// side stand in or next to. Seas next to land open only with the naval
// technology that lets fleets intercept, or around a blockade.
//
// The flags live with the provinces and are computed on this machine for
// its own player alone; nothing here is saved or sent.
#include "windows/Player.h"

#include <cstdint>

#include "world/Cheats.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "nations/Diplomacy.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

// Provinces 0..2019 carry a viewable flag; the map decoder's extra slots
// above keep theirs.
constexpr int kLastProvince = 2019;
// The normal map mode, the only fogged one.
constexpr int32_t kNormalMode = 1;

void SetAll(bool viewable)
{
    for (int id = 0; id <= kLastProvince; ++id)
        CProvince::GetProvince(id)->SetViewable(viewable);
}

// The province and its land neighbours; its sea neighbours too when asked.
void Open(CProvince& p, bool seas)
{
    p.SetViewable(true);
    for (int i = 0; i < p.neighborTotal; ++i) {
        const int id = p.neighbors[i].id;
        if (!CProvince::IsMapProvince(id))
            continue;
        CProvince* n = CProvince::GetProvince(id);
        if (n->IsLand() || seas)
            n->SetViewable(true);
    }
}

// Every viewable flag at once, for the player.
void Generate(CGXPlayer& me)
{
    if (CGXCheats::_isNoFogOfWar || CGameMapBase::MapMode.mode != kNormalMode) {
        SetAll(true);
        return;
    }
    SetAll(false);
    const CGXCountryID self = me.GetCountryID();
    const bool intercept = me.m_pTechnology && me.m_pTechnology->MayInterception();
    for (int id = 1; id <= kLastProvince; ++id) {
        CProvince& p = *CProvince::GetProvince(id);
        if (p.owner == &me || p.controller == &me) {
            Open(p, intercept);
        } else if ((p.owner && me.m_pDiplomacy->AreWeAllied(p.owner->GetCountryID())) ||
                   (p.controller && me.m_pDiplomacy->AreWeAllied(p.controller->GetCountryID()))) {
            p.SetViewable(true);
        }
        for (CGXConstruction* c : p.constructions)
            if (c && c->country == self) {
                p.SetViewable(true);
                break;
            }
    }
    for (int k = 0; k < CGXCountry::kSlots; ++k) {
        CGXCountry* c = CGXCountry::_pCountry[k];
        if (!c || (c != &me && !me.m_pDiplomacy->GetRelation(k).warAllies))
            continue;
        for (CGXUnit* u : c->m_units) {
            const int q = u->GetLocation();
            if (!CProvince::IsMapProvince(q))
                continue;
            CProvince& p = *CProvince::GetProvince(q);
            Open(p, intercept || p.blockade);
        }
    }
}

}  // namespace

void CGXPlayer::GenerateFogOfWar()
{
    if (!CGameMapProvince::Province)
        return;
    // What the map shows was painted with the flags as they were: it is
    // painted again when the fog moved.
    static uint8_t before[kLastProvince + 1];
    for (int id = 0; id <= kLastProvince; ++id)
        before[id] = CProvince::GetProvince(id)->viewable != 0;
    Generate(*this);
    for (int id = 0; id <= kLastProvince; ++id)
        if (before[id] != (CProvince::GetProvince(id)->viewable != 0)) {
            CGameMapBase::InvalidateMap();
            break;
        }
}

void CGXPlayer::RefreshFogOfWar() { fogRequest = 1; }
