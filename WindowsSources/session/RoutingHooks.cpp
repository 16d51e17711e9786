/*
 * Keeps one process-wide set of plain pointers that the setters replace, the getters return and
 * ResetAll() clears. Until something is installed they are null. IsSessionOpen() and
 * NotifyAIGameStarted() test their hooks before calling them; whoever uses a getter must test the
 * result.
 */
#include "session/RoutingHooks.h"

#include "session/Game.h"

namespace {

RoutingHooks::Receiver gReceivers[static_cast<int>(RoutingHooks::Target::Count)] = {};
CIdentity* gClient = nullptr;
void (*gAIGameStarted)() = nullptr;
RoutingHooks::SenderCheck gSenderCheck = nullptr;

}  // namespace

namespace RoutingHooks {

bool IsSessionOpen()
{
    // Existence is asked before activity, and a hook that is not installed counts as no open
    // session.
    return gGameHooks.SessionObjectExists && gGameHooks.SessionObjectExists() && gGameHooks.SessionActive &&
           gGameHooks.SessionActive();
}

void SetReceiver(Target target, Receiver receiver)
{
    int i = static_cast<int>(target);
    // Target::Count itself is out of range: it is ignored here and answers null in GetReceiver().
    if (i >= 0 && i < static_cast<int>(Target::Count))
        gReceivers[i] = receiver;
}

Receiver GetReceiver(Target target)
{
    int i = static_cast<int>(target);
    return (i >= 0 && i < static_cast<int>(Target::Count)) ? gReceivers[i] : nullptr;
}

void SetClient(CIdentity* client) { gClient = client; }
CIdentity* GetClient() { return gClient; }

void SetAIGameStarted(void (*notify)()) { gAIGameStarted = notify; }
void NotifyAIGameStarted()
{
    if (gAIGameStarted)
        gAIGameStarted();
}

void SetSenderCheck(SenderCheck check) { gSenderCheck = check; }
SenderCheck GetSenderCheck() { return gSenderCheck; }

void ResetAll()
{
    for (auto& r : gReceivers)
        r = nullptr;
    gClient = nullptr;
    gAIGameStarted = nullptr;
    gSenderCheck = nullptr;
}

}  // namespace RoutingHooks
