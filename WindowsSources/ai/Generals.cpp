/*
 * Runs the military planning of a computer country, with one minister for each land or sea area.
 * Events and ticks lead to ConsiderPlan, which rates provinces with a reusable spare plan of the
 * wanted kind and files the possible ones, sorted by priority, in a short list.
 * StartConsideredPlans turns that list into running sub-agents up to the plan limit and may cancel
 * the weakest to make room. When a plan ends, its type and province lead to new considerations.
 * The area must be set before the plan limit and the base are worked out, as both are read from
 * it.
 */
#include "ai/Generals.h"

#include <bitset>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "ai/King.h"
#include "ai/MilitaryPlan.h"
#include "ai/PlanFactory.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// The visited marks of one consideration walk. They are the walk's own, so
// nothing the evaluations do in between can disturb them and every exit
// leaves them clear; a walk started inside another is a programming error.
int gProvinceWalks = 0;
int gAreaWalks = 0;

class ProvinceMarks {
public:
    ProvinceMarks()
    {
        assert(gProvinceWalks == 0 && "province marks are already in use");
        ++gProvinceWalks;
    }
    ~ProvinceMarks() { --gProvinceWalks; }
    ProvinceMarks(const ProvinceMarks&) = delete;
    ProvinceMarks& operator=(const ProvinceMarks&) = delete;
    // Marks the province; false when it was marked already.
    bool Mark(const CProvince& p)
    {
        // An invalid slot is reported like a marked one, so the walks skip it. bitset::test and
        // set throw for an index of 2024 or more, so valid slots have to stay below the size of
        // the bitset.
        if (!CProvince::IsValidSlot(p.id))
            return false;
        if (m_marks.test(static_cast<size_t>(p.id)))
            return false;
        m_marks.set(static_cast<size_t>(p.id));
        return true;
    }

private:
    // On the stack: a walk runs tens of thousands of times a game year.
    std::bitset<2024> m_marks;
};

// Counterpart of ProvinceMarks for the area search in ConsiderDistantConquer. It has its own
// counter because that search calls ConsiderPlan, which holds province marks at the same time.
// Areas have no slot used here, so they are found by a linear scan over pointers.
class AreaMarks {
public:
    AreaMarks()
    {
        assert(gAreaWalks == 0 && "area marks are already in use");
        ++gAreaWalks;
    }
    ~AreaMarks() { --gAreaWalks; }
    AreaMarks(const AreaMarks&) = delete;
    AreaMarks& operator=(const AreaMarks&) = delete;
    bool IsMarked(const CGXOwnerArea* a) const
    {
        for (const CGXOwnerArea* m : m_marked)
            if (m == a)
                return true;
        return false;
    }
    void Mark(const CGXOwnerArea* a)
    {
        if (!IsMarked(a))
            m_marked.push_back(a);
    }

private:
    std::vector<const CGXOwnerArea*> m_marked;
};

// The middle of the province's rectangle on the map.
void CentreOf(const CProvince& p, int& x, int& y)
{
    x = (p.boundingBox[0] + p.boundingBox[2]) / 2;
    y = (p.boundingBox[1] + p.boundingBox[3]) / 2;
}

// Stays squared because GiveToClosestPlan only compares the results, and the order is the same
// without the root.
float SquaredCentreDistance(const CProvince& a, const CProvince& b)
{
    int ax, ay, bx, by;
    CentreOf(a, ax, ay);
    CentreOf(b, bx, by);
    const double dx = ax - bx, dy = ay - by;
    return static_cast<float>(dx * dx + dy * dy);
}

CProvince* FirstProvince(const CGXOwnerArea& area)
{
    for (CProvince* p : area.provinces)
        if (p)
            return p;
    return nullptr;
}

bool HasSeaNeighbour(const CProvince& p)
{
    for (int i = 0; i < p.neighborCount; ++i) {
        const int id = p.neighbors[i].id;
        if (CProvince::IsValidSlot(id) && CProvince::GetProvince(id)->terrain == kTerrainSea)
            return true;
    }
    return false;
}

CAIMilitaryPlan* MilitaryPlanOf(CAIAgent* agent)
{
    if (!agent)
        return nullptr;
    CAIPlan* plan = agent->GetPlan();
    return plan ? plan->GetMilitaryPlan() : nullptr;
}

bool IsCountryOf(const CGXCountry& c, const CGXCountry& a, const CGXCountry& b)
{
    return c.GetCountryID() == a.GetCountryID() || c.GetCountryID() == b.GetCountryID();
}

}  // namespace

// =========================================================== the minister

CAIMilitaryMinister::CAIMilitaryMinister(CAIKing& king) : CAIMinister(king) {}

CAIMilitaryMinister::~CAIMilitaryMinister()
{
    DestroySparePlans();
    for (CAIMilitaryPlan*& p : m_apConsidered) {
        // The tear-down of a whole computer player deletes every agent it
        // finds, these plans included (before their minister, being newer).
        if (p && CAIAgent::IsLive(p))
            delete p;
        p = nullptr;
    }
    m_nConsidered = 0;
}

// Each slot is set to null after its plan is deleted, so the call may be repeated: the general
// runs it in Cleanup and the destructor runs it again. The IsLive test comes before the delete
// because a plan may already be gone when the whole player is torn down.
void CAIMilitaryMinister::DestroySparePlans()
{
    for (CAIMilitaryPlan*& p : m_apSparePlans) {
        if (p && CAIAgent::IsLive(p))
            delete p;
        p = nullptr;
    }
}

// Takes ownership of the plan and deletes the one it replaces. Null empties the slot, after which
// EvaluateAndFile refuses that kind.
void CAIMilitaryMinister::SetSparePlan(int kind, CAIMilitaryPlan* plan)
{
    if (kind < 0 || kind >= kSpareSlots)
        return;
    delete m_apSparePlans[kind];
    m_apSparePlans[kind] = plan;
    if (plan)
        plan->Create(*this);
}

CAIMilitaryPlan* CAIMilitaryMinister::MakeSpare(CAIPlanType type)
{
    CAIMilitaryPlan* plan = MakePlanPrototype(type, GetKing());
    if (plan)
        plan->Create(*this);
    return plan;
}

// The derived Start methods fill their spare slots before calling this. The tick with flag 1 is
// the recurring one that NotifyTick renews; flag 0 is kept for starting considered plans.
// Subscriptions made here are taken back in Cleanup, so a new one needs its counterpart there.
void CAIMilitaryMinister::Start(CGXOwnerArea& area)
{
    m_pArea = &area;
    // NotifyUnitMoved acts only on its own units and on units in its area.
    HearMovesOnlyIn(&area);
    CalcPlanLimit();
    CalcBase();
    CAIAgent::Start();
    CAISubscriber::Tick(GetTickTime(5, 10), 1);
    Subscribe(AI_NOTIFY_PEACE, IsPlan());
    Subscribe(AI_NOTIFY_WAR, IsPlan());
    Subscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED, IsPlan());
}

void CAIMilitaryMinister::Cleanup()
{
    Unsubscribe(AI_NOTIFY_PEACE);
    Unsubscribe(AI_NOTIFY_WAR);
    Unsubscribe(AI_NOTIFY_PROVINCE_OWNER_CHANGED);
    CAIAgent::Cleanup();
}

// With 9 provinces and 3 neighbour areas the limit is 4 + 9 / 3 + 3 = 10; a maximum manpower of 24
// caps it at 6. The lower bound is applied after the cap, so even a tiny country gets 4. The
// result is from 4 to 16 and thus never 0, the value at which the unit, war and peace handlers do
// nothing.
void CAIMilitaryMinister::CalcPlanLimit()
{
    int provinces = 0, neighbours = 0;
    if (m_pArea) {
        provinces = m_pArea->provinces.GetSize();
        neighbours = m_pArea->neighbors.GetSize();
    }
    int limit = 4 + provinces / 3 + neighbours;
    const float cap = 0.25f * GetCountry().m_fMaxManpower;
    if (static_cast<float>(limit) > cap)
        limit = static_cast<int>(cap);
    if (limit < 4)
        limit = 4;
    if (limit > 16)
        limit = 16;
    m_nPlanLimit = limit;
}

// Without an area this returns one empty list shared by all ministers, so callers must not add to
// the result.
CList<CProvince*>& CAIMilitaryMinister::GetProvinceList()
{
    static CList<CProvince*> none;
    return m_pArea ? m_pArea->provinces : none;
}

int CAIMilitaryMinister::CountRunningPlans(bool withDefence)
{
    int n = 0;
    for (CAIAgent* a : m_subAgents) {
        CAIPlan* plan = a ? a->GetPlan() : nullptr;
        if (plan && (withDefence || plan->GetPlanType() != AI_PLAN_DEFEND))
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- queries

CAIMilitaryPlan* CAIMilitaryMinister::GetWorstPlan()
{
    CAIMilitaryPlan* worst = nullptr;
    for (CAIAgent* a : m_subAgents) {
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (!m || m->GetPlanType() == AI_PLAN_DEFEND)
            continue;
        if (!worst || m->GetPriority() < worst->GetPriority())
            worst = m;
    }
    return worst;
}

// Finds the plan that already claims the province, running or merely considered, which is how the
// callers avoid two plans for one target. The area's defence does not count as a claim. The second
// loop runs over all places and not just the filled ones, so unused entries have to be null.
CAIMilitaryPlan* CAIMilitaryMinister::GetPlan(CProvince& province)
{
    for (CAIAgent* a : m_subAgents) {
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (m && m->GetPlanType() != AI_PLAN_DEFEND && m->GetTargetProvince() == &province)
            return m;
    }
    for (int i = 0; i < kConsideredMax; ++i)
        if (m_apConsidered[i] && m_apConsidered[i]->GetProvinceID() == province.id)
            return m_apConsidered[i];
    return nullptr;
}

CAIMilitaryPlan* CAIMilitaryMinister::GetInvasionPlan(CProvince& province)
{
    for (CAIAgent* a : m_subAgents) {
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (m && m->GetPlanType() == AI_PLAN_INVASION && m->GetTargetProvince() == &province)
            return m;
    }
    return nullptr;
}

// True means that such a plan was found, even if it was no longer active and needed no cancelling.
bool CAIMilitaryMinister::CancelPlan(CAIPlanType type, CProvince& province)
{
    for (CAIAgent* a : m_subAgents) {
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (m && m->GetPlanType() == type && m->GetProvinceID() == province.id) {
            if (m->IsActive())
                m->Cancel();
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------ considering

bool CAIMilitaryMinister::EvaluateAndFile(AIConsiderType kind, CProvince& province, float bonus)
{
    CAIMilitaryPlan* spare = m_apSparePlans[kind];
    if (!spare)
        return false;
    spare->Evaluate(province, m_pArea);
    if (spare->GetPriority() < 0.0f)
        return false;
    if (bonus != 0.0f)
        spare->SetPriority(spare->GetPriority() + bonus);
    // The fresh spare comes first: a class that cannot build one keeps its
    // spare, which is then not filed (a plan is never both).
    CAIMilitaryPlan* fresh = spare->Construct(GetKing());
    if (!fresh) {
        std::fprintf(stderr, "No virtual constructor for %s!\n", spare->GetName());
        return false;
    }
    // A refused plan is still owned by its slot, so only the unused fresh one is deleted here.
    if (!AddConsideration(spare)) {
        delete fresh;
        return false;
    }
    m_apSparePlans[kind] = fresh;
    fresh->Create(*this);
    return true;
}

bool CAIMilitaryMinister::ConsiderPlan(AIConsiderType kind, CProvince& province)
{
    if (kind < 0 || kind >= kSpareSlots || GetPlan(province))
        return false;
    return EvaluateAndFile(kind, province, 0.0f);
}

// Rates each listed province once and files what is possible. Provinces next to `near` get 5 extra
// points, which favours carrying on from a target just dealt with, while `near` itself is skipped
// for every kind but invasion.
bool CAIMilitaryMinister::ConsiderPlan(AIConsiderType kind, CList<CProvince*>& provinces, CProvince* near)
{
    if (kind < 0 || kind >= kSpareSlots)
        return false;
    ProvinceMarks marks;
    // The list may change while plans are evaluated: walk a copy.
    std::vector<CProvince*> list;
    list.reserve(static_cast<size_t>(provinces.GetSize()));
    for (CProvince* p : provinces)
        if (p)
            list.push_back(p);
    bool result = false;
    for (CProvince* p : list) {
        if (!marks.Mark(*p))
            continue;
        // An invasion is held back only by a running invasion of the same province, so it may be
        // filed where another kind of plan already has its target. Every other kind gives way to
        // any plan that GetPlan finds.
        if (kind == AI_CONSIDER_INVASION) {
            if (GetInvasionPlan(*p))
                continue;
        } else if (p == near || GetPlan(*p)) {
            continue;
        }
        const float bonus = near && p->IsAdjacent(near->id) ? 5.0f : 0.0f;
        if (EvaluateAndFile(kind, *p, bonus))
            result = true;
    }
    return result;
}

// Rates the places where the units stand. The provinces are gathered before anything is evaluated,
// so the unit list is not being walked meanwhile. Several units in one province lead to one
// evaluation, and places outside this minister's area are left to others.
bool CAIMilitaryMinister::ConsiderPlan(AIConsiderType kind, CGXUnitList& units)
{
    if (kind < 0 || kind >= kSpareSlots)
        return false;
    ProvinceMarks marks;
    std::vector<CProvince*> places;
    for (CGXUnit* u : units)
        if (u && u->GetLocation() != 0)
            if (CProvince* p = u->GetProvince())
                places.push_back(p);
    bool result = false;
    for (CProvince* p : places) {
        if (!marks.Mark(*p))
            continue;
        if (p->ownerArea != m_pArea || GetPlan(*p))
            continue;
        if (EvaluateAndFile(kind, *p, 0.0f))
            result = true;
    }
    return result;
}

// Insertion into a list sorted from high to low priority. With 9, 6 and 6 filed, a new 7 goes
// second, while a new 6 goes last because equal priorities do not move. True means the list now
// owns the plan; on false it remains the caller's.
bool CAIMilitaryMinister::AddConsideration(CAIMilitaryPlan* plan)
{
    if (!plan)
        return false;
    int i = m_nConsidered;
    while (i > 0 && m_apConsidered[i - 1]->GetPriority() < plan->GetPriority()) {
        m_apConsidered[i] = m_apConsidered[i - 1];
        --i;
    }
    if (i >= kConsideredMax) {
        // Nothing moved: the list is full and the plan no better.
        return false;
    }
    m_apConsidered[i] = plan;
    // The array has one place beyond kConsideredMax to catch the plan pushed out of a full list.
    // That plan is deleted and the count stays as it was; otherwise the list has grown by one.
    if (m_apConsidered[kConsideredMax]) {
        delete m_apConsidered[kConsideredMax];
        m_apConsidered[kConsideredMax] = nullptr;
    } else {
        ++m_nConsidered;
    }
    // Asks for the start on the next day, so that several provinces rated in one go compete by
    // priority before any plan starts.
    Tick(1, 0);
    return true;
}

// Flag 0 is a one-time request to start considered plans, and m_bStartPending lets only one be
// outstanding: filing five plans in a row asks once. Other flags go straight through.
void CAIMilitaryMinister::Tick(int days, int flag)
{
    if (flag != 0) {
        CAISubscriber::Tick(days, flag);
        return;
    }
    if (m_bStartPending)
        return;
    m_bStartPending = 1;
    CAISubscriber::Tick(days, 0);
}

// Starts the considered plans from the best down. With a limit of 6 and 4 sub-agents running, the
// first two start freely; a third starts only if it beats the plan that was weakest before this
// call. That makes 7, so the old weakest is cancelled at the end. What did not start is deleted,
// not kept for later.
void CAIMilitaryMinister::StartConsideredPlans()
{
    CAIMilitaryPlan* worst = GetWorstPlan();
    const CGXID worstID = worst ? worst->GetID() : NOID;
    // The list is emptied first: a plan that ends at its start may make its
    // minister consider new plans, which then wait for their own start.
    std::vector<CAIMilitaryPlan*> batch;
    for (int i = 0; i < m_nConsidered; ++i)
        batch.push_back(m_apConsidered[i]);
    for (CAIMilitaryPlan*& p : m_apConsidered)
        p = nullptr;
    m_nConsidered = 0;

    // Starting a plan can end others, so the pointer taken above may be stale. IsLive has to come
    // first, before anything is read through the pointer; the ID then tells the old plan from a
    // new one at the same address.
    const auto worstStillRuns = [&] {
        if (!worst || !CAIAgent::IsLive(worst) || worst->GetID() != worstID)
            return false;
        return m_subAgents.Contains(worst) && worst->IsActive();
    };
    for (CAIMilitaryPlan*& p : batch) {
        if (!p)
            continue;
        if (m_subAgents.GetSize() >= m_nPlanLimit) {
            if (worstStillRuns() && p->GetPriority() > worst->GetPriority()) {
                // The batch entry is cleared before the plan is handed over, because AddAgent
                // makes it a sub-agent and the loop below deletes whatever is left in the batch.
                CAIMilitaryPlan* started = p;
                p = nullptr;
                AddAgent(*started);
                started->Start();
            }
            // The batch is sorted, so once the limit is reached no later plan could do better than
            // this one. At most one plan goes over the limit.
            break;
        }
        CAIMilitaryPlan* started = p;
        p = nullptr;
        AddAgent(*started);
        started->Start();
    }
    for (CAIMilitaryPlan* p : batch)
        delete p;
    if (m_subAgents.GetSize() > m_nPlanLimit && worstStillRuns())
        worst->Cancel();
}

// -------------------------------------------------------------------- units

bool CAIMilitaryMinister::GiveToClosestPlan(CGXUnit& unit)
{
    if (unit.HasSpecialLeader())
        return false;
    CProvince* from = unit.GetProvince();
    struct Candidate {
        CAIMilitaryPlan* plan;
        // The ID is kept beside the pointer because an attempt to give the unit away may end plans
        // further down the list.
        CGXID id;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (CAIAgent* a : m_subAgents) {
        if (candidates.size() >= 100)
            break;
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (!m || m->GetPlanType() == AI_PLAN_DEFEND || m->HasRejectedUnit(unit))
            continue;
        CProvince* target = m->GetTargetProvince();
        const float d = from && target ? SquaredCentreDistance(*from, *target) : 0.0f;
        candidates.push_back({m, m->GetID(), d});
    }
    for (std::size_t i = 0; i + 1 < candidates.size(); ++i)
        for (std::size_t j = i + 1; j < candidates.size(); ++j)
            if (candidates[j].distance < candidates[i].distance)
                std::swap(candidates[i], candidates[j]);
    for (const Candidate& c : candidates) {
        if (!CAIAgent::IsLive(c.plan) || c.plan->GetID() != c.id)
            continue;
        if (GiveUnit(*c.plan, unit))
            return true;
    }
    return false;
}

// The minister's own units are merged where they arrive. Any other unit matters only inside the
// area and from a threat of 0.1 upwards, and an enemy one also prompts an attack on its province.
// Plans already waiting are then started at once instead of at the tick.
void CAIMilitaryMinister::NotifyUnitMoved(CGXUnit& unit)
{
    if (unit.GetAgent() == this) {
        MergeUnit(unit);
        return;
    }
    if (m_nPlanLimit == 0)
        return;
    CProvince* p = unit.GetLocation() != 0 ? unit.GetProvince() : nullptr;
    if (!p || p->ownerArea != m_pArea)
        return;
    if (CheckThreat(*p) < 0.1f)
        return;
    if (CGXCountry* owner = unit.GetCountry())
        if (GetCountry().IsEnemy(owner->GetCountryID()))
            ConsiderAttack(*p);
    // Starting plans could cancel the weakest one, so nothing is started while the unit being
    // reported belongs to it. The waiting plans still have their tick.
    CAIMilitaryPlan* worst = GetWorstPlan();
    if (worst && static_cast<CAIAgent*>(worst) == unit.GetAgent())
        return;
    if (m_nConsidered >= 1)
        StartConsideredPlans();
}

// ------------------------------------------------------------ notifications

void CAIMilitaryMinister::NotifyTick(int flag)
{
    if (flag != 0) {
        ClearRejectionList();
        CProvince* capital = GetCountry().GetCapitalProvince();
        const bool home = capital && m_pArea && capital->ownerArea == m_pArea;
        const int days = home ? GetTickTime(3, 10) : GetTickTime(7, 14);
        CAISubscriber::Tick(days, 1);
        return;
    }
    // Cleared before the start, so that plans filed while others are starting can ask for a tick
    // of their own.
    m_bStartPending = 0;
    if (m_nConsidered >= 1)
        StartConsideredPlans();
}

void CAIMilitaryMinister::NotifyProvinceOwnerChanged(CGXCountry*, CProvince& province)
{
    // A new base is needed when the old one changed hands or the country now owns the province,
    // which may be a better choice.
    if (&province == m_pBase || province.owner == &GetCountry())
        CalcBase();
}

void CAIMilitaryMinister::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    if (m_nPlanLimit != 0 && IsCountryOf(GetCountry(), a, b))
        ConsiderDefence();
}

void CAIMilitaryMinister::NotifyWar(CGXCountry& a, CGXCountry& b)
{
    if (!IsCountryOf(GetCountry(), a, b) || m_nPlanLimit == 0)
        return;
    // Garrisons are cancelled before attacks are considered.
    CancelDefence();
    ConsiderAttack();
    ConsiderConquer();
}

void CAIMilitaryMinister::NotifyAgentFinished(CAIAgent& agent)
{
    // Type and target are read before the base class deals with the ended agent, and the follow-up
    // uses only these saved values. The plan pointer is merely tested for null afterwards. The
    // gather type is a filler for agents without a military plan, which get no follow-up.
    // NotifyAgentCanceled works the same way.
    CAIMilitaryPlan* m = MilitaryPlanOf(&agent);
    const CAIPlanType type = m ? m->GetPlanType() : AI_PLAN_GATHERARMIES;
    CProvince* p = m ? m->GetTargetProvince() : nullptr;
    CAIAgent::NotifyAgentFinished(agent);
    if (m_bActive && m && p)
        NotifyPlanFinished(type, *p);
}

void CAIMilitaryMinister::NotifyAgentCanceled(CAIAgent& agent)
{
    CAIMilitaryPlan* m = MilitaryPlanOf(&agent);
    const CAIPlanType type = m ? m->GetPlanType() : AI_PLAN_GATHERARMIES;
    CProvince* p = m ? m->GetTargetProvince() : nullptr;
    CAIAgent::NotifyAgentCanceled(agent);
    if (m_bActive && m && p)
        NotifyPlanCanceled(type, *p);
}

// ============================================================== the general

CAIGeneral::CAIGeneral(CAIKing& king) : CAIMilitaryMinister(king) {}

CAIGeneral::~CAIGeneral()
{
    // The list names the units; they stay in the world.
    m_armies.RemoveAll();
}

CGXLandArea* CAIGeneral::GetArea() const { return m_pArea ? m_pArea->GetLandArea() : nullptr; }

// The spares come first because the considerations need them. The area's one defence plan bypasses
// the considered list and starts directly; ConsiderDefence and CancelDefence look it up later. It
// is given the first province only as a target, and the area as what it defends.
void CAIGeneral::Start(CGXLandArea& area)
{
    m_apSparePlans[AI_CONSIDER_LANDATTACK] = MakeSpare(AI_PLAN_LANDATTACK);
    m_apSparePlans[AI_CONSIDER_CONQUER] = MakeSpare(AI_PLAN_CONQUER);
    m_apSparePlans[AI_CONSIDER_DEFEND] = MakeSpare(AI_PLAN_DEFEND);
    m_apSparePlans[AI_CONSIDER_INVASION] = MakeSpare(AI_PLAN_INVASION);
    CAIMilitaryMinister::Start(area);
    Subscribe(AI_NOTIFY_ARMY_MOVED, IsPlan());
    Subscribe(AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED, IsPlan());
    Subscribe(AI_NOTIFY_REVOLT_OCCURRED, IsPlan());
    Subscribe(AI_NOTIFY_SIEGE_OCCURRED, IsPlan());
    if (CProvince* first = FirstProvince(area)) {
        if (CAIMilitaryPlan* defence = MakePlanPrototype(AI_PLAN_DEFEND, GetKing())) {
            defence->Create(*this);
            defence->Evaluate(*first, &area);
            AddAgent(*defence);
            defence->Start();
        }
    }
    ConsiderPlan(AI_CONSIDER_LANDATTACK, area.provinces, nullptr);
}

void CAIGeneral::Cleanup()
{
    Unsubscribe(AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED);
    Unsubscribe(AI_NOTIFY_ARMY_MOVED);
    Unsubscribe(AI_NOTIFY_REVOLT_OCCURRED);
    Unsubscribe(AI_NOTIFY_SIEGE_OCCURRED);
    DestroySparePlans();
    CAIMilitaryMinister::Cleanup();
}

bool CAIGeneral::AssignArmy(CGXLandUnit& army)
{
    if (GiveToClosestPlan(army))
        return true;
    RejectUnit(army);
    return false;
}

void CAIGeneral::DetachArmy(CGXLandUnit& army) { m_armies.Remove(&army); }

void CAIGeneral::NotifyArmyMoved(CGXLandUnit& army) { NotifyUnitMoved(army); }

CAIMilitaryPlan* CAIGeneral::GetDefendPlan()
{
    for (CAIAgent* a : m_subAgents) {
        CAIMilitaryPlan* m = MilitaryPlanOf(a);
        if (m && m->GetPlanType() == AI_PLAN_DEFEND)
            return m;
    }
    return nullptr;
}

// 0 is a province the country does not own, 2 one with a neighbour that another country owns or
// whose terrain is above kTerrainMarsh, and 3 an inner one. A neighbour without an owner does not
// count as foreign.
int CAIGeneral::GetProvinceType(CProvince& p)
{
    CGXCountry& country = GetCountry();
    if (p.owner != &country)
        return 0;
    if (p.neighborCount <= 0 || !p.neighbors)
        return 3;
    for (int i = 0; i < p.neighborCount; ++i) {
        const int id = p.neighbors[i].id;
        if (!CProvince::IsValidSlot(id))
            continue;
        const CProvince& n = *CProvince::GetProvince(id);
        if (n.terrain > kTerrainMarsh || (n.owner && n.owner != &country))
            return 2;
    }
    return 3;
}

// 1 for an own province, 0.9 for one the country can supply, otherwise falling with the distance
// to the nearest province of the area: 100 map units give 0.75, and 400 or more give 0.
float CAIGeneral::CheckCloseness(CProvince& p)
{
    CGXCountry& country = GetCountry();
    if (p.owner == &country)
        return 1.0f;
    if (p.CanSupply(&country))
        return 0.9f;
    float best = 400.0f;
    int px, py;
    CentreOf(p, px, py);
    for (CProvince* q : GetProvinceList()) {
        if (!q)
            continue;
        int qx, qy;
        CentreOf(*q, qx, qy);
        const double dx = px - qx, dy = py - qy;
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
        if (d < best)
            best = d;
    }
    return 1.0f - best / 400.0f;
}

// 5000 enemy and 2000 neutral troops give 0.5 + 0.1 = 0.6; in an own province that is 0.6 * 0.6 +
// 0.4 = 0.76. Closeness alone brings an own province to 0.4, so NotifyUnitMoved never ignores a
// move there.
float CAIGeneral::CheckThreat(CProvince& p)
{
    int enemy = 0, neutral = 0, friendly = 0;
    p.GetTroopStrength(GetCountry(), enemy, neutral, friendly);
    float s = static_cast<float>(enemy) / 10000.0f + static_cast<float>(neutral) / 20000.0f;
    if (s > 1.0f)
        s = 1.0f;
    return 0.6f * s + 0.4f * CheckCloseness(p);
}

bool CAIGeneral::ConsiderAttack(CProvince& p)
{
    if (!p.IsLand())
        return false;
    return ConsiderPlan(AI_CONSIDER_LANDATTACK, p);
}

bool CAIGeneral::ConsiderAttack()
{
    const CGXCountryID own = GetCountryID();
    bool result = false;
    for (int slot = 0; slot < CGXCountry::kSlots; ++slot) {
        CGXCountry* c = CGXCountry::_pCountry[slot];
        // Goes through every enemy's units without stopping at the first success; ConsiderPlan
        // drops those outside this general's area.
        if (c && c->IsEnemy(own) && ConsiderPlan(AI_CONSIDER_LANDATTACK, c->m_units))
            result = true;
    }
    return result;
}

bool CAIGeneral::ConsiderConquer(CProvince& p)
{
    if (!p.IsLand())
        return false;
    return ConsiderPlan(AI_CONSIDER_CONQUER, p);
}

bool CAIGeneral::ConsiderConquer()
{
    // Both searches run before the results are joined; a direct || would skip the distant one
    // whenever the near one files a plan.
    const bool near = ConsiderPlan(AI_CONSIDER_CONQUER, GetProvinceList(), nullptr);
    const bool distant = m_pArea && ConsiderDistantConquer(*m_pArea);
    return near || distant;
}

// Returns false only in wartime; in peace it is true even when there is no defence plan to pass
// the request to.
bool CAIGeneral::ConsiderDefence()
{
    if (GetCountry().AmIAtWar())
        return false;
    if (CAIMilitaryPlan* d = GetDefendPlan())
        d->AssignGarrisons();
    return true;
}

void CAIGeneral::CancelDefence()
{
    if (CAIMilitaryPlan* d = GetDefendPlan())
        d->CancelGarrisons();
}

// Picks the best province the country controls. Income 12 and fortress level 2 score 16; a sea
// neighbour makes it 12 and barracks then 22, while a border costs 10. The first candidate is
// taken whatever its score, so a negative one can still win. Without a candidate the base is null.
void CAIGeneral::CalcBase()
{
    CGXCountry& country = GetCountry();
    CProvince* best = nullptr;
    float bestScore = 0.0f;
    for (CProvince* p : GetProvinceList()) {
        if (!p || p->controller != &country)
            continue;
        float score = p->GetYearlyIncome() + 2.0f * static_cast<float>(p->GetFortressLevel());
        if (p->IsLand() && HasSeaNeighbour(*p))
            score -= 4.0f;
        if (p->IsBorder())
            score -= 10.0f;
        if (p->HasBarrack())
            score += 10.0f;
        if (!best || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    m_pBase = best;
}

// Decides what comes after a finished or cancelled plan. A conquest first looks around its own
// target, where neighbours get the bonus, as long as the owner is still an enemy. A land attack is
// followed by conquering the same province. If that files nothing, both look over the whole field
// again.
void CAIGeneral::FollowUp(CAIPlanType type, CProvince& p)
{
    if (!p.owner)
        return;
    CGXCountry& country = GetCountry();
    switch (type) {
    case AI_PLAN_CONQUER:
        if (country.IsEnemy(p.owner->GetCountryID()) && p.ownerArea &&
            ConsiderPlan(AI_CONSIDER_CONQUER, p.ownerArea->provinces, &p))
            return;
        ConsiderAttack();
        ConsiderConquer();
        return;
    case AI_PLAN_INVASION:
        ConsiderInvasion();
        return;
    case AI_PLAN_LANDATTACK:
        if (ConsiderPlan(AI_CONSIDER_CONQUER, p))
            return;
        ConsiderAttack();
        ConsiderConquer();
        return;
    default:
        return;
    }
}

void CAIGeneral::NotifyPlanFinished(CAIPlanType type, CProvince& p) { FollowUp(type, p); }

void CAIGeneral::NotifyPlanCanceled(CAIPlanType type, CProvince& p) { FollowUp(type, p); }

// Needs more than a quarter of the area to be under foreign control or siege: 2 of 8 provinces is
// exactly 0.25 and not enough, 3 of 8 is.
bool CAIGeneral::ConsiderInvasion()
{
    CList<CProvince*>& provinces = GetProvinceList();
    const int n = provinces.GetSize();
    if (n == 0)
        return false;
    CGXCountry& country = GetCountry();
    int k = 0;
    for (CProvince* p : provinces)
        if (p && (p->controller != &country || p->UnderSiege()))
            ++k;
    if (!(static_cast<float>(k) / static_cast<float>(n) > 0.25f))
        return false;
    return ConsiderPlan(AI_CONSIDER_INVASION, provinces, nullptr);
}

// A breadth-first search outward from the start area for something to conquer. It ends at the
// first area that yields a plan, so areas fewer steps away are preferred.
bool CAIGeneral::ConsiderDistantConquer(CGXOwnerArea& start)
{
    CGXCountry& country = GetCountry();
    const auto isEnemy = [&](CGXCountry* c) { return c && c->GetCountryID() != country.GetCountryID() && country.IsEnemy(c->GetCountryID()); };
    const auto holdsCapital = [](CGXOwnerArea& a) { return a.GetLandArea() && a.GetLandArea()->HasCapital(); };
    AreaMarks marks;
    marks.Mark(&start);
    // Adjacent enemy areas are all tried first. Those that yield a plan are marked, so the search
    // below neither tries them again nor passes through them.
    for (CGXNeighborArea* n : start.neighbors) {
        if (!n || !n->area || !n->area->IsLand() || !isEnemy(n->area->GetOwner()))
            continue;
        if (ConsiderPlan(AI_CONSIDER_CONQUER, n->area->provinces, nullptr))
            marks.Mark(n->area);
    }
    std::deque<CGXOwnerArea*> queue;
    CGXOwnerArea* current = &start;
    for (;;) {
        // Areas holding a capital are tried as soon as they are discovered, in the loop below, so
        // here only the others get their turn.
        if (isEnemy(current->GetOwner()) && !holdsCapital(*current) &&
            ConsiderPlan(AI_CONSIDER_CONQUER, current->provinces, nullptr))
            return true;
        for (CGXNeighborArea* entry : current->neighbors) {
            CGXOwnerArea* n = entry ? entry->area : nullptr;
            if (!n || marks.IsMarked(n) || !n->IsLand() || n->provinces.IsEmpty())
                continue;
            // Marked before the owner is checked, so that an area which is turned down is not
            // looked at again from another side.
            marks.Mark(n);
            CGXCountry* owner = n->GetOwner();
            if (!owner)
                continue;
            // The search passes only through own land, enemy land and land of countries with which
            // a war pact exists; it does not cross anyone else's.
            if (owner != &country && !isEnemy(owner) && !country.HasWarpact(owner->GetCountryID()))
                continue;
            if (holdsCapital(*n) && ConsiderPlan(AI_CONSIDER_CONQUER, n->provinces, nullptr))
                return true;
            queue.push_back(n);
        }
        if (queue.empty())
            return false;
        current = queue.front();
        queue.pop_front();
    }
}

void CAIGeneral::NotifyProvinceControllerChanged(CGXCountry&, CProvince& p)
{
    if (p.ownerArea != m_pArea)
        return;
    // Invasion is a fallback for when no conquest could be filed. What has been filed starts at
    // once, without waiting for its tick.
    if (!ConsiderPlan(AI_CONSIDER_CONQUER, p))
        ConsiderPlan(AI_CONSIDER_INVASION, p);
    if (m_nConsidered >= 1)
        StartConsideredPlans();
}

void CAIGeneral::NotifySiegeOccurred(CProvince& p)
{
    if (p.ownerArea != m_pArea)
        return;
    // GetPlan also sees considered plans, so once the land attack is filed the invasion of the
    // same province is refused. The order of the calls is thus the order of preference.
    if (!ConsiderPlan(AI_CONSIDER_CONQUER, p)) {
        ConsiderPlan(AI_CONSIDER_LANDATTACK, p);
        ConsiderPlan(AI_CONSIDER_INVASION, p);
    }
    if (m_nConsidered >= 1)
        StartConsideredPlans();
}

// Same choice as for a siege, but the plans filed here start at the tick that AddConsideration
// asked for.
void CAIGeneral::NotifyRevoltOccurred(CProvince& p)
{
    if (p.ownerArea != m_pArea)
        return;
    if (!ConsiderPlan(AI_CONSIDER_CONQUER, p)) {
        ConsiderPlan(AI_CONSIDER_LANDATTACK, p);
        ConsiderPlan(AI_CONSIDER_INVASION, p);
    }
}

void CAIGeneral::NotifyTick(int flag)
{
    if (flag == 1) {
        ConsiderInvasion();
        // A general with nothing but its defence running looks for enemies to attack all over its
        // area. This comes before the base class handles the tick.
        if (CountRunningPlans(false) == 0)
            ConsiderPlan(AI_CONSIDER_LANDATTACK, GetProvinceList(), nullptr);
    }
    CAIMilitaryMinister::NotifyTick(flag);
}

// ===================================================== the invasion general

void CAIInvasionGeneral::Start(CGXLandArea& area)
{
    CAIGeneral::Start(area);
    ConsiderInvasion();
}

// Peace ends this general's task when it involves the king's country and the area's owner is one
// of the two parties. It leaves the king's list before it finishes. A peace between other
// countries matters only if the area has no provinces left.
void CAIInvasionGeneral::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    if (IsCountryOf(GetCountry(), a, b)) {
        CGXOwnerArea* area = GetOwnerArea();
        CGXCountry* owner = area ? area->GetOwner() : nullptr;
        if (area && !area->provinces.IsEmpty() && owner && IsCountryOf(*owner, a, b)) {
            GetKing().GetGenerals().Remove(this);
            Finish();
        }
        return;
    }
    if (GetProvinceList().IsEmpty())
        Cancel();
}

void CAIInvasionGeneral::NotifyProvinceOwnerChanged(CGXCountry*, CProvince& p)
{
    // An area emptied by changes of ownership leaves nothing to command, so the general cancels
    // itself instead of looking for a base.
    if (GetProvinceList().IsEmpty()) {
        Cancel();
        return;
    }
    if (&p == m_pBase || p.owner == &GetCountry())
        CalcBase();
}

// ============================================================== the admiral

CAIAdmiral::CAIAdmiral(CAIKing& king) : CAIMilitaryMinister(king) {}

CAIAdmiral::~CAIAdmiral() { m_fleets.RemoveAll(); }

CGXSeaArea* CAIAdmiral::GetArea() const { return m_pArea ? m_pArea->GetSeaArea() : nullptr; }

// Only the three naval kinds get a spare. Unlike a general, an admiral starts no defence plan and
// considers nothing until an event comes in.
void CAIAdmiral::Start(CGXSeaArea& area)
{
    m_apSparePlans[AI_CONSIDER_BREAKBLOCKADE] = MakeSpare(AI_PLAN_BREAKBLOCKADE);
    m_apSparePlans[AI_CONSIDER_BLOCKADE] = MakeSpare(AI_PLAN_BLOCKADE);
    m_apSparePlans[AI_CONSIDER_NAVALATTACK] = MakeSpare(AI_PLAN_NAVALATTACK);
    CAIMilitaryMinister::Start(area);
    Subscribe(AI_NOTIFY_FLEET_MOVED, IsPlan());
    Subscribe(AI_NOTIFY_BLOCKADE, IsPlan());
}

void CAIAdmiral::Cleanup()
{
    Unsubscribe(AI_NOTIFY_BLOCKADE);
    Unsubscribe(AI_NOTIFY_FLEET_MOVED);
    CAIMilitaryMinister::Cleanup();
}

// Only a fleet lying at the base with power above 0.1 is offered to a plan. Any other is accepted
// and sent to the base first, and without a base fleets are refused.
bool CAIAdmiral::AssignFleet(CGXNavalUnit& fleet)
{
    if (!m_pBase) {
        RejectUnit(fleet);
        return false;
    }
    if (fleet.GetLocation() == m_pBase->id && fleet.GetPower() > 0.1f && GiveToClosestPlan(fleet))
        return true;
    // Handing the fleet to a plan may have given up the base.
    if (m_pBase && AcceptAndMove(fleet, *m_pBase, 0))
        return true;
    RejectUnit(fleet);
    return false;
}

void CAIAdmiral::DetachFleet(CGXNavalUnit& fleet) { m_fleets.Remove(&fleet); }

// 12 enemy and 6 neutral ships give (12 + 3) / 30 = 0.5, and 30 enemies or more give 1. Closeness
// plays no part, so an empty sea province scores 0 and NotifyUnitMoved ignores it.
float CAIAdmiral::CheckThreat(CProvince& p)
{
    int enemy = 0, neutral = 0, friendly = 0;
    p.GetTroopStrength(GetCountry(), enemy, neutral, friendly);
    float t = (static_cast<float>(enemy) + 0.5f * static_cast<float>(neutral)) / 30.0f;
    return t > 1.0f ? 1.0f : t;
}

bool CAIAdmiral::ConsiderAttack(CProvince& p) { return ConsiderPlan(AI_CONSIDER_NAVALATTACK, p); }

bool CAIAdmiral::ConsiderConquer(CProvince& p) { return ConsiderPlan(AI_CONSIDER_BLOCKADE, p); }

bool CAIAdmiral::ConsiderAttack()
{
    if (!GetCountry().AmIAtWar())
        return false;
    return ConsiderPlan(AI_CONSIDER_NAVALATTACK, GetProvinceList(), nullptr);
}

bool CAIAdmiral::ConsiderConquer()
{
    if (!GetCountry().AmIAtWar())
        return false;
    return ConsiderPlan(AI_CONSIDER_BLOCKADE, GetProvinceList(), nullptr);
}

bool CAIAdmiral::ConsiderBlockade(CProvince& p) { return ConsiderPlan(AI_CONSIDER_BLOCKADE, p); }

bool CAIAdmiral::ConsiderBreakBlockade(CProvince& p) { return ConsiderPlan(AI_CONSIDER_BREAKBLOCKADE, p); }

bool CAIAdmiral::CancelBlockade(CProvince& p) { return CancelPlan(AI_PLAN_BLOCKADE, p); }

bool CAIAdmiral::CancelBreakBlockade(CProvince& p) { return CancelPlan(AI_PLAN_BREAKBLOCKADE, p); }

// Looks for a port in the country's own land areas around this sea. Income 8 and fortress level 1
// score 10; a shipyard makes it 20, and enemies in the sea zone outside bring it back to 10. Null
// when no port qualifies, in which case AssignFleet refuses fleets.
void CAIAdmiral::CalcBase()
{
    CGXCountry& country = GetCountry();
    CProvince* best = nullptr;
    float bestScore = 0.0f;
    if (m_pArea) {
        for (CGXNeighborArea* n : m_pArea->neighbors) {
            CGXOwnerArea* land = n ? n->area : nullptr;
            if (!land || !land->IsLand() || land->provinces.IsEmpty() || land->GetOwner() != &country)
                continue;
            for (CProvince* p : land->provinces) {
                if (!p || !p->port || p->controller != &country)
                    continue;
                // A port on land counts by the sea zone it opens to, 0 meaning none. The zone has
                // to be in this admiral's area, since a coastal province may have its port on
                // another sea.
                CProvince* zone = p->IsLand() ? (CProvince::IsValidSlot(p->portSeaZone) && p->portSeaZone != 0
                                                      ? CProvince::GetProvince(p->portSeaZone)
                                                      : nullptr)
                                              : p;
                if (!zone || zone->ownerArea != m_pArea)
                    continue;
                float score = p->GetYearlyIncome() + 2.0f * static_cast<float>(p->GetFortressLevel());
                if (p->IsBorder())
                    score -= 10.0f;
                if (p->HasShipyard())
                    score += 10.0f;
                if (zone->HasEnemyUnits(country.GetCountryID()))
                    score -= 10.0f;
                if (!best || score > bestScore) {
                    best = p;
                    bestScore = score;
                }
            }
        }
    }
    m_pBase = best;
}

void CAIAdmiral::NotifyPlanFinished(CAIPlanType type, CProvince& p)
{
    if (type == AI_PLAN_BREAKBLOCKADE) {
        ConsiderAttack();
        ConsiderConquer();
    } else if (type == AI_PLAN_BLOCKADE) {
        // After a finished blockade a new one at the same place is enough. After a cancelled one,
        // the handler below goes on to the wider considerations in either case.
        if (ConsiderPlan(AI_CONSIDER_BLOCKADE, p))
            return;
        ConsiderAttack();
        ConsiderConquer();
    }
}

void CAIAdmiral::NotifyPlanCanceled(CAIPlanType type, CProvince& p)
{
    if (type == AI_PLAN_BREAKBLOCKADE) {
        ConsiderAttack();
        ConsiderConquer();
    } else if (type == AI_PLAN_BLOCKADE) {
        ConsiderPlan(AI_CONSIDER_BLOCKADE, p);
        ConsiderAttack();
        ConsiderConquer();
    }
}

void CAIAdmiral::NotifyFleetMoved(CGXNavalUnit& fleet)
{
    // A fleet still held by the admiral itself belongs at the base, so it is sent there again if
    // it is heading elsewhere. Fleets held by a plan are left to that plan.
    if (fleet.GetAgent() == this && m_pBase && fleet.GetFinalDestination() != m_pBase->id)
        MoveFleet(fleet, *m_pBase, 0);
    NotifyUnitMoved(fleet);
}

void CAIAdmiral::NotifyBlockade(CProvince& p, bool blockaded)
{
    if (p.owner != &GetCountry() || p.portSeaZone == 0 || !CProvince::IsValidSlot(p.portSeaZone))
        return;
    // The plan's target is the sea zone in front of the port, not the port. Both branches must use
    // the zone, or the end of the blockade would not find the plan its beginning filed.
    CProvince& zone = *CProvince::GetProvince(p.portSeaZone);
    if (blockaded)
        ConsiderPlan(AI_CONSIDER_BREAKBLOCKADE, zone);
    else
        CancelPlan(AI_PLAN_BREAKBLOCKADE, zone);
}

// Sends fleets that lie at sea without a path, a retreat or a plan to the country's port nearest
// the capital. They are collected first, so that orders are not given while m_fleets is being
// walked.
void CAIAdmiral::CheckIdleFleets()
{
    CGXCountry& country = GetCountry();
    std::vector<CGXNavalUnit*> idle;
    for (CGXUnit* u : m_fleets) {
        CGXNavalUnit* f = u ? u->GetFleet() : nullptr;
        if (!f || f->GetAgent() != this || f->IsDeleted() || f->HasPath() || f->IsRetreating())
            continue;
        CProvince* at = f->GetLocation() != 0 ? f->GetProvince() : nullptr;
        if (!at || at->terrain != kTerrainSea || !at->ownerArea || !at->ownerArea->IsSea())
            continue;
        idle.push_back(f);
    }
    if (idle.empty())
        return;
    CProvince* capital = country.GetCapitalProvince();
    CProvince* port = nullptr;
    float best = 0.0f;
    if (capital) {
        for (int id : country.m_ownedProvinces) {
            if (!CProvince::IsValidSlot(id))
                continue;
            CProvince* p = CProvince::GetProvince(id);
            // A port held by someone other than its owner cannot take the fleets in.
            if (!p->port || p->controller != p->owner)
                continue;
            // The capital's own port (distance 0) is the nearest of all.
            const float d = CGXCountry::GetDistance(capital->id, id);
            if (!port || d < best) {
                port = p;
                best = d;
            }
        }
    }
    // Without a port the fleets stay where they are.
    if (!port)
        return;
    for (CGXNavalUnit* f : idle)
        if (f->GetAgent() == this)
            MoveFleet(*f, *port, 0);
}

void CAIAdmiral::NotifyTick(int flag)
{
    // Done on both kinds of tick, so idle fleets may be noticed before the recurring one is due.
    CheckIdleFleets();
    CAIMilitaryMinister::NotifyTick(flag);
}
