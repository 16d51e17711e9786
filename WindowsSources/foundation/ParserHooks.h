// The services and readers of later parts of the game that the script
// parser's top level calls. Each part installs its entries when it is built
// (and tests install stand-ins); an entry left null means the part does not
// exist yet:
//   - the two services (music, network) are then simply not called, as when
//     the game has no sound or network object;
//   - a reader is then missing, and its top-level key is refused with the
//     parse error "No reader for top level object" instead of being skipped.
//
// Every reader is called with the parser positioned as its comment says and
// must follow the block rule of CGXParser (consume the block's closing brace
// and answer 0, or answer -1 at the end of the file).
#pragma once

#include "foundation/List.h"

class CGXParser;
struct CGXID;

struct CGXParserHooks {
    // CSimpleSound::MusicUpdate on gpSound, when the sound object exists.
    void (*MusicUpdate)() = nullptr;
    // CDirectPlay::ReceiveTick, when the network object and its session
    // object exist.
    void (*NetworkReceiveTick)() = nullptr;

    // "country": called after the block's first statement tag = TAG, with the
    // tag's country id (1..339). Takes the slot's CGXCountry (constructing it
    // with CGXCountry::ConstructCountry when empty), sets the parser's object
    // to it, lets it read the rest of the block (ParseFields), loads its
    // diplomacy shields, sets its major flag when the scenario header holds a
    // selectable nation in the slot. (The rebels' MergeAllRebels waits for
    // the end of the file, when the running combats are known.)
    int (*ReadCountry)(CGXParser& parser, int countryId) = nullptr;
    // After each country block: CGXGame::_pLoadingBar, when it exists, steps
    // by one up to 95, shows the text of "INIT_SCENARIO" and draws.
    void (*AdvanceLoadingBar)() = nullptr;

    // "province": called after the block's first statement id = N with N in
    // 0..2019; CProvince::ParseFields of that province.
    int (*ReadProvince)(CGXParser& parser, int provinceId) = nullptr;

    // "globaldata": CGXGlobal::ParseFields, after the opening brace. Its
    // result is the top level's result.
    int (*ReadGlobalData)(CGXParser& parser) = nullptr;
    // "eyr": the body of CGXParser::ParseEYR (InitEYR on the player's report,
    // then the report pages), after the opening brace.
    int (*ReadEYR)(CGXParser& parser) = nullptr;
    // "interface": the body of CGXParser::ParseInterface, after the brace.
    int (*ReadInterface)(CGXParser& parser) = nullptr;
    // "mecenat": a new CGXMovingMecenat reads the block and sets out.
    int (*ReadMecenat)(CGXParser& parser) = nullptr;
    // "header": destroys the global state's scenario header, stores a new
    // CGXScenarioInformation there and lets it read the block. Its result is
    // the top level's result.
    int (*ReadHeader)(CGXParser& parser) = nullptr;
    // "cot": a new CGXCOT reads the block and joins
    // CGXGame::_pCOTCalcProcess (AddCOT).
    int (*ReadCOT)(CGXParser& parser) = nullptr;
    // "combat": CGXCombat::ParseCombat after "combat = <value>"; non-zero
    // when a battle was read.
    int (*ParseCombat)(CGXParser& parser) = nullptr;
    // "event": CGXGameEventServer::ReadDatabase on the global state's event
    // server with the event file's name (at most 255 characters, a safe game
    // path).
    void (*ReadEventDatabase)(const char* name) = nullptr;
    // "history" / "sleepevent": the event server's lists of events that have
    // happened and of sleeping events (ids of type 7); null when there is no
    // event server.
    CList<CGXID>* (*EventHistoryList)() = nullptr;
    CList<CGXID>* (*SleepingEventList)() = nullptr;
    // "mission": called after the block's first statement tag = TAG with the
    // tag's country id; CGXCountry::ParseMission of the country in that slot.
    // Answers kNoSuchCountry when the slot is empty.
    int (*ReadMission)(CGXParser& parser, int countryId) = nullptr;

    static constexpr int kNoSuchCountry = -1000;
};

extern CGXParserHooks gParserHooks;
