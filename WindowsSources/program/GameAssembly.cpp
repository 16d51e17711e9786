#include "program/GameAssembly.h"

#include <cstring>

#include "foundation/Fatal.h"
#include "foundation/countrydb.h"
#include "foundation/Random.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxOpening.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Server.h"
#include "military/UnitRecord.h"
#include "nations/KnowledgeRefresh.h"
#include "program/GameSections.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/GlobalHelpers.h"
#include "session/RoutingHooks.h"
#include "session/GraphicsServices.h"
#include "session/Timer.h"
#include "sound/Sound.h"
#include "sprites/StatusBar.h"
#include "windows/EventMessage.h"
#include "windows/EventWindow.h"
#include "windows/GameBoxes.h"
#include "windows/LocalPlayerHooks.h"
#include "windows/Player.h"
#include "world/COT.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "nations/Country.h"
#include "military/CombatServer.h"
#include "military/UnitServer.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "world/MinorCountries.h"
#include "military/InvestmentServer.h"
#include "world/Cheats.h"
#include "events/Console.h"
#include "events/GameEventServer.h"
#include "nations/DiplomacyServer.h"
#include "nations/DiplomacyGate.h"
#include "nations/PrivateerGate.h"
#include "nations/Firsts.h"
#include "nations/YearEnd.h"
#include "world/WorldStandIns.h"
#include "ai/ComputerPlayer.h"

namespace {

int GlobalReceiver(CGXEvent* event) { return gGlobal.Update(event); }
int ObjectListReceiver(CGXEvent* event)
{
    if (!gpGameQ)
        return 0;
    if (event->GetType() == _CGXEVT_TIMER_TICK_LOOP_)
        CGXCountry::RunBankruptcyHostSteps();
    if (event->GetType() != _CGXEVT_TIMER_MONTH_)
        return gpGameQ->Update(event);
    // Every country has its month before any host-only step of the month
    // runs (the natives' growth, then each country's held step).
    CGXCountry::HoldMonthHostSteps();
    int result;
    {
        const knowledgerefresh::SharedFreeLand shared;
        result = gpGameQ->Update(event);
    }
    if (gGlobal.m_pNativeServer)
        gGlobal.m_pNativeServer->RegenerateAll();
    CGXCountry::RunHeldMonthHostSteps();
    return result;
}

// ------------------------------------------------------------ build

void Prepare()
{
    InstallWorldStandIns();
    InstallEventServerHooks();
    RoutingHooks::SetReceiver(RoutingHooks::Target::Global, GlobalReceiver);
    RoutingHooks::SetReceiver(RoutingHooks::Target::ObjectList, ObjectListReceiver);
}

void ClearGlobalGameVariables()
{
    delete CGXGame::_pCOTCalcProcess;
    CGXGame::_pCOTCalcProcess = new CGXCOTCalcProcess;
    CGXCountry::InitCountryArray();
    if (CGameMapProvince::Province) {
        for (int i = 0; i < CGameMapProvince::kSaved; ++i) {
            CProvince& p = CGameMapProvince::Province[i];
            p.discovered = 0;
            p.knownToPlayer = 0;
            std::memset(p.discoveredBy, 0, sizeof p.discoveredBy);
            ++CProvince::_freeLandGeneration;
        }
    }
}

void ClearWorld()
{
    ClearGlobalGameVariables();
    CGXCountry::InitCountryArray();

    delete gpServer;
    new CGXServer;  // registers itself as gpServer under BASIC_SERVER
}

void BuildServers()
{
    gGlobal.m_pCombatServer = new CGXCombatServer;
    gGlobal.m_pUnitServer = new CGXUnitServer;
    CGXUnitServer::ParseUnitNames();
    gGlobal.m_pInvestmentServer = new CGXInvestmentServer;
    gGlobal.m_pLeaderServer = new CGXLeaderServer;
    gpEventServer = new CGXGameEventServer;
    gGlobal.m_pNativeServer = new CGXNativeServer;
    gGlobal.m_pDiplomacyServer = new CGXDiplomacyServer;
}

void BuildProvinces() { CGameMapProvince::InitProvinces(); }

void BeforeRead()
{
    CGXCheats::AllOff();
    ForgetFleetsAwaitingPorts();
    // The questions the host put, the gifts paid and the privateers hired
    // belong to the game they were asked in: an answer that comes after a
    // load or in the next game answers nothing.
    CGXOpenQuestions::Reset();
    ResetPrivateerHires();
    CGXCountry::ForgetBankruptcyHostSteps();
}

void NewObjectList()
{
    delete gpGameQ;
    gpGameQ = new CGXObjectList;
}

// A game without countries, or without the country a player plays, loads
// and then never starts: its clock waits for a player who has no country.
void CheckCountries()
{
    if (CGXCheats::_isFantasy)
        return;  // a fantasy game makes its countries
    const char* file = gpGame ? gpGame->GetFileName() : "";
    constexpr int kFirstFixed = 336;  // mercenaries, pirates, natives, rebels
    bool any = false;
    for (int id = 0; id < kFirstFixed && !any; ++id)
        any = CGXCountry::AtSlot(id) != nullptr;
    if (!any)
        _AssertRelease("%s: the game file holds no country record", file);
    for (int id = 0; id < kFirstFixed; ++id)
        if ((gCountryControl[id] == 1 || gCountryControl[id] == 2) && !CGXCountry::AtSlot(id))
            _AssertRelease("%s: the game file holds no record of %s, a player's country", file,
                           CCountryDB::IDToTag(id));
}

void CheckScenario()
{
    CheckCountries();
    if (CGameMapProvince::Province) {
        for (int i = 0; i < CGameMapProvince::kSaved; ++i) {
            CProvince& p = CGameMapProvince::Province[i];
            if (p.owner && !p.GetSettlement())
                _AssertRelease("Province %d is specified as owned by %s but without a settlement", i,
                               p.owner->GetName());
            if (p.owner && !p.controller)
                _AssertRelease("Province %d is specified as owned by %s but nobody is specified as controller", i,
                               p.owner->GetName());
            if (p.controller && !p.owner)
                _AssertRelease("Province %d is specified as controlled by %s but nobody is specified as owner", i,
                               p.controller->GetName());
            if (p.hasCity && !p.isColony) {
                p.natives = 0;
                p.maxNatives = 0;
            }
        }
    }
    if (CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess) {
        for (int i = 0; i < process->count; ++i) {
            const int province = process->cot[i]->location;
            CProvince* p = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
            if (!p || !p->owner)
                _AssertRelease("COT specified at %d but no owner of province", province);
        }
    }
}

void AfterLoad()
{
    // Every record is read, so every city has made its port.
    PlaceFleetsAwaitingPorts();
    gGlobal.InitModifiers();
    CGXDipRelation::SetFlags();
    // The fleets were placed while the game was read, before its wars were
    // marked: each coast's blockade is worked out again now that they are,
    // so that the countries' starts read the same blockades on every machine
    // (the next fleet to move near one would set it only then, and on the
    // host a computer player's fleet moves before the clients hear of it).
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        CProvince::GetProvince(id)->UpdateBlockade();
}

void AssignTrade()
{
    for (int i = 0; i < CGameMapProvince::kSaved; ++i)
        CGXGame::_pCOTCalcProcess->AssignProvinceToCOT(i);
}

void AddFixedCountries()
{
    for (int id : {339, 337, 338, 336})
        if (!CGXCountry::_pCountry[id])
            CGXCountry::ConstructCountry(id);
}

// A new fantasy game gets provinces of chance.
void FantasySetUp()
{
    for (int i = 0; i < CGameMapProvince::kSaved; ++i) {
        CProvince& p = CGameMapProvince::Province[i];
        const bool water = p.terrain == 5 || p.terrain == 6;
        if (water || p.HasCapital()) {
            p.wilderness = 0;
            p.income = water ? 0 : 15;
            p.ferocity = 0.0f;
            p.efficiency = 0.0f;
            p.negotiation = 0;
            p.tolerance = 0;
            p.maxNatives = 0;
            p.SetNumOfNatives(0);
            continue;
        }
        p.wilderness = GameRand() % 10;
        int tax = GameRand() % 8;
        tax += GameRand() % 8;
        p.income = tax + 6;
        p.ferocity = static_cast<float>(GameRand() % 3 + 1);
        p.efficiency = 1.0f;
        p.negotiation = GameRand() % 9 + 1;
        p.tolerance = GameRand() % 9 + 1;
        int natives = GameRand() % 50;
        natives += GameRand() % 50;
        p.maxNatives = natives;
        p.SetNumOfNatives(p.maxNatives);
    }
    for (int i = 0; i < CGameMapProvince::kSaved; ++i) {
        CProvince& p = CGameMapProvince::Province[i];
        if (p.hasCity && p.owner && p.GetReligion() == GXRELIGION_PAGAN)
            p.SetReligion(p.owner->GetReligion());
    }
}

void AfterSeed()
{
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    if (CGXCheats::_isFantasy && !(header && header->m_bSaved))
        FantasySetUp();
}

void Update(CGXEvent* event)
{
    if (event->GetType() == kNewYearEvent) {
        CloseGameYear();
        return;
    }
    CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess;
    if (!process)
        return;
    switch (event->GetType()) {
    case _CGXEVT_TIMER_YEAR_:
        process->CalculateCOT();
        break;
    case _CGXEVT_TIMER_MONTH_:
        process->MonthlyUpdate();
        process->SetValues();
        break;
    case _CGXEVT_GAME_STARTED_:
        process->SetValues();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ teardown

void TearDownCountries()
{
    // The running battles and sieges end before the countries go: a siege's
    // end reads its city and drops its garrison's general, both of which
    // belong to a country.
    if (CGameMapProvince::Province)
        for (int i = 0; i < CGameMapProvince::kSaved; ++i)
            CGameMapProvince::Province[i].DeleteCombatList();
    for (CGXCountry*& c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        c->Shutdown();
        // The session owns the country objects it built; nobody else frees
        // them, and the next build only empties the table.
        CGXCountry* country = c;
        c = nullptr;
        delete country;
    }
    CGXCountry::PurgeAnnexed();  // countries annexed in the last handler of the game
}

void TearDownProvinces()
{
    if (CGameMapProvince::Province)
        for (int i = 0; i < CGameMapProvince::kSaved; ++i)
            CGameMapProvince::Province[i].Cleanup();
    CGameMapProvince::ShutDownProvinces();

    delete gpEventServer;
    gpEventServer = nullptr;
    delete gGlobal.m_pDiplomacyServer;
    gGlobal.m_pDiplomacyServer = nullptr;
    delete gGlobal.m_pNativeServer;
    gGlobal.m_pNativeServer = nullptr;
    delete CGXGame::_pCOTCalcProcess;
    CGXGame::_pCOTCalcProcess = nullptr;
}

void TearDownServers()
{
    delete gGlobal.m_pUnitServer;
    gGlobal.m_pUnitServer = nullptr;
    delete gGlobal.m_pInvestmentServer;
    gGlobal.m_pInvestmentServer = nullptr;
    delete gGlobal.m_pCombatServer;
    gGlobal.m_pCombatServer = nullptr;

    if (gGlobal.m_pScenarioInfo) {
        gGlobal.m_pScenarioInfo->Close();
        gGlobal.m_pScenarioInfo->m_Selectable.RemoveAll();
        delete gGlobal.m_pScenarioInfo;
        gGlobal.m_pScenarioInfo = nullptr;
    }

    delete gpServer;
    gpServer = nullptr;
}

void TearDownLists()
{
    gGlobal.ClearLists();
    // The world's firsts belong to the game that made them: the next game
    // starts with none but those its own file names.
    delete gGlobal.m_pDiscoveries;
    gGlobal.m_pDiscoveries = new CGXDiscoveries;
    delete gGlobal.m_pEstablishments;
    gGlobal.m_pEstablishments = new CGXEstablishments;

    delete gpGameQ;
    gpGameQ = nullptr;
    delete gGlobal.m_pLeaderServer;
    gGlobal.m_pLeaderServer = nullptr;
}

// ------------------------------------------------------------ questions

int IsTutorial() { return gGlobal.m_pScenarioInfo ? gGlobal.m_pScenarioInfo->m_bTutorial : 0; }
const CDate& StartDate() { return gGlobal.m_StartDate; }
const CDate& EndDate() { return gGlobal.m_EndDate; }

bool CountryIsCatholic(int32_t id)
{
    CGXCountry* c = id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
    return c && (c->GetReligion() == GXRELIGION_COUNTERREFORM || c->GetReligion() == GXRELIGION_CATHOLIC);
}

// The first two countries' flags change with the event flags.
void EventFlagsChanged()
{
    for (int id : {1, 2})
        if (CGXCountry* c = CGXCountry::_pCountry[id])
            c->InitSprites();
}

const char* OptionFile()
{
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    return header ? header->m_szOptionFile : nullptr;
}

int UpdateEventServer(CGXEvent* event) { return gpEventServer ? gpEventServer->Update(event) : 0; }

// A country's colour from its row of the country table, which exists from
// start-up on (the status bars take their colours before any country does).
uint32_t CountryTableColor(int id)
{
    uint8_t rgb[3] = {};
    CGXCountry::GetCountryColor(id, rgb);
    return static_cast<uint32_t>(rgb[0]) << 24 | static_cast<uint32_t>(rgb[1]) << 16 | static_cast<uint32_t>(rgb[2]) << 8;
}

}  // namespace

void InstallGameAssembly()
{
    CGXGameAssembly& a = gGameAssembly;
    a.Prepare = Prepare;
    a.ClearWorld = ClearWorld;
    a.ClearGameVariables = ClearGlobalGameVariables;
    a.BuildServers = BuildServers;
    a.BuildProvinces = BuildProvinces;
    a.BeforeRead = BeforeRead;
    a.NewObjectList = NewObjectList;
    a.AfterRead = CGXCountry::MergeAfterRead;
    a.CheckScenario = CheckScenario;
    a.AfterLoad = AfterLoad;
    a.AssignTrade = AssignTrade;
    a.AddFixedCountries = AddFixedCountries;
    a.AfterSeed = AfterSeed;
    a.Update = Update;
    a.DayEnds = [](CGXEvent* date) { gGlobal.DayEnds(date); };
    a.TearDownCountries = TearDownCountries;
    a.TearDownProvinces = TearDownProvinces;
    a.TearDownServers = TearDownServers;
    a.TearDownLists = TearDownLists;
    a.IsTutorial = IsTutorial;
    a.StartDate = StartDate;
    a.EndDate = EndDate;
    a.CountryIsCatholic = CountryIsCatholic;
    a.EventFlagsChanged = EventFlagsChanged;
    a.OptionFile = OptionFile;
    // The computer players' notification lists are emptied with each game;
    // once a game has started on the host its running wars reach them.
    gGameHooks.AITotalShutdown = CGXAI::TotalShutdown;
    RoutingHooks::SetAIGameStarted(CGXAI::OnGameStarted);
    InstallComputerPlayers();
    a.UpdateEventServer = UpdateEventServer;
    // Each game's start makes a new console; the interface offers it every
    // input event first (F12 goes straight to it).
    gGameHooks.CreateConsole = CreateConsole;
    InterfaceHooks::SetConsole(ConsoleUpdate);
    InstallConsoleFeedback();

    RegisterGameSections();
    InstallLocalPlayerHooks();
    InstallPlayerHooks();
    InstallGameBoxes();
    InstallMessageBoxOpener();
    SetEventWindowOpener(CEventMessage::Open);
    // A fired event of the local player's country opens its window.
    InstallEventWindow();
    InterfaceHooks::SetPlaySound(PlaySoundSlot);
    InstallGraphicsHooks();
    CGXStatusBar::CountryColor = CountryTableColor;
    // The map modes ask the countries about missions, colonists and traders.
    CGXCountry::InstallExpansionQuestions();
}
