// What the foreign minister and the diplomatic plans ask of the king's
// ambassador for a country, in one place: its values, its peace offers, its
// initiatives and the fields the minister keeps up to date. The game uses
// the forwarding set; a test installs its own set to script the answers.
#pragma once

#include <cstdint>

#include "ai/AITypes.h"

class CAIKing;
struct CAIAllianceTies;
class CDate;
class CGXWar;
class CGXPeaceOffer;
using CGXCountryID = int32_t;

class CAIEmbassyCalls {
public:
    virtual ~CAIEmbassyCalls() = default;

    // --- values ---------------------------------------------------------------
    // The enemy values of the king's country read `ties` until they are let
    // go (null): the caller holds them only while no alliance changes.
    void HoldTies(const CAIKing* king, const CAIAllianceTies* ties)
    {
        m_pTiesKing = ties ? king : nullptr;
        m_pTies = ties;
    }
    virtual float GetEnemyValue(CAIKing& king, CGXCountryID country);
    virtual float GetFriendValue(CAIKing& king, CGXCountryID country, CGXCountryID enemy);
    virtual bool IsCountryAlmostOccupied(CAIKing& king, CGXCountryID country);
    // Null when there is no ambassador or it offers nothing; the caller owns it.
    virtual CGXPeaceOffer* ConstructPeaceOffer(CAIKing& king, CGXCountryID country, CGXWar& war);

    // --- initiatives ------------------------------------------------------------
    virtual bool ConsiderOfferPeace(CAIKing& king, CGXCountryID country);
    virtual void DeclareWar(CAIKing& king, CGXCountryID country, AIReason reason);
    virtual void ConsiderRefuseTrade(CAIKing& king, CGXCountryID country);
    virtual void ConsiderAllowTrade(CAIKing& king, CGXCountryID country);
    virtual void ConsiderOfferRoyalMarriage(CAIKing& king, CGXCountryID country);
    virtual void ConsiderOfferVassalization(CAIKing& king, CGXCountryID country);
    virtual void ConsiderCancelVassalization(CAIKing& king, CGXCountryID country);
    virtual void ConsiderOfferAnnexation(CAIKing& king, CGXCountryID country);
    virtual void ConsiderCreateNewAlliance(CAIKing& king, CGXCountryID country);
    virtual void ConsiderInviteToAlliance(CAIKing& king, CGXCountryID country);
    virtual void ConsiderAskToJoinAlliance(CAIKing& king, CGXCountryID country);
    virtual void ConsiderLeaveAlliance(CAIKing& king, CGXCountryID country);
    virtual void ConsiderSendEconomicAid(CAIKing& king, CGXCountryID country);

    // --- fields -----------------------------------------------------------------
    // False when there is no ambassador (then `date` is left alone).
    virtual bool GetLastContact(CAIKing& king, CGXCountryID country, CDate& date);
    virtual void SetLastContact(CAIKing& king, CGXCountryID country, const CDate& date);
    virtual void SetReason(CAIKing& king, CGXCountryID country, AIReason reason);
    virtual void ResetBestOffer(CAIKing& king, CGXCountryID country);

private:
    const CAIKing* m_pTiesKing = nullptr;
    const CAIAllianceTies* m_pTies = nullptr;
};

// The set in use.
CAIEmbassyCalls& AIEmbassy();
// Installs a set (tests); null restores the game's own.
void SetAIEmbassy(CAIEmbassyCalls* calls);
