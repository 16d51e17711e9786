/*
 * Carries out diplomatic acts that each cost one envoy, and some of them money. A plan is created
 * for a target, scored by Evaluate and started, which asks the king for the resources. Every
 * delivery runs CheckForExecute, which waits while a request is open, cancels when the act is no
 * longer allowed, or finishes by sending the request through the country's own operations. The
 * parent agent hears whether the envoy went or not. The two functions at the end let another agent
 * score a trade agreement and launch it.
 */
#include "ai/DiplomaticPlans.h"

#include <algorithm>

#include "ai/ForeignMinisterAmbassador.h"
#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/DipRelation.h"
#include "world/Ledger.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

constexpr int kSlots = CGXCountry::kSlots;
// The last province number compared when discoveries are exchanged, itself included; the walk
// starts at 1.
constexpr int kLastProvince = 2019;

// The country must have its diplomacy object, which is not checked here.
CGXDipRelation& Rel(CGXCountry& us, CGXCountryID k) { return us.m_pDiplomacy->GetRelation(k); }

// The target's income is below half of ours (half rounded toward zero).
bool IsSmall(const CGXCountry& us, const CGXCountry& them) { return them.m_nCityIncome < us.m_nCityIncome / 2; }

// How far ours exceeds theirs, as (ratio - 1), or 0.
float Excess(float ours, float theirs)
{
    // A country with nothing on its side adds no excess, which also avoids the division by zero.
    if (theirs == 0.0f)
        return 0.0f;
    // 150 against 100 gives 0.5; 80 against 100 gives 0, so being weaker never lowers a score.
    const float ratio = ours / theirs;
    return ratio > 1.0f ? ratio - 1.0f : 0.0f;
}

// The level of the country's merchant entry in the centre stands for its number of merchants; no
// entry means 0.
int MerchantsOf(const CGXCOT& cot, CGXCountryID id)
{
    const CGXCOTMerchant* m = cot.GetMerchant(id);
    return m ? static_cast<int>(m->GetLevel()) : 0;
}

// Calls fn(cot) for every centre of trade in a province we own.
template <class F>
void ForEachOwnCentre(CGXCountry& us, F&& fn)
{
    for (int id : us.m_ownedProvinces) {
        CProvince* p = CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
        if (p && p->cot)
            fn(*p->cot);
    }
}

int RoyalMarriagesOf(CGXCountry& c)
{
    // Counts slots that hold a country and share a dynastic tie with this one, leaving out the
    // country itself.
    int n = 0;
    for (CGXCountryID x = 0; x < kSlots; ++x)
        if (x != c.GetCountryID() && CGXCountry::AtSlot(x) && Rel(c, x).dynastic)
            ++n;
    return n;
}

// The country's permission tests answer an int; any value but zero is a yes.
bool Allowed(int predicate) { return predicate != 0; }

}  // namespace

// ------------------------------------------------------------ the base

CAISendDiplomatPlan::CAISendDiplomatPlan(CAIKing& king) : CAIPlan(king) {}

int CAISendDiplomatPlan::Create(CAIAgent& parent, CGXCountryID target)
{
    m_nTarget = target;
    return CAIPlan::Create(parent);
}

CGXCountry& CAISendDiplomatPlan::Us() const { return static_cast<CGXCountry&>(*m_pCountry); }

// Looked up at each call and never kept, since the target may be gone by the time the diplomat
// arrives. Callers must expect null.
CGXCountry* CAISendDiplomatPlan::Them() const { return CGXCountry::AtSlot(m_nTarget); }

void CAISendDiplomatPlan::Start()
{
    CAIPlan::Start();
    // Nothing is sent yet. The diplomat comes in through AddDiplomats, which moves the plan on.
    GetKing().RequestDiplomats(*this, 1.0f);
}

void CAISendDiplomatPlan::AddDiplomats(float n)
{
    m_fDiplomats += n;
    CheckForExecute();
}

void CAISendDiplomatPlan::RemoveDiplomats(float n)
{
    // A plan that loses diplomats while active gives up instead of asking again. An inactive one
    // only corrects its count.
    m_fDiplomats -= n;
    if (IsActive())
        Cancel();
}

// An active plan leaves this step finished, cancelled or still waiting, and it waits only while
// its request for a diplomat is open. Without that request nothing would ever complete it, so it
// cancels.
void CAISendDiplomatPlan::CheckForExecute()
{
    if (!IsActive())
        return;
    if (!Them()) {
        Cancel();
        return;
    }
    if (1.0f - m_fDiplomats <= kTolerance) {
        // Permission is tested when the diplomat is at hand, not at the start, because relations
        // may have changed while the plan waited.
        if (CanWeDoThisAction())
            Finish();
        else
            Cancel();
        return;
    }
    if (!GetRequest(AI_RESOURCE_DIPLOMATS))
        Cancel();
}

void CAISendDiplomatPlan::Finish()
{
    SendRequest();
    FinishSent();
}

// The part of finishing that follows the request, kept apart so that the peace plan can send its
// own way and still end the same way.
void CAISendDiplomatPlan::FinishSent()
{
    m_fDiplomats = 0.0f;  // the diplomat is on his way
    if (m_pParent)
        m_pParent->NotifyDiplomatSent(m_nTarget);
    CAIPlan::Finish();
}

void CAISendDiplomatPlan::Cancel()
{
    // The parent hears of the failure before the base class ends the plan, while the target is
    // still at hand.
    if (m_pParent)
        m_pParent->NotifyDiplomatNotSent(m_nTarget);
    CAIPlan::Cancel();
}

// ---------------------------------------------------- intermediate bases

void CAICashDiplomatPlan::Start()
{
    // The sum is fixed once, here. A cost that rises later does not change what the plan waits
    // for; the permission test at the end has the last word.
    m_fMoneyNeeded = CalcMoneyNeeded();
    CAISendDiplomatPlan::Start();
    GetKing().RequestMoney(*this, m_fMoneyNeeded);
}

void CAICashDiplomatPlan::AddMoney(float n)
{
    m_fMoney += n;
    CheckForExecute();
}

void CAICashDiplomatPlan::CheckForExecute()
{
    if (!IsActive())
        return;
    // Money is settled before the diplomat is looked at. A plan that needs 26 and holds 20 waits
    // if its money request is open and cancels if it is not. Both deliveries lead here, so their
    // order does not matter.
    if (m_fMoneyNeeded - m_fMoney > kTolerance) {
        if (!GetRequest(AI_RESOURCE_MONEY))
            Cancel();
        return;
    }
    CAISendDiplomatPlan::CheckForExecute();
}

int CAIAllianceBasePlan::Create(CAIAgent& parent, CGXCountryID target, DynamicID alliance)
{
    // Only a first choice: for joining and inviting, Evaluate replaces this alliance with the one
    // it finds itself.
    m_alliance = alliance;
    return CAISendDiplomatPlan::Create(parent, target);
}

// Resolves the stored id afresh at each call. The result is null when no id is set, when nothing
// answers to it, or when the object found is not an alliance.
CGXAlliance* CAIAllianceBasePlan::Alliance() const
{
    if (m_alliance == DynamicID(NOID))
        return nullptr;
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(m_alliance));
}

int CAIProvinceBasePlan::Create(CAIAgent& parent, CGXCountryID target, int area)
{
    m_nArea = area;
    return CAISendDiplomatPlan::Create(parent, target);
}

int CAIThirdCountryBasePlan::Create(CAIAgent& parent, CGXCountryID target, CGXCountryID third)
{
    m_nThird = third;
    return CAISendDiplomatPlan::Create(parent, target);
}

// The reasons to let the target trade. It is weighed against GetRefusing, and the allow and refuse
// plans use the same difference with opposite signs.
float CAITradePlan::GetAllowing()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    if (!them)
        return 0.0f;
    const CGXDipRelation& r = Rel(us, m_nTarget);
    float sum = 0.0f;
    if (r.dynastic)
        sum += 2.0f;
    if (us.m_pDiplomacy->IsOurVassal(m_nTarget))
        sum += 5.0f;
    if (r.militaryAlliance)
        sum += 3.0f;
    if (us.m_fFinancialPower != 0.0f)
        sum += 10.0f * Excess(us.m_fFinancialPower, them->m_fFinancialPower);
    // Each centre of our own adds 5 when the target has no merchant there, 2 for one to three, and
    // nothing from four on, so a target that crowds our centres earns less.
    ForEachOwnCentre(us, [&](const CGXCOT& cot) {
        const int n = MerchantsOf(cot, m_nTarget);
        if (n == 0)
            sum += 5.0f;
        else if (n < 4)
            sum += 2.0f;
    });
    return sum;
}

float CAITradePlan::GetRefusing()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    if (!them)
        return 0.0f;
    const CGXDipRelation& r = Rel(us, m_nTarget);
    // A target that is not allied starts with 10 points against it.
    float sum = us.IsAllied(m_nTarget) ? 0.0f : 10.0f;
    if (r.permanentCB || r.HasAnyCasusBelli())
        sum += 2.0f;
    if (r.atWar)
        sum += 10.0f;
    if (them->m_fFinancialPower != 0.0f)
        sum += 10.0f * Excess(us.m_fFinancialPower, them->m_fFinancialPower);
    ForEachOwnCentre(us, [&](const CGXCOT& cot) {
        const int n = MerchantsOf(cot, m_nTarget);
        // The two tests add up: 4 merchants count 4, 5 count 5, and 6 count 15 + 6 = 21.
        if (n > 5)
            sum += 15.0f;
        if (n > 3)
            sum += static_cast<float>(n);
    });
    // An efficiency of 0.5 adds 50, which can outweigh most of the other terms.
    sum += them->GetTradeEfficiency() * 100.0f;
    // Only a lead of ours counts: 40 points ahead adds 10, while being behind adds nothing.
    if (us.m_fVP > them->m_fVP)
        sum += (us.m_fVP - them->m_fVP) / 4.0f;
    sum += them->m_fBadBoy;
    // Together with the 10 above, a war weighs 30 against a computer country and 260 against any
    // other.
    if (r.atWar)
        sum += them->IsAI() ? 20.0f : 250.0f;
    return sum;
}

// ------------------------------------------------------------- the acts

// War
void CAIDeclareWarPlan::Evaluate(float, AIReason reason)
{
    m_fPriority = kPriority;
    // The reason is only stored here; Finish hands it to the embassy.
    m_reason = reason;
}

void CAIDeclareWarPlan::Start()
{
    CAISendDiplomatPlan::Start();
    // The king knows the target for as long as the plan runs. Both ways out, Finish and Cancel,
    // set it back to 0, so a new way of ending the plan must do the same.
    GetKing().SetWarTarget(m_nTarget);
}

void CAIDeclareWarPlan::Finish()
{
    GetKing().SetWarTarget(0);
    // The reason has to be registered before the base Finish, because that is what declares the
    // war.
    AIEmbassy().SetReason(GetKing(), m_nTarget, m_reason);
    CAISendDiplomatPlan::Finish();
}

void CAIDeclareWarPlan::Cancel()
{
    GetKing().SetWarTarget(0);
    CAISendDiplomatPlan::Cancel();
}

void CAIDeclareWarPlan::NotifyTick(int) { CheckForExecute(); }

bool CAIDeclareWarPlan::CanWeDoThisAction()
{
    // The plan this one belongs to must still be worth something. If its priority has fallen to
    // 0.001 or lower while the diplomat was awaited, the war is called off.
    return Allowed(Us().CanWeDeclareWar(m_nTarget)) && GetRootPlan().GetPriority() > 0.001f;
}

void CAIDeclareWarPlan::SendRequest() { Us().DeclareWar(m_nTarget); }

// Peace
CAIOfferPeacePlan::~CAIOfferPeacePlan()
{
    // The plan owns its offer and frees it here, in Cleanup and whenever a new one takes its
    // place. The pointer is cleared each time so that no offer is deleted twice.
    delete m_pOffer;
    m_pOffer = nullptr;
}

int CAIOfferPeacePlan::Create(CAIAgent& parent, CGXCountryID target, CGXPeaceOffer* offer)
{
    delete m_pOffer;
    // Ownership of the offer passes to the plan; the caller must not delete it.
    m_pOffer = offer;
    return CAISendDiplomatPlan::Create(parent, target);
}

void CAIOfferPeacePlan::Cleanup()
{
    delete m_pOffer;
    m_pOffer = nullptr;
    CAISendDiplomatPlan::Cleanup();
}

void CAIOfferPeacePlan::AddMoney(float n)
{
    m_fMoney += n;
    CheckForExecute();
}

bool CAIOfferPeacePlan::CanWeDoThisAction() { return Allowed(Us().CanWeOfferPeace(m_nTarget)); }

// Builds the terms anew from the war as it stands when the diplomat is ready, so an offer given to
// Create never reaches the enemy. If the war is over or the embassy has no terms, the plan cancels
// and the parent is told that nobody was sent.
void CAIOfferPeacePlan::Finish()
{
    if (!IsActive())
        return;
    CGXCountry& us = Us();
    CGXWar* war = Them() && Rel(us, m_nTarget).atWar ? us.m_pDiplomacy->GetWarWith(m_nTarget) : nullptr;
    if (!war) {
        Cancel();
        return;
    }
    delete m_pOffer;
    m_pOffer = AIEmbassy().ConstructPeaceOffer(GetKing(), m_nTarget, *war);
    if (!m_pOffer) {
        Cancel();
        return;
    }
    SendRequest();
    FinishSent();
}

// The plan keeps the pointer after the call and frees the offer later.
void CAIOfferPeacePlan::SendRequest() { Us().OfferPeace(m_pOffer); }

// Royal marriage
void CAIOfferRoyalMarriagePlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    if (!them) {
        m_fPriority = -1.0f;
        return;
    }
    const CGXDipRelation& r = Rel(us, m_nTarget);
    const bool different = CGXReligion::IsDifferent(us.GetReligion(), them->GetReligion());
    float score = 0.0f;
    if (!(r.permanentCB || r.HasAnyCasusBelli()))
        score += 10.0f;
    if (!them->IsOverseas())
        score += 10.0f;
    if (!different)
        score += 20.0f;
    if (!them->AmIAtWar())
        score += 2.0f;
    if (us.m_abNeighbour[m_nTarget])
        score += 5.0f;
    // Greater strength on our side makes the match better: twice their land power adds 5, twice
    // their financial power adds 10, and a stronger partner adds nothing.
    score += 5.0f * Excess(us.m_fLandPower, them->m_fLandPower);
    score += 5.0f * Excess(us.m_fNavalPower, them->m_fNavalPower);
    score += 10.0f * Excess(us.m_fFinancialPower, them->m_fFinancialPower);
    // Every marriage the target already has costs 5, outside the relation factor below.
    float penalty = 5.0f * static_cast<float>(RoyalMarriagesOf(*them));
    if (different)
        penalty += 20.0f;
    // The relation scales the merits but not the penalty. A score of 40 at relation 2 is
    // multiplied by 1; three marriages of the target then take off 15 and leave 25. Below a
    // relation of -2 the factor turns negative and merits count against the match.
    m_fPriority = score * (r.GetValue() * 0.25f + 0.5f) - penalty;
}

bool CAIOfferRoyalMarriagePlan::CanWeDoThisAction() { return Allowed(Us().CanWeOfferDynastic(m_nTarget)); }

void CAIOfferRoyalMarriagePlan::SendRequest() { Us().OfferAlliance(CGXAlliance::kDynastic, m_nTarget); }

// Vassalization
void CAIOfferVassalizationPlan::Evaluate()
{
    CGXCountry* them = Them();
    // The ledger's total of every kind of income, gifts and loans too.
    m_fPriority = them && them->m_pLedger ? them->m_pLedger->lastMonthTotalIncome / 4.0f : -1.0f;
}

bool CAIOfferVassalizationPlan::CanWeDoThisAction() { return Allowed(Us().CanWeVassalize(m_nTarget)); }

void CAIOfferVassalizationPlan::SendRequest() { Us().OfferAlliance(CGXAlliance::kVassal, m_nTarget); }

// Cancel royal marriage
void CAICancelRoyalMarriagePlan::Evaluate()
{
    CGXCountry* them = Them();
    // The stronger the partner is on land, the higher the priority of breaking the tie.
    m_fPriority = them ? them->m_fLandPower : -1.0f;
}

bool CAICancelRoyalMarriagePlan::CanWeDoThisAction()
{
    // The marriage is checked again here, as it may have ended while the plan waited for its
    // diplomat.
    return Rel(Us(), m_nTarget).dynastic && Allowed(Us().CanWeSendDiplomats(m_nTarget));
}

void CAICancelRoyalMarriagePlan::SendRequest() { Us().BreakDynastic(m_nTarget); }

// Cancel vassalization
bool CAICancelVassalizationPlan::CanWeDoThisAction() { return Allowed(Us().CanCancelVassalization(m_nTarget)); }

void CAICancelVassalizationPlan::SendRequest() { Us().CancelVassalization(m_nTarget); }

// Annexation
bool CAIOfferAnnexationPlan::CanWeDoThisAction() { return Allowed(Us().CanWeAnnex(m_nTarget)); }

void CAIOfferAnnexationPlan::SendRequest() { Us().OfferAnnexation(m_nTarget); }

// Exchange of discoveries
void CAIExchangeDiscoveriesPlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    // Counts what each side would learn; provinces known to both or to neither change nothing. A
    // missing target leaves both counts at 0 and so a priority of 0.
    int gained = 0, lost = 0;
    if (them)
        for (int p = 1; p <= kLastProvince; ++p) {
            const bool ours = us.IsDiscovered(p), theirs = them->IsDiscovered(p);
            if (theirs && !ours)
                ++gained;
            else if (ours && !theirs)
                ++lost;
        }
    // With 10 provinces to give away, at least 3 must come back, since 2 is not above 2.5. Two
    // countries with nothing to teach each other fail as well, because 0 is not above 0.
    const bool enough = static_cast<float>(gained) > static_cast<float>(lost) * 0.25f;
    // The random number is drawn only when the balance is good, and then about one time in ten is
    // accepted. Swapping the two tests would draw on every evaluation.
    m_fPriority = enough && GameRand() % 100 <= 9 ? 25.0f : 0.0f;
}

bool CAIExchangeDiscoveriesPlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }

void CAIExchangeDiscoveriesPlan::SendRequest() { Us().AskExchangeDiscoveries(m_nTarget); }

// Trade
void CAIRefuseTradePlan::Evaluate() { m_fPriority = GetRefusing() - GetAllowing(); }

bool CAIRefuseTradePlan::CanWeDoThisAction() { return Allowed(Us().CanRefuseTrade(m_nTarget)); }

void CAIRefuseTradePlan::SendRequest() { Us().RefuseTrade(m_nTarget); }

void CAIAllowTradePlan::Evaluate() { m_fPriority = GetAllowing() - GetRefusing(); }

bool CAIAllowTradePlan::CanWeDoThisAction() { return Allowed(Us().CanAllowTrade(m_nTarget)); }

void CAIAllowTradePlan::SendRequest() { Us().AllowTrade(m_nTarget); }

// Military alliance
bool CAIOfferAlliancePlan::CanWeDoThisAction() { return Allowed(Us().CanWeOfferMilitary(m_nTarget)); }

void CAIOfferAlliancePlan::SendRequest() { Us().OfferAlliance(CGXAlliance::kMilitary, m_nTarget); }

void CAIAskToJoinAlliancePlan::Evaluate()
{
    m_fPriority = 1.0f;
    // The alliance comes from the target, which is the one we want to enter.
    if (CGXCountry* them = Them())
        m_alliance = them->m_pDiplomacy->GetMilitaryAllianceID();
}

bool CAIAskToJoinAlliancePlan::CanWeDoThisAction()
{
    // The id may point to an alliance that has since been dissolved, so the object is looked up
    // again before the country is asked.
    return Alliance() && Allowed(Us().CanJoinAlliance(m_alliance));
}

void CAIAskToJoinAlliancePlan::SendRequest() { Us().AskToJoinAlliance(m_alliance); }

void CAIInviteToAlliancePlan::Evaluate()
{
    m_fPriority = 1.0f;
    // Here it is our own alliance, whatever was given to Create.
    m_alliance = Us().m_pDiplomacy->GetMilitaryAllianceID();
}

bool CAIInviteToAlliancePlan::CanWeDoThisAction()
{
    CGXAlliance* a = Alliance();
    // An alliance without participants cannot invite, and the target must still exist.
    return a && !a->participants.IsEmpty() && Them() && Allowed(Us().CanInviteToAlliances(m_nTarget));
}

void CAIInviteToAlliancePlan::SendRequest() { Us().InviteToJoinAlliance(m_alliance, m_nTarget); }

void CAILeaveAlliancePlan::Evaluate()
{
    m_fPriority = 1.0f;
    // An alliance named by the caller is kept; ours is filled in only when none was named. Banning
    // a member follows the same rule.
    if (m_alliance == DynamicID(NOID))
        m_alliance = Us().m_pDiplomacy->GetMilitaryAllianceID();
}

bool CAILeaveAlliancePlan::CanWeDoThisAction()
{
    return Alliance() && Allowed(Us().CanLeaveAlliance(m_alliance, false));
}

void CAILeaveAlliancePlan::SendRequest() { Us().LeaveAlliance(m_alliance, true); }

void CAIBanAlliancePlan::Evaluate()
{
    m_fPriority = 1.0f;
    if (m_alliance == DynamicID(NOID))
        m_alliance = Us().m_pDiplomacy->GetMilitaryAllianceID();
}

bool CAIBanAlliancePlan::CanWeDoThisAction()
{
    return Alliance() && Allowed(Us().CanBanFromAlliance(m_alliance, m_nTarget));
}

void CAIBanAlliancePlan::SendRequest() { Us().BanFromAlliance(m_alliance, m_nTarget); }

// Trade agreements
void CAIOfferTradeAgreementPlan::Evaluate(CGXCountryID target)
{
    // Every early exit leaves this -1, and so does a score of 0.01 or lower. The country is taken
    // from the parameter, not from the stored target.
    m_fPriority = -1.0f;
    CGXCountry& us = Us();
    CGXCountry* them = CGXCountry::AtSlot(target);
    if (!them || us.m_pDiplomacy->HasTradeAgreementWith(target) || us.m_pDiplomacy->AmIRefusingTrade(target) ||
        us.m_pDiplomacy->AmIRefusedTrade(target))
        return;
    const CGXDipRelation& r = Rel(us, target);
    float s = 0.0f;
    // Each agreement the target has with others costs 5, which favours partners that are still
    // free.
    for (CGXCountryID x = 0; x < kSlots; ++x)
        if (x != target && CGXCountry::AtSlot(x) && them->m_pDiplomacy->HasTradeAgreementWith(x))
            s -= 5.0f;
    if (r.dynastic)
        s += 1.0f;
    if (r.militaryAlliance)
        s += 5.0f;
    // The yearly merchants multiply everything. One other agreement, a military alliance and a
    // relation of 50 give -5 + 5 + 5 = 5, and with 4 merchants a year the priority is 20.
    s = (s + r.GetValue() / 10.0f) * us.GetYearlyMerchants();
    if (s > 0.01f)
        m_fPriority = s;
}

bool CAIOfferTradeAgreementPlan::CanWeDoThisAction() { return Allowed(Us().CanOfferTradeAgreement(m_nTarget)); }

void CAIOfferTradeAgreementPlan::SendRequest() { Us().OfferTradeAgreement(m_nTarget); }

bool CAICancelTradeAgreementPlan::CanWeDoThisAction() { return Allowed(Us().CanCancelTradeAgreement(m_nTarget)); }

void CAICancelTradeAgreementPlan::SendRequest() { Us().CancelTradeAgreement(m_nTarget); }

// Military access
void CAIDemandMilitaryAccessPlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    m_fPriority = 35.0f;
    // Access is demanded only from a country with less than half our income, and only when we do
    // not have it yet.
    if (!them || !IsSmall(us, *them) || us.m_pDiplomacy->HasAccessWith(m_nTarget))
        m_fPriority = -1.0f;
}

bool CAIDemandMilitaryAccessPlan::CanWeDoThisAction() { return Allowed(Us().CanAskForMilitaryAccess(m_nTarget)); }

void CAIDemandMilitaryAccessPlan::SendRequest() { Us().AskForMilitaryAccess(m_nTarget); }

void CAIRevokeMilitaryAccessPlan::Evaluate()
{
    CGXCountry* them = Them();
    // Exactly half our income is enough here, unlike in the demand: against our 100, a country
    // with 50 can have its access revoked but is not asked for access.
    m_fPriority = them && them->m_nCityIncome <= Us().m_nCityIncome / 2 ? 35.0f : -1.0f;
}

bool CAIRevokeMilitaryAccessPlan::CanWeDoThisAction() { return Allowed(Us().CanRevokeMilitaryAccess(m_nTarget)); }

void CAIRevokeMilitaryAccessPlan::SendRequest() { Us().RevokeMilitaryAccess(m_nTarget); }

bool CAICancelMilitaryAccessPlan::CanWeDoThisAction() { return Allowed(Us().CanCancelMilitaryAccess(m_nTarget)); }

void CAICancelMilitaryAccessPlan::SendRequest() { Us().CancelMilitaryAccess(m_nTarget); }

// Guarantee, warning, insult and claim to the throne: they cost money.
void CAIGuaranteePlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    m_fPriority = 25.0f;
    if (!them || !IsSmall(us, *them) || us.m_pDiplomacy->AmIGuaranteeing(m_nTarget))
        m_fPriority = -1.0f;
}

// The plan asks for one more than the price, so a guarantee costing 25 waits for 26. Warning,
// insult and claim to the throne do the same.
float CAIGuaranteePlan::CalcMoneyNeeded() { return Us().GetGuaranteeCost(m_nTarget) + 1.0f; }

bool CAIGuaranteePlan::CanWeDoThisAction() { return Allowed(Us().CanGuarantee(m_nTarget)); }

void CAIGuaranteePlan::SendRequest() { Us().Guarantee(m_nTarget); }

void CAIWarningPlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    if (!them) {
        m_fPriority = -1.0f;
        return;
    }
    const CGXDipRelation& r = Rel(us, m_nTarget);
    // A target with a bad reputation is warned sooner: a value of 5 gives 20. The tests below
    // overrule this for a country that is not small or against which a casus belli exists.
    m_fPriority = 2.0f * them->m_fBadBoy + 10.0f;
    if (!IsSmall(us, *them) || r.permanentCB || r.HasAnyCasusBelli())
        m_fPriority = -1.0f;
}

float CAIWarningPlan::CalcMoneyNeeded() { return Us().GetWarningCost(m_nTarget) + 1.0f; }

bool CAIWarningPlan::CanWeDoThisAction() { return Allowed(Us().CanWarning(m_nTarget)); }

void CAIWarningPlan::SendRequest() { Us().Warning(m_nTarget); }

void CAIInsultPlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    if (!them) {
        m_fPriority = -1.0f;
        return;
    }
    const CGXDipRelation& r = Rel(us, m_nTarget);
    const float relation = r.GetValue();
    m_fPriority = relation >= 20.0f ? relation / 5.0f : -1.0f;
    // A country without any units does not insult, and neither a military ally nor a country of at
    // least half our income is a target.
    if (r.militaryAlliance || !IsSmall(us, *them) || us.m_units.IsEmpty())
        m_fPriority = -1.0f;
}

float CAIInsultPlan::CalcMoneyNeeded() { return Us().GetInsultCost(m_nTarget) + 1.0f; }

bool CAIInsultPlan::CanWeDoThisAction() { return Allowed(Us().CanInsult(m_nTarget)); }

void CAIInsultPlan::SendRequest() { Us().Insult(m_nTarget); }

void CAIClaimThronePlan::Evaluate()
{
    CGXCountry& us = Us();
    CGXCountry* them = Them();
    // The claim is left to countries with an income of 500 a year or more. The tests that follow
    // can only take the priority away again.
    m_fPriority = us.GetEstimatedYearlyIncome() >= 500.0f ? 25.0f : -1.0f;
    if (!them || !IsSmall(us, *them) || us.m_pDiplomacy->AmIGuaranteeing(m_nTarget) ||
        Rel(us, m_nTarget).militaryAlliance)
        m_fPriority = -1.0f;
}

float CAIClaimThronePlan::CalcMoneyNeeded() { return Us().GetClaimThroneCost(m_nTarget) + 1.0f; }

bool CAIClaimThronePlan::CanWeDoThisAction() { return Allowed(Us().CanClaimThrone(m_nTarget)); }

void CAIClaimThronePlan::SendRequest() { Us().ClaimThrone(m_nTarget); }

// Economic aid
float CAISendEconomicAidPlan::CalcMoneyNeeded()
{
    CGXCountry* them = Them();
    const float theirs = them ? them->GetEstimatedYearlyIncome() : 0.0f;
    // The target's yearly income, but no more than a third of ours, and never less than 50. With
    // 300 on their side and 600 on ours the aid is 200; with 30 on their side it is 50, whatever
    // we earn.
    return std::max(std::min(theirs, Us().GetEstimatedYearlyIncome() / 3.0f), 50.0f);
}

bool CAISendEconomicAidPlan::CanWeDoThisAction()
{
    return m_fMoneyNeeded - m_fMoney <= kTolerance && Allowed(Us().CanWeSendDiplomats(m_nTarget));
}

void CAISendEconomicAidPlan::SendRequest()
{
    // Only whole money is given, the fraction cut off: 200.7 becomes 200.
    Us().GiveMoney(m_nTarget, static_cast<float>(static_cast<int>(m_fMoney)));
}

// The plans that ask the target to act: the requests are heard and do
// nothing.
bool CAIAskRefuseTradePlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
void CAIAskRefuseTradePlan::SendRequest() { Us().AskRefuseTrade(m_nTarget); }
bool CAIAskOfferPeacePlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
void CAIAskOfferPeacePlan::SendRequest() { Us().AskOfferPeace(m_nTarget); }
bool CAIAskLeaveNationPlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
void CAIAskLeaveNationPlan::SendRequest() { Us().AskLeaveCountryAlone(m_nTarget); }
bool CAIAskDeclareWarPlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
void CAIAskDeclareWarPlan::SendRequest() { Us().AskDeclareWar(m_nTarget); }
bool CAIAskLeaveAreaPlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
// The request names only the area; the target country serves for the test whether a diplomat may
// go. Holding an area works the same way.
void CAIAskLeaveAreaPlan::SendRequest() { Us().AskLeaveAreaAlone(m_nArea); }
bool CAIAskHoldAreaPlan::CanWeDoThisAction() { return Allowed(Us().CanWeSendDiplomats(m_nTarget)); }
void CAIAskHoldAreaPlan::SendRequest() { Us().AskHoldArea(m_nArea); }

// ------------------------------------------- for the financial minister

float AIEvaluateTradeAgreement(CAIAgent& minister, CGXCountryID country)
{
    // A plan on the stack that is neither added to the minister nor started, so the question costs
    // no diplomat and leaves no agent behind.
    CAIOfferTradeAgreementPlan scratch(minister.GetKing());
    scratch.Create(minister, country);
    scratch.Evaluate(country);
    return scratch.GetPriority();
}

CAIPlan* AIStartTradeAgreementPlan(CAIAgent& minister, CGXCountryID country)
{
    auto* plan = new CAIOfferTradeAgreementPlan(minister.GetKing());
    plan->Create(minister, country);
    // The priority is computed but not tested: the plan starts even at -1. A caller that wants
    // only worthwhile agreements has to ask AIEvaluateTradeAgreement first.
    plan->Evaluate(country);
    // The plan joins the minister's agents before it starts, so it already has its place in the
    // tree when it asks the king for a diplomat.
    minister.AddAgent(*plan);
    plan->Start();
    return plan;
}
