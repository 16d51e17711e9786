// Stand-ins for the objects of the world model, the nations, the servers and
// the historical events that the game session, the global state and the
// scenario header work with. Each keeps only what the session's own rules
// read or write, under the name the real part will have; the later parts of
// the game replace them. None of them accepts a saved record it does not
// understand: a block with any statement they do not know is a fatal parse
// error.
#pragma once

#include "nations/Country.h"
#include "nations/CountryCreationInfo.h"
#include "nations/Firsts.h"
#include "military/ColonyNames.h"
#include "military/CombatServer.h"
#include "military/Server.h"
#include "military/UnitServer.h"

class CGXParser;
class CLScript;
class CLSList;
class CGXEvent;
class CGXSettlement;

// ---------------------------------------------------------------- provinces
// The provinces, their map slots and the object lists are the world
// model's (world/Province.h, world/ObjectList.h).

// ------------------------------------------------------ global state objects

// Alliances, wars and peace offers: world/Alliance.h, world/War.h,
// world/PeaceOffer.h.

// First discoveries and first settlements: nations/Firsts.h.

// How revolts may create a country: nations/CountryCreationInfo.h.

// The console's class-wide switches.
class CGXCheats {
public:
    static void AllOff();
    static inline int32_t _isTotalControl = 0, _isNoFogOfWar = 0, _isNoLimits = 0, _isNoNatives = 0,
                          _isNoRevolts = 0, _isNoWar = 0, _isFantasy = 0, _isFreePolicy = 0, _isHandsOff = 0,
                          _isForceYearly = 0;
};

// --------------------------------------------------------------- servers

// The server dispatch and the basic server: military/Server.h.
// The host's combat authority: military/CombatServer.h.
// The unit server: military/UnitServer.h.
// The host's investment server: military/InvestmentServer.h.
// The host's diplomacy server (nations/DiplomacyServer.cpp).
class CGXDiplomacyServer {
public:
    // On the host: checks a diplomatic request again and issues its outcome
    // as global events. Nothing on a client. Always 0.
    int Update(CGXEvent* event);
    // Makes country a know country b: when b exists and a has not discovered
    // b's capital, 292 and then 147 go to a (processed globally at once).
    static void Discover(int32_t a, int32_t b);
};
// The leader server and the native server: world/LeaderServer.h,
// world/MinorCountries.h.

// The historical-event server: the names of the event files read and the
// ids of the events that have happened and that sleep.
class CGXGameEventServer {
public:
    ~CGXGameEventServer();
    int Update(CGXEvent* event);
    CList<char*> files;
    CList<CGXID> history;
    CList<CGXID> sleeping;
    int nUpdates = 0;
    // seam: historical events -- the host's scheduling of a country's next
    // random event (recorded until the event server exists)
    void ScheduleNextRandomEvent(CGXCountryID id) { randomEventsScheduled.Append(id); }
    CList<CGXCountryID> randomEventsScheduled;
};

// Centres of trade are the world model's (world/COT.h).
class CGXCOT;

// Installs the stand-in readers of the top level ("country", "province",
// "history", "sleepevent") and the identity lookups of provinces and
// countries. Called by the session when it is set up.
void InstallWorldStandIns();

// The provinces (after the country stand-in, which they point to).
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "world/MinorCountries.h"
#include "military/InvestmentServer.h"
