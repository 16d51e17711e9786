/*
 * Keeps one plain pointer per link for the whole program; setting a link again replaces the
 * earlier one. Calls go straight through to the installed function, and with none installed the
 * input calls answer 0 (not taken), a sound is dropped and nobody is waited for. The getters hand
 * back the raw pointer, so a caller can keep it and put it back later.
 */
#include "interface/InterfaceHooks.h"

namespace InterfaceHooks {
namespace {
Receiver gConsole = nullptr;
void (*gPlay)(int) = nullptr;
int (*gMapInput)(CGXInputEvent*) = nullptr;
Receiver gMiniMap = nullptr;
CDrawable* gMap = nullptr;
bool (*gWaiting)() = nullptr;
}  // namespace

void SetConsole(Receiver console) { gConsole = console; }
Receiver GetConsole() { return gConsole; }
void SetPlaySound(void (*play)(int)) { gPlay = play; }
PlaySoundHook GetPlaySound() { return gPlay; }
void PlaySound(int slot)
{
    if (gPlay)
        gPlay(slot);
}
void SetMapInput(int (*handleInput)(CGXInputEvent*)) { gMapInput = handleInput; }
MapInputHook GetMapInput() { return gMapInput; }
int MapHandleInput(CGXInputEvent* event) { return gMapInput ? gMapInput(event) : 0; }
void SetMiniMap(Receiver update) { gMiniMap = update; }
Receiver GetMiniMap() { return gMiniMap; }
int MiniMapUpdate(CGXEvent* event) { return gMiniMap ? gMiniMap(event) : 0; }
void SetMapDrawable(CDrawable* map) { gMap = map; }
CDrawable* GetMapDrawable() { return gMap; }
void SetWaitingForPlayers(bool (*waiting)()) { gWaiting = waiting; }
bool IsWaitingForPlayers() { return gWaiting && gWaiting(); }
WaitingHook GetWaitingForPlayers() { return gWaiting; }

// Forgets the pointers alone; the map drawable is not deleted here.
void ResetAll()
{
    gConsole = nullptr;
    gPlay = nullptr;
    gMapInput = nullptr;
    gMiniMap = nullptr;
    gMap = nullptr;
    gWaiting = nullptr;
}

}  // namespace InterfaceHooks
