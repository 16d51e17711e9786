/*
 * Shares out the money, people, units and building sites of a computer country among the plans of
 * its ministers and commanders. Plans file requests, kept per resource by falling priority; a tick
 * event a day later comes back through Update to HandleRequest, which serves each request from the
 * king's own pool first and then from plans of lower priority. The king's periodic tick renews
 * these ticks and now and then draws a new mode by weighted lot. War, peace and ending agents
 * change the set of commanders and the pointers the king keeps to them.
 */
#include "ai/King.h"

#include <algorithm>
#include <vector>

#include "ai/Ambassador.h"
#include "ai/Ministers.h"
#include "ai/Plan.h"
#include "ai/Router.h"
#include "foundation/Random.h"
#include "nations/Preferences.h"
#include "world/OwnerAreas.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "ai/ComputerPlayer.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Province.h"

CAIKing::CAIKing(CGXAI& country) : CAIAgent(country) {}

CAIKing::~CAIKing()
{
    for (CAIAmbassador*& a : m_apAmbassadors) {
        delete a;
        a = nullptr;
    }
    // The sub-agents go first, while the lists they leave still exist.
    DeleteSubAgents();
    // From here ForgetPlan returns at once. It is set only after the sub-agents are gone, so that
    // plans ending with them can still leave the owner lists.
    m_bDying = true;
    m_generals.RemoveAll();
    m_admirals.RemoveAll();
    m_pArchitect = nullptr;
    m_pExpansionMinister = nullptr;
    m_pForeignMinister = nullptr;
    // Units that already answer to another agent keep it; only those still pointing at this king
    // are released.
    for (CGXUnit* u : m_armies)
        if (u && u->GetAgent() == this)
            u->SetAgent(nullptr);
    for (CGXUnit* u : m_fleets)
        if (u && u->GetAgent() == this)
            u->SetAgent(nullptr);
    m_armies.RemoveAll();
    m_fleets.RemoveAll();
    for (CAIRequestList& list : m_requestLists) {
        for (CAIRequest* r : list) {
            if (r)
                r->SetCanceled();
            delete r;
        }
        list.RemoveAll();
    }
}

// Both event kinds handled here are answered with 3 even when the king is not active; everything
// else goes to the base class.
int CAIKing::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_ADD_OWNERAREA_) {
        if (m_bActive)
            HandleLandAreaAdded();
        return 3;
    }
    if (event && event->GetType() == _CGXEVT_TICK_RESOURCE_) {
        if (!m_bActive)
            return 3;
        const int kind = static_cast<CGXTickResourceEvent*>(event)->GetData()->resource;
        if (kind == AI_RESOURCE_MONEY) {
            // The pool is brought into line with the treasury first, so that requests are not
            // served from money the country has already spent.
            MaintainCash();
            HandleRequest(AI_RESOURCE_MONEY);
        } else if (kind >= AI_RESOURCE_COLONISTS && kind <= AI_RESOURCE_PORT) {
            HandleRequest(static_cast<AIResourceType>(kind));
        }
        // Manpower is never served: no plan asks for it.
        return 3;
    }
    return CAIAgent::Update(event);
}

// -------------------------------------------------------------- life

namespace {

// A minister made, created under the king, added and started.
template <class Minister>
Minister* StartMinister(CAIKing& king)
{
    auto* m = new Minister(king);
    m->Create(static_cast<CAIAgent&>(king));
    king.AddAgent(*m);
    m->Start();
    return m;
}

}  // namespace

void CAIKing::Start()
{
    DetermineMode();
    CGXAI& country = GetCountry();
    // The country's units, as they stand: handing one over may reorder the
    // country's list.
    std::vector<CGXUnit*> units;
    for (CGXUnit* u : country.m_units)
        if (u)
            units.push_back(u);
    for (CGXUnit* u : units) {
        if (CGXLandUnit* a = u->GetArmy())
            AssignArmy(*a);
        else if (CGXNavalUnit* f = u->GetFleet())
            AssignFleet(*f);
    }
    for (int id : country.m_ownedProvinces) {
        if (!CProvince::IsValidSlot(id))
            continue;
        CProvince* p = CProvince::GetProvince(id);
        m_provinces.Append(p);
        // RemoveBarrack, RemovePort and NotifyAvailableProvince recognise the king's provinces by
        // this agent.
        p->SetAIAgent(this);
    }
    // The pools are filled before the ministers start, so plans they open at once find something
    // to draw on.
    AddMoney(country.m_fTreasury);
    AddMerchants(country.m_fMerchants);
    AddManPower(country.m_fManpower);
    AddColonists(country.m_fColonists);
    AddDiplomats(country.m_fDiplomats);

    CAIAgent::Start();

    // The financial minister is only a sub-agent: the king keeps no
    // pointer to it.
    StartMinister<CAIFinancialMinister>(*this);
    m_pExpansionMinister = StartMinister<CAIExpansionMinister>(*this);
    m_pArchitect = StartMinister<CAIArchitect>(*this);
    m_pForeignMinister = StartMinister<CAIForeignMinister>(*this);

    // Slots without a real country hold null, so every walk over the ambassadors has to test for
    // it.
    for (int slot = 0; slot < kAmbassadors; ++slot)
        m_apAmbassadors[slot] = CGXCountry::IsRealCountry(slot) ? new CAIAmbassador(*this, slot) : nullptr;
    for (CAIAmbassador* a : m_apAmbassadors)
        if (a)
            a->Start();

    StartManufacturyPlan();

    // A copy is walked, so the loop does not depend on the country's list staying unchanged while
    // commanders are added.
    std::vector<CGXLandArea*> areas;
    for (CGXLandArea* area : country.m_landAreas)
        if (area)
            areas.push_back(area);
    for (CGXLandArea* area : areas) {
        AddGeneral(*area);
        TickLandAreaAdded();
        // A sea that touches two of the land areas is passed to AddAdmiral twice.
        for (CGXNeighborArea* n : area->neighbors)
            if (n && n->area && n->area->IsSea() && n->area->GetSeaArea())
                AddAdmiral(*n->area->GetSeaArea());
    }

    Subscribe(AI_NOTIFY_WAR, IsPlan());
    Subscribe(AI_NOTIFY_PEACE, IsPlan());
    Subscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED, IsPlan());

    Tick(GetDistributionDelay(), 0);
}

void CAIKing::Cleanup()
{
    Unsubscribe(AI_NOTIFY_WAR);
    Unsubscribe(AI_NOTIFY_PEACE);
    Unsubscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED);
    CAIAgent::Cleanup();
    m_generals.RemoveAll();
    m_admirals.RemoveAll();
    CGXAI& country = GetCountry();
    // Unlike the destructor, this clears the agent of every unit the country has, whoever held it,
    // so none keeps pointing at a commander or plan that has ended.
    for (CGXUnit* u : country.m_units)
        if (u)
            u->SetAgent(nullptr);
    m_armies.RemoveAll();
    m_fleets.RemoveAll();
    m_fDiplomats = 0.0f;
    m_fMoney = 0.0f;
    m_fMerchants = 0.0f;
    m_fColonists = 0.0f;
    m_fManPower = 0.0f;
}

void CAIKing::NotifyTick(int)
{
    if (m_bActive) {
        // Slot 0 stands for no war target, which is how WeighModes reads it; a target whose
        // country is gone falls back to it.
        if (m_nWarTarget < 0 || m_nWarTarget >= CGXCountry::kSlots || !CGXCountry::_pCountry[m_nWarTarget])
            m_nWarTarget = 0;
        DistributeResources();
        StartManufacturyPlan();
        CalcWantedTroops();
        UpdateFleetBuilds();
        UpdateArmyBuilds();
        DetermineReligionTolerance();
        BurnTradingPosts();
        DisbandExiled();
        // This also picks up requests that were filed without a tick because the pool was too
        // small at the time.
        for (int type = 0; type < kAIResourceCount; ++type)
            if (!m_requestLists[type].IsEmpty())
                TickResource(static_cast<AIResourceType>(type));
        const CDate since = CGXGame::GetCurrentDate() - m_modeDate;
        // A mode is kept until the year difference reaches 8. After that each tick has a 4 in 100
        // chance (rolls 96 to 99) of a new draw, which also restarts the count.
        if (since.year > 7) {
            const int roll = GameRand() % 100;
            if (roll > 95)
                DetermineMode();
        }
    }
    // Outside the test above, so the chain of ticks goes on while the king is not active.
    Tick(GetDistributionDelay(), 0);
}

// The base is 20 to 39 days. A major country at war that draws 39 gets 19, then 4; one that draws
// 20 gets 10, then 2.
int CAIKing::GetDistributionDelay()
{
    int d = GameRand() % 20 + 20;
    const CGXAI& country = GetCountry();
    if (country.m_bMajor)
        d /= 2;
    if (country.AmIAtWar())
        d /= 4;
    return d <= 1 ? 2 : d;
}

// Draws a number below the sum of the weights and sees in whose stretch it falls. With buildup
// 100, colonise 50 and dominance 30, a draw of 80 gives buildup, 120 gives colonise (120 - 100 =
// 20) and 170 gives dominance. When all weights are zero the draw is 0 and buildup is taken.
void CAIKing::DetermineMode()
{
    const ModeWeights w = WeighModes();
    m_modeDate = CGXGame::GetCurrentDate();
    const int total = w.dominance + w.colonise + w.buildup;
    const int r = total > 0 ? GameRand() % total : 0;
    if (r <= w.buildup)
        m_mode = AI_KING_BUILDUP;
    else if (r - w.buildup <= w.colonise)
        m_mode = AI_KING_COLONISE;
    else
        m_mode = AI_KING_DOMINANCE;
}

CAIKing::ModeWeights CAIKing::WeighModes()
{
    CGXAI& country = GetCountry();
    CGXPreferences* prefs = country.m_pAIPrefs;
    const CGXCountryID own = country.GetCountryID();
    if (prefs)
        while (prefs->combat.Contains(own))
            prefs->combat.Remove(own);
    const CDate today = CGXGame::GetCurrentDate();

    const int war = prefs ? prefs->war : 0;
    const int expansion = prefs ? prefs->expansion : 0;
    int dominance = war;
    int colonise = 0;
    // A last war no more than two calendar years back triples the weight of building up.
    int buildup = today.year - country.m_dateLastWar.year > 2 ? 100 : 300;
    if ((prefs && !prefs->combat.IsEmpty()) || m_nWarTarget != 0)
        dominance += 100;
    const float colonists = country.GetYearlyColonists();
    if (colonists > 0.99f)
        colonise = expansion + 25;
    const int national = country.m_nationalProvinces.GetSize();
    const int owned = country.m_ownedProvinces.GetSize();
    if (national > owned)
        dominance += 10 * national - owned;
    if (expansion == 0)
        colonise = 0;
    if (today.year > 1480) {
        if (colonists > 0.99f) {
            dominance /= 5;
            buildup /= 5;
        }
        // Colonising gets its largest single gain here, but the zero for buildup is not final: the
        // province loop below can still add to it.
        if (colonists > 1.2f) {
            colonise += 200;
            buildup = 0;
        }
        colonise += country.m_nKnownFreeProvinces;
    }
    // With no free province known and nobody to find one, colonising is ruled out whatever was
    // added before. Otherwise it ends at 1 or more, even when expansion is 0.
    if (country.m_nKnownFreeProvinces == 0 && country.m_nConquistadors == 0 && country.m_nExplorers == 0)
        colonise = 0;
    else
        colonise += 1;
    // Counts owned provinces that are not national ones, lie on continent 2 and whose nationalism
    // date is under 30 years old. The fresher the date, the more it holds back dominance: 4 years
    // take off 30, 14 years 20 and 25 years 10, while each adds 10 to buildup.
    for (int id : country.m_ownedProvinces) {
        if (!CProvince::IsValidSlot(id))
            continue;
        const CProvince& p = *CProvince::GetProvince(id);
        if (country.IsNationalProvince(id) || p.continent != 2)
            continue;
        const int years = today.year - p.nationalismDate.year;
        if (years >= 30)
            continue;
        int k = years / 10;
        if (k > 2)
            k = 2;
        buildup += 10;
        dominance -= 10 * (3 - k);
    }
    // The loop above can push this below zero, and a negative weight would shrink the total
    // DetermineMode draws from.
    if (dominance < 0)
        dominance = 0;
    ModeWeights w;
    w.dominance = dominance;
    w.colonise = colonise;
    w.buildup = buildup;
    return w;
}

// Reacts only to wars of this country. The architect is told in any case, but invasion generals
// are added only when the country has a port share.
void CAIKing::NotifyWar(CGXCountry& a, CGXCountry& b)
{
    CGXAI& country = GetCountry();
    if (&a != &country && &b != &country)
        return;
    if (m_pArchitect)
        m_pArchitect->NotifyWar(a, b);
    if (!(country.m_fPortShare > 0.0f))
        return;
    CGXCountry& other = &a == &country ? b : a;
    std::vector<CGXLandArea*> areas;
    for (CGXLandArea* area : other.m_landAreas)
        if (area)
            areas.push_back(area);
    for (CGXLandArea* area : areas) {
        bool bordersSea = false, bordersUs = false;
        for (CGXNeighborArea* n : area->neighbors) {
            if (!n || !n->area)
                continue;
            if (n->area->IsSea())
                bordersSea = true;
            if (n->area->GetOwner() == &country)
                bordersUs = true;
        }
        // An area qualifies when it touches the sea and none of its neighbours is ours.
        // HasGeneralFor keeps a second war or a repeated notice from putting another general on
        // the same area.
        if (bordersSea && !bordersUs && !HasGeneralFor(*area))
            AddInvasionGeneral(*area);
    }
}

void CAIKing::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    CGXAI& country = GetCountry();
    // A peace that leaves the country in some other war changes nothing yet; the mode is drawn
    // again only when the last war is over.
    if ((&a != &country && &b != &country) || country.AmIAtWar())
        return;
    if (m_pArchitect)
        m_pArchitect->NotifyPeace(a, b);
    DetermineMode();
    TickLandAreaAdded();
}

namespace {

void ForgetEndedMinister(CAIAgent& agent, CList<CAIGeneral*>& generals, CList<CAIAdmiral*>& admirals)
{
    if (CAIMinister* minister = agent.GetMinister()) {
        if (CAIGeneral* g = minister->GetGeneral())
            generals.Remove(g);
        if (CAIAdmiral* a = minister->GetAdmiral())
            admirals.Remove(a);
    }
}

}  // namespace

// Drops whatever the king remembers of an agent that has ended. A plan is offered to the build
// plans first and to the boost plans only when those did not claim it.
void CAIKing::ForgetEnded(CAIAgent& agent)
{
    if (agent.IsPlan() && !NotifyBuildPlanEnded(agent))
        NotifyBoostPlanEnded(agent);
    ForgetEndedMinister(agent, m_generals, m_admirals);
    ForgetMinister(agent);
}

void CAIKing::ForgetMinister(CAIAgent& agent)
{
    // Compared as agent pointers, so no cast down to a minister class is needed. An agent that is
    // none of the three changes nothing.
    if (&agent == static_cast<CAIAgent*>(m_pArchitect))
        m_pArchitect = nullptr;
    if (&agent == static_cast<CAIAgent*>(m_pExpansionMinister))
        m_pExpansionMinister = nullptr;
    if (&agent == static_cast<CAIAgent*>(m_pForeignMinister))
        m_pForeignMinister = nullptr;
}

void CAIKing::NotifyAgentFinished(CAIAgent& agent)
{
    // Done before the base class deals with the agent, so by then no list or pointer of the king
    // still names it.
    ForgetEnded(agent);
    CAIAgent::NotifyAgentFinished(agent);
}

void CAIKing::NotifyAgentCanceled(CAIAgent& agent)
{
    ForgetEnded(agent);
    CAIAgent::NotifyAgentCanceled(agent);
}

// Posted to the king's own ID, so the work is done when the event reaches Update and not inside
// the caller.
void CAIKing::TickLandAreaAdded() { PostLocalEvent(new CGXGenericEvent(_CGXEVT_ADD_OWNERAREA_, GetID())); }



void CAIKing::StartManufacturyPlan()
{
    // Choosing a plan can end one, and the notices below call back into this method. The flag
    // turns such a nested call into a no-op instead of a recursion.
    if (m_bStartingManufactory)
        return;
    m_bStartingManufactory = true;
    ChooseManufacturyPlan();
    m_bStartingManufactory = false;
}

void CAIKing::NotifyManufacturyStarted(int)
{
    // Cleared before the next choice, so that the ended plan does not count as still running.
    m_nManufactoryPlanRunning = 0;
    StartManufacturyPlan();
}

void CAIKing::NotifyManufacturyCancelled(int)
{
    m_nManufactoryPlanRunning = 0;
    StartManufacturyPlan();
}

// ------------------------------------------------------------------ pools

float CAIKing::CountryAmount(AIResourceType type) const
{
    const CGXCountry& c = GetCountry();
    switch (type) {
    case AI_RESOURCE_MANPOWER:
        return c.m_fManpower;
    case AI_RESOURCE_COLONISTS:
        return c.m_fColonists;
    case AI_RESOURCE_DIPLOMATS:
        return c.m_fDiplomats;
    case AI_RESOURCE_MERCHANTS:
        return c.m_fMerchants;
    // Money ends up here as 0, so it must not go through GrowPool, which would cut the pool to
    // nothing; AddMoney and MaintainCash look after it instead.
    default:
        return 0.0f;
    }
}

// Adds to a pool but holds it to what the country has: 2.0 plus 1.5 with 3.0 in the country leaves
// 3.0. The small margin keeps rounding from triggering the cut. Waiting requests are then given a
// tick, since there may now be enough for them.
void CAIKing::GrowPool(float& pool, AIResourceType type, float amount)
{
    pool += amount;
    const float ceiling = CountryAmount(type);
    if (pool > ceiling + 0.0001f)
        pool = ceiling;
    if (m_bActive && !m_requestLists[type].IsEmpty())
        TickResource(type);
}

void CAIKing::AddMoney(float amount)
{
    m_fMoney += amount;
    // Comes before the tick, as the amount just added may be cut back here.
    MaintainCash();
    if (m_bActive && !m_requestLists[AI_RESOURCE_MONEY].IsEmpty())
        TickResource(AI_RESOURCE_MONEY);
}

void CAIKing::RemoveMoney(float amount)
{
    m_fMoney -= amount;
    MaintainCash();
}

void CAIKing::AddManPower(float amount) { GrowPool(m_fManPower, AI_RESOURCE_MANPOWER, amount); }
void CAIKing::AddColonists(float amount) { GrowPool(m_fColonists, AI_RESOURCE_COLONISTS, amount); }
void CAIKing::AddDiplomats(float amount) { GrowPool(m_fDiplomats, AI_RESOURCE_DIPLOMATS, amount); }
void CAIKing::AddMerchants(float amount) { GrowPool(m_fMerchants, AI_RESOURCE_MERCHANTS, amount); }

// Keeps the king's pool plus the money held by the listed plans within the treasury. With a
// treasury of 100 and 30 held by plans, a pool of 90 is cut to 70. The plans' shares are left
// alone, so the pool itself goes below zero when they hold more than the treasury.
void CAIKing::MaintainCash()
{
    float held = 0.0f;
    for (CAIPlan* p : m_owners[AI_RESOURCE_MONEY])
        if (p)
            held += p->GetMoney();
    const float treasury = GetCountry().m_fTreasury;
    const float total = held + m_fMoney;
    if (treasury + 0.0001f < total)
        m_fMoney = treasury - held;
    const float now = held + m_fMoney;
    // Lifts a sum that has fallen below zero although the treasury is higher: with 100 in the
    // treasury, 30 held and a pool of -50, the pool becomes 70.
    if (now < 0.0f && now < treasury)
        m_fMoney = treasury - held;
}

float CAIKing::PoolOf(CAIAgent& agent, AIResourceType type)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        return agent.GetMoney();
    case AI_RESOURCE_MANPOWER:
        return agent.GetManPower();
    case AI_RESOURCE_COLONISTS:
        return agent.GetColonists();
    case AI_RESOURCE_DIPLOMATS:
        return agent.GetDiplomats();
    case AI_RESOURCE_MERCHANTS:
        return agent.GetMerchants();
    // Units, barracks and ports have no pool. HandleRequest therefore asks for this amount only
    // for the kinds up to merchants.
    default:
        return 0.0f;
    }
}

void CAIKing::GiveOf(CAIAgent& from, CAIPlan& to, AIResourceType type, float amount)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        from.GiveMoney(to, amount);
        break;
    case AI_RESOURCE_MANPOWER:
        from.GiveManPower(to, amount);
        break;
    case AI_RESOURCE_COLONISTS:
        from.GiveColonists(to, amount);
        break;
    case AI_RESOURCE_DIPLOMATS:
        from.GiveDiplomats(to, amount);
        break;
    case AI_RESOURCE_MERCHANTS:
        from.GiveMerchants(to, amount);
        break;
    default:
        break;
    }
}

void CAIKing::RequestOf(CAIPlan& plan, AIResourceType type, float amount)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        RequestMoney(plan, amount);
        break;
    case AI_RESOURCE_MANPOWER:
        RequestManPower(plan, amount);
        break;
    case AI_RESOURCE_COLONISTS:
        RequestColonists(plan, amount);
        break;
    case AI_RESOURCE_DIPLOMATS:
        RequestDiplomats(plan, amount);
        break;
    case AI_RESOURCE_MERCHANTS:
        RequestMerchants(plan, amount);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------- units, provinces


void CAIKing::DetachArmy(CGXLandUnit& army) { m_armies.Remove(m_armies.Find(&army)); }

void CAIKing::DetachFleet(CGXNavalUnit& fleet) { m_fleets.Remove(m_fleets.Find(&fleet)); }

// Removes nothing here; the answer is whether the province is still in this king's hands.
bool CAIKing::RemoveBarrack(CProvince& province) { return province.GetAIAgent() == this; }

bool CAIKing::RemovePort(CProvince& province) { return province.GetAIAgent() == this; }

// Only wakes the waiting build requests; the province is not given to any of them here. It must be
// ours, under our control, free of siege and have a provincial limit of at least 1.
void CAIKing::NotifyAvailableProvince(CProvince& p)
{
    if (!m_bActive)
        return;
    CGXCountry& country = GetCountry();
    if (p.GetAIAgent() != this || p.UnderSiege() || p.controller != &country || country.GetProvincialLimit(p.id) < 1)
        return;
    if (!m_requestLists[AI_RESOURCE_BARRACK].IsEmpty())
        TickResource(AI_RESOURCE_BARRACK);
    if (p.port && !m_requestLists[AI_RESOURCE_PORT].IsEmpty())
        TickResource(AI_RESOURCE_PORT);
}

// ----------------------------------------------------------------- asking

void CAIKing::RequestMoney(CAIPlan& plan, float amount)
{
    if (!plan.IsActive())
        return;
    // Plans that hold money can be made to give it up, so a request is worth serving as soon as
    // one exists, even when the king's pool is too small. The other pooled kinds below tick at
    // once only when the pool covers the whole amount, and otherwise wait for a later tick.
    const bool tick = m_fMoney >= amount || !m_owners[AI_RESOURCE_MONEY].empty();
    AddValueRequest(plan, AI_RESOURCE_MONEY, amount, tick);
}

void CAIKing::RequestManPower(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_MANPOWER, amount, m_fManPower >= amount);
}

void CAIKing::RequestColonists(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_COLONISTS, amount, m_fColonists >= amount);
}

void CAIKing::RequestDiplomats(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_DIPLOMATS, amount, m_fDiplomats >= amount);
}

void CAIKing::RequestMerchants(CAIPlan& plan, float amount)
{
    // The only request a plan may file before it has started.
    AddValueRequest(plan, AI_RESOURCE_MERCHANTS, amount, m_fMerchants >= amount);
}

void CAIKing::RequestBarrack(CAIPlan& plan, CProvince& near)
{
    // Building sites have no pool to compare with, so the request is ticked at once.
    if (plan.IsActive())
        AddBuildRequest(plan, AI_RESOURCE_BARRACK, near, true);
}

void CAIKing::RequestPort(CAIPlan& plan, CProvince& near)
{
    if (plan.IsActive())
        AddBuildRequest(plan, AI_RESOURCE_PORT, near, true);
}

// Detaches plan and request from each other without deleting the request, because HandleRequest
// may be standing on it in its walk. The closing sweep there removes it. The emptied slot lets the
// plan ask afresh with a new request.
void CAIKing::CancelMyRequests(CAIPlan& plan)
{
    for (int t = 0; t < kAIResourceCount; ++t) {
        const auto type = static_cast<AIResourceType>(t);
        RemoveResourceOwner(type, plan);
        if (CAIRequest* r = plan.GetRequest(type)) {
            r->SetFullfilled();
            plan.RequestSlot(type) = nullptr;
            r->SetPlan(nullptr);
        }
    }
}

void CAIKing::ForgetPlan(CAIPlan& plan)
{
    // The destructor is emptying the request lists by then, so a late call must not reach into
    // them.
    if (m_bDying)
        return;
    for (int t = 0; t < kAIResourceCount; ++t) {
        const auto type = static_cast<AIResourceType>(t);
        RemoveResourceOwner(type, plan);
        if (CAIRequest* r = plan.GetRequest(type))
            r->SetCanceled();
    }
}

// ---------------------------------------------------------------- serving

void CAIKing::AddValueRequest(CAIPlan& plan, AIResourceType type, float amount, bool tick)
{
    // A plan has at most one open request of a kind, and asking again adds to it: 50 more on a
    // request for 30 makes 80. The request keeps its place in the list and no new tick is set.
    auto*& slot = plan.RequestSlot(type);
    if (!slot) {
        CAIRequest* made = CAIRequest::Construct(&plan, type);
        if (!made)
            return;
        slot = made;
        // The amount is filled in only after this call. That works because TickResource schedules
        // the serving for the next day and does not serve at once.
        AddRequest(type, made, tick);
    }
    auto* value = static_cast<CAIValueRequest*>(plan.GetRequest(type));
    value->SetValue(value->GetValue() + amount);
}

void CAIKing::AddBuildRequest(CAIPlan& plan, AIResourceType type, CProvince& province, bool tick)
{
    auto*& slot = plan.RequestSlot(type);
    if (!slot) {
        CAIRequest* made = CAIRequest::Construct(&plan, type);
        if (!made)
            return;
        slot = made;
        AddRequest(type, made, tick);
    }
    auto* build = static_cast<CAIBuildRequest*>(plan.GetRequest(type));
    build->SetValue(build->GetValue() + 1.0f);
    // The count goes up with each ask, but just one province is kept, the one named last.
    build->SetProvince(&province);
}

void CAIKing::AddRequest(AIResourceType type, CAIRequest* request, bool tick)
{
    CAIRequestList& list = m_requestLists[type];
    const float priority = request->GetPriority();
    // The list is ordered by priority, highest first, arrivals of equal
    // priority in order: the request goes before the first one strictly
    // lower. New requests are mostly among the lowest (a plan asking again
    // for what it lost), so the place is sought from the end: past the
    // trailing requests that are lower, and before the first of them.
    // Requests without a plan wait for their removal and count for nothing.
    auto before = list.End();
    // With 9, 5, 5, 2 in the list, a new 5 passes the 2, stops at the second 5 and goes between
    // them. If nothing is lower, the place stays at the end and the request is appended.
    for (auto it = list.Last(); !it.IsEnd(); it = it.Prev()) {
        CAIRequest* r = *it;
        if (!r || !r->GetPlan())
            continue;
        if (!(r->GetPriority() < priority))
            break;
        before = it;
    }
    if (before.IsEnd())
        list.Append(request);
    else
        list.InsertBefore(request, before);
    if (tick)
        TickResource(type);
}

void CAIKing::TickResource(AIResourceType type)
{
    // One event per kind is enough, since it serves the whole list. HandleRequest clears the mark
    // when the event arrives.
    if (m_tickPending[type])
        return;
    m_tickPending[type] = 1;
    auto* e = new CGXTickResourceEvent(_CGXEVT_TICK_RESOURCE_, GetID());
    e->GetData()->resource = type;
    CDate tomorrow = CGXGame::GetCurrentDate();
    tomorrow.AddDays(1);
    ScheduleLocalEvent(e, tomorrow);
}

// Keeps the owners by rising priority of their root plans, the reverse of the requests, with equal
// ones in order of arrival: a 5 joining 2, 5, 5, 8 goes before the 8. HandleRequest relies on this
// order to stop early. The mark on the plan prevents a second entry.
void CAIKing::AddResourceOwner(AIResourceType type, CAIPlan& plan)
{
    if (plan.IsListedOwner(type))
        return;
    std::vector<CAIPlan*>& list = m_owners[type];
    plan.SetListedOwner(type, true);
    const float priority = plan.GetRootPlan().GetPriority();
    std::size_t at = 0;
    while (at < list.size() && !(list[at] && list[at]->GetRootPlan().GetPriority() > priority))
        ++at;
    // An owner joining before the one a serving stands on keeps that one
    // where the walk is.
    if (m_ownerWalk[type] != kNoWalk && at <= m_ownerWalk[type])
        ++m_ownerWalk[type];
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), &plan);
}

void CAIKing::RemoveResourceOwner(AIResourceType type, CAIPlan& plan)
{
    if (!plan.IsListedOwner(type))
        return;
    plan.SetListedOwner(type, false);
    std::vector<CAIPlan*>& list = m_owners[type];
    const auto it = std::find(list.begin(), list.end(), &plan);
    if (it == list.end())
        return;
    // While HandleRequest walks the list by index, erasing would slide the next owner into the
    // current place and it would be skipped. The entry is blanked instead, and the count tells the
    // walk to sweep it out afterwards.
    if (m_distributing) {
        *it = nullptr;
        ++m_ownersNulled[type];
    } else {
        list.erase(it);
    }
}

void CAIKing::HandleRequest(AIResourceType type)
{
    // Cleared first, so that a request filed while this one is being served can still schedule a
    // tick for tomorrow.
    m_tickPending[type] = 0;
    CAIRequestList& list = m_requestLists[type];
    std::vector<CAIPlan*>& owners = m_owners[type];
    for (auto it = list.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CAIRequest* r = *it;
        it = next;
        if (!r || r->IsFullfilled() || !r->GetPlan())
            continue;
        // Unit requests do their own gathering, so they take no part in the walk over the owners.
        if (r->IsUnitRequest()) {
            r->CollectUnits(*this);
            continue;
        }
        // The king's own stock comes first; plans are made to give something up only for what is
        // still wanting.
        r->Collect(*this);
        if (r->IsFullfilled() || !r->GetPlan())
            continue;
        m_distributing = 1;
        // Only taking changes the request, so its priority and state are
        // read again after each owner that gave something; an owner whose
        // pool is empty gives nothing (the value kinds).
        const bool pooled = type <= AI_RESOURCE_MERCHANTS;
        float priority = r->GetPriority();
        std::size_t& o = m_ownerWalk[type];
        // The weakest plans stand first and pay first, and the first one that is too strong ends
        // the walk: a request of 5.0 takes from an owner of 4.8 but stops at 4.95. The size is
        // read anew each round because owners may join during the walk.
        for (o = 0; o < owners.size(); ++o) {
            CAIPlan* owner = owners[o];
            if (!owner)
                continue;
            // A request takes only from owners it outranks by more than 0.1.
            if (!(priority > owner->GetRootPlan().GetPriority() + 0.1f))
                break;
            if (pooled && !(PoolOf(*owner, type) > 0.0f))
                continue;
            r->Collect(*owner);
            if (r->IsFullfilled() || !r->GetPlan())
                break;
            priority = r->GetPriority();
        }
        o = kNoWalk;
        // Blanked entries are swept after each request, once the walk position has been given up,
        // so the next walk starts on a dense list.
        if (m_ownersNulled[type]) {
            owners.erase(std::remove(owners.begin(), owners.end(), nullptr), owners.end());
            m_ownersNulled[type] = 0;
        }
        m_distributing = 0;
    }
    // Served and abandoned requests are deleted in this second pass, not during the serving, where
    // a plan's callbacks may still touch other requests in the list.
    for (auto it = list.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CAIRequest* r = *it;
        if (!r) {
            list.Remove(it);
        } else if (!r->GetPlan() || r->IsFullfilled()) {
            // Called while the request is still whole, as the destructor of the king does before
            // its own deletes.
            r->SetCanceled();
            list.Remove(it);
            delete r;
        }
        it = next;
    }
    // What no request took goes to the nearest general or admiral.
    if (type == AI_RESOURCE_ARMY)
        HandleArmyOverflow();
    else if (type == AI_RESOURCE_FLEET)
        HandleFleetOverflow();
}
