/*
 * Gives callers one replaceable set of embassy calls, reached through AIEmbassy(). Each method of
 * the built-in set takes a king and a country, looks the ambassador up anew through At, and passes
 * the call on, so no ambassador pointer is kept here between calls.
 */
#include "ai/ForeignMinisterAmbassador.h"

#include "ai/Ambassador.h"
#include "ai/King.h"
#include "foundation/Date.h"
#include "world/PeaceOffer.h"

// The game's set forwards each call to the king's ambassador for the
// country; without one a value is 0, nothing is offered and nothing taken.

namespace {

CAIEmbassyCalls gGameEmbassy;
// Never null: it starts at the built-in set and SetAIEmbassy swaps a null for that set, so
// AIEmbassy can dereference it unchecked.
CAIEmbassyCalls* gpEmbassy = &gGameEmbassy;

}  // namespace

CAIEmbassyCalls& AIEmbassy() { return *gpEmbassy; }

// Null brings the built-in set back. The pointer is kept but not owned, so a custom set must
// outlive its time as the installed one.
void SetAIEmbassy(CAIEmbassyCalls* calls) { gpEmbassy = calls ? calls : &gGameEmbassy; }

namespace {

CAIAmbassador* At(CAIKing& king, CGXCountryID country) { return king.GetAmbassador(country); }

}  // namespace

float CAIEmbassyCalls::GetEnemyValue(CAIKing& king, CGXCountryID country)
{
    CAIAmbassador* a = At(king, country);
    // The ties are handed over only for the king they were set for, compared by address; with ties
    // held for king A, a question for king B passes null.
    return a ? a->GetEnemyValue(m_pTiesKing == &king ? m_pTies : nullptr) : 0.0f;
}

float CAIEmbassyCalls::GetFriendValue(CAIKing& king, CGXCountryID country, CGXCountryID enemy)
{
    CAIAmbassador* a = At(king, country);
    return a ? a->GetFriendValue(enemy) : 0.0f;
}

bool CAIEmbassyCalls::IsCountryAlmostOccupied(CAIKing& king, CGXCountryID country)
{
    CAIAmbassador* a = At(king, country);
    return a && a->IsCountryAlmostOccupied();
}

CGXPeaceOffer* CAIEmbassyCalls::ConstructPeaceOffer(CAIKing& king, CGXCountryID country, CGXWar& war)
{
    CAIAmbassador* a = At(king, country);
    return a ? a->ConstructPeaceOffer(war) : nullptr;
}

bool CAIEmbassyCalls::ConsiderOfferPeace(CAIKing& king, CGXCountryID country)
{
    CAIAmbassador* a = At(king, country);
    // False covers both a missing ambassador and one that declines.
    return a && a->ConsiderOfferPeace();
}

void CAIEmbassyCalls::DeclareWar(CAIKing& king, CGXCountryID country, AIReason reason)
{
    if (CAIAmbassador* a = At(king, country))
        a->DeclareWar(reason);
}

// One name serves for both the set's method and the ambassador's, so the two must match. It fits
// only calls without further arguments, and a result would be dropped.
#define VT2_FORWARD_INITIATIVE(name)                                       \
    void CAIEmbassyCalls::name(CAIKing& king, CGXCountryID country)        \
    {                                                                      \
        if (CAIAmbassador* a = At(king, country))                          \
            a->name();                                                     \
    }
VT2_FORWARD_INITIATIVE(ConsiderRefuseTrade)
VT2_FORWARD_INITIATIVE(ConsiderAllowTrade)
VT2_FORWARD_INITIATIVE(ConsiderOfferRoyalMarriage)
VT2_FORWARD_INITIATIVE(ConsiderOfferVassalization)
VT2_FORWARD_INITIATIVE(ConsiderCancelVassalization)
VT2_FORWARD_INITIATIVE(ConsiderOfferAnnexation)
VT2_FORWARD_INITIATIVE(ConsiderCreateNewAlliance)
VT2_FORWARD_INITIATIVE(ConsiderInviteToAlliance)
VT2_FORWARD_INITIATIVE(ConsiderAskToJoinAlliance)
VT2_FORWARD_INITIATIVE(ConsiderLeaveAlliance)
VT2_FORWARD_INITIATIVE(ConsiderSendEconomicAid)
#undef VT2_FORWARD_INITIATIVE

bool CAIEmbassyCalls::GetLastContact(CAIKing& king, CGXCountryID country, CDate& date)
{
    CAIAmbassador* a = At(king, country);
    // On false, date keeps its old value, so callers must test the result before reading it.
    if (!a)
        return false;
    date = a->GetLastContact();
    return true;
}

void CAIEmbassyCalls::SetLastContact(CAIKing& king, CGXCountryID country, const CDate& date)
{
    // Without an ambassador the date is dropped silently.
    if (CAIAmbassador* a = At(king, country))
        a->SetLastContact(date);
}

void CAIEmbassyCalls::SetReason(CAIKing& king, CGXCountryID country, AIReason reason)
{
    if (CAIAmbassador* a = At(king, country))
        a->SetReason(reason);
}

void CAIEmbassyCalls::ResetBestOffer(CAIKing& king, CGXCountryID country)
{
    if (CAIAmbassador* a = At(king, country))
        a->ResetBestOffer();
}
