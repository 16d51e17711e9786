// The interface's narrow links to the parts it hands input and drawing to:
// the map's input, the minimap and the map drawable (the map view installs
// them), the sound effects (the program installs them), the console and the
// multiplayer waiting screen. Each does only what the calling lines need; an
// unset hook means the part is absent; tests set recording forms.
#pragma once

class CGXEvent;
class CGXInputEvent;
class CDrawable;

namespace InterfaceHooks {

using Receiver = int (*)(CGXEvent* event);

// gpConsole's Update (the program's assembly installs it); none: no console.
void SetConsole(Receiver console);
Receiver GetConsole();

// gpSound->Play(slot).
void SetPlaySound(void (*play)(int slot));
void PlaySound(int slot);
using PlaySoundHook = void (*)(int slot);
PlaySoundHook GetPlaySound();

// The map's HandleInput (the last stage of a game's routing) and the
// minimap's Update.
void SetMapInput(int (*handleInput)(CGXInputEvent* event));
int MapHandleInput(CGXInputEvent* event);
using MapInputHook = int (*)(CGXInputEvent* event);
MapInputHook GetMapInput();
void SetMiniMap(Receiver update);
int MiniMapUpdate(CGXEvent* event);
Receiver GetMiniMap();

// The map drawable entered into the display list when a game starts
// (priorities 100/0, 250/2, 500/4, 2150/3).
void SetMapDrawable(CDrawable* map);
CDrawable* GetMapDrawable();

// A multiplayer game waits for other players (the network's assembly
// installs it: the game waits for the start-game timer).
void SetWaitingForPlayers(bool (*waiting)());
bool IsWaitingForPlayers();
using WaitingHook = bool (*)();
WaitingHook GetWaitingForPlayers();

// Restores every hook.
void ResetAll();

}  // namespace InterfaceHooks
