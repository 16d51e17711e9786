// Reorganisation, transfers and disbanding: which orders the interface and
// the computer may give for a country's armies and fleets, the transfers,
// disbands, deletions and changes of allegiance the host broadcasts, and the
// removal of a unit from the country.
#include <cmath>

#include "Elements/Logging.h"
#include "interface/DisplayList.h"
#include "map/GameMap.h"
#include "map/StatusBar.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/PlayerStandIns.h"
#include "session/WorldStandIns.h"
#include "world/AISeams.h"
#include "world/City.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMessageArmyDestroyed = 144, kMessageNavyDestroyed = 145;
constexpr int kDeathPicturePriority = 401, kFadeTicks = 180;

CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

const char* ProvinceName(int id)
{
    const CProvince* p = MapProvince(id);
    return p && p->GetName() ? p->GetName() : "";
}

int Whole(float v) { return CGXUnit::Whole(v); }

bool IsArmyAboard(const CGXUnit* u) { return u->isLand() && u->carrier != nullptr; }

// Every unit of a selection, null entries skipped.
template <class F>
bool AnyOf(CList<CGXUnit*>* units, F test)
{
    if (!units)
        return false;
    for (auto it = units->Begin(); !it.IsEnd(); it = it.Next())
        if (*it && test(*it))
            return true;
    return false;
}

// The fortress level of the province's city, truncated.
int FortressLevel(int province)
{
    const CProvince* p = MapProvince(province);
    return p && p->city ? static_cast<int>(p->city->fortress.GetLevel()) : 0;
}

int DetachForce(const CGXUnit* army, bool coverToo, int perLevel)
{
    if (!army || !army->isLand() || !army->InCombat())
        return 0;
    if (!army->inSiege() && !(coverToo && army->inCover()))
        return 0;
    // Artillery pieces count one each here.
    const int men = Whole(army->infantry) + Whole(army->cavalry) + Whole(army->artillery);
    return men >= perLevel * FortressLevel(army->province) ? 1 : 0;
}

// The date of a day ordinal.
CDate FromOrdinal(int64_t ordinal)
{
    CDate d;
    d.ConvertFromDays(static_cast<int32_t>(ordinal));
    return d;
}

}  // namespace

// ------------------------------------------------------------- predicates

int CGXCountry::CanMoveUnit(CList<CGXUnit*>* selected) const
{
    const bool fighting = AnyOf(selected, [](CGXUnit* u) { return u->InCombat(); });
    const bool besieging = AnyOf(selected, [](CGXUnit* u) { return u->inSiege() || u->inCover(); });
    if (fighting && !besieging)
        return 0;
    return AnyOf(selected, [](CGXUnit* u) { return u->retreating != 0; }) ? 0 : 1;
}

int CGXCountry::CanSplitArmy(CGXUnit* u) const
{
    if (!u || u->InCombat() || IsArmyAboard(u))
        return 0;
    if (u->isLand())
        return u->GetTotalSize() >= 2000 ? 1 : 0;
    return Whole(u->warships) >= 2 || Whole(u->galleys) >= 2 || Whole(u->transports) >= 2 ? 1 : 0;
}

int CGXCountry::CanCreateDetachment(CGXUnit* u) const
{
    if (!u || u->InCombat())
        return 0;
    if (u->isLand())
        return Whole(u->infantry) + Whole(u->cavalry) >= 5000 ? 1 : 0;
    return Whole(u->warships) >= 5 || Whole(u->galleys) >= 5 || Whole(u->transports) >= 5 ? 1 : 0;
}

int CGXCountry::CanCreateWarshipsDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->InCombat() && Whole(f->warships) >= 4 ? 1 : 0;
}

int CGXCountry::CanCreateGalleysDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->InCombat() && Whole(f->galleys) >= 1 ? 1 : 0;
}

int CGXCountry::CanCreateTransportsDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->InCombat() && Whole(f->transports) >= 1 ? 1 : 0;
}

int CGXCountry::CanDetachSiegeForce(CGXUnit* army) const { return DetachForce(army, false, 6000); }

int CGXCountry::CanDetachCoverForce(CGXUnit* army) const { return DetachForce(army, true, 1200); }

int CGXCountry::CanMerge(CList<CGXUnit*>* selected) const
{
    if (!selected || selected->GetSize() < 2)
        return 0;
    if (AnyOf(selected, [](CGXUnit* u) { return u->InCombat() || IsArmyAboard(u) || u->HasPath(); }))
        return 0;
    const int province = (*selected->Begin())->province;
    return AnyOf(selected, [province](CGXUnit* u) { return u->province != province; }) ? 0 : 1;
}

int CGXCountry::CanDisband(CList<CGXUnit*>* selected) const
{
    if (CGXGame::IsTutorial())
        return 0;
    return AnyOf(selected, [](CGXUnit* u) { return u->InCombat() || IsArmyAboard(u); }) ? 0 : 1;
}

int CGXCountry::CanReOrganise(CGXUnit* u) const { return u && !u->InCombat() && !u->HasPath() ? 1 : 0; }

int CGXCountry::CanWeKillNatives(CGXUnit* army) const
{
    if (!army || army->HasPath() || IsArmyAboard(army))
        return 0;
    const CProvince* p = MapProvince(army->province);
    return p && p->natives > 0 ? 1 : 0;
}

CGXUnit* CGXCountry::GetLoadableFleetAtPos(CGXUnit* army, int worldX, int worldY) const
{
    if (!gpMap)
        return nullptr;
    const CPoint screen = CGameMapBase::WorldToScreen(CPoint{worldX, worldY});
    const int screenX = screen.x, screenY = screen.y;
    const CProvince* p = MapProvince(gpMap->GetId(worldX, worldY));
    if (!army || !p || !p->units || p->units->IsEmpty())
        return nullptr;
    for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next()) {
        CGXUnit* u = *it;
        if (u->owner == this && u->isNaval() && u->PictureWithin(screenX, screenY) && u->CanLoad(army))
            return u;
    }
    return nullptr;
}

// ------------------------------------------------------------- transfers

int CGXCountry::TransferTroops(CGXTransferTroopsEvent* e, float CGXUnit::*kind)
{
    const CGXTransferTroopsEventData& d = *e->GetData();
    CGXUnit* from = GetUnit(DynamicID(d.from));
    CGXUnit* to = GetUnit(DynamicID(d.to));
    if (!from || !to || from == to)
        return 3;
    const int have = Whole(from->*kind);
    const bool naval = kind == &CGXUnit::warships || kind == &CGXUnit::galleys || kind == &CGXUnit::transports;
    // Amounts come from another machine: only what the giving unit holds
    // moves, between units of one kind.
    if (d.amount < 0 || d.amount > have || from->isNaval() != naval || to->isNaval() != naval) {
        s_log.warn("%s: transfer of %d from a unit holding %d dropped", GetTag(), static_cast<int>(d.amount), have);
        return 3;
    }
    const float s = static_cast<float>(to->GetTotalSize());
    const float a = static_cast<float>(d.amount);
    const float m1 = from->GetMorale();
    from->*kind = static_cast<float>(have - d.amount);
    to->*kind = static_cast<float>(Whole(to->*kind) + d.amount);
    if (s > 0.0f || a > 0.0f)
        to->SetMorale((to->GetMorale() * s + m1 * a) / (s + a));
    if (naval) {
        if (s > 0.0f || a > 0.0f) {
            const int64_t blended = (static_cast<int64_t>(to->GetLastPort().GetDayOrdinal()) * static_cast<int64_t>(s) +
                                     static_cast<int64_t>(from->GetLastPort().GetDayOrdinal()) * d.amount) /
                                    static_cast<int64_t>(s + a);
            to->SetLastPort(FromOrdinal(blended));
        }
        const CDate older = from->GetLastPort() > to->GetLastPort() ? to->GetLastPort() : from->GetLastPort();
        from->SetLastPort(older);
        to->SetLastPort(older);
    }
    // The country totals change only by what the units hold: move them.
    from->RefreshStatusBar();
    return 3;
}

int CGXCountry::handleTransferInfantry(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::infantry); }
int CGXCountry::handleTransferArtillery(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::artillery); }
int CGXCountry::handleTransferCavalry(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::cavalry); }
int CGXCountry::handleTransferWarships(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::warships); }
int CGXCountry::handleTransferTransports(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::transports); }
int CGXCountry::handleTransferGalleys(CGXTransferTroopsEvent* e) { return TransferTroops(e, &CGXUnit::galleys); }

int CGXCountry::handleTransferAllArmies(CGXTransferTroopsEvent* e)
{
    CGXUnit* from = GetUnit(DynamicID(e->GetData()->from));
    CGXUnit* to = GetUnit(DynamicID(e->GetData()->to));
    if (from && to && from != to && from->isNaval() && to->isNaval())
        while (!from->armies.IsEmpty())
            to->LoadArmy(**from->armies.Begin());
    RefreshWindows();
    return 3;
}

int CGXCountry::handleTransferAllLeaders(CGXTransferTroopsEvent* e)
{
    CGXUnit* from = GetUnit(DynamicID(e->GetData()->from));
    CGXUnit* to = GetUnit(DynamicID(e->GetData()->to));
    if (from && to)
        to->TransferLeadersFrom(from);
    return 3;
}

int CGXCountry::handleTransferOneLeader(CGXTransferLeaderEvent* e)
{
    CGXUnit* from = GetUnit(DynamicID(e->GetData()->from));
    CGXUnit* to = GetUnit(DynamicID(e->GetData()->to));
    if (from && to) {
        from->RemoveLeader(e->GetData()->leader);
        to->AddLeader(e->GetData()->leader);
    }
    return 3;
}

// ------------------------------------------------------------- disbanding

void CGXCountry::DemobilizeUnit(CGXUnit* unit)
{
    if (!unit || unit->deleted)
        return;
    CGXUnit* top = unit->carrier ? unit->carrier : unit;
    if (!top->isNaval()) {
        auto* e = new CGXUnitEvent(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
        e->GetData()->unit = unit->GetID();
        PostGlobalEvent(e);
        return;
    }
    // At sea a unit keeps its last ship or regiment: the rest is lost.
    const int amount = unit->isNaval()
                           ? Whole(unit->warships) + Whole(unit->galleys) + Whole(unit->transports) - 1
                           : Whole(unit->infantry) + Whole(unit->cavalry) + 100 * Whole(unit->artillery) - 1000;
    if (amount > 0)
        unit->Lose(static_cast<float>(amount), GXLOSSES_DISBAND);
}

int CGXCountry::handleDisbandUnit(CGXUnitEvent* e)
{
    const DynamicID id(e->GetData()->unit);
    if (CGXUnit* u = GetUnit(id); u && u->owner == this) {
        CGXLosses* tally = LossesOf(GXLOSSES_DISBAND);
        if (u->isLand()) {
            tally->infantry += static_cast<float>(Whole(u->infantry));
            tally->cavalry += static_cast<float>(Whole(u->cavalry));
            tally->artillery += static_cast<float>(Whole(u->artillery));
        } else {
            tally->warships += static_cast<float>(Whole(u->warships));
            tally->galleys += static_cast<float>(Whole(u->galleys));
            tally->transports += static_cast<float>(Whole(u->transports));
        }
        if (u->GetTotalSize() < 1)
            u->quietRemoval = 1;
    }
    DeleteUnit(id);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleUnitDelete(CGXUnitEvent* e)
{
    const DynamicID id(e->GetData()->unit);
    if (GetUnit(id))
        DeleteUnit(id);
    return 0;
}

int CGXCountry::DeleteUnit(const DynamicID& id)
{
    CGXUnit* u = GetUnit(id);
    if (!u || u->deleted)
        return 0;
    // Only a unit of this country leaves it.
    if (u->owner != this) {
        s_log.warn("%s: deleting a unit of another country refused", GetTag());
        return 0;
    }
    if (u->isLand())
        CAIRouter::NotifyArmyDeleted();
    else
        CAIRouter::NotifyFleetDeleted();
    // The armies aboard sink with their fleet.
    while (u->isNaval() && !u->armies.IsEmpty()) {
        CGXUnit* army = *u->armies.Begin();
        CGXLosses* tally = LossesOf(GXLOSSES_ATTRITION);
        tally->infantry += static_cast<float>(Whole(army->infantry));
        tally->cavalry += static_cast<float>(Whole(army->cavalry));
        tally->artillery += static_cast<float>(Whole(army->artillery));
        u->UnloadArmy(*army);
        if (army->owner && army->owner != this)
            army->owner->DeleteUnit(army->GetID());
        else
            DeleteUnit(army->GetID());
        if (u->armies.Contains(army))
            u->UnloadArmy(*army);
    }
    const bool finished = m_units.Contains(u);
    m_units.Remove(u);
    const int where = u->carrier ? u->carrier->province : u->province;
    if (u->carrier)
        u->carrier->UnloadArmy(*u);
    if (finished)
        u->DecrementCountryCounts();
    if (!u->quietRemoval) {
        ++nDeathPictures;
        const bool ours = gpPlayer && gpPlayer == this && u->GetTotalSize() < 1;
        // Pictures only where a map shows them (not on a server without a
        // window).
        const bool drawn = gpDisplayList && gpMap;
        if (u->isNaval()) {
            if (drawn) {
                auto* wreck = new CUnitSprite;
                wreck->SetAll(GetCountryID(), 1, 24, 1, 1);
                if (const CProvince* p = MapProvince(where))
                    wreck->MoveTo(p->portX, p->portY);
                gpDisplayList->Add(wreck, kDeathPicturePriority, 0);
            }
            if (ours)
                gMessageHandler.ShowMessage(kMessageNavyDestroyed, GetCountryID(), "", ProvinceName(where), where);
        } else {
            if (drawn)
                gpDisplayList->Add(new CFadingProvinceSprite(where, kFadeTicks), kDeathPicturePriority, 0);
            if (ours)
                gMessageHandler.ShowMessage(kMessageArmyDestroyed, GetCountryID(), "", ProvinceName(where), where);
        }
    }
    if (u->selected)
        DeselectUnit(u);
    if (CProvince* p = CProvince::IsValidSlot(u->province) && u->province != 0 ? CProvince::GetProvince(u->province)
                                                                                : nullptr)
        p->RemoveUnit(u);
    m_unitsUnderDevelopment.Remove(u);
    u->deleted = 1;
    // The object goes after the current event.
    auto* kill = new CGXIdentityEvent(_CGXEVT_KILL_, u->GetID());
    kill->GetData()->object = u->GetID();
    PostLocalEvent(kill);
    return 1;
}

int CGXCountry::handleSwitchAllegiance(CGXUnitEvent* e)
{
    CGXUnit* u = GetUnit(DynamicID(e->GetData()->unit));
    if (!u || u->deleted || u->owner == this)
        return 3;
    CGXCountry* old = u->owner;
    if (old) {
        if (old->m_units.Contains(u))
            u->DecrementCountryCounts();
        old->m_units.Remove(u);
    }
    u->SetCountry(this);
    m_units.Append(u);
    u->IncrementCountryCounts();
    return 3;
}
