#include "world/WorldStandIns.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserSeams.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "windows/PlayerStandIns.h"
#include "world/ScenarioInfo.h"
#include "session/SessionSeams.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/Mecenat.h"
#include "world/OwnerAreas.h"
#include "world/TradingPost.h"

namespace {

// The block rule for a stand-in that knows no statement at all.
int RefuseEveryStatement(CGXParser& parser, const char* message)
{
    int r = parser.NextBlockStatement();
    if (r == 1)
        parser.ParseError(message);
    return r;
}

CGXID CountryIdOf(CGXCountryID id) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(id)); }

}  // namespace

// ------------------------------------------------------ global state objects

// The creation records of revolts: nations/CountryCreationInfo.cpp.

void CGXCheats::AllOff()
{
    _isTotalControl = _isNoFogOfWar = _isNoLimits = _isNoNatives = _isNoRevolts = 0;
    _isNoWar = _isFantasy = _isFreePolicy = _isHandsOff = _isForceYearly = 0;
}

// --------------------------------------------------------------- servers

CGXGameEventServer::~CGXGameEventServer()
{
    for (auto it = files.Begin(); !it.IsEnd(); it = it.Next())
        delete[] *it;
    files.RemoveAll();
}

int CGXGameEventServer::Update(CGXEvent*)
{
    ++nUpdates;
    return 0;
}

// --------------------------------------------------------- installation

namespace {

CGXStaticObject* FindServerStandIn() { return gpServer; }

}  // namespace

void InstallWorldStandIns()
{
    gParserSeams.ReadCountry = CGXCountry::ReadRecord;
    gParserSeams.ReadCOT = ReadCOTRecord;
    gParserSeams.ReadMecenat = ReadMecenatRecord;
    gParserSeams.ReadMission = CGXCountry::ReadMissionBlock;
    gParserSeams.ParseCombat = CGXCombat::ParseCombat;
    gGameHooks.InitCombat = CGXCombat::InitCombat;
    gGameHooks.CleanupCombat = CGXCombat::CleanupCombat;
    gGameHooks.InitOwnerAreas = CGXOwnerArea::InitAllOwnerAreas;
    gGameHooks.CleanupOwnerAreas = CGXOwnerArea::CleanupAllOwnerAreas;
    InstallProvinceReaders();
    gGameHooks.ReadReligionTable = CGXReligion::InitReligionDB;
    CGXCountry::InstallLookup();
    SessionSeams::SetServerLookup(FindServerStandIn);
    InstallLeaderServerHooks();
}
