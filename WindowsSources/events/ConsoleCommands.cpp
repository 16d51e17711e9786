// The console's commands: what a typed line does when Return is pressed.
// Every answer is a line of the console's own; a typed word or a country's
// or player's name goes into a line only as a %s argument.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world/Cheats.h"
#include "events/Console.h"
#include "events/GameEventServer.h"
#include "foundation/GXID.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "multiplayer/session/Network.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "nations/Firsts.h"
#include "nations/LocalPlayer.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/NetFrame.h"
#include "session/RoutingHooks.h"
#include "ai/King.h"
#include "ai/Generals.h"
#include "ai/MilitaryPlan.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

// Highest province id that revolt, discover and atlas will touch; their ids start at 1.
constexpr int kLastProvince = 2019;
// Written with doubled percent signs, so these two go out through Say. Passed as a %s argument
// they would keep both signs and the colour codes would be spoiled.
constexpr const char* kUnknown = "%%007?unknown %%006command %%005error\n";
constexpr const char* kNotNetwork = "%%007Not A Network Game\n";

// Splits at white space and drops empty pieces: "  load  abc " gives "load" and "abc", and a blank
// line gives an empty list. The casts to unsigned char are needed because isspace is undefined for
// negative values.
std::vector<std::string> Words(const char* line)
{
    std::vector<std::string> words;
    const char* p = line;
    while (*p) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (p > start)
            words.emplace_back(start, p);
    }
    return words;
}

// A whitespace-separated number read as a formatted read does: leading
// digits count, a word without them does not.
bool ReadNumber(const std::vector<std::string>& w, size_t i, int* out)
{
    if (i >= w.size())
        return false;
    // strtol leaves end at the start of the word when it finds no digits, and that is the only
    // failure tested. "12abc" reads as 12, while "abc" answers false and leaves *out untouched.
    char* end = nullptr;
    const long v = std::strtol(w[i].c_str(), &end, 10);
    if (end == w[i].c_str())
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool SameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The first slot of the local human player (control value 1).
CGXCountry* LocalCountry()
{
    for (int i = 0; i < kCountrySlots; ++i)
        if (gCountryControl[i] == 1)
            return CGXCountry::AtSlot(i);
    return nullptr;
}

// The first existing country whose tag matches, regardless of case.
CGXCountry* CountryOfTag(const std::string& tag)
{
    for (int i = 0; i < CGXCountry::kSlots; ++i)
        if (CGXCountry* c = CGXCountry::AtSlot(i))
            if (strcasecmp(CCountryDB::IDToTag(c->GetCountryID()), tag.c_str()) == 0)
                return c;
    return nullptr;
}

// A fixed line of the program, written as a format without arguments: its
// doubled percent signs become single ones (the colour codes).
void Say(CConsole& console, const char* line)
{
    std::string text;
    // The second sign of a pair is skipped, so "%%070READY." becomes "%070READY.". The result then
    // has to travel as a %s argument, since printf would take the single sign for a conversion.
    for (const char* p = line; *p; ++p) {
        text += *p;
        if (p[0] == '%' && p[1] == '%')
            ++p;
    }
    console.printf("%s", text.c_str());
}

// The network object counts only while a session is open, so callers treat null as "not a network
// game".
CDirectPlay* Session() { return RoutingHooks::IsSessionOpen() ? CNetwork::pDP : nullptr; }

// One typed line, split into words and carried out. It is built by ParseInput for a single Run and
// keeps its own copy of the words, so later changes to the input line do not affect it. The bool
// answers mean "the word was recognised", not "it worked": a usage message still answers true, and
// false makes ParseInput print the unknown-command line.
class Commands {
public:
    Commands(CConsole& console, const char* line) : console(console), w(Words(line)) {}

    // False when the word names no command available here.
    bool Run()
    {
        // Needs at least one word; ParseInput calls Run only after it has found one.
        const std::string& word = w[0];
        if (SameWord(word, "language"))
            return Language();
        if (SameWord(word, "help"))
            return Help();
        if (SameWord(word, "load"))
            return Load();
        if (SameWord(word, "save"))
            return Save();
        if (SameWord(word, "goto") || SameWord(word, "at"))
            return Done();
        // Tried before the multiplayer test, so these words are also known in single player, where
        // they explain that there is no network game.
        if (SessionCommand(word))
            return true;
        // In a multiplayer game everything below, cheats included, is reported as an unknown
        // command.
        if (CGXGame::IsMultiPlayer())
            return false;
        return SinglePlayerCommand(word);
    }

private:
    // Closes an answer with an empty line and answers true, so that a handler can end with "return
    // Done()".
    bool Done()
    {
        console.printf("\n");
        return true;
    }

    bool Language()
    {
        int n = -1;
        // The tests run left to right, so a missing or non-numeric operand gives the usage line
        // before n is compared. Valid numbers are 0 to 9.
        if (!ReadNumber(w, 1, &n) || n < 0 || n > 9) {
            console.printf("%%007usage :  %%077language num should be between 0 - %d\n", 9);
            return true;
        }
        TextStrings.Init(static_cast<GXLanguageType>(n));
        // Looked up after Init, so the reply comes from the table just loaded. It goes in as an
        // argument because a percent sign in a text table must not act as a format.
        console.printf("%s", TextStrings.GetString("LANGUAGE"));
        return true;
    }

    bool Help()
    {
        static const char* const kLines[] = {
            "%%070     Help\n",
            "%%070----------------\n",
            "%%070creategroup %%077name (0-9)\n",
            "%%070closegroup %%077(0-9)\n",
            "%%070messall %%077'text'\n",
            "%%070messgroup %%077'text'\n",
            "%%070addplayer %%077 Group(0-9) CountryTag\n",
            "%%070removeplayer %%077CountryTag\n",
            "%%070listplayers\n",
            "%%070load %%077filename\n",
            "%%070save %%077filename\n",
            "%%070----------------\n",
            "%%070READY.\n",
        };
        // Stored in reading order: the overlay draws newer lines lower, so the heading ends up on
        // top.
        for (const char* line : kLines)
            Say(console, line);
        return true;
    }

    bool Load()
    {
        // Rebuilding the game on this machine alone would break a session.
        if (CGXGame::IsMultiPlayer())
            return false;
        if (w.size() < 2) {
            console.printf("%%007Usage :  \n%%077load filename\n");
            return Done();
        }
        // Folder and extension are added here, so "load abc" asks for "Scenarios/abc.gxg". The
        // typed line holds at most 100 characters, which keeps the whole name well inside the
        // buffer.
        char name[256];
        std::snprintf(name, sizeof name, "Scenarios/%s.gxg", w[1].c_str());
        // Through the game's deferred load: the game this line runs in is
        // torn down after the frame, not under the console's feet.
        if (gpGame && !gpGame->RequestLoad(name))
            console.printf("%%007No game %s to load\n", name);
        return Done();
    }

    // Builds the same path as Load, so a name given here can be loaded again by the same word.
    // There is no multiplayer test, and the save is requested at once instead of being deferred.
    bool Save()
    {
        if (w.size() < 2) {
            console.printf("%%007Usage :  \n%%077save filename\n");
            return Done();
        }
        char name[256];
        std::snprintf(name, sizeof name, "Scenarios/%s.gxg", w[1].c_str());
        if (gpGame)
            gpGame->SaveAs(name);
        return Done();
    }

    // --- The session's message groups

    bool Group(size_t i, int* group)
    {
        // The number is written to *group even when it is out of range, so callers must go by the
        // answer and not by the value.
        return ReadNumber(w, i, group) && *group >= 0 && *group <= 9;
    }

    // Outside a session: "not a network game" for complete operands, the
    // usage line otherwise. Answers the session, or null when done.
    CDirectPlay* SessionOr(bool complete, const char* usage)
    {
        CDirectPlay* dp = Session();
        if (!dp) {
            Say(console, complete ? kNotNetwork : usage);
            return nullptr;
        }
        return dp;
    }

    // Each command checks its operands twice. The first check only chooses the line shown outside
    // a session; the second, stricter one guards the call. "creategroup a 12" has a readable
    // number, so outside a session it answers "Not A Network Game", but inside one 12 fails the
    // 0-9 range and the usage line appears. The answer is false only for a word that is none of
    // these commands.
    bool SessionCommand(const std::string& word)
    {
        int group = 0;
        if (SameWord(word, "creategroup")) {
            const char* usage = "%%007Usage: %%077creategroup name 0-9\n";
            const bool complete = w.size() >= 3 && ReadNumber(w, 2, &group);
            if (CDirectPlay* dp = SessionOr(complete, usage)) {
                if (w.size() < 3 || !Group(2, &group)) {
                    Say(console, usage);
                    return true;
                }
                dp->CreateGroup(w[1].c_str(), group);
                console.printf("%%770Group Created\n");
            }
            return true;
        }
        if (SameWord(word, "closegroup")) {
            const char* usage = "%%007Usage: %%077closegroup 0-9\n";
            if (CDirectPlay* dp = SessionOr(ReadNumber(w, 1, &group), usage)) {
                if (!Group(1, &group)) {
                    Say(console, usage);
                    return true;
                }
                dp->CloseGroup(group);
                console.printf("%%770Group %%007Closed\n");
            }
            return true;
        }
        if (SameWord(word, "messall")) {
            const char* usage = "%%007Usage: %%077messall message\n";
            if (SessionOr(w.size() >= 2, usage)) {
                if (w.size() < 2) {
                    Say(console, usage);
                    return true;
                }
                // Cut to the longest text a chat event may carry before the event is built.
                std::string text = w[1].substr(0, NetFrame::kMaxChatTextLength);
                // SessionOr has just answered this same pointer as non-null, so it needs no
                // further test.
                CDirectPlay* dp = CNetwork::pDP;
                PostGlobalEvent(new CGXChatEvent(text.c_str(), dp->m_nLocalSlot, ALLFRONTENDS));
                console.printf("%%070 Message sent to all players");
            }
            return true;
        }
        if (SameWord(word, "messgroup")) {
            const char* usage = "%%007Usage: %%077messgroup num mess\n";
            const bool complete = ReadNumber(w, 1, &group) && w.size() >= 3;
            if (CDirectPlay* dp = SessionOr(complete, usage)) {
                if (!Group(1, &group) || w.size() < 3) {
                    Say(console, usage);
                    return true;
                }
                dp->SendMessageToGroup(w[2].c_str(), group);
                console.printf("%%070Message sent to all players in group %%550#%d\n", group);
            }
            return true;
        }
        if (SameWord(word, "addplayer") || SameWord(word, "removeplayer"))
            return PlayerInGroup(SameWord(word, "addplayer"));
        if (SameWord(word, "listplayers")) {
            // Takes no operands, so it asks for the session directly and has no usage line to
            // choose.
            CDirectPlay* dp = Session();
            if (!dp) {
                Say(console, kNotNetwork);
                return true;
            }
            console.printf("%%070Name        %%770Tag       %%707Country");
            // Bounded by the player count and also by the size of the slot table, so the index
            // stays inside m_Players.
            for (int i = 0; i < dp->m_nPlayers && i < kSessionSlots; ++i) {
                const DPPLAYER& p = dp->m_Players[i];
                const char* name = p.name.lpszShortNameA ? p.name.lpszShortNameA : "";
                console.printf("%%070%s        %%770%s       %%707%s", name, CCountryDB::IDToTag(p.country),
                               CCountryDB::IDToName(p.country));
            }
            return true;
        }
        return false;
    }

    // Adds the player of a country to a message group, or removes one. The country tag is turned
    // into an id, the id into a session slot, and the slot into the network player's number that
    // the group calls take.
    bool PlayerInGroup(bool add)
    {
        const char* usage =
            add ? "%%007Usage: %%077addplayer group COUNTRYTAG\n" : "%%007Usage: %%077removeplayer group COUNTRYTAG\n";
        int group = 0;
        const bool complete = ReadNumber(w, 1, &group) && w.size() >= 3;
        CDirectPlay* dp = SessionOr(complete, usage);
        if (!dp)
            return true;
        if (!Group(1, &group) || w.size() < 3) {
            Say(console, usage);
            return true;
        }
        const int id = CCountryDB::TagToID(w[2].c_str());
        // Id 0 stands for "no such tag".
        if (id == 0) {
            console.printf("%%007 Wrong CountryTAG\n");
            return true;
        }
        // An id outside the control table is given control 0, so the test below refuses it like a
        // computer player and the table is never read out of bounds.
        const int control = id >= 0 && id < kCountrySlots ? gCountryControl[id] : 0;
        if (control == 0 || control == 1) {
            console.printf(add ? "%%007 Can't add ai or local player in group\n"
                               : "%%007 Can't remove ai or local player from group\n");
            return true;
        }
        const int slot = dp->SlotOfCountry(id);
        const unsigned long player = slot >= 0 ? dp->m_Players[slot].dpid : static_cast<unsigned long>(-1);
        if (add) {
            dp->AddPlayerToGroup(player, group);
            console.printf("%%070player added to group %%550#%d\n", group);
        } else {
            dp->RemovePlayerFromGroup(player, group);
            console.printf("%%070player has been removed from group %%550#%d\n", group);
        }
        return true;
    }

    // --- Single player

    bool SinglePlayerCommand(const std::string& word)
    {
        // May be null. The commands down to dump cope with that or do not use it; only the cheats
        // need a local country, which is why the null test comes after them.
        CGXCountry* local = LocalCountry();
        if (SameWord(word, "event"))
            return Event(local);
        if (SameWord(word, "revolt")) {
            int id = 0;
            // An id that is missing, out of range, or belongs to a province without owner or city
            // does nothing, and the answer is just the empty line. The revolt is raised by the
            // province's owner, not by the local player.
            if (ReadNumber(w, 1, &id) && id >= 1 && id <= kLastProvince)
                if (CProvince* p = CProvince::GetProvince(id))
                    if (CGXCountry* owner = p->owner; owner && p->city)
                        owner->CreateRevolt(id);
            return Done();
        }
        if (SameWord(word, "discover")) {
            int id = 0;
            if (local && ReadNumber(w, 1, &id) && id >= 1 && id <= kLastProvince) {
                CGameMap::Reveal(local->GetCountryID(), id);
                console.printf("[CHEAT] Cheated to discover (%d)!\n", id);
            }
            return Done();
        }
        if (SameWord(word, "info"))
            return Info();
        if (SameWord(word, "ai"))
            return AiPlans();
        if (SameWord(word, "dump")) {
            // The listing goes to a trace that writes nothing.
            if (w.size() < 2)
                console.printf("\n%%007Usage :  %%077dump cid\n");
            return Done();
        }
        // Without a local country a cheat word is reported as unknown.
        if (!local)
            return false;
        if (!Cheat(word, *local))
            return false;
        return Done();
    }

    bool Event(CGXCountry* local)
    {
        int id = 0;
        if (!ReadNumber(w, 1, &id)) {
            console.printf("\n%%007Usage :  %%077event eid (cid)\n");
            return Done();
        }
        // The tag is optional, and one that matches no country falls back to the local player's.
        // "event 12" and "event 12 xyz" with an unmatched tag both fire event 12 for the local
        // country.
        CGXCountry* target = w.size() >= 3 ? CountryOfTag(w[2]) : nullptr;
        if (!target)
            target = local;
        // Switched on only around the firing, so that the event checks explain themselves for this
        // event and stay silent in normal play. It is off afterwards even if it was on before.
        console.SetFeedback(true);
        if (CGXGameEventServer* server = CGXGameEventServer::Get(); server && target)
            server->GoRandomEvent(target->GetCountryID(), id);
        // The event may have replaced nothing, but a console is always
        // there while a game runs: the one that fired it.
        console.SetFeedback(false);
        return Done();
    }

    bool Info()
    {
        if (w.size() < 2) {
            console.printf("\n%%007Usage :  %%077info cid\n");
            return Done();
        }
        CGXCountry* c = CountryOfTag(w[1]);
        if (!c) {
            console.printf("%%007Unknown country!\n");
            return Done();
        }
        console.printf("%%777Country: %s\n", c->GetName());
        // The casts drop the fraction: 99.9 ducats are shown as 99.
        console.printf("%%777Treasury: %d ducats\n", static_cast<int>(c->m_fTreasury));
        console.printf("%%777Est. Income: %d ducats/year\n", static_cast<int>(c->GetEstimatedYearlyIncome()));
        // The figures of the computer player are shown only on the host. The cast and the king are
        // both tested, so a country lacking either one simply gets the short answer.
        if (CGXGame::IsHost() && c->IsAI())
            if (auto* ai = dynamic_cast<CGXAI*>(c); ai && ai->GetKing()) {
                CAIKing& king = *ai->GetKing();
                console.printf("%%777AI King: %d ducats\n", static_cast<int>(king.GetMoney()));
                // A serving nulls the entries it drops until it ends.
                std::vector<CAIPlan*> owners;
                for (CAIPlan* p : king.GetOwnerList(AI_RESOURCE_MONEY))
                    if (p)
                        owners.push_back(p);
                console.printf("%%777AI Money Owners: %d agents\n", static_cast<int>(owners.size()));
                // Shows up to two owners from the end of the list: with five entries those are
                // numbers 4 and 3, with one entry just number 0.
                for (std::size_t n = 0; n < 2 && n < owners.size(); ++n) {
                    CAIPlan* p = owners[owners.size() - 1 - n];
                    // The colour code takes exactly three digits, so the number may follow it
                    // directly: a priority of 1.5 becomes "%6661.50", which is colour 666 and then
                    // 1.50.
                    console.printf("%%666%.2f - %s (%.2f ducats)\n", static_cast<double>(p->GetPriority()),
                                   p->GetName(), static_cast<double>(p->GetMoney()));
                }
                CAIRequestList& requests = king.GetRequestList(AI_RESOURCE_MONEY);
                // This is the size of the whole list. The loop below passes over fulfilled
                // requests and those without a plan, so fewer lines than this number may follow.
                console.printf("%%777AI Money Requests: %d plans\n", requests.GetSize());
                int shown = 0;
                for (auto it = requests.Begin(); !it.IsEnd() && shown < 8; it = it.Next()) {
                    CAIRequest* r = *it;
                    if (!r || r->IsFullfilled() || !r->GetPlan())
                        continue;
                    console.printf("%%666%.2f - %s (%.2f ducats)\n", static_cast<double>(r->GetPriority()),
                                   r->GetPlan()->GetName(), static_cast<double>(r->GetValue()));
                    // Counted only for printed requests, so skipped ones do not use up the eight
                    // lines.
                    ++shown;
                }
                int generals = 0, plans = 0;
                for (CAIGeneral* g : king.GetGenerals()) {
                    if (!g)
                        continue;
                    ++generals;
                    for (CAIAgent* a : g->GetSubAgents())
                        plans += a && a->IsPlan() ? 1 : 0;
                }
                console.printf("%%666%d generals with %d plans\n", generals, plans);
            }
        return Done();
    }

    // Appends the military plans of a computer country to ai_info.txt; the console itself gets
    // only the empty line. Countries are matched by tag, and those not run by the computer, or any
    // country when this machine is not the host, are passed over.
    bool AiPlans()
    {
        if (w.size() < 2)
            return Done();
        for (int i = 0; i < CGXCountry::kSlots; ++i) {
            CGXCountry* c = CGXCountry::AtSlot(i);
            if (!c || strcasecmp(CCountryDB::IDToTag(c->GetCountryID()), w[1].c_str()) != 0)
                continue;
            if (!CGXGame::IsHost() || !c->IsAI())
                continue;
            // The file is opened in binary mode, where line ends are not translated, so each one
            // is spelled out as CR LF.
            std::string text = "\r\n\r\n\r\n";
            text += c->GetName();
            text += "\r\n-------------------\r\n";
            // One line for every military plan of every general.
            auto* ai = dynamic_cast<CGXAI*>(c);
            if (CAIKing* king = ai ? ai->GetKing() : nullptr) {
                for (CAIGeneral* g : king->GetGenerals()) {
                    if (!g)
                        continue;
                    for (CAIAgent* a : g->GetSubAgents()) {
                        CAIPlan* plan = a && a->IsPlan() ? a->GetPlan() : nullptr;
                        // GetMilitaryPlan is called only once the plan has said it is a military
                        // one.
                        if (!plan || !plan->IsMilitaryPlan())
                            continue;
                        CProvince* target = plan->GetMilitaryPlan()->GetTargetProvince();
                        // A plan without a target province, or with an unnamed one, is listed with
                        // an empty place, because a null must not reach %s.
                        const char* where = target && target->GetName() ? target->GetName() : "";
                        char line[256];
                        std::snprintf(line, sizeof line, "* (%s) for %s   (Prio %.2f)\r\n", plan->GetName(), where,
                                      static_cast<double>(plan->GetPriority()));
                        text += line;
                    }
                }
            }
            // Opened for appending, so repeated calls add to the earlier reports. If the file
            // cannot be opened the report is dropped without a message.
            if (FILE* f = OpenGameFile("ai_info.txt", "ab")) {
                std::fputs(text.c_str(), f);
                std::fclose(f);
            }
        }
        return Done();
    }

    // --- Cheats: each one lower-case word.

    static bool Toggle(int32_t& flag)
    {
        flag = flag ? 0 : 1;
        return flag != 0;
    }

    // Answers true whatever was announced, so a cheat can return it directly as "recognised".
    // Cheats that cannot be switched off pass true and an empty second line.
    bool Announce(bool on, const char* onLine, const char* offLine)
    {
        Say(console, on ? onLine : offLine);
        return true;
    }

    // Two kinds of cheat share this chain. The CGXCheats switches are static and not tied to a
    // country; the others act on c, the local player's country. A word that matches nothing falls
    // through to false and is reported as unknown.
    bool Cheat(const std::string& word, CGXCountry& c)
    {
        using K = CGXCheats;
        if (SameWord(word, "sovereign"))
            return Announce(Toggle(K::_isTotalControl), "[CHEAT ON] You have now total control!\n",
                            "[CHEAT OFF] You have lost total control!\n");
        if (SameWord(word, "handsoff"))
            return Announce(Toggle(K::_isHandsOff), "[CHEAT ON] Hand Offs!\n", "[CHEAT OFF] Hands Off!\n");
        if (SameWord(word, "clearsky")) {
            // The switch is flipped before the refresh, so that the map is worked out under the
            // new setting.
            const bool on = Toggle(K::_isNoFogOfWar);
            c.RefreshFogOfWar();
            return Announce(on, "[CHEAT ON] The fog of war is now gone!\n",
                            "[CHEAT OFF] A misty fog of war suddenly appears!\n");
        }
        if (SameWord(word, "legions")) {
            // Set, not toggled: typing the word again leaves the limits off.
            K::_isNoLimits = 1;
            return Announce(true, "[CHEAT] No troop limits!\n", "");
        }
        if (SameWord(word, "lullaby"))
            return Announce(Toggle(K::_isNoNatives), "[CHEAT ON] The natives went to sleep!\n",
                            "[CHEAT OFF] Somebody woke up the natives!\n");
        if (SameWord(word, "calmland"))
            return Announce(Toggle(K::_isNoRevolts), "[CHEAT ON] All rebels have been defeated!\n",
                            "[CHEAT OFF] Rebels are hiding in the closet again!\n");
        if (SameWord(word, "dove"))
            return Announce(Toggle(K::_isNoWar), "[CHEAT ON] The AI is a chicken and won't declare war!\n",
                            "[CHEAT OFF] The AI gets courageous and may declare war again!\n");
        if (SameWord(word, "atlas")) {
            // Goes through the ids 1 to 2019. Revealing needs only the id, while the discovery
            // check needs the province object and the discoveries record, so it is skipped where
            // either is missing.
            for (int id = 1; id <= kLastProvince; ++id) {
                CGameMap::Reveal(c.GetCountryID(), id);
                if (CProvince* p = CProvince::GetProvince(id); p && gGlobal.m_pDiscoveries)
                    gGlobal.m_pDiscoveries->CheckForDiscoveries(c.GetCountryID(), *p);
            }
            console.printf("[CHEAT] You open your eyes and discover a whole world!\n");
            return true;
        }
        if (SameWord(word, "olympus")) {
            // The new state is worked out before SetGodMode changes the field; read afterwards, it
            // would pick the wrong line.
            const bool on = c.m_bGodMode == 0;
            c.SetGodMode(on);
            // The hook is optional and may be unset, hence the test.
            if (LocalPlayer::hooks.setShield)
                LocalPlayer::hooks.setShield();
            return Announce(on, "[CHEAT ON] Playing like a god: nothing can stop you now!\n",
                            "[CHEAT OFF] Playing like everybody else...\n");
        }
        if (SameWord(word, "goldrain")) {
            c.AddIncome(7, 50000.0f);
            return Announce(true, "[CHEAT] Yeah, gimme those $50000!\n", "");
        }
        if (SameWord(word, "recruits")) {
            c.AddManPower(1000.0f);
            return Announce(true, "[CHEAT] Yeah, gimme those cannonfodder!\n", "");
        }
        if (SameWord(word, "settlers")) {
            c.AddColonistsGlobal(6);
            return Announce(true, "[CHEAT] 6 new colonists at your service!\n", "");
        }
        if (SameWord(word, "traders")) {
            c.AddMerchantsGlobal(6);
            return Announce(true, "[CHEAT] 6 new merchants report for duty!\n", "");
        }
        if (SameWord(word, "preachers")) {
            c.AddMissionaries(6.0f);
            return Announce(true, "[CHEAT] 6 new missionaries report for duty!\n", "");
        }
        if (SameWord(word, "freehand"))
            return Announce(Toggle(K::_isFreePolicy), "[CHEAT ON] You can now do any reform you like!\n",
                            "[CHEAT OFF] You can no longer change your country freely!\n");
        if (SameWord(word, "shipwright")) {
            c.IncreaseNavalTechValue(100.0f);
            return Announce(true, "[CHEAT] Your NavalTech is increased!\n", "");
        }
        if (SameWord(word, "armourer")) {
            c.IncreaseLandTechValue(100.0f);
            return Announce(true, "[CHEAT] Your LandTech is increased!\n", "");
        }
        if (SameWord(word, "steady")) {
            // Sets the value outright, so repeating the cheat does not add to it, unlike the
            // cheats that call an Add or Increase method.
            c.SetStability(3);
            return Announce(true, "[CHEAT] Perfect stability!\n", "");
        }
        if (SameWord(word, "workshop")) {
            c.IncreaseInfraTechValue(100.0f);
            return Announce(true, "[CHEAT] Your production efficieny is improved!\n", "");
        }
        if (SameWord(word, "crowds")) {
            // Added to the present number: 4000 becomes 14000. Only a capital that exists and has
            // a city is changed.
            if (CProvince* capital = c.GetCapitalProvince(); capital && capital->city)
                capital->city->SetPopulation(capital->city->GetPopulation() + 10000.0f);
            return Announce(true, "[CHEAT] Our Capital have gotten 10000 more souls!\n", "");
        }
        if (SameWord(word, "bazaar")) {
            c.IncreaseTradeTechValue(100.0f);
            return Announce(true, "[CHEAT] Your trade efficieny is improved!\n", "");
        }
        if (SameWord(word, "envoys")) {
            c.AddDiplomats(6.0f);
            return Announce(true, "[CHEAT] You gained 6 diplomats!\n", "");
        }
        if (SameWord(word, "reformation"))
            return EventFlag(1, "[CHEAT] The reform movement has begun: the preacher's theses are nailed up!\n",
                             "[CHEAT] Suddenly, everybody forgets the preacher and his theses...\n");
        if (SameWord(word, "council"))
            return EventFlag(3, "[CHEAT] The Council of Trent has happened!\n",
                             "[CHEAT] Suddenly, everybody forget about Trent...\n");
        if (SameWord(word, "reformed"))
            return EventFlag(2, "[CHEAT] The reformed teacher has arrived in the city by the lake!\n",
                             "[CHEAT] Suddenly, everybody forgets the reformed teacher...\n");
        if (SameWord(word, "meridian"))
            return EventFlag(0, "[CHEAT] The Treaty Of Tordesillas has now been signed!\n",
                             "[CHEAT] The Treaty Of Tordesillas has now been unsigned!\n");
        return false;
    }

    // Reverses one of the event flags and reports the new state. The present value is read from
    // the client; without a client the flag counts as unset, so the result is on. If flag 3 is
    // set, "council" clears it and shows the second line.
    bool EventFlag(int flag, const char* onLine, const char* offLine)
    {
        const bool on = !(gpClient && gpClient->GetEventFlag(flag));
        CGXClient::NotifyEventFlag(flag, on);
        return Announce(on, onLine, offLine);
    }

    // A reference to the console that runs the line; that console must outlive this object, which
    // lives only during ParseInput.
    CConsole& console;
    std::vector<std::string> w;
};

}  // namespace

void CConsole::ParseInput()
{
    // Stored before anything runs, so the typed line stands above its answers and can be recalled
    // even if it was wrong. A blank line is stored too.
    StoreLine(0, input);
    Commands commands(*this, input);
    char word[kMaxInput + 1] = {};
    // Only tests for a non-blank line; the words used by Run come from Words. The width 100 leaves
    // room for the terminator in the 101-byte buffer.
    if (std::sscanf(input, "%100s", word) != 1) {
        // This is the console's own printf, which adds a line to the history and writes nothing to
        // standard output.
        printf("\n");
        return;
    }
    if (!commands.Run()) {
        Say(*this, kUnknown);
        printf("\n");
    }
}
