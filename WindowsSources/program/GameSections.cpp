/*
 * Writes a saved game section by section and reads the local player's own sections back.
 * RegisterGameSections pairs section names with writers, which turn live objects into script trees
 * for WriteTopLevel; a non-zero result ends a writer and goes to its caller. The interface and eyr
 * readers hang on gParserHooks and, when gpPlayer is null, consume their block so that parsing can
 * go on behind it. GetInterface and ReadInterfaceSection are two halves of one format: a key,
 * token or slider count changed in one must change in the other.
 */
#include "program/GameSections.h"

#include <cstring>

#include "Elements/Logging.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "military/Combat.h"
#include "session/Game.h"
#include "session/SaveSections.h"
#include "windows/Player.h"
#include "world/COT.h"
#include "world/Global.h"
#include "world/Province.h"
#include "world/ScenarioInfo.h"
#include "nations/Country.h"
#include "events/GameEventServer.h"

HX_FILE_LOGGER(gLog);

namespace {

// Only the number of each id is kept, in list order. A null list gives an empty script list rather
// than null, so history and sleepevent are still written when there is no event server.
CLSList* IdNumberList(const CList<CGXID>* ids)
{
    auto* list = new CLSList;
    if (ids)
        for (auto it = ids->Begin(); !it.IsEnd(); it = it.Next())
            list->Append(new CLInteger(static_cast<int32_t>((*it).number)));
    return list;
}

}  // namespace

// ------------------------------------------------------------ the local player's sections

// group1 .. group9, then group0: group k is written under entry k.
const int _GroupIndex[10] = {TOK_GROUP1, TOK_GROUP2, TOK_GROUP3, TOK_GROUP4, TOK_GROUP5,
                             TOK_GROUP6, TOK_GROUP7, TOK_GROUP8, TOK_GROUP9, TOK_GROUP0};

namespace {

// The values carry no slider name: position in the list is the only link back to a slider.
// Reordering a slider array would therefore disable the wrong knobs when an older save is read by
// DisableKnobs.
CLSList* KnobList(const CSlider* sliders, int count)
{
    auto* list = new CLSList;
    for (int i = 0; i < count; ++i)
        list->Append(new CLInteger(sliders[i].knob->disabled ? 1 : 0));
    return list;
}

// Applies what KnobList wrote, by position. The values 0 1 0 disable the second slider alone; a
// zero leaves its knob as it is and never enables one. A short list leaves the remaining sliders
// untouched, and values beyond count are ignored, so a list of the wrong length cannot index past
// the array.
void DisableKnobs(CSlider* sliders, int count, const CList<int>& values)
{
    int i = 0;
    for (auto it = values.Begin(); !it.IsEnd() && i < count; it = it.Next(), ++i) {
        if (*it <= 0)
            continue;
        CGXBtn& knob = *sliders[i].knob;
        if (knob.popsUp)
            knob.Up();
        knob.SetDisableFrame();
        knob.disabled = 1;
    }
}

// Reads the rest of a block whose opening brace is consumed, nested blocks
// included, up to and including its closing brace: 0, or -1 at the end of
// the file.
int SkipBlock(CGXParser& parser)
{
    CLexer* lexer = parser.GetLexer();
    if (!lexer)
        return -1;
    // Depth starts at 1 for the brace the caller has already consumed. For the remaining text "a =
    // { b } }" it goes 1, 2, 1, 0, and the loop stops with the outer closing brace read and
    // nothing after it touched.
    for (int depth = 1; depth > 0;) {
        if (!lexer->getTok())
            return -1;
        const int type = lexer->GetToken().type;
        if (type == TOK_LBRACE)
            ++depth;
        else if (type == TOK_RBRACE)
            --depth;
    }
    return 0;
}

// A saved game holds the local player's own sections. Without a local player
// (a computer-only game, or a save made where this machine has no nation)
// there is nobody to give them to: they are read past and dropped.
int DropPlayerSection(CGXParser& parser, const char* section)
{
    // Logged before the skip, while the parser still stands at the start of the section;
    // afterwards GetLine would no longer point there.
    gLog.info("No local player: the \"%s\" section of %s is dropped (line %d)", section, parser.GetPath(),
              parser.GetLine());
    return SkipBlock(parser);
}

}  // namespace

// The order of the keys is free, since the reader dispatches on each one. Without a player the
// list ends after the zoom, because everything below that reads gpPlayer.
CLSList* GetInterface()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_MOUSE, CInput::GetMousePosition()->GetScript()));
    CPoint focus;
    focus.x = CGameMapBase::nFocusX;
    focus.y = CGameMapBase::nFocusY;
    list->Append(new CLSymbol(TOK_MAP, focus.GetScript()));
    list->Append(new CLSymbol(TOK_MAPMODE, new CLInteger(CGameMapBase::MapMode.mode)));
    list->Append(new CLSymbol(TOK_ZOOM, new CLInteger(CGameMapBase::nZoomLevel)));
    if (!gpPlayer)
        return list;
    list->Append(new CLSymbol(TOK_MERCHANT, new CLBool(gpPlayer->merchantToggle != 0)));
    if (CGXGame::IsTutorial())
        list->Append(new CLSymbol(TOK_TUTORIAL, new CLInteger(gpPlayer->tutorialPart)));
    // An empty group is still written, as an empty block. The last pass, k = 9, stores groups[9]
    // under group0, as _GroupIndex lays down.
    for (int k = 0; k < 10; ++k) {
        auto* group = new CLSList;
        for (auto it = gpPlayer->groups[k].Begin(); !it.IsEnd(); it = it.Next())
            group->Append(new CLSymbol(TOK_ID, (*it).GetScript()));
        list->Append(new CLSymbol(static_cast<CGXTokenType>(_GroupIndex[k]), group));
    }
    list->Append(new CLSymbol(TOK_RELIGION, KnobList(gpPlayer->religionSliders, 11)));
    list->Append(new CLSymbol(TOK_TREASURY, KnobList(gpPlayer->treasurySliders, 6)));
    return list;
}

// Applies each key as soon as it is read, so a failure halfway leaves the earlier settings in
// force. NextBlockStatement gives 1 for another statement; anything else ends the loop and is
// returned as it is, while a -1 from a nested block is passed up at once. Past the first test
// gpPlayer is known to exist, which the cases below depend on.
int ReadInterfaceSection(CGXParser& parser)
{
    if (!gpPlayer)
        return DropPlayerSection(parser, "interface");
    for (;;) {
        int r = parser.NextBlockStatement();
        if (r != 1)
            return r;
        const int key = parser.GetLhs().type;
        const CToken& v = parser.GetRhs();
        // Both the range test and the subtraction need the ten group tokens to be consecutive and
        // in the order of _GroupIndex: TOK_GROUP1 gives index 0 and TOK_GROUP0 gives 9. Putting
        // another token between them would send units to the wrong group.
        if (key >= TOK_GROUP1 && key <= TOK_GROUP0) {
            if (v.type != TOK_LBRACE)
                parser.ParseError("unknown interface data");
            CList<CGXID>& group = gpPlayer->groups[key - TOK_GROUP1];
            int g;
            while ((g = parser.NextBlockStatement()) == 1) {
                if (parser.GetLhs().type != TOK_ID)
                    parser.ParseError("not id field in unitlist");
                CGXID id;
                if (id.ParseFields(parser) == -1)
                    return -1;
                // An id that resolves to no object is dropped silently, so the units must exist
                // before this section is read. That is one reason why interface is registered
                // after country.
                if (CGXDynamicObject::GetObjectFromID(DynamicID(id)))
                    group.Append(id);
            }
            if (g == -1)
                return -1;
            continue;
        }
        switch (key) {
        case TOK_MOUSE:
            if (v.type == TOK_LBRACE && CInput::GetMousePosition()->ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_MAP: {
            CPoint p;
            if (v.type == TOK_LBRACE && p.ParseFields(parser) == -1)
                return -1;
            // The game writes the focus inside the world; anything else is
            // damage, and far outside it overflows the view's arithmetic.
            if (p.x < 0 || p.x >= CGameMapBase::kWorldWidth || p.y < 0 || p.y >= CGameMapBase::kWorldHeight)
                parser.ParseError("interface map position outside the world");
            CGameMapBase::SetFocus(p.x, p.y);
            break;
        }
        case TOK_MAPMODE:
            CGameMap::SetColorCoding(gpPlayer->GetCountryID(), ScriptTextToInt(v.text));
            break;
        case TOK_ZOOM: {
            // The map has three zoom levels: 0, 1 and 2.
            const int zoom = ScriptTextToInt(v.text);
            if (v.type != TOK_NUMBER || zoom < 0 || zoom > 2)
                parser.ParseError("interface zoom out of range");
            CGameMapBase::SetZoomLevel(zoom);
            break;
        }
        case TOK_MERCHANT:
            if (v.type == TOK_YES)
                gpPlayer->merchantToggle = 1;
            else if (v.type != TOK_NO)
                parser.ParseError("Illegal Argument");
            break;
        case TOK_TUTORIAL:
            gpPlayer->SetRemoved(ScriptTextToInt(v.text));
            break;
        case TOK_RELIGION:
        case TOK_TREASURY: {
            // Stays empty when the value is not a block, and DisableKnobs then changes nothing.
            CList<int> values;
            if (v.type == TOK_LBRACE)
                parser.ParseListValues(values);
            if (key == TOK_RELIGION)
                DisableKnobs(gpPlayer->religionSliders, 11, values);
            else
                DisableKnobs(gpPlayer->treasurySliders, 6, values);
            break;
        }
        default:
            parser.ParseError("unknown interface data");
        }
    }
}

CLSList* GetEYR() { return gpPlayer ? gpPlayer->GetEYRScript() : new CLSList; }

int ReadEYRSection(CGXParser& parser)
{
    if (!gpPlayer)
        return DropPlayerSection(parser, "eyr");
    return gpPlayer->ParseEYR(parser);
}

// ------------------------------------------------------------ writers

namespace {

int WriteHeader(CGXParser& writer)
{
    CGXScenarioInformation empty;
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo ? gGlobal.m_pScenarioInfo : &empty;
    return WriteTopLevel(writer, TOK_HEADER, header->GetScript(), 0);
}

int WriteGlobalData(CGXParser& writer) { return WriteTopLevel(writer, TOK_GLOBALDATA, gGlobal.GetScript(), 2); }

// Provinces that decline through ShouldSave leave no record. The first failed write stops the loop
// and its code is returned; having no province table counts as success.
int WriteProvinces(CGXParser& writer)
{
    int r;
    if (CGameMapProvince::Province) {
        for (int i = 0; i < CGameMapProvince::kSaved; ++i) {
            CProvince& p = CGameMapProvince::Province[i];
            if (p.ShouldSave() && (r = WriteTopLevel(writer, TOK_PROVINCE, p.GetScript(), 2)) != 0)
                return r;
        }
    }
    return 0;
}

// Centres of trade, in the order of the process's table.
int WriteCentresOfTrade(CGXParser& writer)
{
    int r;
    if (CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess)
        for (int i = 0; i < process->count; ++i)
            if (process->cot[i] && (r = WriteTopLevel(writer, TOK_COT, process->cot[i]->GetScript(), 2)) != 0)
                return r;
    return 0;
}

int WriteCountries(CGXParser& writer)
{
    int r;
    WriteLineEnds(writer, 1);
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c && (r = WriteTopLevel(writer, TOK_COUNTRY, c->GetScript(), 2)) != 0)
            return r;
    return 0;
}

// Tests the player itself instead of relying on GetEYR, whose empty list would otherwise put an
// empty eyr section into the file.
int WriteReport(CGXParser& writer) { return gpPlayer ? WriteTopLevel(writer, TOK_EYR, GetEYR(), 2) : 0; }

int WriteHistory(CGXParser& writer)
{
    CGXGameEventServer* events = gpEventServer;
    return WriteTopLevel(writer, TOK_HISTORY, IdNumberList(events ? &events->history : nullptr), 2);
}

int WriteSleepingEvents(CGXParser& writer)
{
    CGXGameEventServer* events = gpEventServer;
    return WriteTopLevel(writer, TOK_SLEEPEVENT, IdNumberList(events ? &events->sleeping : nullptr), 2);
}

// Each file name becomes a top-level event entry of its own, in list order, so the key repeats:
// three files give three entries, and none gives no entry at all.
int WriteEventFiles(CGXParser& writer)
{
    int r;
    if (CGXGameEventServer* events = gpEventServer) {
        for (auto it = events->files.Begin(); !it.IsEnd(); it = it.Next()) {
            char name[1024];
            ConvertToUnicode(*it, name);
            if ((r = WriteTopLevel(writer, TOK_EVENT, new CLString(name), 0)) != 0)
                return r;
        }
    }
    return 0;
}

// The interface section belongs to the local player, who must exist.
int WriteInterface(CGXParser& writer)
{
    // A multiplayer save leaves the section out even on a machine with a local player, and reports
    // success.
    if (!CGXGame::IsMultiPlayer() && gpPlayer)
        return WriteTopLevel(writer, TOK_INTERFACE, GetInterface(), 2);
    return 0;
}

// The local player's travelling envoys.
int WriteEnvoys(CGXParser& writer)
{
    int r;
    if (gpPlayer)
        for (CGXMovingMecenat* envoy : static_cast<CList<CGXMovingMecenat*>&>(gpPlayer->mecenats))
            if ((r = WriteTopLevel(writer, TOK_MECENAT, envoy->GetScript(), 2)) != 0)
                return r;
    return 0;
}

// The running combats come last: their units exist by then when the game is
// read. A combat that cannot be written fails the save, so the last good
// file stays.
int WriteCombats(CGXParser& writer)
{
    int r;
    // Slot 0 is not visited, and the lower of the two limits ends the loop, which keeps the index
    // inside the table.
    if (CGameMapProvince::Province)
        for (int id = 1; id <= 2019 && id < CGameMapProvince::kProvinces; ++id) {
            CList<CGXCombat*>* combats = CGameMapProvince::Province[id].combats;
            if (!combats)
                continue;
            for (CGXCombat* c : *combats) {
                CLScript* record = c ? c->GetScript() : nullptr;
                // A null entry counts as a failure here, while the other writers skip empty slots.
                // Earlier sections and combats may already have gone to the writer by now, so the
                // caller must treat a non-zero result as an incomplete file.
                if (!record)
                    return -2;
                if ((r = WriteTopLevel(writer, TOK_COMBAT, record, 2)) != 0)
                    return r;
            }
        }
    return 0;
}

// Both readers accept a missing player themselves, so they can be installed before any player
// exists.
void InstallPlayerSectionReaders()
{
    gParserHooks.ReadInterface = ReadInterfaceSection;
    gParserHooks.ReadEYR = ReadEYRSection;
}

}  // namespace

// Moving a line here changes the file's layout and what exists when a later section is read:
// interface looks up unit ids, and combat needs its units, so both must stay behind country.
void RegisterGameSections()
{
    // The saved game's fixed order. The world's stand-ins install the readers
    // of the countries, centres of trade, envoys and combats, the provinces'
    // own reader comes with them.
    RegisterSaveSection("header", WriteHeader, InstallGlobalReaders);
    RegisterSaveSection("globaldata", WriteGlobalData);
    RegisterSaveSection("province", WriteProvinces);
    RegisterSaveSection("cot", WriteCentresOfTrade);
    RegisterSaveSection("country", WriteCountries);
    RegisterSaveSection("eyr", WriteReport, InstallPlayerSectionReaders);
    RegisterSaveSection("history", WriteHistory);
    RegisterSaveSection("sleepevent", WriteSleepingEvents);
    RegisterSaveSection("event", WriteEventFiles);
    RegisterSaveSection("interface", WriteInterface);
    RegisterSaveSection("mecenat", WriteEnvoys);
    RegisterSaveSection("combat", WriteCombats);
}

