// Reorganisation, transfers and disbanding: which orders the interface and
// the computer may give for a country's armies and fleets, the transfers,
// disbands, deletions and changes of allegiance the host broadcasts, and the
// removal of a unit from the country.
#include <cmath>
#include <vector>

#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "Elements/Logging.h"
#include "sprites/DisplayList.h"
#include "sprites/StatusBar.h"
#include "world/ProvinceSprite.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "sprites/GameMapBase.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMessageArmyDestroyed = 144, kMessageNavyDestroyed = 145;
constexpr int kDeathPicturePriority = 401, kFadeTicks = 180;
constexpr int kActionSink = 24, kDirectionNorthEast = 1;

CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

const char* ProvinceName(int id)
{
    const CProvince* p = MapProvince(id);
    return p && p->GetName() ? p->GetName() : "";
}

int Whole(float v) { return v > 0.0f ? static_cast<int>(std::ceil(v)) : 0; }

// What a sunk fleet leaves on the map: its picture sinking, played once; the
// display list deletes it after the last frame (at once when no sinking
// picture was found). Those still sinking when the program goes are deleted
// with this file's list of them, so none outlives it.
class CWreckSprite : public CUnitSprite {
public:
    CWreckSprite() { Live().push_back(this); }
    ~CWreckSprite() override { std::erase(Live(), this); }

    int Update(CGXEvent* event) override
    {
        if (!event || event->GetType() != _CGXEVT_TICK_ANIMATIONS_)
            return 0;
        if (!mapSprite->IsAnimating())
            return 1;
        return CUnitSprite::Update(event);
    }

    void PlayOnce()
    {
        mapSprite->SetFrame(0);
        mapSprite->tickCounter = 0;
        mapSprite->stopAtEnd = 1;
        mapSprite->deleteWhenFinished = 1;
    }

    // Never destroyed, so that the owner below finds it at exit.
    static std::vector<CWreckSprite*>& Live()
    {
        static auto* wrecks = new std::vector<CWreckSprite*>;
        return *wrecks;
    }
};

struct WrecksOwner {
    ~WrecksOwner()
    {
        while (!CWreckSprite::Live().empty())
            delete CWreckSprite::Live().back();
    }
} gWrecksOwner;

// The six troop kinds of the transfers.
enum Troop { kInfantry, kCavalry, kArtillery, kWarships, kGalleys, kTransports };

float Strength(const CGXUnit* u, Troop kind)
{
    if (const CGXLandUnit* a = u->GetArmy())
        return kind == kInfantry ? a->GetInfantry() : kind == kCavalry ? a->GetCavalry() : kind == kArtillery ? a->GetArtillery() : 0.0f;
    const CGXNavalUnit* f = u->GetFleet();
    return kind == kWarships ? f->GetWarships() : kind == kGalleys ? f->GetGalleys() : kind == kTransports ? f->GetTransports() : 0.0f;
}

void SetStrength(CGXUnit* u, Troop kind, float v)
{
    if (CGXLandUnit* a = u->GetArmy()) {
        if (kind == kInfantry)
            a->SetInfantry(v);
        else if (kind == kCavalry)
            a->SetCavalry(v);
        else if (kind == kArtillery)
            a->SetArtillery(v);
    } else if (CGXNavalUnit* f = u->GetFleet()) {
        if (kind == kWarships)
            f->SetWarships(v);
        else if (kind == kGalleys)
            f->SetGalleys(v);
        else if (kind == kTransports)
            f->SetTransports(v);
    }
}

float W(const CGXUnit* u, Troop kind) { return Strength(u, kind); }

bool IsArmyAboard(const CGXUnit* u) { return u->GetCarryingFleet() != nullptr; }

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
    if (!army || !army->isLand() || !army->IsInCombat())
        return 0;
    if (!army->inSiege() && !(coverToo && army->inCover()))
        return 0;
    // Artillery pieces count one each here.
    const int men = Whole(W(army, kInfantry)) + Whole(W(army, kCavalry)) + Whole(W(army, kArtillery));
    return men >= perLevel * FortressLevel(army->GetLocation()) ? 1 : 0;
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
    const bool fighting = AnyOf(selected, [](CGXUnit* u) { return u->IsInCombat(); });
    const bool besieging = AnyOf(selected, [](CGXUnit* u) { return u->inSiege() || u->inCover(); });
    if (fighting && !besieging)
        return 0;
    return AnyOf(selected, [](CGXUnit* u) { return u->IsRetreating() != 0; }) ? 0 : 1;
}

int CGXCountry::CanSplitArmy(CGXUnit* u) const
{
    if (!u || u->IsInCombat() || IsArmyAboard(u))
        return 0;
    if (u->isLand())
        return u->GetTotalSize() >= 2000 ? 1 : 0;
    return Whole(W(u, kWarships)) >= 2 || Whole(W(u, kGalleys)) >= 2 || Whole(W(u, kTransports)) >= 2 ? 1 : 0;
}

int CGXCountry::CanCreateDetachment(CGXUnit* u) const
{
    if (!u || u->IsInCombat())
        return 0;
    if (u->isLand())
        return Whole(W(u, kInfantry)) + Whole(W(u, kCavalry)) >= 5000 ? 1 : 0;
    return Whole(W(u, kWarships)) >= 5 || Whole(W(u, kGalleys)) >= 5 || Whole(W(u, kTransports)) >= 5 ? 1 : 0;
}

int CGXCountry::CanCreateWarshipsDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->IsInCombat() && Whole(W(f, kWarships)) >= 4 ? 1 : 0;
}

int CGXCountry::CanCreateGalleysDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->IsInCombat() && Whole(W(f, kGalleys)) >= 1 ? 1 : 0;
}

int CGXCountry::CanCreateTransportsDetachment(CGXUnit* f) const
{
    return f && f->isNaval() && !f->IsInCombat() && Whole(W(f, kTransports)) >= 1 ? 1 : 0;
}

int CGXCountry::CanDetachSiegeForce(CGXUnit* army) const { return DetachForce(army, false, 6000); }

int CGXCountry::CanDetachCoverForce(CGXUnit* army) const { return DetachForce(army, true, 1200); }

bool CGXCountry::CanAssault(CList<CGXUnit*>* units) const
{
    if (!units || units->IsEmpty() || !m_pTechnology || !m_pTechnology->MayAssault())
        return false;
    bool infantry = false;
    CGXUnit* besieger = nullptr;
    for (CGXUnit* u : *units) {
        if (!u)
            continue;
        if (const CGXLandUnit* a = u->GetArmy(); a && a->GetInfantry() > 0.0f)
            infantry = true;
        if (!besieger && u->inSiege())
            besieger = u;
    }
    if (!infantry || !besieger)
        return false;
    // The unit's first combat link (a field battle it fights besides).
    CGXCombat* siege = besieger->GetBattle() ? besieger->GetBattle() : besieger->GetSiegeCombat();
    CGXCombatant* side = nullptr;
    for (CGXCombatant* s : {siege->GetAttacker(), siege->GetDefender()})
        if (s && s->GetUnits() && s->GetUnits()->Contains(besieger))
            side = s;
    if (!side || besieger->GetCountry() != this)
        return false;
    return side->GetCurrentMorale() >= GetLandMorale() * 0.5f;
}

int CGXCountry::CanMerge(CList<CGXUnit*>* selected) const
{
    if (!selected || selected->GetSize() < 2)
        return 0;
    if (AnyOf(selected, [](CGXUnit* u) { return u->IsInCombat() || IsArmyAboard(u) || u->HasPath(); }))
        return 0;
    const int province = (*selected->Begin())->GetLocation();
    return AnyOf(selected, [province](CGXUnit* u) { return u->GetLocation() != province; }) ? 0 : 1;
}

int CGXCountry::CanDisband(CList<CGXUnit*>* selected) const
{
    if (CGXGame::IsTutorial())
        return 0;
    return AnyOf(selected, [](CGXUnit* u) { return u->IsInCombat() || IsArmyAboard(u); }) ? 0 : 1;
}

int CGXCountry::CanReOrganise(CGXUnit* u) const { return u && !u->IsInCombat() && !u->HasPath() ? 1 : 0; }

int CGXCountry::CanWeKillNatives(CGXUnit* army) const
{
    if (!army || army->HasPath() || IsArmyAboard(army))
        return 0;
    const CProvince* p = MapProvince(army->GetLocation());
    return p && p->natives > 0 ? 1 : 0;
}

CGXUnit* CGXCountry::GetLoadableFleetAtPos(CGXUnit* army, int worldX, int worldY) const
{
    if (!CGameMap::HasView())
        return nullptr;
    const CPoint screen = CGameMapBase::WorldToScreen(CPoint{worldX, worldY});
    const int screenX = screen.x, screenY = screen.y;
    const CProvince* p = MapProvince(CGameMap::GetId(CPoint(worldX, worldY)));
    if (!army || !p || !p->units || p->units->IsEmpty())
        return nullptr;
    for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next()) {
        CGXUnit* u = *it;
        if (u->GetCountry() == this && u->isNaval() && u->sprite->Within(screenX, screenY) && army->GetArmy() &&
            u->GetFleet()->CanLoad(army->GetArmy()))
            return u;
    }
    return nullptr;
}

// ------------------------------------------------------------- transfers

int CGXCountry::TransferTroops(CGXTransferTroopsEvent* e, int troop)
{
    const Troop kind = static_cast<Troop>(troop);
    const CGXTransferTroopsEventData& d = *e->GetData();
    CGXUnit* from = GetUnit(DynamicID(d.from));
    CGXUnit* to = GetUnit(DynamicID(d.to));
    if (!from || !to || from == to)
        return 3;
    const bool naval = kind >= kWarships;
    // Amounts come from another machine: only what the giving unit holds
    // moves, between units of one kind.
    if (from->isNaval() != naval || to->isNaval() != naval) {
        s_log.warn("%s: transfer between units of another kind dropped", GetTag());
        return 3;
    }
    const int have = Whole(Strength(from, kind));
    if (d.amount < 0 || d.amount > have) {
        s_log.warn("%s: transfer of %d from a unit holding %d dropped", GetTag(), static_cast<int>(d.amount), have);
        return 3;
    }
    const float s = static_cast<float>(to->GetTotalSize());
    const float a = static_cast<float>(d.amount);
    const float m1 = from->GetMorale();
    SetStrength(from, kind, static_cast<float>(have - d.amount));
    SetStrength(to, kind, static_cast<float>(Whole(Strength(to, kind)) + d.amount));
    if (s > 0.0f || a > 0.0f)
        to->SetMorale((to->GetMorale() * s + m1 * a) / (s + a));
    // A new army made empty beside enemies fights at once, before its troops
    // reach it: its side must take their morale, or it would break at the
    // first blow with thousands of men.
    if (a > 0.0f && to->IsInCombat())
        CGXCombat::TroopsJoined(*to);
    if (naval) {
        CGXNavalUnit* f = from->GetFleet();
        CGXNavalUnit* t = to->GetFleet();
        if (s > 0.0f || a > 0.0f) {
            const int64_t blended = (static_cast<int64_t>(t->GetLastPort().GetDayOrdinal()) * static_cast<int64_t>(s) +
                                     static_cast<int64_t>(f->GetLastPort().GetDayOrdinal()) * d.amount) /
                                    static_cast<int64_t>(s + a);
            t->SetLastPort(FromOrdinal(blended));
        }
        const CDate older = f->GetLastPort() > t->GetLastPort() ? t->GetLastPort() : f->GetLastPort();
        f->SetLastPort(older);
        t->SetLastPort(older);
    }
    // The country totals change only by what the units hold: move them.
    from->RefreshStatusBar();
    return 3;
}

int CGXCountry::handleTransferInfantry(CGXTransferTroopsEvent* e) { return TransferTroops(e, kInfantry); }
int CGXCountry::handleTransferArtillery(CGXTransferTroopsEvent* e) { return TransferTroops(e, kArtillery); }
int CGXCountry::handleTransferCavalry(CGXTransferTroopsEvent* e) { return TransferTroops(e, kCavalry); }
int CGXCountry::handleTransferWarships(CGXTransferTroopsEvent* e) { return TransferTroops(e, kWarships); }
int CGXCountry::handleTransferTransports(CGXTransferTroopsEvent* e) { return TransferTroops(e, kTransports); }
int CGXCountry::handleTransferGalleys(CGXTransferTroopsEvent* e) { return TransferTroops(e, kGalleys); }

int CGXCountry::handleTransferAllArmies(CGXTransferTroopsEvent* e)
{
    CGXUnit* from = GetUnit(DynamicID(e->GetData()->from));
    CGXUnit* to = GetUnit(DynamicID(e->GetData()->to));
    CGXNavalUnit* f = from ? from->GetFleet() : nullptr;
    CGXNavalUnit* t = to ? to->GetFleet() : nullptr;
    if (f && t && f != t)
        while (f->HasTroopsOn()) {
            CGXLandUnit* army = (*f->GetUnitsOnBoardList()->Begin())->GetArmy();
            f->UnloadArmy(*army);
            t->LoadArmy(*army);
        }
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

bool CGXCountry::RequestsGoFromHere(CGXCountryID country)
{
    if (CGXGame::IsHost())
        return true;
    if (country < 0 || country >= kSlots)
        return false;
    const CGXCountry* local = LocalPlayer::Country();
    return (local && local->GetCountryID() == country) || gCountryControl[country] == kControlLocalHuman;
}

void CGXCountry::DemobilizeUnit(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted())
        return;
    CGXUnit* top = unit->GetCarryingFleet() ? unit->GetCarryingFleet() : unit;
    if (!top->isNaval()) {
        auto* e = new CGXUnitEvent(_CGXEVT_REQUEST_DISBAND_UNIT_, ALLSERVER);
        e->GetData()->unit = unit->GetID();
        PostGlobalEvent(e);
        return;
    }
    // At sea a unit keeps its last ship or regiment: the rest is lost.
    const int amount = unit->isNaval()
                           ? Whole(W(unit, kWarships)) + Whole(W(unit, kGalleys)) + Whole(W(unit, kTransports)) - 1
                           : Whole(W(unit, kInfantry)) + Whole(W(unit, kCavalry)) + 100 * Whole(W(unit, kArtillery)) - 1000;
    if (amount > 0)
        unit->Lose(static_cast<float>(amount), GXLOSSES_DISBAND);
}

int CGXCountry::handleDisbandUnit(CGXUnitEvent* e)
{
    const DynamicID id(e->GetData()->unit);
    if (CGXUnit* u = GetUnit(id); u && u->GetCountry() == this) {
        CGXLosses* tally = LossesOf(GXLOSSES_DISBAND);
        if (u->isLand()) {
            tally->infantry += static_cast<float>(Whole(W(u, kInfantry)));
            tally->cavalry += static_cast<float>(Whole(W(u, kCavalry)));
            tally->artillery += static_cast<float>(Whole(W(u, kArtillery)));
        } else {
            tally->warships += static_cast<float>(Whole(W(u, kWarships)));
            tally->galleys += static_cast<float>(Whole(W(u, kGalleys)));
            tally->transports += static_cast<float>(Whole(W(u, kTransports)));
        }
        if (u->GetTotalSize() < 1)
            u->SetQuietRemoval();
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
    if (!u || u->IsDeleted())
        return 0;
    // Only a unit of this country leaves it.
    if (u->GetCountry() != this) {
        s_log.warn("%s: deleting a unit of another country refused", GetTag());
        return 0;
    }
    CGXNotices::NotifyUnitDeleted(*u);
    // The armies aboard sink with their fleet.
    CGXNavalUnit* fleet = u->GetFleet();
    while (fleet && fleet->HasTroopsOn()) {
        CGXLandUnit* army = (*fleet->GetUnitsOnBoardList()->Begin())->GetArmy();
        CGXLosses* tally = LossesOf(GXLOSSES_ATTRITION);
        tally->infantry += static_cast<float>(Whole(W(army, kInfantry)));
        tally->cavalry += static_cast<float>(Whole(W(army, kCavalry)));
        tally->artillery += static_cast<float>(Whole(W(army, kArtillery)));
        fleet->UnloadArmy(*army);
        if (army->GetCountry() && army->GetCountry() != this)
            army->GetCountry()->DeleteUnit(army->GetID());
        else
            DeleteUnit(army->GetID());
    }
    const bool finished = m_units.Contains(u);
    m_units.Remove(u);
    CGXNavalUnit* carrier = u->GetCarryingFleet();
    const int where = carrier ? carrier->GetLocation() : u->GetLocation();
    if (carrier)
        carrier->UnloadArmy(*u->GetArmy());
    if (finished)
        u->DecrementCountryCounts();
    if (!u->IsQuietRemoval()) {
        ++nDeathPictures;
        const bool ours = LocalPlayer::Is(this) && u->GetTotalSize() < 1;
        // Pictures only where a map shows them (not on a server without a
        // window).
        const bool drawn = gpDisplayList && CGameMap::HasView();
        if (u->isNaval()) {
            if (drawn) {
                auto* wreck = new CWreckSprite;
                // The fleet's own picture gives nationality, level and place.
                const CUnitSprite* picture = u->sprite;
                wreck->SetAll(picture ? picture->nationality : GetCountryID(), 1, kActionSink, kDirectionNorthEast,
                              picture ? picture->level : 1);
                if (picture) {
                    const CPoint at = picture->GetPosition();
                    wreck->MoveTo(at.x, at.y);
                } else if (const CProvince* p = MapProvince(where)) {
                    wreck->MoveTo(p->portX, p->portY);
                }
                wreck->PlayOnce();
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
    if (u->IsSelected())
        DeselectUnit(u);
    if (CProvince* p = CProvince::IsValidSlot(u->GetLocation()) && u->GetLocation() != 0 ? CProvince::GetProvince(u->GetLocation())
                                                                                : nullptr)
        p->RemoveUnit(u);
    m_unitsUnderDevelopment.Remove(u);
    u->SetDeleted();
    m_dyingUnits.Append(u);
    // The object goes after the current event.
    auto* kill = new CGXIdentityEvent(_CGXEVT_KILL_, u->GetID());
    kill->GetData()->object = u->GetID();
    PostLocalEvent(kill);
    return 1;
}

int CGXCountry::handleSwitchAllegiance(CGXUnitEvent* e)
{
    CGXUnit* u = GetUnit(DynamicID(e->GetData()->unit));
    if (!u || u->IsDeleted() || u->GetCountry() == this)
        return 3;
    CGXCountry* old = u->GetCountry();
    // The agents of the old owner command the unit no more: they are torn
    // down with their country, and a unit naming one would outlive it. The
    // unit leaves them before its holder hears of it, as a deleted unit
    // does: a plan that ends for the loss gives its units back to the king,
    // who must not find this one among them and merge it away before it
    // goes.
    CGXUnitAgent* holder = u->GetAgent();
    CGXNotices::ForgetUnit(*u);
    if (holder)
        CGXNotices::DetachUnit(*holder, *u);
    // What the old owner's computer player did in answer may have ended the
    // unit or moved it on: then there is nothing left to hand over.
    if (u->IsDeleted() || u->GetCountry() != old)
        return 3;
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
