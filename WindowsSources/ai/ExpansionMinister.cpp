#include "ai/ExpansionMinister.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/ColonistPlans.h"
#include "ai/ExplorePlans.h"
#include "ai/GenocidePlan.h"
#include "ai/King.h"
#include "world/Cheats.h"
#include "foundation/Random.h"
#include "military/Leader.h"
#include "ai/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Game.h"
#include "world/City.h"
#include "world/DipRelation.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

constexpr int kSeaArea = 148;
constexpr int kLastProvince = 2019;

const CGXPreferences& PrefsOf(const CGXCountry& country)
{
    static const CGXPreferences none;
    return country.m_pAIPrefs ? *country.m_pAIPrefs : none;
}

CProvince* Prov(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

bool MayPlaceTrader(const CGXCountry& country)
{
    return country.m_pTechnology && country.m_pTechnology->MayPlaceTrader();
}

bool HasTradingPost(const CProvince& p) { return p.tradingPost != nullptr; }

// Copies of the lists the walks below may change under them.
std::vector<CAIAgent*> SubAgentsOf(CAIAgent& agent)
{
    std::vector<CAIAgent*> out;
    for (CAIAgent* a : agent.GetSubAgents())
        if (a)
            out.push_back(a);
    return out;
}

// An agent leaves its parent's list before it is deleted (its kill event
// comes later), so one still listed is alive.
bool IsSubAgent(CAIAgent& parent, CAIAgent* a) { return parent.GetSubAgents().Contains(a); }

int PlanTypeOf(CAIAgent& agent)
{
    CAIPlan* plan = agent.GetPlan();
    return plan ? plan->GetPlanType() : -1;
}

}  // namespace

CAIExpansionMinister::CAIExpansionMinister(CAIKing& king) : CAIPeon(king), m_settlementMark(2024, 0) {}

CAIExpansionMinister::~CAIExpansionMinister() = default;

// ------------------------------------------------------------------ life

void CAIExpansionMinister::Start()
{
    CAIAgent::Start();
    Subscribe(AI_NOTIFY_COLONIAL_ACTION, IsPlan());
    Subscribe(AI_NOTIFY_LEADER_ARRIVED, IsPlan());
    // Nothing is sent under this kind; the subscription is kept all the
    // same, as every computer player has always held it.
    Subscribe(AI_NOTIFY_PROVINCE_DISCOVERED, IsPlan());
    Tick(GameRand() % 20 + 20, 0);

    CGXCountry& country = GetCountry();
    for (int id : country.m_knownProvinces) {
        CProvince* p = Prov(id);
        if (!p)
            continue;
        if (!p->owner && p->terrain < kTerrainSea)
            AddNewProvince(*p);
        else if (p->owner == &country && p->city && p->IsColony())
            AddNewProvince(*p);
        else if (p->owner == &country && HasTradingPost(*p))
            AddNewProvince(*p);
    }

    // Membership of the land exploration list while it is built: a walk of
    // the list for each neighbour of each province would be quadratic.
    std::vector<uint8_t> inLand(2024, 0);
    for (int id : m_landExplore)
        if (CProvince::IsValidSlot(id))
            inLand[id] = 1;
    for (int id = 0; id <= kLastProvince; ++id) {
        CProvince* p = Prov(id);
        if (!p)
            continue;
        const bool known = country.IsDiscovered(id);
        if (!known && p->area == kSeaArea)
            m_seaExplore.Append(id);
        if (known && p->terrain != kTerrainRiver) {
            for (int i = 0; i < p->neighborCount; ++i) {
                const int n = p->neighbors[i].id;
                CProvince* np = Prov(n);
                if (!np || !np->IsLand() || country.IsDiscovered(n) || inLand[n])
                    continue;
                inLand[n] = 1;
                m_landExplore.Append(n);
            }
        }
    }

    if (country.IsColonialNation() && PrefsOf(country).expansion > 0) {
        StartNewExploreSeaZone();
        StartNewExploreProvince();
        StartNewColonisation();
        StartNewGenocide();
    }
}

void CAIExpansionMinister::Cleanup()
{
    Unsubscribe(AI_NOTIFY_COLONIAL_ACTION);
    Unsubscribe(AI_NOTIFY_LEADER_ARRIVED);
    Unsubscribe(AI_NOTIFY_PROVINCE_DISCOVERED);
    CAIAgent::Cleanup();
}

void CAIExpansionMinister::NotifyTick(int)
{
    Tick(GameRand() % 20 + 20, 0);
    CGXCountry& country = GetCountry();
    if (PrefsOf(country).expansion == 0)
        return;

    // A plan that acts ends, and its end may start the next colonisation:
    // the walk goes over a copy, and the plans are counted afterwards, so
    // that a plan started on the way counts against the limits.
    for (CAIAgent* a : SubAgentsOf(*this)) {
        if (!IsSubAgent(*this, a) || !a->IsActive())
            continue;
        const int type = PlanTypeOf(*a);
        if (type == AI_PLAN_SEND_COLONIST || type == AI_PLAN_SEND_TRADER)
            static_cast<CAISettlementPlan*>(a->GetPlan())->CheckForExecute();
        // A sea exploration lives on its fleet's news: once it has refused
        // a fleet (no safe way to its target) and holds none, it would wait
        // for ever and keep every later sea exploration from starting. It
        // gives up the day after the refusal; one still waiting here gives
        // up now (its end drops its target, below).
        if (type == AI_PLAN_EXPLORE_SEAZONE) {
            auto* sea = static_cast<CAIExploreSeaZonePlan*>(a->GetPlan());
            if (sea->IsRefusedWithoutFleet())
                sea->GiveUpRefused();
        }
    }
    int settlers = 0, seaZones = 0, provinces = 0, genocides = 0;
    for (CAIAgent* a : GetSubAgents()) {
        if (!a)
            continue;
        switch (PlanTypeOf(*a)) {
        case AI_PLAN_SEND_COLONIST:
        case AI_PLAN_SEND_TRADER:
            ++settlers;
            break;
        case AI_PLAN_EXPLORE_SEAZONE:
            ++seaZones;
            break;
        case AI_PLAN_EXPLORE_PROVINCE:
            ++provinces;
            break;
        case AI_PLAN_GENOCIDE:
            ++genocides;
            break;
        default:
            break;
        }
    }

    const int k = 1;
    const int kg = 2;
    if (!country.IsColonialNation() && !(country.GetYearlyColonists() + country.m_fColonists > 1.0f))
        return;
    int kp = m_landExplore.GetSize() / 5 + 1;
    if (kp > 5)
        kp = 5;

    if (settlers < k)
        StartNewColonisation();
    if (seaZones < k)
        StartNewExploreSeaZone();
    if (provinces < kp)
        StartNewExploreProvince();
    if (genocides < kg)
        StartNewGenocide();
}

// ------------------------------------------------------------ the lists

void CAIExpansionMinister::AddNewProvince(CProvince& p)
{
    const int id = p.id;
    if (!CProvince::IsValidSlot(id))
        return;
    if (m_settlementMark[id])
        return;
    m_settlementMark[id] = 1;
    CGXCountry& country = GetCountry();
    if (p.tolerance > 4 && country.IsPossibleTraderDestination(id))
        m_genocide.Append(id);
    const bool post = HasTradingPost(p);
    if (p.city || (post && p.GetTradingPostLevel() >= 5.0f))
        m_colonies.Append(id);
    else if (post)
        m_tradingPosts.Append(id);
    else if (PrefsOf(country).ModifyToPosition(0.0f, p) > 0.0f)
        m_grab.Append(id);
    else
        m_backup.Append(id);
}

void CAIExpansionMinister::RemoveProvince(CProvince& p)
{
    const int id = p.id;
    if (CProvince::IsValidSlot(id))
        m_settlementMark[id] = 0;
    m_grab.Remove(id);
    m_tradingPosts.Remove(id);
    m_colonies.Remove(id);
    m_backup.Remove(id);
    m_genocide.Remove(id);
}

int CAIExpansionMinister::GetProvinceScore(CProvince& p)
{
    CGXCountry& country = GetCountry();
    const CGXPreferences& prefs = PrefsOf(country);
    const float price = p.goods ? p.goods->price : 0.0f;
    int s = static_cast<int>(2.0f * static_cast<float>(p.income) + 2.0f * price + 250.0f);

    bool own = false, foreign = false;
    for (int i = 0; i < p.neighborCount; ++i) {
        CProvince* n = Prov(p.neighbors[i].id);
        if (!n || !n->owner)
            continue;
        CGXCountry* o = n->owner;
        if (o == &country)
            own = true;
        else
            foreign = true;
        if (o->m_pDiplomacy && o->m_pDiplomacy->GetRelation(country.GetCountryID()).atWar)
            return 0;
    }
    if (own)
        s += prefs.neighbour;
    else if (prefs.neighbour > 90)
        s -= prefs.neighbour;
    if (foreign)
        s += prefs.enemies;
    s -= 3 * p.wilderness;
    if (p.natives > 0) {
        // A negative tolerance could make the divisor 0 or turn the sign;
        // anything below 1 divides by 1.
        int divisor = p.tolerance * p.natives / 80 + 1;
        if (divisor < 1)
            divisor = 1;
        s /= divisor;
    }
    return 2 * s;
}

bool CAIExpansionMinister::IsColonyBest(CProvince& p)
{
    CGXCountry& country = GetCountry();
    if (!MayPlaceTrader(country) || p.city)
        return true;
    if (GameRand() % 100 < PrefsOf(country).tradingpost)
        return false;
    if (country.GetColonialChance(p.id) < country.GetTPostChance(p.id))
        return false;
    if (country.GetColonialCost(p.id) > 5.0f * country.GetTPostCost(p.id))
        return false;
    return !country.AmIAtWar();
}

namespace {

// The first province of the list with the greatest positive value.
template <class Test, class Value>
int BestOf(CList<int>& list, Test test, Value value)
{
    int best = 0;
    int bestValue = 0;
    for (int id : list) {
        CProvince* p = Prov(id);
        if (!p || !test(*p))
            continue;
        const int v = value(*p);
        if (v > bestValue) {
            best = id;
            bestValue = v;
        }
    }
    return best;
}

}  // namespace

int CAIExpansionMinister::GetBestGrabTarget()
{
    CGXCountry& c = GetCountry();
    return BestOf(
        m_grab,
        [&](CProvince& p) {
            return (MayPlaceTrader(c) && c.IsPossibleTraderDestination(p.id)) || c.IsPossibleColonistDestination(p.id);
        },
        [&](CProvince& p) { return static_cast<int>(static_cast<float>(GetProvinceScore(p)) - c.GetTPostCost(p.id)); });
}

int CAIExpansionMinister::GetBestBackup()
{
    CGXCountry& c = GetCountry();
    return BestOf(
        m_backup,
        [&](CProvince& p) {
            return (MayPlaceTrader(c) && c.IsPossibleTraderDestination(p.id)) || c.IsPossibleColonistDestination(p.id);
        },
        [&](CProvince& p) { return static_cast<int>(static_cast<float>(GetProvinceScore(p)) - c.GetTPostCost(p.id)); });
}

int CAIExpansionMinister::GetBestTP()
{
    CGXCountry& c = GetCountry();
    return BestOf(
        m_tradingPosts, [&](CProvince& p) { return c.IsPossibleTraderDestination(p.id) != 0; },
        [&](CProvince& p) { return static_cast<int>(static_cast<float>(GetProvinceScore(p)) - c.GetTPostCost(p.id)); });
}

int CAIExpansionMinister::GetBestColony()
{
    CGXCountry& c = GetCountry();
    // A colony of ours that an enemy holds takes no colonist: its plan would
    // give up at its first tick (the target is not ours to control), and the
    // choice that follows would take the same colony again, so that no
    // colonist went anywhere else for as long as the enemy stayed.
    return BestOf(
        m_colonies,
        [&](CProvince& p) {
            return !(p.owner == &c && p.controller != &c) && c.IsPossibleColonistDestination(p.id) != 0;
        },
        [&](CProvince& p) {
            int v = static_cast<int>(static_cast<float>(GetProvinceScore(p)) - c.GetColonialCost(p.id));
            if (p.city && p.city->isColony())
                v = static_cast<int>(static_cast<float>(v) + p.city->GetPopulation());
            return v;
        });
}

// ------------------------------------------------------------ settling

void CAIExpansionMinister::StartNewColonisation()
{
    // A colonisation asked for while one is being chosen (a plan that ends
    // at once) waits for the next tick.
    if (m_bStartingColonisation)
        return;
    m_bStartingColonisation = true;
    int n = PrefsOf(GetCountry()).expansion / 2;
    if (n < 1)
        n = 1;
    const int ng = m_grab.GetSize(), nb = m_backup.GetSize();
    const int nt = m_tradingPosts.GetSize(), nc = m_colonies.GetSize();
    if (ng + nb + nt + nc != 0) {
        const int r = n + GameRand() % n;
        bool done = false;
        if (nt + nc <= r && ng + nb > 0) {
            const int candidate = ng >= 1 ? GetBestGrabTarget() : GetBestBackup();
            if (candidate != 0) {
                CProvince* p = Prov(candidate);
                if (p && IsColonyBest(*p))
                    SendColonist(candidate);
                else
                    SendTrader(candidate);
                done = true;
            } else if (nt + nc == 0) {
                done = true;
            }
        }
        if (!done) {
            // d <= nc, not d < nc: with no colony target the colony branch
            // still comes up now and then and sends nothing.
            const int d = GameRand() % (nt + nc);
            if (d <= nc)
                SendColonist(GetBestColony());
            else
                SendTrader(GetBestTP());
        }
    }
    m_bStartingColonisation = false;
}

float CAIExpansionMinister::WaitFactor()
{
    CGXCountry& country = GetCountry();
    const int days = CGXGame::GetCurrentDate().GetDayOrdinal() - country.m_dateLastColonist.GetDayOrdinal();
    float f = static_cast<float>(days) / 250.0f;
    if (f < 1.0f)
        f = 1.0f;
    if (f > 3.0f)
        f = 3.0f;
    return f;
}

void CAIExpansionMinister::SendColonist(int province)
{
    if (province == 0 || !Prov(province))
        return;
    CGXCountry& country = GetCountry();
    auto* plan = new CAISendColonistPlan(GetKing());
    plan->Create(*this, province);
    AddAgent(*plan);
    float priority = WaitFactor() * (GetKing().GetMode() == AI_KING_COLONISE ? 130.0f : 30.0f) *
                     country.GetYearlyColonists();
    if (country.AmIAtWar())
        priority /= 5.0f;
    plan->SetPriority(priority);
    plan->Start();
}

void CAIExpansionMinister::SendTrader(int province)
{
    if (province == 0 || !Prov(province))
        return;
    CGXCountry& country = GetCountry();
    if (!MayPlaceTrader(country)) {
        SendColonist(province);
        return;
    }
    auto* plan = new CAISendTraderPlan(GetKing());
    plan->Create(*this, province);
    AddAgent(*plan);
    plan->SetPriority(WaitFactor() * (GetKing().GetMode() == AI_KING_COLONISE ? 125.0f : 25.0f) *
                      country.GetYearlyColonists());
    plan->Start();
}

// ---------------------------------------------------------- exploration

bool CAIExpansionMinister::IsAlreadyPlanned(int province)
{
    const std::vector<int> planned = PlannedSeaZones();
    return std::find(planned.begin(), planned.end(), province) != planned.end();
}

std::vector<int> CAIExpansionMinister::PlannedSeaZones()
{
    std::vector<int> planned;
    for (CAIAgent* a : GetSubAgents()) {
        if (!a || !a->IsPlan())
            continue;
        CAIPlan* plan = a->GetPlan();
        if (!plan->IsExplorePlan() || plan->GetPlanType() != AI_PLAN_EXPLORE_SEAZONE)
            continue;
        planned.push_back(plan->GetExplorePlan()->GetTargetProvince());
    }
    return planned;
}

namespace {

// Evaluates every target of the list that no sea-zone plan of ours already
// has with a scratch plan of the kind (only evaluated, never created nor
// added to the tree), then starts a real plan at the priority given on the
// first target of the highest value. Evaluating changes no plan of the
// minister, so the planned zones are gathered once for the whole list.
template <class Exploration>
void StartBestExploration(CAIExpansionMinister& minister, CList<int>& targets, float priority)
{
    Exploration scratch(minister.GetKing());
    const std::vector<int> planned = minister.PlannedSeaZones();
    int best = -1;
    float bestPriority = -9999999.0f;
    // Nothing in the choice changes a province, so the most a neighbour
    // can be worth holds for the whole list.
    int mostWorth = -1;
    if constexpr (requires { Exploration::MostNeighbourWorth(); })
        mostWorth = Exploration::MostNeighbourWorth();
    for (int id : targets) {
        if (std::find(planned.begin(), planned.end(), id) != planned.end())
            continue;
        CProvince* p = Prov(id);
        if (!p)
            continue;
        if constexpr (requires { scratch.EvaluateAbove(*p, bestPriority, mostWorth); }) {
            // A target proved unable to beat the best so far is passed by.
            if (!scratch.EvaluateAbove(*p, bestPriority, mostWorth))
                continue;
        } else {
            scratch.Evaluate(*p);
        }
        if (scratch.GetPriority() > bestPriority) {
            bestPriority = scratch.GetPriority();
            best = id;
        }
    }
    if (best < 0)
        return;
    auto* plan = new Exploration(minister.GetKing());
    plan->Create(minister, best);
    plan->Evaluate(*Prov(best));
    plan->SetPriority(priority);
    minister.AddAgent(*plan);
    plan->Start();
}

}  // namespace

void CAIExpansionMinister::StartNewExploreSeaZone()
{
    if (!IsActive())
        return;
    CGXCountry& country = GetCountry();
    if (country.GetCountryID() == 7 && !country.m_bHoldsMarkedProvinces)
        return;
    StartBestExploration<CAIExploreSeaZonePlan>(*this, m_seaExplore, 25.0f);
}

void CAIExpansionMinister::StartNewExploreProvince()
{
    if (!IsActive())
        return;
    // Only sea-zone plans are matched against the land targets too.
    StartBestExploration<CAIExploreProvincePlan>(*this, m_landExplore, 52.0f);
}

void CAIExpansionMinister::StartNewGenocide()
{
    m_nDrawTotal = 0;
    if (IsActive()) {
        for (int id : m_genocide) {
            CProvince* p = Prov(id);
            if (!p || p->natives <= 0)
                continue;
            int weight = 100 - p->natives;
            if (weight < 1)
                weight = 1;
            m_drawList.push_back({id, weight});
            m_nDrawTotal += weight;
        }
    }
    int chosen = -1;
    if (m_nDrawTotal > 0) {
        int x = GameRand() % m_nDrawTotal;
        for (const DrawEntry& e : m_drawList) {
            x -= e.weight;
            if (x < 0) {
                chosen = e.province;
                break;
            }
        }
    }
    m_drawList.clear();
    if (chosen < 0)
        return;
    auto* plan = new CAIGenocidePlan(GetKing());
    plan->Create(*this, chosen);
    plan->Evaluate(*Prov(chosen));
    plan->SetPriority(51.0f);
    AddAgent(*plan);
    plan->Start();
}

// -------------------------------------------------------- notifications

void CAIExpansionMinister::NotifyProvinceDiscovered(CGXCountry& x, CProvince& p)
{
    CGXCountry& country = GetCountry();
    if (&x != &country || p.terrain == kTerrainRiver)
        return;
    if (p.IsLand()) {
        if (!p.owner)
            AddNewProvince(p);
        m_landExplore.Remove(p.id);
    } else if (country.m_pTechnology && country.m_pTechnology->MayInterception()) {
        m_seaExplore.Remove(p.id);
    }
    for (int i = 0; i < p.neighborCount; ++i) {
        const int n = p.neighbors[i].id;
        CProvince* np = Prov(n);
        if (np && np->IsLand() && !country.IsDiscovered(n) && !m_landExplore.Contains(n))
            m_landExplore.Append(n);
    }
}

void CAIExpansionMinister::NotifyColonialAction(CGXCountry& x, CProvince& p)
{
    CGXCountry& country = GetCountry();
    if (!p.owner) {
        if (country.IsDiscovered(p.id))
            AddNewProvince(p);
        return;
    }
    if (&x != &country) {
        RemoveProvince(p);
        return;
    }
    if (p.city && !p.city->isColony())
        RemoveProvince(p);
    if (m_grab.Contains(p.id) || m_backup.Contains(p.id)) {
        m_grab.Remove(p.id);
        m_backup.Remove(p.id);
        if (!p.city) {
            if (GameRand() % 100 < PrefsOf(country).tradingpost)
                m_tradingPosts.Append(p.id);
            else
                m_colonies.Append(p.id);
        } else {
            m_colonies.Append(p.id);
        }
        return;
    }
    const float level = p.GetTradingPostLevel();
    if (level > 5.0f || (level > 0.0f && CGXCheats::_isFantasy)) {
        m_tradingPosts.Remove(p.id);
        m_colonies.Append(p.id);
    }
}

void CAIExpansionMinister::NotifyLeaderArrived(CGXCountry& x, CGXLeaderType type)
{
    if (&x != static_cast<CGXCountry*>(&GetKing().GetCountry()))
        return;
    if (type == GXLEADER_EXPLORER)
        StartNewExploreSeaZone();
    else if (type == GXLEADER_CONQUISTADOR)
        StartNewExploreProvince();
}

void CAIExpansionMinister::NotifyAgentFinished(CAIAgent& agent)
{
    const int type = PlanTypeOf(agent);
    CAIAgent::NotifyAgentFinished(agent);
    if (IsActive() && (type == AI_PLAN_SEND_COLONIST || type == AI_PLAN_SEND_TRADER))
        StartNewColonisation();
}

void CAIExpansionMinister::NotifyAgentCanceled(CAIAgent& agent)
{
    const int type = PlanTypeOf(agent);
    // A land exploration gives up on its tick once it has refused an army
    // (no way to its target by land nor by a transport of ours). Kept in
    // the list, the target stays the best one and every later exploration
    // chooses it again: a conquistador who cannot reach it is refused over
    // and over and explores nothing for the rest of his life. The target
    // leaves the list; it comes back once a neighbour of it is discovered,
    // and a loaded game builds the list afresh.
    if (type == AI_PLAN_EXPLORE_PROVINCE && !agent.GetPlan()->GetRootPlan().GetRejectionList().IsEmpty())
        m_landExplore.Remove(agent.GetPlan()->GetExplorePlan()->GetTargetProvince());
    // A sea exploration that gave up for want of a way to its target: the
    // target leaves the list too. A sea province leaves it otherwise only
    // once discovered with interception, so the next exploration would
    // choose the same sea again and be refused again, and an explorer whose
    // best target has no safe way to it (a sea behind another continent)
    // would never sail anywhere else. The refusal comes from the path over
    // the map as it stands, and a loaded game builds the list afresh, so
    // such a sea gets another try there. The next target is chosen at once:
    // the explorer waits with the king meanwhile.
    const bool seaRefused = type == AI_PLAN_EXPLORE_SEAZONE &&
                            static_cast<CAIExploreSeaZonePlan*>(agent.GetPlan())->GaveUpRefused();
    if (seaRefused)
        m_seaExplore.Remove(agent.GetPlan()->GetExplorePlan()->GetTargetProvince());
    CAIAgent::NotifyAgentCanceled(agent);
    if (IsActive() && (type == AI_PLAN_SEND_COLONIST || type == AI_PLAN_SEND_TRADER))
        StartNewColonisation();
    if (IsActive() && seaRefused)
        StartNewExploreSeaZone();
}
