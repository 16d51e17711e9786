#include "Replay.h"

#include "../../session/game/ProgramState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "WindowsCompat/MessageBuffer.h"
#include "foundation/CombatTables.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/EventCatalogue.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "world/LeaderServer.h"
#include "session/GlobalHelpers.h"
#include "session/NetFrame.h"
#include "windows/Player.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Fortress.h"
#include "world/Province.h"

namespace replay {
namespace {

constexpr const char* kSaveName = "Scenarios/Save Games/replay.gxg";

// ------------------------------------------------------------ one machine

// What this machine is in the session; read by the session hooks.
bool gIsHost = true;
int32_t gHostCountry = 0, gClientCountry = 0;
// Every client's country by its slot (index 0 is the host's slot, unused).
std::vector<int32_t> gSlotCountry;
// This machine's player slot.
int gLocalSlot = kHostSlot;

bool IsPlayersCountry(int32_t id)
{
    return id != 0 && std::find(gSlotCountry.begin(), gSlotCountry.end(), id) != gSlotCountry.end();
}

// What the host sends, and on which day.
std::vector<Frame>* gRecording = nullptr;
int gDay = 0;

// The first host day on which a player's country came to its end (annexed,
// or gone from its slot), and whose; empty while all stand. The end of its
// country ends the game on that player's machine alone, which keeps the
// country as its own: the host from then on, a client leaves (RunClient).
std::string gPlayerEnded;

void NotePlayerEnd(int day)
{
    if (!gPlayerEnded.empty())
        return;
    for (size_t slot = 0; slot < gSlotCountry.size(); ++slot) {
        const int32_t id = gSlotCountry[slot];
        const std::string whose = slot == kHostSlot ? "the host's"
                                  : gSlotCountry.size() == 2 ? "the client's"
                                                             : "client " + std::to_string(slot) + "'s";
        if (id <= 0)
            continue;
        const CGXCountry* c = CGXCountry::AtSlot(id);
        if (!c || c->m_bAnnexedByPeace) {
            gPlayerEnded = std::string("the country of ") + whose + " player (" + CCountryDB::IDToTag(id) +
                           ") ended on host day " + std::to_string(day) + "; " +
                           (slot == kHostSlot ? "the host's game is over and it keeps that country from then on; "
                                              : "that machine's game ends there and it leaves; ");
            return;
        }
    }
}

int RecordFrame(CGXNetEvent* event)
{
    if (!gRecording || !event || !event->GetBuffer())
        return 0;
    Frame frame;
    frame.day = gDay;
    frame.slot = gIsHost ? kHostSlot : gLocalSlot;
    frame.date = event->GetDate();
    frame.type = event->GetType();
    MessageBuffer buffer;
    if (!PackNetEvent(buffer, event->GetBuffer()))
        ADD_FAILURE() << "the host could not pack event " << frame.type << " into a frame";
    frame.bytes.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    gRecording->push_back(std::move(frame));
    return 0;
}

// The requests of the client's orders: the host run delivers them already.
int Discard(CGXNetEvent*) { return 0; }

// What the host had waiting to send when a client's order runs there: kept
// aside, and sent after the order at the end of the host's frame.
std::vector<CGXNetEvent*>* gHeld = nullptr;

int HoldFrame(CGXNetEvent* event)
{
    if (!gHeld || !event || !event->GetBuffer())
        return 0;
    auto* copy = new CGXNetEvent;
    if (copy->ConvertFrom(event->GetBuffer()))
        gHeld->push_back(copy);
    else
        delete copy;
    return 0;
}

// The client's requests given on the host's machine, as frames.
std::vector<std::vector<uint8_t>>* gLoopback = nullptr;

int LoopbackFrame(CGXNetEvent* event)
{
    if (!gLoopback || !event || !event->GetBuffer())
        return 0;
    MessageBuffer buffer;
    if (!PackNetEvent(buffer, event->GetBuffer()))
        ADD_FAILURE() << "the client could not pack event " << event->GetType() << " into a frame";
    gLoopback->emplace_back(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    return 0;
}

// The client's order ids: far above what either machine numbers itself.
CGXID gClientOrderIds;
// The client's own generator for the rolls its orders make (a colonist's,
// a missionary's), the same on both machines; the client's game generator
// is left to what the client's handlers do with it.
uint32_t gClientOrderRand = 0;
void ResetClientOrderIds()
{
    gClientOrderIds = CGXID(kIdTypeFirstDynamic + kClientSlot, 60000);
    gClientOrderRand = 0x5EED0001u;
}

// Swaps the order's ids and rolls in for the life of the scope.
class ClientOrderScope {
public:
    ClientOrderScope() : ids(CIdentity::CurrentID), rand(GameRandom().GetState())
    {
        CIdentity::CurrentID = gClientOrderIds;
        GameRandom().SetState(gClientOrderRand);
    }
    ~ClientOrderScope()
    {
        gClientOrderIds = CIdentity::CurrentID;
        gClientOrderRand = GameRandom().GetState();
        CIdentity::CurrentID = ids;
        GameRandom().SetState(rand);
    }
    ClientOrderScope(const ClientOrderScope&) = delete;
    ClientOrderScope& operator=(const ClientOrderScope&) = delete;

private:
    CGXID ids;
    uint32_t rand;
};

// Processing on the host while a client's order runs there: the network
// copy only, never a delivery.
int CopyOnly(CGXEvent* event)
{
    if (!event || !event->GetEventData() || event->GetReceiver() == NOID || !event->GetNetworkFlag())
        return 0;
    auto* copy = new CGXNetEvent();
    copy->SetFlags(0, 1);
    if (copy->ConvertFrom(event))
        gEventScheduler.AddExternalEvent(copy);
    else
        delete copy;
    return 0;
}

// A received frame rebuilt into its event as the network layer does; null
// when it is dropped (logged by the decoder).
CGXEvent* Rebuild(const std::vector<uint8_t>& bytes, const char* peer)
{
    CGXNetEventData* block = Windows::UnpackNetEvent(bytes.data(), bytes.size(), peer);
    if (!block)
        return nullptr;
    CGXNetEvent net;
    const int converted = net.ConvertFrom(block);
    NetFrame::FreeBlock(block);
    return converted ? BuildEventFromNetEvent(&net, peer) : nullptr;
}

// A program state as start-up leaves it, with the build's data folder and a
// private user folder, in a session with the other machine. The destructor
// tears the game and the program state down again, so that the next machine
// starts from nothing the first one left.
class Machine {
public:
    Machine(Role role, const Scenario& scenario)
    {
        static int counter = 0;
        const std::filesystem::path user = std::filesystem::temp_directory_path() /
            ("vt2_replay_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        program.emplace(user, [&scenario] {
            for (const auto& [path, text] : scenario.files) {
                std::string full;
                if (!GameFileWritePath(path.c_str(), full)) {
                    ADD_FAILURE() << "cannot write " << path << " into the user folder";
                    continue;
                }
                std::ofstream(full, std::ios::binary) << text;
            }
        });

        previousSenderCheck = RoutingHooks::GetSenderCheck();
        gIsHost = role == Role::Host;
        if (gIsHost)
            gLocalSlot = kHostSlot;
        gHostCountry = CCountryDB::TagToID(scenario.hostCountry.c_str());
        gClientCountry = CCountryDB::TagToID(scenario.clientCountry.c_str());
        gSlotCountry = {gHostCountry, gClientCountry};
        for (const std::string& tag : scenario.moreClientCountries)
            gSlotCountry.push_back(CCountryDB::TagToID(tag.c_str()));
        for (int32_t id : gSlotCountry)
            if (id <= 0 || id >= CGXCountry::kSlots) {
                ADD_FAILURE() << "the players' countries " << scenario.hostCountry << ", " << scenario.clientCountry
                              << " and any more clients' must be country tags";
                gHostCountry = gClientCountry = 0;
                gSlotCountry.clear();
            }
        for (size_t slot = 0; slot < gSlotCountry.size(); ++slot)
            gCountryControl[gSlotCountry[slot]] =
                static_cast<int>(slot) == gLocalSlot ? kControlLocalHuman : kControlRemoteHuman;
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return gIsHost; };
        SessionHooks::SetLocalPlayerSlot(gLocalSlot);
        CGXSenderGate::Install();
        CGXSenderGate::SetPlayerCountry([](int slot) -> int32_t {
            return slot >= 0 && slot < static_cast<int>(gSlotCountry.size()) ? gSlotCountry[slot] : 0;
        });
    }
    ~Machine()
    {
        program.reset();
        SessionHooks::SetSendHook(nullptr);
        SessionHooks::SetLocalPlayerSlot(0);
        CGXSenderGate::SetPlayerCountry(nullptr);
        RoutingHooks::SetSenderCheck(previousSenderCheck);
        ClearCountryControl();
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Builds the game and lets the scenario prepare it; false when the game
    // could not be built.
    bool Build(const Scenario& scenario, Role role)
    {
        new CGXGame(scenario.file.c_str(), scenario.seed);
        if (!gpGame || !CGXGame::InGame()) {
            ADD_FAILURE() << "the " << (role == Role::Host ? "host" : "client") << " could not load "
                          << scenario.file;
            return false;
        }
        if (scenario.prepare)
            scenario.prepare(role);
        return true;
    }

private:
    std::optional<sessiontest::ProgramState> program;
    RoutingHooks::SenderCheck previousSenderCheck = nullptr;
};

// One frame of this machine: the frame step of every country and what it
// made due.
void FrameStep()
{
    ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID));
    gEventScheduler.ProcessAll();
}

// The end of the frame: the network copies leave.
void SendFrames() { gEventScheduler.EmptyExternalList(); }

std::string DateText(const CDate& d)
{
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// ------------------------------------------------------------ state

std::string IdText(const CGXID& id) { return std::to_string(id.type) + "/" + std::to_string(id.number); }

std::string UnitId(const CGXUnit* unit) { return IdText(static_cast<const CGXDynamicObject*>(unit)->GetID()); }

std::string ListText(const CGXUnitList& list)
{
    std::string out;
    for (CGXUnit* unit : list)
        out += (out.empty() ? "" : " ") + (unit ? UnitId(unit) : std::string("null"));
    return out;
}

// A province's list: every machine puts its local player's units at the
// front (last placed first) and the others' at the end, so the two players'
// units stand in another order on each machine. Those are compared by id, the
// other countries' in list order.
std::string ProvinceListText(const CGXUnitList& list)
{
    auto isPlayers = [](const CGXUnit* u) {
        const int32_t owner = u && u->GetCountry() ? u->GetCountry()->GetCountryID() : 0;
        return IsPlayersCountry(owner);
    };
    std::vector<const CGXUnit*> players;
    std::string others;
    for (CGXUnit* unit : list) {
        if (isPlayers(unit))
            players.push_back(unit);
        else
            others += (others.empty() ? "" : " ") + (unit ? UnitId(unit) : std::string("null"));
    }
    std::sort(players.begin(), players.end(), [](const CGXUnit* a, const CGXUnit* b) {
        const CGXID x = static_cast<const CGXDynamicObject*>(a)->GetID();
        const CGXID y = static_cast<const CGXDynamicObject*>(b)->GetID();
        return x.type != y.type ? x.type < y.type : x.number < y.number;
    });
    std::string out = "players' =";
    for (const CGXUnit* unit : players)
        out += " " + UnitId(unit);
    return out + "\nothers' = " + others + "\n";
}

std::string Number(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

StateRecord UnitRecord(CGXUnit& u)
{
    std::ostringstream s;
    s << "owner = " << (u.GetCountry() ? u.GetCountry()->GetTag() : "none") << "\n";
    s << "kind = " << (u.isLand() ? "land" : u.isNaval() ? "naval" : "other") << "\n";
    s << "province = " << (u.GetProvince() ? u.GetProvince()->id : -1) << "\n";
    s << "previous = " << u.GetPreviousProvince() << "\n";
    if (const CGXNavalUnit* carrier = u.GetCarryingFleet())
        s << "aboard = " << UnitId(carrier) << "\n";
    s << "size = " << u.GetUnitSize() << " total = " << u.GetTotalSize() << " internal = "
      << Number(u.GetInternalUnitSize()) << " " << Number(u.GetInternalTotalSize()) << "\n";
    s << "morale = " << Number(u.GetMorale()) << "\n";
    s << "path = {";
    for (int p : u.GetPath())
        s << " " << p;
    s << " }\n";
    s << "movestart = " << DateText(u.GetMoveStartDate()) << " arrival = " << DateText(u.GetArrivalDate()) << "\n";
    s << "interrupted = " << u.GetInterruptedProvince() << " " << u.GetInterruptedDays() << "\n";
    s << "patrol = " << u.IsPatrolling() << " retreating = " << u.IsRetreating() << " exiled = " << u.IsExiled()
      << " deleted = " << u.IsDeleted() << " building = " << u.IsUnderDevelopment() << "\n";
    s << "date = " << DateText(u.GetDate()) << "\n";
    s << "combat = " << (u.IsInCombat() ? IdText(u.GetCombatID()) : std::string("none")) << "\n";
    s << "leaders = {";
    for (CGXLeader* l : u.GetLeaders())
        s << " " << (l ? IdText(l->GetID()) : std::string("null"));
    s << " }\n";
    return {"unit " + UnitId(&u), s.str()};
}

// One running combat: its kind and phase, each side's morale, losses,
// retreat, leader and units, and for the siege kinds the siege values and
// the garrison. The die a side rolled, the losses a phase's roll sets and
// the days into the phase are left out: only the host rolls (a client sets
// up a phase without dice and never uses its loss rates: the results reach
// it in events) and counts the days.
std::string SideText(CGXCombatant* side)
{
    if (!side)
        return "none\n";
    std::ostringstream s;
    s << "morale = " << Number(side->GetCurrentMorale()) << "\n";
    s << "  done = " << side->IsDone() << " retreating = " << side->IsRetreating() << " to "
      << side->GetRetreatProvince() << " turnover = " << side->GetTurnoverSize() << "\n";
    // A generated leader is numbered by each machine: its values identify it.
    if (const CGXLeader* l = side->GetLeader())
        s << "  leader = " << (l->IsHistorical() ? IdText(l->GetID()) : std::string("generated")) << " fire "
          << l->GetFire() << " shock " << l->GetShock() << "\n";
    else
        s << "  leader = none\n";
    s << "  units = { " << (side->GetUnits() ? ListText(*side->GetUnits()) : std::string()) << " }\n";
    return s.str();
}

StateRecord CombatRecord(CGXCombat& c)
{
    std::ostringstream s;
    s << "type = " << c.GetType() << " province = " << c.GetProvinceID() << " start = " << DateText(c.startDate)
      << "\n";
    s << "phase = " << c.GetPhase() << " ended = " << c.IsEnded()
      << " major = " << c.IsMajorBattle() << " largest = " << c.GetLargestUnit() << "\n";
    s << "attacker: " << SideText(c.GetAttacker());
    s << "defender: " << SideText(c.GetDefender());
    if (CGXSiegeCombat* siege = c.GetSiegeCombat()) {
        s << "siege: P = " << siege->GetP() << " D = " << Number(siege->GetInternalD())
          << " breaches = " << siege->GetBreaches() << " G = " << siege->GetG() << " La = " << siege->GetLa()
          << " Ld = " << siege->GetLd() << " F = " << siege->GetF() << " T = " << siege->GetT() << "\n";
        const CGXLandUnit* g = siege->GetGarrison() ? siege->GetGarrison()->GetFortressUnit() : nullptr;
        if (g)
            s << "garrison: " << UnitId(g) << " size = " << Number(g->GetInternalTotalSize())
              << " morale = " << Number(g->GetMorale()) << "\n";
        else
            s << "garrison: none\n";
    }
    return {"combat " + IdText(static_cast<CGXDynamicObject&>(c).GetID()), s.str()};
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// ------------------------------------------------------------ scenarios

std::string DataFileText(const std::string& gamePath)
{
    const std::string text = ReadAll(std::string(VT2_DATA_DIR) + "/" + gamePath);
    if (text.empty())
        ADD_FAILURE() << "no data file " << gamePath;
    return text;
}

std::string InsertAfterLine(const std::string& text, const std::string& anchor, const std::string& addition)
{
    const size_t at = text.find(anchor);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line with \"" << anchor << "\"";
        return text;
    }
    const size_t eol = text.find('\n', at);
    const size_t cut = eol == std::string::npos ? text.size() : eol + 1;
    return text.substr(0, cut) + addition + (addition.empty() || addition.back() == '\n' ? "" : "\n") +
           text.substr(cut);
}

std::string WithoutEvents(const std::string& text)
{
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(from, 8, "event = ") != 0)
            out.append(text, from, end - from);
        from = end;
    }
    return out;
}

std::string WithoutForces(const std::string& text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        const std::string body = first == std::string::npos ? "" : line.substr(first);
        const bool forces = body.rfind("landunit = {", 0) == 0 || body.rfind("navalunit = {", 0) == 0 ||
                            body.rfind("combat = {", 0) == 0;
        if (!forces) {
            out += line;
            at = end;
            continue;
        }
        // Skip the record up to its closing brace, over as many lines as it
        // takes.
        int depth = 0;
        size_t i = at + first;
        for (; i < text.size(); ++i) {
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0)
                break;
        }
        at = text.find('\n', i);
        at = at == std::string::npos ? text.size() : at + 1;
    }
    return out;
}

Scenario TwoPlayerSample(SampleForces forces)
{
    Scenario s;
    s.file = "Scenarios/replay.gxg";
    std::string text = DataFileText("Scenarios/discovery.gxg");
    if (forces == SampleForces::Without)
        text = WithoutForces(text);
    text = InsertAfterLine(text, "    tag = POR",
                           "    ownedprovinces = { 108 109 }\n"
                           "    controlledprovinces = { 108 109 }\n"
                           "    knownprovinces = { 68 69 102 106 108 109 110 111 112 135 140 }\n"
                           "    city = { name = \"Orirum\" population = 3000.000 location = 108 capital = yes }\n"
                           "    city = { name = \"Aluvik\" population = 1500.000 location = 109 }\n");
    // England and France hold lands of their own, so that the alliances of
    // the sample have members that last.
    text = InsertAfterLine(text, "    tag = ENG",
                           "    ownedprovinces = { 135 137 138 }\n"
                           "    controlledprovinces = { 135 137 138 }\n"
                           "    knownprovinces = { 102 108 135 137 138 140 141 }\n"
                           "    city = { name = \"Eleostan\" population = 4000.000 location = 135 capital = yes }\n"
                           "    city = { name = \"Wesestan\" population = 2000.000 location = 137 }\n"
                           "    city = { name = \"Baruwick\" population = 1000.000 location = 138 }\n");
    text = InsertAfterLine(text, "    tag = FRA",
                           "    ownedprovinces = { 140 141 }\n"
                           "    controlledprovinces = { 140 141 }\n"
                           "    knownprovinces = { 102 108 135 137 138 140 141 }\n"
                           "    city = { name = \"Toraerum\" population = 5000.000 location = 140 capital = yes }\n"
                           "    city = { name = \"Rosimark\" population = 2500.000 location = 141 }\n");
    // The four know one another's capitals, so that they may deal with one
    // another.
    const std::string spain = "    knownprovinces = { 102 103 105 106 }";
    if (const size_t at = text.find(spain); at != std::string::npos)
        text.replace(at, spain.size(), "    knownprovinces = { 102 103 105 106 108 135 140 }");
    else
        ADD_FAILURE() << "the sample's Spain no longer knows what the replays expect";
    s.files.push_back({s.file, text});
    s.hostCountry = "SPA";
    s.clientCountry = "POR";
    return s;
}

// ------------------------------------------------------------ Day

void Day::Host(const std::function<void()>& order) const
{
    if (role == Role::Host)
        order();
}

void Day::FromClient(CGXEvent* event) const
{
    if (role != Role::Host) {
        delete event;
        return;
    }
    if (event)
        event->SetFlags(0, 1);
    PostReceivedEvent(event, kClientSlot);
}

void Day::AsClient(const std::function<void()>& order) const
{
    if (role == Role::Client) {
        ClientOrderScope scope;
        order();
        gEventScheduler.ProcessAll();
        SessionHooks::SetSendHook(&Discard);
        gEventScheduler.EmptyExternalList();
        SessionHooks::SetSendHook(&RecordFrame);
        return;
    }
    // On the host: the order runs as the client's, but nothing it does is
    // delivered here, and what it sends is all that leaves meanwhile. What
    // the host's own orders posted is processed first; what they left to
    // send goes at the end of the frame.
    gEventScheduler.ProcessAll();
    std::vector<CGXNetEvent*> held;
    gHeld = &held;
    SessionHooks::SetSendHook(&HoldFrame);
    gEventScheduler.EmptyExternalList();
    gHeld = nullptr;
    std::vector<std::vector<uint8_t>> sent;
    {
        ClientOrderScope scope;
        gLoopback = &sent;
        gIsHost = false;
        SessionHooks::SetSendHook(&LoopbackFrame);
        SessionHooks::SetProcessHook(&CopyOnly);
        order();
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        InstallEventRouting();
        SessionHooks::SetSendHook(&RecordFrame);
        gIsHost = true;
        gLoopback = nullptr;
    }
    for (CGXNetEvent* waiting : held)
        gEventScheduler.AddExternalEvent(waiting);
    for (const std::vector<uint8_t>& bytes : sent) {
        if (CGXEvent* event = Rebuild(bytes, "the client"))
            PostReceivedEvent(event, kClientSlot);
        else
            ADD_FAILURE() << "the host dropped a request of the client";
    }
}

// ------------------------------------------------------------ state

State CaptureState()
{
    State state;
    if (!gpGame)
        return state;
    if (gpGame->SaveAs(kSaveName) != 1) {
        ADD_FAILURE() << "the game could not be saved";
        return state;
    }
    std::string path;
    if (!GameFileWritePath(kSaveName, path)) {
        ADD_FAILURE() << "no place for the saved game";
        return state;
    }
    state = SplitSavedGame(ReadAll(path));
    if (state.empty())
        ADD_FAILURE() << "the saved game is empty: " << path;

    // Every unit, by its owner's list, and every list that holds units.
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            for (CGXUnit* u : c->m_units)
                if (u)
                    state.push_back(UnitRecord(*u));
    if (CProvince* provinces = CGameMapProvince::Province) {
        for (int i = 0; i < CGameMapProvince::kProvinces; ++i) {
            const CProvince& p = provinces[i];
            if (p.units && !p.units->IsEmpty())
                state.push_back({"units in province " + std::to_string(i), ProvinceListText(*p.units)});
            if (p.port && !p.port->ships.IsEmpty())
                state.push_back({"ships in port " + std::to_string(i), ListText(p.port->ships) + "\n"});
            if (p.combats)
                for (CGXCombat* c : *p.combats)
                    if (c)
                        state.push_back(CombatRecord(*c));
        }
    }
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            for (CGXUnit* u : c->m_units)
                if (u && u->GetFleet() && u->GetFleet()->GetUnitsOnBoardList() &&
                    !u->GetFleet()->GetUnitsOnBoardList()->IsEmpty())
                    state.push_back({"aboard " + UnitId(u), ListText(*u->GetFleet()->GetUnitsOnBoardList()) + "\n"});
    return state;
}


// ------------------------------------------------------------ the runs

namespace {
constexpr int kMaxPasses = 16;
}  // namespace

std::string CompareDays(const std::vector<State>& host, const std::vector<State>& client)
{
    const size_t n = std::min(host.size(), client.size());
    for (size_t day = 0; day < n; ++day)
        if (std::string difference = Compare(host[day], client[day]); !difference.empty())
            return "after day " + std::to_string(day) + ": " + difference;
    if (host.size() != client.size())
        return "the host has the states of " + std::to_string(host.size()) + " days, the client of " +
               std::to_string(client.size());
    return {};
}

// A state written as its records ("### name" and the text) and read back.
MonthState KeepMonth(int day, const State& state)
{
    static int counter = 0;
    MonthState m;
    m.day = day;
    m.file = (std::filesystem::temp_directory_path() /
              ("vt2_month_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                 .string();
    std::ofstream out(m.file, std::ios::binary);
    for (const StateRecord& r : state)
        out << "### " << r.name << "\n" << r.text;
    if (!out)
        ADD_FAILURE() << "cannot keep the host's month in " << m.file;
    return m;
}

State ReadMonth(const MonthState& m)
{
    State state;
    std::ifstream in(m.file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0)
            state.push_back({line.substr(4), ""});
        else if (!state.empty())
            state.back().text += line + "\n";
    }
    if (state.empty())
        ADD_FAILURE() << "the host's month is not in " << m.file;
    return state;
}

// The first day of a month: the machines are compared after the day that
// ends a month.
bool MonthBegins() { return gpTimer->GetDate().day == 1; }

// What the clients sent of their own accord that the host refuses, counted
// in the host's run.
int gRefused = 0;

// The event is judged once, as the network layer judges it: an answer takes
// its question off the open list, so a second look would refuse it.
void PostFromClient(CGXEvent* event, int slot)
{
    const uint64_t refused = CGXSenderGate::RefusedTotal();
    PostReceivedEvent(event, slot);
    if (CGXSenderGate::RefusedTotal() != refused)
        ++gRefused;
}

std::vector<Frame> RunHost(const Scenario& scenario, State* hostState, const std::vector<Frame>& clientFrames,
                           std::vector<State>* days, std::vector<MonthState>* months)
{
    if (months) {
        for (const MonthState& m : *months)
            std::filesystem::remove(m.file);
        months->clear();
    }
    gRefused = 0;
    if (days)
        days->clear();
    std::vector<Frame> frames;
    size_t nextFromClient = 0;
    gLocalSlot = kHostSlot;
    Machine machine(Role::Host, scenario);
    gRecording = &frames;
    gDay = 0;
    ResetClientOrderIds();
    gPlayerEnded.clear();
    SessionHooks::SetSendHook(&RecordFrame);
    if (machine.Build(scenario, Role::Host)) {
        gEventScheduler.ProcessAll();
        SendFrames();
        NotePlayerEnd(0);
        if (days && scenario.compareEachDay)
            days->push_back(CaptureState());
        if (months && scenario.compareEachMonth)
            months->push_back(KeepMonth(0, CaptureState()));
        for (int n = 1; n <= scenario.days; ++n) {
            gDay = n;
            // What the client sent on its previous day arrives now.
            while (nextFromClient < clientFrames.size() && clientFrames[nextFromClient].day < n) {
                const Frame& f = clientFrames[nextFromClient++];
                if (CGXEvent* event = Rebuild(f.bytes, "the client"))
                    PostFromClient(event, f.slot);
                else
                    ADD_FAILURE() << "the host dropped event " << f.type << " of the client";
            }
            const Day day{n, gpTimer->GetDate(), Role::Host};
            if (scenario.orders)
                scenario.orders(day);
            auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
            date->GetData()->value = 1;
            PostGlobalEvent(date);
            gEventScheduler.ProcessAll();
            FrameStep();
            SendFrames();
            NotePlayerEnd(n);
            if (days && scenario.compareEachDay)
                days->push_back(CaptureState());
            if (months && scenario.compareEachMonth && (MonthBegins() || n == scenario.days ||
                                                          (scenario.compareDailyFrom > 0 && n >= scenario.compareDailyFrom)))
                months->push_back(KeepMonth(n, CaptureState()));
            if (scenario.afterHostDay)
                scenario.afterHostDay(day);
        }
        if (hostState)
            *hostState = CaptureState();
    }
    gRecording = nullptr;
    return frames;
}

void RunClient(const Scenario& scenario, const std::vector<Frame>& frames, Result& result, int slot,
               const std::vector<MonthState>* hostMonths)
{
    gLocalSlot = slot;
    Machine machine(Role::Client, scenario);
    const std::string who = gSlotCountry.size() > 2 ? "client " + std::to_string(slot) : std::string("the client");
    // The host's state of the month against this machine's; the first
    // difference goes into the result, and no month is compared after it.
    // The run goes on to its end, so that what this client sends is whole.
    size_t nextMonth = 0;
    auto sameMonth = [&](int day) {
        if (!hostMonths || !scenario.compareEachMonth || !result.difference.empty())
            return true;
        while (nextMonth < hostMonths->size() && (*hostMonths)[nextMonth].day < day)
            ++nextMonth;
        if (nextMonth >= hostMonths->size() || (*hostMonths)[nextMonth].day != day)
            return true;
        const State mine = CaptureState();
        const State host = ReadMonth((*hostMonths)[nextMonth]);
        ++result.monthsCompared;
        std::string difference = Compare(host, mine);
        if (difference.empty())
            return true;
        result.difference = who + " (" + CCountryDB::IDToTag(gSlotCountry[slot]) + ") after host day " +
                            std::to_string(day) + " (" + DateText(gpTimer->GetDate()) + "): " + difference;
        // Both states of the month, to read the difference in whole.
        if (const char* folder = std::getenv("VT2_REPLAY_DUMP")) {
            const std::string base = std::string(folder) + "/month" + std::to_string(day);
            for (const auto& [suffix, state] : {std::pair{std::string(".host"), &host},
                                                std::pair{".client" + std::to_string(slot), &mine}}) {
                std::ofstream out(base + suffix);
                for (const StateRecord& r : *state)
                    out << "### " << r.name << "\n" << r.text;
            }
        }
        return false;
    };
    result.clientFrames.clear();
    result.clientDays.clear();
    gRecording = &result.clientFrames;
    gDay = 0;
    SessionHooks::SetSendHook(&RecordFrame);
    if (!machine.Build(scenario, Role::Client)) {
        gRecording = nullptr;
        return;
    }
    const uint32_t generator = GameRandom().GetState();
    ResetClientOrderIds();
    size_t next = 0;
    // The frames the host sent on one day, from its slot, decoded from their
    // bytes as the network layer does.
    auto receive = [&](int day, bool toTheDate = false) {
        const size_t first = next;
        while (next < frames.size() && frames[next].day == day) {
            const Frame& f = frames[next++];
            const bool date = f.type == static_cast<uint32_t>(_CGXEVT_TIMER_DATE_);
            CGXEvent* event = Rebuild(f.bytes, "the host");
            if (!event) {
                ADD_FAILURE() << "the client dropped frame " << next << " (event " << f.type << ")";
                continue;
            }
            PostReceivedEvent(event, kHostSlot);
            if (toTheDate && date)
                break;
        }
        return first;
    };
    // Each frame must be applied at the date the host sent it.
    auto checkDates = [&](size_t first) {
        for (size_t i = first; i < next && result.difference.empty(); ++i)
            if (frames[i].date != gpTimer->GetDate())
                result.difference = "frame " + std::to_string(i + 1) + " (event " + std::to_string(frames[i].type) +
                                    ") sent on " + DateText(frames[i].date) + " was applied on the client's " +
                                    DateText(gpTimer->GetDate());
    };

    gEventScheduler.ProcessAll();
    size_t first = receive(0);
    gEventScheduler.ProcessAll();
    checkDates(first);
    SendFrames();
    if (scenario.compareEachDay)
        result.clientDays.push_back(CaptureState());
    sameMonth(0);
    for (int n = 1; n <= scenario.days; ++n) {
        gDay = n;
        if (scenario.orders)
            scenario.orders(Day{n, gpTimer->GetDate(), Role::Client});
        if (scenario.clientFrameAfterDate) {
            first = receive(n, true);
            gEventScheduler.ProcessAll();
            FrameStep();
            SendFrames();
            receive(n);
        } else {
            first = receive(n);
        }
        gEventScheduler.ProcessAll();
        checkDates(first);
        FrameStep();
        SendFrames();
        // The winner event of its player's own annexation ends the game on
        // this machine, as the program's frame ends it: the machine leaves
        // the session with what it sent, keeps its player's country as its
        // own and is compared no further.
        if (gpGame && gpGame->m_bGameOver) {
            result.endedGames.push_back({slot, CCountryDB::IDToTag(gSlotCountry[slot]), n});
            break;
        }
        if (scenario.compareEachDay)
            result.clientDays.push_back(CaptureState());
        sameMonth(n);
    }
    if (!scenario.compareEachMonth)
        result.client = CaptureState();
    gRecording = nullptr;
    result.clientGeneratorMoved = GameRandom().GetState() != generator;
}

CGXEvent* RebuildFrame(const Frame& frame) { return Rebuild(frame.bytes, "the test"); }

bool SameFrames(const std::vector<Frame>& a, const std::vector<Frame>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Frame& x, const Frame& y) {
                          return x.day == y.day && x.slot == y.slot && x.bytes == y.bytes;
                      });
}

Result Replay(const Scenario& scenario)
{
    // The client's own requests (a local player's mission, a fleet sent
    // home) reach the host on the host's next day. The host's run needs
    // them before the client's run makes them: each pass hands the host what
    // the client sent in the pass before, until the client sends the same.
    Result result;
    std::vector<Frame> fromClient;
    const int clients = 1 + static_cast<int>(scenario.moreClientCountries.size());
    std::vector<MonthState> hostMonths;
    for (result.passes = 1;; ++result.passes) {
        result.difference.clear();
        result.monthsCompared = 0;
        result.endedGames.clear();
        result.frames = RunHost(scenario, scenario.compareEachMonth ? nullptr : &result.host, fromClient,
                                &result.hostDays, &hostMonths);
        result.refusedFromClients = gRefused;
        // Every client takes the host's frames; what each sends reaches the
        // host from its own slot, the clients' frames of one day in slot
        // order.
        std::vector<Frame> sent;
        for (int slot = kClientSlot; slot <= clients; ++slot) {
            RunClient(scenario, result.frames, result, slot, &hostMonths);
            sent.insert(sent.end(), result.clientFrames.begin(), result.clientFrames.end());
        }
        std::stable_sort(sent.begin(), sent.end(), [](const Frame& a, const Frame& b) { return a.day < b.day; });
        result.clientFrames = sent;
        if (SameFrames(result.clientFrames, fromClient))
            break;
        if (result.passes == kMaxPasses) {
            result.difference = "what the client sends did not settle in " + std::to_string(kMaxPasses) + " passes";
            break;
        }
        fromClient = result.clientFrames;
    }
    if (result.difference.empty() && scenario.compareEachDay) {
        // A client whose game ended is compared up to the day before.
        std::vector<State> hostDays = result.hostDays;
        if (!result.endedGames.empty() && result.endedGames.back().slot == clients &&
            hostDays.size() > result.clientDays.size())
            hostDays.resize(result.clientDays.size());
        result.difference = CompareDays(hostDays, result.clientDays);
    }
    for (const MonthState& m : hostMonths)
        std::filesystem::remove(m.file);
    if (result.difference.empty() && !scenario.compareEachMonth)
        result.difference = Compare(result.host, result.client);
    if (!result.difference.empty())
        result.difference = gPlayerEnded + result.difference;
    // Both states as files, to read a difference in whole.
    if (const char* folder = std::getenv("VT2_REPLAY_DUMP")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string base = std::string(folder) + "/" + (info ? info->name() : "replay");
        for (const auto& [suffix, state] : {std::pair{".host", &result.host}, std::pair{".client", &result.client}}) {
            std::ofstream out(base + suffix);
            for (const StateRecord& r : *state)
                out << "### " << r.name << "\n" << r.text;
        }
        std::ofstream out(base + ".frames");
        for (const auto& [who, frames] : {std::pair{"", &result.frames}, std::pair{"client ", &result.clientFrames}})
            for (const Frame& f : *frames)
                out << who << f.day << " " << DateText(f.date) << " " << f.type << " "
                    << CGXEvent::GetName(static_cast<int>(f.type)) << "\n";
    }
    return result;
}

}  // namespace replay
