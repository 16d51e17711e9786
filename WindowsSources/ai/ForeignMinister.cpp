/*
 * Runs the foreign policy of a computer country. A tick first picks the main enemy, then sees to
 * aid and trade, and after that either seeks peace or, when not at war, tends marriages, vassals
 * and alliances and prepares the next war. Some acts go straight through AIEmbassy, while others
 * become plans that ProposePlan keeps as sub-agents, highest priority first. m_nMainEnemy ties the
 * parts together: DetermineEnemies sets it, and the ally search, war preparation and access
 * requests read it. Between ticks the Notify methods answer news, often through WarReaction, which
 * can start a war without waiting for the tick.
 */
#include "ai/ForeignMinister.h"

#include <bitset>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ai/AIMath.h"
#include "ai/AIOptions.h"
#include "ai/Ambassador.h"
#include "ai/DiplomaticPlans.h"
#include "ai/ForeignMinisterAmbassador.h"
#include "ai/King.h"
#include "foundation/Random.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "nations/LocalPlayer.h"
#include "nations/Preferences.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/War.h"
#include "session/Timer.h"

namespace {

constexpr int kSlots = CGXCountry::kSlots;
constexpr int kReligionPagan = 7;
constexpr int kContinentEurope = 2;

CGXCountry* At(CGXCountryID id) { return CGXCountry::AtSlot(id); }

// A slot holding a real country.
CGXCountry* Real(CGXCountryID id) { return CGXCountry::IsRealCountry(id) ? At(id) : nullptr; }

int Roll() { return GameRand() % 100; }

// Counts calendar months and ignores the day: from 31 January to 1 February is 1.
int MonthsSince(const CDate& d)
{
    const CDate t = Today();
    return (t.year * 12 + t.month) - (d.year * 12 + d.month);
}

CGXDipRelation& Rel(CGXCountry& w, CGXCountryID x) { return w.m_pDiplomacy->GetRelation(x); }
float RelValue(CGXCountry& w, CGXCountryID x) { return Rel(w, x).GetValue(); }
bool IsNeighbour(const CGXCountry& w, CGXCountryID x) { return x >= 0 && x < kSlots && w.m_abNeighbour[x] != 0; }
// A capital id of 0 or less stands for no capital, so such a country counts as unknown to us.
bool KnowsCapitalOf(const CGXCountry& w, const CGXCountry& x) { return x.m_nCapital > 0 && w.IsDiscovered(x.m_nCapital); }
int Owned(const CGXCountry& c) { return c.m_ownedProvinces.GetSize(); }
int Controlled(const CGXCountry& c) { return c.m_controlledProvinces.GetSize(); }
bool InCombatList(CGXCountry& w, CGXCountryID x) { return w.m_pAIPrefs && w.m_pAIPrefs->combat.Contains(x); }
bool IsChristian(int r) { return r >= 0 && r <= 4; }
bool IsMuslim(int r) { return r == 5 || r == 6; }

// Gives null for NOID and also, through the dynamic_cast, for an id whose object is of another
// kind.
CGXAlliance* AllianceOf(const DynamicID& id)
{
    if (id == DynamicID(NOID))
        return nullptr;
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id));
}

CGXAlliance* MilitaryAllianceOf(CGXCountry& c) { return AllianceOf(c.m_pDiplomacy->GetMilitaryAllianceID()); }

// The first participant leads. 0 means no leader, which works because real countries start at slot
// 1.
CGXCountryID LeaderOf(const CGXAlliance& a) { return a.participants.IsEmpty() ? 0 : *a.participants.Begin(); }

float LandPowerOfUnits(CGXCountry& c)
{
    float sum = 0.0f;
    for (CGXUnit* u : c.m_units)
        if (u && u->isLand())
            sum += u->GetPower();
    return sum;
}

// The land power of the alliance's members that exist.
float LandPowerOf(const CGXAlliance& a)
{
    float sum = 0.0f;
    for (CGXCountryID id : a.participants)
        if (CGXCountry* c = At(id))
            sum += LandPowerOfUnits(*c);
    return sum;
}

// A port of ours on the continent of our capital.
bool HasPortOnCapitalContinent(CGXCountry& w)
{
    CProvince* capital = w.GetCapitalProvince();
    if (!capital)
        return false;
    for (int id : w.m_ownedProvinces) {
        CProvince* p = CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
        if (p && p->port && p->continent == capital->continent)
            return true;
    }
    return false;
}

bool SameCapitalContinent(CGXCountry& a, CGXCountry& b)
{
    CProvince* pa = a.GetCapitalProvince();
    CProvince* pb = b.GetCapitalProvince();
    return pa && pb && pa->continent == pb->continent;
}

// Calls `body(x, country)` for each occupied slot x of [from, to) in slot
// order, as a walk over every slot that passes by the empty ones would; the
// body answers false to end the walk. The minister walks the slots a dozen
// times a tick and most are empty, so the walk goes over the kept list of
// occupied slots. A body that changed the table (its initiatives can make,
// move or annex a country) sends the walk to the list as it is now, from the
// next slot on; a country gone meanwhile is passed by at its slot.
//
// The list is checked against the whole table at each take; a tick, which
// walks a dozen times, takes it once and trusts it for as long as the game
// writes no slot (`TrustedSlots`).
struct Trusted {
    const CGXCountry::OccupiedSlots* list = nullptr;
    uint32_t writes = 0;
};
Trusted gTrusted;

const CGXCountry::OccupiedSlots& OccupiedNow()
{
    // The kept list is good only while the write counter stands where it stood at the take; after
    // any slot write a fresh list is taken.
    if (gTrusted.list && gTrusted.writes == CGXCountry::SlotWrites())
        return *gTrusted.list;
    return CGXCountry::Occupied();
}

// Takes the list for the walks of one tick.
class TrustedSlots {
public:
    TrustedSlots() : m_saved(gTrusted)
    {
        gTrusted.list = &CGXCountry::Occupied();
        gTrusted.writes = CGXCountry::SlotWrites();
    }
    // Puts back the former value instead of clearing it, so a tick that runs inside another leaves
    // the outer one its list.
    ~TrustedSlots() { gTrusted = m_saved; }
    TrustedSlots(const TrustedSlots&) = delete;
    TrustedSlots& operator=(const TrustedSlots&) = delete;

private:
    Trusted m_saved;
};

template <class Body>
void ForEachCountry(CGXCountryID from, CGXCountryID to, Body&& body)
{
    const CGXCountry::OccupiedSlots* occupied = &OccupiedNow();
    uint32_t writes = CGXCountry::SlotWrites();
    for (int i = 0; i < occupied->count; ++i) {
        const CGXCountryID x = occupied->slot[i];
        if (x < from)
            continue;
        // Ending here relies on the list being in ascending slot order, as does the search for the
        // next slot below.
        if (x >= to)
            return;
        CGXCountry* c = At(x);
        if (!c)
            continue;
        if (!body(x, *c))
            return;
        // Finds the first entry after x in the new list; the loop's own increment then lands on
        // it. With slots 3, 12, 20 and a country made at 15 while 12 was visited, next is 2, i
        // becomes 1 and the walk goes on at 15. A country made at a slot already passed is not
        // visited.
        if (writes != CGXCountry::SlotWrites()) {
            writes = CGXCountry::SlotWrites();
            occupied = &CGXCountry::Occupied();
            int next = 0;
            while (next < occupied->count && occupied->slot[next] <= x)
                ++next;
            i = next - 1;
        }
    }
}

// The same over the real countries (slots 1 to 334).
template <class Body>
void ForEachRealCountry(Body&& body)
{
    ForEachCountry(1, 335, std::forward<Body>(body));
}

// The slots in one walk of the alliance list that the per-slot questions
// would each walk again: every member of a vassalization led by `lord`
// (IsOurVassal), or every member of a military alliance
// (DoWeHaveAMilitaryAlliance).
std::bitset<kSlots> MembersOf(int type, CGXCountryID lord)
{
    std::bitset<kSlots> out;
    // The list's own index of its live alliances by kind, in list order.
    const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(type);
    if (!ofType)
        return out;
    for (const CGXAlliance* a : *ofType) {
        if (a->participants.IsEmpty())
            continue;
        // A negative lord accepts alliances under any leader. The leader is a participant too, so
        // its own bit is set along with those of the other members.
        if (lord >= 0 && LeaderOf(*a) != lord)
            continue;
        for (CGXCountryID m : a->participants)
            if (m >= 0 && m < kSlots)
                out.set(static_cast<size_t>(m));
    }
    return out;
}

std::bitset<kSlots> VassalsOf(CGXCountry& w) { return MembersOf(CGXAlliance::kVassal, w.GetCountryID()); }

// The ambassador's last contact, or none for a country never contacted.
int MonthsSinceContact(CAIKing& king, CGXCountryID x)
{
    CDate d;
    if (!AIEmbassy().GetLastContact(king, x, d))
        return 0;
    return MonthsSince(d);
}

}  // namespace

// Start and Cleanup both walk this table, which keeps subscribing and unsubscribing in step. The
// size has to follow the entries, here and in the class, or the rest would be filled with zero
// values.
const CAINotificationType CAIForeignMinister::kSubscriptions[16] = {
    AI_NOTIFY_TRADE_REFUSAL,      AI_NOTIFY_PEACE,          AI_NOTIFY_WAR,
    AI_NOTIFY_COLONIAL_ACTION,    AI_NOTIFY_MERCHANT_PLACEMENT, AI_NOTIFY_RELIGION_CHANGED,
    AI_NOTIFY_REVOLT_OCCURRED,    AI_NOTIFY_CB_RECIEVED,    AI_NOTIFY_BATTLE_RESULT,
    AI_NOTIFY_JOIN_ALLIANCE,      AI_NOTIFY_LEFT_ALLIANCE,  AI_NOTIFY_ROYAL_MARRIAGE,
    AI_NOTIFY_ROYAL_MARRIAGE_CANCELLED, AI_NOTIFY_VASSALIZATION, AI_NOTIFY_VASSALIZATION_CANCELLED,
    AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED,
};

CAIForeignMinister::CAIForeignMinister(CAIKing& king) : CAIMinister(king) {}

CAIForeignMinister::~CAIForeignMinister() { m_enemyList.RemoveAll(); }

CGXCountry& CAIForeignMinister::Us() const { return static_cast<CGXCountry&>(*m_pCountry); }

// The plan is created but neither listed nor started. The caller owns it until it hands it to
// ProposePlan or deletes it.
template <class Plan>
Plan* CAIForeignMinister::MakePlan(CGXCountryID target)
{
    auto* plan = new Plan(GetKing());
    plan->Create(*this, target);
    return plan;
}

// ------------------------------------------------------------------ life

void CAIForeignMinister::Start()
{
    CAIMinister::Start();
    for (CAINotificationType type : kSubscriptions)
        Subscribe(type, IsPlan());
    // The first tick falls on day 1 to 6 with equal chance: a = 1 and b = 2 give 1 + 4 + 1 = 6.
    // The draws sit in separate statements because C++ does not fix the order of calls within one
    // sum.
    const int a = GameRand() % 2;
    const int b = GameRand() % 3;
    Tick(a + 2 * b + 1, 0);
}

void CAIForeignMinister::Cleanup()
{
    for (CAINotificationType type : kSubscriptions)
        Unsubscribe(type);
    CAIMinister::Cleanup();
}

void CAIForeignMinister::SetNextTick()
{
    // The clamped option keeps k between 2 and 6, so no draw is made modulo 0.
    const int k = 6 - AIOption(kAIOptionAggressiveness);
    const int first = GameRand() % (8 * k);
    const int second = GameRand() % 3;
    // With k = 6 the wait is 29 to 124 days, with k = 2 it is 13 to 44, so a more aggressive
    // setting thinks more often.
    int days = 4 * k + first + 4 * k * second + 5;
    // War cuts the wait to a fifth, rounded down: 29 days become 5 and 124 become 24.
    if (Us().AmIAtWar())
        days /= 5;
    if (days < 1)
        days = 1;
    Tick(days, 0);
}

void CAIForeignMinister::NotifyTick(int)
{
    const TrustedSlots slots;
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    bool skip = false;

    // A human country far beyond the bad-boy limit draws the war of every
    // computer country that can reach it, on the two hardest levels.
    if (!w.AmIAtWar() && AIOption(kAIOptionDifficulty) > 3) {
        for (CGXCountryID t = 0; t < kSlots && !skip; ++t) {
            CGXCountry* c = At(t);
            if (!c || c->IsAI() || !CGXCountry::IsRealCountry(t) || !c->IsSuperBadBoy() || w.DoWeHaveTruce(t) ||
                !KnowsCapitalOf(w, *c))
                continue;
            // Reach means a common border, or a port of ours on our capital's continent against a
            // country with some coast whose capital lies on the same continent.
            const bool reach = IsNeighbour(w, t) || (HasPortOnCapitalContinent(w) && c->GetCoastalShare() > 0.0f &&
                                                      SameCapitalContinent(w, *c));
            if (!reach)
                continue;
            // One such declaration replaces the ordinary policy of this tick, whatever the embassy
            // makes of it; plan upkeep and relation boosts still follow.
            AIEmbassy().DeclareWar(GetKing(), t, AI_REASON_COMBAT);
            skip = true;
        }
    }

    if (!skip) {
        // Has to come first: the ally search, GetExtraAccess and PrepareForWar below all read the
        // enemy it sets.
        DetermineEnemies();
        SendEconomicAid();
        CoordinateTradePolicies();
        if (w.AmIAtWar()) {
            // An offer that goes through ends the war policy of this tick; otherwise trade, allies
            // and access are looked after.
            if (!CheckOfferPeace()) {
                for (CGXCountryID x = 0; x < kSlots; ++x)
                    if (Rel(w, x).atWar)
                        AIEmbassy().ConsiderRefuseTrade(GetKing(), x);
                ImproveOurMilitaryAlliance();
                GetExtraAccess();
            }
        } else {
            // A vassal makes no marriages, vassals or annexations here and only considers leaving
            // its lord. It may still prepare for war and declare it.
            if (!w.m_pDiplomacy->AmIAVassal()) {
                if (!CGXCountry::IsDestinedForCollapse(self)) {
                    CreateRoyalMarriages();
                    if (CGXCountryID v = GetBestVassalTarget())
                        AIEmbassy().ConsiderOfferVassalization(GetKing(), v);
                    CreateAnnexations();
                    ImproveOurMilitaryAlliance();
                }
            } else if (CGXCountry* lord = w.m_pDiplomacy->GetLordCountry()) {
                AIEmbassy().ConsiderCancelVassalization(GetKing(), lord->GetCountryID());
            }
            PrepareForWar();
            if (m_nMainEnemy != 0 && AreWePreparedForWar(m_nMainEnemy))
                GoToWar(m_nMainEnemy);
        }
    }

    // Plan upkeep: old plans go, the rest look again whether they can act.
    const int today = Today().GetDayOrdinal();
    // Cancelling or executing a plan can take it off the list during the walk. The list is locked,
    // marked entries are passed by and the next iterator is fetched before the plan is touched.
    m_subAgents.Lock();
    for (auto it = m_subAgents.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        CAIAgent* agent = it.IsMarked() ? nullptr : *it;
        if (CAIPlan* plan = agent ? agent->GetPlan() : nullptr; plan && plan->IsActive()) {
            if (today - plan->GetStartDate().GetDayOrdinal() > kPlanMaxAgeDays)
                plan->Cancel();
            else if (auto* diplomatic = dynamic_cast<CAISendDiplomatPlan*>(plan))
                diplomatic->CheckForExecute();
        }
        it = next;
    }
    m_subAgents.Unlock();
    // ProposePlan keeps the list in falling priority, so trimming from the end drops the least
    // important plans.
    while (m_subAgents.GetSize() > kMaxPlans) {
        CAIAgent* last = *m_subAgents.Last();
        if (last && last->IsActive())
            last->Cancel();
        else if (last)
            DestroySubAgent(*last);
        // If the agent is still last after being cancelled or destroyed, it is taken out by hand;
        // otherwise the loop would meet it again without end. Only the pointer value is compared,
        // the agent itself is not touched.
        if (!m_subAgents.IsEmpty() && *m_subAgents.Last() == last)
            m_subAgents.Remove(m_subAgents.Last());
    }

    // Relation boosts towards the computer countries that matter to us.
    const std::bitset<kSlots> vassals = VassalsOf(w);
    ForEachCountry(0, kSlots, [&](CGXCountryID x, CGXCountry& c) {
        // This reads their view of us, not ours of them: a country that dislikes us at -10 or
        // worse gets no boost.
        if (!c.IsAI() || !(RelValue(c, self) > -10.0f))
            return true;
        const bool vassal = vassals.test(static_cast<size_t>(x));
        if (!(IsNeighbour(w, x) || c.m_bMajor || vassal))
            return true;
        // A neighbour or major country gets 1 chance in 15. A vassal that misses it draws again at
        // 5 in 10, which makes 8 in 15 altogether. BoostRelation then applies tests of its own.
        if (GameRand() % 15 == 0)
            BoostRelation(x);
        else if (vassal && GameRand() % 10 <= 4)
            BoostRelation(x);
        return true;
    });

    // Comes last so that a war begun during this tick already shortens the wait.
    SetNextTick();
}

// Takes over the plan: it is either deleted or listed and started, so the caller must not use it
// afterwards. The list runs from high to low priority, and a plan equal to a listed one goes
// behind it.
void CAIForeignMinister::ProposePlan(CAIPlan* plan)
{
    if (!plan)
        return;
    const float priority = plan->GetPriority();
    for (auto it = m_subAgents.Begin(); !it.IsEnd(); it = it.Next()) {
        CAIPlan* other = it.IsMarked() || !*it ? nullptr : (*it)->GetPlan();
        if (!other)
            continue;
        // Below 50, one plan of a type is enough, whatever its target. With an insult at 80 and a
        // warning at 40 listed, a new insult at 45 is deleted, while one at 60 goes in between
        // them. An entry of the same type behind the insertion point is not looked at.
        if (other->GetPlanType() == plan->GetPlanType() && priority < 50.0f) {
            delete plan;
            return;
        }
        if (priority > other->GetPriority()) {
            m_subAgents.InsertBefore(plan, it);
            plan->Start();
            return;
        }
    }
    AddAgent(*plan);
    plan->Start();
}

// ------------------------------------------------------- enemies and war

CGXCountryID CAIForeignMinister::DetermineEnemies()
{
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    const bool colonise = GetKing().GetMode() == AI_KING_COLONISE;
    float best = 0.0f;
    CGXCountryID enemy = 0;
    // A value changes no alliance: our ties hold for the whole pass.
    CAIAllianceTies ties;
    ties.Find(w);
    // The embassy is lent a pointer to the local ties. Since held is declared after ties it is
    // destroyed first, and so takes the pointer back before ties is gone, on every way out.
    struct Held {
        CAIEmbassyCalls& embassy;
        ~Held() { embassy.HoldTies(nullptr, nullptr); }
    } held{AIEmbassy()};
    held.embassy.HoldTies(&GetKing(), &ties);
    ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
        if (x == self || !KnowsCapitalOf(w, c))
            return true;
        float v = held.embassy.GetEnemyValue(GetKing(), x);
        // The deduction comes before the factor: a pagan neighbour at 10 drops to -89 in colonise
        // mode, and to -445 if it is also in the combat list. The factor works both ways, so a
        // listed country at 20 rises to 100 and is further from being the enemy.
        if (colonise && IsNeighbour(w, x) && c.GetReligion() == kReligionPagan)
            v -= 99.0f;
        if (InCombatList(w, x))
            v *= 5.0f;
        if (v < best) {
            best = v;
            enemy = x;
        }
        return true;
    });
    m_nMainEnemy = enemy;
    return enemy;
}

bool CAIForeignMinister::IsEnemy(CGXCountryID id) const
{
    // 0 in m_nMainEnemy means no enemy, hence the test that keeps country 0 from matching it.
    return (id != 0 && id == m_nMainEnemy) || m_enemyList.Contains(id);
}

bool CAIForeignMinister::WeHaveCB(CGXCountryID id) const
{
    if (id < 0 || id >= kSlots)
        return false;
    const CGXDipRelation& r = Us().m_pDiplomacy->GetRelation(id);
    return r.permanentCB != 0 || r.HasAnyCasusBelli();
}

bool CAIForeignMinister::IsPossibleAgainst(CGXCountryID id)
{
    CGXCountry& w = Us();
    CGXCountry* e = At(id);
    if (!e || e == &w || w.AmIAtWar() || Rel(w, id).atWar || w.DoWeHaveTruce(id))
        return false;
    // Three or more land levels behind rules a war out unless we are far larger. Level 5 against 7
    // passes, 5 against 8 does not. The division is whole, so against 3 provinces it takes 12 of
    // ours, since 11 / 3 is only 3.
    if (w.GetLandTech().GetCurrentLevel() < e->GetLandTech().GetCurrentLevel() - 2 && !(Owned(w) / 3 > Owned(*e)))
        return false;
    return w.m_units.GetPower() >= 0.8f * e->m_units.GetPower();
}

// Adds up what we could live on and subtracts what we must carry. Treasury 200, manpower 20,
// stability 1, income 120 and maintenance 10 give 200 + 100 + 150 + 120 - 120 = 450, before city
// income, revolts and restless provinces.
bool CAIForeignMinister::HasReserves()
{
    CGXCountry& w = Us();
    const CGXCountry::NavalMaintenance naval = w.GetNavalMaintenance();
    const float maintenance = w.GetInfantryMaintenance() + w.GetCavalryMaintenance() + w.GetArtilleryMaintenance() +
                              naval.warships + naval.galleys + naval.transports;
    float r = w.m_fTreasury + 5.0f * w.m_fManpower + 150.0f * static_cast<float>(w.GetStability()) +
              w.GetEstimatedYearlyIncome() - 12.0f * maintenance + static_cast<float>(w.m_nCityIncome) -
              50.0f * static_cast<float>(w.GetNumOfRevolts());
    const int year = Today().year;
    for (int id : w.m_ownedProvinces) {
        CProvince* p = CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
        if (!p || p->continent != kContinentEurope)
            continue;
        if (p->owner && p->owner->IsNationalProvince(id))
            continue;
        // Counts whole decades since the province's nationalism date: 5 years cost 150, 15 cost
        // 100, 25 cost 50, and from 30 on nothing. European provinces that are not national to
        // their owner are the ones charged.
        const int y = (year - p->nationalismDate.year) / 10;
        if (y <= 2)
            r -= 50.0f * static_cast<float>(3 - y);
    }
    return r > 0.0f;
}

bool CAIForeignMinister::IsTroopsAtBorder(CGXCountryID id)
{
    CGXCountry& w = Us();
    CGXCountry* e = At(id);
    if (!e)
        return false;
    // Without a common border there is nowhere to gather, so the question must not hold a war
    // back.
    if (!IsNeighbour(w, id))
        return true;
    auto sum = [](CGXCountry& side, CGXCountry& other, float& all, float& border) {
        all = border = 0.0f;
        for (CGXUnit* u : side.m_units) {
            if (!u || !u->isLand())
                continue;
            const float power = u->GetPower();
            all += power;
            if (CProvince* p = u->GetProvince(); p && p->IsAdjacentToOwnedOrControlled(other))
                border += power;
        }
    };
    float ours, oursAtBorder, theirs, theirsAtBorder;
    sum(w, *e, ours, oursAtBorder);
    sum(*e, w, theirs, theirsAtBorder);
    if (!(ours >= 0.05f))
        return false;
    // With 100 power of ours, an enemy of 20 needs no gathering at all, being below 25. Against a
    // stronger one, 12 of ours at the border facing 60 of theirs will do, as 12 is above both 9
    // and 10.
    return theirs < 0.25f * ours || (oursAtBorder >= 0.15f * theirsAtBorder && oursAtBorder > 0.1f * ours);
}

bool CAIForeignMinister::WeCanFightTheirAllies(CGXCountryID id)
{
    CGXCountry& w = Us();
    CGXCountry* e = At(id);
    if (!e)
        return false;
    float ours = LandPowerOfUnits(w);
    // Our allies count only when we lead the alliance, while the enemy's count whoever leads
    // theirs. The comparison then allows them just under twice our strength.
    if (CGXAlliance* a = MilitaryAllianceOf(w); a && LeaderOf(*a) == w.GetCountryID())
        ours = LandPowerOf(*a);
    float theirs = LandPowerOfUnits(*e);
    if (CGXAlliance* a = MilitaryAllianceOf(*e))
        theirs = LandPowerOf(*a);
    return theirs < 2.0f * ours;
}

// Runs from hard refusals to grounds for war, so the order matters: what stands above a return
// true binds it, what stands below is passed over.
bool CAIForeignMinister::AreWePreparedForWar(CGXCountryID id)
{
    CGXCountry& w = Us();
    CGXCountry* e = At(id);
    if (!e || !IsPossibleAgainst(id) || w.GetWarExhaustion() > 0 || w.AmIAtWar())
        return false;
    const float warValue = w.m_pAIPrefs ? static_cast<float>(w.m_pAIPrefs->war) : 0.0f;
    // The more warlike the preferences, the better a relation may still be: a war value of 90
    // allows up to 143.
    if (RelValue(w, id) > warValue / 30.0f + 140.0f)
        return false;
    // A year of 0 means there was no bankruptcy; otherwise five years have to pass first.
    if (w.m_dateLastBankruptcy.year != 0) {
        CDate until = w.m_dateLastBankruptcy;
        until.AddYears(5);
        if (until > Today())
            return false;
    }
    // One revolt is tolerated for each ten cities, up to four: 25 cities allow 2.
    int tolerated = w.m_nCities / 10;
    if (tolerated > 4)
        tolerated = 4;
    if (w.GetNumOfRevolts() > tolerated)
        return false;
    const AIKingMode mode = GetKing().GetMode();
    if (mode == AI_KING_BUILDUP && e->m_fBadBoy < 10.0f)
        return false;
    if (mode == AI_KING_COLONISE && e->GetReligion() != kReligionPagan)
        return false;
    if (!IsNeighbour(w, id)) {
        if (HasPortOnCapitalContinent(w) && e->GetCoastalShare() >= 0.01f) {
            // Each half is rounded down by itself: against 7 warships and 5 galleys we need more
            // than 3 + 2, so at least 6 ships.
            const int ourShips = w.GetTotalWarships() + w.GetTotalGalleys();
            if (!(ourShips > e->GetTotalWarships() / 2 + e->GetTotalGalleys() / 2))
                return false;
        } else {
            // Without a way by sea, a country that borders both sides and grants us access settles
            // the matter at once; the border and reserve tests below are not asked.
            for (CGXCountryID x = 0; x < kSlots; ++x)
                if (At(x) && IsNeighbour(w, x) && IsNeighbour(*e, x) && w.m_pDiplomacy->HasAccessWith(x))
                    return true;
            return false;
        }
    }
    // A notorious enemy can be attacked on weaker grounds: troops in place or reserves, plus any
    // one of the four points below. If these fail, the ordinary tests still get their turn.
    if (e->m_fBadBoy > 20.0f) {
        if (!IsTroopsAtBorder(id) && !HasReserves())
            return false;
        if (e->AmIAtWar() || WeHaveCB(id) || w.m_units.GetPower() > e->m_units.GetPower() ||
            w.m_nCityIncome > e->m_nCityIncome / 3)
            return true;
    }
    // In this mode only pagan countries get this far, and against them neither border troops nor
    // reserves are asked for.
    if (mode == AI_KING_COLONISE)
        return true;
    // From here on troops at the border are required. Beyond that, reserves suffice against an
    // enemy already at war; otherwise its allies must be beatable and we need a casus belli or
    // reserves.
    const bool border = IsTroopsAtBorder(id);
    if (border && HasReserves() && e->AmIAtWar())
        return true;
    if (border && WeHaveCB(id) && WeCanFightTheirAllies(id))
        return true;
    return border && HasReserves() && WeCanFightTheirAllies(id);
}

void CAIForeignMinister::PrepareForWar()
{
    const CGXCountryID e = m_nMainEnemy;
    CGXCountry* enemy = At(e);
    if (e == 0 || !enemy)
        return;
    CGXCountry& w = Us();
    GetKing().SetWarTarget(e);

    auto evaluate = [](CAIPlan* plan) { plan->Evaluate(); return plan; };
    // Access to the enemy's land is to be cancelled before anything else, so this is the only plan
    // proposed in such a tick.
    if (w.m_pDiplomacy->HasAccessWith(e)) {
        ProposePlan(evaluate(MakePlan<CAICancelMilitaryAccessPlan>(e)));
        return;
    }

    CAIPlan* candidate = nullptr;
    // Owns what it is given: the better plan stays as candidate and the other is deleted, so at
    // most one is left. The first needs a priority above 0, later ones must beat it; 40 followed
    // by 55 leaves 55.
    auto compete = [&candidate](CAIPlan* plan) {
        if ((!candidate && plan->GetPriority() > 0.0f) ||
            (candidate && plan->GetPriority() > candidate->GetPriority())) {
            delete candidate;
            candidate = plan;
        } else {
            delete plan;
        }
    };
    if (!WeHaveCB(e)) {
        compete(evaluate(MakePlan<CAIInsultPlan>(e)));
        if (Rel(w, e).dynastic)
            compete(evaluate(MakePlan<CAIClaimThronePlan>(e)));
        compete(evaluate(MakePlan<CAIWarningPlan>(e)));
    }
    if (!w.m_pDiplomacy->AmIAVassal()) {
        const CGXCountryID self = w.GetCountryID();
        // Looks at countries that border the enemy: small ones we might guarantee if we are rich,
        // and neighbours of ours that could let us through when we do not touch the enemy
        // ourselves.
        ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
            if (x == e || x == self || !KnowsCapitalOf(w, c) || !IsNeighbour(c, e))
                return true;
            if (!(MonthsSinceContact(GetKing(), x) > 36))
                return true;
            if (c.m_nCityIncome < w.m_nCityIncome / 3 && w.GetEstimatedYearlyIncome() > 500.0f)
                compete(evaluate(MakePlan<CAIGuaranteePlan>(x)));
            if (!IsNeighbour(w, e) && IsNeighbour(w, x))
                compete(evaluate(MakePlan<CAIDemandMilitaryAccessPlan>(x)));
            return true;
        });
    }
    // Stays null when no plan had a priority above 0.
    if (candidate)
        ProposePlan(candidate);
}

void CAIForeignMinister::GoToWar(CGXCountryID id)
{
    if (id == 0)
        return;
    const AIReason reason = InCombatList(Us(), id) ? AI_REASON_COMBAT : AI_REASON_ENEMY;
    AIEmbassy().DeclareWar(GetKing(), id, reason);
}

// Builds for each war a chance in percent to offer peace. Last peace 30 months ago, less 18 as
// attacker, gives 12; 6 months without battle add 30, three provinces not under their owners'
// control add 3 and war exhaustion 2 adds 8, so 53.
bool CAIForeignMinister::CheckOfferPeace()
{
    CGXCountry& w = Us();
    const int m = MonthsSince(w.m_dateLastPeace);
    bool offered = false;
    ForEachCountry(0, kSlots, [&](CGXCountryID x, CGXCountry& c) {
        if (!Rel(w, x).atWar)
            return true;
        CGXWar* war = w.m_pDiplomacy->GetWarWith(x);
        if (!war)
            return true;
        int b = m;
        if (war->IsAttacker(w.GetCountryID()))
            b -= 18;
        const int ml = MonthsSince(war->lastBattleDate);
        if (ml > 3)
            b += 5 * ml;
        b += std::abs(Owned(w) - Controlled(w)) + std::abs(Owned(c) - Controlled(c));
        if (Controlled(w) == 0) {
            if (Owned(w) <= 1) {
                b += 50;
            } else {
                b = 0;
                AIEmbassy().ConsiderOfferPeace(GetKing(), x);
            }
        }
        b += 4 * w.GetWarExhaustion();
        // The two steps add up: stability -2 brings 10, -3 brings 20.
        if (w.GetStability() < -2)
            b += 10;
        if (w.GetStability() < -1)
            b += 10;
        // A nearly occupied enemy gets the offer without a draw. The first offer that succeeds
        // ends the walk, leaving other wars for another time.
        if (AIEmbassy().IsCountryAlmostOccupied(GetKing(), x) || Roll() < b)
            if (AIEmbassy().ConsiderOfferPeace(GetKing(), x)) {
                offered = true;
                return false;
            }
        return true;
    });
    return offered;
}

// ------------------------------------ alliances, marriages and relations

CGXCountryID CAIForeignMinister::GetBestAllyForUs()
{
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    float best = 0.0f;
    CGXCountryID ally = 0;
    // Covers members of every military alliance, ours included, so an ally found here is not bound
    // to any.
    const std::bitset<kSlots> allied = MembersOf(CGXAlliance::kMilitary, -1);
    ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
        if (x == self || allied.test(static_cast<size_t>(x)) || !KnowsCapitalOf(w, c))
            return true;
        float v = AIEmbassy().GetFriendValue(GetKing(), x, m_nMainEnemy);
        // Puts a vassal of ours ahead of practically any other candidate, even one whose friend
        // value alone would not do.
        if (c.m_pDiplomacy->AmIAVassal() && c.m_pDiplomacy->GetLordCountry() == &w)
            v += 100000.0f;
        if (v > best) {
            best = v;
            ally = x;
        }
        return true;
    });
    return ally;
}

CGXCountryID CAIForeignMinister::GetBestUnAlliedFriend()
{
    CGXCountry& w = Us();
    float best = 0.0f;
    CGXCountryID friendly = 0;
    const int ours = w.GetReligion();
    const CGXCountryID self = w.GetCountryID();
    ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
        // Our own record says +200: a country never courts itself.
        if (x == self || Rel(w, x).dynastic)
            return true;
        float v = RelValue(w, x);
        // Doubling comes before the religious deduction: a neighbour at 120 becomes 240, and
        // across the Christian and Muslim divide -10, which is out. A value must be above 0 to be
        // picked.
        if (IsNeighbour(w, x))
            v *= 2.0f;
        const int theirs = c.GetReligion();
        if ((IsChristian(ours) && IsMuslim(theirs)) || (IsMuslim(ours) && IsChristian(theirs)))
            v -= 250.0f;
        if (v > best) {
            best = v;
            friendly = x;
        }
        return true;
    });
    return friendly;
}

CGXCountryID CAIForeignMinister::GetBestVassalTarget()
{
    CGXCountry& w = Us();
    float best = 0.0f;
    CGXCountryID target = 0;
    ForEachRealCountry([&](CGXCountryID x, CGXCountry&) {
        // The rule asks a relation of 190 at least: the cheap test first.
        if (RelValue(w, x) < 190.0f || !w.CanWeVassalize(x))
            return true;
        float v = RelValue(w, x);
        // A neighbour at 190 counts as 380 and so beats a distant country at 200.
        if (IsNeighbour(w, x))
            v *= 2.0f;
        if (v > best) {
            best = v;
            target = x;
        }
        return true;
    });
    return target;
}

void CAIForeignMinister::CreateRoyalMarriages()
{
    CGXCountry& w = Us();
    int n = 0;
    ForEachRealCountry([&](CGXCountryID x, CGXCountry&) {
        n += Rel(w, x).dynastic ? 1 : 0;
        return true;
    });
    // Half the diplomatic skill, rounded down, may be exceeded by one: with skill 7 a country with
    // 3 marriages still seeks a fourth, and stops at 4.
    if (n > w.GetDIP() / 2)
        return;
    if (CGXCountryID x = GetBestUnAlliedFriend())
        AIEmbassy().ConsiderOfferRoyalMarriage(GetKing(), x);
}

void CAIForeignMinister::CreateVassalizations()
{
    if (CGXCountryID x = GetBestVassalTarget())
        AIEmbassy().ConsiderOfferVassalization(GetKing(), x);
}

void CAIForeignMinister::CreateAnnexations()
{
    CGXCountry& w = Us();
    const std::bitset<kSlots> vassals = VassalsOf(w);
    ForEachRealCountry([&](CGXCountryID x, CGXCountry&) {
        if (vassals.test(static_cast<size_t>(x)) && IsNeighbour(w, x))
            AIEmbassy().ConsiderOfferAnnexation(GetKing(), x);
        return true;
    });
}

// Three cases: as leader we may invite one more, as member we may leave, and without an alliance
// we try to found one or else to join one. Vassals do none of it.
void CAIForeignMinister::ImproveOurMilitaryAlliance()
{
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    if (w.m_pDiplomacy->AmIAVassal())
        return;
    const int limit = AIOption(kAIOptionAggressiveness) + 4;
    if (CGXAlliance* alliance = MilitaryAllianceOf(w)) {
        // A copy: a boost changes no alliance, but the walk must not depend
        // on that.
        CGXCountryList members;
        for (CGXCountryID p : alliance->participants)
            members.Append(p);
        // Draws 96 to 99 pass, which is 4 in 100 for each fellow member.
        for (CGXCountryID p : members)
            if (p != self && Roll() > 95)
                BoostRelation(p);
        const CGXCountryID leader = LeaderOf(*alliance);
        if (leader == self) {
            if (alliance->participants.GetSize() >= limit)
                return;
            const CGXCountryID a = GetBestAllyForUs();
            if (a == 0)
                return;
            const int r = Roll();
            const float f = AIEmbassy().GetFriendValue(GetKing(), a, m_nMainEnemy);
            // The friend value serves as a percentage: at 40, draws 0 to 39 lead to an invitation.
            if (r < ClampToInt(f))
                AIEmbassy().ConsiderInviteToAlliance(GetKing(), a);
        } else if (leader != 0 && RelValue(w, leader) < -100.0f) {
            AIEmbassy().ConsiderLeaveAlliance(GetKing(), leader);
        }
        return;
    }
    // Only a draw comes between the question and the offer: the answer
    // stands.
    const CGXCountryID ally = GetBestAllyForUs();
    if (ally == 0)
        return;
    // A major country with 12 provinces founds an alliance in 67 of 100 tries, a minor one in 17.
    // From 45 provinces on a major country does not miss.
    const int k = Owned(w) + (w.m_bMajor ? 55 : 5);
    if (Roll() < k) {
        AIEmbassy().ConsiderCreateNewAlliance(GetKing(), ally);
        return;
    }
    // The more alliances exist, the likelier we look for one to join: with 20 in the list, draws
    // up to 30 go on.
    if (Roll() > gGlobal.m_AllianceList.GetSize() + 10)
        return;
    // An alliance is judged by its leader alone, whose friend value must be above 20; full
    // alliances are passed by.
    float best = 20.0f;
    CGXCountryID found = 0;
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        auto* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
        if (!a || a->type != CGXAlliance::kMilitary || !a->IsValid())
            continue;
        const int size = a->participants.GetSize();
        if (size < 1 || size >= limit)
            continue;
        const CGXCountryID leader = LeaderOf(*a);
        const float v = AIEmbassy().GetFriendValue(GetKing(), leader, m_nMainEnemy);
        if (v > best) {
            best = v;
            found = leader;
        }
    }
    if (found != 0 && Roll() < ClampToInt(best))
        AIEmbassy().ConsiderAskToJoinAlliance(GetKing(), found);
}

void CAIForeignMinister::BoostRelation(CGXCountryID x)
{
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    CGXCountry* c = At(x);
    if (x == self || !c)
        return;
    // Absent, not null: without a local player every country may be boosted.
    if (CGXCountry* human = LocalPlayer::Country(); human && human == c)
        return;
    // Two things make a boost wanted: a vassal, by a draw of 1 in 5 or a relation below 160, and a
    // historical opinion above the present relation, which pulls the relation back up.
    bool wanted = false;
    if (w.m_pDiplomacy->IsOurVassal(x))
        wanted = Roll() < 20 || RelValue(w, x) < 160.0f;
    const float historical = CGXOpinion::GetHistorical(self, x);
    if (historical > RelValue(w, x))
        wanted = true;
    // Drawn even when the boost is already settled, so the number of random draws does not depend
    // on that outcome.
    const int second = Roll();
    if (!wanted) {
        // Otherwise only a smaller neighbour of our faith has a chance, 1 in 5. The halving is
        // whole: against 4 provinces we need 10, since 9 / 2 is only 4.
        const bool neighbourly = second < 20 && historical > -50.0f && IsNeighbour(w, x) &&
                                 w.GetReligion() == c->GetReligion() && Owned(w) / 2 > Owned(*c);
        if (!neighbourly)
            return;
    }
    // The gain lies between 10 and 29. It is sent as an event through ProcessGlobalEvent rather
    // than written into the relation here.
    const float amount = static_cast<float>(GameRand() % 20 + 10);
    auto* e = new CGXRelationEvent(_CGXEVT_EXEC_RELATION_, w.GetID());
    e->GetData()->change = amount;
    e->GetData()->value = 0.0f;
    e->GetData()->action = 18;
    e->GetData()->country1 = static_cast<uint16_t>(self);
    e->GetData()->country2 = static_cast<uint16_t>(x);
    ProcessGlobalEvent(e);
}

void CAIForeignMinister::GetExtraAccess()
{
    CGXCountry& w = Us();
    const CGXCountryID self = w.GetCountryID();
    ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
        if (!KnowsCapitalOf(w, c) || x == m_nMainEnemy || x == self || !IsNeighbour(c, m_nMainEnemy))
            return true;
        if (!(MonthsSinceContact(GetKing(), x) > 36))
            return true;
        auto* plan = MakePlan<CAIDemandMilitaryAccessPlan>(x);
        plan->Evaluate();
        // The first country with a plan worth more than 0 ends the walk, so one request at most is
        // made each time. A plan that is not proposed is still ours and has to be deleted.
        if (plan->GetPriority() > 0.0f) {
            ProposePlan(plan);
            return false;
        }
        delete plan;
        return true;
    });
}

void CAIForeignMinister::CoordinateTradePolicies()
{
    CGXCountry& w = Us();
    ForEachRealCountry([&](CGXCountryID x, CGXCountry&) {
        if (w.m_pDiplomacy->AmIRefusingTrade(x) && !Rel(w, x).atWar)
            AIEmbassy().ConsiderAllowTrade(GetKing(), x);
        return true;
    });
}

void CAIForeignMinister::SendEconomicAid()
{
    CGXCountry& w = Us();
    // Without the income no country passes, and a walk that passes none
    // changes nothing.
    if (!(w.GetEstimatedYearlyIncome() > 100.0f))
        return;
    ForEachRealCountry([&](CGXCountryID x, CGXCountry& c) {
        // The surplus over 120 serves as a percentage. At relation 150 a country at war is helped
        // if its income is below 30% of ours; at 130 the surplus of 10 is raised to 25.
        int e = ClampToInt(RelValue(w, x) - 120.0f);
        if (!(e > 0 && w.GetEstimatedYearlyIncome() > 100.0f))
            return true;
        if (e < 25)
            e = 25;
        if (c.AmIAtWar() && c.GetEstimatedYearlyIncome() < w.GetEstimatedYearlyIncome() * static_cast<float>(e) * 0.01f)
            AIEmbassy().ConsiderSendEconomicAid(GetKing(), x);
        return true;
    });
}

// ------------------------------------------------------------ the news

void CAIForeignMinister::WarReaction(CGXCountryID id)
{
    // News alone starts no war: the country must already be an enemy and the full test of
    // readiness must pass.
    if (IsEnemy(id) && AreWePreparedForWar(id))
        GoToWar(id);
}

void CAIForeignMinister::NotifyHostileMovement(CGXCountry& a, CGXCountry& b, CProvince&, float)
{
    if (&a == &Us())
        WarReaction(b.GetCountryID());
}

void CAIForeignMinister::NotifyProvinceControllerChanged(CGXCountry&, CProvince& p)
{
    // A province of ours changing hands shifts the occupation counts that CheckOfferPeace weighs,
    // so peace is considered at once.
    if (p.owner == &Us() || p.controller == &Us())
        CheckOfferPeace();
}

void CAIForeignMinister::NotifyRevoltOccurred(CProvince& p)
{
    CGXCountry* o = p.owner;
    if (o && o != &Us() && IsNeighbour(*o, Us().GetCountryID()))
        WarReaction(o->GetCountryID());
}

void CAIForeignMinister::NotifyCBRecieved(CGXCountry& a, CGXCountry& b)
{
    CGXCountry& w = Us();
    if (&a == &w)
        WarReaction(b.GetCountryID());
    // When the claim is against us we seek protection instead, by a marriage with the claimant and
    // a stronger alliance.
    if (&b == &w && !w.AmIAtWar()) {
        AIEmbassy().ConsiderOfferRoyalMarriage(GetKing(), a.GetCountryID());
        ImproveOurMilitaryAlliance();
    }
}

void CAIForeignMinister::NotifyTradeRefusal(CGXCountry& a, CGXCountry& b)
{
    if (&b == &Us())
        WarReaction(a.GetCountryID());
}

void CAIForeignMinister::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    CGXCountry& w = Us();
    if (&a == &w) {
        // The stored reason belonged to the war now over. Both sides are tested because we may be
        // named first or second.
        AIEmbassy().SetReason(GetKing(), b.GetCountryID(), AI_REASON_NONE);
        w.ChangeMaintenance(1.0f, 0.5f);
    }
    if (&b == &w) {
        AIEmbassy().SetReason(GetKing(), a.GetCountryID(), AI_REASON_NONE);
        w.ChangeMaintenance(1.0f, 0.5f);
    }
}

void CAIForeignMinister::NotifyWar(CGXCountry& a, CGXCountry& b)
{
    CGXCountry& w = Us();
    if (&a == &w || &b == &w) {
        CGXCountry& other = &a == &w ? b : a;
        AIEmbassy().ResetBestOffer(GetKing(), other.GetCountryID());
        w.ChangeMaintenance(1.0f, 1.0f);
        return;
    }
    const CGXCountryID ia = a.GetCountryID(), ib = b.GetCountryID();
    // For a war between others, aid goes to B if we like it, A is the richer one and we are at
    // peace.
    if (RelValue(w, ib) > 100.0f && a.GetEstimatedYearlyIncome() > b.GetEstimatedYearlyIncome() && !w.AmIAtWar())
        AIEmbassy().ConsiderSendEconomicAid(GetKing(), ib);
    // Each test counts only while we are not yet at war with A.
    if (!Rel(w, ia).atWar && w.m_pDiplomacy->AmIGuaranteeing(ib) && AreWePreparedForWar(ia))
        GoToWar(ia);
    if (!Rel(w, ia).atWar && a.m_pDiplomacy->AmIWarnedBy(w.GetCountryID()) && AreWePreparedForWar(ia))
        GoToWar(ia);
    if (!Rel(w, ia).atWar && w.m_pDiplomacy->IsOurVassal(ib) && AreWePreparedForWar(ia))
        GoToWar(ia);
}

void CAIForeignMinister::NotifyReligionChanged(CGXCountry& y)
{
    CGXCountry& w = Us();
    const int theirs = y.GetReligion(), ours = w.GetReligion();
    if (&y != &w && (theirs == 0 || theirs == 1) && (ours == 2 || ours == 3))
        WarReaction(y.GetCountryID());
}

void CAIForeignMinister::NotifyLeftAlliance(CGXCountry& y, CGXAlliance& l)
{
    if (&y != &Us() && l.IsParticipant(Us().GetCountryID()))
        ImproveOurMilitaryAlliance();
}

void CAIForeignMinister::NotifyColonialAction(CGXCountry& y, CProvince& p)
{
    if (&y == &Us() || !p.owner)
        return;
    // The alliance is strengthened before the war is considered, so a new ally can already count
    // in the readiness test.
    ImproveOurMilitaryAlliance();
    WarReaction(y.GetCountryID());
}

void CAIForeignMinister::NotifyMerchantPlacement(CGXCountry& y, CProvince& p)
{
    CGXCountry& w = Us();
    if (&y == &w || p.owner != &w)
        return;
    // A foreign merchant in a centre on our land may cost its country the right to trade with us;
    // if that country is also a neighbour, we look to our alliance as well.
    AIEmbassy().ConsiderRefuseTrade(GetKing(), y.GetCountryID());
    if (IsNeighbour(w, y.GetCountryID()))
        ImproveOurMilitaryAlliance();
}

// Sets the date that MonthsSinceContact reads, so a mission to a country holds back new guarantee
// and access plans towards it for 36 months.
void CAIForeignMinister::NotifyDiplomatSent(int slot)
{
    if (At(slot))
        AIEmbassy().SetLastContact(GetKing(), slot, Today());
}
