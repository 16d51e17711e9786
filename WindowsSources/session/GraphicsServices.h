// Where the graphics layer and the session meet, in both directions: the
// session's services the graphics code reaches through its own hooks
// (graphics/GraphicsHooks.h), and the graphics services the session's hook
// tables reach (the game hooks, the message display).
#pragma once

// Fills the graphics layer's hooks: screenshots are written with the safe
// file writer. The program's start-up calls it (InstallGameAssembly).
void InstallGraphicsHooks();

// Fills the graphics entries of the game hooks (palette, back-buffer width,
// loading picture) and of the message display (back-buffer size, font
// measures).
void InstallGraphicsGameHooks();
