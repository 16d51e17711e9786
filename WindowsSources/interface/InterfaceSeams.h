// The interface's narrow links to parts of the game that come later (the
// console, the sound effects, the map's input, the
// minimap, the multiplayer waiting screen). Each does only what the calling
// lines need; an unset hook means the part is absent. The real parts replace
// them; tests set recording forms.
#pragma once

class CGXEvent;
class CGXInputEvent;
class CDrawable;

namespace InterfaceSeams {

using Receiver = int (*)(CGXEvent* event);

// gpConsole's Update; none: no console.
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

// A multiplayer game waits for other players.
void SetWaitingForPlayers(bool (*waiting)());
bool IsWaitingForPlayers();

// Restores every hook.
void ResetAll();

}  // namespace InterfaceSeams
