// The start of the game, which brings every country into its running state,
// and the small replicated changes of a country as a whole: civil-war and
// new-emperor announcements, renaming, the flag name, revolt-risk
// modifiers, the date from which the monarch rules, cores and the
// technology group. Every machine runs them alike; none draws from the
// game generator.
#include <cstring>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitServer.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "nations/KnowledgeRefresh.h"
#include "nations/Country.h"
#include "nations/RevoltRiskMods.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "world/Cheats.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "world/ScenarioInfo.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/City.h"
#include "world/LeaderServer.h"
#include "world/Mission.h"
#include "world/Monarch.h"
#include "world/Province.h"
#include "world/Settlement.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMsgEmperor = 96, kMsgCivilWarUs = 99, kMsgCivilWarOther = 100;
constexpr int kVpSourceDiplomacy = 3;
constexpr int kMissionKinds = 11;
constexpr int kMissionYearsAhead = 20;
constexpr CGXID kEventServer{2, 7};

CProvince* Prov(int id)
{
    return CGameMapProvince::Province && CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr;
}

int SettingsWord(int word, int fallback) { return gpSettings ? gpSettings->GetWord(word) : fallback; }

CGXMission* MissionAt(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

// A machine that joined someone else's session.
bool IsSessionClient()
{
    const CGXGameHooks& h = gGameHooks;
    return h.SessionObjectExists && h.SessionObjectExists() && h.SessionActive && h.SessionActive() &&
           h.SessionIsHost && !h.SessionIsHost();
}

// Copies an event's text field, which need not be terminated.
template <size_t N>
void CopyField(char* to, size_t size, const char (&from)[N])
{
    const size_t n = strnlen(from, N) < size - 1 ? strnlen(from, N) : size - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

// ------------------------------------------------------------ game start

bool CGXCountry::IsCapitalKnownLocally() const
{
    return LocalPlayer::Country() && LocalPlayer::Country()->IsDiscovered(m_nCapital);
}

float CGXCountry::EstimateMonthlyIncome() const
{
    const CGXCountryID self = GetCountryID();
    float sum = GetTaxIncome();
    for (auto it = m_cities.Begin(); !it.IsEnd(); it = it.Next()) {
        const CGXCity* city = *it;
        const CProvince* p = city ? Prov(city->GetLocation()) : nullptr;
        if (!p)
            continue;
        sum += p->GetManufacturyIncome() / 12.0f;
        if (p->controller == this)
            sum += p->GetProductionIncome();
    }
    for (const CGXCountry* c : _pCountry)
        if (c && c != this && c->m_pDiplomacy->AmIAVassal() && c->m_pDiplomacy->GetLordCountry() == this)
            sum += 0.5f * c->GetTaxIncome();
    float duties = 0.0f;
    for (int id : m_ownedProvinces)
        if (const CProvince* p = Prov(id))
            duties += p->GetExportDuties() / 12.0f;
    if (const CGXCOTCalcProcess* cots = CGXGame::_pCOTCalcProcess)
        for (const CGXCOT* cot : cots->cot)
            if (const CProvince* p = cot ? Prov(cot->GetLocation()) : nullptr)
                duties += p->GetHarborFees(const_cast<CGXCountry*>(this)) / 12.0f;
    sum += duties;
    for (int id = 0; id <= 2019; ++id) {
        const CProvince* p = Prov(id);
        if (!p || !p->cot || p->cot->GetLocation() != id || !p->owner)
            continue;
        const CGXCOTMerchant* m = p->cot->GetMerchant(self);
        if (!m || m->GetLevel() <= 0.0f)
            continue;
        const bool refusedByOwner = p->owner->m_pDiplomacy->AmIRefusingTrade(self);
        const bool refusedByController = p->controller && p->controller->m_pDiplomacy->AmIRefusingTrade(self);
        if (!refusedByOwner || !refusedByController)
            sum += p->GetMTI(self);
    }
    return sum;
}

int CGXCountry::handleGameStarted(CGXGenericEvent* e)
{
    // 1. A country without a ruler gets a random one.
    if (!m_pMonarch && gGlobal.m_pLeaderServer)
        gGlobal.m_pLeaderServer->CreateRandomMonarch(this);
    SetCapital();
    if (IsLocal()) {
        CGXCheats::_isNoFogOfWar = SettingsWord(CSettings::kWordFogOfWar, 1) == 0 ? 1 : 0;
        LocalPlayer::Country()->RefreshFogOfWar();
    }
    CalcBlockadedPercent();
    CalculateDistances();
    knowledgerefresh::Forget();
    RefreshKnowledge();
    if (IsSessionClient() && gGameHooks.DisableCheckForPlayers)
        gGameHooks.DisableCheckForPlayers();

    // 6. The units take their pictures, a fresh unit its morale, a fleet its
    // home port.
    const CDate today = Today();
    auto giveMorale = [this](CGXUnit* u) {
        if (u->GetMorale() >= 0.001f)
            return;
        u->SetMorale(u->isLand() ? GetLandMorale() : GetNavalMorale());
        // The morale counts the ruler, whom a client learns of only from
        // the host's event after its own start: the host's value travels.
        if (CGXGame::IsHost()) {
            auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, u->GetID());
            e->GetData()->morale = u->GetMorale();
            PostExternalEvent(e);
        }
    };
    for (CGXUnit* u : m_units) {
        if (!u)
            continue;
        u->SetTechSpriteLevel();
        giveMorale(u);
        if (CGXNavalUnit* fleet = u->GetFleet(); fleet && !fleet->IsMonthsAtSeaInitialized())
            fleet->SetLastPort(today);
    }
    // A unit the scenario has still being raised is as fresh: without its
    // morale it would take the field at none when it is finished.
    for (CGXUnit* u : m_unitsUnderDevelopment)
        if (u)
            giveMorale(u);
    m_units.UpdateExiled();

    const bool saved = gGlobal.m_pScenarioInfo && gGlobal.m_pScenarioInfo->m_bSaved;
    // A unit gets its name the day after it was raised, by an event that no
    // save carries: one saved in between is named now, for the same day.
    if (saved && CGXGame::IsHost()) {
        auto nameIfUnnamed = [](CGXUnit* u) {
            if (u && !u->IsDeleted() && (!u->GetName() || !u->GetName()[0]))
                CGXUnitServer::GenerateName(u);
        };
        for (CGXUnit* u : m_units)
            nameIfUnnamed(u);
        for (CGXUnit* u : m_unitsUnderDevelopment)
            nameIfUnnamed(u);
    }

    // 7. A saved game keeps the income it stored.
    if (!saved)
        m_fEstimation = EstimateMonthlyIncome();

    UpdateSubObjects(e);
    CProvince::UpdateAllSupply(this);
    CalculatePower();
    Init();
    if (CGXGame::IsHost() && StartRandomEvents)
        StartRandomEvents(GetCountryID());
    CalcLeaderCounts();
    SupportColonialNation();

    // A tutorial offers no missions, but the missions its scenario gives a
    // country are under way as in any game: they are judged from the first
    // frame on, and their end is told by their title, so they get their
    // texts here too.
    if (!CGXGame::IsTutorial() && CGXGame::IsHost() && m_bMajor && SettingsWord(CSettings::kWordMissions, 0) != 0)
        for (int kind = 0; kind < kMissionKinds; ++kind)
            if (!DoWeHaveAMission(kind))
                RequestNewMission(kind);
    const int latest = today.year + kMissionYearsAhead;
    for (const CGXID& id : m_aActiveMissions)
        if (CGXMission* m = MissionAt(id)) {
            m->ConstructStrings();
            if (m->date.year > latest)
                m->date.year = static_cast<decltype(m->date.year)>(latest);
        }
    CalcMaxManPower(false);
    return 0;
}

// ------------------------------------------------- country-level events

int CGXCountry::handleCivilWarMessage(CGXGenericEvent*)
{
    const CGXCountryID self = GetCountryID();
    if (IsLocal())
        gMessageHandler.ShowMessage(kMsgCivilWarUs, self, "");
    else if (IsCapitalKnownLocally())
        gMessageHandler.ShowMessage(kMsgCivilWarOther, self, "", GetName());
    return 3;
}

int CGXCountry::handleNewEmperor(CGXGenericEvent*)
{
    const CGXCountryID self = GetCountryID();
    gGlobal.m_nEmperor = self;
    if (IsCapitalKnownLocally())
        gMessageHandler.ShowMessage(kMsgEmperor, self, "", GetMonarchName(), GetName(), "", "", m_nCapital);
    m_baseVP.Add(kVpSourceDiplomacy, 50.0f);
    return 3;
}

int CGXCountry::handleRenameObject(CGXRenameObjectEvent* e)
{
    const auto* d = e->GetData();
    char name[sizeof d->name + 1];
    CopyField(name, sizeof name, d->name);
    if (d->object.type == kIdTypeProvince) {
        const CProvince* p = Prov(static_cast<int>(d->object.number));
        if (CGXSettlement* s = p ? p->GetSettlementPtr() : nullptr)
            s->SetName(name);
        return 3;
    }
    if (auto* o = dynamic_cast<CGXObj*>(CGXDynamicObject::GetObjectFromID(DynamicID(d->object))))
        o->SetName(name);
    return 3;
}

int CGXCountry::handleFlagName(CGXFlagNameEvent* e)
{
    char extension[sizeof e->GetData()->name + 1];
    CopyField(extension, sizeof extension, e->GetData()->name);
    // The extension becomes part of picture paths: a name part only.
    char path[sizeof extension + 64];
    std::snprintf(path, sizeof path, "GFX/Map/Flags/flag_%s%s.bmp", GetTag(), extension);
    if (std::strpbrk(extension, "/\\:") || !IsSafeGamePath(path)) {
        s_log.error("%s: flag name extension refused", GetTag());
        return 3;
    }
    SetFlagNameExtension(extension);
    InitSprites();
    return 3;
}

int CGXCountry::handleChangeModifier(CGXChangeModifierEvent* e)
{
    auto* mod = new CRevoltRiskMods;
    mod->value = e->GetData()->value;
    mod->date = Today() + e->GetData()->duration;
    m_revoltRiskMods.Append(mod);
    return 3;
}

int CGXCountry::handleSetOrigDate(CGXDateEvent* e)
{
    if (m_pMonarch)
        m_pMonarch->SetOrigDate(e->GetData()->date);
    return 3;
}

int CGXCountry::handleAddCore(CGXProvEvent* e)
{
    const int province = e->GetData()->province;
    if (!m_nationalProvinces.Contains(province))
        m_nationalProvinces.Append(province);
    return 3;
}

int CGXCountry::handleRemoveCore(CGXProvEvent* e)
{
    m_nationalProvinces.Remove(e->GetData()->province);
    return 3;
}

int CGXCountry::handleSetTechGroup(CGXIntEvent* e)
{
    // Any value is kept; the tables indexed by the group check its range.
    m_pTechnology->group = e->GetData()->value;
    return 3;
}

int CGXCountry::handleChangeTechGroup(CGXIntEvent* e)
{
    const int32_t group = e->GetData()->value;
    if (group >= 0 && group <= 4)
        m_pTechnology->group = group;
    return 3;
}

void CGXCountry::ExecuteGameEvent(const CGXID& eventId)
{
    if (!CIdentity::GetObjectFromID(eventId))
        return;
    auto* e = new CGXGameEventEvent(_CGXEVT_EXECUTE_EVENT_, kEventServer);
    auto* d = e->GetData();
    d->event = eventId;
    d->country = GetID();
    d->seed = GameRand();
    PostGlobalEvent(e);
}

// The base country leaves a historical event to the event server.
int CGXCountry::handleExecuteEvent(CGXGameEventEvent*) { return 0; }
