/*
 * Carries the shared behaviour of plans: joining a family under a root plan, ranking by that root,
 * and cutting units down to what a request still needs. Create fixes the root, and Compare and the
 * rejection methods then go through it, so a family acts as one. The split methods read the plan's
 * open army or fleet request, work out the surplus from unit counts, and pass the counts to keep
 * to CGXServer. Without an open request they return the unit untouched.
 */
#include "ai/Plan.h"

#include "ai/King.h"
#include "ai/Requests.h"
#include "military/Leader.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Server.h"
#include "ai/ComputerPlayer.h"
#include "session/Game.h"

namespace {

// The names of the plan types for the computer player's log, by value.
constexpr const char* kPlanTypeNames[kAIPlanTypeCount] = {
    "_CAI_PLAN_GATHERARMIES_", "_CAI_PLAN_GATHERFLEETS_", "_CAI_PLAN_LANDATTACK_", "_CAI_PLAN_NAVALATTACK_",
    "_CAI_PLAN_MOVEARMY_", "_CAI_PLAN_MOVEFLEET_", "_CAI_PLAN_TRANSPORT_", "_CAI_PLAN_BUILDARMY_",
    "_CAI_PLAN_BUILDFLEET_", "_CAI_PLAN_LANDCOMBAT_", "_CAI_PLAN_NAVALCOMBAT_", "_CAI_PLAN_CONQUER_",
    "_CAI_PLAN_DEFEND_", "_CAI_PLAN_NAVALDEFEND_", "_CAI_PLAN_BREAKBLOCKADE_", "_CAI_PLAN_BLOCKADE_",
    "_CAI_PLAN_INVASION_", "_CAI_PLAN_GARRISON_", "_CAI_PLAN_BOOST_STABILITY_", "_CAI_PLAN_BOOST_TRADE_",
    "_CAI_PLAN_BOOST_PRODUCTION_", "_CAI_PLAN_BOOST_LANDTECH_", "_CAI_PLAN_BOOST_NAVALTECH_",
    "_CAI_PLAN_SEND_COLONIST_", "_CAI_PLAN_SEND_MERCHANT_", "_CAI_PLAN_SEND_TRADER_",
    "_CAI_PLAN_BUILD_MANUFACTORY_", "_CAI_PLAN_DECLARE_WAR_", "_CAI_PLAN_OFFER_ROYAL_MARRIAGE_",
    "_CAI_PLAN_OFFER_VASSALIZATION_", "_CAI_PLAN_CANCEL_ROYAL_MARRIAGE_", "_CAI_PLAN_CANCEL_VASSALIZATION_",
    "_CAI_PLAN_OFFER_ANNEXATION_", "_CAI_PLAN_EXCHANGE_DISCOVERIES_", "_CAI_PLAN_REFUSE_TRADE_",
    "_CAI_PLAN_ALLOW_TRADE_", "_CAI_PLAN_ASK_FOR_LOAN_", "_CAI_PLAN_ASK_REFUSE_TRADE_",
    "_CAI_PLAN_ASK_OFFER_PEACE_", "_CAI_PLAN_ASK_LEAVE_NATION_", "_CAI_PLAN_ASK_DECLARE_WAR_",
    "_CAI_PLAN_INVITE_ALLIANCE_", "_CAI_PLAN_JOIN_ALLIANCE_", "_CAI_PLAN_LEAVE_ALLIANCE_",
    "_CAI_PLAN_BAN_ALLIANCE_", "_CAI_PLAN_ASK_LEAVE_AREA_", "_CAI_PLAN_ASK_HOLD_AREA_",
    "_CAI_PLAN_SEND_ECONOMIC_AID_", "_CAI_PLAN_OFFER_PEACE_", "_CAI_PLAN_ALLY_AGAINST_",
    "_CAI_PLAN_EXPLORE_SEAZONE_", "_CAI_PLAN_EXPLORE_PROVINCE_", "_CAI_PLAN_GENOCIDE_",
    "_CAI_PLAN_BUILD_BAILIFF_", "_CAI_PLAN_BUILD_CITYRIGHTS_", "_CAI_PLAN_BUILD_COURTHOUSE_",
    "_CAI_PLAN_BUILD_FORTRESS_", "_CAI_PLAN_BUILD_BARRACK_", "_CAI_PLAN_BUILD_SHIPYARD_",
    "_CAI_PLAN_MISSIONARY_", "_CAI_PLAN_INSULT_", "_CAI_PLAN_CLAIM_THRONE_", "_CAI_PLAN_OFFER_AGREEMENT_",
    "_CAI_PLAN_CANCEL_AGREEMENT_", "_CAI_PLAN_MILITARY_ACCESS_", "_CAI_PLAN_REVOKE_ACCESS_",
    "_CAI_PLAN_CANCEL_ACCESS_", "_CAI_PLAN_GUARANTEE_", "_CAI_PLAN_WARNING_",
};

// A count of men or ships, whole ones up.
int Whole(float n)
{
    // The cast drops the fraction, so 1200.3 gives 1201 while an exact 1200.0 stays 1200.
    const int i = static_cast<int>(n);
    return static_cast<float>(i) < n ? i + 1 : i;
}

// True for the leader kinds that a split hands on to the new unit in a step of its own.
bool WantsSpecialLeader(int leaderType)
{
    return leaderType == GXLEADER_CONQUISTADOR || leaderType == GXLEADER_EXPLORER;
}

}  // namespace

// The table is indexed by the enum's value, so both must keep the same order. A type added without
// a name would yield null here, not the undefined name.
const char* PlanTypeName(int type)
{
    return type >= 0 && type < kAIPlanTypeCount ? kPlanTypeNames[type] : "_CAI_PLAN_UNDEFINED_";
}

CAIPlan::CAIPlan(CAIKing& king) : CAIPeon(king), m_pRootPlan(this) {}

// The subclass part is already destroyed here, so ForgetPlan must not call GetPlanType, which is
// pure virtual at this level.
CAIPlan::~CAIPlan() { m_pKing->ForgetPlan(*this); }

int CAIPlan::Create(CAIAgent& parent)
{
    // The parent's root is copied, not the parent: if B stands under A, a plan created under B
    // gets A. The parent must therefore have its own root settled first.
    m_pRootPlan = parent.GetPlan() ? &parent.GetPlan()->GetRootPlan() : this;
    return CAIPeon::Create(parent);
}

void CAIPlan::Kill()
{
    // A request holds a bare pointer to its plan, so one left open could still be served for a
    // plan that has ended.
    GetKing().CancelMyRequests(*this);
    CAIPeon::Kill();
}

void CAIPlan::Start()
{
    m_startDate = CGXGame::GetCurrentDate();
    CAIPeon::Start();
}

const char* CAIPlan::GetName() const { return PlanTypeName(GetPlanType()); }

void CAIPlan::NotifyAgentCanceled(CAIAgent& agent)
{
    CAIPeon::NotifyAgentCanceled(agent);
    // A plan fails when one of its sub-plans fails.
    if (IsActive())
        Cancel();
}

float CAIPlan::Compare(CAIPlan& other)
{
    // Equal priorities give 0 both ways, and so do two plans of one family, since they share a
    // root.
    return GetRootPlan().GetPriority() > other.GetRootPlan().GetPriority() ? 1.0f : 0.0f;
}

// A unit rejected by any plan of a family is rejected by its root plan.
void CAIPlan::RejectUnit(CGXUnit& unit)
{
    // The root ends the forwarding because its root is itself. A SetRootPlan that made a circle
    // would recurse without end. All five rejection methods must choose the list in this same way,
    // or a unit would be recorded in one and looked up in another.
    if (m_pRootPlan == this)
        CAIPeon::RejectUnit(unit);
    else
        m_pRootPlan->RejectUnit(unit);
}
void CAIPlan::ClearRejectionList()
{
    if (m_pRootPlan == this)
        CAIPeon::ClearRejectionList();
    else
        m_pRootPlan->ClearRejectionList();
}
bool CAIPlan::HasRejectedUnit(CGXUnit& unit)
{
    return m_pRootPlan == this ? CAIPeon::HasRejectedUnit(unit) : m_pRootPlan->HasRejectedUnit(unit);
}
void CAIPlan::RemoveRejection(CGXUnit& unit)
{
    if (m_pRootPlan == this)
        CAIPeon::RemoveRejection(unit);
    else
        m_pRootPlan->RemoveRejection(unit);
}
void CAIPlan::AddRejection(CGXUnit& unit)
{
    if (m_pRootPlan == this)
        CAIPeon::AddRejection(unit);
    else
        m_pRootPlan->AddRejection(unit);
}

CGXUnit& CAIPlan::TrySplitUnit(CGXUnit& unit)
{
    if (unit.isLand())
        return TrySplitArmy(static_cast<CGXLandUnit&>(unit));
    if (unit.isNaval())
        return TrySplitFleet(static_cast<CGXNavalUnit&>(unit));
    return unit;
}

CGXLandUnit& CAIPlan::TrySplitArmy(CGXLandUnit& army)
{
    // The cast relies on this slot holding only what CAIRequest::Construct makes for the kind.
    auto* request = static_cast<CAIArmyRequest*>(m_requests[AI_RESOURCE_ARMY]);
    if (!request)
        return army;
    const float need = request->GetValue();
    CGXCountry& country = army.GetCountry() ? *army.GetCountry() : static_cast<CGXCountry&>(GetCountry());
    // Power of a single man of each arm, for turning surplus power back into men.
    const float pInf = CGXLandUnit::GetPower(country, 1, 0, 0);
    const float pCav = CGXLandUnit::GetPower(country, 0, 1, 0);
    const float pArt = CGXLandUnit::GetPower(country, 0, 0, 1);
    const int nInf = Whole(army.GetInfantry());
    const int nCav = Whole(army.GetCavalry());
    const int nArt = Whole(army.GetArtillery());
    int sInf = 0, sCav = 0, sArt = 0;
    // Infantry is counted towards the need first, then cavalry, then artillery; the surplus comes
    // out of the arm that passes the need, and later arms stay whole. With a need of 3000, power 1
    // per man and 5000 infantry, d is -2000 and sInf 2000.
    float d = need - pInf * static_cast<float>(nInf);
    if (d < 0.0f) {
        // Rounding down keeps the remaining power at or above the need. A negative d also means
        // pInf is above zero, as the need is never negative, so the division holds.
        sInf = static_cast<int>(-d / pInf);
    } else {
        d = d - pCav * static_cast<float>(nCav);
        if (d < 0.0f) {
            sCav = static_cast<int>(-d / pCav);
        } else {
            d = d - pArt * static_cast<float>(nArt);
            if (d < 0.0f)
                sArt = static_cast<int>(-d / pArt);
        }
    }
    const int kept = (nInf - sInf) + (nCav - sCav) + (nArt - sArt);
    const int whole = nInf + nCav + nArt;
    // No split unless at least 2000 men are kept and some arm has a surplus.
    if (kept <= 1999 || whole <= 1999 || (sInf <= 0 && sCav <= 0 && sArt <= 0))
        return army;
    CAIAgent* agent = AgentOf(army.GetAgent());
    // The army is detached from its agent during the split and goes back only if that agent is
    // still active afterwards.
    army.SetAgent(nullptr);
    CGXLandUnit* made = CGXServer::SplitArmy(army, nInf - sInf, nCav - sCav, nArt - sArt);
    if (made && WantsSpecialLeader(request->leaderType))
        if (CGXLeader* leader = army.GetSpecialLeader())
            CGXServer::GiveLeader(&army, made, leader->GetID());
    if (agent && agent->IsActive())
        army.SetAgent(agent);
    return army;
}

CGXNavalUnit& CAIPlan::TrySplitFleet(CGXNavalUnit& fleet)
{
    auto* request = static_cast<CAIFleetRequest*>(m_requests[AI_RESOURCE_FLEET]);
    if (!request)
        return fleet;
    // A fleet already serving an explore plan is left whole when the request wants a conquistador
    // or explorer.
    if (WantsSpecialLeader(request->leaderType))
        if (CAIAgent* agent = AgentOf(fleet.GetAgent()); agent && agent->GetPlan() && agent->GetPlan()->IsExplorePlan())
            return fleet;
    const float need = request->GetValue();
    const float capacity = static_cast<float>(request->capacity);
    const int w = Whole(fleet.GetWarships());
    const int g = Whole(fleet.GetGalleys());
    const int tr = Whole(fleet.GetTransports());
    int sW = 0, sG = 0, sT = 0;
    // With no capacity wanted, power decides: warships count first, then galleys, and transports
    // are never surplus.
    if (capacity < 1.0f) {
        CGXCountry& country = fleet.GetCountry() ? *fleet.GetCountry() : static_cast<CGXCountry&>(GetCountry());
        const float pW = CGXNavalUnit::GetPower(country, 1, 0, 0);
        const float pG = CGXNavalUnit::GetPower(country, 0, 1, 0);
        float d = need - pW * static_cast<float>(w);
        if (d < 0.0f) {
            sW = static_cast<int>(-d / pW);
        } else {
            d = d - pG * static_cast<float>(g);
            if (d < 0.0f)
                sG = static_cast<int>(-d / pG);
        }
    } else {
        const int wanted = static_cast<int>(capacity);
        // Wanted capacity is filled by transports at 2 each, then galleys and warships at 1.
        // Wanting 10 with 3 transports and 6 galleys leaves 4 to fill, so sG is 2.
        int t = wanted - 2 * tr;
        if (t < 0) {
            // Halving rounds down, so an odd surplus keeps one place too many: wanting 9 with 7
            // transports gives up 2 and keeps room for 10.
            sT = (-t) / 2;
        } else {
            t = t - g;
            if (t < 0) {
                sG = -t;
            } else {
                t = t - w;
                if (t < 0)
                    sW = -t;
            }
        }
    }
    // Unlike armies, fleets have no minimum size: one surplus ship is enough.
    if (sW + sG + sT < 1)
        return fleet;
    CAIAgent* agent = AgentOf(fleet.GetAgent());
    fleet.SetAgent(nullptr);
    CGXNavalUnit* made = CGXServer::SplitFleet(fleet, w - sW, g - sG, tr - sT);
    if (made && WantsSpecialLeader(request->leaderType))
        if (CGXLeader* leader = fleet.GetSpecialLeader())
            CGXServer::GiveLeader(&fleet, made, leader->GetID());
    if (agent && agent->IsActive())
        fleet.SetAgent(agent);
    return fleet;
}
