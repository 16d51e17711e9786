/*
 * Connects the script parser and the game session to the world objects through function pointers.
 * InstallWorldStandIns fills these hooks, so it has to run before a script is parsed or a server
 * is looked up through them. A country block then goes to ReadCountryStandIn, which finds or
 * builds the slot's object and lets it parse itself, while server lookups follow gpServer, which
 * the server's constructor and destructor maintain. The reader for revolt country records works
 * separately, one statement at a time.
 */
#include "session/WorldStandIns.h"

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
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/PlayerStandIns.h"
#include "session/ScenarioInfo.h"
#include "session/SessionSeams.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/Mecenat.h"
#include "world/OwnerAreas.h"
#include "world/TradingPost.h"

CGXServer* gpServer = nullptr;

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

int CGXCountryCreationInfo::ParseFields(CGXParser& parser)
{
    // Defaults for statements the record leaves out. Religion 11 is one past the last index of
    // kReligions, so it can't be mistaken for a named religion.
    culture = 0;
    cultureTag[0] = '\0';
    religion = 11;
    CopyText(ai, sizeof ai, "default.ai");
    revolt = 1;
    static const char* const kGroups[] = {"latin", "orthodox", "muslim", "china", "exotic"};
    static const char* const kReligions[] = {"protestant", "reformed", "counterreform", "catholic",
                                             "orthodox", "sunni", "shiite", "pagan",
                                             "confucianism", "buddhism", "hinduism"};
    for (;;) {
        // A result of 1 means a statement was read; anything else ends the loop and is handed to
        // the caller unchanged.
        int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_DATE:
        case TOK_EXPIRYDATE: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            CDate& d = parser.GetLhs().type == TOK_DATE ? date : expiryDate;
            if (d.ParseFields(parser) == -1)
                return -1;
            break;
        }
        case TOK_MINIMUM:
        case TOK_EXTRA:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No Left Curly");
            parser.ParseListValues(parser.GetLhs().type == TOK_MINIMUM ? minimum : extra);
            break;
        case TOK_CAPITAL:
            capital = ScriptTextToInt(value.text);
            break;
        case TOK_GROUP: {
            int g = -1;
            // The position in kGroups is the stored number, compared without regard to case:
            // "Muslim" gives 2. Reordering the table would renumber the groups.
            for (int i = 0; i < 5; ++i)
                if (strcasecmp(value.text, kGroups[i]) == 0)
                    g = i;
            if (g < 0)
                parser.ParseError("Illegal tech group");
            group = g;
            break;
        }
        case TOK_REVOLT:
            revolt = value.type == TOK_YES ? 1 : 0;
            break;
        case TOK_NO:
            // Here the token is the statement's key, not a negative answer; its value is a country
            // tag, stored as an id.
            no = CCountryDB::TagToID(value.text);
            break;
        case TOK_AI:
            CopyText(ai, sizeof ai, value.text);
            break;
        case TOK_CULTURE:
            // The culture table belongs to the world model; until it exists
            // the tag is kept and the number stays "culture of the capital".
            CopyText(cultureTag, sizeof cultureTag, value.text);
            culture = 0;
            break;
        case TOK_RELIGION:
            // "sunni" gives 5. Unlike the tech group, an unmatched name raises no error and leaves
            // religion as it was.
            for (int i = 0; i < 11; ++i)
                if (strcasecmp(value.text, kReligions[i]) == 0)
                    religion = i;
            break;
        default:
            parser.ParseError("Unknown statement.");
        }
    }
}

void CGXCheats::AllOff()
{
    _isTotalControl = _isNoFogOfWar = _isNoLimits = _isNoNatives = _isNoRevolts = 0;
    _isNoWar = _isFantasy = _isFreePolicy = _isHandsOff = _isForceYearly = 0;
}

// --------------------------------------------------------------- servers

CGXServer::CGXServer()
{
    StaticID id = BASIC_SERVER;
    Create(id);
    gpServer = this;
}

CGXServer::~CGXServer()
{
    // Cleared only if it still points here, so destroying an older server doesn't drop a newer one
    // that has replaced it.
    if (gpServer == this)
        gpServer = nullptr;
}

CGXGameEventServer::~CGXGameEventServer()
{
    // The list holds plain pointers to character arrays, so each array is freed before the list
    // lets go of them.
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

// countryId indexes the slot array directly and must be within 0 to 339. An object already in the
// slot is reused, so a further block for that country is parsed into it.
int ReadCountryStandIn(CGXParser& parser, int countryId)
{
    CGXCountry* c = CGXCountry::_pCountry[countryId];
    if (!c)
        c = CGXCountry::ConstructCountry(countryId);
    parser.SetObject(c);
    int r = c->ParseFields(parser);
    // A country that the scenario offers for play is a major country.
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    if (r != -1 && header && header->GetNation(countryId))
        c->m_bMajor = 1;
    c->MergeAllRebels();
    // Callers see only failure (-1) or success (0), whatever other value the parse returned.
    return r == -1 ? -1 : 0;
}

// Reads gpServer at each call, so the lookup can be installed before a server exists; until then
// it answers null.
CGXStaticObject* FindServerStandIn() { return gpServer; }

}  // namespace

void InstallWorldStandIns()
{
    gParserSeams.ReadCountry = ReadCountryStandIn;
    gParserSeams.ReadCOT = ReadCOTRecord;
    gParserSeams.ReadMecenat = ReadMecenatRecord;
    gParserSeams.ReadMission = CGXCountry::ReadMissionBlock;
    gGameHooks.InitOwnerAreas = CGXOwnerArea::InitAllOwnerAreas;
    gGameHooks.CleanupOwnerAreas = CGXOwnerArea::CleanupAllOwnerAreas;
    InstallProvinceReaders();
    gGameHooks.ReadReligionTable = CGXReligion::InitReligionDB;
    CGXCountry::InstallLookup();
    SessionSeams::SetServerLookup(FindServerStandIn);
    InstallLeaderServerHooks();
}
