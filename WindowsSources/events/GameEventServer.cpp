/*
 * Loads the game's events from text files, decides when each is checked and, on the host, whether
 * it fires. Reading a file hands each event to AddEvent, which lists random events in a table and
 * puts historical ones on the local schedule. A due check returns through Update to
 * HandleExecuteEvent, which tests the trigger and then broadcasts a fire message to the event
 * itself, books a later check or draws another random event. The history and sleeping lists hold
 * ids and keep past or suppressed events from counting as fresh. The hooks at the end connect the
 * parser, the countries and the sender gate to whichever server currently exists.
 */
#include "events/GameEventServer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Elements/Logging.h"
#include "events/Command.h"
#include "events/GameEvent.h"
#include "foundation/Fatal.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "world/Global.h"

namespace {

constexpr int kSelectionType = 154;

// Null for an id of another type as well as for a slot without a country. HandleExecuteEvent
// relies on this: a null result sends it to the owner of the event's province.
CGXCountry* CountryOf(const CGXID& id)
{
    return id.type == kIdTypeCountry ? CGXCountry::AtSlot(static_cast<int>(id.number)) : nullptr;
}

// The receiver decides what the message means: addressed to EVENT_SERVER it is a check that may
// come to nothing, addressed to the event's own id it is the firing. Callers pass the new object
// straight to the scheduler or to ProcessGlobalEvent and do not delete it.
CGXGameEventEvent* MakeExecute(const CGXID& receiver, const CGXID& event, const CGXID& country, int32_t seed)
{
    auto* e = new CGXGameEventEvent(_CGXEVT_EXECUTE_EVENT_, receiver);
    auto* d = e->GetData();
    d->event = event;
    d->country = country;
    d->seed = seed;
    return e;
}

char* CopyName(const char* name)
{
    // The extra byte carries the terminating zero. The copy comes from new[], so the destructor
    // must release it with delete[].
    const size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    std::memcpy(copy, name, n + 1);
    return copy;
}

}  // namespace

CGXGameEventServer::CGXGameEventServer()
{
    // Every new or loaded game draws its targets afresh.
    LastRandomProv = -1;
}

CGXGameEventServer::~CGXGameEventServer()
{
    // The server owns the events and the file names, so both are freed before their lists are
    // emptied. The other two lists hold plain ids and need only clearing.
    for (auto it = events.Begin(); !it.IsEnd(); it = it.Next())
        delete *it;
    events.RemoveAll();
    for (auto it = files.Begin(); !it.IsEnd(); it = it.Next())
        delete[] *it;
    files.RemoveAll();
    history.RemoveAll();
    sleeping.RemoveAll();
}

CGXGameEventServer* gpEventServer = nullptr;

CGXGameEventServer* CGXGameEventServer::Get() { return gpEventServer; }

CGXGameEvent* CGXGameEventServer::FindEvent(int id) const
{
    // A negative number cast to unsigned long would become a huge id, so it is turned away first.
    // The dynamic_cast also gives null when the id belongs to no event.
    if (id < 0)
        return nullptr;
    return dynamic_cast<CGXGameEvent*>(
        CIdentity::GetObjectFromID(CGXID(kIdTypeGameEvent, static_cast<unsigned long>(id))));
}

// ------------------------------------------------------------ reading

void CGXGameEventServer::ReadDatabase(const char* file)
{
    // Only the top-level name is remembered here; files reached through an include go directly to
    // ReadFile and are not added.
    files.Append(CopyName(file));
    ReadFile(file, 0);
}

void CGXGameEventServer::ReadFile(const char* file, int depth)
{
    CGXParser parser(file, "r");
    parser.SetIncludeDepth(depth);
    for (;;) {
        const int r = parser.ParseSimpleStatement();
        if (r == -1) {
            if (parser.GetLexer() && parser.GetLexer()->GetBraceDepth() > 0)
                parser.ParseError("event file ends inside a block");
            return;
        }
        if (r == 0) {
            parser.ConsumeClosingBrace();
            return;
        }
        if (r == -2)
            continue;
        switch (parser.GetLhs().type) {
        case TOK_EVENT: {
            if (parser.GetRhs().type != TOK_LBRACE)
                parser.ParseError("unknown data defined in event database");
            // Owned here until it is added: a fatal error in its block
            // leaves nothing behind.
            auto event = std::make_unique<CGXGameEvent>();
            event->ParseFields(parser);
            // A file cut inside the event's block would leave half an event.
            if (parser.GetLexer() && parser.GetLexer()->GetBraceDepth() > 0)
                parser.ParseError("event file ends inside a block");
            // Must come before AddEvent, which reads the event's date when it books the check; a
            // shift made afterwards would not move the check. Random events are not booked by date
            // and skip this.
            if (!event->IsRandom())
                event->RandomizeHistoricalDate();
            AddEvent(event.release());
            break;
        }
        case TOK_INCLUDE: {
            char name[CGXParser::kMaxFileName + 1];
            parser.ReadFileNameValue(name, sizeof name, "include");
            // Tested before the next file is opened, so a file that includes itself ends in a
            // parse error instead of recursing without end.
            if (depth >= CGXParser::kMaxIncludeDepth)
                parser.ParseError("include nested too deeply");
            ReadFile(name, depth + 1);
            break;
        }
        default:
            parser.ParseError("unknown data defined in event database");
        }
    }
}

void CGXGameEventServer::AddEvent(CGXGameEvent* event)
{
    // Appended before any early return, so the list owns the event even when nothing is scheduled
    // for it.
    events.Append(event);
    if (event->IsRandom()) {
        randomTable.push_back(event->GetID());
        return;
    }
    const CDate& today = CGXGame::GetCurrentDate();
    // The last date is exclusive: an event whose last date is today gets no check, though
    // FindEvent can still reach it by number.
    if (today >= event->GetLastDate())
        return;
    if (history.Contains(event->GetID()))
        return;
    const CGXID id = event->GetID();
    if (event->GetProvince() == -1 && event->GetCountry() != 0) {
        ScheduleLocalEvent(MakeExecute(EVENT_SERVER, id, CGXID(kIdTypeCountry, event->GetCountry()), GameRand()),
                           event->GetDate());
    } else if (event->GetProvince() == -1) {
        // An event tied to neither province nor country gets one check per existing country, all
        // due on the same date. Once one of them has fired and the event is in the history,
        // HandleExecuteEvent drops the rest.
        for (int slot = 0; slot < CGXCountry::kSlots; ++slot)
            if (CGXCountry::_pCountry[slot])
                ScheduleLocalEvent(MakeExecute(EVENT_SERVER, id, CGXID(kIdTypeCountry, slot), GameRand()),
                                   event->GetDate());
    } else {
        // Country 0 names nobody in particular here: when that slot yields no country,
        // HandleExecuteEvent takes the province's owner on the day the check falls due.
        ScheduleLocalEvent(MakeExecute(EVENT_SERVER, id, CGXID(kIdTypeCountry, 0), GameRand()), event->GetDate());
    }
}

// ------------------------------------------------------------ lists

bool CGXGameEventServer::HasEventHappened(int id) const
{
    if (id < 0)
        return false;
    const CGXID key(kIdTypeGameEvent, static_cast<unsigned long>(id));
    // RememberEvent puts a sleeping event on both lists, so this test must come before the history
    // test; otherwise an event put to sleep would count as having happened.
    if (sleeping.Contains(key))
        return false;
    return history.Contains(key);
}

void CGXGameEventServer::RememberEvent(CGXGameEvent* event)
{
    if (!event)
        return;
    if (event->IsAsleep())
        sleeping.Append(event->GetID());
    history.Append(event->GetID());
}

// ------------------------------------------------------------ scheduling

void CGXGameEventServer::ScheduleCheck(int eventId, CGXCountryID country, int days)
{
    CDate due = CGXGame::GetCurrentDate();
    due.AddDays(days);
    // A negative id becomes NOID, which HandleExecuteEvent reads as a check without an event and
    // answers with a new draw for the country.
    const CGXID event = eventId < 0 ? NOID : CGXID(kIdTypeGameEvent, static_cast<unsigned long>(eventId));
    const int32_t seed = GameRand();
    ScheduleLocalEvent(MakeExecute(EVENT_SERVER, event, CGXID(kIdTypeCountry, country), seed), due);
}

void CGXGameEventServer::ScheduleNextRandomEvent(CGXCountryID countryId)
{
    // The empty test also protects the modulo by the table size below.
    if (!CGXGame::IsHost() || randomTable.empty())
        return;
    CGXCountry* country = CGXCountry::AtSlot(countryId);
    if (!country)
        return;
    const int count = static_cast<int>(randomTable.size());
    // A table where nothing qualifies for this country must not hold the
    // game: the draws are bounded, and the chain goes on without an event.
    const int maxDraws = std::max(kMinDraws, 2 * count);
    int chosen = -1;
    for (int draw = 0; draw < maxDraws && chosen < 0; ++draw) {
        const int index = GameRand() % count;
        CGXGameEvent* event = FindEvent(static_cast<int>(randomTable[static_cast<size_t>(index)].number));
        // A waiting event still belongs to the country that must choose. Setting another country
        // on it below would make ChoiceOfOwnWaitingEvent reject that country's answer.
        if (!event || event->IsWaiting())
            continue;
        if (event->GetCountry() != 0 && event->GetCountry() != countryId)
            continue;
        // Only a province held by somebody else rules the event out; with no province, or one
        // without an owner, it stays open to this country.
        if (CGXCountry* owner = event->GetProvinceTarget(); owner && owner != country)
            continue;
        event->SetCurrentCountry(country);
        if (!event->GetTrigger().Evaluate(country))
            continue;
        chosen = event->GetEventNumber();
    }
    // More provinces mean shorter gaps. With 10 provinces base is 500 - 200 = 300, and the check
    // falls 400 to 897 days ahead; from 20 provinces on base stays at 100, giving 200 to 497 days.
    const int n = country->m_ownedProvinces.GetSize();
    int base = 500 - 20 * n;
    if (base < 100)
        base = 100;
    int delay = GameRand() % 100;
    delay += GameRand() % 100;
    delay += base;
    delay += GameRand() % base;
    // Booked even when chosen is still -1, so the chain survives a fruitless search. A chosen
    // event has its trigger tested again on the due day, since conditions may have changed by
    // then.
    ScheduleCheck(chosen, countryId, delay + 100);
}

int CGXGameEventServer::HandleExecuteEvent(CGXGameEventEvent* message)
{
    if (!CGXGame::IsHost())
        return 3;
    const CGXGameEventEventData* d = message->GetData();
    if (d->event == NOID) {
        // A random check that found no event: draw again for the country.
        if (d->country.type == kIdTypeCountry && CountryOf(d->country))
            ScheduleNextRandomEvent(static_cast<CGXCountryID>(d->country.number));
        return 3;
    }
    if (d->event.type != kIdTypeGameEvent)
        return 3;
    CGXGameEvent* event = FindEvent(static_cast<int>(d->event.number));
    if (!event || event->IsAsleep())
        return 3;
    CGXCountry* country = CountryOf(d->country);
    if (!country)
        country = event->GetProvinceTarget();
    const bool random = event->IsRandom();
    if (!country && random)
        return 3;
    if (country) {
        // A historical event fires once, whichever country's check comes first; random events may
        // fire again.
        if (!random && history.Contains(event->GetID()))
            return 3;
        event->SetCurrentCountry(country);
        if (event->GetTrigger().Evaluate(country)) {
            const int32_t seed = GameRand();
            ProcessGlobalEvent(MakeExecute(event->GetID(), event->GetID(), country->GetID(), seed));
            // A historical event is remembered by its fire message, on every
            // machine (CGXGameEvent::HandleFire).
            if (random)
                ScheduleNextRandomEvent(country->GetCountryID());
            return 3;
        }
    }
    // The country cannot be null here, because a random event without one has already returned
    // above.
    if (random) {
        ScheduleNextRandomEvent(country->GetCountryID());
        return 3;
    }
    if (!event->IsReCheck())
        return 3;
    CDate due = CGXGame::GetCurrentDate();
    // The two draws add 0 to 15 and 0 to 43, so the next check comes 0 to 58 days after the base
    // delay, with middle values likelier than the extremes.
    int days = kReCheckBase;
    days += GameRand() % 16;
    days += GameRand() % 44;
    due.AddDays(days);
    const int32_t seed = GameRand();
    // Passes on the country id from the message, not the country resolved above, so an event that
    // depends on its province's owner looks that owner up afresh next time.
    ScheduleLocalEvent(MakeExecute(EVENT_SERVER, event->GetID(), d->country, seed), due);
    return 3;
}

int CGXGameEventServer::Update(CGXEvent* event)
{
    // Fire messages share this type but are addressed to an event, so the receiver test is what
    // separates them from checks. The result 0 means not handled here, 3 means handled.
    if (!event || event->GetType() != _CGXEVT_EXECUTE_EVENT_ || event->GetReceiver() != EVENT_SERVER)
        return 0;
    if (event->GetDataSize() < sizeof(CGXGameEventEventData))
        return 3;
    HandleExecuteEvent(static_cast<CGXGameEventEvent*>(event));
    return 3;
}

// Fires at once, consulting neither the trigger nor the history. The flag firingFromConsole is
// true only while ProcessGlobalEvent runs.
void CGXGameEventServer::GoRandomEvent(CGXCountryID countryId, int id)
{
    CGXGameEvent* event = FindEvent(id);
    CGXCountry* country = CGXCountry::AtSlot(countryId);
    if (!event || !country)
        return;
    event->SetCurrentCountry(country);
    const int32_t seed = GameRand();
    firingFromConsole = true;
    ProcessGlobalEvent(MakeExecute(event->GetID(), event->GetID(), country->GetID(), seed));
    firingFromConsole = false;
}

void CGXGameEventServer::InitAll()
{
    for (auto it = events.Begin(); !it.IsEnd(); it = it.Next())
        (*it)->Init();
    if (CGXGame::IsHost()) {
        CGXID receiver = EVENT_SERVER;
        gEventScheduler.RemoveEvents(_CGXEVT_EXECUTE_EVENT_, receiver, CScheduler::sAlwaysCallback);
    }
}

// ------------------------------------------------------------ hooks

namespace {

HX_FILE_LOGGER(gateLog);

bool FindEventHook(int id, int32_t* province, int32_t* country)
{
    CGXGameEventServer* server = CGXGameEventServer::Get();
    CGXGameEvent* event = server ? server->FindEvent(id) : nullptr;
    if (!event)
        return false;
    if (province)
        *province = event->GetProvince();
    if (country)
        *country = event->GetCountry();
    return true;
}

bool SleepEventHook(int id)
{
    CGXGameEventServer* server = CGXGameEventServer::Get();
    CGXGameEvent* event = server ? server->FindEvent(id) : nullptr;
    if (!event)
        return false;
    // Must precede RememberEvent, which looks at the asleep flag to decide whether the id also
    // goes on the sleeping list.
    event->SetAsleep();
    server->RememberEvent(event);
    return true;
}

// A choice (154) from another machine: only for an event that waits for a
// choice of the sender's own country (the actor test has checked the
// country), with an action 0 to 3.
bool ChoiceOfOwnWaitingEvent(CGXEvent* event, int32_t actor)
{
    CGXGameEventEventData d;
    if (event->GetDataSize() < sizeof d)
        return false;
    std::memcpy(static_cast<void*>(&d), event->GetEventData(), sizeof d);
    CGXGameEventServer* server = CGXGameEventServer::Get();
    // The receiver must equal the event named in the payload; otherwise the tests below would
    // examine one event while the choice reached another.
    if (!server || d.event.type != kIdTypeGameEvent || event->GetReceiver() != d.event)
        return false;
    CGXGameEvent* target = server->FindEvent(static_cast<int>(d.event.number));
    if (!target || !target->IsWaiting() || d.country.type != kIdTypeCountry)
        return false;
    const CGXCountry* current = target->GetCurrentCountry();
    if (!current || current->GetCountryID() != actor) {
        gateLog.warn("Dropped a choice for event %u: not the sender's country", d.event.number);
        return false;
    }
    return true;
}

// The offsets follow the layout of CGXGameEventEventData and must change with it. Two ids of eight
// bytes each fill 0 to 15, so 16 is the value after them, here held to 0 to 3.
const GXGateRow kEventGateRows[] = {
    // Checks and firings are the host's alone, to an event and to the server.
    {_CGXEVT_EXECUTE_EVENT_, GXActor::HostOnly, 0, {}},
    // The country number of the payload's country id (offset 8 + 4).
    {kSelectionType, GXActor::PayloadSlot, 12, {{16, GXValueKind::Range, 0, 3}}, ChoiceOfOwnWaitingEvent},
};

void ReadEventDatabase(const char* name)
{
    if (CGXGameEventServer* server = CGXGameEventServer::Get())
        server->ReadDatabase(name);
}

}  // namespace

// Each hook asks for the server when it is called instead of capturing it, so the hooks can be
// installed before a server exists and keep working when it is replaced. Without a server they do
// nothing or answer null or false.
void InstallEventServerHooks()
{
    gParserHooks.ReadEventDatabase = ReadEventDatabase;
    // The saved game's "history" and "sleepevent" lists are the server's.
    gParserHooks.EventHistoryList = [] {
        CGXGameEventServer* server = CGXGameEventServer::Get();
        return server ? &server->history : nullptr;
    };
    gParserHooks.SleepingEventList = [] {
        CGXGameEventServer* server = CGXGameEventServer::Get();
        return server ? &server->sleeping : nullptr;
    };
    // A country that starts on the host draws its first random event.
    CGXCountry::StartRandomEvents = [](CGXCountryID country) {
        if (CGXGameEventServer* server = CGXGameEventServer::Get())
            server->ScheduleNextRandomEvent(country);
    };
    gEventDatabase.FindEvent = FindEventHook;
    gEventDatabase.SleepEvent = SleepEventHook;
    gEventDatabase.HasEventHappened = [](int id) {
        CGXGameEventServer* server = CGXGameEventServer::Get();
        return server && server->HasEventHappened(id);
    };
    for (const GXGateRow& row : kEventGateRows)
        CGXSenderGate::RegisterRow(row);
}
