// The country record of scenarios and saved games: the reader of a
// "country" block after its tag, its writer, the revolt-risk modifiers it
// carries, and the computer personality file of a country.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/AscendingList.h"
#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/TimeID.h"
#include "foundation/countrydb.h"
#include "session/Game.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "nations/Country.h"
#include "nations/RevoltRiskMods.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Culture.h"
#include "nations/DomesticPolicy.h"
#include "nations/Preferences.h"
#include "military/UnitRecord.h"
#include "world/City.h"
#include "world/Loans.h"
#include "world/Mission.h"
#include "world/Monarch.h"
#include "world/TradingPost.h"

HX_FILE_LOGGER(recordLog);

namespace {

constexpr const char* kEndOfFile = "Country : the file ends inside the record";

// Historical game events are archived as ids of this type.
constexpr unsigned long kGameEventIdType = 7;

bool IsNumber(const CToken& t) { return t.type == TOK_NUMBER; }

// Tests the right-hand token of the statement just read, before a sub-record reader takes over
// inside the brace. The callers go on as if the test had passed, so they rely on ParseError not
// returning.
void RequireBrace(CGXParser& parser, const char* message = "No Left curly")
{
    if (parser.GetRhs().type != TOK_LBRACE)
        parser.ParseError(message);
}

// A sub-record that met the end of the file: the record cannot be whole.
void CheckBlock(CGXParser& parser, int r)
{
    if (r == -1)
        parser.ParseError(kEndOfFile);
}

// For a date written as a block. A date cut off by the end of the file is an error, not a
// half-filled date.
void ReadDate(CGXParser& parser, CDate& date)
{
    RequireBrace(parser);
    CheckBlock(parser, date.ParseFields(parser));
}

// "yes" sets the flag, "no" leaves it, anything else is refused.
void ReadBool(CGXParser& parser, int32_t& flag)
{
    const int type = parser.GetRhs().type;
    if (type == TOK_YES)
        flag = 1;
    else if (type != TOK_NO)
        parser.ParseError("Illegal Argument");
}

// A token that is no number leaves the target as it was, so the field keeps its earlier value and
// the reading goes on.
void ReadFloatIfNumber(const CToken& t, float& to)
{
    if (IsNumber(t))
        to = qln_atof(t.text);
}

// A value every later sum works with: a word, not-a-number or an infinity
// would spread through them, so it is refused.
float ReadFiniteFloat(CGXParser& parser, const char* what)
{
    const CToken& t = parser.GetRhs();
    const float v = IsNumber(t) ? qln_atof(t.text) : 0.0f;
    // The token type is tested as well as the value, because a word has been turned into 0.0 above
    // and would pass the finite test alone.
    if (!IsNumber(t) || !std::isfinite(v)) {
        const std::string message = std::string(what) + " is not a number";
        parser.ParseError(message.c_str());
    }
    return v;
}

// The whole-number twin of ReadFloatIfNumber: a word in place of the number changes nothing.
void ReadIntIfNumber(const CToken& t, int32_t& to)
{
    if (IsNumber(t))
        to = ScriptTextToInt(t.text);
}

// For example, -0.2 becomes 0, 0.4 stays and 1.7 becomes 1.
float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// "{ id id ... }", each id a province of the map.
void ReadProvinceIds(CGXParser& parser, CList<int>& ids)
{
    RequireBrace(parser);
    if (parser.ParseListValues(ids) != 0)
        parser.ParseError("Illegal province list");
    // One bad id refuses the whole record. The callers can therefore use the ids as province
    // indexes without testing them again.
    for (int id : ids)
        if (!CGXCountry::IsValidProvince(id)) {
            char message[64];
            std::snprintf(message, sizeof message, "Illegal province ID  %d", id);
            parser.ParseError(message);
        }
}

// "{ TAG = { date } ... }" into the entry of each tag's slot (0 for a tag
// the country table lacks).
void ReadDatesByCountry(CGXParser& parser, CDate (&dates)[CGXCountry::kSlots])
{
    RequireBrace(parser);
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        // The slot is looked up before ReadDate moves the parser on. The date of an unknown tag
        // must still be read to get past its block. It lands in entry 0, which
        // DatesByCountryScript does not write.
        const int slot = CCountryDB::TagToID(parser.GetLhs().text);
        ReadDate(parser, dates[slot >= 0 && slot < CGXCountry::kSlots ? slot : 0]);
    }
    CheckBlock(parser, r);
}

// The counterpart of ReadDatesByCountry. It starts at slot 1, since entry 0 collects the dates of
// unknown tags, and leaves out a date whose year is 0 or less. A country missing from the list
// therefore has no such date, and reading the list back leaves its entry alone.
CLSList* DatesByCountryScript(const CDate (&dates)[CGXCountry::kSlots])
{
    auto* list = new CLSList;
    for (int slot = 1; slot < CGXCountry::kSlots; ++slot)
        if (dates[slot].year > 0)
            list->Append(new CLSymbol(new CLIdentifier(CCountryDB::IDToTag(slot)), dates[slot].GetScript()));
    return list;
}

CLSList* IntListScript(const CList<int>& ids)
{
    auto* list = new CLSList;
    for (int id : ids)
        list->Append(new CLInteger(id));
    return list;
}

// A file name from the record: at most 255 characters, and a game path that
// stays inside the game's folders.
void ReadFileName(CGXParser& parser, char (&to)[256], const char* what)
{
    const char* text = parser.GetRhs().text;
    char message[128];
    // The target holds 256 characters with the closing null, so a name of 255 passes and one of
    // 256 is refused. The length is tested before the copy, so a long name is reported and not cut
    // to another name.
    if (std::strlen(text) >= sizeof to) {
        std::snprintf(message, sizeof message, "%s file name too long", what);
        parser.ParseError(message);
    }
    char name[256];
    // The work is done on a local copy with the slashes already converted, so the path that is
    // tested is exactly the path that is stored. The caller's buffer changes only once the name
    // has passed.
    CopyText(name, sizeof name, text);
    ConvertBackslashToSlash(name);
    if (!IsSafeGamePath(name)) {
        std::snprintf(message, sizeof message, "illegal %s file name", what);
        parser.ParseError(message);
    }
    CopyText(to, sizeof to, name);
}

// The factor for a human player's starting treasury: 200 becomes 600 at difficulty 0, stays 200 at
// 2 and becomes 100 at 4. A difficulty outside 0 to 4 changes nothing.
float DifficultyFactor(int difficulty)
{
    static constexpr float kFactor[5] = {3.0f, 2.0f, 1.0f, 0.75f, 0.5f};
    return difficulty >= 0 && difficulty < 5 ? kFactor[difficulty] : 1.0f;
}

// Without a scenario header the answer is no, so the reader then behaves as for a fresh scenario:
// it applies the difficulty and the default ruler table.
bool ReadingSavedGame()
{
    const CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    return header && header->m_bSaved;
}

// Gives null for an empty slot, and also when the id leads to no object or to one that is not a
// mission. Callers need just the one null test.
CGXMission* MissionOf(const CGXID& id)
{
    return id == NOID ? nullptr : dynamic_cast<CGXMission*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
}

}  // namespace

// ------------------------------------------------------ revolt-risk modifiers

int CRevoltRiskMods::ParseFields(CGXParser& parser)
{
    // The result of the last statement read goes back to the caller, who hands it to CheckBlock:
    // -1 means that the file ended inside the modifier. Both fields are optional and may come in
    // either order; one that is missing keeps the value the object was made with.
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        switch (parser.GetLhs().type) {
        case TOK_DATE:
            ReadDate(parser, date);
            break;
        case TOK_VALUE:
            value = ScriptTextToInt(parser.GetRhs().text);
            break;
        default:
            parser.ParseError("RevoltRisk : Unexpected field");
        }
    }
    return r;
}

// Uses the same two keys that ParseFields accepts, since that reader refuses a key it does not
// know. The list is newly allocated for the caller.
CLScript* CRevoltRiskMods::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_DATE, date.GetScript()));
    list->Append(new CLSymbol(TOK_VALUE, new CLInteger(value)));
    return list;
}

// ------------------------------------------------------- the personality

bool CGXCountry::IsSafeFlagNameExtension(const char* extension)
{
    // The limit of 255 leaves room for the closing null in a buffer of 256.
    if (!extension || std::strlen(extension) > 255)
        return false;
    // The extension is glued to the tag in a picture name: no folder part.
    return std::strchr(extension, '/') == nullptr && std::strchr(extension, '\\') == nullptr;
}

// Loads a personality file from the AI folder over the weights the country has. It does nothing
// except on the host, and nothing for a null or empty name. A refused name or a missing file is
// logged and the country keeps its present weights, so neither stops a game from loading. Once the
// file is found, though, an error inside it is raised through the file's own parser.
void CGXCountry::SetAIPrefs(const char* name)
{
    if (!CGXGame::IsHost() || !name || !name[0] || !m_pAIPrefs)
        return;
    char path[300];
    // snprintf returns the length the full text needs, so n of 300 or more means the path was cut.
    // The prefix takes three characters, which leaves 296 for the name.
    const int n = std::snprintf(path, sizeof path, "AI/%s", name);
    char converted[300];
    CopyText(converted, sizeof converted, name);
    ConvertBackslashToSlash(converted);
    // The name is tested without the "AI/" prefix, which would otherwise hide how the name itself
    // begins.
    if (n < 0 || n >= static_cast<int>(sizeof path) || !IsSafeGamePath(converted)) {
        recordLog.error("Country %d: personality file name refused", GetCountryID());
        return;
    }
    ConvertBackslashToSlash(path);
    GameFileLocation loc;
    // Looked for before the parser is made, so that a missing file ends in the log entry below.
    // The location itself is not used here.
    if (!LocateGameFile(path, loc)) {
        recordLog.error("Country %d: personality file %s is missing; the country keeps the personality it has",
                        GetCountryID(), path);
        return;
    }
    CGXParser file(path, "r");
    file.SetObject(this);
    m_pAIPrefs->ParseFields(file);
    // A cut file would leave the rest of a weight block at its defaults.
    if (file.GetLexer() && file.GetLexer()->GetBraceDepth() > 0)
        file.ParseError("personality file ends inside a block");
}

// Reads the file named in the record again. After an inline ai block the stored name is empty, and
// then this does nothing.
void CGXCountry::SetAIPrefs() { SetAIPrefs(m_szAIFile); }

// ------------------------------------------------------------- the reader

int CGXCountry::ReadRecord(CGXParser& parser, int countryId)
{
    // A country already in the slot is read into again and not replaced, so a field the record
    // leaves out keeps the value it had.
    CGXCountry* c = AtSlot(countryId);
    if (!c)
        c = ConstructCountry(countryId);
    if (!c)
        parser.ParseError("unknown tag");
    // Readers called with nothing but the parser find the country through GetObject, as
    // ReadLeaderTable does, so this must be set before the fields are read.
    parser.SetObject(c);
    c->ParseFields(parser);
    // A country that the scenario offers for play is a major country.
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    // Done after the fields, so that it also wins over a "major = no" in the record.
    if (header && header->GetNation(countryId))
        c->m_bMajor = 1;
    // The rebels' merge and march waits for the whole file (MergeAfterRead):
    // the running combats come last, and until they are read two armies
    // fighting in one province look idle and would be merged out of it.
    return 0;
}

// To be called once, after the last section of the file has been read; ReadRecord tells why the
// merge cannot happen there. Slots without a country are passed over.
void CGXCountry::MergeAfterRead()
{
    for (int id = 0; id < kSlots; ++id)
        if (CGXCountry* c = _pCountry[id])
            c->MergeAllRebels();
}

// Serves both forms of the leadertable field, the inline block and the separate file. The parser's
// object is this country during the table and the former one again afterwards, so the fields that
// follow still belong to the right record. The result is returned untested because the two callers
// word their errors differently.
int CGXCountry::ReadLeaderTable(CGXParser& parser)
{
    // The leaders read take the country whose record this is.
    CGXCountry* reading = parser.GetObject();
    parser.SetObject(this);
    const int r = m_pLeaderTable->ParseFields(parser);
    parser.SetObject(reading);
    return r;
}

// Reads the statements of the block in whatever order they come, one case per key. Simple values
// go straight into their fields; a block is handed to the reader of its part, and the -1 of a cut
// block becomes an error through CheckBlock. What depends on the whole record, such as default
// tables, the capital and the personality file, waits until the loop is done. A field that the
// record lacks keeps the value the country had before.
int CGXCountry::ParseFields(CGXParser& parser)
{
    // These remember that a table was given at all. An empty table in the record is a valid answer
    // and must not be mistaken for a missing one when the defaults are filled in after the loop.
    bool monarchTableGiven = false;
    bool leaderTableGiven = false;
    bool vpRead = false;
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const int key = parser.GetLhs().type;
        const CToken& v = parser.GetRhs();
        switch (key) {
        case TOK_FLAGNAME: {
            if (!IsSafeFlagNameExtension(v.text))
                parser.ParseError("illegal flagname");
            SetFlagNameExtension(v.text);
            break;
        }
        case TOK_AI:
            if (v.type == TOK_LBRACE) {
                CheckBlock(parser, m_pAIPrefs->ParseFields(parser));
                // Weights given inline replace a file. Emptying the name keeps the SetAIPrefs call
                // at the end from loading a file over them.
                m_szAIFile[0] = '\0';
            } else if (v.type == TOK_STRING) {
                // Only the name is kept here. The file is read after the loop, and on the host
                // alone.
                ReadFileName(parser, m_szAIFile, "ai");
            } else {
                parser.ParseError("No filename");
            }
            break;
        case TOK_POLICY:
            RequireBrace(parser);
            CheckBlock(parser, m_pPolicy->ParseFields(parser));
            break;
        case TOK_CULTURE:
            RequireBrace(parser);
            CheckBlock(parser, m_pCulture->ParseFields(parser));
            break;
        case TOK_BADBOY:
            m_fBadBoy = ReadFiniteFloat(parser, "badboy");
            break;
        case TOK_COLONIALATTEMPTS:
            ReadIntIfNumber(v, m_nColonialAttempts);
            break;
        case TOK_WHITEMAN:
            ReadIntIfNumber(v, m_nWhiteman);
            break;
        case TOK_COLONIALNATION:
            ReadBool(parser, m_nColonialNation);
            break;
        case TOK_MAJOR:
            ReadBool(parser, m_bMajor);
            break;
        case TOK_BANK:
            ReadBool(parser, m_bBank);
            break;
        case TOK_STOCK:
            ReadBool(parser, m_bStock);
            break;
        case TOK_LEDGER:
            RequireBrace(parser);
            CheckBlock(parser, m_pLedger->ParseFields(parser));
            break;
        case TOK_BASEVP:
            RequireBrace(parser);
            CheckBlock(parser, m_baseVP.ParseFields(parser));
            break;
        case TOK_VP: {
            // The first is the points, a second the points at the last rank.
            const float vp = ReadFiniteFloat(parser, "vp");
            // With "vp = 120" and then "vp = 80" the points are 120 and the points at the last
            // rank 80. A single "vp = 120" sets both to 120. The writer puts out both values in
            // this order.
            if (!vpRead)
                m_fVP = vp;
            m_fVPAtLastRank = vp;
            vpRead = true;
            break;
        }
        case TOK_LASTBANKRUPTCY:
            ReadDate(parser, m_dateLastBankruptcy);
            break;
        case TOK_WAR:
            ReadDate(parser, m_dateLastWar);
            break;
        case TOK_LASTPEACE:
            ReadDate(parser, m_dateLastPeace);
            break;
        case TOK_COMBATLOSSES:
            RequireBrace(parser);
            CheckBlock(parser, m_combatLosses.ParseFields(parser));
            break;
        case TOK_ATTRITIONLOSSES:
            RequireBrace(parser);
            CheckBlock(parser, m_attritionLosses.ParseFields(parser));
            break;
        case TOK_DISBANDLOSSES:
            RequireBrace(parser);
            CheckBlock(parser, m_disbandLosses.ParseFields(parser));
            break;
        case TOK_CANCELLEDLOANS:
            ReadIntIfNumber(v, m_nCancelledLoans);
            break;
        case TOK_EXTENDEDLOANS:
            ReadIntIfNumber(v, m_nExtendedLoans);
            break;
        case TOK_WAREXHAUSTION:
            m_fWarExhaustion = ReadFiniteFloat(parser, "warexhaustion");
            break;
        case TOK_TREASURY:
            if (IsNumber(v)) {
                // Worked out in a local first, so the field receives the finished sum. A treasury
                // that is no number leaves the field alone.
                float treasury = qln_atof(v.text);
                // A scenario's human players start richer or poorer by the
                // difficulty; a saved game keeps what it saved.
                if (!ReadingSavedGame() && IsHumanPlayed())
                    treasury *= DifficultyFactor(GetDifficulty());
                m_fTreasury = treasury;
            }
            break;
        case TOK_ESTIMATION:
            ReadFloatIfNumber(v, m_fEstimation);
            break;
        case TOK_INCOME:
            ReadFloatIfNumber(v, m_fIncome);
            break;
        case TOK_INFLATION:
            ReadFloatIfNumber(v, m_fInflation);
            // Reading the inflation resets a negative value, and the machines
            // read it at different times: none is kept to reset.
            if (m_fInflation < 0.0f)
                m_fInflation = 0.0f;
            break;
        case TOK_BEURAUCRACY:
            ReadFloatIfNumber(v, m_fBureaucracy);
            break;
        case TOK_REVOLT:
            ReadFloatIfNumber(v, m_fRevolt);
            break;
        case TOK_REVOLTRISK: {
            if (v.type != TOK_LBRACE)
                break;
            // The list owns the modifier at once, so an error inside it
            // frees it with the country.
            auto* mod = new CRevoltRiskMods;
            m_revoltRiskMods.Append(mod);
            CheckBlock(parser, mod->ParseFields(parser));
            break;
        }
        case TOK_MANPOWER:
            ReadFloatIfNumber(v, m_fManpower);
            break;
        case TOK_LANDMAINTENANCE:
            ReadFloatIfNumber(v, m_fLandMaintenance);
            break;
        case TOK_NAVALMAINTENANCE:
            ReadFloatIfNumber(v, m_fNavalMaintenance);
            break;
        case TOK_NAVALPERCENTAGE:
        case TOK_LANDPERCENTAGE:
        case TOK_TEPERCENTAGE:
        case TOK_PEPERCENTAGE:
        case TOK_STABILITYPERCENTAGE:
        case TOK_TREASURYPERCENTAGE: {
            // A share that is no number is skipped before the index is chosen, so the old share
            // stays.
            if (!IsNumber(v))
                break;
            // These indexes must match those in GetScript, which writes the shares from the same
            // array: TOK_PEPERCENTAGE is 2 and TOK_TEPERCENTAGE is 3, although the writer puts the
            // latter first. A mismatch would swap two shares at each save and load.
            const int share = key == TOK_NAVALPERCENTAGE       ? 0
                              : key == TOK_LANDPERCENTAGE      ? 1
                              : key == TOK_PEPERCENTAGE        ? 2
                              : key == TOK_TEPERCENTAGE        ? 3
                              : key == TOK_STABILITYPERCENTAGE ? 4
                                                               : 5;
            m_afInvestment[share] = Clamp01(qln_atof(v.text));
            break;
        }
        case TOK_RELIGION:
            RequireBrace(parser);
            CheckBlock(parser, m_religion.ParseFields(parser));
            break;
        case TOK_MINISTER:
        case TOK_MONARCH:
        case TOK_HISTORICALMONARCH:
        case TOK_MONARCHTABLE:
            // The flag is handed over for ParseRulerField to set, as nothing else in this function
            // does. It decides after the loop whether the default ruler table is read.
            CheckBlock(parser, ParseRulerField(*this, parser, key, monarchTableGiven));
            break;
        case TOK_DIPLOMACY:
            RequireBrace(parser);
            CheckBlock(parser, m_pDiplomacy->ParseFields(parser));
            break;
        case TOK_CHANGEDRELIGION:
            // A plain value is passed over without an error, which is why RequireBrace is not used
            // here.
            if (v.type == TOK_LBRACE)
                CheckBlock(parser, m_dateReligionChanged.ParseFields(parser));
            break;
        case TOK_TAX:
            m_nTax = ScriptTextToInt(v.text);
            break;
        case TOK_MISSIONPERCENTAGE:
            ReadFloatIfNumber(v, m_fMissionPercentage);
            break;
        case TOK_MISSIONTYPE:
            // The file counts mission types from 1 and the field from 0: 1 in the file is stored
            // as 0, and 0 as -1. GetScript adds the 1 again.
            if (IsNumber(v))
                m_nMissionType = ScriptTextToInt(v.text) - 1;
            break;
        case TOK_MISSIONAREANAME:
            if (v.type != TOK_STRING)
                parser.ParseError("No Name (scenario mission area name)");
            CopyText(m_szMissionAreaName, sizeof m_szMissionAreaName, v.text);
            break;
        case TOK_MISSIONNAME:
            if (v.type != TOK_STRING)
                parser.ParseError("No Name (scenario mission name)");
            CopyText(m_szMissionName, sizeof m_szMissionName, v.text);
            break;
        case TOK_MISSIONAREA: {
            RequireBrace(parser);
            if (parser.ParseListValues(m_missionAreas) != 0)
                parser.ParseError("Illegal mission area list");
            break;
        }
        case TOK_MISSIONALLIANCE: {
            RequireBrace(parser);
            CList<CGXCountryID> tags;
            if (parser.ParseCountryListValues(tags) != 0)
                parser.ParseError(kEndOfFile);
            // The tags have become country slots and join the same list as the mission areas.
            // GetScript writes that list as one missionarea block of numbers, so after a save the
            // slots come back through the case above and not through this one.
            for (CGXCountryID id : tags)
                m_missionAreas.Append(id);
            break;
        }
        case TOK_KNOWNPROVINCES:
        case TOK_NATIONALPROVINCES: {
            // The ids are gathered and checked as a whole before the first is stored, so a list
            // with a bad id leaves the country's own lists unchanged.
            CList<int> ids;
            ReadProvinceIds(parser, ids);
            for (int id : ids) {
                // The known provinces are kept in ascending order, so they go in through
                // InsertAscending. The national ones keep the order of the file, with a repeated
                // id entered once.
                if (key == TOK_KNOWNPROVINCES)
                    InsertAscending(m_knownProvinces, id);
                else if (!m_nationalProvinces.Contains(id))
                    m_nationalProvinces.Append(id);
                // The province has its own note of who has discovered it, which must agree with
                // the country's list. Without a province table there is nothing to mark, and the
                // id is kept in the list alone.
                if (key == TOK_KNOWNPROVINCES && CGameMapProvince::Province)
                    CProvince::GetProvince(id)->SetDiscovered(GetCountryID());
            }
            break;
        }
        case TOK_OWNEDPROVINCES:
        case TOK_CONTROLLEDPROVINCES:
        case TOK_CITY:
        case TOK_TRADINGPOST:
            CheckBlock(parser, ParseSettlementField(parser, key));
            break;
        case TOK_LOAN: {
            RequireBrace(parser);
            // Owned by the record until it has read itself: a fatal error
            // inside it frees it (and unregisters its id).
            std::unique_ptr<CGXLoan> loan(new CGXLoan(GetID()));
            const int block = loan->ParseFields(parser);
            // release gives up the pointer as the list takes it, so the loan is not deleted at the
            // end of this case. The result is tested afterwards, when the loan is already in the
            // list.
            m_loans.Append(loan.release());
            CheckBlock(parser, block);
            break;
        }
        case TOK_LEADERTABLE:
            // Set for an empty table too, so that a country whose leaders are used up does not get
            // the historical ones again after the loop.
            leaderTableGiven = true;
            if (v.type == TOK_LBRACE) {
                CheckBlock(parser, ReadLeaderTable(parser));
            } else if (v.type == TOK_STRING) {
                char name[256];
                ReadFileName(parser, name, "leadertable");
                GameFileLocation loc;
                // Checked first, so that a missing file is reported at this record's statement and
                // no parser is opened for it.
                if (!LocateGameFile(name, loc))
                    parser.ParseError("No such leadertable file");
                // The whole file is the table: a record cut short or
                // anything after a stray closing brace is no leaders table.
                // Its error is told at this statement too, so that the user
                // learns which record named the file.
                std::string why;
                try {
                    CGXParser file(name, "r");
                    file.SetObject(this);
                    if (ReadLeaderTable(file) == -1)
                        file.ParseError("leadertable: the file ends inside a leader");
                    // Here -1 is the wanted answer: no statement is left after the table.
                    if (file.ParseSimpleStatement() != -1)
                        file.ParseError("leadertable: a leaders table holds only historicalleader records");
                } catch (const CFatalError& error) {
                    // The text is copied because the error object ends with the catch. The error
                    // is raised anew below, after the file's parser has been destroyed, and then
                    // carries the position in this record.
                    why = error.what();
                }
                if (!why.empty())
                    parser.ParseError(("the leadertable file is no leaders table: " + why).c_str());
            } else {
                parser.ParseError("No filename ");
            }
            break;
        case TOK_TECHNOLOGY:
            RequireBrace(parser);
            CheckBlock(parser, m_pTechnology->ParseFields(parser));
            break;
        case TOK_MISSION: {
            RequireBrace(parser, "country.activemissions");
            // The first empty slot is found before the mission is made, so one mission too many is
            // refused while there is nothing to free.
            CGXID* slot = nullptr;
            for (CGXID& s : m_aActiveMissions)
                if (s == NOID) {
                    slot = &s;
                    break;
                }
            if (!slot)
                parser.ParseError("country.activemissions: a country holds at most three active missions");
            m_bHasMission = 1;
            if (CGXMission* m = CGXMission::CreateAndParse(this, parser)) {
                // The slot names the mission by its id, and the country
                // reaches and frees it only through that id: without one it
                // would be lost. A new id here would differ between machines.
                if (m->GetID() == NOID) {
                    // Freed before the error is raised, since no slot and no other owner in this
                    // function holds the mission yet.
                    delete m;
                    parser.ParseError("country.activemissions: a mission needs its id");
                }
                *slot = m->GetID();
                ++m_nActiveMissions;
            }
            break;
        }
        case TOK_ARCHIVEDGAMEEVENTS: {
            RequireBrace(parser);
            CList<CGXTimeID> events;
            // The block holds dates and numbers without a type, as GetScript writes them, so the
            // type of the ids has to be supplied here.
            if (parser.ParseTimeIDList(kGameEventIdType, events) != 0)
                parser.ParseError("country.archivedgameevents");
            for (const CGXTimeID& e : events)
                ArchiveGameEvent(e.date, e.id);
            break;
        }
        case TOK_DIPLOMATICDATES:
            ReadDatesByCountry(parser, m_adateAllowedToSend);
            break;
        case TOK_WARDATES:
            ReadDatesByCountry(parser, m_adateTruce);
            break;
        case TOK_COLONISTS:
        case TOK_DIPLOMATS:
        case TOK_MERCHANTS:
        case TOK_MISSIONARIES: {
            // The four stocks share one path: the reference picks the field to fill.
            float& stock = key == TOK_COLONISTS   ? m_fColonists
                           : key == TOK_DIPLOMATS ? m_fDiplomats
                           : key == TOK_MERCHANTS ? m_fMerchants
                                                  : m_fMissionaries;
            ReadFloatIfNumber(v, stock);
            // Tests the stock itself and not the token, so it covers a value kept from before as
            // well as one just read.
            if (stock < 0.0f)
                parser.ParseError(key == TOK_COLONISTS   ? "Can't have negative colonists"
                                  : key == TOK_DIPLOMATS ? "Can't have negative diplomats"
                                  : key == TOK_MERCHANTS ? "Can't have negative merchants"
                                                         : "Can't have negative missionaries");
            break;
        }
        case TOK_DYNAMISM:
            ReadIntIfNumber(v, m_nDynamism);
            break;
        case TOK_LOANSIZE:
            ReadIntIfNumber(v, m_nLoanSize);
            break;
        case TOK_REVOLTRISKDATE: {
            // The date is read to get past its block and then dropped. No field keeps it, and
            // GetScript does not write it.
            CDate dropped;
            ReadDate(parser, dropped);
            break;
        }
        case TOK_LANDUNIT:
        case TOK_NAVALUNIT:
            ReadCountryUnit(parser, *this, key == TOK_NAVALUNIT);
            break;
        default:
            // An unknown key is an error, so a key added to GetScript needs a case here, or the
            // saved game will not load. The tag is the exception, as it has been read before this
            // function starts.
            parser.ParseError("Country : Unexpected field");
        }
    }
    // The loop also ends on the closing brace, which is fine; -1 means that the file ended first.
    CheckBlock(parser, r);
    // Leaders are filled in only when the record said nothing about them and the table is still
    // empty, so leaders already present are not added a second time.
    if (!leaderTableGiven && m_pLeaderTable->IsEmpty())
        ParseHistoricalLeaders();
    // A saved game holds the whole table: one written without it had an
    // empty table (used up, or left empty by its scenario), which the tag's
    // file must not fill again with rulers of the past.
    if (!monarchTableGiven && !ReadingSavedGame())
        ReadDefaultMonarchTable(*this);
    // Left until here because the province and city statements may stand anywhere in the block,
    // and by now they have been read.
    SetCapital();
    ValidatePercentages();
    if (CGXGame::IsHost())
        SetAIPrefs(m_szAIFile);
    return 0;
}

// ------------------------------------------------------------- the writer

CLScript* CGXCountry::GetScript() const
{
    // Builds the record as a list of key and value pairs that ParseFields can read back. Where a
    // key repeats or a value depends on its position, the order matters, as with the two vp values
    // and the archived events. The caller receives a newly allocated list.
    auto* list = new CLSList;
    auto add = [list](CGXTokenType key, CLScript* value) { list->Append(new CLSymbol(key, value)); };
    add(TOK_TAG, new CLIdentifier(GetTag()));
    if (m_szFlagNameExtension[0])
        add(TOK_FLAGNAME, new CLString(m_szFlagNameExtension));
    // The weights are written as a block even when they came from a file, so the file name is not
    // saved. On reading, the block empties the name and the saved weights stand.
    add(TOK_AI, m_pAIPrefs ? m_pAIPrefs->GetScript() : new CLSList);
    add(TOK_POLICY, m_pPolicy->GetScript());
    add(TOK_CULTURE, m_pCulture->GetScript());
    add(TOK_BADBOY, new CLFloat(m_fBadBoy));
    add(TOK_COLONIALATTEMPTS, new CLInteger(m_nColonialAttempts));
    add(TOK_WHITEMAN, new CLInteger(m_nWhiteman));
    add(TOK_COLONIALNATION, new CLBool(m_nColonialNation != 0));
    add(TOK_MAJOR, new CLBool(m_bMajor != 0));
    add(TOK_BANK, new CLBool(m_bBank != 0));
    add(TOK_STOCK, new CLBool(m_bStock != 0));
    add(TOK_LEDGER, m_pLedger->GetScript());
    add(TOK_BASEVP, m_baseVP.GetScript());
    // The order of these two lines carries the meaning: the reader takes the first vp for the
    // points and the second for the points at the last rank.
    add(TOK_VP, new CLFloat(m_fVP));
    add(TOK_VP, new CLFloat(m_fVPAtLastRank));
    add(TOK_LASTBANKRUPTCY, m_dateLastBankruptcy.GetScript());
    add(TOK_WAR, m_dateLastWar.GetScript());
    add(TOK_LASTPEACE, m_dateLastPeace.GetScript());
    add(TOK_COMBATLOSSES, m_combatLosses.GetScript());
    add(TOK_ATTRITIONLOSSES, m_attritionLosses.GetScript());
    add(TOK_DISBANDLOSSES, m_disbandLosses.GetScript());
    add(TOK_CANCELLEDLOANS, new CLInteger(m_nCancelledLoans));
    add(TOK_EXTENDEDLOANS, new CLInteger(m_nExtendedLoans));
    add(TOK_WAREXHAUSTION, new CLFloat(m_fWarExhaustion));
    add(TOK_TREASURY, new CLFloat(m_fTreasury));
    add(TOK_ESTIMATION, new CLFloat(m_fEstimation));
    add(TOK_INCOME, new CLFloat(m_fIncome));
    add(TOK_INFLATION, new CLFloat(m_fInflation));
    add(TOK_BEURAUCRACY, new CLFloat(m_fBureaucracy));
    add(TOK_REVOLT, new CLFloat(m_fRevolt));
    for (const CRevoltRiskMods* mod : m_revoltRiskMods)
        add(TOK_REVOLTRISK, mod->GetScript());
    add(TOK_MANPOWER, new CLFloat(m_fManpower));
    add(TOK_LANDMAINTENANCE, new CLFloat(m_fLandMaintenance));
    add(TOK_NAVALMAINTENANCE, new CLFloat(m_fNavalMaintenance));
    add(TOK_NAVALPERCENTAGE, new CLFloat(m_afInvestment[0]));
    add(TOK_LANDPERCENTAGE, new CLFloat(m_afInvestment[1]));
    add(TOK_TEPERCENTAGE, new CLFloat(m_afInvestment[3]));
    add(TOK_PEPERCENTAGE, new CLFloat(m_afInvestment[2]));
    add(TOK_STABILITYPERCENTAGE, new CLFloat(m_afInvestment[4]));
    add(TOK_TREASURYPERCENTAGE, new CLFloat(m_afInvestment[5]));
    add(TOK_RELIGION, m_religion.GetScript());
    if (CGXMonarch* m = GetMonarch()) {
        // A minister who is not valid for the present monarch is left out, and without a monarch
        // none is written at all.
        if (m_minister.IsValid(m))
            add(TOK_MINISTER, m_minister.GetScript());
        // The kind of monarch decides the key, so that the reader can tell the two apart. A
        // monarch of neither kind writes nothing.
        if (auto* h = dynamic_cast<CGXHistoricalMonarch*>(m))
            add(TOK_HISTORICALMONARCH, h->GetScript());
        else if (auto* rm = dynamic_cast<CGXRandomMonarch*>(m))
            add(TOK_MONARCH, rm->GetScript());
    }
    add(TOK_DIPLOMACY, m_pDiplomacy->GetScript());
    add(TOK_CHANGEDRELIGION, m_dateReligionChanged.GetScript());
    add(TOK_TAX, new CLInteger(m_nTax));
    add(TOK_MISSIONPERCENTAGE, new CLFloat(m_fMissionPercentage));
    add(TOK_MISSIONTYPE, new CLInteger(m_nMissionType + 1));
    add(TOK_MISSIONAREANAME, new CLString(m_szMissionAreaName));
    add(TOK_MISSIONNAME, new CLString(m_szMissionName));
    add(TOK_MISSIONAREA, IntListScript(m_missionAreas));
    add(TOK_KNOWNPROVINCES, IntListScript(m_knownProvinces));
    add(TOK_OWNEDPROVINCES, IntListScript(m_ownedProvinces));
    add(TOK_CONTROLLEDPROVINCES, IntListScript(m_controlledProvinces));
    // The national provinces are held in a wrapper and not in a plain list, so the list inside is
    // passed on.
    add(TOK_NATIONALPROVINCES, IntListScript(m_nationalProvinces.List()));
    // The cast passes over an entry that is no loan.
    for (auto it = m_loans.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* loan = dynamic_cast<CGXLoan*>(*it))
            add(TOK_LOAN, loan->GetScript());
    for (CGXCity* city : m_cities)
        add(TOK_CITY, city->GetScript());
    for (CGXTradingPost* post : m_tradingPosts)
        add(TOK_TRADINGPOST, post->GetScript());
    // An empty table can be left out, because ParseFields does not read the tag's file for a saved
    // game and so takes a missing table as empty.
    if (!m_pMonarchTable->IsEmpty())
        add(TOK_MONARCHTABLE, m_pMonarchTable->GetScript());
    // Always written, an empty table too: a saved game reads back what it
    // had, not the tag's file again.
    add(TOK_LEADERTABLE, m_pLeaderTable->GetScript());
    // Gets the list itself and not one value, as the units are statements of their own in the
    // record.
    AppendCountryUnits(*this, *list);
    add(TOK_TECHNOLOGY, m_pTechnology->GetScript());
    // Empty slots, and ids that no longer lead to a mission, are skipped. The reader fills the
    // first free slot, so missions in slots 0 and 2 of a fresh country come back in 0 and 1.
    for (const CGXID& id : m_aActiveMissions)
        if (CGXMission* m = MissionOf(id))
            add(TOK_MISSION, m->GetScript());
    if (!m_pArchivedGameEvents->IsEmpty()) {
        auto* events = new CLSList;
        // Dates and numbers alternate in one flat list, so two events give four entries. Just the
        // number of the id is written; the reader adds kGameEventIdType.
        for (const ArchivedGameEvent& e : *m_pArchivedGameEvents) {
            events->Append(e.date.GetScript());
            events->Append(new CLInteger(static_cast<int32_t>(e.id.number)));
        }
        add(TOK_ARCHIVEDGAMEEVENTS, events);
    }
    // Countries without a date are left out, so an empty block is normal here.
    add(TOK_DIPLOMATICDATES, DatesByCountryScript(m_adateAllowedToSend));
    add(TOK_WARDATES, DatesByCountryScript(m_adateTruce));
    // Written as floats, so that a part of a colonist or merchant is not rounded to a whole one
    // here.
    add(TOK_COLONISTS, new CLFloat(m_fColonists));
    add(TOK_DIPLOMATS, new CLFloat(m_fDiplomats));
    add(TOK_MERCHANTS, new CLFloat(m_fMerchants));
    add(TOK_MISSIONARIES, new CLFloat(m_fMissionaries));
    add(TOK_DYNAMISM, new CLInteger(m_nDynamism));
    add(TOK_LOANSIZE, new CLInteger(m_nLoanSize));
    return list;
}
