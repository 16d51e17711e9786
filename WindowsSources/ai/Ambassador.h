// A computer country's standing view of one other country: the king holds
// one per real country slot, its own included. The foreign minister asks it
// how valuable that country is as an ally or how much of a target, whether
// we could fight it and what its provinces are worth in a peace; the offer
// handlers of the computer country ask it what to answer to that country's
// offers; and it decides when a diplomatic initiative towards the country is
// due, which then becomes one of the foreign minister's plans. A plain
// object: no identity, no ticks, no subscriptions. Host only.
#pragma once

#include <bitset>
#include <cstdint>

#include "ai/AITypes.h"
#include "ai/AmbassadorPlans.h"
#include "foundation/Date.h"
#include "foundation/GXID.h"

class CAIKing;
class CGXCountry;
class CGXWar;
class CGXPeaceOffer;
class CProvince;
using CGXCountryID = int32_t;

// The countries that share a military or a dynastic alliance with one
// country, as the enemy value asks it of each other country. A pass that
// values every country in turn, between whose values no alliance changes,
// finds them once for all: one walk of each kind of alliance instead of two
// walks a country.
struct CAIAllianceTies {
    static constexpr int kSlots = 340;
    CGXCountryID self = -1;
    std::bitset<kSlots> military;  // a military alliance holds both
    std::bitset<kSlots> dynastic;  // the first dynastic alliance holding both has an id
    // The ties of `us` now.
    void Find(const CGXCountry& us);
};

class CAIAmbassador {
public:
    CAIAmbassador(CAIKing& king, CGXCountryID country) : m_pKing(&king), m_nCountry(country) {}
    CAIAmbassador(const CAIAmbassador&) = delete;
    CAIAmbassador& operator=(const CAIAmbassador&) = delete;

    // --- life -----------------------------------------------------------------
    void Start() { m_nReason = AI_REASON_NONE; }
    // Our part in a known war with the country: attacker, leading or
    // following the defence. Keeps a reason already known.
    void DetermineReason();

    // --- values and judgements ------------------------------------------------
    // Whether a new initiative towards the country may be taken now: never
    // before a month (at war) or a year has passed since our last diplomat,
    // always after twice that, else on an even draw.
    bool TimeCheck();
    // A draw that succeeds the more often the better our relation (never
    // below -150).
    bool RelationCheck();
    // The country, absent when its slot is empty.
    CGXCountry* GetEmbassy() const;
    float GetLandPower() const;
    float GetNavalPower() const;
    float GetFinancialPower() const;
    bool CanWeFightOn() const;
    bool CouldWeWinAWar() const { return CanWeFightOn(); }
    bool IsCountryAlmostOccupied() const;
    bool ShallWeAcceptWarpactInvitation(DynamicID alliance) const;
    float GetUnFavorableFactor(CGXWar&) const { return 0.0f; }
    // A step of a / b from -7 to 7; 1 when b is 0.
    static int GetDivFactor(float a, float b);
    // The country as our ally against `enemy` (0: none); -1 for an ally
    // that cannot help.
    float GetFriendValue(CGXCountryID enemy);
    // How much we want to keep the peace with the country: low values mark
    // a target. Draws two numbers. `ties`, when given, are our own, found
    // since the last change of an alliance.
    float GetEnemyValue(const CAIAllianceTies* ties = nullptr);
    // Our score in the war against the country, -100 to 100.
    int GetOurWarScore(CGXWar& war) const;
    float GetFavorableFactor(CGXWar& war);
    // The worth of the province to `taker` in a peace, at least 1; -1 when
    // the taker could not hold it. `giving`: we would give it away.
    float GetProvinceValueForWar(CGXWar& war, CProvince& province, CGXCountry& taker, bool giving);
    bool IsProvinceAcceptable(CGXCountry* taker, CProvince& province) const;

    // --- answers to the country's offers (true: accept) -----------------------
    bool ShallWeAcceptTradeAgreement();
    bool ShallWeAcceptMilitaryAccess();
    bool ShallWeAcceptLoan(int amount, int interest, CDate due);
    bool ShallWeExchangeDiscoveries();
    bool ShallWeAcceptMilitaryAllianceInvitation(DynamicID alliance);
    bool ShallWeAcceptDynastic(DynamicID alliance);
    bool ShallWeAcceptVassalization(DynamicID alliance);
    bool ShallWeAcceptAnnexation();
    bool ShallWeAllowToJoin(DynamicID alliance);
    bool ShallWeHonorAlliance(DynamicID alliance, DynamicID war, CGXCountryID enemy);
    // What to demand of the country in a peace of ours.
    bool IsAccessGoodIdea() const;
    bool IsVassalGoodIdea() const;
    bool IsAnnexBetterThanVassal(CGXCountryID country);

    // --- war and peace --------------------------------------------------------
    bool AreWeWinningWar(CGXWar& war);
    // A new offer of ours to the country, owned by the caller; null when we
    // should not offer peace now.
    CGXPeaceOffer* ConstructPeaceOffer(CGXWar& war);
    // True when an offer-peace plan was proposed to the foreign minister.
    bool ConsiderOfferPeace();
    bool ShallWeAcceptPeaceOffer(DynamicID offer);
    bool IsPeaceBadForOurMission(CGXPeaceOffer* offer);

    // --- initiatives: each passing test proposes one diplomatic plan ----------
    void ConsiderOfferRoyalMarriage();
    void ConsiderCreateNewAlliance();
    void ConsiderInviteToAlliance();
    void ConsiderAskToJoinAlliance();
    void ConsiderOfferVassalization();
    void ConsiderOfferAnnexation();
    void ConsiderCancelRoyalMarriage();
    void ConsiderCancelVassalization();
    void ConsiderExchangeDiscoveries();
    void ConsiderAllowTrade();
    void ConsiderRefuseTrade();
    void ConsiderLeaveAlliance();
    void DeclareWar(AIReason reason);
    void ConsiderSendEconomicAid() {}

    // --- requests of the country (heard, nothing done) ------------------------
    void NotifyAskDeclareWar(CGXCountryID) {}
    void NotifyAskOfferPeace(CGXCountryID) {}
    void NotifyAskLeaveAreaAlone(int) {}
    void NotifyAskLeaveCountryAlone(CGXCountryID) {}
    void NotifyAskHoldArea(int) {}
    void NotifyAskRefuseTrade(CGXCountryID) {}
    void NotifyAskForLoan() {}

    // --- fields ---------------------------------------------------------------
    CAIKing& GetKing() const { return *m_pKing; }
    CGXCountryID GetCountry() const { return m_nCountry; }
    AIReason GetReason() const { return m_nReason; }
    void SetReason(AIReason reason) { m_nReason = reason; }
    const CDate& GetLastContact() const { return m_lastContact; }
    void SetLastContact(const CDate& date) { m_lastContact = date; }
    // The peace policy's memory of the current war with the country: the
    // best score and value of the country's offers; -100 and 0 when a war
    // begins (the foreign minister calls ResetBestOffer).
    int32_t GetBestOfferScore() const { return m_nBestOfferScore; }
    int32_t GetBestOfferValue() const { return m_nBestOfferValue; }
    void SetBestOfferScore(int32_t score) { m_nBestOfferScore = score; }
    void SetBestOfferValue(int32_t value) { m_nBestOfferValue = value; }
    void ResetBestOffer()
    {
        m_nBestOfferScore = -100;
        m_nBestOfferValue = 0;
    }

    // How many initiatives were proposed, and the last one's kind.
    int GetProposedCount() const { return m_nProposed; }
    AIInitiative GetLastProposed() const { return m_lastProposed; }

private:
    CGXCountry* Us() const;
    // Hands the initiative to the foreign minister as its plan; counts it.
    bool Propose(AIInitiative kind, AIReason reason = AI_REASON_NONE);

    int32_t m_nBestOfferScore = -100;
    int32_t m_nBestOfferValue = 0;
    CAIKing* m_pKing;
    CGXCountryID m_nCountry;
    AIReason m_nReason = AI_REASON_NONE;
    CDate m_lastContact;
    int m_nProposed = 0;
    AIInitiative m_lastProposed = AI_INITIATIVE_NONE;
};
