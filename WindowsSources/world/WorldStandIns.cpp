/*
 * Connects the parser and the session to the world, nations and military code by filling their
 * hook tables with functions. The hooks assigned here directly do no work at installation; they
 * run when the parser or the game calls through them. InstallWorldStandIns must therefore come
 * before the first such call.
 */
#include "world/WorldStandIns.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/Fatal.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "world/ScenarioInfo.h"
#include "session/SessionHooks.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/Mecenat.h"
#include "world/OwnerAreas.h"
#include "world/TradingPost.h"
#include "military/Server.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"
#include "world/Province.h"
#include "world/Religion.h"

// --------------------------------------------------------- installation

namespace {

// Reads gpServer at each call, so a server created or replaced after installation is still found.
CGXStaticObject* FindServerStandIn() { return gpServer; }

}  // namespace

void InstallWorldStandIns()
{
    gParserHooks.ReadCountry = CGXCountry::ReadRecord;
    gParserHooks.ReadCOT = ReadCOTRecord;
    gParserHooks.ReadMecenat = ReadMecenatRecord;
    gParserHooks.ReadMission = CGXCountry::ReadMissionBlock;
    gParserHooks.ParseCombat = CGXCombat::ParseCombat;
    // Combat and owner areas each get their init and cleanup hooks together; replacing one alone
    // would pair setup with the wrong teardown.
    gGameHooks.InitCombat = CGXCombat::InitCombat;
    gGameHooks.CleanupCombat = CGXCombat::CleanupCombat;
    gGameHooks.InitOwnerAreas = CGXOwnerArea::InitAllOwnerAreas;
    gGameHooks.CleanupOwnerAreas = CGXOwnerArea::CleanupAllOwnerAreas;
    InstallProvinceReaders();
    gGameHooks.ReadReligionTable = CGXReligion::InitReligionDB;
    CGXCountry::InstallLookup();
    SessionHooks::SetServerLookup(FindServerStandIn);
    InstallLeaderServerHooks();
}
