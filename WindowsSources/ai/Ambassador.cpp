#include "ai/Ambassador.h"

bool CAIAmbassador::Answer(const char* question)
{
    ++asked;
    lastQuestion = question;
    return standInAnswer;
}

void CAIAmbassador::Hear(const char* request, int32_t argument)
{
    ++requests;
    lastRequest = request;
    lastRequestArgument = argument;
}

bool CAIAmbassador::ShallWeAcceptLoan(int, int, CDate) { return Answer("ShallWeAcceptLoan"); }
bool CAIAmbassador::ShallWeAcceptTradeAgreement() { return Answer("ShallWeAcceptTradeAgreement"); }
bool CAIAmbassador::ShallWeAcceptMilitaryAccess() { return Answer("ShallWeAcceptMilitaryAccess"); }
bool CAIAmbassador::ShallWeAcceptAnnexation() { return Answer("ShallWeAcceptAnnexation"); }
bool CAIAmbassador::ShallWeExchangeDiscoveries() { return Answer("ShallWeExchangeDiscoveries"); }
bool CAIAmbassador::ShallWeAcceptPeaceOffer(DynamicID) { return Answer("ShallWeAcceptPeaceOffer"); }
bool CAIAmbassador::ShallWeAcceptDynastic(DynamicID) { return Answer("ShallWeAcceptDynastic"); }
bool CAIAmbassador::ShallWeAcceptVassalization(DynamicID) { return Answer("ShallWeAcceptVassalization"); }
bool CAIAmbassador::ShallWeAcceptMilitaryAllianceInvitation(DynamicID)
{
    return Answer("ShallWeAcceptMilitaryAllianceInvitation");
}
bool CAIAmbassador::ShallWeAllowToJoin(DynamicID) { return Answer("ShallWeAllowToJoin"); }
bool CAIAmbassador::ShallWeHonorAlliance(DynamicID, DynamicID, CGXCountryID) { return Answer("ShallWeHonorAlliance"); }

void CAIAmbassador::NotifyAskDeclareWar(CGXCountryID target) { Hear("NotifyAskDeclareWar", target); }
void CAIAmbassador::NotifyAskOfferPeace(CGXCountryID target) { Hear("NotifyAskOfferPeace", target); }
void CAIAmbassador::NotifyAskLeaveAreaAlone(int area) { Hear("NotifyAskLeaveAreaAlone", area); }
void CAIAmbassador::NotifyAskLeaveCountryAlone(CGXCountryID target) { Hear("NotifyAskLeaveCountryAlone", target); }
void CAIAmbassador::NotifyAskHoldArea(int area) { Hear("NotifyAskHoldArea", area); }
void CAIAmbassador::NotifyAskRefuseTrade(CGXCountryID target) { Hear("NotifyAskRefuseTrade", target); }
void CAIAmbassador::NotifyAskForLoan() { Hear("NotifyAskForLoan", 0); }
