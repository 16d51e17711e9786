// The commands of an event's actions: one effect each (give ducats, move a
// province, wake a leader ...), read from a command = { ... } block of an
// event file and applied on the host, in list order, when the action is
// chosen. Almost every effect is one of the game's ordinary events, handed
// to a CGXGameEventSink, so every machine applies it; a few call a
// country's operation, which broadcasts its own outcome, and `ai`,
// `setflag`, `clrflag` change the host's copy only.
//
// Script form:  command = { type = <keyword> which = <word> value = <word> }
// `type` must come before `which` and `value` for the text commands
// (flagname, ai, setflag, clrflag): the operand reader keeps a text only
// when it already knows the type.
//
// Which commands fit at firing time, and how a negative `which` becomes a
// drawn province or country, is decided by the event record (the validity
// and drawn-targets step); Execute assumes the targets were fitted and
// checks only the ranges it must (ids, provinces, slots).
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Token.h"
#include "events/EventDatabase.h"

class CGXParser;
class CGXCountry;
class CGXEvent;
class CDate;

// The 82 command types. The numbers are the ones event files have always
// meant; never renumber.
enum CGXCommandType : int32_t {
    CMD_NONE = -1,  // no `type` read yet
    CMD_REVOLT = 0,
    CMD_RELIGIOUSREVOLT = 1,
    CMD_COLONIALREVOLT = 2,
    CMD_HERETIC = 3,
    CMD_CONVERSION = 4,
    CMD_PROVINCERELIGION = 5,
    CMD_ADM = 6,
    CMD_DIP = 7,
    CMD_MIL = 8,
    CMD_DOMESTIC = 9,
    CMD_RELIGION = 10,
    CMD_REVOLTRISK = 11,
    CMD_INFLATION = 12,
    CMD_DYNASTIC = 13,
    CMD_VASSAL = 14,
    CMD_BREAKDYNASTIC = 15,
    CMD_BREAKVASSAL = 16,
    CMD_ALLIANCE = 17,
    CMD_INHERIT = 18,
    CMD_TREASURY = 19,  // also `cash`
    CMD_MANPOWER = 20,
    CMD_LAND = 21,
    CMD_NAVAL = 22,
    CMD_INFRA = 23,
    CMD_TRADE = 24,
    CMD_STABILITY = 25,
    CMD_DIPLOMATS = 26,
    CMD_COLONISTS = 27,
    CMD_MERCHANTS = 28,
    CMD_MISSIONARIES = 29,
    CMD_CONQUISTADOR = 30,
    CMD_EXPLORER = 31,
    CMD_LEADER = 32,   // also `wakeleader`
    CMD_MONARCH = 33,  // also `wakemonarch`
    CMD_COUNTRY = 34,
    CMD_RELATION = 35,
    CMD_GAINMANUFACTORY = 36,
    CMD_LOSEMANUFACTORY = 37,
    CMD_GAINBUILDING = 38,
    CMD_LOSEBUILDING = 39,
    CMD_DESERTION = 40,
    CMD_FORTRESS = 41,
    CMD_POPULATION = 42,
    CMD_INF = 43,  // also `infantry`
    CMD_CAV = 44,  // also `cavalry`
    CMD_ART = 45,  // also `artillery`
    CMD_WARSHIPS = 46,
    CMD_GALLEYS = 47,
    CMD_TRANSPORTS = 48,
    CMD_PROVINCETAX = 49,
    CMD_PROVINCEMANPOWER = 50,
    CMD_MINE = 51,
    CMD_FLAG = 52,
    CMD_TRIGGER = 53,
    CMD_VP = 54,
    CMD_CASUSBELLI = 55,
    CMD_CAPITAL = 56,
    CMD_NATIVES = 57,
    CMD_BANK = 58,
    CMD_STOCK = 59,
    CMD_PROVINCECULTURE = 60,  // also `culture`
    CMD_ADDCORE = 61,
    CMD_REMOVECORE = 62,
    CMD_COT = 63,
    CMD_SECEDEPROVINCE = 64,
    CMD_PROVINCE_REVOLTRISK = 65,
    CMD_SLEEPMONARCH = 66,
    CMD_SLEEPLEADER = 67,
    CMD_ADD_COUNTRYCULTURE = 68,
    CMD_REMOVE_COUNTRYCULTURE = 69,
    CMD_LOANSIZE = 70,
    CMD_SLEEPEVENT = 71,
    CMD_MISSION = 72,
    CMD_WAR = 73,
    CMD_TECHNOLOGY = 74,
    CMD_INDEPENDENCE = 75,
    CMD_FLAGNAME = 76,
    CMD_BADBOY = 77,
    CMD_AI = 78,
    CMD_SETFLAG = 79,
    CMD_CLRFLAG = 80,
    CMD_REMOVECOT = 81,
    CMD_COUNT = 82,
};

// Where a command's effects go. The game's sink routes them (PostGlobalEvent
// and its siblings); a test's sink records them. The sink owns every event
// it is given. The event-database questions of `trigger` and `sleepevent`
// go through it too, so that the commands never reach past it.
class CGXGameEventSink {
public:
    virtual ~CGXGameEventSink() = default;

    virtual void PostGlobal(CGXEvent* event);
    virtual int ProcessGlobal(CGXEvent* event);
    virtual void PostLocal(CGXEvent* event);
    virtual void ScheduleLocal(CGXEvent* event, const CDate& date);
    virtual void ScheduleGlobal(CGXEvent* event, const CDate& date);
    virtual int ProcessToHost(CGXEvent* event);

    // The province (-1 for none) and country slot (0 for none) of event
    // number `id`; false when no event carries the number.
    virtual bool FindEvent(int id, int32_t* province, int32_t* country);
    // Puts event `id` to sleep and lets the server remember it; false when
    // no event carries the number.
    virtual bool SleepEvent(int id);

    // The sink that routes through the scheduler (the running game's); its
    // FindEvent and SleepEvent ask gEventDatabase.
    static CGXGameEventSink& Game();
};

class CGXCommand {
public:
    // Leaders, monarchs and session flags are numbered below this.
    static constexpr int32_t kMaxLeaderId = 200000;
    // A flag name travels in a 64-byte field: at most 63 characters.
    static constexpr int kFlagNameSize = 64;

    CGXCommand() = default;
    virtual ~CGXCommand();
    CGXCommand(const CGXCommand&) = delete;
    CGXCommand& operator=(const CGXCommand&) = delete;

    // Reads the block after "command = {" up to its closing brace (or the end
    // of the file). Fatal parse errors: "unknown lhs in command" for a key
    // other than type/which/value, "Illegal Command Type" for a type word
    // outside the table, "Unrecognisable which or value" for an operand word
    // of no kind (all naming file and line). Answers 0.
    virtual int ParseFields(CGXParser& parser);

    // One operand word (see the .cpp for the order in which its kinds are
    // tried); for a text command the word becomes the text and the answer 0.
    int GetWhich(CGXParser& parser, const CToken& token);
    // The type of a `type` keyword (aliases included), fatal for any other.
    static int GetCommandType(CGXParser& parser, const CToken& token);
    // The type of a keyword token, or -1.
    static int CommandTypeOfKeyword(int keyword);
    // The keyword of a type (its first spelling), or null.
    static const char* KeywordOfType(int type);
    // True for flagname, ai, setflag, clrflag, whose operand is a text.
    static bool IsTextType(int type);

    // Back to what the file says (the first step of drawing targets).
    void ResetTargets()
    {
        which = origWhich;
        value = origValue;
    }

    // Applies the command for `country` (the event's current country) on
    // the host, through `sink`. Ids out of range do nothing.
    void Execute(CGXCountry& country, CGXGameEventSink& sink) const;

    int32_t type = CMD_NONE;
    int32_t value = 0;       // current (after drawing)
    int32_t which = 0;       // current (after drawing)
    int32_t origValue = 0;   // as written
    int32_t origWhich = 0;   // as written
    char* text = nullptr;    // owned; the text commands only
};

// The command list of one action, in file order, with the action's name.
// The list owns its commands.
class CGXCommandList : public COwningList<CGXCommand> {
public:
    CGXCommandList() = default;
    ~CGXCommandList() override;

    // The action's name as read (owned; "" until a name is read).
    const char* GetName() const { return m_name ? m_name : ""; }
    void SetName(const char* name);

    // Reads an action block after "action_x = {": name = <text key> (the
    // localised text, or the key itself when the table has none; a later
    // name replaces an earlier one) and command = { ... } statements, up to
    // the closing brace or the end of the file. Any other key is the fatal
    // parse error "unknown lhs in command". Answers 0.
    int ParseFields(CGXParser& parser);

    // Applies every command in list order (on the host).
    void Execute(CGXCountry& country, CGXGameEventSink& sink) const;

private:
    char* m_name = nullptr;
};
