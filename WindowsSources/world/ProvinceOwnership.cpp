// How a province changes hands: owner, controller, conquest, the change of
// control after a battle, the destruction of its settlement, and the city
// and fortress damage.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/TradingPost.h"

#include <vector>

namespace {

CGXProvEvent* ProvinceEvent(int type, CGXCountryID receiver, int province)
{
    auto* e = new CGXProvEvent(type, CGXID(kIdTypeCountry, static_cast<uint32_t>(receiver)));
    e->GetData()->province = province;
    return e;
}

}  // namespace

void CProvince::InitController(CGXCountry* country)
{
    if (!country)
        return;
    if (controller)
        controller->m_controlledProvinces.Remove(controller->m_controlledProvinces.Find(id));
    controller = country;
    if (!country->m_controlledProvinces.Contains(id))
        country->m_controlledProvinces.Append(id);
    if (city)
        city->InitFlag();
    else if (tradingPost)
        tradingPost->InitFlag();
}

void CProvince::SetController(CGXCountry* country)
{
    if (!country || country == controller)
        return;
    CGXCountry* old = controller;
    controlDate = Today();
    InitController(country);
    UpdateBlockade();
    if (old)
        UpdateSupply(old);
    UpdateSupply(country);
}

void CProvince::SetOwner(CGXCountry* country)
{
    if (!country)
        return;
    whiteman = 1;
    const bool counting = CGXGame::_nGameType == 2 && CGXGame::InGame();
    if (counting && owner)
        --owner->m_nProvincesGained;
    if (owner)
        owner->m_ownedProvinces.Remove(owner->m_ownedProvinces.Find(id));
    owner = country;
    ++_freeLandGeneration;
    if (counting)
        ++country->m_nProvincesGained;
    if (!country->m_ownedProvinces.Contains(id))
        country->m_ownedProvinces.Append(id);
    // Whoever knows the province learns where its new owner's capital lies.
    // Every machine changes the owner in the same handler and learns it for
    // itself, there and then: sent from the host, the news reached the
    // others only after the whole event that moved the province, while the
    // host's later steps of that event already read it (the enemies of a
    // country that annexes another take a casus belli only when its capital
    // is known to them).
    const int capital = country->m_nCapital;
    if (capital <= 0 || !IsMapProvince(capital))
        return;
    const CProvince& cap = *GetProvince(capital);
    for (int c = 0; c < CGXCountry::kSlots; ++c)
        if (CGXCountry::_pCountry[c] && discoveredBy[c] && !cap.discoveredBy[c])
            ProcessLocalEvent(ProvinceEvent(_CGXEVT_DISCOVERPROVINCE_, c, capital));
}

void CProvince::Conquer(CGXCountry* country)
{
    if (!country)
        return;
    CGXCountry* old = owner;
    bool wasCapital = false;
    if (city) {
        wasCapital = old && city->capital != 0;
        city->SetNotCapital();
        isCapital = 0;
        if (old)
            old->m_cities.Remove(old->m_cities.Find(city));
        country->m_cities.Append(city);
    }
    if (tradingPost) {
        if (old)
            old->m_tradingPosts.Remove(old->m_tradingPosts.Find(tradingPost));
        country->m_tradingPosts.Append(tradingPost);
    }
    if (old && old != country) {
        revoltRiskModifier = 0;
        if (city) {
            city->improvements[2] = 0;  // bailiff
            city->improvements[4] = 0;  // courthouse
        }
    }
    SetOwner(country);
    if (old && old == controller)
        SetController(country);
    if (CGXSettlement* s = GetSettlementPtr())
        s->InitFlag();
    if (old == country)
        return;
    nationalismDate = Today();
    const bool colonial = tradingPost || !city || city->isColony();
    CGXLandArea::NotifyOwnerChanged(*this, country, old, colonial);
    // The armies standing here learn whether they may stay.
    if (units)
        units->UpdateExiled();
    CGXNotices::NotifyProvinceOwnerChanged(old, *this);
    if (old) {
        // The old owner's units being raised here are cancelled and freed.
        std::vector<CGXUnit*> cancelled;
        for (CGXUnit* u : old->m_unitsUnderDevelopment)
            if (u && u->GetLocation() == id)
                cancelled.push_back(u);
        for (CGXUnit* u : cancelled) {
            CGXNotices::NotifyUnitConstructionCancelled(*u);
            u->SetDeleted();
            old->m_unitsUnderDevelopment.Delete(u);
        }
        if (wasCapital)
            old->SetCapital();
    }
}

void CProvince::SendControllerEvent(CGXCountry* country)
{
    if (!country || !IsLand() || !owner || !controller || controller == country)
        return;
    CGXCountry* taker = nullptr;
    if (country->IsTordesillasProvince(*this)) {
        taker = country;
    } else if (country->IsEnemy(controller->GetCountryID())) {
        taker = country;
        if (country->IsAllied(owner->GetCountryID()) && !country->IsEnemy(owner->GetCountryID()))
            taker = owner;
    }
    if (!taker || taker == controller)
        return;
    ProcessGlobalEvent(ProvinceEvent(_CGXEVT_PROVCHANGECONTROL_, taker->GetCountryID(), id));
}

void CProvince::DestroySettlement()
{
    CGXCountry* old = owner;
    const bool wasColony = CGXLandArea::CountsAsColony(*this);
    if (old) {
        old->m_ownedProvinces.Remove(old->m_ownedProvinces.Find(id));
        if (city)
            old->m_cities.Remove(old->m_cities.Find(city));
        if (tradingPost)
            old->m_tradingPosts.Remove(old->m_tradingPosts.Find(tradingPost));
    }
    if (controller)
        controller->m_controlledProvinces.Remove(controller->m_controlledProvinces.Find(id));
    if (port) {
        while (!port->ships.IsEmpty()) {
            CGXUnit* fleet = *port->ships.Begin();
            port->Leave(fleet);
            // Moved to the port's sea, the fleet enters that sea's list
            // once, as every move puts it there.
            if (fleet)
                fleet->SetInProvince(portSeaZone);
        }
    }
    port = nullptr;
    cot = nullptr;
    owner = controller = nullptr;
    ++_freeLandGeneration;
    // The land area learns of the loss while the settlement still shows
    // whether the province counted as a colony, so the colony counter goes
    // down once and only for a colony.
    CGXLandArea::NotifyOwnerChanged(*this, nullptr, old, wasColony);
    delete city;
    delete tradingPost;
    SetCity(nullptr);
    SetTradingPost(nullptr);
    CGXNotices::NotifyProvinceOwnerChanged(old, *this);
    if (old)
        CGXNotices::NotifyColonialAction(*old, *this);
    UpdateBlockade();
}

float CProvince::GetTradingPostLevel() const { return tradingPost ? tradingPost->level : 0.0f; }

void CProvince::SetFortressLevel(float level)
{
    if (city)
        city->fortress.SetLevel(level);
}

void CProvince::HandleFortressDamage(float damage)
{
    if (city)
        city->fortress.SetLevel(city->fortress.level - damage);
}

void CProvince::HandleCityDamage(float damage)
{
    if (city)
        city->SetPopulation(city->population - damage);
}
