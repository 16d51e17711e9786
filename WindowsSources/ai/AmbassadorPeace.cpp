// The ambassador's peace policy towards an enemy: how the war stands, the
// offer we would make, when we make it and how we answer the enemy's.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/AIOptions.h"
#include "ai/Ambassador.h"
#include "ai/AmbassadorDetail.h"
#include "ai/King.h"
#include "military/UnitList.h"
#include "ai/ComputerPlayer.h"
#include "nations/LocalPlayer.h"
#include "nations/Preferences.h"
#include "world/PeaceOffer.h"
#include "world/War.h"

using namespace ambassador;

namespace {

// Without AI preferences a country is not ferocious. A ferocious one neither offers nor accepts
// peace while both countries control cities, and its own offers set separateTo.
bool Ferocious(const CGXCountry& w) { return w.m_pAIPrefs && w.m_pAIPrefs->ferocity; }

// The count is capped at the array size, so a larger provinceCount cannot cause a read past the
// end.
bool Lists(const CGXPeaceOffer& offer, int province)
{
    const int n = std::min<int>(offer.provinceCount, CGXPeaceOffer::kMaxProvinces);
    for (int i = 0; i < n; ++i)
        if (offer.provinces[i] == province)
            return true;
    return false;
}

// The revolts per owned province; 0 for a country that owns none.
float RevoltRatio(const CGXCountry& w)
{
    const int owned = Owned(w);
    return owned > 0 ? static_cast<float>(w.GetNumOfRevolts()) / static_cast<float>(owned) : 0.0f;
}

// A null or empty side has leader 0 and so matches no country with a positive id.
bool LeadsEitherSide(const CGXWar& war, CGXCountryID k)
{
    return LeaderOf(war.attackers) == k || LeaderOf(war.defenders) == k;
}

}  // namespace

// Adds the war score to comparisons of fighting strength, income, land held and manpower, so a
// country can be winning here with a war score of 0 or less. The enemy's hold on its own land is
// subtracted, and a sum of exactly 0 is not winning.
bool CAIAmbassador::AreWeWinningWar(CGXWar& war)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    int sum = GetOurWarScore(war);
    sum += GetDivFactor(w.m_units.GetFireValue() + w.m_units.GetShockValue(),
                        t->m_units.GetFireValue() + t->m_units.GetShockValue());
    sum += GetDivFactor(w.GetEstimatedYearlyIncome(), t->GetEstimatedYearlyIncome());
    sum += GetDivFactor(static_cast<float>(Controlled(w)), static_cast<float>(Owned(w)));
    sum -= GetDivFactor(static_cast<float>(Controlled(*t)), static_cast<float>(Owned(*t)));
    sum += GetDivFactor(w.m_fManpower, t->m_fManpower);
    return sum > 0;
}

bool CAIAmbassador::IsPeaceBadForOurMission(CGXPeaceOffer* offer)
{
    if (!offer)
        return false;
    const CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    // True when provinces would come to us: either we demand or the enemy concedes.
    const bool gain = (offer->demanding && offer->from == self) || (!offer->demanding && offer->to == self);
    if (w.m_nMissionType != 1)
        return false;
    int counted = 0, covered = 0;
    for (int id : w.m_missionAreas) {
        if (!CProvince::IsValidSlot(id))
            continue;
        const CProvince* p = CProvince::GetProvince(id);
        const bool listed = Lists(*offer, id);
        // When we gain, every mission province that the enemy owns and we control must be in the
        // offer. With three such provinces and two listed, 3 > 2 makes the peace bad; with none,
        // it is not.
        if (gain && p->owner && p->owner->GetCountryID() == m_nCountry && p->controller == &w) {
            ++counted;
            if (listed)
                ++covered;
        }
        // When we give, a single listed mission province of our own is enough to reject the peace.
        if (p->owner == &w && !gain && listed)
            return true;
    }
    return counted > covered;
}

// Builds the offer in order: direction, annexation, ranked provinces, budget, then the terms the
// budget pays for. The caller owns the result; null means that no offer should be made now.
CGXPeaceOffer* CAIAmbassador::ConstructPeaceOffer(CGXWar& war)
{
    CGXCountry* t = GetEmbassy();
    if (!t || !war.attackers || !war.defenders)
        return nullptr;
    CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    auto offer = std::make_unique<CGXPeaceOffer>();
    offer->war = war.GetID();
    offer->from = self;
    offer->to = m_nCountry;
    offer->value = GetOurWarScore(war);
    const int value = offer->value;
    const bool winning = AreWeWinningWar(war);
    // A slight deficit still demands: at -9 we demand, at -10 we concede unless AreWeWinningWar
    // says otherwise.
    const bool demanding = winning || value >= -9;
    offer->demanding = demanding ? 1 : 0;
    offer->separateFrom = LeadsEitherSide(war, self) ? 0 : 1;
    offer->separateTo = !LeadsEitherSide(war, m_nCountry) || Ferocious(w) ? 1 : 0;

    // Annexation stands alone: the offer goes back before any budget, score calculation or later
    // refusal applies.
    if (w.CanWeAnnexFromWar(m_nCountry) && IsAnnexBetterThanVassal(m_nCountry)) {
        offer->annexation = 1;
        return offer.release();
    }

    // Both sides need their country and separate flag before updateSideFromWar is called, and both
    // must be filled before the eligible provinces are asked for.
    CGXPeaceSide receiving, giving;
    receiving.country = demanding ? self : m_nCountry;
    receiving.separate = demanding ? offer->separateFrom : offer->separateTo;
    giving.country = demanding ? m_nCountry : self;
    giving.separate = demanding ? offer->separateTo : offer->separateFrom;
    receiving.updateSideFromWar(&war);
    giving.updateSideFromWar(&war);

    struct Candidate {
        int province;
        CGXCountryID newOwner;
        float value;
    };
    // Holds the provinces worth having, highest value first; eligibleOrder keeps all valid ones in
    // list order at a flat value as a fallback.
    std::vector<Candidate> candidates;
    std::vector<Candidate> eligibleOrder;
    std::unique_ptr<CList<int>> eligible(offer->GetEligibleProvinces(receiving, giving));
    if (eligible) {
        for (int id : *eligible) {
            if (!CProvince::IsValidSlot(id))
                continue;
            CProvince& p = *CProvince::GetProvince(id);
            const CGXCountryID newOwner = CGXPeaceOffer::GetPotentialNewOwner(receiving, p);
            eligibleOrder.push_back({id, newOwner, 5.0f});
            CGXCountry* taker = CGXCountry::AtSlot(newOwner);
            if (!taker)
                continue;
            const float v = GetProvinceValueForWar(war, p, *taker, !demanding);
            if (v <= 0.01f)
                continue;
            // Before the first of smaller value: the earlier of equals stays first.
            auto at = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const Candidate& c) { return c.value < v; });
            candidates.insert(at, {id, newOwner, v});
        }
    }
    // With a clear lead we still ask for land when no province is worth anything to its taker.
    if (demanding && candidates.empty() && value > 10)
        candidates = eligibleOrder;

    const int a = std::abs(value);
    // A value of 40 gives 36 plus a draw of 0 to 9. The test for more than 10 also keeps a / 4
    // above 0, which the remainder needs.
    int budget = a > 10 ? GameRand() % (a / 4) + a * 90 / 100 : a;
    if (!demanding)
        budget -= budget / 5;
    // ShallWeAcceptPeaceOffer records this best score, so our own offer never starts below what
    // the enemy has already offered.
    budget = std::max(budget, m_nBestOfferScore);
    const int raisedBudget = budget;
    // Demanding from behind asks for a token 1 to 3, while raisedBudget keeps the earlier figure
    // for the refusal test near the end.
    if (value < 0 && demanding)
        budget = GameRand() % 3 + 1;

    if (demanding) {
        if (GameRand() % 100 < 10 && w.CanForceReligionConversion(m_nCountry) && m_nReason != AI_REASON_COMBAT)
            offer->religion = 1;
        // The price may push the budget below 0; then neither provinces nor cash are added.
        if (offer->religion)
            budget -= 50;
        // Access fills an offer short of land: a budget of 60 needs fewer than 6 candidates, and
        // then passes on 20 draws in 100.
        if (static_cast<int>(candidates.size()) < budget / 10 && GameRand() % 100 < 20 && IsAccessGoodIdea() &&
            budget > 20) {
            offer->access = 1;
            budget -= 20;
        }
        if (IsVassalGoodIdea() && budget > 70) {
            offer->vassalisation = 1;
            budget -= 70;
        }
    }

    bool spent = false;
    // A concession of 20 or less is paid in cash alone, as is a demand of 3 or less.
    if (!((!demanding && budget <= 20) || budget <= 3)) {
        for (const Candidate& c : candidates) {
            if (!offer->AddProvince(c.province, c.newOwner))
                break;
            const CProvince& p = *CProvince::GetProvince(c.province);
            // Land its owner still controls costs double: a war value of 3 costs 12, or 6 when
            // someone else holds it. The province is added before it is charged, so the last one
            // may overdraw the budget.
            budget -= p.GetWarValue() * (p.controller == p.owner ? 4 : 2);
            if (budget <= 0) {
                spent = true;
                break;
            }
        }
    }
    // What is left becomes cash at 25 a point, up to what the giving side can pay: 8 points give
    // at most 200.
    if (!spent && budget > 0)
        offer->cash = static_cast<float>(std::min(budget * 25, CGXPeaceOffer::GetMaxCashFromPeaceSide(giving)));
    // Comes after all terms are set, since the score is worked out from the offer itself.
    offer->CalculateScore();

    const int months = MonthsSince(war.startDate);
    // War length weighted by exhaustion: 24 months at exhaustion 10 count as 24 * 3 = 72.
    const int f = months * (w.GetWarExhaustion() / 5 + 1);
    const bool noProvince = offer->provinceCount == 0;
    // While we hold most of our land, a demand without provinces is dropped: with 8 owned the
    // limit is 6, so controlling 7 refuses.
    if (demanding && noProvince && Controlled(w) > Owned(w) * 75 / 100)
        return nullptr;
    if (!CGXGame::IsMultiPlayer() && LocalPlayer::Is(t) && f < 60 && AIOption(kAIOptionDifficulty) > 3 &&
        t->IsSuperBadBoy() && (raisedBudget == 0 || noProvince))
        return nullptr;
    // In a war fought for combat reasons a winner wants land from a country of several cities, and
    // from a one-city country wants annexation until f reaches 48.
    if (m_nReason == AI_REASON_COMBAT && AreWeWinningWar(war) &&
        ((t->m_nCities > 1 && noProvince) || (t->m_nCities == 1 && f < 48 && !offer->annexation)))
        return nullptr;
    return offer.release();
}

// Hard refusals come first, then a score x in percent is built and rolled against. True means that
// an offer was handed over, not that a plan was adopted.
bool CAIAmbassador::ConsiderOfferPeace()
{
    CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    CGXCountry& w = *Us();
    if (!AtWarWith(w, m_nCountry))
        return false;
    bool may;
    {
        // The inner block ends the waiver right after the question, so it does not reach the
        // checks that follow.
        CGXCountry::EnvoyWaiver waiver(w);
        may = w.CanWeOfferPeace(m_nCountry) != 0;
    }
    if (!may || !TimeCheck() || CGXGame::IsTutorial())
        return false;
    // A vassal leaves peace to its lord when a human lord fights the same enemy.
    if (w.m_pDiplomacy->AmIAVassal())
        if (const CGXCountry* lord = w.m_pDiplomacy->GetLordCountry();
            lord && AtWarWith(*lord, m_nCountry) && !lord->IsAI())
            return false;
    CGXWar* war = w.m_pDiplomacy->GetWarWith(m_nCountry);
    if (!war || !war->attackers || !war->defenders)
        return false;
    const CGXCountryID self = w.GetCountryID();
    const int m = MonthsSince(w.m_dateLastPeace);
    const int s = GetOurWarScore(*war);
    // A decisive war score either way pushes towards peace: a score of 4 or -4 gives 100.
    int k = std::abs(s) * 25;
    if (s < 0 && CanWeFightOn() && m <= 5)
        k = 0;
    CGXAlliance* ourSide;
    if (war->attackers->IsParticipant(self)) {
        // Attackers hold back early: 12 months after the last peace takes off 20 * 5 = 100, and
        // from 32 months on nothing.
        if (m <= 32)
            k -= (32 - m) * 5;
        ourSide = war->attackers;
    } else {
        ourSide = war->defenders;
    }
    CGXAlliance* theirSide = ourSide == war->attackers ? war->defenders : war->attackers;
    // The floor of 1 prevents a division by zero. Imbalance in either direction raises x: powers
    // of 30 and 10 add 30.
    const float ours = std::max(ourSide->participants.GetLandPower(), 1.0f);
    const float theirs = std::max(theirSide->participants.GetLandPower(), 1.0f);
    int x = ClampToInt(static_cast<float>(k) + 10.0f * (std::max(ours, theirs) / std::min(ours, theirs)));
    // Adds up to 50 for enemy land out of its owner's control: 10 owned and 4 controlled add 30.
    if (s > 0 && Owned(*t) > 0)
        x += ClampToInt(static_cast<float>(Owned(*t) - Controlled(*t)) * 0.5f / static_cast<float>(Owned(*t)) * 100.0f);
    const CGXCountryID leader = LeaderOf(ourSide);
    if (leader != self) {
        // A follower on good terms with its leader stays in the war: relations of 100 take off
        // 100, of -100 nothing.
        x -= ClampToInt(Relation(w, leader) * 0.5f + 50.0f);
        if (!war->HasACompleteVictory(0, ourSide, m_nCountry) && war->WillSplitWarRemoveAllianceCompleteVictory(self))
            return false;
    }
    if (LeaderOf(theirSide) != m_nCountry)
        x -= 20;
    const float r = RevoltRatio(w);
    x += ClampToInt(r * 10.0f);
    // Ahead in strength but not yet in war score, we fight on unless revolts reach a quarter of
    // our provinces.
    if (AreWeWinningWar(*war) && s <= 0 && r < 0.25f)
        return false;
    if (Ferocious(w) && w.GetNumOfControlledCities() > 0 && t->GetNumOfControlledCities() > 0)
        return false;
    if (!RollAgainst(x))
        return false;
    CGXPeaceOffer* offer = ConstructPeaceOffer(*war);
    if (!offer)
        return false;
    // The offer is still ours here and must be deleted; after AIProposePeaceOffer it must not be
    // touched again.
    if (IsPeaceBadForOurMission(offer)) {
        delete offer;
        return false;
    }
    ++m_nProposed;
    m_lastProposed = AI_INITIATIVE_OFFER_PEACE;
    AIProposePeaceOffer(*m_pKing, m_nCountry, offer);
    return true;
}

// Clear cases return at once; otherwise p gathers a chance on a scale where 1 means 100 percent,
// and the last line rolls against it. Changes to p are not clamped on the way, so it may go below
// 0 or above 1.
bool CAIAmbassador::ShallWeAcceptPeaceOffer(DynamicID offerId)
{
    const CGXCountry* t = GetEmbassy();
    auto* offer = dynamic_cast<CGXPeaceOffer*>(CGXDynamicObject::GetObjectFromID(offerId));
    if (!t || !offer || IsPeaceBadForOurMission(offer))
        return false;
    CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    if (Ferocious(w) && w.GetNumOfControlledCities() > 0 && t->GetNumOfControlledCities() > 0)
        return false;
    const int score = offer->score, value = offer->value;
    if (score > 100)
        return false;
    if (w.m_pDiplomacy->AmIAVassal())
        if (const CGXCountry* lord = w.m_pDiplomacy->GetLordCountry();
            lord && AtWarWith(*lord, m_nCountry) && !lord->IsAI())
            return false;
    auto* war = dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(offer->war));
    if (!war || !war->attackers || !war->defenders)
        return false;

    // The offer's value is the sender's view of the war, so v is ours: a value of 30 means that we
    // stand at -30.
    const int v = -value;
    const int m1 = MonthsSince(war->startDate);
    const int m2 = MonthsSince(war->lastBattleDate);
    const int f = m1 * (w.GetWarExhaustion() / 5 + 1);
    const bool demanding = offer->demanding != 0;
    const int provinces = std::min<int>(offer->provinceCount, CGXPeaceOffer::kMaxProvinces);

    // What the occupation costs us: the income of the occupied provinces and
    // half that of the besieged ones.
    float lost = 0.0f, total = 0.0f;
    int occupied = 0;
    for (int id : w.m_ownedProvinces) {
        if (!CProvince::IsValidSlot(id))
            continue;
        const CProvince* p = CProvince::GetProvince(id);
        const float income = p->GetYearlyIncome();
        total += income;
        // A besieged province lowers income but does not count as occupied, which matters for the
        // demand formula below.
        if (p->controller != p->owner) {
            lost += income;
            ++occupied;
        } else if (p->UnderSiege()) {
            lost += income * 0.5f;
        }
    }
    const float ratio = total != 0.0f ? lost / total : 0.0f;
    int national = 0;
    for (int i = 0; i < provinces; ++i)
        national += w.IsNationalProvince(offer->provinces[i]) ? 1 : 0;

    // A separate peace that brings no land is pointless while the war costs us nothing and is
    // still short.
    if (ratio == 0.0f && provinces == 0 && offer->separateTo && f < 120)
        return false;
    CGXAlliance* ourSide = war->IsAttacker(self) ? war->attackers : war->defenders;
    const bool weLead = LeaderOf(ourSide) == self;
    if (!weLead && !war->HasACompleteVictory(0, ourSide, m_nCountry) &&
        war->WillSplitWarRemoveAllianceCompleteVictory(self))
        return false;
    // A colonising king takes any land offered once the war drags on, even before the provinces
    // are checked.
    if (m_pKing->GetMode() == AI_KING_COLONISE && f > 40 && provinces > 0 && !demanding)
        return true;
    if (!demanding) {
        for (int i = 0; i < provinces; ++i) {
            CGXCountry* receiver = CGXCountry::AtSlot(offer->newOwners[i]);
            if (receiver && CProvince::IsValidSlot(offer->provinces[i]) &&
                !IsProvinceAcceptable(receiver, *CProvince::GetProvince(offer->provinces[i])))
                return false;
        }
    }

    const bool fightOn = CanWeFightOn();
    float p = 0.0f;
    if (demanding) {
        if (v >= -1)
            return false;
        if (offer->annexation) {
            if (Controlled(w) == 0 && w.m_units.IsEmpty() && Owned(w) <= 1) {
                p = 0.99f;
            } else {
                // Our means to resist, capped at 0.66: 4 provinces owned and controlled with an
                // empty treasury give 0.4 + 0.2 = 0.6, so p starts at 0.4. Enemy size and months
                // without battle raise it.
                const float q = std::min(0.66f, static_cast<float>(Controlled(w)) * 0.1f +
                                                    static_cast<float>(Owned(w)) * 0.05f + w.m_fTreasury * 0.005f);
                p = 1.0f - q + 0.01f * static_cast<float>(Owned(*t)) + 0.05f * static_cast<float>(m2);
                if (AtWarWith(w, m_nCountry) && Participants(*ourSide) > 2)
                    p /= static_cast<float>(Participants(*ourSide));
            }
        } else {
            if (ratio >= 1.0f && w.m_units.IsEmpty())
                return true;
            // A demand of 20 at v = -40 gives -0.5 + 1 = 0.5, less 0.2 for each national province
            // lost. A demand above the war's value is halved instead of growing with quiet months.
            p = static_cast<float>(score) / static_cast<float>(v) + 1.0f - 0.2f * static_cast<float>(national);
            if (score <= value)
                p += 0.05f * static_cast<float>(m2);
            else
                p *= 0.5f;
            // Occupation scales the chance: two occupied provinces and a ratio of 0.4 give 0.1 +
            // 0.4 + 0.5 = 1, no change.
            p *= static_cast<float>(occupied) * 0.05f + ratio + 0.5f;
            if (score > 90)
                p *= 0.5f;
            // Comes on top of the halving above 90, so a demand of 100 keeps a fortieth of p.
            if (score >= 100)
                p *= 0.05f;
            if (m_nReason == AI_REASON_COMBAT)
                p *= 0.25f;
            p += static_cast<float>(value - score) * 0.01f;
            if (static_cast<float>(score) < static_cast<float>(v) / 3.0f)
                p *= 2.0f;
            if (score < 1 && f < 60 && v > -10)
                p /= 20.0f;
        }
    } else if (score < 1) {
        // After more than a year without battle, an enemy who has lost no province except colonies
        // or to rebels is not worth fighting, and we accept.
        if (m2 > 12) {
            bool held = true;
            for (int id : t->m_ownedProvinces) {
                if (!CProvince::IsValidSlot(id))
                    continue;
                const CProvince* q = CProvince::GetProvince(id);
                if (q->IsColony())
                    continue;
                const CGXCountry* c = q->controller;
                if (c != t && !(c && c->GetCountryID() == CGXCountry::kRebels)) {
                    held = false;
                    break;
                }
            }
            if (held)
                return true;
        }
        if (f < 24 && ratio < 0.01f)
            return false;
        return !fightOn;
    } else if (v < 0) {
        if (!fightOn || m2 >= 2)
            return true;
        // We are behind and the enemy still concedes: a value of 3 is accepted on 3 draws in 10.
        return GameRand() % 10 < value;
    } else {
        // An offer above what we have earned counts by its score: 45 at v = 30 gives 0.45.
        // Otherwise length counts too: f = 24 and score 15 give 0.24 + 0.1 - 0.25, with 0.25 less
        // if we can fight on.
        if (score > v)
            p = static_cast<float>(score) / 100.0f;
        else
            p = static_cast<float>(f) * 0.01f + static_cast<float>(score) / 150.0f - 0.25f - (fightOn ? 0.25f : 0.0f);
        if (!fightOn)
            p += 0.5f;
        p += 0.05f * static_cast<float>(m2);
        if (m_nReason == AI_REASON_COMBAT) {
            p *= 0.25f;
            if (provinces == 0)
                p = 0.0f;
            if (f < 24)
                p = std::min(p, 0.02f);
        }
        if (v > 99 && provinces == 0)
            p = 0.0f;
    }

    if (m_nReason == AI_REASON_ALLY) {
        // The penalty fades with time: f = 3 takes off 0.6, f = 12 nothing.
        if (f < 12)
            p += static_cast<float>(12 - f) / -15.0f;
        if (Controlled(w) >= Owned(w))
            p -= 0.5f;
    }
    // A follower that has lost nothing and gains no land leaves peace to its leader.
    if (ratio < 0.001f && !weLead && provinces == 0)
        return false;
    if (AreWeWinningWar(*war) && demanding)
        p *= 0.1f;
    // A demand counts as negative, so offers and demands compare on one scale where higher is
    // better for us.
    const int s = demanding ? -score : score;
    if (!offer->annexation) {
        if (!offer->isBetter && s < m_nBestOfferScore && value >= m_nBestOfferValue && m2 < 4 && ratio < 0.66f)
            return false;
        // Recorded before the roll, so a refused offer still sets the mark for later ones and for
        // the budget in ConstructPeaceOffer. The earlier returns leave both marks alone.
        m_nBestOfferValue = std::max(m_nBestOfferValue, value);
        m_nBestOfferScore = std::max(m_nBestOfferScore, s);
    }
    if (offer->isBetter)
        p *= 3.0f;
    // With half as many revolts as provinces and p = 0.25, this is (0.05 + 0.25) * 100, about 30
    // percent.
    return RollAgainst((RevoltRatio(w) * 0.1f + p) * 100.0f);
}
