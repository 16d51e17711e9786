// The country object of a country no human plays, as the host holds it
// (every other machine holds a plain country for it). It is a full country
// and applies every event like one; on top of that it owns the root of the
// country's agent tree, the king, which it starts when the game starts and
// to whose pools it passes every gain of money, manpower and envoys. Offers
// and requests of other countries are answered at once by the king's
// ambassador for the offering country, through the same request operations
// a human player's answer uses; the monthly timer adds the computer's own
// initiatives (mission points, the defender of the faith, missionaries).
#pragma once

#include "nations/Country.h"

class CAIKing;
class CGXParser;

class CGXAI : public CGXCountry {
public:
    explicit CGXAI(CGXCountryID id);
    ~CGXAI() override;

    // --- life ------------------------------------------------------------------
    // Cancels the king (it removes itself through its kill event) and frees
    // every unit of the country from its agent.
    void Cleanup() override;
    // Starts the king, then the country's own start.
    int Init() override;
    // Deletes the whole agent tree at once; for the end of a game.
    void Shutdown() override;
    // Builds the computer player anew: the tree is deleted at once, a new
    // king made and started.
    virtual void RefreshCompletely();
    bool HasKing() const { return m_pKing != nullptr; }
    CAIKing* GetKing() const { return m_pKing; }
    // The country owns the king from now on (the previous one is deleted).
    void SetKing(CAIKing* king);
    // The wars that exist reach every subscribed agent as if just declared;
    // called once the game has started on the host.
    static void OnGameStarted();
    // Ends the notification service at the end of a game.
    static void TotalShutdown();
    // Set while the country shuts down or rebuilds its agent tree: plans
    // that go then give no units back to the king.
    bool IsShuttingDown() const { return m_bShuttingDown != 0; }
    void SetShuttingDown(bool on) { m_bShuttingDown = on ? 1 : 0; }

    // --- the country's operations, adapted ------------------------------------
    bool IsAI() const override { return true; }
    void CheckForReligionChange() override;
    int IsPossibleColonistDestination(int province) override;
    int IsPossibleTraderDestination(int province) override;
    void AddManPower(float amount) override;
    void AddMerchants(float amount) override;
    void AddColonists(float amount) override;
    void AddDiplomats(float amount) override;
    int DeleteUnit(const DynamicID& id) override;
    void AddLandArea(CGXLandArea& area) override;
    void RemoveLandArea(CGXLandArea& area) override;
    // A non-zero amount also reaches the king's money when toKing is set
    // and the king is active: a gain adds to it, a spending takes from it.
    void ChangeTreasury(float amount, bool toKing = true) override;
    void ConsiderCallAllies(CGXCountryID enemy, DynamicID first, DynamicID second, bool) override;

    // --- offers, requests and the month --------------------------------------
    int handleOfferTradeAgreement(CGXTwoCountryEvent* e) override;
    int handleOfferMilitaryAccess(CGXTwoCountryEvent* e) override;
    int handleAskExtendLoan(CGXLoanEvent* e) override;
    int handleOfferLoan(CGXLoanEvent* e) override;
    int handleOfferAnnexation(CGXAnnexationEvent* e) override;
    int handleOfferPeace(CGXPeaceOfferEvent* e) override;
    int handleInviteAlliance(CGXAllianceEvent* e) override;
    int handleAskJoinAlliance(CGXAllianceEvent* e) override;
    int handleRequestHonorAlliance(CGXHonorAllianceEvent* e) override;
    int handleDiplomaticRequest(CGXDipRequestEvent* e) override;
    int handleTimerMonth(CGXTimerEvent* e) override;
    // Held by the month walk: the initiatives, then the revolt step.
    void HostMonthStep() override;
    int handleSwitchAllegiance(CGXUnitEvent* e) override;
    int handleAskShareExplorationEvent(CGXCountryEvent* e) override;

    // Creation, annexation and break-up of countries: a unit that joined
    // the country goes to the king's army or fleet list, when there is an
    // active king.
    void ReportUnitToKing(CGXUnit* unit) override;

    // The chance in percent that the country refuses to repay the loan (-1
    // for the bank: always repaid).
    int GetLoanRefusalChance(const CGXLoan& loan) const;
    // The month's own initiatives: mission points, the claim to defend the
    // faith, a missionary (one draw shared by the first two, then one for
    // the missionary).
    void MonthlyInitiatives();
    // The religion the provinces' incomes and cultures favour, as the
    // country would take it (a protestant church in place of a reformed one
    // for a catholic country and the other way round); -1 when too few
    // countries hold it to follow.
    int ChooseReligion();

private:
    // The king when it is active, else null.
    CAIKing* ActiveKing() const;
    // The king's ambassador for the country when the king is active.
    class CAIAmbassador* AmbassadorFor(CGXCountryID country) const;
    // Every unit of the country leaves its agent (and, when `rejections`, is
    // forgotten by the agents that rejected it).
    void FreeUnits(bool rejections);
    // A new king for this country, registered.
    void MakeKing();
    // Money given to this country at once on every machine (income type 7).
    void GiveMoney(float amount);
    // The destination tests bound to parts of the world by country.
    bool IsPermittedDestination(int province) const;

    CAIKing* m_pKing = nullptr;
    int32_t m_bShuttingDown = 0;
};

// The weights of an action, as a block of "vp", "income" and "expense".
class CActionImportance {
public:
    // Reads up to the closing brace; answers 0, or -1 at the end of the
    // file. Any other key is the parse error "actionimportance : Unexpected
    // field".
    int ParseFields(CGXParser& parser);

    float vp = 0.0f;
    float income = 0.0f;
    float expense = 0.0f;
};

// The computer players' part of the game's assembly: the host makes a
// computer country for every slot the computer plays
// (CGXCountry::MakeComputerCountry), and the world's notifications reach
// the computer players (InstallComputerPlayerNotices).
void InstallComputerPlayers();
