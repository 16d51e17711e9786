// The foreign minister of a computer country W: on its own ticks it picks
// W's worst enemy, prepares and declares wars, seeks peace, alliances,
// marriages, vassals and annexations and improves relations; it reacts to
// the router's diplomatic news. Whom to approach it decides itself; each
// approach goes to the ambassador for that country, whose initiative makes
// the diplomatic plan. It owns the diplomatic plans, kept as its sub-agents
// in priority order, and ages and trims them on every tick. Host only.
#pragma once

#include "ai/Plan.h"
#include "nations/CountryList.h"

class CGXAlliance;
class CGXCountry;
class CProvince;

class CAIForeignMinister : public CAIMinister {
public:
    // A plan older than this many days is given up.
    static constexpr int kPlanMaxAgeDays = 300;
    // No more plans than this survive a tick.
    static constexpr int kMaxPlans = 3;

    explicit CAIForeignMinister(CAIKing& king);
    ~CAIForeignMinister() override;

    const char* GetName() const override { return "Foreign Minister"; }

    // --- life -------------------------------------------------------------
    void Start() override;
    void Cleanup() override;
    void NotifyTick(int value) override;
    void SetNextTick();
    // Adopts or discards the plan; owns it either way.
    void ProposePlan(CAIPlan* plan) override;

    // --- enemies and war ----------------------------------------------------
    CGXCountryID DetermineEnemies();
    CGXCountryID GetMainEnemy() const { return m_nMainEnemy; }
    CGXCountryList& GetEnemyList() { return m_enemyList; }
    bool IsEnemy(CGXCountryID id) const;
    bool WeHaveCB(CGXCountryID id) const;
    bool IsPossibleAgainst(CGXCountryID id);
    bool AreWePreparedForWar(CGXCountryID id);
    bool WeCanFightTheirAllies(CGXCountryID id);
    bool IsTroopsAtBorder(CGXCountryID id);
    bool HasReserves();
    void PrepareForWar();
    void GoToWar(CGXCountryID id);
    // True when an offer of peace was proposed.
    bool CheckOfferPeace();

    // --- alliances, marriages, vassals, relations ---------------------------
    CGXCountryID GetBestAllyForUs();
    CGXCountryID GetBestUnAlliedFriend();
    CGXCountryID GetBestVassalTarget();
    void CreateRoyalMarriages();
    void CreateVassalizations();
    void CreateAnnexations();
    void ImproveOurMilitaryAlliance();
    void BoostRelation(CGXCountryID id);
    void GetExtraAccess();
    void CoordinateTradePolicies();
    void SendEconomicAid();

    // --- the router's news ----------------------------------------------------
    void NotifyBattleResult(CGXCountryID, CGXCombat&, GXBattleResultType) override {}
    void NotifyHostileMovement(CGXCountry& a, CGXCountry& b, CProvince& p, float f) override;
    void NotifyProvinceControllerChanged(CGXCountry& y, CProvince& p) override;
    void NotifyRevoltOccurred(CProvince& p) override;
    void NotifyCBRecieved(CGXCountry& a, CGXCountry& b) override;
    void NotifyTradeRefusal(CGXCountry& a, CGXCountry& b) override;
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    void NotifyReligionChanged(CGXCountry& y) override;
    void NotifyJoinAlliance(CGXCountry&, CGXAlliance&) override {}
    void NotifyLeftAlliance(CGXCountry& y, CGXAlliance& l) override;
    void NotifyRoyalMarriage(CGXCountry&, CGXCountry&) override {}
    void NotifyRoyalMarriageCancelled(CGXCountry&, CGXCountry&) override {}
    void NotifyVassalization(CGXCountry&, CGXCountry&) override {}
    void NotifyVassalizationCancelled(CGXCountry&, CGXCountry&) override {}
    void NotifyColonialAction(CGXCountry& y, CProvince& p) override;
    void NotifyMerchantPlacement(CGXCountry& y, CProvince& p) override;
    void NotifyDiplomatSent(int slot) override;
    void NotifyDiplomatNotSent(int) override {}

    // The router types the minister subscribes to, in their order.
    static const CAINotificationType kSubscriptions[16];

private:
    CGXCountry& Us() const;
    // The war reaction: war on X when X is our enemy and we are ready.
    void WarReaction(CGXCountryID id);
    // Makes the plan of the kind for the target, under this minister.
    template <class Plan>
    Plan* MakePlan(CGXCountryID target);

    CGXCountryID m_nMainEnemy = 0;
    // Countries treated as enemies besides the main one; nothing adds to it.
    CGXCountryList m_enemyList;
};
