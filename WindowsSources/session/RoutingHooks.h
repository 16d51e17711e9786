#pragma once
// Hooks for the receivers of events that higher parts of the game build
// (in-game menu, front end, DirectPlay object, map, global state, interface,
// object list, client object, computer players) and for the authority check
// on received events. Event routing asks only what is declared here; the
// objects install themselves and tests set what they need. The clock
// (gpTimer) and the session (gpGame, with its host and session questions)
// are the real ones.
#include <cstdint>

class CGXEvent;
class CIdentity;

namespace RoutingHooks {

// The multiplayer session object (CNetwork::pDP) exists and has a session
// open (hosted or joined); asked through the session's hooks (gGameHooks).
bool IsSessionOpen();

// Receivers named by routing. A null hook means the object does not exist.
using Receiver = int (*)(CGXEvent* event);
enum class Target {
    InGameMenu,     // gpOptions
    FrontEnd,       // gFrontEnd
    DirectPlay,     // CDirectPlay::Update
    Map,            // gpMap
    Global,         // gGlobal
    Interface,      // gpInterface (Update)
    ObjectList,     // gpGameQ
    Count
};
void SetReceiver(Target target, Receiver receiver);
Receiver GetReceiver(Target target);

// The local client object (gpClient), reached through its identity.
void SetClient(CIdentity* client);
CIdentity* GetClient();

// The computer players' start notification (CGXAI::OnGameStarted).
void SetAIGameStarted(void (*notify)());
void NotifyAIGameStarted();

// Authority over received events: may the player in `senderSlot` send this
// event to this machine? The multiplayer tasks decide (the host checks a
// request's sender); until then every received event is accepted.
using SenderCheck = bool (*)(CGXEvent* event, int senderSlot);
void SetSenderCheck(SenderCheck check);
SenderCheck GetSenderCheck();

// Restores every hook.
void ResetAll();

}  // namespace RoutingHooks
