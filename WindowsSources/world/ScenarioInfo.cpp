/*
 * Reads and writes the header block of a scenario or saved game: its settings, the selectable
 * countries and one block per playable nation. Open clears the previous header and lets
 * ParseOnlyHeader find the block, whose fields ParseFields then stores, passing each nation block
 * to a CGXSelectableNation. The nations are owned through m_pNations, indexed by country id, while
 * m_OrderList keeps their order in the file; a change of country has to update both. The two
 * GetScript methods build the script tree for a save, using keys that the ParseFields methods read
 * back.
 */
#include "world/ScenarioInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Settings.h"
#include "nations/Country.h"

HX_FILE_LOGGER(s_headerLog);

// Indexed by the position of a nation block in the header, not by country id. A nonzero entry
// names the country that the block at that position is moved to while ParseFields reads it.
int32_t _CurrentCountries[CGXCountry::kSlots] = {};

namespace {

// Guards the text fields below: a value of another type leaves the field as it was.
bool IsString(const CToken& t) { return t.type == TOK_STRING; }

}  // namespace

// ----------------------------------------------------------- nations

CGXSelectableNation::CGXSelectableNation(CGXCountryID id) : CGXCountry(id) {}

// The description is allocated by GetDescription and owned by this object.
CGXSelectableNation::~CGXSelectableNation() { delete[] m_pDescriptionText; }

// Both texts default to the country's tag followed by "_DESC", so the id must already be set.
// GetDescription later uses m_szDesc as a file name.
void CGXSelectableNation::ResetTexts()
{
    std::snprintf(m_szDesc, sizeof m_szDesc, "%s_DESC", GetTag());
    std::snprintf(m_szCountryTactics, sizeof m_szCountryTactics, "%s_DESC", GetTag());
}

// Chooses a picture from the country's entry in DBCountries, for nations whose block names none.
// An id outside the table uses entry 0.
void CGXSelectableNation::SetDefaultPicture()
{
    const CGXCountryID id = GetCountryID();
    const CCountryDB& e = DBCountries[(id >= 0 && id < kSlots) ? id : 0];
    const char* picture;
    switch (e.cityNationality) {
    case 64: picture = "Scenarios/data/hindu_data.bmp"; break;
    case 44: picture = "Scenarios/data/northamerica_data.bmp"; break;
    case 62:
    case 63: picture = "Scenarios/data/china_data.bmp"; break;
    case 76: picture = "Scenarios/data/afrika_data.bmp"; break;
    case 335: picture = "Scenarios/data/muslim_data.bmp"; break;
    case 65: picture = "Scenarios/data/southamerica_data.bmp"; break;
    // For the remaining nationalities the culture decides between the orthodox and the latin
    // picture.
    default:
        picture = e.culture == CCountryDB::kOrthodox ? "Scenarios/data/orthodox_data.bmp"
                                                     : "Scenarios/data/latin_data.bmp";
    }
    CopyText(m_szPicture, sizeof m_szPicture, picture);
}

// Gives the nation another country id. Texts and picture go back to the defaults of the new
// country, so whatever its block had set for them is lost.
void CGXSelectableNation::ChangeID(CGXCountryID id)
{
    StaticID sid(kIdTypeCountry, static_cast<uint32_t>(id));
    CGXStaticObject::Create(sid);
    m_nIdAsRead = id;
    // Must follow Create: the texts are built from GetTag and the picture is chosen by
    // GetCountryID.
    ResetTexts();
    SetDefaultPicture();
}

// Reads one nation block. The defaults are set first, so a block without a description or picture
// still has both. The parser's result is passed on when there is no further statement, and the
// caller treats -1 as the end of the file.
int CGXSelectableNation::ParseFields(CGXParser& parser)
{
    m_nVpConditions = 0;
    std::memset(m_VpConditions, 0, sizeof m_VpConditions);
    ResetTexts();
    SetDefaultPicture();
    for (;;) {
        int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const CToken& v = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_DESC:
        // Both keys fill the same text, so the later one in the block wins; GetScript writes it
        // back as the description.
        case TOK_SCENARIOTACTICS:
            if (IsString(v))
                CopyText(m_szDesc, sizeof m_szDesc, v.text);
            break;
        case TOK_COUNTRYTACTICS:
            if (IsString(v))
                CopyText(m_szCountryTactics, sizeof m_szCountryTactics, v.text);
            break;
        case TOK_PICTURE:
            if (IsString(v))
                CopyText(m_szPicture, sizeof m_szPicture, v.text);
            break;
        case TOK_VPCONDITION:
            // At most seven conditions are kept; further ones are ignored.
            if (v.type == TOK_NUMBER && m_nVpConditions < 7)
                m_VpConditions[m_nVpConditions++] = ScriptTextToInt(v.text);
            break;
        case TOK_COUNTRYDIFFICULTY: m_nDifficulty = ScriptTextToInt(v.text); break;
        case TOK_COUNTRYECONOMY: m_nEconomy = ScriptTextToInt(v.text); break;
        case TOK_COUNTRYMILITARY: m_nMilitary = ScriptTextToInt(v.text); break;
        case TOK_COUNTRYDIPLOMACY: m_nDiplomacy = ScriptTextToInt(v.text); break;
        // The file counts mission types from 1 and the member from 0: 3 in the file is stored as
        // 2, and GetScript adds the 1 again.
        case TOK_MISSIONTYPE:
            if (v.type == TOK_NUMBER)
                m_nMissionType = ScriptTextToInt(v.text) - 1;
            break;
        // Accepted without being stored; without these cases they would be reported as unexpected
        // fields.
        case TOK_NUMCITIES:
        case TOK_NUMCOLONIES:
        case TOK_NUMTRADINGPOSTS:
        case TOK_NUMGOLD:
            break;
        case TOK_MISSIONCOUNTRY:
            if (IsString(v))
                CopyText(m_szMissionCountry, sizeof m_szMissionCountry, v.text);
            break;
        case TOK_MISSIONTACTICS:
            if (IsString(v))
                CopyText(m_szMissionTactics, sizeof m_szMissionTactics, v.text);
            break;
        case TOK_PLAYERNAME:
            if (IsString(v))
                CopyText(m_szPlayerName, sizeof m_szPlayerName, v.text);
            break;
        default:
            parser.ParseError("Selectable Nation : Unexpected field");
        }
    }
}

// Builds a new list with the keys that ParseFields understands, so that a saved nation can be read
// again.
CLScript* CGXSelectableNation::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_DESC, new CLString(m_szDesc)));
    list->Append(new CLSymbol(TOK_PICTURE, new CLString(m_szPicture)));
    list->Append(new CLSymbol(TOK_COUNTRYTACTICS, new CLString(m_szCountryTactics)));
    list->Append(new CLSymbol(TOK_MISSIONCOUNTRY, new CLString(m_szMissionCountry)));
    list->Append(new CLSymbol(TOK_MISSIONTACTICS, new CLString(m_szMissionTactics)));
    // Player names are written only for a running single-player game, and only if the hook has
    // been set.
    if (gpGame && !CGXGame::IsMultiPlayer() && gGameHooks.PlayerNameOfCountry) {
        // A country nobody plays on this machine has an empty name: writing
        // it would list every computer country as a player of the save.
        const char* player = gGameHooks.PlayerNameOfCountry(GetCountryID());
        if (player && *player) {
            char text[256];
            // A longer text is cut to 255 characters, still terminated.
            std::snprintf(text, sizeof text, "%s : %s", GetName(), player);
            list->Append(new CLSymbol(TOK_PLAYERNAME, new CLString(text)));
        }
    }
    list->Append(new CLSymbol(TOK_COUNTRYDIFFICULTY, new CLInteger(m_nDifficulty)));
    list->Append(new CLSymbol(TOK_COUNTRYECONOMY, new CLInteger(m_nEconomy)));
    list->Append(new CLSymbol(TOK_COUNTRYMILITARY, new CLInteger(m_nMilitary)));
    list->Append(new CLSymbol(TOK_COUNTRYDIPLOMACY, new CLInteger(m_nDiplomacy)));
    list->Append(new CLSymbol(TOK_MISSIONTYPE, new CLInteger(m_nMissionType + 1)));
    return list;
}

// Loads the whole file named by m_szDesc. The returned text belongs to the nation and stays valid
// until the next call or until the nation is deleted.
const char* CGXSelectableNation::GetDescription()
{
    delete[] m_pDescriptionText;
    // Cleared at once, so that an exception while reading does not leave the destructor a pointer
    // that has already been freed.
    m_pDescriptionText = nullptr;
    std::string text;
    FILE* f = OpenGameFile(m_szDesc, "rb");
    // A file that cannot be opened gives an empty text, not null.
    if (f) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    // One more byte than the text, for the terminator that the copy includes.
    m_pDescriptionText = new char[text.size() + 1];
    std::memcpy(m_pDescriptionText, text.c_str(), text.size() + 1);
    return m_pDescriptionText;
}

// ----------------------------------------------------------- header

CGXScenarioInformation::CGXScenarioInformation() = default;

CGXScenarioInformation::~CGXScenarioInformation() { Close(); }

// Deletes the nations and empties their slots, so a second call does no harm; Open and the
// destructor both rely on it. The count and the order list are left alone.
void CGXScenarioInformation::Close()
{
    for (CGXSelectableNation*& n : m_pNations) {
        delete n;
        n = nullptr;
    }
}

// Compares the display names without regard to case; a negative result puts a first. Countries
// with equal names compare as 0, which is why the callers use a stable sort.
int CGXScenarioInformation::SortCountries(CGXCountryID a, CGXCountryID b)
{
    return strcasecmp(CCountryDB::IDToName(a), CCountryDB::IDToName(b));
}

// Returns -1 if the header set no game speed, otherwise an index of at most 7. A scenario's value
// is raised by 2 and a saved game's is taken as it is: 3 gives 5 in a scenario and 3 in a save,
// and 6 in a scenario gives 8, cut to 7.
int CGXScenarioInformation::PresetGameSpeedIndex() const
{
    int v = m_Preset[2];
    if (v < 0)
        return -1;
    if (!m_bSaved)
        v += 2;
    return v > 7 ? 7 : v;
}

// Moves a nation from one country to another. Equal ids, ids out of range and an old country
// without a nation leave everything unchanged.
void CGXScenarioInformation::ChangeCountry(CGXCountryID newId, CGXCountryID oldId)
{
    if (newId == oldId || newId < 0 || newId >= kSlots || oldId < 0 || oldId >= kSlots || !m_pNations[oldId])
        return;
    CGXSelectableNation* nation = m_pNations[oldId];
    // The target slot may already own a nation, which would leak when the pointer is overwritten.
    if (m_pNations[newId] && m_pNations[newId] != nation)
        delete m_pNations[newId];
    m_pNations[newId] = nation;
    m_pNations[oldId] = nullptr;
    nation->ChangeID(newId);
    // The order list holds ids, and the old slot is now empty; an entry left behind would no
    // longer lead to the nation.
    for (int i = 0; i < 32 && i < kSlots; ++i)
        if (m_OrderList[i] == oldId)
            m_OrderList[i] = newId;
}

// The index is a position in the order list, not a country id. Null means no such nation, whereas
// a nation whose file is missing gives an empty text.
const char* CGXScenarioInformation::GetCountryDesc(int index)
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CGXSelectableNation* n = GetNation(m_OrderList[index]);
    return n ? n->GetDescription() : nullptr;
}

// Points into the nation's own buffer, so it must not be used after Close or after that nation has
// been replaced.
const char* CGXScenarioInformation::GetPicture(int index)
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CGXSelectableNation* n = GetNation(m_OrderList[index]);
    return n ? n->m_szPicture : nullptr;
}

// Reads the fields up to the closing brace and returns 0, or -1 if the file ends first; in that
// case the sorting and the identity setup at the end do not run. The nation count is not reset
// here but in Open, and new blocks are added after it.
int CGXScenarioInformation::ParseFields(CGXParser& parser)
{
    m_nGameType = -1;
    m_szOptionFile[0] = '\0';
    m_bTutorial = 0;
    m_bSaved = 0;
    m_nOptionMode = 0;
    // Marks a preset the header does not mention; PresetGameSpeedIndex relies on the negative
    // value.
    for (int32_t& p : m_Preset)
        p = -1;
    m_szTutorialFile[0] = '\0';

    for (;;) {
        int r = parser.NextBlockStatement();
        if (r == -1)
            return -1;
        if (r == 0)
            break;
        const CToken& key = parser.GetLhs();
        const CToken& v = parser.GetRhs();
        switch (key.type) {
        case TOK_NAME:
            if (IsString(v))
                CopyText(m_szName, sizeof m_szName, v.text);
            break;
        case TOK_TUTORIAL: m_bTutorial = v.type == TOK_YES ? 1 : 0; break;
        case TOK_DESC:
        // Known keys whose values are not kept at this level; the nation blocks carry their own.
        case TOK_PICTURE: break;
        case TOK_SELECTABLE:
            if (v.type == TOK_LBRACE) {
                // Country 0 may stay in the list for now; it is removed when the list is sorted
                // after the loop.
                parser.ParseCountryListValues(m_Selectable);
                // An unknown tag reads as country 0, which is dropped: told.
                if (m_Selectable.Contains(0))
                    s_headerLog.error("%s line %d: selectable holds an unknown country tag; it is dropped",
                                      parser.GetPath(), parser.GetLine());
            }
            break;
        case TOK_OPTIONFILE:
            if (IsString(v))
                CopyText(m_szOptionFile, sizeof m_szOptionFile, v.text);
            break;
        case TOK_STARTYEAR: m_nStartYear = ScriptTextToInt(v.text); break;
        case TOK_ENDYEAR: m_nEndYear = ScriptTextToInt(v.text); break;
        case TOK_GAMETYPE: m_nGameType = ScriptTextToInt(v.text); break;
        // The presence of the key sets the flag; its value is not looked at.
        case TOK_SAVED: m_bSaved = 1; break;
        case TOK_OPTIONMODE: m_nOptionMode = ScriptTextToInt(v.text); break;
        case TOK_OPTION: {
            if (v.type != TOK_LBRACE)
                break;
            auto* option = new CParseOption;
            // The block is read even without settings, because the parser has to get past it. The
            // option is then handed to gpSettings or deleted.
            option->ParseFields(parser);
            if (gpSettings)
                gpSettings->AddParseOption(option);
            else
                delete option;
            break;
        }
        // The index of each preset matches its place in kPresetKeys in GetScript; the two have to
        // change together.
        case TOK_SET_AI_AGGRESIVE: m_Preset[0] = ScriptTextToInt(v.text); break;
        case TOK_SET_DIFFICULTY: m_Preset[1] = ScriptTextToInt(v.text); break;
        case TOK_SET_GAMESPEED: m_Preset[2] = ScriptTextToInt(v.text); break;
        case TOK_SET_FOW: m_Preset[3] = ScriptTextToInt(v.text); break;
        case TOK_SET_CONQ_CAPITAL: m_Preset[4] = ScriptTextToInt(v.text); break;
        case TOK_SET_MISSIONS: m_Preset[5] = ScriptTextToInt(v.text); break;
        case TOK_SET_BASEVP: m_Preset[6] = ScriptTextToInt(v.text); break;
        case TOK_TUTORIALFILE:
            if (IsString(v)) {
                CopyText(m_szTutorialFile, sizeof m_szTutorialFile, v.text);
                ConvertBackslashToSlash(m_szTutorialFile);
            }
            break;
        case TOK_FREE: m_bFree = v.type == TOK_YES ? 1 : 0; break;
        case TOK_ID: {
            if (v.type != TOK_LBRACE)
                parser.ParseError("ScenarioInfo : Unexpected field");
            // A header may hold many of these blocks, and each one is passed to TotalInit as it is
            // read.
            CGXID id;
            if (id.ParseFields(parser) == -1)
                return -1;
            CIdentity::TotalInit(id);
            break;
        }
        default: {
            // A key that is no known field is tried as a country tag, which is how the nation
            // blocks are recognised.
            int country = CCountryDB::TagToID(key.text);
            if (country <= 0 || v.type != TOK_LBRACE) {
                parser.ParseError("ScenarioInfo : Unexpected field");
            }
            // The count is the position of the next block and also indexes _CurrentCountries,
            // which has kSlots entries.
            if (m_nCount >= kSlots)
                parser.ParseError("ScenarioInfo : too many nations");
            // A nation block: its own object, registered under the country id.
            std::unique_ptr<CGXSelectableNation> reading(new CGXSelectableNation(country));
            // Until release, the unique_ptr deletes the half-read nation if the file ends inside
            // its block.
            if (reading->ParseFields(parser) == -1)
                return -1;
            CGXSelectableNation* nation = reading.release();
            // A second block for the same country replaces the first.
            delete m_pNations[country];
            m_pNations[country] = nation;
            m_OrderList[m_nCount] = country;
            nation->m_nIdAsRead = country;
            // Applies a change of country by position. If the third block is for country 12 and
            // _CurrentCountries[2] is 40, the nation is moved to slot 40, slot 12 is emptied and
            // the order entry becomes 40. An entry of 0 or of the same country leaves the block in
            // place.
            const int32_t moved = _CurrentCountries[m_nCount];
            if (moved != 0 && moved != country && moved > 0 && moved < kSlots && m_pNations[country]) {
                if (m_pNations[moved] && m_pNations[moved] != nation)
                    delete m_pNations[moved];
                m_pNations[moved] = nation;
                m_pNations[country] = nullptr;
                // Comes after the block has been read, so the defaults of the new country replace
                // the texts and picture just read.
                nation->ChangeID(moved);
                for (int i = 0; i < 32; ++i)
                    if (m_OrderList[i] == country)
                        m_OrderList[i] = moved;
            }
            // Raised last, since the steps above use the count as the position of this block.
            ++m_nCount;
            break;
        }
        }
    }

    if (!m_Selectable.IsEmpty()) {
        // The ids are sorted in a vector, and the list is then emptied and filled again in the new
        // order.
        std::vector<CGXCountryID> ids;
        for (auto it = m_Selectable.Begin(); !it.IsEnd(); it = it.Next())
            ids.push_back(*it);
        m_Selectable.RemoveAll();
        // A stable order keeps equal names in file order on every machine.
        std::stable_sort(ids.begin(), ids.end(),
                         [](CGXCountryID a, CGXCountryID b) { return SortCountries(a, b) < 0; });
        for (CGXCountryID id : ids)
            if (id != 0)
                m_Selectable.Append(id);
    }
    // If the identities have not been set up by now, for instance by an id block, they are started
    // with NOID.
    if (!CIdentity::_bIsInited) {
        CGXID nobody = NOID;
        CIdentity::TotalInit(nobody);
    }
    return 0;
}

// Builds a new list for the header of a saved game. Some values come from the running game and not
// from the members: the game type from CGXGame, the presets from gpSettings.
CLScript* CGXScenarioInformation::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_NAME, new CLString(m_szName)));
    list->Append(new CLSymbol(TOK_TUTORIAL, new CLBool(m_bTutorial != 0)));
    list->Append(new CLSymbol(TOK_STARTYEAR, new CLInteger(m_nStartYear)));
    list->Append(new CLSymbol(TOK_ENDYEAR, new CLInteger(m_nEndYear)));
    list->Append(new CLSymbol(TOK_GAMETYPE, new CLInteger(CGXGame::_nGameType)));
    // Written as true in each case, so reading the header back sets m_bSaved and
    // PresetGameSpeedIndex no longer adds its 2.
    list->Append(new CLSymbol(TOK_SAVED, new CLBool(true)));
    list->Append(new CLSymbol(TOK_FREE, new CLBool(m_bFree != 0)));
    list->Append(new CLSymbol(TOK_OPTIONMODE, new CLInteger(m_nOptionMode)));
    static const int kPresetKeys[kPresets] = {TOK_SET_AI_AGGRESIVE, TOK_SET_DIFFICULTY, TOK_SET_GAMESPEED,
                                              TOK_SET_FOW,          TOK_SET_CONQ_CAPITAL, TOK_SET_MISSIONS,
                                              TOK_SET_BASEVP};
    // Entry i is the settings word saved under kPresetKeys[i], so both arrays must keep the same
    // order. Without settings each preset is written as 0.
    static const int kPresetWords[kPresets] = {580, 581, 582, 583, 584, 585, 586};
    for (int i = 0; i < kPresets; ++i) {
        int32_t value = gpSettings ? gpSettings->GetWord(kPresetWords[i]) : 0;
        list->Append(new CLSymbol(static_cast<CGXTokenType>(kPresetKeys[i]), new CLInteger(value)));
    }
    // The option file is the saved game's name with ".cfg"; the deferred
    // save writes the settings record there.
    auto* self = const_cast<CGXScenarioInformation*>(this);
    // Without a running game the name already held is written unchanged.
    if (gpGame) {
        std::snprintf(self->m_szOptionFile, sizeof m_szOptionFile, "%s.cfg", gpGame->GetFileName());
    }
    list->Append(new CLSymbol(TOK_OPTIONFILE, new CLString(m_szOptionFile)));
    // In the order reading gives them: a country that took another tag in
    // the game would otherwise stand elsewhere after a save and a load.
    std::vector<CGXCountryID> offered;
    for (auto it = m_Selectable.Begin(); !it.IsEnd(); it = it.Next())
        offered.push_back(*it);
    std::stable_sort(offered.begin(), offered.end(),
                     [](CGXCountryID a, CGXCountryID b) { return SortCountries(a, b) < 0; });
    auto* selectable = new CLSList;
    for (CGXCountryID id : offered)
        selectable->Append(new CLID(kIdTypeCountry, static_cast<uint32_t>(id)));
    list->Append(new CLSymbol(TOK_SELECTABLE, selectable));
    if (CIdentity::_bIsInited) {
        // Static because an array of this size would be a heavy load on the stack. Entries with
        // number 0 are left out of the save.
        static CGXID ids[4711];
        CIdentity::GetMaxID(ids, 4711);
        for (const CGXID& id : ids)
            if (id.number != 0)
                list->Append(new CLSymbol(TOK_ID, id.GetScript()));
    }
    // Keeps the order of the header, so positions in the list survive a save and a load.
    for (int i = 0; i < m_nCount; ++i) {
        CGXCountryID c = m_OrderList[i];
        // Skips a nation whose country has no object in the game, as well as an order entry whose
        // slot holds no nation.
        if (c < 0 || c >= kSlots || !CGXCountry::_pCountry[c] || !m_pNations[c])
            continue;
        list->Append(new CLSymbol(new CLIdentifier(CCountryDB::IDToTag(c)), m_pNations[c]->GetScript()));
    }
    return list;
}

// Passes over statements until the first header block, reads it and stops there; the rest of the
// file is not read. If no header turns up, the parser's 0 or -1 is returned.
int CGXScenarioInformation::ParseOnlyHeader(CGXParser& parser)
{
    for (;;) {
        int r = parser.ParseSimpleStatement();
        if (r == -1 || r == 0)
            return r;
        if (r != 1 || parser.GetLhs().type != TOK_HEADER)
            continue;
        if (parser.GetRhs().type != TOK_LBRACE)
            parser.ParseError("No left curly");
        return ParseFields(parser);
    }
}

// Clears the old state before parsing, because ParseFields counts on from m_nCount and adds its
// options to those already in gpSettings. Returns the result of ParseOnlyHeader.
int CGXScenarioInformation::Open(const char* fileName)
{
    Close();
    m_nCount = 0;
    if (gpSettings)
        gpSettings->ClearParseOptions();
    CGXParser parser(fileName, "r");
    return ParseOnlyHeader(parser);
}
