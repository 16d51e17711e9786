// A country through time: the month, the year and the frame. Each runs a
// fixed sequence of the country's own steps; the month and year events
// reach every country on every machine in the same order, the frame step
// runs on every machine every frame, paused or not. Only the steps marked
// for the host send anything on; the yearly religion roll is drawn on the
// host alone, where the computer player acts on it, so a client's game
// generator is never moved by the calendar.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "foundation/Random.h"
#include "sprites/GameMapBase.h"
#include "nations/KnowledgeRefresh.h"
#include "nations/Country.h"
#include "nations/RevoltRiskMods.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/City.h"
#include "world/DipRelation.h"
#include "world/Loans.h"
#include "world/Mission.h"
#include "military/Path.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

namespace {

constexpr int kIncomeTax = 0, kIncomeVassal = 5, kIncomeGift = 7, kIncomeExportDuties = 10,
              kIncomeHarborFees = 11;
constexpr int kMsgBankrupt = 10, kMsgBankruptOther = 37, kMsgFleetAttrition = 154;
constexpr int kGameTypeProvinces = 2, kGameTypeMissions = 3;

int Difficulty() { return gpSettings ? gpSettings->GetWord(CSettings::kWordDifficulty) : 2; }

CProvince* Prov(int id)
{
    return CGameMapProvince::Province && CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr;
}

bool Discovered(CGXCountryID who, int province)
{
    const CProvince* p = Prov(province);
    return p && who >= 0 && who < CProvince::kCountries && p->discoveredBy[who] != 0;
}

// Days of a date difference as the war rules count them.
int DaysOf(const CDate& d) { return (d.year * 12 + d.month) * 30 + d.day; }

float ReputationDecayFactor()
{
    if (CGXGame::IsMultiPlayer())
        return 0.020833334f;
    switch (Difficulty()) {
    case 3: return 0.013883334f;
    case 4: return 0.010416667f;
    default: return 0.020833334f;
    }
}

// A war the country fights whose last change lies at most 34 days back.
bool InRecentWar(CGXCountryID self)
{
    const CDate today = Today();
    for (auto it = gGlobal.m_WarList.Begin(); !it.IsEnd(); it = it.Next()) {
        // A war ended during a walk of the list further out is gone already.
        const auto* w = it.IsMarked() ? nullptr : dynamic_cast<const CGXWar*>(*it);
        if (!w)
            continue;
        const bool takesPart = (w->attackers && w->attackers->IsParticipant(self)) ||
                               (w->defenders && w->defenders->IsParticipant(self));
        if (takesPart && DaysOf(today - w->lastBattleDate) <= 34)
            return true;
    }
    return false;
}

// The measure of the victory race the scenario plays by.
float StandingMeasure(const CGXCountry& c)
{
    switch (CGXGame::_nGameType) {
    case kGameTypeProvinces: return static_cast<float>(c.m_nProvincesGained);
    case kGameTypeMissions: return c.m_fMissionPercentage;
    default: return c.m_fVP;
    }
}

}  // namespace

// ------------------------------------------------------------ the month

namespace {

bool gHoldingHostSteps = false;
std::vector<std::pair<CGXCountryID, CGXCountry*>> gHeldHostSteps;
// The host's bankruptcies of the last frame whose steps wait.
std::vector<std::pair<CGXCountryID, CGXCountry*>> gBankruptcies;

}  // namespace

void CGXCountry::HoldMonthHostSteps()
{
    gHoldingHostSteps = true;
    gHeldHostSteps.clear();
}

bool CGXCountry::MonthHostStepsHeld() { return gHoldingHostSteps; }

void CGXCountry::RunHeldMonthHostSteps()
{
    gHoldingHostSteps = false;
    std::vector<std::pair<CGXCountryID, CGXCountry*>> held;
    held.swap(gHeldHostSteps);
    // The pointer is only compared: a country that was annexed or broken up
    // by an earlier step may be freed already.
    for (const auto& [id, country] : held)
        if (AtSlot(id) == country)
            country->HostMonthStep();
}

void CGXCountry::HostMonthStep() { RevoltServer(); }

int CGXCountry::handleTimerMonth(CGXTimerEvent* e)
{
    knowledgerefresh::RefreshIfStale();
    const CGXCountryID self = GetCountryID();
    const bool human = IsHumanPlayed();
    const int difficulty = Difficulty();

    // 1. Reputation decays with the ruler's diplomacy.
    m_fBadBoy = std::max(0.0f, m_fBadBoy - static_cast<float>(GetDIP()) / 5.0f * ReputationDecayFactor());

    // 2. War exhaustion.
    {
        float w = m_pPolicy->GetWarExhaustionMax();
        float m = 1.0f;
        if (!human) {
            if (difficulty == 3)
                w /= 2.0f, m = 2.0f;
            else if (difficulty == 4)
                w /= 3.0f, m = 3.0f;
            else if (difficulty == 1 || difficulty == 2)
                w /= 2.0f;
        }
        float d;
        if (!AmIAtWar())
            d = -0.25f * m;
        else if (InRecentWar(self))
            d = (CGXReligion::GetDefender(GetReligion()) == self ? 0.022222223f : 0.027777778f) / m;
        else
            d = m / -80.0f;
        m_fWarExhaustion = std::max(0.0f, std::min(m_fWarExhaustion + d, w));
    }

    // 3. Missions.
    if ((CGXGame::_nGameType == kGameTypeMissions && (m_nMissionType <= 1 || m_nMissionType == 8)) ||
        (CGXGame::_nGameType != kGameTypeMissions && m_nMissionType == 8))
        CheckMissions(-1);

    // 4.
    CalcBlockadedPercent();
    CalcMaxManPower(false);
    CalculatePower();

    // 5. At war we learn where our enemies' capitals lie.
    if (AmIAtWar())
        for (int k = 0; k < kSlots; ++k) {
            const CGXCountry* x = _pCountry[k];
            if (!x || !m_pDiplomacy->relation[k].atWar || Discovered(self, x->m_nCapital))
                continue;
            auto* discover = new CGXProvEvent(147, CGXID(kIdTypeCountry, static_cast<uint32_t>(self)));
            discover->GetData()->province = x->m_nCapital;
            ProcessLocalEvent(discover);
        }

    // 6.
    float t = GetTaxIncome();

    // 7. The local player's machine proposes the next mission; its choice
    // reaches the others through the activation.
    if (IsLocal() && gpSettings && gpSettings->GetWord(CSettings::kWordMissions) != 0 && !CGXGame::IsTutorial())
        ProposeMission();

    // 8. A vassal gives half its tax to its lord.
    if (m_pDiplomacy->AmIAVassal()) {
        t /= 2.0f;
        if (CGXCountry* lord = m_pDiplomacy->GetLordCountry())
            lord->AddIncome(kIncomeVassal, t);
    }
    // 9, 10.
    if (m_nTax > 0)
        --m_nTax;
    AddIncome(kIncomeTax, t);

    // 11. The computer's war chest.
    if (!human && AmIAtWar() && difficulty >= 2) {
        const int religion = static_cast<int>(GetReligion());
        const float b = religion == 5 || religion == 6 ? 10.0f : 15.0f;
        AddIncome(kIncomeTax, (b + static_cast<float>(m_nCityIncome / 10)) * static_cast<float>(difficulty - 1) / 12.0f + 5.0f);
        if (difficulty >= 3)
            AddManPower(static_cast<float>(difficulty - 2));
    }

    // 12, 13. Export duties and harbour fees.
    {
        float s = 0.0f;
        for (int id : m_ownedProvinces)
            if (const CProvince* p = Prov(id))
                s += p->GetExportDuties();
        AddIncome(kIncomeExportDuties, s / 12.0f);
        s = 0.0f;
        if (CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
            for (const CGXCOT* cot : cots->cot)
                if (cot)
                    if (const CProvince* p = Prov(cot->GetLocation()))
                        s += p->GetHarborFees(this);
        AddIncome(kIncomeHarborFees, s / 12.0f);
    }

    // 14 to 18. Loans, leaders and upkeep, the books, the pool.
    m_loans.Update(e);
    CalcLeaderCounts();
    PayTroopMaintenance();
    m_pLedger->UpdateMonth();
    m_fIncome = std::max(0.0f, m_fIncome);
    m_fEstimation = m_fIncome;
    DistributeIncome();

    // 19 to 21.
    UpdateMonthlyInflation();
    MonthlyCityProcess();
    GetNewDiplomats();
    GetNewColonists();
    GetNewMerchants();
    GetNewMissionaries();

    // 22, 23.
    m_baseVP.AddMonthly();
    MakeJealousNeighbours();
    UpdateSubObjects(e);

    // 24, 25.
    if (CGXGame::IsHost()) {
        if (gHoldingHostSteps)
            gHeldHostSteps.emplace_back(self, this);
        else
            RevoltServer();
    }
    SupportColonialNation();

    // 26. Standing in the victory race.
    {
        const float mine = StandingMeasure(*this);
        int rank = 1;
        const OccupiedSlots& occupied = Occupied();
        for (int i = 0; i < occupied.count; ++i)
            if (const CGXCountry* c = occupied.country[i]; c != this && StandingMeasure(*c) > mine)
                ++rank;
        m_nRank = rank;
    }

    // 27. The host keeps a major human country supplied with missions.
    if (CGXGame::IsHost() && m_bMajor && !IsAI())
        for (int type = 0; type <= 10; ++type)
            if (!DoWeHaveAMission(type))
                RequestNewMission(type);

    // 28. A military alliance at war runs on for ten years from now.
    if (AmIAtWar() && m_pDiplomacy->DoWeHaveAMilitaryAlliance())
        if (auto* a = dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(m_pDiplomacy->GetMilitaryAllianceID()))) {
            CDate expiry = Today();
            expiry.AddYears(10);
            a->expiryDate = expiry;
        }

    // 29.
    RefreshKnowledge();
    return 0;
}

// ------------------------------------------------------ the mission proposal

namespace {

CGXMission* MissionAt(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

constexpr int kMsgNewMission = 4;
constexpr int kMissionWindow = 18;

}  // namespace

int CGXCountry::ScoreMission(const CGXMission& m)
{
    int s = GameRand() % 5;
    switch (m.type) {
    case 0: s += GameRand() % 5; break;
    case 1: s += GameRand() % 2; break;
    case 4:
        if (!(m_pTechnology->MayBuildShipyards() && m_fPortShare >= 0.15f))
            s = -10;
        break;
    case 5: s -= GameRand() % 2; break;
    case 6: {
        const CProvince* p = Prov(m.GetX());
        const bool land = p && p->terrain <= 4;
        const bool able = land ? m_nConquistadors > 0 && m_pTechnology->MayGeneralsExplore()
                               : m_nExplorers > 0 && m_pTechnology->MayAdmiralsExplore();
        if (!able)
            s = -10;
        break;
    }
    case 7:
    case 8: {
        const float yearly = GetYearlyColonists();
        if (yearly < 0.5f)
            s -= 10;
        else if (yearly > 1.0f)
            s += GameRand() % (static_cast<int>(yearly) + 1);
        break;
    }
    default: break;
    }
    return s;
}

void CGXCountry::ProposeMission()
{
    if (m_nActiveMissions == 0) {
        CGXMission* best = nullptr;
        int bestScore = -1;
        for (auto it = m_pMissions->Begin(); !it.IsEnd(); it = it.Next()) {
            CGXMission* m = MissionAt(*it);
            if (!m)
                continue;
            if (m->CheckCompletion()) {
                ArchiveMission(*it);
                RequestNewMission(m->type);
                continue;
            }
            const int s = ScoreMission(*m);
            if (s > bestScore)
                best = m, bestScore = s;
        }
        if (best) {
            gMessageHandler.ShowMessage(kMsgNewMission, GetCountryID(), "", best->title,
                                        static_cast<CGXPlayerState>(kMissionWindow));
            ActivateMission(best->GetID());
        }
    }
    for (auto it = m_pMissions->Begin(); !it.IsEnd(); it = it.Next())
        if (CGXMission* m = MissionAt(*it); m && m->CheckCompletion())
            RequestNewMission(m->type);
}

// ------------------------------------------------------------ the year

int CGXCountry::handleTimerYear(CGXTimerEvent* e)
{
    CGameMapBase::InvalidateMap();
    m_fInflation += GetGoldInflation();
    // The roll only matters to the computer player, which decides on the
    // host; a client draws nothing.
    if (CGXGame::IsHost() && GameRand() % 100 < 4 * GetADM() + 4)
        CheckForReligionChange();
    m_fInflation = std::max(0.0f, m_fInflation);
    GetYearlyIncome();
    if (IsEmperor())
        AddIncome(kIncomeVassal, 2.0f * static_cast<float>(GetSupportiveElectors()));
    UpdateSubObjects(e);
    return 0;
}

// ------------------------------------------------------------ the frame

int CGXCountry::handleTimerTickLoop(CGXGenericEvent*)
{
    const CGXCountryID self = GetCountryID();
    const CDate today = Today();

    // 1. A lost capital moves to the first settlement.
    if (const CProvince* capital = Prov(m_nCapital); (!capital || capital->owner != this) && !m_cities.IsEmpty())
        if (CGXCity* first = *m_cities.Begin())
            m_nCapital = first->GetLocation();

    // 2.
    if (!AmIAtWar())
        m_dateLastPeace = today;
    else
        m_dateLastWar = today;

    // 3. Expired revolt-risk modifiers go.
    m_nRevoltRiskModifier = 0;
    for (auto it = m_revoltRiskMods.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        CRevoltRiskMods* mod = *it;
        if (mod && today > mod->date) {
            m_revoltRiskMods.Remove(it);
            delete mod;
        } else if (mod) {
            m_nRevoltRiskModifier += mod->value;
        }
        it = next;
    }

    // 4.
    if (CGXGame::IsHost())
        for (const CGXID& id : m_aActiveMissions)
            if (id != NOID)
                if (auto* mission = dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))))
                    mission->UpdateStatus();

    // 5. A real country without provinces ends. A human's country stays, so
    // that its game goes on (the tutorial chapters still give the player a
    // country of the sample scenario that holds no land).
    if (m_ownedProvinces.IsEmpty() && IsRealCountry(self) && !IsHumanPlayed()) {
        Annex(self, false);
        return 0;
    }

    // 6. Fleets too long at sea are sent to the nearest reachable port. Only
    // the host sends them and only the local player hears of it: elsewhere
    // the search would be thrown away.
    if (!IsAI() && (CGXGame::IsHost() || IsLocal()))
        for (CGXUnit* unit : m_units) {
            if (!unit || !unit->isNaval() || unit->HasPath() || unit->IsInCombat() || unit->GetAttritionValue() <= 0.05f ||
                unit->GetFleet()->GetMonthsAtSea() <= 12)
                continue;
            CProvince* from = unit->GetProvince();
            if (!from)
                continue;
            int best = INT_MAX, target = 0;
            for (int id : m_ownedProvinces) {
                CProvince* p = Prov(id);
                if (!p || !p->port || p->controller != this)
                    continue;
                const int distance = static_cast<int>(GetDistance(unit->GetLocation(), id));
                if (distance >= best)
                    continue;
                CGXNavalPath path;
                if (path.Find(unit, *from, *p)) {
                    best = distance;
                    target = id;
                }
            }
            if (!target)
                continue;
            if (IsLocal())
                gMessageHandler.ShowMessage(kMsgFleetAttrition, self, "", unit->GetName(),
                                            Prov(target)->GetName() ? Prov(target)->GetName() : "",
                                            unit->GetLocation());
            if (CGXGame::IsHost()) {
                auto* move = new CGXUnitMoveAddDestEvent(52, UNIT_SERVER);
                move->GetData()->unit = unit->GetID();
                move->GetData()->province = static_cast<uint16_t>(target);
                move->GetData()->newDestination = 1;
                ProcessLocalEvent(move);
            }
        }

    // 7. An empty treasury: a bank loan when one is possible, else bankruptcy.
    if (m_fTreasury < 0.0f && IsRealCountry(self)) {
        CheckForReligionChange();
        if (CanTakeBankLoan()) {
            if (CGXGame::IsHost())
                TakeBankLoan();
            return 0;
        }
        if (IsLocal())
            gMessageHandler.ShowMessage(kMsgBankrupt, self, "");
        else if (LocalPlayer::Country() && Discovered(LocalPlayer::Country()->GetCountryID(), m_nCapital))
            gMessageHandler.ShowMessage(kMsgBankruptOther, self, "", GetName());
        m_dateLastBankruptcy = today;
        DecreaseStability(3);
        GetLandTech().AddInvestment(-1000.0f);
        GetNavalTech().AddInvestment(-1000.0f);
        GetTradeTech().AddInvestment(-1000.0f);
        GetInfraTech().AddInvestment(-1000.0f);
        // Only the whole ducats of the stability research go. Through the
        // research step a level of no cost (a country without cities)
        // would come back at once.
        CGXStability& stability = m_pTechnology->stability;
        stability.investment -= static_cast<float>(stability.GetCurrentInvestment());
        if (stability.investment < 0.0f)
            stability.investment = 0.0f;
        m_fInflation += 0.05f + 0.01f * static_cast<float>(m_loans.GetSize());
        for (auto it = m_loans.Begin(); !it.IsEnd();) {
            auto next = it.Next();
            if (const auto* loan = dynamic_cast<const CGXLoan*>(*it); loan && loan->IsBankLoan())
                m_loans.Delete(*it);
            it = next;
        }
        m_nExtendedLoans = 0;
        m_fTreasury = 0.0f;
        if (CGXGame::IsHost())
            gBankruptcies.emplace_back(self, this);
    }
    return 0;
}

void CGXCountry::RunBankruptcyHostSteps()
{
    std::vector<std::pair<CGXCountryID, CGXCountry*>> due;
    due.swap(gBankruptcies);
    // The pointer is only compared: a country gone since may be freed.
    for (const auto& [id, country] : due) {
        if (AtSlot(id) != country)
            continue;
        country->DoRevoltCheck(10);
        if (country->IsAI()) {
            auto* gift = new CGXMoneyEvent(95, CGXID(kIdTypeCountry, static_cast<uint32_t>(id)));
            gift->GetData()->amount = 1000.0f;
            gift->GetData()->reason = kIncomeGift;
            ProcessGlobalEvent(gift);
        }
    }
}

void CGXCountry::ForgetBankruptcyHostSteps() { gBankruptcies.clear(); }
