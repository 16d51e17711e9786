// Merchants and centres of trade: where a merchant may go, its price and
// journey, its arrival (placed, failed, or first pushing a rival out), the
// loss of a level, new and removed centres, and trade restrictions. The
// sender draws the merchant's outcome; the rivalry at arrival is drawn on
// the host alone and travels in its events.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "nations/Country.h"
#include "foundation/Random.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "world/Notices.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/DipRelation.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

// Carries a merchant from sending to outcome through a chain of events on CGXCountry.
// handleSendMerchant books the journey in the centre's record and, on the host, schedules the
// arrival; handleReqMerchantSuccess checks it once more there and sends out the event that
// handleExecMerchantSuccess applies. When a rival has to be pushed out, the host picks one and the
// result goes to that rival's handleLoseTradeLevel. The shared state is the CGXCOT: a record for
// each country, created on demand, and totalLevel, which the rules read and which must be
// recalculated after a level changes.
constexpr int kMsgMerchantPlaced = 20, kMsgMerchantFailed = 21, kMsgLevelLost = 22, kMsgRivalPushedOut = 23,
              kMsgMonopoly = 35, kMsgMonopolyOther = 36;
constexpr int kExpenseMerchants = 8;
// A count above 100 is no real count: handleExecMerchantSuccess turns it into a single pass, so
// even when god mode doubles 255 to 510 the follow-up still runs once.
constexpr int kFollowUpPasses = 255;
constexpr int kContinentAmerica = 1, kContinentEurope = 2;
constexpr int kMaxCentreLevel = 20;
constexpr int kMercantilism = 3;

CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

CGXCOT* CentreOf(int province)
{
    const CProvince* p = MapProvince(province);
    return p ? p->cot : nullptr;
}

int LevelIn(const CGXCOT& q, CGXCountryID id)
{
    const CGXCOTMerchant* m = q.GetMerchant(id);
    return m ? static_cast<int>(m->GetLevel()) : 0;
}

// Stores the record without looking at what the slot held, so both callers first make sure that
// GetMerchant gave null. handleLoseTradeLevel deletes the record when its level falls below 1.
CGXCOTMerchant* MakeRecord(CGXCOT& q, CGXCountryID id, float level)
{
    auto* m = new CGXCOTMerchant;
    m->SetCountryID(id);
    m->SetLevel(level);
    q.merchants[id] = m;
    return m;
}

const char* ProvinceName(int province)
{
    CProvince* p = MapProvince(province);
    return p ? p->GetName() : "";
}

bool LocalPlayerKnows(int province)
{
    if (!LocalPlayer::Country() || !MapProvince(province))
        return false;
    const CGXCountryID self = LocalPlayer::Country()->GetCountryID();
    return self >= 0 && self < CProvince::kCountries && CProvince::GetProvince(province)->discoveredBy[self] != 0;
}

// Posts a closing event for a merchant who could not push a rival out. With success 0 it can
// neither place a level nor take one from a rival, so it ends as a failure.
void FollowUp(CGXCountry& c, int province)
{
    auto* e = new CGXMerchantEvent(_CGXEVT_EXEC_MERCHANT_SUCCESS_, c.GetID());
    CGXMerchantEventData& d = *e->GetData();
    d.province = province;
    d.success = 0;
    d.count = kFollowUpPasses;
    d.country = c.GetCountryID();
    PostGlobalEvent(e);
}

}  // namespace

// ---------------------------------------------------------- price and time

bool CGXCountry::IsRefusingTradeWith(CGXCountryID id) const
{
    return AmIRefusingTrade(id) || (m_bTradeRestrictions != 0 && id != GetCountryID() && id >= 0 && id < kSlots);
}

bool CGXCountry::IsRefusedTradeBy(CGXCountryID id) const
{
    const CGXCountry* other = AtSlot(id);
    return (other && other != this && other->m_bTradeRestrictions != 0) || AmIRefusedTrade(id);
}

CDate CGXCountry::GetMerchantTime(int) { return CDate(0, 1, 0); }

// Adds up points and takes a third of them. Take a computer country with ADM 5, no climate
// surcharge and a capital in the same region and continent. A foreign centre costs it 5 + 7 + 10 =
// 22 points; at modifier 1 and no inflation that is 22 / 3, cut to 7. The capital's own centre, if
// foreign, gives 5 + 7 / 3 + 1 = 8 points and a price of 2.
float CGXCountry::GetMerchantCost(int province)
{
    const CProvince* p = MapProvince(province);
    if (!p)
        return 0.0f;
    const int m = 10 - GetADM();
    const int d = p->climate == 4 || p->climate == 6 ? 25 : 0;
    const CProvince* capital = GetCapitalProvince();
    const int e = d + (capital && capital->continent == p->continent ? 5 : 30);
    const int f = e + (capital && capital->region == p->region ? 2 : 5);
    int v;
    if (p->owner == this)
        v = m + f;
    else if (capital && capital->cot && capital->cot->location == province)
        v = m + f / 3 + 1;
    else
        v = m + f + 10;
    if (IsHumanPlayed())
        v += GetDifficulty() - 2;
    // The floor of 2 is set before the policy modifier and inflation, so a modifier under 1 can
    // still bring the final price below 2.
    const float cost = std::max(2.0f, static_cast<float>(v) / 3.0f);
    const float inflation = GetInflation();
    return std::trunc(cost * m_pPolicy->GetMerchantCostModifier() * (1.0f + inflation));
}

// ------------------------------------------------------------- the rules

int CGXCountry::CanWeCompeteInTradeZoneAgainst(int province, CGXCountryID other) const
{
    const CGXCOT* q = CentreOf(province);
    if (!q || other == GetCountryID() || other < 0 || other >= kSlots || !q->GetMerchant(other))
        return 0;
    return m_pDiplomacy->GetRelation(other).trade == 0 ? 1 : 0;
}

// Tells whether a new merchant has to fight for a place instead of taking a free one. A full
// centre, at 20, is contested whoever holds it, and one below 7 is not. In between there must be a
// rival with a level and no trade flag towards us. Then a level 6 of our own is enough, a level
// below 5 is not, and with level 5 or no record it depends on another country holding 6.
int CGXCountry::CanWeCompeteInTradeZone(int province) const
{
    const CGXCOT* q = CentreOf(province);
    if (!q)
        return 0;
    if (q->totalLevel >= kMaxCentreLevel)
        return 1;
    if (q->totalLevel < 7)
        return 0;
    const CGXCountryID self = GetCountryID();
    bool rival = false;
    for (CGXCountryID i = 0; i < kSlots && !rival; ++i)
        if (i != self)
            if (const CGXCOTMerchant* m = q->GetMerchant(i); m && m->GetLevel() > 0.0f)
                rival = m_pDiplomacy->GetRelation(i).trade == 0;
    if (!rival)
        return 0;
    if (q->GetMerchant(self)) {
        const int own = LevelIn(*q, self);
        if (own == 6)
            return 1;
        if (own < 5)
            return 0;
    }
    for (CGXCountryID i = 0; i < kSlots; ++i)
        if (LevelIn(*q, i) == 6)
            return 1;
    return 0;
}

int CGXCountry::IsPossibleMerchantDestination(int province)
{
    CProvince* p = MapProvince(province);
    const CGXCountryID self = GetCountryID();
    if (!p || !p->discoveredBy[self] || !p->cot)
        return 0;
    const CGXCOT& q = *p->cot;
    if (m_nCoastalCities == 0 && p->owner != this) {
        const CProvince* capital = GetCapitalProvince();
        if (!capital || capital->continent != p->continent)
            return 0;
    }
    if (!p->owner)
        return 0;
    // The embargo that counts is that of the owner of the centre's home province, who need not be
    // the owner of the province asked about.
    if (const CProvince* home = MapProvince(q.location); home && home->owner &&
                                                          IsRefusedTradeBy(home->owner->GetCountryID()))
        return 0;
    const CGXCOTMerchant* own = q.GetMerchant(self);
    // Without the monopoly technology a country stops at level 5, since one more merchant would
    // make the sixth.
    if (!m_pTechnology->MayMonopoly() && own && own->GetLevel() > 4.0f && own->GetLevel() < 6.0f)
        return 0;
    if (CanWeCompeteInTradeZone(province))
        return 1;
    return !own || own->GetLevel() < 6.0f ? 1 : 0;
}

int CGXCountry::CanWeSendMerchants(int province)
{
    if (!m_pTechnology->MayPlaceMerchant() || IsPossibleMerchantDestination(province) != 1)
        return 0;
    const CGXCOT& q = *CentreOf(province);
    const CGXCOTMerchant* own = q.GetMerchant(GetCountryID());
    bool ok = !own || own->enRoute.GetSize() < 6;
    if (m_fTreasury < GetMerchantCost(province) || m_fMerchants < 1.0f)
        ok = false;
    // Levels held plus merchants on the way. The sum matters only in a centre with a monopoly and
    // no open competition, where it must stay under 5: level 3 with one travelling passes, with
    // two it does not.
    const int k = own ? static_cast<int>(static_cast<float>(own->enRoute.GetSize()) + own->GetLevel()) : 0;
    if (CanWeCompeteInTradeZone(province) || !q.HasAMonopoly())
        return ok ? 1 : 0;
    return ok && q.totalLevel != kMaxCentreLevel && k < 5 ? 1 : 0;
}

// ------------------------------------------------------------ the journey

int CGXCountry::handleSendMerchant(CGXMerchantEvent* e)
{
    const CGXMerchantEventData& d = *e->GetData();
    CGXCOT* q = CentreOf(d.province);
    if (!q)
        return 3;
    const CGXCountryID self = GetCountryID();
    // A first merchant needs somewhere to keep its journey, so a record at level 0 is made before
    // anything has arrived.
    CGXCOTMerchant* own = q->GetMerchant(self);
    if (!own)
        own = MakeRecord(*q, self, 0.0f);
    auto* travelling = new CGXCOTEnRoute;
    travelling->destination = q->location;
    travelling->country = self;
    travelling->success = d.success != 0 ? 1 : 0;
    travelling->arrival = d.arrival;
    own->enRoute.Append(travelling);
    auto* pay = new CGXMoneyEvent(_CGXEVT_LOSEMONEY_, GetID());
    pay->GetData()->amount = std::trunc(d.cost);
    pay->GetData()->reason = kExpenseMerchants;
    ProcessLocalEvent(pay);
    // The host alone keeps the timer; the other machines learn of the arrival from the event it
    // sends out.
    if (CGXGame::IsHost()) {
        auto* arrive = new CGXMerchantEvent(_CGXEVT_REQ_MERCHANT_SUCCESS_, GetID());
        CGXMerchantEventData& a = *arrive->GetData();
        a.province = q->location;
        a.arrival = d.arrival;
        a.success = d.success != 0 ? 1 : 0;
        a.count = d.count;
        a.country = self;
        ScheduleLocalEvent(arrive, d.arrival);
    }
    RefreshWindows();
    return 3;
}

int CGXCountry::handleReqMerchantSuccess(CGXMerchantEvent* e)
{
    if (!CGXGame::IsHost())
        return 3;
    const CGXMerchantEventData& d = *e->GetData();
    auto* exec = new CGXMerchantEvent(_CGXEVT_EXEC_MERCHANT_SUCCESS_, GetID());
    CGXMerchantEventData& x = *exec->GetData();
    x.province = d.province;
    x.arrival = d.arrival;
    x.success = d.success;
    x.count = d.count;
    x.country = GetCountryID();
    // The level may have grown during the journey. Two merchants sent at level 4 by a country
    // without the monopoly technology show it: the first makes level 5, and the second is turned
    // into a failure here.
    if (const CGXCOT* q = CentreOf(d.province))
        if (const CGXCOTMerchant* own = q->GetMerchant(GetCountryID());
            own && own->GetLevel() > 4.0f && !m_pTechnology->MayMonopoly())
            x.success = 0;
    ProcessGlobalEvent(exec);
    return 3;
}

// Returns the slot to push out, or 0 for nobody. In a full centre a level 6 holder without a trade
// flag is taken at once; otherwise each other country with a level gets a score and the highest
// wins, the lower slot on a tie. The scores hold random numbers, so the caller lets only the host
// get this far.
CGXCountryID CGXCountry::ChooseTradeRival(CGXCOT& q)
{
    const CGXCountryID self = GetCountryID();
    if (q.totalLevel >= kMaxCentreLevel) {
        for (CGXCountryID i = kSlots - 1; i >= 0; --i)
            if (i != self && LevelIn(q, i) == 6) {
                if (m_pDiplomacy->GetRelation(i).trade == 0)
                    return i;
                break;
            }
    }
    CGXCountryID best = 0;
    int bestScore = -100;
    for (CGXCountryID i = 0; i < kSlots; ++i) {
        const CGXCOTMerchant* m = q.GetMerchant(i);
        CGXCountry* other = AtSlot(i);
        if (i == self || !m || m->GetLevel() <= 0.0f || !other)
            continue;
        const CGXDipRelation& rel = m_pDiplomacy->GetRelation(i);
        // A worked score at peace: a draw of 10 gives 60, level 3 adds 9 and the missing alliance
        // 5, making 74. With the same religion and no embargo, an ADM of 6 and two yearly
        // merchants bring it to 74 - 6 + 10 - 6 = 72. Trade efficiency of zero and mercantilism of
        // 5 on both sides leave it there.
        int s = static_cast<int>(GameRand() % 25) + (rel.atWar ? 70 : 50);
        s += 3 * static_cast<int>(m->GetLevel());
        if (IsRefusedTradeBy(i))
            s += 20;
        if (IsRefusingTradeWith(i))
            s += 30;
        if (!IsAllied(i))
            s += 5;
        if (other->GetReligion() != GetReligion())
            s += 20;
        s = s - other->GetADM() + 10 - 3 * static_cast<int>(other->GetYearlyMerchants());
        s = static_cast<int>(static_cast<float>(s) + 20.0f * GetTradeEfficiency());
        s = static_cast<int>(static_cast<float>(s) - 20.0f * other->GetTradeEfficiency());
        s = s - GetPolicy(kMercantilism) + 10 - other->GetPolicy(kMercantilism);
        // Rivals without a trade flag score at least 1 and those with one get 0, so a trade
        // partner comes out only when there is nobody else.
        s = std::max(1, s);
        if (rel.trade)
            s = 0;
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return best;
}

int CGXCountry::handleExecMerchantSuccess(CGXMerchantEvent* e)
{
    const CGXMerchantEventData& d = *e->GetData();
    CGXCOT* q = CentreOf(d.province);
    if (!q)
        return 3;
    const CGXCountryID self = GetCountryID();
    const int centre = q->location;
    int passes = d.count * (m_bGodMode ? 2 : 1);
    if (CGXCOTMerchant* own = q->GetMerchant(self); own && passes > 0)
        own->DelEnRoute();
    if (passes > 100)
        passes = 1;
    const int noted = LevelIn(*q, self);
    auto fail = [&] {
        if (IsLocal())
            gMessageHandler.ShowMessage(kMsgMerchantFailed, self, "", ProvinceName(centre));
    };
    for (int pass = 0; pass < passes; ++pass) {
        if (!CanWeCompeteInTradeZone(centre)) {
            q->ChangeStagnation(-0.005f);
            if (d.success == 0 || (q->HasAMonopoly() && noted > 4) || q->totalLevel > 19) {
                fail();
                continue;
            }
            const CProvince* capital = GetCapitalProvince();
            const CProvince* home = MapProvince(centre);
            if (capital && home && capital->continent == kContinentAmerica && home->continent == kContinentEurope)
                ++m_nWhiteman;
            if (IsLocal())
                gMessageHandler.ShowMessage(kMsgMerchantPlaced, self, "", ProvinceName(centre));
            CGXCOTMerchant* own = q->GetMerchant(self);
            if (!own) {
                // The record made at sending can be gone by now, as handleLoseTradeLevel deletes
                // it when a rival takes the last level; the merchant then starts a new one at 1.
                MakeRecord(*q, self, 1.0f);
            } else if (own->GetLevel() >= 6.0f) {
                ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_GET_MERCHANT_, GetID()));
            } else {
                own->SetLevel(own->GetLevel() + 1.0f);
                if (own->GetLevel() > 5.0f) {
                    if (IsLocal())
                        gMessageHandler.ShowMessage(kMsgMonopoly, self, "", ProvinceName(centre));
                    else if (LocalPlayerKnows(m_nCapital))
                        gMessageHandler.ShowMessage(kMsgMonopolyOther, self, "", GetName(), ProvinceName(centre));
                }
            }
            q->CalculateTotalLevel();
            m_baseVP.Add(BVP_ECO, 0.05f);
            // The owner of the centre learns where the merchant came from.
            // Every machine runs this step, so each applies it only locally.
            if (home && home->owner && CProvince::IsMapProvince(m_nCapital) &&
                !CProvince::GetProvince(m_nCapital)->discoveredBy[home->owner->GetCountryID()]) {
                auto* learn = new CGXProvEvent(_CGXEVT_DISCOVERPROVINCE_, home->owner->GetID());
                learn->GetData()->province = m_nCapital;
                ProcessLocalEvent(learn);
            }
            continue;
        }
        if (!CGXGame::IsHost())
            continue;
        const CGXCountryID rival = ChooseTradeRival(*q);
        if (d.success == 0) {
            fail();
            continue;
        }
        if (rival == 0) {
            FollowUp(*this, centre);
            continue;
        }
        CGXCountry* r = AtSlot(rival);
        // Example with equal trade efficiency: stability 2 against 0, ADM 7 against 5 and
        // mercantilism 3 against 5 give 2 + 2 - 3 + 5 + 60 = 66. A bad boy value of 10 takes off 2
        // unless we control the centre, and refusing trade with the rival adds 15, for 79.
        int w = 50 * static_cast<int>(GetTradeEfficiency() - r->GetTradeEfficiency()) +
                (GetStability() - r->GetStability()) + (GetADM() - r->GetADM()) - GetPolicy(kMercantilism) +
                r->GetPolicy(kMercantilism) + 60;
        const CProvince* home = MapProvince(centre);
        if (!home || home->controller != this)
            w = static_cast<int>(static_cast<float>(w) - m_fBadBoy / 5.0f);
        if (IsRefusingTradeWith(rival))
            w += 15;
        const int result = CGXCoS::Get(w);
        // A result below 2 is a lost contest. The tutorial ignores it, so there the rival gives
        // way each time.
        if (result < 2 && !CGXGame::IsTutorial()) {
            FollowUp(*this, centre);
            continue;
        }
        auto* loss = new CGXCompetitionEvent(_CGXEVT_LOSE_TRADELEVEL_, r->GetID());
        CGXCompetitionEventData& c = *loss->GetData();
        c.province = centre;
        c.amount = 0.0f;
        c.date = CDate();
        c.country = rival;
        c.competitor = self;
        ProcessGlobalEvent(loss);
    }
    CheckMissions(4);
    if (CProvince* home = MapProvince(centre))
        CGXNotices::NotifyMerchantPlacement(*this, *home);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleLoseTradeLevel(CGXCompetitionEvent* e)
{
    const CGXCompetitionEventData& d = *e->GetData();
    CGXCOT* q = CentreOf(d.province);
    if (!q)
        return 3;
    const CGXCountryID self = GetCountryID();
    const CGXCountryID winner = d.competitor;
    if (CGXCOTMerchant* own = q->GetMerchant(self)) {
        own->SetLevel(own->GetLevel() - 1.0f);
        const CGXCountry* w = AtSlot(winner);
        const char* winnerName = w ? w->GetName() : "";
        if (IsLocal()) {
            char level[16];
            std::snprintf(level, sizeof level, "%d", static_cast<int>(own->GetLevel()));
            gMessageHandler.ShowMessage(kMsgLevelLost, self, "", ProvinceName(q->location), winnerName, level,
                                        q->location);
        } else if (LocalPlayer::Is(w)) {
            gMessageHandler.ShowMessage(kMsgRivalPushedOut, winner, "", ProvinceName(q->location), GetName());
        }
        // The messages come first because they still read the level. The slot is cleared along
        // with the record so that later lookups find nothing rather than freed memory.
        if (own->GetLevel() < 1.0f) {
            q->merchants[self] = nullptr;
            delete own;
        }
        if (winner != self && winner >= 0 && winner < kSlots)
            InternalModifyRelation(winner, -5.0f);
    }
    q->ChangeStagnation(-0.005f);
    q->CalculateTotalLevel();
    return 3;
}

// ------------------------------------------------------- centres of trade

int CGXCountry::handleNewCOT(CGXCOTEvent* e)
{
    const int province = e->GetData()->province;
    CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    if (!cots || !MapProvince(province))
        return 3;
    cots->AddNewCenter(province);
    cots->CalculateCOT();
    RefreshMap();
    return 3;
}

int CGXCountry::handleRemoveCOT(CGXCOTEvent* e)
{
    const int province = e->GetData()->province;
    CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess;
    CProvince* p = MapProvince(province);
    if (!cots || !p)
        return 3;
    // The pointer is cleared between the two calls: the province must not keep a removed centre,
    // and clearing it after the reassignment could wipe out a new one.
    cots->RemoveCenter(province);
    p->cot = nullptr;
    cots->AssignProvincesToCOT();
    RefreshMap();
    return 3;
}

int CGXCountry::handleTradeRestrictions(CGXGenericEvent*)
{
    // A switch, not a setting: the same event handled twice cancels itself, so each machine has to
    // handle it exactly once.
    m_bTradeRestrictions = m_bTradeRestrictions == 1 ? 0 : 1;
    return 3;
}
