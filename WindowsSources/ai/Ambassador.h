// A computer country's standing view of one other country: the king holds
// one per real country slot, its own included. The offer handlers of the
// computer country ask the ambassador of the offering country what to
// answer, and pass it the requests that country makes. A plain object: no
// identity, no ticks, no subscriptions.
#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/GXID.h"

class CAIKing;
using CGXCountryID = int32_t;

// seam: ambassador -- the judgements of the other country are not built
// yet: every question is answered with the stand-in answer, no (false)
// unless a test sets it, and every request is only counted. The country's
// offer handlers already ask through these operations.
class CAIAmbassador {
public:
    CAIAmbassador(CAIKing& king, CGXCountryID country) : m_pKing(&king), m_nCountry(country) {}
    CAIAmbassador(const CAIAmbassador&) = delete;
    CAIAmbassador& operator=(const CAIAmbassador&) = delete;

    void Start() { m_nReason = 0; }

    // --- answers to offers ---------------------------------------------------
    bool ShallWeAcceptLoan(int amount, int interest, CDate due);
    bool ShallWeAcceptTradeAgreement();
    bool ShallWeAcceptMilitaryAccess();
    bool ShallWeAcceptAnnexation();
    bool ShallWeExchangeDiscoveries();
    bool ShallWeAcceptPeaceOffer(DynamicID offer);
    bool ShallWeAcceptDynastic(DynamicID alliance);
    bool ShallWeAcceptVassalization(DynamicID alliance);
    bool ShallWeAcceptMilitaryAllianceInvitation(DynamicID alliance);
    bool ShallWeAllowToJoin(DynamicID alliance);
    bool ShallWeHonorAlliance(DynamicID alliance, DynamicID war, CGXCountryID enemy);

    // --- requests of the other country ---------------------------------------
    void NotifyAskDeclareWar(CGXCountryID target);
    void NotifyAskOfferPeace(CGXCountryID target);
    void NotifyAskLeaveAreaAlone(int area);
    void NotifyAskLeaveCountryAlone(CGXCountryID target);
    void NotifyAskHoldArea(int area);
    void NotifyAskRefuseTrade(CGXCountryID target);
    void NotifyAskForLoan();

    CAIKing& GetKing() const { return *m_pKing; }
    CGXCountryID GetCountry() const { return m_nCountry; }
    int32_t GetReason() const { return m_nReason; }
    void SetReason(int32_t reason) { m_nReason = reason; }

    // The stand-in's answer and its record: how many questions it was
    // asked, the last question's name, how many requests it heard, the
    // last request's name and its argument.
    bool standInAnswer = false;
    int asked = 0;
    const char* lastQuestion = "";
    int requests = 0;
    const char* lastRequest = "";
    int32_t lastRequestArgument = 0;

private:
    bool Answer(const char* question);
    void Hear(const char* request, int32_t argument);

    CAIKing* m_pKing;
    CGXCountryID m_nCountry;
    int32_t m_nReason = 0;
    CDate m_lastContact;
};
