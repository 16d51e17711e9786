// A country's diplomatic part: one relation record towards every country
// slot (record k concerns slot k) and the at-war flag. It answers the
// diplomatic questions the rest of the game asks about its country, from
// its own records and from the global lists of alliances, wars and peace
// offers; it keeps the records current every month and at game start, and
// reads and writes them as the country record's "diplomacy" block.
//
// It changes only through the country's handlers and the host's diplomacy
// server, so every machine holds the same state.
#pragma once

#include <cstdint>

#include "foundation/Script.h"
#include "session/Date.h"
#include "session/Identity.h"
#include "world/DipRelation.h"
#include "world/ObjectList.h"

class CGXParser;
class CGXCountry;
class CGXEvent;
class CGXAlliance;
class CGXWar;

using CGXCountryID = int32_t;
#include "nations/CountryList.h"

class CGXDiplomacy : public CGXObj, public CLScripter {
public:
    static constexpr int kSlots = 340;

    explicit CGXDiplomacy(CGXCountry* owner);
    ~CGXDiplomacy() override = default;
    CGXDiplomacy(const CGXDiplomacy&) = delete;
    CGXDiplomacy& operator=(const CGXDiplomacy&) = delete;

    CGXDipRelation& GetRelation(CGXCountryID id) { return relation[id]; }
    const CGXDipRelation& GetRelation(CGXCountryID id) const { return relation[id]; }

    // ------------------------------------------------ lifecycle and record
    // Every record belongs to the owner and concerns its own slot, value 0.
    void Init();
    // The "diplomacy" block: each "relation" block lands on the record of
    // the slot its tag names (slot 0 for a tag the table lacks); any other
    // plain statement is skipped.
    int ParseFields(CGXParser& parser) override;
    // One "relation" per slot holding a country whose record says anything:
    // a value other than 0, a trade refusal, a casus belli, and also a trade
    // agreement, military access, a warning or a guarantee, so that a
    // record at 0.0 keeps its agreements through a save.
    CLScript* GetScript() override { return static_cast<const CGXDiplomacy*>(this)->GetScript(); }
    CLScript* GetScript() const;
    void SetScript(CLScript*) override {}
    // Acts on the month (22) and the game start (80): expired casus belli
    // go, the permanent casus belli are reassessed, and the owner's record
    // towards itself is +200. At game start the at-war flag is recomputed
    // and, in a new game, every value is reconciled with the other side's.
    // Answers 0: the event stays free for the country's other parts.
    int Update(CGXEvent* event) override;
    // The at-war flag from the records of the existing countries.
    void Validate();
    void FixRelations();

    // ------------------------------------------- questions on the records
    bool HasTradeAgreementWith(CGXCountryID k) const { return Valid(k) && relation[k].trade != 0; }
    bool HasAccessWith(CGXCountryID k) const { return Valid(k) && relation[k].access != 0; }
    bool AmIWarnedBy(CGXCountryID k) const { return Valid(k) && relation[k].AmIWarned(); }
    bool AmIGuaranteeing(CGXCountryID k) const { return Valid(k) && relation[k].AmIGuaranteeing(); }
    bool AmIOfferingAlliance(CGXCountryID k) const { return Valid(k) && relation[k].offeringAlliance != 0; }
    bool AmIDeclaringWarUpon(CGXCountryID k) const { return Valid(k) && relation[k].declaringWar != 0; }
    bool DoWeHavePermanentCBAgainst(CGXCountryID k) const { return Valid(k) && relation[k].permanentCB != 0; }
    // The earliest expiry of a temporary casus belli against k; the year
    // 9999 date when there is none.
    CDate GetExpiryDateOfCB(CGXCountryID k) const;
    // With trade restrictions every other country is refused.
    bool AmIRefusingTrade(CGXCountryID k) const;
    // Whether k refuses us (k's restrictions or its record towards us).
    bool AmIRefusedTrade(CGXCountryID k) const;
    bool DoIRefuseAnyOneTrade() const;
    bool isAllianceValid(const CGXAlliance*) const { return true; }

    // ------------------------------------ questions on the global lists
    CGXAlliance* GetMilitaryAllianceWith(CGXCountryID k) const;
    bool DoWeHaveAMilitaryAlliance() const;
    DynamicID GetMilitaryAllianceID() const;
    DynamicID GetMilitaryAllianceID(CGXCountryID k) const;
    DynamicID GetVassalizationWith(CGXCountryID k) const;
    DynamicID GetDynasticAllianceWith(CGXCountryID k) const;
    CGXWar* GetWarWith(CGXCountryID k) const;
    DynamicID GetWarID(CGXCountryID k) const;
    // Gives the war GetWarWith(k) would give a new last battle date, for
    // each k of the list that has a country, in one walk of the war list.
    void SetLastBattleDateOfWarsWith(const CGXCountryList& others, const CDate& date) const;
    bool IsOurVassal(CGXCountryID k) const;
    bool AmIAVassal() const;
    CGXCountry* GetLordCountry() const;
    bool AreWeAllied(CGXCountryID k) const;
    // Whether a peace offer of that war lies between the two parties:
    // separate countries on both sides, whole alliances on both, or a
    // separate country against a whole alliance.
    bool DoesPeaceOfferExistBetween(const CGXCountryList& x, const CGXCountryList& y, const CGXID& war) const;
    bool DoesPeaceOfferExistBetween(const CGXAlliance& p, const CGXAlliance& q, const CGXID& war) const;
    bool DoesPeaceOfferExistBetween(const CGXCountryList& x, const CGXAlliance& q, const CGXID& war) const;

    // ---------------------------------------------------------- changes
    // Ends every dynastic alliance of the owner with k. While a walk holds
    // the alliance list, the alliance is only emptied: its own update drops
    // it when the walk is over. The flags of every country are rebuilt.
    void CancelDynasticAlliance(CGXCountryID k);
    // Asks to leave every alliance the owner shares with k.
    void CancelAlliances(CGXCountryID k);

    CGXCountry* owner;
    CGXDipRelation relation[kSlots];
    int32_t m_bAtWar = 0;  // some existing country's record says war

private:
    static bool Valid(CGXCountryID k) { return k >= 0 && k < kSlots; }
    CGXCountryID Self() const;
};
