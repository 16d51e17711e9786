// The sender gate's rows for the session's own events. The host alone
// announces the scenario, the settings, the players and the start, and moves
// files; a player sends chat lines, country requests, its boot-up and start
// reports, pings and file requests only for itself. These come before a
// player has a country, so their actor is the sender's own slot or id.
#include "nations/SenderGate.h"
#include "session/EventTypes.h"
#include "session/Game.h"

namespace {

constexpr uint32_t kPlayerCreated = 7;
constexpr uint32_t kBan = 372;
constexpr uint32_t kFileRequest = 375;
constexpr uint32_t kInitPacket = 376;
constexpr uint32_t kPacket = 377;
constexpr uint32_t kChunkReceived = 378;
constexpr uint32_t kOptions = 381;
constexpr int32_t kLastCountry = 339;

const GXGateRow kSessionRows[] = {
    {APPMSG_LOADGAME, GXActor::HostOnly, 0, {}},
    {APPMSG_SCENARIO, GXActor::HostOnly, 0, {}},
    {APPSET_VICTORY, GXActor::HostOnly, 0, {}},
    {APPSET_OPTIONS, GXActor::HostOnly, 0, {}},
    {kPlayerCreated, GXActor::HostOnly, 0, {}},
    {_CGXEVT_PLAYER_DATA_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_PLAYER_REMOVE_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_SESSION_REMOVED_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_FRONTEND_COUNTRY_CHANGE_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_GAME_STARTED_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_START_GAME_TIMER_, GXActor::HostOnly, 0, {}},
    {kBan, GXActor::HostOnly, 0, {}},
    {kInitPacket, GXActor::HostOnly, 0, {}},
    {kPacket, GXActor::HostOnly, 0, {}},
    {kOptions, GXActor::HostOnly, 0, {}},
    // A chat line names its sender's slot.
    {APPMSG_CHATSTRING, GXActor::OwnPlayerSlot, 0, {}},
    // A country request: the sender's id, a country or none, and the request
    // flag (a confirmation is the host's).
    {APPMSG_COUNTRY, GXActor::OwnPlayerId, 0, {{4, GXValueKind::Range, -1, kLastCountry}, {8, GXValueKind::Zero}}},
    {_CGXEVT_BOOTUP_READY_, GXActor::OwnPlayerId, 0, {}},
    {_CGXEVT_PLAYER_START_, GXActor::OwnPlayerSlot, 0, {}},
    {_CGXEVT_PING_, GXActor::OwnPlayerSlot, 0, {}},
    {kFileRequest, GXActor::OwnPlayerSlot, 0, {}},
    {kChunkReceived, GXActor::OwnPlayerSlot, 0, {}},
};

// The end of a game and its pauses. A client announces a winner only by
// finishing its own mission (game type 3); the host decides every other
// end. A pause request and its end name the sender's own slot (the pause
// handler ends a pause only while one is under way); the pause-again and the
// winner of the end box stay on the machine that made them.
constexpr uint32_t kGameEnd = 368;
constexpr int32_t kGameTypeMission = 3;

bool OwnMissionDone(CGXEvent*, int32_t) { return CGXGame::_nGameType == kGameTypeMission; }

const GXGateRow kGameEndRows[] = {
    {kGameEnd, GXActor::PayloadSlot, 0, {}, OwnMissionDone},
    {_CGXEVT_GAME_WINNER_, GXActor::HostOnly, 0, {}},
    {_CGXEVT_PAUSE_, GXActor::OwnPlayerSlot, 0, {}},
    {_CGXEVT_UNPAUSE_, GXActor::OwnPlayerSlot, 0, {}},
    {_CGXEVT_PAUSEADD_, GXActor::HostOnly, 0, {}},
};

}  // namespace

void RegisterSessionGateRows()
{
    for (const GXGateRow& row : kSessionRows)
        CGXSenderGate::RegisterRow(row);
    for (const GXGateRow& row : kGameEndRows)
        CGXSenderGate::RegisterRow(row);
}
