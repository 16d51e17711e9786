// Countries appear, change slot and disappear during a game: a new country
// is cut out of an old one (205), a country moves to another slot and tag
// (327), a defeated country is broken (296), and a country takes another
// over whole (Annex). Each runs on every machine from one replicated event
// or from a handler that already runs everywhere, so every machine ends
// with the same table of countries. Only the host removes rebel units and
// draws a new country's monarch; nothing here draws from the game
// generator.
//
// An annexed country is never deleted while a country handler is still on
// the stack: the walk that delivered the event may hold it (a landless
// country annexes itself in its own frame step). Its slot is emptied and its
// identity given up at once; the object goes when the outermost handler
// returns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/AscendingList.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "Elements/Logging.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "nations/KnowledgeRefresh.h"
#include "nations/CountryFilters.h"
#include "nations/Diplomacy.h"
#include "nations/DiplomacyPlay.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "world/GameMap.h"
#include "sprites/GameMapBase.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "nations/CountryCreationInfo.h"
#include "military/CombatServer.h"
#include "military/Server.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "military/Combat.h"
#include "military/Leader.h"
#include "world/LeaderServer.h"
#include "world/Loans.h"
#include "world/Mecenat.h"
#include "world/PeaceOffer.h"
#include "world/Monarch.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

HX_FILE_LOGGER(s_log);

using namespace dipplay;

namespace {

constexpr int kMsgNewNation = 95;
constexpr int kMsgBrokenUs = 97;
constexpr int kMsgBrokenOther = 98;
constexpr int kWinnerEvent = 82;
constexpr int kDutchSlot = 4;
constexpr int kReligionFromCapital = 11;
constexpr int kLastNewSlot = 334;  // slots above are the special countries

// Set while one annexation is applied; a second one started from inside it
// does nothing.
bool gInAnnex = false;
// Country handlers on the stack, and the annexed countries waiting for the
// outermost one to return.
int gHandlerDepth = 0;
std::vector<CGXCountry*> gAnnexed;

CProvince* MapProvince(int id)
{
    return CGameMapProvince::Province && CGXCountry::IsValidProvince(id) ? CProvince::GetProvince(id) : nullptr;
}

void Reveal(CGXCountryID country, int province)
{
    if (!MapProvince(province))
        return;
    if (CGameMap::HasView())
        CGameMap::Reveal(country, province);
    else
        CProvince::GetProvince(province)->SetDiscovered(country);
}

bool Discovered(CGXCountryID country, int province)
{
    const CProvince* p = MapProvince(province);
    return p && country >= 0 && country < CProvince::kCountries && p->discoveredBy[country] != 0;
}

std::vector<int> Copy(const CList<int>& list)
{
    std::vector<int> out;
    for (auto it = list.Begin(); !it.IsEnd(); it = it.Next())
        out.push_back(*it);
    return out;
}

CGXScenarioInformation* Header() { return gGlobal.m_pScenarioInfo; }

// An alliance's participants after a slot change: a leader keeps his place
// in front, anyone else is appended; the old slot goes.
void MoveInAlliance(CGXAlliance& a, CGXCountryID from, CGXCountryID to)
{
    if (a.participants.IsEmpty())
        return;
    if (*a.participants.Begin() == from)
        a.participants.InsertBefore(to, a.participants.Begin());
    else if (a.participants.Contains(from))
        a.participants.Append(to);
    a.participants.Remove(from);
}

// The countries on the other side of a war from a side the country leaves;
// a war whose side ends empty is deleted.
void LeaveWarSides(CGXCountryID leaver)
{
    std::vector<CGXWar*> wars;
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* w = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it))
            wars.push_back(w);
    for (CGXWar* w : wars) {
        if (!w->attackers || !w->defenders)
            continue;
        for (auto [own, other] : {std::pair{w->attackers, w->defenders}, std::pair{w->defenders, w->attackers}}) {
            if (!own->participants.Contains(leaver))
                continue;
            own->participants.Remove(leaver);
            for (CGXCountryID q : Members(other)) {
                if (CGXCountry* c = At(leaver))
                    c->SetAtPeace(q);
                if (CGXCountry* c = At(q))
                    c->SetAtPeace(leaver);
            }
        }
        if (w->attackers->participants.IsEmpty() || w->defenders->participants.IsEmpty())
            gGlobal.m_WarList.Delete(w);  // only marked while a walk holds the list
    }
}

// The record of 205 as received: the new slot must be free and below the
// special countries, the count must fit the record and every province must
// be a game province. Anything else would build a country from garbage.
bool CheckNewCountry(CGXCreateCountryEvent* e, std::vector<int>& provinces)
{
    const CGXCreateCountryEventData& d = *e->GetData();
    if (d.country < 1 || d.country > kLastNewSlot || CGXCountry::AtSlot(d.country)) {
        s_log.warn("a new country in slot %d, which is not a free slot of 1..%d: dropped", d.country, kLastNewSlot);
        return false;
    }
    const uint32_t size = e->GetDataSize();
    const uint32_t room = size > offsetof(CGXCreateCountryEventData, provinces)
                              ? (size - offsetof(CGXCreateCountryEventData, provinces)) / sizeof(int32_t)
                              : 0;
    if (d.count > room) {
        s_log.warn("a new country with %u provinces in a record with room for %u: dropped",
                   static_cast<unsigned>(d.count), static_cast<unsigned>(room));
        return false;
    }
    for (uint32_t i = 0; i < d.count; ++i) {
        int32_t id;
        std::memcpy(&id, reinterpret_cast<const unsigned char*>(d.provinces) + i * sizeof(int32_t), sizeof id);
        if (!CGXCountry::IsValidProvince(id)) {
            s_log.warn("a new country with province %d, which is no game province: dropped", id);
            return false;
        }
        provinces.push_back(id);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- removal

CGXCountry::HandlerScope::HandlerScope() { ++gHandlerDepth; }

CGXCountry::HandlerScope::~HandlerScope()
{
    if (--gHandlerDepth == 0)
        PurgeAnnexed();
}

void CGXCountry::PurgeAnnexed()
{
    // Nearly every handler's end: nothing was annexed.
    if (gAnnexed.empty())
        return;
    std::vector<CGXCountry*> gone;
    gone.swap(gAnnexed);
    for (CGXCountry* c : gone)
        delete c;
}

void CGXCountry::RemoveAnnexed(CGXCountry* victim)
{
    const CGXCountryID slot = victim->GetCountryID();
    if (_pCountry[slot] == victim) {
        _pCountry[slot] = nullptr;
        ++s_slotWrites;
    }
    victim->Destroy();  // events for the slot reach nobody from now on
    if (CGameMap::_pActiveCountry == victim)
        CGameMap::_pActiveCountry = nullptr;
    gAnnexed.push_back(victim);
    if (gHandlerDepth == 0)
        PurgeAnnexed();
}

void CGXCountry::HandOverSiegeDefenders(CProvince& province, CGXCountry*)
{
    CGXCombat* siege = province.city ? province.city->siegeCombat : nullptr;
    CGXCombatant* defenders = siege ? siege->GetDefender() : nullptr;
    CGXArmyList* armies = defenders ? defenders->GetArmies() : nullptr;
    if (!armies || armies->IsEmpty())
        return;
    CGXUnit* first = *armies->Begin();
    if (!first)
        return;
    first->SetCountry(this);
    defenders->SetLeader(first->GetHighestRanking());
}

void CGXCountry::KillUnitInCombat(CGXUnit* unit)
{
    if (!unit)
        return;
    // The unit's field battle when it fights one, else its siege.
    CGXCombat* combat = unit->GetBattle() ? unit->GetBattle() : unit->GetSiegeCombat();
    if (combat)
        combat->KillUnit(unit);
}

// ---------------------------------------------------------------- creation

int CGXCountry::handleCreateCountryEvent(CGXCreateCountryEvent* e)
{
    std::vector<int> provinces;
    if (!CheckNewCountry(e, provinces))
        return 3;
    const CGXCountryID slot = e->GetData()->country;

    // 1.
    CGXCountry* n = ConstructCountry(slot);
    if (!n)
        return 3;
    // 2.
    for (int id : provinces) {
        CProvince* p = MapProvince(id);
        if (!p)
            continue;
        p->Conquer(n);
        p->nationalismDate = CDate();
        p->revoltRiskModifier = 0;
    }
    // 3.
    if (CGXScenarioInformation* h = Header(); h && !h->m_Selectable.Contains(slot))
        h->m_Selectable.Append(slot);
    // 4.
    const CGXCountryCreationInfo& info = gGlobal.m_CreationInfo[slot];
    n->m_pTechnology->group = info.group;
    std::strncpy(n->m_szAIFile, info.ai, sizeof n->m_szAIFile - 1);
    n->m_szAIFile[sizeof n->m_szAIFile - 1] = '\0';
    n->SetAIPrefs();
    for (const CList<int>* list : {&info.minimum, &info.extra})
        for (auto it = list->Begin(); !it.IsEnd(); it = it.Next())
            if (!n->m_nationalProvinces.Contains(*it))
                n->m_nationalProvinces.Append(*it);
    // 5.
    for (int id : Copy(m_knownProvinces)) {
        InsertAscending(n->m_knownProvinces, id);
        Reveal(slot, id);
    }
    // 6.
    if (CGXLeaderServer* server = CGXLeaderServer::Get())
        server->CreateRandomMonarch(n);
    // 7.
    CProvince* capital = MapProvince(info.capital);
    if (capital && capital->owner == n && capital->city) {
        n->m_nCapital = info.capital;
        capital->city->SetCapital();
        capital->isCapital = 1;
    } else {
        n->SetCapital();
    }
    // 8.
    CProvince* seat = n->GetCapitalProvince();
    const int culture = info.culture != 0 ? info.culture : (seat ? seat->culture : 0);
    if (culture != 0)
        n->m_pCulture->Add(culture);
    // 9.
    const int religion = info.religion != kReligionFromCapital ? info.religion : (seat ? seat->GetReligion() : 0);
    n->m_religion = CGXReligion::GetDefaultTolerance(religion);
    n->m_religion.religion = static_cast<GXReligionType>(religion);
    // 10.
    n->Init();
    n->m_pDiplomacy->Init();
    // 11.
    n->GetLandTech().SetLevel(GetLandTech().GetCurrentLevel());
    n->GetInfraTech().SetLevel(GetInfraTech().GetCurrentLevel());
    n->GetTradeTech().SetLevel(GetTradeTech().GetCurrentLevel());
    n->GetNavalTech().SetLevel(GetNavalTech().GetCurrentLevel());
    // 12.
    for (CGXCountry* c : _pCountry)
        if (c) {
            c->m_pDiplomacy->relation[slot].country = slot;
            c->m_pDiplomacy->relation[slot].owner = c;
        }
    CGXDipRelation::SetFlags();
    // 13.
    if (LocalPlayerKnowsCapital(slot))
        gMessageHandler.ShowMessage(kMsgNewNation, slot, "", n->GetName(), GetName(), "", "", n->m_nCapital);
    // 14.
    if (slot == kDutchSlot)
        gGlobal.m_bDutch = 0;
    // 15.
    n->ParseHistoricalLeaders();
    n->ParseHistoricalMonarchs();
    n->SetAIPrefs();
    // 16.
    if (n->GetReligion() != GXRELIGION_PAGAN)
        m_fBadBoy = std::max(0.0f, m_fBadBoy - static_cast<float>(provinces.size()));
    // 17.
    n->m_nWhiteman = GetReligion() == GXRELIGION_PAGAN ? m_nWhiteman : 100;
    // 18.
    n->m_pDiplomacy->FixRelations();
    // Provinces changed hands: every country's borders and incomes follow at
    // once. The host creates a country inside an old country's month, whose
    // own refresh comes later in that month; the other machines apply the
    // creation after the whole month, and without this would judge their
    // neighbours on last month's map until the next month (the relations
    // would drift apart).
    knowledgerefresh::RefreshAll();
    return 3;
}

// ---------------------------------------------------------------- new slot

int CGXCountry::handleChangeTag(CGXCountryEvent* e)
{
    const CGXCountryID from = GetCountryID();
    const CGXCountryID to = e->GetData()->country;
    if (to < 1 || to > kLastNewSlot || AtSlot(to) || _pCountry[from] != this) {
        s_log.warn("a move of %s to slot %d, which is not a free slot of 1..%d: dropped", GetTag(), to,
                   kLastNewSlot);
        return 3;
    }
    const CGXID oldId = CountrySender(from), newId = CountrySender(to);

    // 1.
    _pCountry[to] = this;
    _pCountry[from] = nullptr;
    ++s_slotWrites;
    Destroy();
    Create(newId);
    std::strncpy(m_szTag, CCountryDB::IDToTag(to), sizeof m_szTag - 1);
    m_szTag[sizeof m_szTag - 1] = '\0';
    InitSprites();
    // 2.
    std::swap(gCountryControl[from], gCountryControl[to]);
    // 3.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it))
            MoveInAlliance(*a, from, to);
    // 4.
    for (auto it = m_loans.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* loan = dynamic_cast<CGXLoan*>(*it); loan && loan->IsBankLoan())
            loan->owner = newId;
    // 5.
    for (auto it = gGlobal.m_PeaceOfferList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* offer = dynamic_cast<CGXPeaceOffer*>(*it);
        if (!offer)
            continue;
        if (offer->from == from)
            offer->from = to;
        if (offer->to == from)
            offer->to = to;
        const int n = std::min<int>(std::max<int>(offer->provinceCount, 0), CGXPeaceOffer::kMaxProvinces);
        for (int i = 0; i < n; ++i)
            if (offer->newOwners[i] == from)
                offer->newOwners[i] = to;
    }
    // 6.
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* w = it.IsMarked() ? nullptr : dynamic_cast<CGXWar*>(*it);
        if (!w)
            continue;
        for (CGXAlliance* side : {w->attackers, w->defenders})
            if (side && side->participants.Contains(from)) {
                MoveInAlliance(*side, from, to);
                break;
            }
        w->attackerScore.SetFrom(to, from);
        w->defenderScore.SetFrom(to, from);
    }
    // 7.
    if (CGXGame::IsMultiPlayer() && SessionPlayerCountryChanged)
        SessionPlayerCountryChanged(from, to);
    // 8.
    for (CGXCountry* c : _pCountry)
        if (c && c != this) {
            c->m_pDiplomacy->relation[to] = c->m_pDiplomacy->relation[from];
            c->m_pDiplomacy->relation[to].country = to;
        }
    // 9.
    if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        for (int i = 0; i < cots->count; ++i)
            if (CGXCOT* cot = cots->cot[i]; cot && cot->merchants[from]) {
                delete cot->merchants[to];
                cot->merchants[to] = cot->merchants[from];
                cot->merchants[from] = nullptr;
                cot->merchants[to]->SetCountryID(to);
            }
    // 10.
    for (int id = 0; id < CGameMapProvince::kSaved && CGameMapProvince::Province; ++id) {
        CProvince& p = CGameMapProvince::Province[id];
        if (p.discoveredBy[from])
            p.SetDiscovered(to);
        if (p.owner == this)
            for (auto it = p.constructions.Begin(); !it.IsEnd(); it = it.Next())
                if (*it && (*it)->country == from)
                    (*it)->country = to;
    }
    // 11.
    if (LocalPlayer::Is(this))
        LocalPlayer::ChangeGraphs(to, from);
    // 12.
    if (CGXScenarioInformation* h = Header()) {
        h->m_Selectable.Remove(from);
        if (!h->m_Selectable.Contains(to))
            h->m_Selectable.Append(to);
        h->ChangeCountry(to, from);
    }
    // 13.
    SetReDirectEvents2Countries(oldId, newId);
    gEventScheduler.ForEach(ReDirectEvents2);
    // 14.
    m_pLeaderTable->DeleteAll();
    m_pMonarchTable->DeleteAll();
    ParseHistoricalLeaders();
    ParseHistoricalMonarchs();
    // 15.
    CGXDipRelation::SetFlags();
    return 3;
}

// ---------------------------------------------------------------- break-up

int CGXCountry::handleCountryBroken(CGXGenericEvent*)
{
    const CGXCountryID self = GetCountryID();
    // 1.
    if (IsLocalPlayer(this))
        gMessageHandler.ShowMessage(kMsgBrokenUs, self, "", GetName(), "", "", "", m_nCapital);
    else if (LocalPlayerKnowsCapital(self))
        gMessageHandler.ShowMessage(kMsgBrokenOther, self, "", GetName(), "", "", "", m_nCapital);
    // 2.
    if (m_pMonarch) {
        m_pMonarch->ADM = 3;
        m_pMonarch->DIP = 3;
        m_pMonarch->MIL = 3;
    }
    // 3.
    std::vector<CGXCountryID> involved{self};
    for (CGXCountryID k = 0; k < kSlots; ++k)
        if (k != self && At(k) && m_pDiplomacy->relation[k].atWar)
            involved.push_back(k);
    for (CGXCountryID k : involved)
        m_pDiplomacy->relation[k].refuseTrade = 0;
    // 4.
    LeaveWarSides(self);
    // 5.
    CGXCountry* rebels = At(kRebels);
    // The rebels' units in our provinces, which the host takes away once
    // every machine's part is done (below).
    std::vector<DynamicID> rebelUnits;
    for (int id : Copy(m_ownedProvinces)) {
        CProvince* p = MapProvince(id);
        if (!p)
            continue;
        CGXCountry* holder = p->controller;
        const CGXCountryID h = holder ? holder->GetCountryID() : 0;
        if (h == kRebels) {
            p->SetController(this);
        } else if (holder && holder != this && IsRealCountry(h)) {
            if (id == m_nCapital) {
                p->SetController(this);
            } else {
                p->Conquer(holder);
                if (!p->IsNational(*holder))
                    holder->m_fBadBoy += 2.0f;
            }
        }
        if (CGXGame::IsHost() && rebels && p->units)
            for (auto it = p->units->Begin(); !it.IsEnd(); it = it.Next())
                if (*it && (*it)->GetCountry() == rebels)
                    rebelUnits.push_back((*it)->GetID());
    }
    // 6.
    for (int id : Copy(m_controlledProvinces))
        if (CProvince* p = MapProvince(id); p && p->owner && p->owner != this)
            p->SetController(p->owner);
    // 7.
    if (CGXReligion::GetDefender(GetReligion()) == self)
        CGXReligion::SetDefender(GetReligion(), 0);
    // 8.
    m_baseVP.Add(kVpDiplomacy, -100.0f);
    SetStability(3);
    // 9.
    for (CGXCountryID k : involved)
        if (CGXCountry* c = At(k))
            c->AfterWarPeaceOnEveryMachine();
    // Trade refusals were lifted and provinces changed hands: every country
    // counts its trade and borders anew at once. The host breaks a country
    // inside the month (a revolt's battle), the other machines after the
    // whole month; counting only at each country's own month would leave
    // them a month apart.
    knowledgerefresh::RefreshAll();
    // The host's part comes last: the combats it ends or starts and the
    // rebels it takes away are carried out here at once but reach the other
    // machines as events after this one, so that anything the steps above
    // read (a siege that ends lifts a centre of trade's harbour fees in the
    // count) must be read before them on the host too.
    if (CGXGame::IsHost()) {
        for (const DynamicID& id : rebelUnits) {
            auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(id));
            if (!u || u->IsDeleted() || u->GetCountry() != rebels)
                continue;
            if (u->IsInCombat()) {
                KillUnitInCombat(u);
            } else if (CProvince* p = u->GetProvince()) {
                p->RemoveUnit(u);
                rebels->DemobilizeUnit(u);
            }
        }
        for (CGXCountryID k : involved)
            if (CGXCountry* c = At(k))
                CGXCombatServer::DiplomaticRelationChanged(c);
        CGXCombatServer::DiplomaticRelationChanged(this);
    }
    return 3;
}

// ---------------------------------------------------------------- annexation

bool CGXCountry::IsAnnexing() { return gInAnnex; }

void CGXCountry::Annex(CGXCountryID victim, bool diplomatic)
{
    // 1.
    if (victim == kRebels || gInAnnex)
        return;
    CGXCountry* v = AtSlot(victim);
    if (!v)
        return;  // nothing to take over, and nobody to blame for it
    const CGXCountryID self = GetCountryID();
    const bool itself = v == this;

    // 2.1
    if (CGXScenarioInformation* h = Header())
        h->m_Selectable.Remove(victim);
    if (CGXReligion::GetDefender(v->GetReligion()) == victim)
        CGXReligion::SetDefender(v->GetReligion(), 0);
    gInAnnex = true;
    // 2.2
    for (CGXCountry* c : _pCountry)
        if (c)
            c->m_pDiplomacy->relation[victim].refuseTrade = 0;
    // 2.3
    const float cities = static_cast<float>(v->m_nCities);
    if (diplomatic)
        m_fBadBoy += 0.25f * cities;
    else if (!(ContinentOfCapital(this) == kContinentEurope && v->GetReligion() == GXRELIGION_PAGAN))
        m_fBadBoy += cities;
    m_fBadBoy = std::max(0.0f, m_fBadBoy);
    // 2.4
    CDate nationalism = Today();
    nationalism.AddYears(3);
    for (int id : Copy(v->m_ownedProvinces)) {
        CProvince* p = MapProvince(id);
        if (!p)
            continue;
        if (p->UnderSiege() && p->controller == v)
            HandOverSiegeDefenders(*p, v);
        CGXCountry* holder = p->controller;
        const bool occupied = holder && holder != v && IsRealCountry(holder->GetCountryID());
        p->Conquer(occupied ? holder : this);
        if (p->owner == this && diplomatic)
            p->nationalismDate = nationalism;
        if (p->city) {
            p->city->SetNotCapital();
            p->isCapital = 0;
        }
        Reveal(self, id);
    }
    // 2.5
    for (int id : Copy(v->m_controlledProvinces)) {
        CProvince* p = MapProvince(id);
        if (!p)
            continue;
        if (p->owner)
            p->SetController(p->owner);
        Reveal(self, id);
    }
    // 2.6
    if (v->GetReligion() != GXRELIGION_PAGAN)
        for (int id : Copy(v->m_knownProvinces))
            if (!Discovered(self, id)) {
                InsertAscending(m_knownProvinces, id);
                Reveal(self, id);
            }
    // 2.7
    if (CGXMovingMecenatList* travelling = LocalPlayer::TravellingEnvoys()) {
        CGXMovingMecenatList& envoys = *travelling;
        envoys.Lock();
        for (auto it = envoys.Begin(); !it.IsEnd(); it = it.Next())
            if (CGXMovingMecenat* m = *it; m && m->country == v) {
                envoys.Remove(it);
                delete m;
            }
        envoys.Unlock();
    }
    // 2.8
    v->Cleanup();
    v->m_loans.DestroyAll();
    // 2.9 The victim's units besieging a city change sides with the rest.
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        CProvince* p = MapProvince(id);
        CGXCombat* siege = p && p->owner && p->city ? p->city->siegeCombat : nullptr;
        CGXCombatant* besiegers = siege ? siege->GetAttacker() : nullptr;
        if (CGXUnitList* units = besiegers ? besiegers->GetUnits() : nullptr)
            for (CGXUnit* u : *units)
                if (u && u->GetCountry() == v)
                    u->SetCountry(this);
    }
    // 2.10
    v->m_pLeaderTable->DeleteAll();
    v->m_pMonarchTable->DeleteAll();
    if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        for (int i = 0; i < cots->count; ++i)
            if (CGXCOT* cot = cots->cot[i]) {
                delete cot->merchants[victim];
                cot->merchants[victim] = nullptr;
            }
    // 2.11
    if (itself) {
        for (CGXUnit* u : m_units)
            if (CProvince* p = u ? MapProvince(u->GetLocation()) : nullptr)
                p->RemoveUnit(u);
    } else {
        for (CGXUnit* u : v->m_units) {
            if (!u)
                continue;
            u->SetCountry(this);
            m_units.Append(u);
            ReportUnitToKing(u);
        }
        v->m_units.RemoveAll();
        for (CGXUnit* u : v->m_unitsUnderDevelopment)
            m_unitsUnderDevelopment.Append(u);
        v->m_unitsUnderDevelopment.RemoveAll();
        // Units already deleted and waiting for their kill event come over
        // too: their leaders do, and they must not die naming the victim.
        for (CGXUnit* u : v->m_dyingUnits) {
            u->SetCountry(this);
            m_dyingUnits.Append(u);
        }
        v->m_dyingUnits.RemoveAll();
        // The victim's leaders command the units that came over; they would
        // die with the victim's object otherwise.
        for (CGXLeader* l : v->m_leaders)
            m_leaders.Append(l);
        v->m_leaders.RemoveAll();
        // 2.12
        std::fill(std::begin(m_anTotalUnits), std::end(m_anTotalUnits), 0);
        for (CGXUnit* u : m_units) {
            if (!u)
                continue;
            u->SetCountry(this);
            u->IncrementCountryCounts();
            u->RefreshStatusBar();
        }
        for (CGXLeader* l : m_leaders)
            if (l)
                l->SetCountry(this);
        for (CGXUnit* u : m_unitsUnderDevelopment)
            if (u)
                u->SetCountry(this);
    }
    // 2.13
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it)) {
            a->participants.Remove(victim);
            a->honorers.Remove(victim);
        }
    LeaveWarSides(victim);
    // 2.14
    if (CGXLeaderServer* server = CGXLeaderServer::Get())
        for (uint32_t i = 0; i < CGXLeaderServer::kTableSize; ++i)
            if (auto* l = dynamic_cast<CGXLeader*>(server->GetSlot(i)); l && l->GetCountry() == v)
                server->ClearSlot(i);
    // 2.15
    SetReDirectEventsCountry(CountrySender(victim));
    gEventScheduler.ForEach(ReDirectEvents);
    LocalPlayer::RefreshInformationWindow();
    v->m_bAnnexedByPeace = 1;
    // 2.16
    if (v == LocalPlayer::Country()) {
        auto* winner = new CGXWinnerEvent(kWinnerEvent, ALLID);
        // A country that ended on its own (without provinces) has lost to
        // nobody: the game ends without a winner.
        winner->GetData()->country = itself ? -1 : self;
        PostLocalEvent(winner);
    } else {
        RemoveAnnexed(v);
    }

    // 3.
    const int capital = m_nCapital;
    for (CGXCountry* o : _pCountry) {
        if (!o || itself || o == this)
            continue;
        if (o->m_pDiplomacy->relation[self].GetValue() < -149.99f && Discovered(o->GetCountryID(), capital)) {
            auto* cb = new CGXCasusBelliEvent(173, o->GetID());
            CDate expiry = Today();
            expiry.AddYears(2);
            cb->GetData()->value = 0;
            cb->GetData()->expiry = expiry;
            cb->GetData()->target = CountrySender(self);
            cb->GetData()->temporary = 1;
            cb->GetData()->extra = 0;
            PostLocalEvent(cb);
        }
    }
    for (CGXCountry* o : _pCountry) {
        if (!o)
            continue;
        o->m_pDiplomacy->relation[victim].Reset();
        o->m_adateTruce[victim] = CDate();
        o->AfterWarPeace();
    }
    // 4.
    gInAnnex = false;
    if (!itself) {
        RefreshKnowledge();
        CGXDipRelation::SetFlags();
        RefreshFogOfWar();
    }
}

// ---------------------------------------------------------------- cities

void CGXCountry::ConstructCity(int province)
{
    CProvince* p = MapProvince(province);
    if (!p)
        return;
    RefreshFogOfWar();
    auto* city = new CGXCity;
    city->SetPopulation(100.0f);
    city->SetInProvince(province);
    m_cities.Append(city);
    city->SetCitySprite();
    p->SetController(this);
    knowledgerefresh::RefreshAll();
    if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        cots->AssignProvinceToCOT(province);
    if (p->portSeaZone > 0)
        Reveal(GetCountryID(), p->portSeaZone);
    CGameMapBase::InvalidateMap();
    city->SetName(p->GetName());
    if (CGXGame::IsHost())
        CGXServer::GenerateName(city);
}

// ---------------------------------------------------------------- pictures

void CGXCountry::InitSprites()
{
    m_pDiplomacySprites->Init(GetCountryID());
    if (LocalPlayer::Is(this))
        LocalPlayer::SetShield();
    // Rebinding a unit reloads its flag.
    for (CGXUnit* u : m_units)
        if (u)
            u->SetCountry(this);
    for (CGXUnit* u : m_unitsUnderDevelopment)
        if (u)
            u->SetCountry(this);
    for (int id : Copy(m_controlledProvinces))
        if (CProvince* p = MapProvince(id))
            if (CGXSettlement* s = p->GetSettlementPtr())
                s->InitFlag();
    if (LocalPlayer::Is(this))
        LocalPlayer::InitSmallFlag();
}
