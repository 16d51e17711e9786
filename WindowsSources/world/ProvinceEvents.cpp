// The province's event handler, its monthly step, its natives, its combat
// list and the end of a game. Every machine runs these alike; only the host
// rolls for native attacks and schedules the end of a looting.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/COT.h"
#include "military/Combat.h"
#include "world/Fortress.h"
#include "world/Goods.h"
#include "world/MinorCountries.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"
#include "world/TradingPost.h"
#include "nations/Construction.h"

#include <algorithm>
#include <cassert>
#include <vector>

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kEurope = 2;
constexpr int kGold = 2;

enum : uint32_t {
    kMonth = 22,
    kAnimationTick = 25,
    kCombatCreate = 26,
    kCombatDelete = 27,
    kFortressDamage = 41,
    kCityDamage = 42,
    kGameStarted = 80,
    kLoot = 93,
    kUnloot = 94,
    kExpireConstruction = 175,
    kSetNatives = 210,
    kCity = 222,
    kReligion = 283,
    kCulture = 284,
    kIncome = 339,
    kManpower = 340,
    kMine = 341,
    kTolerance = 342,
    kRevoltModifier = 343,
    kCapital = 344,
    kFacility = 349,
};

// The income types of the ledger booked here.
enum : int { kTradeIncome = 1, kProductionIncome = 2, kGoldIncome = 4 };

int IntegerOfSum(int32_t value, float change)
{
    return static_cast<int>(static_cast<float>(value) + change);
}

}  // namespace

// ------------------------------------------------------------ events

// The cases of Update below.
bool CProvince::ActsOn(uint32_t type)
{
    switch (type) {
    case kMonth:
    case kAnimationTick:
    case kCombatCreate:
    case kCombatDelete:
    case kFortressDamage:
    case kCityDamage:
    case _CGXEVT_REQUEST_CONQUISTADOR_TEST_:
    case kGameStarted:
    case kLoot:
    case kUnloot:
    case kExpireConstruction:
    case kSetNatives:
    case kCity:
    case kReligion:
    case kCulture:
    case kIncome:
    case kManpower:
    case kMine:
    case kTolerance:
    case kRevoltModifier:
    case kCapital:
    case kFacility:
        return true;
    default:
        return false;
    }
}

bool CProvince::TakeAnimationTicks(CGXEvent* event)
{
    // The same test Update makes before a tick reaches the sprite.
    if (!event || !event->GetEventData() || event->GetType() != kAnimationTick)
        return false;
    int ticks = 0;
    if (ReadAnimationTicks(event, &ticks) && ticks > 0)
        _animationTicks += static_cast<uint64_t>(ticks);
    return true;
}

void CProvince::AnimationTick(CGXEvent* event)
{
    // An empty list animates nothing; the looting sprite's ticks are
    // counted by TakeAnimationTicks.
    if (units && !units->IsEmpty())
        units->Update(event);
    if (port && !port->ships.IsEmpty())
        port->ships.Update(event);
}

bool CProvince::HasAnythingToAnimate() const
{
    // What AnimationTick steps.
    return (units && !units->IsEmpty()) || (port && !port->ships.IsEmpty());
}

void CProvince::WakeAnimation(int32_t province)
{
    // Before the first walk of a table every province is visited anyway.
    if (!_animationWalkKnown || province < 0 || province >= static_cast<int32_t>(_onAnimationWalk.size()))
        return;
    if (_onAnimationWalk[province])
        return;
    _onAnimationWalk[province] = 1;
    _animationWalk.push_back(province);
}

void CProvince::AnimateProvinces(CGXEvent* event)
{
    CProvince* provinces = CGameMapProvince::Province;
    if (!provinces)
        return;
    if (_animationWalkKnown && _animationWalkGeneration == CGameMapProvince::generation) {
        // Swapped out when found idle: the walk's order does not matter.
        for (size_t k = 0; k < _animationWalk.size();) {
            const int32_t id = _animationWalk[k];
            CProvince& p = provinces[id];
            p.AnimationTick(event);
            if (p.HasAnythingToAnimate()) {
                ++k;
                continue;
            }
            _onAnimationWalk[id] = 0;
            _animationWalk[k] = _animationWalk.back();
            _animationWalk.pop_back();
        }
        // A writer that adds a unit, a city or a port without waking the
        // province would leave a sprite standing still.
        assert(AnimationWalkCoversAll());
        return;
    }
    _animationWalk.clear();
    _onAnimationWalk.assign(CGameMapProvince::kSaved, 0);
    for (int32_t id = 0; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = provinces[id];
        // The lists that wake the province from now on; a list made or a
        // port taken later is tied to it where that happens.
        if (p.units)
            p.units->animatedProvince = id;
        if (p.port)
            p.port->ships.animatedProvince = id;
        p.AnimationTick(event);
        if (p.HasAnythingToAnimate()) {
            _onAnimationWalk[id] = 1;
            _animationWalk.push_back(id);
        }
    }
    _animationWalkKnown = true;
    _animationWalkGeneration = CGameMapProvince::generation;
}

bool CProvince::AnimationWalkCoversAll()
{
    CProvince* provinces = CGameMapProvince::Province;
    if (!provinces || !_animationWalkKnown || _animationWalkGeneration != CGameMapProvince::generation)
        return true;
    for (int32_t id = 0; id < CGameMapProvince::kSaved; ++id)
        if (!_onAnimationWalk[id] && provinces[id].HasAnythingToAnimate())
            return false;
    return true;
}

void CProvince::CatchUpAnimation(CUnitSprite& sprite, uint64_t& ticksTaken)
{
    uint64_t owed = _animationTicks - ticksTaken;
    ticksTaken = _animationTicks;
    if (CSpriteWorld* shown = sprite.GetMapSprite()) {
        // In pieces a sprite's counters hold, to the same frame.
        constexpr uint64_t kPiece = 1u << 20;
        for (; owed > 0; owed -= std::min(owed, kPiece))
            shown->AnimationTick(static_cast<int>(std::min(owed, kPiece)));
    }
}

CUnitSprite& CProvince::LootingSprite()
{
    CatchUpAnimation(lootingSprite, lootingTicksTaken);
    return lootingSprite;
}

int CProvince::Update(CGXEvent* event)
{
    if (!event || !event->GetEventData())
        return 0;
    const uint32_t type = event->GetType();
    // The map skips the provinces for the other types: a case below that
    // ActsOn does not list is never reached.
    if (!ActsOn(type))
        return 0;
    switch (type) {
    case kMonth:
        HandleMonthly();
        DetemineStrategicValue();
        return 0;
    case kAnimationTick:
        AnimationTick(event);
        return 0;
    case kCombatCreate: {
        auto* d = static_cast<CGXCombatEvent*>(event)->GetData();
        if (d->combatType < 1 || d->combatType > 5) {
            s_log.warn("province %d: combat kind %d refused", id, d->combatType);
            return 0;
        }
        DynamicID cid(d->combat);
        CombatStarted(d->date, d->combatType, cid);
        return 0;
    }
    case kCombatDelete: {
        auto* d = static_cast<CGXCombatEvent*>(event)->GetData();
        DynamicID cid(d->combat);
        CombatEnded(d->date, d->combatType, cid);
        return 0;
    }
    case kFortressDamage:
        HandleFortressDamage(static_cast<CGXLevelEvent*>(event)->GetData()->damage);
        return 0;
    case kCityDamage:
        HandleCityDamage(static_cast<CGXLevelEvent*>(event)->GetData()->damage);
        return 0;
    case _CGXEVT_REQUEST_CONQUISTADOR_TEST_:
        // The host's conquistador test made first contact here.
        whiteman = 1;
        return 0;
    case kGameStarted:
        if (city && city->port) {
            port = city->port;
            port->ships.animatedProvince = id;
            WakeAnimation(id);
            port->seaZone = portSeaZone;
            port->MoveTo(portX, portY);
        }
        if (!controller && owner)
            InitController(owner);
        if (!owner && controller) {
            owner = controller;
            ++_freeLandGeneration;
        }
        UpdateBlockade();
        if (gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved) {
            // A saved game goes on in the weather it was saved in (worked
            // out again on a later date it would differ); only the pictures'
            // frames are set.
            const int32_t keptWeather = weather, keptWinter = winter, keptStorm = storm;
            CalculateWeather();
            weather = keptWeather;
            winter = keptWinter;
            storm = keptStorm;
        } else {
            CalculateWeather();
        }
        DetemineStrategicValue();
        return 0;
    case kLoot:
        looted = 1;
        // Every machine keeps the date the looting ends (a saved game
        // carries it); the host alone schedules its end.
        lootingEndDate = Today();
        lootingEndDate.year += 1;
        if (CGXGame::IsHost()) {
            auto* e = new CGXGenericEvent(_CGXEVT_UNLOOT_PROVINCE_, CGXID(kIdTypeProvince, static_cast<uint32_t>(id)));
            ScheduleGlobalEvent(e, lootingEndDate);
        }
        return 0;
    case kUnloot:
        looted = 0;
        return 0;
    case kExpireConstruction: {
        // The marker ends at its date or at once when cancelled; a fleet's
        // marker hid the port picture, which shows again.
        CGXConstruction* c =
            constructions.Find(static_cast<CGXConstructionSpriteEvent*>(event)->GetData()->construction);
        if (!c)
            return 3;
        constructions.Remove(c);
        if ((c->action == CGXConstruction::kFleet || c->action == CGXConstruction::kFleetAtShipyard) && port)
            port->shown = 1;
        delete c;
        return 3;
    }
    case kSetNatives:
        SetNumOfNatives(static_cast<CGXNativesEvent*>(event)->GetData()->natives);
        return 0;
    case kCity:
        return city ? city->Update(event) : 0;
    case kReligion: {
        const int r = static_cast<CGXChangeReligionProvinceEvent*>(event)->GetData()->religion;
        if (r < 0 || r >= GXRELIGION_COUNT) {
            s_log.warn("province %d: religion %d refused", id, r);
            return 0;
        }
        SetReligion(r);
        // Missionaries of the owner's own faith have nothing left to do here.
        // Their cancellation is a request the host's server decides, so only
        // the host asks (every machine would ask the same).
        if (owner && r == owner->GetReligion() && CGXGame::IsHost()) {
            std::vector<DynamicID> missionaries;
            for (CGXConstruction* c : constructions)
                if (c && c->action == CGXConstruction::kMissionary)
                    missionaries.push_back(c->GetID());
            for (const DynamicID& c : missionaries)
                owner->CancelConstruction(c);
        }
        return 3;
    }
    case kCulture: {
        const int c = static_cast<CGXIntEvent*>(event)->GetData()->value;
        if (c < 0 || c >= CGXCulture::kCount) {
            s_log.warn("province %d: culture %d refused", id, c);
            return 0;
        }
        culture = c;
        return 3;
    }
    case kIncome:
    case kManpower:
    case kMine:
    case kTolerance:
    case kRevoltModifier: {
        const float change = static_cast<CGXProvinceIncomeEvent*>(event)->GetData()->change;
        switch (type) {
        case kIncome:
            income = IntegerOfSum(income, change);
            // A negative income is repaired where it changes.
            if (income < 0)
                income = 0;
            break;
        case kManpower: manpower = IntegerOfSum(manpower, change); break;
        case kMine: mine = IntegerOfSum(mine, change); break;
        case kTolerance: tolerance = static_cast<int>(change); break;
        default:
            revoltRiskModifier = IntegerOfSum(revoltRiskModifier, change);
            if (revoltRiskModifier < 0)
                revoltRiskModifier = 0;
            break;
        }
        return 3;
    }
    case kCapital: {
        if (!owner || !city)
            return 3;
        CProvince* current = owner->GetCapitalProvince();
        if (!current || !current->city)
            return 3;
        current->city->SetNotCapital();
        current->isCapital = 0;
        city->SetCapital();
        isCapital = city->capital ? 1 : 0;
        return 3;
    }
    case kFacility: {
        const int kind = static_cast<CGXProductionFacilityEvent*>(event)->GetData()->facility;
        if (kind < 1 || kind > 5) {
            s_log.warn("province %d: manufactory kind %d refused", id, kind);
            return 0;
        }
        if (city) {
            city->StartBuildFacility(kind);
            city->FinishBuildFacility();
        }
        return 3;
    }
    default:
        return 0;
    }
}

// ------------------------------------------------------------ month

int CProvince::GetMonthlyNativeRisk() const
{
    int risk = city ? tolerance - 2 : tolerance - 4;
    if (risk > 0)
        risk /= 2;
    risk += static_cast<int>(ferocity);
    if (risk > 0)
        risk *= risk;
    if (tradingPost) {
        risk -= 10;
        if (risk > 5)
            risk = 5;
    }
    return risk;
}

void CProvince::HandleMonthly()
{
    CalculateWeather();
    const bool settled = city || tradingPost;
    if (CGXGame::IsHost() && natives > 0 && settled && owner) {
        const int risk = GetMonthlyNativeRisk();
        if (GameRand() % 1000 < risk)
            if (gGlobal.m_pNativeServer)
                gGlobal.m_pNativeServer->NativeAttack(id);
    }
    const bool gold = GetProductionType() == kGold;
    if (cot && owner && settled && cot->totalLevel > 0) {
        cot->ForEachMerchant([&](int c, CGXCOTMerchant& merchant) {
            CGXCountry* country = c < CGXCountry::kSlots ? CGXCountry::_pCountry[c] : nullptr;
            if (!country)
                return;
            const float mti = BookMTI(c);
            if (controller && country->AmIRefusedTrade(controller->GetCountryID())) {
                controller->AddIncome(gold ? kGoldIncome : kTradeIncome, mti * controller->GetTradeEfficiency());
            } else {
                merchant.value += 12.0f * mti;
                country->AddIncome(gold ? kGoldIncome : kTradeIncome, mti);
            }
        });
    }
    if (!controller || (city && city->UnderSiege()))
        return;
    if (city)
        city->ResetSiege();
    const float p = GetProductionIncome();
    if (!gold) {
        controller->AddIncome(kProductionIncome, p);
    } else if (!(continent != kEurope && controller->m_bGoldLost)) {
        controller->AddIncome(kGoldIncome, p);
    }
}

// ------------------------------------------------------------ natives

void CProvince::SetNumOfNatives(int n)
{
    if (n <= 0) {
        nativesSprite.MoveTo(-100, -100);
        natives = 0;
        return;
    }
    natives = n > maxNatives ? maxNatives : n;
    nativesSprite.MoveTo(unitX, unitY);
    int nationality;
    switch (CGXNativeServer::GetNativeType(id)) {
    case 0: case 1: nationality = 65; break;
    case 2: nationality = 44; break;
    case 4: case 9: nationality = 335; break;
    case 5: case 8: nationality = 64; break;
    case 6: case 7: nationality = 62; break;
    default: nationality = 76; break;
    }
    nativesSprite.SetNationality(nationality);
    nativesSprite.SetLevel(1);
    if (natives < 31) {
        nativesSprite.SetType(0);
        nativesSprite.SetAction(0);
    } else {
        if (nationality == 335)
            nativesSprite.SetNationality(44);
        nativesSprite.SetType(3);
        nativesSprite.SetAction(28);
    }
}

// ------------------------------------------------------------ combats

CGXCombat* CProvince::CombatStarted(const CDate& date, int kind, DynamicID& combatId)
{
    // An id that names a living object already (a repeated or forged event)
    // makes no second combat.
    if (kind < 1 || kind > 5 || CGXDynamicObject::GetObjectFromID(combatId))
        return nullptr;
    CGXCombat* combat = CGXCombat::Create(kind, combatId, this, date);
    if (!combat)
        return nullptr;
    AddCombat(combat);
    return combat;
}

void CProvince::AddCombat(CGXCombat* combat)
{
    if (!combat)
        return;
    if (!combats)
        combats = new CList<CGXCombat*>;
    if (combat->type >= 3)
        combats->Prepend(combat);
    else
        combats->Append(combat);
}

void CProvince::DeleteCombat(CGXCombat* combat)
{
    if (!combats || !combat)
        return;
    auto it = combats->Find(combat);
    if (it.IsEnd())
        return;
    combats->Remove(it);
    // Units that stood in it are out of combat (the military's CombatEnded).
    auto release = [combat](CGXUnitList* list) {
        if (list)
            for (CGXUnit* u : *list)
                if (u && (u->GetBattle() == combat || u->GetSiegeCombat() == combat))
                    u->CombatEnded(combat->GetID());
    };
    release(units);
    if (city && city->siegeCombat == combat)
        city->siegeCombat = nullptr;
    delete combat;
    if (combats->IsEmpty()) {
        delete combats;
        combats = nullptr;
    }
}

void CProvince::CombatEnded(const CDate&, int, DynamicID& combatId)
{
    auto* object = CGXDynamicObject::GetObjectFromID(combatId);
    auto* combat = dynamic_cast<CGXCombat*>(object);
    if (combat)
        DeleteCombat(combat);
}

void CProvince::DeleteCombatList()
{
    if (!combats)
        return;
    for (CGXCombat* c : *combats) {
        if (!c)
            continue;
        c->HandleCombatEnded();
        if (city && city->siegeCombat == c)
            city->siegeCombat = nullptr;
        delete c;
    }
    combats->RemoveAll();
    delete combats;
    combats = nullptr;
}

void CProvince::Cleanup()
{
    DeleteCombatList();
    for (CGXConstruction* c : constructions)
        delete c;
    constructions.RemoveAll();
    units->RemoveAll();
    if (port)
        port->ships.RemoveAll();
}
