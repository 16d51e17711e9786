// The ambassador's initiatives: when a diplomatic act towards its country
// is due. Each act that passes becomes a plan of the foreign minister.
#include <vector>

#include "ai/Ambassador.h"
#include "ai/AmbassadorDetail.h"
#include "ai/King.h"
#include "world/Cheats.h"
#include "military/UnitList.h"
#include "ai/ComputerPlayer.h"
#include "nations/Preferences.h"
#include "world/Global.h"

using namespace ambassador;

namespace {

// A country without AI preferences counts as 0, so ConsiderAllowTrade starts from 100 and
// ConsiderRefuseTrade from 0.
int Monopoly(const CGXCountry& w) { return w.m_pAIPrefs ? w.m_pAIPrefs->monopoly : 0; }

}  // namespace

void CAIAmbassador::ConsiderOfferRoyalMarriage()
{
    const CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    // These two slots never marry.
    if (self == 22 || self == 46 || w.m_pDiplomacy->GetDynasticAllianceWith(m_nCountry) != DynamicID(NOID))
        return;
    if (!TimeCheck())
        return;
    // The chance in percent falls by 15 for each dynastic alliance the other country is in and by
    // 5 for each of ours: two of theirs and one of ours leave 50 - 30 - 5 = 15.
    int k = 50;
    // The list's own index of its live dynastic alliances.
    for (const CGXAlliance* a : *gGlobal.m_AllianceList.OfType(CGXAlliance::kDynastic)) {
        if (a->IsParticipant(m_nCountry))
            k -= 15;
        if (a->IsParticipant(self))
            k -= 5;
    }
    if (RollAgainst(k))
        Propose(AI_INITIATIVE_OFFER_ROYAL_MARRIAGE);
}

void CAIAmbassador::ConsiderCreateNewAlliance()
{
    if (TimeCheck())
        Propose(AI_INITIATIVE_OFFER_ALLIANCE);
}

void CAIAmbassador::ConsiderInviteToAlliance()
{
    if (TimeCheck())
        Propose(AI_INITIATIVE_INVITE_TO_ALLIANCE);
}

void CAIAmbassador::ConsiderAskToJoinAlliance()
{
    if (!TimeCheck())
        return;
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return;
    // The cast gives null for an object that is not an alliance, and then nothing is proposed.
    // Five participants still leave room, six do not.
    const auto* alliance =
        dynamic_cast<const CGXAlliance*>(CGXDynamicObject::GetObjectFromID(t->m_pDiplomacy->GetMilitaryAllianceID()));
    if (alliance && Participants(*alliance) < 6)
        Propose(AI_INITIATIVE_ASK_TO_JOIN_ALLIANCE);
}

void CAIAmbassador::ConsiderOfferVassalization()
{
    if (TimeCheck())
        Propose(AI_INITIATIVE_OFFER_VASSALIZATION);
}

void CAIAmbassador::ConsiderOfferAnnexation()
{
    if (!TimeCheck())
        return;
    const CGXCountry* t = GetEmbassy();
    if (t && t->m_nCityIncome <= 250)
        Propose(AI_INITIATIVE_OFFER_ANNEXATION);
}

void CAIAmbassador::ConsiderCancelRoyalMarriage()
{
    if (TimeCheck())
        Propose(AI_INITIATIVE_CANCEL_ROYAL_MARRIAGE);
}

// Each test below ends the attempt on failure, so the order of the tests also decides how many
// random draws are consumed.
void CAIAmbassador::ConsiderCancelVassalization()
{
    if (!TimeCheck())
        return;
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return;
    const CGXCountry& w = *Us();
    // Relations of 200 give 0, of 0 give 40 and of -200 give 80. Each full year of the bond then
    // takes off 2, so old vassals are kept longer.
    int k = (ClampToInt(-Relation(w, m_nCountry)) + 200) / 5;
    const DynamicID bondId = w.m_pDiplomacy->GetVassalizationWith(m_nCountry);
    if (const auto* bond = dynamic_cast<const CGXAlliance*>(CGXDynamicObject::GetObjectFromID(bondId)))
        k -= 2 * YearsSince(bond->startDate);
    // Unlike RollAgainst, a draw equal to k passes, so k = 0 still leaves 1 chance in 100.
    if (GameRand() % 100 > k)
        return;
    if (w.m_pDiplomacy->GetMilitaryAllianceWith(m_nCountry))
        return;
    // Their DIP works against the act and ours for it: with 4 for them and 6 for us, 6 of 10 draws
    // pass here and 7 of 10 pass the next test.
    if (GameRand() % 10 < t->GetDIP())
        return;
    if (GameRand() % 10 > w.GetDIP())
        return;
    // A DIP of 4 asks for 3 * 4 + 10 = 22 full years since the stored date.
    if (YearsSince(w.m_adateTruce[m_nCountry]) < 3 * t->GetDIP() + 10)
        return;
    if (IsNeighbour(w, m_nCountry)) {
        // A third of their units and maximum manpower is weighed against all our units and our
        // present manpower; a tie lets the act go on.
        const float theirs = (static_cast<float>(t->m_units.GetTotalSize()) + t->m_fMaxManpower) / 3.0f;
        const float ours = static_cast<float>(w.m_units.GetTotalSize()) + w.m_fManpower;
        if (theirs > ours)
            return;
    }
    Propose(AI_INITIATIVE_CANCEL_VASSALIZATION);
}

void CAIAmbassador::ConsiderExchangeDiscoveries()
{
    const CGXCountry& w = *Us();
    if (!GetEmbassy() || Relation(w, m_nCountry) < 100.0f)
        return;
    // Just the years are compared, so a stored date in December is passed in January.
    if (Today().year > w.m_adateAllowedToSend[m_nCountry].year)
        Propose(AI_INITIATIVE_EXCHANGE_DISCOVERIES);
}

void CAIAmbassador::ConsiderAllowTrade()
{
    const CGXCountry* t = GetEmbassy();
    if (!t || !TimeCheck())
        return;
    const CGXCountry& w = *Us();
    int k = 100 - Monopoly(w);
    if (RelationCheck())
        k *= 2;
    else
        k /= 2;
    if (!t->IsAI())
        k /= 2;
    // The roll is out of 1000: monopoly 20 gives 80, doubled to 160 or halved to 40, and halved
    // again for a human country.
    if (t->GetYearlyMerchants() <= 3.0f && GameRand() % 1000 < k)
        Propose(AI_INITIATIVE_ALLOW_TRADE);
}

void CAIAmbassador::ConsiderRefuseTrade()
{
    if (!TimeCheck())
        return;
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return;
    const CGXCountry& w = *Us();
    if (w.m_nRefusingTrade > 3)
        return;
    int k = Monopoly(w);
    if (AtWarWith(w, m_nCountry)) {
        // War skips the limits in the other branch and makes the roll nearly certain.
        k += 999;
    } else {
        if (RelationCheck())
            k /= 2;
        if (w.IsTradingNation())
            k /= 2;
        if (w.GetStability() < 2 || t->GetYearlyMerchants() < 2.0f || t->m_fEstimation < 10.0f)
            return;
    }
    // Each point of bad boy adds 25 in 1000: 4 points with k = 20 give 12 percent.
    if (GameRand() % 1000 < ClampToInt(t->m_fBadBoy * 25.0f) + k)
        Propose(AI_INITIATIVE_REFUSE_TRADE);
}

void CAIAmbassador::ConsiderLeaveAlliance()
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return;
    if (t->IsAI() && Relation(*Us(), m_nCountry) > -150.0f)
        return;
    // A DIP of 4 passes on the draws 0 to 4, half of the time.
    if (t->GetDIP() >= GameRand() % 10)
        Propose(AI_INITIATIVE_LEAVE_ALLIANCE);
}

// There is no time check or roll here, so a call that passes the guards is proposed at once.
void CAIAmbassador::DeclareWar(AIReason reason)
{
    if (!GetEmbassy() || AtWarWith(*Us(), m_nCountry) || CGXCheats::_isNoWar)
        return;
    Propose(AI_INITIATIVE_DECLARE_WAR, reason);
}
